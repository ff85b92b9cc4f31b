// "&Paste" with the clipboard set by another program (the test): the bytes every stand-in
// receives, the typing box and the focus after, the two failure boxes, and a long text to
// terminals of which one is gone and one stops taking its messages.
#include <stdio.h>
#include <stdlib.h>

#include <algorithm>
#include <memory>

#include "harness.h"
#include "harness_relay.h"
#include "texts.h"

namespace e2e {
namespace {

StandinSpec Terminal(std::vector<std::string> extra = {}) {
  StandinSpec s;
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
// going to one view, whole, before the next view.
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
    PressMarker();
    logs.Chars(c.relayed);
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
  PressMarker();
  logs.Chars(text);
  logs.Marker();
  logs.Check();
  HWND box = OpenMessageBox(q);
  EXPECT_FALSE(box) << "a box says: " << ReadMessageBox(box).text;
  EXPECT_EQ(q.Focus(), q.Control(IDC_INPUT));

  // The frozen terminal took the first bytes, in order, and then nothing.
  EXPECT_EQ(frozen.Log(), CharLines("v0", text.substr(0, kTakenBeforeFreezing)));
}

}  // namespace
}  // namespace e2e
