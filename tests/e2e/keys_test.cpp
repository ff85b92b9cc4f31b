// Typing into Quorlin with targets found: what every stand-in receives, and what the keys do, or
// do not do, in the dialog itself. Keys are real key input; text is Unicode input, as an input
// method gives it.
//
// Most arrangements include one stand-in with several frames on one thread: its log shows the
// order in which Quorlin posted to those views.
#include <algorithm>

#include "harness.h"
#include "harness_relay.h"
#include "texts.h"

namespace e2e {
namespace {

StandinOptions Terminal(std::vector<std::string> extra = {}) {
  StandinOptions s;
  s.views = {kView42};
  s.extra = std::move(extra);
  return s;
}

// One stand-in process with `frames` frames, each with a view, all logging.
StandinOptions OneThread(int frames) {
  return Terminal({"--extra-frames", std::to_string(frames - 1), "--log-extra-frames"});
}

// A stand-in of one frame and one of two: three views, two of them on one thread.
class KeysTest : public E2eTest {
protected:
  void SetUp() override {
    E2eTest::SetUp();
    single_ = StartStandin(Terminal());
    pair_ = StartStandin(OneThread(2));
    ASSERT_TRUE(single_.frame && pair_.frame);
    q_ = StartQuorlin();
    ASSERT_TRUE(q_.dialog);
    ASSERT_NO_FATAL_FAILURE(FindTargets(q_, texts::kFound3));
    targets_ = InSearchOrder({&single_, &pair_});
    ASSERT_EQ(targets_.size(), 3u);
  }

