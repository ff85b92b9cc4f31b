// Programs that do not answer hold Quorlin still nowhere: the flash of a minimised stand-in that
// hangs, and a paste while the clipboard's owner never gives the text it promised
// (clipboard-owner.exe) leave it answering Escape, "&X" and Alt+F4 at once.
#include <string>
#include <vector>

#include "harness.h"
#include "harness_relay.h"
#include "texts.h"

namespace e2e {
namespace {

// How soon "at once" is here: a key's round trip through Quorlin to a stand-in's log, on a busy
// machine.
constexpr DWORD kAtOnceMs = 1500;

StandinOptions Terminal(const std::string& show = "normal", std::vector<std::string> extra = {}) {
  StandinOptions s;
  s.views = {kView42};
  s.show = show;
  s.extra = std::move(extra);
  return s;
}

// Starts the clipboard's owner and waits until it has put its promise on the clipboard.
Process StartClipboardOwner() {
  std::string ready = NewScratchDir() + "\\ready.txt";
  Process owner = Launch(BinDir() + "\\clipboard-owner.exe", Quote(ready));
  bool found = false;
  EXPECT_TRUE(WaitUntil([&] {
    ReadWholeFile(ready, &found);
    return found;
  })) << "the clipboard owner did not put its promise";
  return owner;
}

// Escape, typed now, reaches every stand-in at once; false when it did not.
void ExpectEscapeRelayedAtOnce(const std::vector<const Standin*>& standins,
                               const std::string& before) {
  ExpectedLogs logs(InSearchOrder(standins));
  logs.Chars(before);
  logs.Key(VK_ESCAPE);
  DWORD start = GetTickCount();
  PressKey(VK_ESCAPE);
  logs.Check();
  EXPECT_LT(GetTickCount() - start, kAtOnceMs);
}

void ExpectEndedAtOnce(const Quorlin& q, DWORD since) {
  EXPECT_TRUE(q.process.WaitForExit(kAtOnceMs)) << "Quorlin did not end";
  EXPECT_LT(GetTickCount() - since, kAtOnceMs);
}

// "깜박여 표시" with a receiving stand-in that is minimised and hangs: the system's flash of a
// minimised window waits on that window's thread, and Quorlin does not wait for it: the menu's
// choice is carried out at once, Escape reaches the other stand-ins at once and "&X" ends
// Quorlin at once.
TEST_F(E2eTest, FlashingAHungMinimisedTerminalLeavesQuorlinAnswering) {
  Standin first = StartStandin(Terminal());
  Standin hung = StartStandin(Terminal("min", {"--freeze-after", "1"}));
  Standin last = StartStandin(Terminal());
  for (const Standin* s : {&first, &hung, &last}) ASSERT_TRUE(s->frame);
  Quorlin q = StartQuorlin();
  ASSERT_TRUE(q.dialog);
  ClickControl(q.dialog, IDC_VISIBLE_ONLY);  // a minimised frame is found too
  ASSERT_NO_FATAL_FAILURE(FindTargets(q, texts::kFound3));
  // Its thread takes nothing more after the first character.
  ASSERT_NO_FATAL_FAILURE(TypeIntoBox(q, "a", "a"));
  ASSERT_TRUE(WaitUntil([&] { return hung.Log() == CharLines("v0", "a"); })) << hung.Log();
  ASSERT_TRUE(IsIconic(hung.frame));

  ASSERT_NO_FATAL_FAILURE(OpenMenu(q));
  ASSERT_NO_FATAL_FAILURE(PressInMenu(q, 'F', 0));

  ExpectEscapeRelayedAtOnce({&first, &last}, "a");
  DWORD exit = GetTickCount();
  ClickControl(q.dialog, IDC_EXIT);
  ExpectEndedAtOnce(q, exit);
  EXPECT_EQ(hung.Log(), CharLines("v0", "a"));
}

enum class Then { kEscapeThenExit, kExit, kAltF4, kWait };

struct OwnerCase {
  const char* name;
  Then then;
};

void PrintTo(const OwnerCase& c, std::ostream* os) { *os << c.name; }

class OwnerThatNeverRendersTest : public E2eTest,
                                  public ::testing::WithParamInterface<OwnerCase> {};

// "&Paste" while the clipboard's owner has promised its text and never gives it: Quorlin reads
// the clipboard where the wait holds up nothing of its window, so it answers another program, and
// Escape stops the paste at once (what is typed afterwards is relayed as always), "&X" and Alt+F4
// end it at once; left alone it gives up after 5 s with "GetClipboardData() 실패" and sends
// nothing.
TEST_P(OwnerThatNeverRendersTest, LeavesQuorlinAnswering) {
  const OwnerCase& c = GetParam();
  Standin first = StartStandin(Terminal());
  Standin second = StartStandin(Terminal());
  ASSERT_TRUE(first.frame && second.frame);
  Quorlin q = StartQuorlin();
  ASSERT_TRUE(q.dialog);
  ASSERT_NO_FATAL_FAILURE(FindTargets(q, texts::kFound2));
  Process owner = StartClipboardOwner();
  ASSERT_FALSE(HasFailure());

  DWORD clicked = GetTickCount();
  ClickControl(q.dialog, IDC_PASTE);
  // Past the moment in which a paste handles nothing, the window answers.
  while (GetTickCount() - clicked < 500) Sleep(10);
  char text[16] = {};
  DWORD_PTR got = 0;
  EXPECT_NE(SendMessageTimeoutA(q.Control(IDC_INPUT), WM_GETTEXT, sizeof text,
                                reinterpret_cast<LPARAM>(text), SMTO_NORMAL, kAtOnceMs, &got),
            0)
      << "Quorlin did not answer while the owner held its paste";

  DWORD now = GetTickCount();
  switch (c.then) {
    case Then::kEscapeThenExit: {
      // Escape stops the paste; it is not relayed.
      ExpectedLogs logs(InSearchOrder({&first, &second}));
      logs.Chars("x");
      logs.Marker();
      PressKey(VK_ESCAPE);
      // Stopped, the paste leaves the focus in the typing box.
      ASSERT_TRUE(WaitUntil([&] { return q.Focus() == q.Control(IDC_INPUT); }));
      EXPECT_LT(GetTickCount() - now, kAtOnceMs);
      TypeUnicode(L"x");
      PressMarker();
      logs.Check();
      EXPECT_EQ(OpenMessageBox(q), nullptr);
      now = GetTickCount();
      ClickControl(q.dialog, IDC_EXIT);
      ExpectEndedAtOnce(q, now);
      break;
    }
    case Then::kExit:
      ClickControl(q.dialog, IDC_EXIT);
      ExpectEndedAtOnce(q, now);
      break;
    case Then::kAltF4:
      AltF4();
      ExpectEndedAtOnce(q, now);
      break;
    case Then::kWait: {
      HWND box = WaitForMessageBox(q.process.pid());
      ASSERT_TRUE(box);
      DWORD waited = GetTickCount() - clicked;
      EXPECT_GE(waited, 5000u);
      EXPECT_LT(waited, 5000u + kAtOnceMs);
      EXPECT_EQ(ReadMessageBox(box).text, texts::kClipboardDataFailed);
      PressOk(box);
      // Their logs hold the Escape alone: nothing of a paste came before it.
      ExpectEscapeRelayedAtOnce({&first, &second}, "");
      break;
    }
  }
  EXPECT_TRUE(owner.Running());
}

INSTANTIATE_TEST_SUITE_P(Ends, OwnerThatNeverRendersTest,
                         ::testing::Values(OwnerCase{"EscapeThenExit", Then::kEscapeThenExit},
                                           OwnerCase{"Exit", Then::kExit},
                                           OwnerCase{"AltF4", Then::kAltF4},
                                           OwnerCase{"GivesUpAfter5s", Then::kWait}),
                         [](const ::testing::TestParamInfo<OwnerCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace e2e
