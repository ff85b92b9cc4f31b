// Terminals of the Unicode builds: views of class "AfxFrameOrView80u" in a Unicode program, which
// the window system gives a double-byte character as one WM_CHAR of its UTF-16 unit. Typed and
// pasted text reaches them one message per character, beside an ANSI view that gets the bytes; a
// clipboard that holds only CF_UNICODETEXT pastes to both kinds.
#include "harness.h"
#include "harness_relay.h"
#include "texts.h"

namespace e2e {
namespace {

// A Unicode terminal process with `frames` frames on its one thread, each with a Unicode view.
StandinSpec UnicodeTerminal(int frames) {
  StandinSpec s;
  s.views = {kView80u};
  s.extra = {"--unicode", "--extra-frames", std::to_string(frames - 1), "--log-extra-frames"};
  return s;
}

StandinSpec AnsiTerminal() {
  StandinSpec s;
  s.views = {kView42};
  return s;
}

// Four views at once: two Unicode ones on one thread, one Unicode one alone, one ANSI one.
class UnicodeTest : public E2eTest {
protected:
  void SetUp() override {
    E2eTest::SetUp();
    pair_ = StartStandin(UnicodeTerminal(2));
    single_ = StartStandin(UnicodeTerminal(1));
    ansi_ = StartStandin(AnsiTerminal());
    ASSERT_TRUE(pair_.frame && single_.frame && ansi_.frame);
    q_ = StartQuorlin();
    ASSERT_TRUE(q_.dialog);
    ASSERT_NO_FATAL_FAILURE(FindTargets(q_, texts::kFound4));
    targets_ = InSearchOrder({&pair_, &single_, &ansi_});
    ASSERT_EQ(targets_.size(), 4u);
    int unicode = 0;
    for (const Target& t : targets_) unicode += t.unicode ? 1 : 0;
    ASSERT_EQ(unicode, 3) << "the stand-ins' views are not of the kinds the test needs";
  }

  // The line a Unicode view logs for 한 (U+D55C), which Quorlin posts as C7 D1.
  static std::string HanLine() { return LogLine("v0", WM_CHAR, 0xD55C, kPress); }

  Standin pair_, single_, ansi_;
  Quorlin q_;
  std::vector<Target> targets_;
};

TEST_F(UnicodeTest, TypedTextAndKeysReachUnicodeViewsOneMessagePerCharacter) {
  ExpectedLogs logs(targets_);
  TypeUnicode(L"echo \uD55C\uAE00 ok");  // echo 한글 ok
  PressKey(VK_RETURN);
  PressKey(VK_TAB);
  PressKey(VK_LEFT);
  PressMarker();
  logs.Chars("echo \xC7\xD1\xB1\xDB ok");
  logs.Key(VK_RETURN);
  logs.Key(VK_TAB);
  logs.Key(VK_LEFT);
  logs.Marker();
  logs.Check();
  EXPECT_NE(single_.Log().find(HanLine()), std::string::npos);
  EXPECT_EQ(TextOf(q_.Control(IDC_INPUT)), "");
}

struct ClipboardCase {
  const char* name;
  void (*put)();
  std::string relayed;  // code page 949, as Quorlin relays it
};

void PrintTo(const ClipboardCase& c, std::ostream* os) { *os << c.name; }

class UnicodePasteTest : public UnicodeTest, public ::testing::WithParamInterface<ClipboardCase> {};

// The same text reaches the ANSI view as its bytes and each Unicode view as its characters,
// whether the clipboard holds it as CF_TEXT or only as CF_UNICODETEXT, which the system converts.
TEST_P(UnicodePasteTest, ReachesAnsiAndUnicodeViewsAlike) {
  const ClipboardCase& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(c.put());
  ExpectedLogs logs(targets_);
  ClickControl(q_.dialog, IDC_PASTE);
  PressMarker();
  logs.Chars(c.relayed);
  logs.Marker();
  logs.Check();
  HWND box = OpenMessageBox(q_);
  EXPECT_FALSE(box) << "a box says: " << ReadMessageBox(box).text;
}

// ls 한글\r\n\tcd
const char kKoreanBytes[] = "ls \xC7\xD1\xB1\xDB\r\n\tcd";
const ClipboardCase kClipboards[] = {
    {"AnsiText", [] { SetClipboardText(kKoreanBytes); }, kKoreanBytes},
    {"OnlyUnicodeText", [] { SetClipboardUnicodeText(L"ls \uD55C\uAE00\r\n\tcd"); }, kKoreanBytes},
    // A lead byte whose next byte is no trail byte is not posted: the CR after it arrives.
    {"ALeadByteWithoutItsTrailByte", [] { SetClipboardText("\xC7\r\na"); }, "\r\na"},
};

INSTANTIATE_TEST_SUITE_P(Clipboard, UnicodePasteTest, ::testing::ValuesIn(kClipboards),
                         [](const ::testing::TestParamInfo<ClipboardCase>& info) {
                           return info.param.name;
                         });

}  // namespace
}  // namespace e2e