  Standin single_, pair_;
  Quorlin q_;
  std::vector<Target> targets_;
};

TEST_F(KeysTest, TypedCharactersReachEveryViewInOrderAndTheTypingBox) {
  ExpectedLogs logs(targets_);
  std::string printable;
  for (char c = 0x20; c < 0x7F; ++c) printable += c;
  TypeIntoBox(q_, printable, printable);
  logs.Chars(printable);

  // Real keys: each relayed as the character the keyboard makes, Backspace included, with the
  // fixed lParam rather than the keyboard's own.
  // Each wait is for a text that the box shows only once the last key is handled.
  PressKey('Q');
  PressWith(VK_SHIFT, 'Q');
  PressKey('1');
  PressKey(VK_SPACE);
  ASSERT_TRUE(WaitUntil([&] { return TextOf(q_.Control(IDC_INPUT)) == printable + "qQ1 "; }));
  PressKey(VK_BACK);
  logs.Chars("qQ1 \b");
  ASSERT_TRUE(WaitUntil([&] { return TextOf(q_.Control(IDC_INPUT)) == printable + "qQ1"; }));
  // Keys that make no character and are not relayed reach no view.
  PressKey(VK_SHIFT);
  PressKey(VK_CONTROL);
  PressKey(VK_F13);
  PressMarker();
  logs.Marker();
  logs.Check();
  EXPECT_EQ(TextOf(q_.Control(IDC_INPUT)), printable + "qQ1");
}

struct KeyCase {
  const char* name;
  WORD modifier;  // held while the key is pressed, or 0
  WORD vk;
};

// The keys of the set, and the set's keys with a modifier, which go out bare. F10 comes as a
// system key: relayed, it starts no menu mode that would take the marker after it.
const KeyCase kKeys[] = {
    {"Tab", 0, VK_TAB},
    {"Enter", 0, VK_RETURN},
    {"Escape", 0, VK_ESCAPE},
    {"PageUp", 0, VK_PRIOR},
    {"PageDown", 0, VK_NEXT},
    {"End", 0, VK_END},
    {"Home", 0, VK_HOME},
    {"Left", 0, VK_LEFT},
    {"Up", 0, VK_UP},
    {"Right", 0, VK_RIGHT},
    {"Down", 0, VK_DOWN},
    {"Insert", 0, VK_INSERT},
    {"Delete", 0, VK_DELETE},
    {"F1", 0, VK_F1},
    {"F5", 0, VK_F5},
    {"F10", 0, VK_F10},
    {"F12", 0, VK_F12},
    {"CtrlF10", VK_CONTROL, VK_F10},
    {"ShiftDelete", VK_SHIFT, VK_DELETE},
    {"ShiftTab", VK_SHIFT, VK_TAB},
    {"CtrlLeft", VK_CONTROL, VK_LEFT},
    {"CtrlRight", VK_CONTROL, VK_RIGHT},
    {"CtrlEnd", VK_CONTROL, VK_END},
    {"ShiftHome", VK_SHIFT, VK_HOME},
    {"ShiftEnter", VK_SHIFT, VK_RETURN},
};

void Press(const KeyCase& k) {
  if (k.modifier)
    PressWith(k.modifier, k.vk);
  else
    PressKey(k.vk);
}

// Each key goes to every view as a press and a release, all presses first, and then does
// nothing in the dialog: no character, no caret move, no focus move, no end, no button; Enter
// empties the box.
TEST_F(KeysTest, EachKeyOfTheSetIsRelayedAsAPressThenAReleaseAndConsumed) {
  ExpectedLogs logs(targets_);
  HWND input = q_.Control(IDC_INPUT);
  for (const KeyCase& k : kKeys) {
    SCOPED_TRACE(k.name);
    if (TextOf(input) != "abcd") {
      TypeIntoBox(q_, "abcd", "abcd");
      logs.Chars("abcd");
    }
    SendMessageA(input, EM_SETSEL, 2, 2);
    Press(k);
    PressMarker();
    logs.Key(k.vk);
    logs.Marker();
    logs.Check();
    bool enter = k.vk == VK_RETURN;
    EXPECT_EQ(TextOf(input), enter ? "" : "abcd");
    EXPECT_EQ(Selection(q_), enter ? 0u : MAKELONG(2, 2));
    EXPECT_EQ(q_.Focus(), input);
    ASSERT_TRUE(q_.process.Running() && IsWindowVisible(q_.dialog)) << "the dialog ended";
    EXPECT_FALSE(OpenMessageBox(q_));
  }
}

// With the focus on a button, as "&Close" leaves it, the keys neither press it nor move the
// focus to another control; Enter still empties the typing box.
TEST_F(KeysTest, TheKeysOfTheSetDoNothingWhileAButtonHasTheFocus) {
  ExpectedLogs logs(targets_);
  HWND close = q_.Control(IDC_CLOSE_TARGETS);
  TypeIntoBox(q_, "abcd", "abcd");
  logs.Chars("abcd");
  ClickControl(q_.dialog, IDC_CLOSE_TARGETS);
  for (const Target& t : targets_)
    logs.Line(*t.standin,
              LogLine(t.frameName, WM_DESTROY, 0, 0) + LogLine(t.frameName, WM_CLOSE, 0, 0));
  ASSERT_TRUE(WaitUntil([&] { return q_.Focus() == close; })) << "the button has no focus";
  std::string box = "abcd";
  for (const KeyCase& k : kKeys) {
    SCOPED_TRACE(k.name);
    Press(k);
    PressMarker();
    logs.Key(k.vk);
    logs.Marker();
    // A second press of "&Close" would show as the frames' messages once more.
    logs.Check();
    if (k.vk == VK_RETURN) box = "";
    EXPECT_EQ(TextOf(q_.Control(IDC_INPUT)), box);
    EXPECT_EQ(q_.Focus(), close);
    ASSERT_TRUE(q_.process.Running() && IsWindowVisible(q_.dialog)) << "the dialog ended";
    EXPECT_FALSE(OpenMessageBox(q_));
  }
}

// Auto-repeat: every repeated press is a pair of its own with the same fixed lParam values,
// every repeated character a character of its own.
TEST_F(KeysTest, AKeyHeldDownIsRelayedOncePerRepeat) {
  ExpectedLogs logs(targets_);
  HoldKey(VK_RIGHT, 3);
  HoldKey('A', 4);
  PressMarker();
  for (int i = 0; i < 3; ++i) logs.Key(VK_RIGHT);
  logs.Chars("aaaa");
  logs.Marker();
  logs.Check();
  EXPECT_EQ(TextOf(q_.Control(IDC_INPUT)), "aaaa");
}

// A stand-in whose thread hangs holds up nothing: typing only posts.
TEST_F(E2eTest, AHungTerminalDoesNotHoldUpTypingToTheOthers) {
  Standin first = StartStandin(Terminal());
  Standin hung = StartStandin(Terminal({"--stall", "sent"}));
  Standin last = StartStandin(Terminal());
  Quorlin q = StartQuorlin();
  ASSERT_TRUE(q.dialog);
  ASSERT_NO_FATAL_FAILURE(FindTargets(q, texts::kFound3));
  // A message sent to it hangs its thread for good; the test does not wait for the answer.
  DWORD_PTR ignored = 0;
  ASSERT_FALSE(SendMessageTimeoutA(hung.frame, WM_NULL, 0, 0, SMTO_NORMAL, 50, &ignored));

  ExpectedLogs logs(InSearchOrder({&first, &last}));
  std::string text = "for i in 1 2 3; do echo $i; done # and some more words to type";
  TypeIntoBox(q, text, text);
  PressMarker();
  logs.Chars(text);
  logs.Marker();
  logs.Check();
  EXPECT_EQ(hung.Log(), "") << "the hung terminal was not hung";
}

struct KoreanCase {
  const char* name;
  int processes;          // stand-in processes of one frame each,
  int framesOnOneThread;  // or one process with this many frames
  std::wstring typed;
  std::string bytes;  // code page 949
};

void PrintTo(const KoreanCase& c, std::ostream* os) { *os << c.name; }

class KoreanTest : public E2eTest, public ::testing::WithParamInterface<KoreanCase> {};

// Each double-byte character reaches each view whole, lead byte first, however many views there
// are and whichever thread they are on.
TEST_P(KoreanTest, ReachesEveryViewWhole) {
  const KoreanCase& c = GetParam();
  std::vector<Standin> standins(c.processes ? c.processes : 1);
  std::vector<const Standin*> all;
  for (Standin& s : standins) {
    s = StartStandin(c.processes ? Terminal() : OneThread(c.framesOnOneThread));
    ASSERT_TRUE(s.frame);
    all.push_back(&s);
  }
  Quorlin q = StartQuorlin();
  ASSERT_TRUE(q.dialog);
  const char* report = texts::kFound2;
  if (std::max(c.processes, c.framesOnOneThread) == 3) report = texts::kFound3;
  ASSERT_NO_FATAL_FAILURE(FindTargets(q, report));

  ExpectedLogs logs(InSearchOrder(all));
  TypeUnicode(c.typed);
  PressMarker();
  logs.Chars(c.bytes);
  logs.Marker();
  logs.Check();
}

const KoreanCase kKorean[] = {
    // 한글a
    {"TwoTerminals", 2, 0, L"\uD55C\uAE00a", "\xC7\xD1\xB1\xDB\x61"},
    {"ThreeTerminals", 3, 0, L"\uD55C\uAE00a", "\xC7\xD1\xB1\xDB\x61"},
    // a한 글b
    {"ThreeTerminalsOnOneThread", 0, 3, L"a\uD55C \uAE00b", "a\xC7\xD1 \xB1\xDB\x62"},
};

INSTANTIATE_TEST_SUITE_P(Typed, KoreanTest, ::testing::ValuesIn(kKorean),
                         [](const ::testing::TestParamInfo<KoreanCase>& info) {
                           return info.param.name;
                         });

// Where the user's click leaves the focus before they type: on "홈페이지" or "&Close", in the
// typing box after a check box, on "&Paste" when the paste failed, or on a check box that a press
// slid off. Each arranges it as a user does, checks it, and adds to the logs what it relayed or
// sent.
struct ClickCase {
  const char* name;
  void (*click)(const Quorlin& q, const Standin& s, ExpectedLogs& logs,
                const LoggingBrowser& browser);
  int focused;
};

void PrintTo(const ClickCase& c, std::ostream* os) { *os << c.name; }

bool Checked(const Quorlin& q, int id) {
  return SendMessageA(q.Control(id), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

const std::string kHomepage =
    std::string("http://") + QUORLIN_HOMEPAGE_HOST + "/tools/forward.php?id=quorlin\n";

// Clicks "&Paste" and presses OK on the failure's box.
void FailingPaste(const Quorlin& q, const char* message) {
  ClickAndAnswerBox(q, IDC_PASTE, message);
}

const ClickCase kClicks[] = {
    // Once the browser has the address, every process of the open has been started: a second
    // open would show as another.
    {"Homepage",
     [](const Quorlin& q, const Standin&, ExpectedLogs&, const LoggingBrowser& browser) {
       DWORD started = ProcessesStarted();
       ClickControl(q.dialog, IDC_HOMEPAGE);
       EXPECT_TRUE(WaitUntil([&] { return browser.Opened() == kHomepage; })) << "no browser";
       EXPECT_GT(ProcessesStarted(), started);
     },
     IDC_HOMEPAGE},
    {"Close",
     [](const Quorlin& q, const Standin& s, ExpectedLogs& logs, const LoggingBrowser&) {
       ClickControl(q.dialog, IDC_CLOSE_TARGETS);
       logs.Line(s, LogLine("frame", WM_DESTROY, 0, 0) + LogLine("frame", WM_CLOSE, 0, 0));
       ExpectLog(s, logs.Of(s));
     },
     IDC_CLOSE_TARGETS},
    {"VisibleOnly",
     [](const Quorlin& q, const Standin&, ExpectedLogs&, const LoggingBrowser&) {
       ClickControl(q.dialog, IDC_VISIBLE_ONLY);
       EXPECT_TRUE(WaitUntil([&] { return !Checked(q, IDC_VISIBLE_ONLY); }));
     },
     IDC_INPUT},
    {"AlwaysOnTop",
     [](const Quorlin& q, const Standin&, ExpectedLogs&, const LoggingBrowser&) {
       ClickControl(q.dialog, IDC_ALWAYS_ON_TOP);
       EXPECT_TRUE(WaitUntil([&] { return !Checked(q, IDC_ALWAYS_ON_TOP); }));
     },
     IDC_INPUT},
    {"PasteWithTheClipboardHeld",
     [](const Quorlin& q, const Standin&, ExpectedLogs&, const LoggingBrowser&) {
       ClipboardHold hold;
       ASSERT_TRUE(hold.held());
       FailingPaste(q, texts::kClipboardOpenFailed);
     },
     IDC_PASTE},
    {"PasteWithoutText",
     [](const Quorlin& q, const Standin&, ExpectedLogs&, const LoggingBrowser&) {
       EmptyTheClipboard();
       FailingPaste(q, texts::kClipboardDataFailed);
     },
     IDC_PASTE},
    // The check box takes the focus when pressed and toggles only when released over it.
    {"APressSlidOffAlwaysOnTop",
     [](const Quorlin& q, const Standin&, ExpectedLogs&, const LoggingBrowser&) {
       HWND box = q.Control(IDC_ALWAYS_ON_TOP);
       RECT r = {}, dialog = {};
       GetWindowRect(box, &r);
       GetWindowRect(q.dialog, &dialog);
       MoveMouse({(r.left + r.right) / 2, (r.top + r.bottom) / 2});
       LeftButton(true);
       GUITHREADINFO gui = {};
       gui.cbSize = sizeof gui;
       auto capture = [&] { return GetGUIThreadInfo(q.thread, &gui) ? gui.hwndCapture : nullptr; };
       bool pressed = WaitUntil([&] { return capture() == box; });
       MoveMouse({(r.left + r.right) / 2, dialog.bottom + 40});
       LeftButton(false);
       ASSERT_TRUE(pressed) << "the check box did not take the press";
       ASSERT_TRUE(WaitUntil([&] { return capture() == nullptr; })) << "the release was not taken";
       EXPECT_TRUE(Checked(q, IDC_ALWAYS_ON_TOP));
     },
     IDC_ALWAYS_ON_TOP},
};

class TypedAfterAClickTest : public E2eTest, public ::testing::WithParamInterface<ClickCase> {};

// Space, P, F, X, M, C and Enter, typed as a user types them, reach the stand-in and the typing
// box and press nothing: no box, no browser, no close, no paste, no minimising, Quorlin still
// running, the check boxes as the mouse left them.
TEST_P(TypedAfterAClickTest, ReachesTheTerminalsAndPressesNothing) {
  const ClickCase& c = GetParam();
  LoggingBrowser browser;
  ASSERT_TRUE(browser.Ready()) << "needs Wine's winebrowser and its Browsers setting";
  ASSERT_NO_FATAL_FAILURE(SetClipboardText("Q"));
  Standin s = StartStandin(Terminal());
  Quorlin q = StartQuorlin();
  ASSERT_TRUE(q.dialog);
  ASSERT_NO_FATAL_FAILURE(FindTargets(q, texts::kFound1));
  TypeIntoBox(q, "ls", "ls");
  ExpectedLogs logs(InSearchOrder({&s}));
  logs.Chars("ls");
  ASSERT_NO_FATAL_FAILURE(c.click(q, s, logs, browser));
  ASSERT_TRUE(WaitUntil([&] { return q.Focus() == q.Control(c.focused); }))
      << "the focus is on " << ClassOf(q.Focus()) << " " << GetDlgCtrlID(q.Focus());
  bool visibleOnly = Checked(q, IDC_VISIBLE_ONLY), alwaysOnTop = Checked(q, IDC_ALWAYS_ON_TOP);
  DWORD started = ProcessesStarted();

  for (WORD vk : {WORD{VK_SPACE}, WORD{'P'}, WORD{'F'}, WORD{'X'}, WORD{'M'}, WORD{'C'}})
    PressKey(vk);
  EXPECT_TRUE(WaitUntil([&] { return TextOf(q.Control(IDC_INPUT)) == "ls pfxmc"; }))
      << "the typing box shows '" << TextOf(q.Control(IDC_INPUT)) << "'";
  PressKey(VK_RETURN);
  logs.Chars(" pfxmc");
  logs.Key(VK_RETURN);
  logs.Check();

  EXPECT_EQ(TextOf(q.Control(IDC_INPUT)), "");
  EXPECT_EQ(q.Focus(), q.Control(IDC_INPUT));
  EXPECT_FALSE(OpenMessageBox(q));
  ASSERT_TRUE(q.process.Running() && IsWindowVisible(q.dialog)) << "the dialog ended";
  EXPECT_FALSE(IsIconic(q.dialog));
  EXPECT_EQ(Checked(q, IDC_VISIBLE_ONLY), visibleOnly);
  EXPECT_EQ(Checked(q, IDC_ALWAYS_ON_TOP), alwaysOnTop);
  EXPECT_EQ((GetWindowLongA(q.dialog, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0, alwaysOnTop);
  EXPECT_EQ(ProcessesStarted(), started) << "the homepage was opened again";
  EXPECT_EQ(browser.Opened(), c.focused == IDC_HOMEPAGE ? kHomepage : "");
}

INSTANTIATE_TEST_SUITE_P(After, TypedAfterAClickTest, ::testing::ValuesIn(kClicks),
                         [](const ::testing::TestParamInfo<ClickCase>& info) {
                           return info.param.name;
                         });

// Alt with a letter is the user's choice of a button: Alt+F searches, also while a click left the
// focus on another button.
TEST_F(E2eTest, AltFStillSearches) {
  LoggingBrowser browser;
  ASSERT_TRUE(browser.Ready()) << "needs Wine's winebrowser and its Browsers setting";
  Standin s = StartStandin(Terminal());
  Quorlin q = StartQuorlin();
  ASSERT_TRUE(q.dialog);
  for (int focused : {IDC_INPUT, IDC_HOMEPAGE}) {
    SCOPED_TRACE(focused == IDC_INPUT ? "from the typing box" : "after 홈페이지");
    if (focused != IDC_INPUT) ClickControl(q.dialog, focused);
    ASSERT_TRUE(WaitUntil([&] { return q.Focus() == q.Control(focused); }));
    PressWith(VK_MENU, 'F');
    HWND box = WaitForMessageBox(q.process.pid());
    ASSERT_TRUE(box) << "no report";
    EXPECT_EQ(ReadMessageBox(box).text, texts::kFound1);
    PressOk(box);
    EXPECT_TRUE(WaitUntil([&] { return q.Focus() == q.Control(IDC_INPUT); }));
  }
  EXPECT_EQ(s.LogOncePostsHandled(), "") << "Alt with a letter was relayed";
}

}  // namespace
}  // namespace e2e
