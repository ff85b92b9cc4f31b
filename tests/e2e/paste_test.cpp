// "&Paste" with the clipboard set by another program (the test): the bytes every stand-in
// receives, the typing box and the focus after, the two failure boxes, and a long text to
// terminals of which one is gone and one stops taking its messages.
#include <stdio.h>
#include <stdlib.h>

#include <algorithm>
#include <memory>

#include "harness.h"
#include "harness_relay.h"
#include "screen.h"
#include "texts.h"

namespace e2e {
namespace {

StandinOptions Terminal(std::vector<std::string> extra = {}) {
  StandinOptions s;
  s.views = {kView42};
  s.extra = std::move(extra);
  return s;
}

struct PasteCase {
  const char* name;
  std::string clipboard;  // the text block, code page 949; a zero byte follows it
  std::string relayed;
};

std::string EveryAsciiByte() {
  std::string s;
  for (int b = 1; b < 0x80; ++b) s += static_cast<char>(b);
  return s;
}

const PasteCase kPastes[] = {
    {"LineEndsAndTabs", "ls -l\r\ncd /tmp\tpwd\r\n", "ls -l\r\ncd /tmp\tpwd\r\n"},
    // 한글 텍스트 / echo 한
    {"Korean", "\xC7\xD1\xB1\xDB \xC5\xD8\xBD\xBA\xC6\xAE\r\necho \xC7\xD1",
     "\xC7\xD1\xB1\xDB \xC5\xD8\xBD\xBA\xC6\xAE\r\necho \xC7\xD1"},
    {"EndsAtTheFirstZero", std::string("abc\0def", 7), "abc"},
    {"Empty", "", ""},
    {"EveryAsciiByte", EveryAsciiByte(), EveryAsciiByte()},
    // A lead byte followed by no trail byte is not posted: the window system would join the two
    // and turn them into "?", and the CR would be gone.
    {"ALeadByteWithoutItsTrailByte", "\xC7\r\na", "\r\na"},
};

// Every text goes to every view byte for byte, as characters only, and leaves the typing box as
// it was, with the focus. One stand-in has two frames on one thread: its log shows each character
// going to one view, whole, before the next view. The marker is pressed once the text is there: a
// paste that takes longer than a moment (a loaded machine) drops what is typed meanwhile.
TEST_F(E2eTest, PasteRelaysTheClipboardTextByteForByte) {
  Standin single = StartStandin(Terminal());
  Standin pair = StartStandin(Terminal({"--extra-frames", "1", "--log-extra-frames"}));
  Quorlin q = StartQuorlin();
  ASSERT_TRUE(q.dialog);
  ASSERT_NO_FATAL_FAILURE(FindTargets(q, texts::kFound3));
  ExpectedLogs logs(InSearchOrder({&single, &pair}));
  TypeIntoBox(q, "abc", "abc");
  logs.Chars("abc");
  for (const PasteCase& c : kPastes) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(SetClipboardText(c.clipboard));
    ClickControl(q.dialog, IDC_PASTE);
    logs.Chars(c.relayed);
    logs.Check();
    WaitForPasteEnd(q);
    PressMarker();
    logs.Marker();
    logs.Check();
    EXPECT_FALSE(OpenMessageBox(q));
    EXPECT_EQ(TextOf(q.Control(IDC_INPUT)), "abc");
    EXPECT_EQ(q.Focus(), q.Control(IDC_INPUT));
  }
}

struct FailureCase {
  const char* name;
  void (*arrange)();  // sets the clipboard up, or nullptr: the test holds it open
  const char* message;
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class PasteFailureTest : public E2eTest, public ::testing::WithParamInterface<FailureCase> {};

// The box is the dialog's, without an icon; nothing is posted, the focus stays on the button; the
// clipboard is free for other programs while the box is shown.
TEST_P(PasteFailureTest, ShowsItsBoxAndPostsNothing) {
  const FailureCase& c = GetParam();
  Standin s = StartStandin(Terminal());
  Quorlin q = StartQuorlin();
  ASSERT_TRUE(q.dialog);
  ASSERT_NO_FATAL_FAILURE(FindTargets(q, texts::kFound1));
  TypeIntoBox(q, "abc", "abc");
  std::unique_ptr<ClipboardHold> hold;
  if (c.arrange) {
    ASSERT_NO_FATAL_FAILURE(c.arrange());
  } else {
    hold = std::make_unique<ClipboardHold>();
    ASSERT_TRUE(hold->held());
  }

  ClickControl(q.dialog, IDC_PASTE);
  HWND box = WaitForMessageBox(q.process.pid());
  ASSERT_TRUE(box) << "no message box";
  MessageBoxInfo info = ReadMessageBox(box);
  EXPECT_EQ(info.text, c.message);
  EXPECT_EQ(info.caption, "Quorlin");
  EXPECT_EQ(info.owner, q.dialog);
  EXPECT_FALSE(info.hasIcon);
  if (!hold) {
    EXPECT_TRUE(ClipboardIsFree()) << "Quorlin holds the clipboard while its box is shown";
  }
  PressOk(box);
  hold.reset();
  EXPECT_TRUE(WaitUntil(ClipboardIsFree)) << "Quorlin left the clipboard open";

  PressMarker();
  ExpectLog(s, CharLines("v0", "abc") + KeyLines("v0", kMarkerKey));
  EXPECT_EQ(q.Focus(), q.Control(IDC_PASTE));
  EXPECT_EQ(TextOf(q.Control(IDC_INPUT)), "abc");
}

const FailureCase kFailures[] = {
    {"ClipboardHeldOpen", nullptr, texts::kClipboardOpenFailed},
    {"EmptyClipboard", EmptyTheClipboard, texts::kClipboardDataFailed},
    {"OnlyAFormatThatIsNoText", SetClipboardWithoutText, texts::kClipboardDataFailed},
};

INSTANTIATE_TEST_SUITE_P(Clipboard, PasteFailureTest, ::testing::ValuesIn(kFailures),
                         [](const ::testing::TestParamInfo<FailureCase>& info) {
                           return info.param.name;
                         });

// Numbered lines with Korean, a tab and CR LF in each, 32 bytes a line, `size` bytes in all.
std::string LongText(size_t size) {
  std::string text;
  char line[40];
  for (int i = 0; text.size() < size; ++i) {
    // "%06d 한글텍스트 abcdefghi\tjk\r\n"
    snprintf(line, sizeof line, "%06d \xC7\xD1\xB1\xDB\xC5\xD8\xBD\xBA\xC6\xAE abcdefghi\tjk\r\n",
             i % 1000000);
    text += line;
  }
  text.resize(size - size % 32);
  return text;
}

// How long the long paste is. Under Wine every post is a round trip to the wine server, 25 to
// 40 us, paid for every byte and view: the default, more than a Windows queue's 10,000 messages,
// takes about 2 s; QUORLIN_E2E_PASTE_BYTES=1048576 runs 1 MiB (about 110 s).
size_t LongPasteBytes() {
  const char* set = getenv("QUORLIN_E2E_PASTE_BYTES");
  size_t bytes = set && *set ? strtoul(set, nullptr, 10) : 0;
  return bytes >= 2048 ? bytes : 16384;
}

// Under Wine nothing refuses a post for a full queue, so the paste goes out in one burst: the
// terminals that take their messages get every byte in order, one that has gone is passed over,
// one that stopped taking messages holds up nothing, and no box follows.
TEST_F(E2eTest, ALongPasteReachesEveryTerminalThatTakesIt) {
  constexpr int kTakenBeforeFreezing = 1000;
  Standin first = StartStandin(Terminal());
  Standin gone = StartStandin(Terminal());
  Standin frozen = StartStandin(Terminal({"--freeze-after", std::to_string(kTakenBeforeFreezing)}));
  Standin last = StartStandin(Terminal());
  Quorlin q = StartQuorlin();
  ASSERT_TRUE(q.dialog);
  ASSERT_NO_FATAL_FAILURE(FindTargets(q, texts::kFound4));
  gone.process.Kill();

  std::string text = LongText(LongPasteBytes());
  ASSERT_NO_FATAL_FAILURE(SetClipboardText(text));
  ExpectedLogs logs(InSearchOrder({&first, &last}));
  ClickControl(q.dialog, IDC_PASTE);
  logs.Chars(text);
  logs.Check();
  WaitForPasteEnd(q);
  PressMarker();
  logs.Marker();
  logs.Check();
  HWND box = OpenMessageBox(q);
  EXPECT_FALSE(box) << "a box says: " << ReadMessageBox(box).text;
  EXPECT_EQ(q.Focus(), q.Control(IDC_INPUT));

  // The frozen terminal took the first bytes, in order, and then nothing.
  EXPECT_EQ(frozen.Log(), CharLines("v0", text.substr(0, kTakenBeforeFreezing)));
}

// ---------------------------------------------------------------------------------------------
// A long paste, stopped part way

bool IsLeadByte(char c) {
  unsigned char b = static_cast<unsigned char>(c);
  return b >= 0x81 && b <= 0xFE;
}

// The bytes of the text's first characters, whole, that make `bytes` or fewer; npos when
// `bytes` ends inside a character.
size_t WholeCharacters(const std::string& text, size_t bytes) {
  size_t at = 0;
  while (at < bytes) at += IsLeadByte(text[at]) && at + 1 < text.size() ? 2 : 1;
  return at == bytes ? bytes : std::string::npos;
}

// How many pixels of the frame's bottom edge show the paste's bar, in the highlight colour.
int BarPixels(const Quorlin& q) {
  Shot shot = CaptureClient(q.dialog);
  RECT edge = {2, shot.Height() - 4, shot.Width() - 2, shot.Height() - 2};
  return shot.Count(edge, GetSysColor(COLOR_HIGHLIGHT));
}

// A short paste handles nothing until it is over: a key that waits behind the click in the input
// queue while the text goes out reaches every view after the whole text, not dropped and not in
// its middle, and no bar is left along the frame's bottom.
TEST_F(E2eTest, AShortPasteLeavesWhatIsTypedMeanwhileForAfterIt) {
  Standin single = StartStandin(Terminal());
  Standin pair = StartStandin(Terminal({"--extra-frames", "1", "--log-extra-frames"}));
  Quorlin q = StartQuorlin();
  ASSERT_TRUE(q.dialog);
  ASSERT_NO_FATAL_FAILURE(FindTargets(q, texts::kFound3));
  ExpectedLogs logs(InSearchOrder({&single, &pair}));
  const std::string text = "echo \xC7\xD1\xB1\xDB\r\n";  // echo 한글
  ASSERT_NO_FATAL_FAILURE(SetClipboardText(text));
  ClickControl(q.dialog, IDC_PASTE, {KeyEvent(kMarkerKey, false), KeyEvent(kMarkerKey, true)});
  logs.Chars(text);
  logs.Marker();
  logs.Check();
  EXPECT_EQ(BarPixels(q), 0);
  EXPECT_FALSE(OpenMessageBox(q));
  EXPECT_EQ(q.Focus(), q.Control(IDC_INPUT));
}

// 1 MiB to three stand-ins takes about 90 s under Wine (every post a round trip to the wine
// server): long enough to act on the paste while it goes out, and it is stopped after a few
// seconds.
class LongPasteTest : public E2eTest {
protected:
  void StartPaste() {
    for (int i = 0; i < 3; ++i) standins.push_back(StartStandin(Terminal()));
    q = StartQuorlin();
    ASSERT_TRUE(q.dialog);
    ASSERT_NO_FATAL_FAILURE(FindTargets(q, texts::kFound3));
    TypeIntoBox(q, "abc", "abc");
    EXPECT_EQ(BarPixels(q), 0);
    text = LongText(1 << 20);
    ASSERT_NO_FATAL_FAILURE(SetClipboardText(text));
    before = CharLines("v0", "abc");
    clicked = GetTickCount();
    ClickControl(q.dialog, IDC_PASTE);
    // Under way once the last view in the search's order has its first line.
    std::vector<Target> order = InSearchOrder({&standins[0], &standins[1], &standins[2]});
    const Standin& last = *order.back().standin;
    size_t started = before.size() + CharLines("v0", text.substr(0, 64)).size();
    ASSERT_TRUE(WaitUntil([&] { return last.LogSize() >= started; })) << "the paste did not start";
  }

