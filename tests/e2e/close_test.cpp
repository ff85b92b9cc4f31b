// "&Close" after a search: what each stand-in's frame is sent, in which order and with which
// pauses (seen in the arrival times the stand-ins log), which frames are closed, a hung terminal,
// and the two refusals.
#include "harness.h"
#include "harness_relay.h"
#include "texts.h"

namespace e2e {
namespace {

StandinOptions Frame(std::vector<std::string> views, std::vector<std::string> extra = {}) {
  StandinOptions s;
  s.views = std::move(views);
  s.extra = std::move(extra);
  return s;
}

// A terminal that closes when told to, and logs when each message came.
StandinOptions Closing(std::vector<std::string> views = {kView42},
                       std::vector<std::string> extra = {}) {
  extra.insert(extra.end(), {"--exit-on-close", "--log-ticks"});
  return Frame(std::move(views), std::move(extra));
}

// The stand-ins in the order in which the search takes their frames: from the top down, whatever
// their classes.
std::vector<const Standin*> FromTheTop(const std::vector<const Standin*>& standins) {
  std::vector<const Standin*> order;
  for (HWND f = FindWindowExA(nullptr, nullptr, nullptr, nullptr); f;
       f = FindWindowExA(nullptr, f, nullptr, nullptr))
    for (const Standin* s : standins)
      if (s->frame == f) order.push_back(s);
  EXPECT_EQ(order.size(), standins.size());
  return order;
}

const std::string kDestroy = LogLine("frame", WM_DESTROY, 0, 0);
const std::string kClose = LogLine("frame", WM_CLOSE, 0, 0);

// Milliseconds from `from` to `to`, negative when `to` came first.
LONG Since(DWORD from, DWORD to) { return static_cast<LONG>(to - from); }

// Each frame gets WM_DESTROY and then WM_CLOSE, the next frame nothing before the first has
// handled both, with a pause of 100 ms before every message; a frame gone since the search is
// passed over with its pauses; the focus stays on the button.
TEST_F(E2eTest, CloseSendsEachFrameDestroyThenCloseOneFrameAfterTheOther) {
  Standin second = StartStandin(Closing());
  Standin gone = StartStandin(Closing());
  Standin first = StartStandin(Closing());
  Quorlin q = StartQuorlin();
  ASSERT_TRUE(q.dialog);
  ASSERT_NO_FATAL_FAILURE(FindTargets(q, texts::kFound3));
  ASSERT_EQ(FromTheTop({&first, &gone, &second}),
            std::vector<const Standin*>({&first, &gone, &second}));
  gone.process.Kill();

  DWORD clicked = GetTickCount();
  ClickControl(q.dialog, IDC_CLOSE_TARGETS);
  ASSERT_TRUE(first.process.WaitForExit() && second.process.WaitForExit())
      << "a terminal did not close";
  TimedLog one = ReadTimedLog(first), two = ReadTimedLog(second);
  ASSERT_EQ(one.lines, std::vector<std::string>({kDestroy, kClose}));
  ASSERT_EQ(two.lines, std::vector<std::string>({kDestroy, kClose}));
  // Lower bounds only: each pause is at least 100 ms (a tick is about 1 ms here).
  EXPECT_GE(Since(clicked, one.ticks[0]), 90);
  EXPECT_GE(Since(one.ticks[0], one.ticks[1]), 90);
  EXPECT_GE(Since(one.ticks[1], two.ticks[0]), 90);
  EXPECT_GE(Since(two.ticks[0], two.ticks[1]), 90);
  // The gone frame's two pauses would make the step from one frame to the next three pauses
  // long; it is one, as long as a step within a frame.
  EXPECT_LT(Since(one.ticks[1], two.ticks[0]), 2 * Since(two.ticks[0], two.ticks[1]))
      << "the gone frame's pauses were kept";

  EXPECT_EQ(q.Focus(), q.Control(IDC_CLOSE_TARGETS));
  EXPECT_FALSE(OpenMessageBox(q));
  EXPECT_TRUE(q.process.Running());
}

// Frames F1 (no view), F2 and F3 (a view each), of the three classes from the top down, and F4
// (a view, a terminal that stays open): the frames in which the views were found get both
// messages, F2 then F3 and F4, and F1, no target, is sent nothing, neither before nor after them.
TEST_F(E2eTest, CloseClosesTheFramesInWhichViewsWereFoundInSearchOrder) {
  Standin f4 = StartStandin(Frame({kView42}));
  StandinOptions options = Closing();
  options.frameClass = kSecureCrtSoftFrame;
  Standin f3 = StartStandin(options);
  options.frameClass = kSecureCrtFrame;
  Standin f2 = StartStandin(options);
  Standin f1 = StartStandin(Frame({}, {"--exit-on-close"}));
  Quorlin q = StartQuorlin();
  ASSERT_TRUE(q.dialog);
  ASSERT_NO_FATAL_FAILURE(FindTargets(q, texts::kFound3));
  ASSERT_EQ(FromTheTop({&f1, &f2, &f3, &f4}), std::vector<const Standin*>({&f1, &f2, &f3, &f4}));

  ClickControl(q.dialog, IDC_CLOSE_TARGETS);
  // Quorlin takes the marker once the close is over: when F4 has it, every pass has been made.
  PressMarker();
  ASSERT_TRUE(f2.process.WaitForExit() && f3.process.WaitForExit()) << "a target did not close";
  ExpectLog(f4, kDestroy + kClose + KeyLines("v0", kMarkerKey));
  TimedLog two = ReadTimedLog(f2), three = ReadTimedLog(f3);
  ASSERT_EQ(two.lines, std::vector<std::string>({kDestroy, kClose}));
  ASSERT_EQ(three.lines, std::vector<std::string>({kDestroy, kClose}));
  EXPECT_GE(Since(two.ticks[1], three.ticks[0]), 90) << "F3 was closed before F2";
  EXPECT_EQ(f1.LogOncePostsHandled(), "");
  EXPECT_TRUE(f1.process.Running());
}

// The lists outlive the close: a second click before a new search sends both messages again to a
// terminal that did not close, and the one that closed is passed over.
TEST_F(E2eTest, ASecondCloseClosesWhatTheFirstLeftOpen) {
  Standin stays = StartStandin(Frame({kView42}));
  Standin closes = StartStandin(Closing());
  Quorlin q = StartQuorlin();
  ASSERT_TRUE(q.dialog);
  ASSERT_NO_FATAL_FAILURE(FindTargets(q, texts::kFound2));

  ClickControl(q.dialog, IDC_CLOSE_TARGETS);
  ASSERT_TRUE(closes.process.WaitForExit());
  ExpectLog(stays, kDestroy + kClose);
  ClickControl(q.dialog, IDC_CLOSE_TARGETS);
  ExpectLog(stays, kDestroy + kClose + kDestroy + kClose);
  EXPECT_FALSE(OpenMessageBox(q));
  EXPECT_TRUE(q.process.Running());
}

// A terminal whose thread hangs in WM_DESTROY is waited for up to the limit of about 5 s, then
// given up; the terminals before and after it close. (About 5 s: the only slow test here.)
TEST_F(E2eTest, CloseGivesUpAHungTerminalAndClosesTheOthers) {
  Standin after = StartStandin(Closing());
  Standin hung = StartStandin(Closing({kView42}, {"--stall", "destroy"}));
  Standin before = StartStandin(Closing());
  Quorlin q = StartQuorlin();
  ASSERT_TRUE(q.dialog);
  ASSERT_NO_FATAL_FAILURE(FindTargets(q, texts::kFound3));
  ASSERT_EQ(FromTheTop({&before, &hung, &after}),
            std::vector<const Standin*>({&before, &hung, &after}));

  ClickControl(q.dialog, IDC_CLOSE_TARGETS);
  EXPECT_TRUE(before.process.WaitForExit());
  EXPECT_TRUE(after.process.WaitForExit(4 * kTimeoutMs)) << "the close stayed with the hung one";
  TimedLog first = ReadTimedLog(before), stuck = ReadTimedLog(hung), last = ReadTimedLog(after);
  ASSERT_EQ(first.lines, std::vector<std::string>({kDestroy, kClose}));
  ASSERT_EQ(stuck.lines, std::vector<std::string>({kDestroy}));
  ASSERT_EQ(last.lines, std::vector<std::string>({kDestroy, kClose}));
  // The limit, then the pause after the hung one's WM_DESTROY and the one before the next's.
  EXPECT_GE(Since(stuck.ticks[0], last.ticks[0]), 5000) << "the hung terminal was not waited for";
  EXPECT_LE(Since(stuck.ticks[0], last.ticks[0]), 7000) << "waited past the limit of 5 s";
  EXPECT_TRUE(hung.process.Running());
  EXPECT_TRUE(q.process.Running() && IsWindowVisible(q.dialog));
}

// A terminal whose thread is busy for 10 s, outside any handler, when "&Close" comes: its
// WM_DESTROY send times out after the limit, and Quorlin then posts it WM_CLOSE, which it handles
// when it wakes, and closes; the terminals before and after it close meanwhile. Wine drops a sent
// message whose send gave up, so here the terminal gets only the WM_CLOSE (Windows delivers the
// WM_DESTROY late, before it; see README.md).
TEST_F(E2eTest, CloseLeavesABusyTerminalAWmCloseForWhenItWakes) {
  // Long enough that the WM_DESTROY sent within 5 s of the freeze times out.
  constexpr LONG kBusyMs = 10000;
  Standin after = StartStandin(Closing());
  Standin busy = StartStandin(
      Closing({kView42}, {"--freeze-after", "1", "--stall-ms", std::to_string(kBusyMs)}));
  Standin before = StartStandin(Closing());
  Quorlin q = StartQuorlin();
  ASSERT_TRUE(q.dialog);
  ASSERT_NO_FATAL_FAILURE(FindTargets(q, texts::kFound3));
  ASSERT_EQ(FromTheTop({&before, &busy, &after}),
            std::vector<const Standin*>({&before, &busy, &after}));

  // The busy terminal takes this character and then nothing for 10 s.
  TypeIntoBox(q, "x", "x");
  const std::string typed = LogLine("v0", WM_CHAR, 'x', kPress);
  ASSERT_TRUE(busy.WaitForLogSize(typed.size()));
  ClickControl(q.dialog, IDC_CLOSE_TARGETS);
  EXPECT_TRUE(before.process.WaitForExit());
  EXPECT_TRUE(after.process.WaitForExit(4 * kTimeoutMs)) << "the close stayed with the busy one";
  EXPECT_TRUE(busy.process.WaitForExit(kBusyMs + kTimeoutMs)) << "the busy terminal did not close";
  TimedLog woke = ReadTimedLog(busy), last = ReadTimedLog(after);
  ASSERT_EQ(woke.lines, std::vector<std::string>({typed, kClose}));
  ASSERT_EQ(last.lines, std::vector<std::string>({typed, kDestroy, kClose}));
  EXPECT_GE(Since(woke.ticks[0], woke.ticks[1]), kBusyMs - 100) << "it closed while busy";
  EXPECT_GT(Since(last.ticks[2], woke.ticks[1]), 0) << "the close waited for the busy terminal";
  EXPECT_TRUE(q.process.Running() && IsWindowVisible(q.dialog));
}

struct RefusalCase {
  const char* name;
  bool otherTerminalType;  // TerminalType 3 stored before the start
  bool terminalHasAView;
  bool searched;
  const char* message;
};

void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class CloseRefusalTest : public E2eTest, public ::testing::WithParamInterface<RefusalCase> {};

// An application message box: the caption, the dialog as owner, the exclamation icon; nothing is
// sent to the terminal.
TEST_P(CloseRefusalTest, ShowsItsBoxAndSendsNothing) {
  const RefusalCase& c = GetParam();
  if (c.otherTerminalType) WriteTerminalTypeDword(3);
  Standin s = StartStandin(
      Frame(c.terminalHasAView ? std::vector<std::string>{kView42} : std::vector<std::string>{}));
  Quorlin q = StartQuorlin();
  ASSERT_TRUE(q.dialog);
  if (c.searched) {
    ASSERT_NO_FATAL_FAILURE(FindTargets(q, texts::kFoundNone));
  }

  ClickControl(q.dialog, IDC_CLOSE_TARGETS);
  HWND box = WaitForMessageBox(q.process.pid());
  ASSERT_TRUE(box) << "no message box";
  MessageBoxInfo info = ReadMessageBox(box);
  EXPECT_EQ(info.text, c.message);
  EXPECT_EQ(info.caption, "Quorlin");
  EXPECT_EQ(info.owner, q.dialog);
  EXPECT_TRUE(BoxShowsSystemIcon(box, IDI_EXCLAMATION)) << "no exclamation icon";
  // Sends are answered before they return: anything sent before the box is logged by now.
  EXPECT_EQ(s.LogOncePostsHandled(), "");
  PressOk(box);
  EXPECT_TRUE(q.process.Running());
}

const RefusalCase kRefusals[] = {
    {"AnotherTerminalType", true, true, true, texts::kCloseWrongType},
    {"NoSearchYet", false, true, false, texts::kCloseNothingFound},
    {"TheSearchFoundNoView", false, false, true, texts::kCloseNothingFound},
};

INSTANTIATE_TEST_SUITE_P(Refused, CloseRefusalTest, ::testing::ValuesIn(kRefusals),
                         [](const ::testing::TestParamInfo<RefusalCase>& info) {
                           return info.param.name;
                         });

}  // namespace
}  // namespace e2e