  // What the stand-in got of the text, once its log ends with `after`: its first whole
  // characters, and nothing else.
  std::string Received(const Standin& s, const std::string& after) {
    auto ends = [&] {
      std::string log = s.Log();
      return log.size() >= after.size() &&
             log.compare(log.size() - after.size(), after.size(), after) == 0;
    };
    EXPECT_TRUE(WaitUntil(ends)) << "the log does not end as it should";
    std::string log = s.Log();
    size_t lines = static_cast<size_t>(std::count(log.begin(), log.end(), '\n'));
    size_t fixed = static_cast<size_t>(std::count(before.begin(), before.end(), '\n') +
                                       std::count(after.begin(), after.end(), '\n'));
    size_t bytes = lines >= fixed ? lines - fixed : 0;
    EXPECT_NE(WholeCharacters(text, bytes), std::string::npos) << "a character cut in two";
    std::string got = text.substr(0, bytes);
    ExpectSameLog(log, before + CharLines("v0", got) + after);
    return got;
  }

  std::vector<Standin> standins;
  Quorlin q;
  std::string text;
  std::string before;  // each stand-in's log before the paste
  DWORD clicked = 0;   // just before the click on "&Paste", so before the paste begins
};

// While it goes out, Quorlin answers another program's sends at once, shows the bar, and takes
// a second click on "&Paste" and typed characters without doing anything. Escape stops it: every
// stand-in holds the same beginning of the text in whole characters, the box counts all three,
// the bar goes, and typing reaches the terminals again.
TEST_F(LongPasteTest, AnswersOthersWhileItGoesAndStopsOnEscape) {
  ASSERT_NO_FATAL_FAILURE(StartPaste());
  // The first send, made as soon as the text reaches the terminals, waits for the moment that a
  // paste takes before it looks at its messages.
  DWORD first = 0, slowest = 0, firstAsked = 0, firstAnswered = 0;
  int asked = 0;
  auto ask = [&] {
    DWORD t0 = GetTickCount();
    char got[16] = {};
    DWORD_PTR length = 0, count = 0;
    EXPECT_TRUE(SendMessageTimeoutA(q.Control(IDC_INPUT), WM_GETTEXT, sizeof got,
                                    reinterpret_cast<LPARAM>(got), SMTO_NORMAL, 1000, &length));
    EXPECT_EQ(std::string(got, length), "abc");
    EXPECT_TRUE(SendMessageTimeoutA(q.Control(IDC_TERMINAL_TYPE), CB_GETCOUNT, 0, 0, SMTO_NORMAL,
                                    1000, &count));
    EXPECT_EQ(count, 3u);  // the built-in terminal types
    DWORD took = GetTickCount() - t0;
    if (asked++ == 0) {
      first = took;
      firstAsked = t0 - clicked;
      firstAnswered = t0 + took - clicked;
    } else
      slowest = std::max(slowest, took);
  };
  // Asked over and over until the bar has shown and for 25 times at least. The bar's first
  // pixels need some thousands of characters gone out, which a loaded machine may take many
  // seconds for: the wait lasts while the last stand-in's log grows, until a sixteenth of the
  // text, a few times what the bar needs, has reached it.
  const Standin& last = *InSearchOrder({&standins[0], &standins[1], &standins[2]}).back().standin;
  const size_t sixteenth = before.size() + CharLines("v0", text.substr(0, text.size() / 16)).size();
  int bar = 0;
  WaitWhileProgressing(
      [&] {
        ask();
        bar = BarPixels(q);
        return (asked >= 25 && bar > 0) || last.LogSize() >= sixteenth;
      },
      [&] { return last.LogSize(); });
  EXPECT_GT(bar, 0) << "no bar along the frame's bottom";
  EXPECT_LT(first, 1000u);
  EXPECT_GE(firstAnswered, 200u) << "answered before the paste had gone on for a moment";
  EXPECT_LT(slowest, 1000u);
  printf(
      "answers while the paste went out: the first, asked %lu ms after the click, %lu ms after "
      "it; the slowest of %d more in %lu ms\n",
      static_cast<unsigned long>(firstAsked), static_cast<unsigned long>(firstAnswered), asked - 1,
      static_cast<unsigned long>(slowest));

  ClickControl(q.dialog, IDC_PASTE);
  TypeUnicode(L"zz");
  PressKey(VK_ESCAPE);
  HWND box = WaitForMessageBox(q.process.pid());
  ASSERT_TRUE(box) << "no box after Escape";
  MessageBoxInfo info = ReadMessageBox(box);
  EXPECT_EQ(info.text, texts::kPasteIncomplete3);
  EXPECT_EQ(info.owner, q.dialog);
  PressOk(box);
  EXPECT_TRUE(WaitUntil([&] { return BarPixels(q) == 0; })) << "the bar stays";
  EXPECT_EQ(TextOf(q.Control(IDC_INPUT)), "abc");
  EXPECT_TRUE(WaitUntil([&] { return q.Focus() == q.Control(IDC_INPUT); }));

  PressMarker();
  std::string held = Received(standins[0], KeyLines("v0", kMarkerKey));
  EXPECT_GT(held.size(), 64u);
  EXPECT_LT(held.size(), text.size() / 2) << "stopped late";
  for (size_t i = 1; i < standins.size(); ++i)
    EXPECT_EQ(Received(standins[i], KeyLines("v0", kMarkerKey)), held) << "stand-in " << i;
  EXPECT_FALSE(OpenMessageBox(q));
}

struct EndCase {
  const char* name;
  void (*end)(const Quorlin& q);
};

void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

class LongPasteEndTest : public LongPasteTest, public ::testing::WithParamInterface<EndCase> {};

// "&X" and Alt+F4 stop the paste, then end Quorlin as they always do: the setting is stored, no
// box is shown, and every stand-in holds the same beginning of the text.
TEST_P(LongPasteEndTest, StopsItThenEndsQuorlin) {
  ASSERT_NO_FATAL_FAILURE(StartPaste());
  GetParam().end(q);
  EXPECT_TRUE(q.process.WaitForExit()) << "Quorlin still runs";
  RegValue stored = ReadTerminalType();
  EXPECT_TRUE(stored.exists);
  EXPECT_EQ(stored.data, Dword(0));
  std::vector<std::string> got;
  for (const Standin& s : standins) {
    std::string log = s.LogOncePostsHandled();
    got.push_back(log);
  }
  std::string first = got[0];
  size_t lines = static_cast<size_t>(std::count(first.begin(), first.end(), '\n'));
  ASSERT_GE(lines, 3u);
  size_t bytes = lines - 3;
  EXPECT_NE(WholeCharacters(text, bytes), std::string::npos) << "a character cut in two";
  EXPECT_LT(bytes, text.size() / 2) << "stopped late";
  ExpectSameLog(first, before + CharLines("v0", text.substr(0, bytes)));
  EXPECT_EQ(got[1], first);
  EXPECT_EQ(got[2], first);
}

const EndCase kEnds[] = {
    {"ExitButton", [](const Quorlin& q) { ClickControl(q.dialog, IDC_EXIT); }},
    {"AltF4", [](const Quorlin&) { AltF4(); }},
};

INSTANTIATE_TEST_SUITE_P(Ends, LongPasteEndTest, ::testing::ValuesIn(kEnds),
                         [](const ::testing::TestParamInfo<EndCase>& info) {
                           return info.param.name;
                         });

}  // namespace
}  // namespace e2e
