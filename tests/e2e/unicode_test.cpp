// Terminals of the Unicode builds (views of class "AfxFrameOrView80u" in a Unicode program) beside
// an ANSI one. Quorlin posts each character as its UTF-16 unit: a Unicode view gets it as copied or
// typed, whatever code page 949 lacks included, and an ANSI view the bytes of code page 949 that
// the window system makes of it, exactly the bytes that posting them one by one gave. Neither the
// locale a copy was made under nor the keyboard language of Quorlin's own thread changes them.
#include "harness.h"
#include "harness_relay.h"
#include "texts.h"

namespace e2e {
namespace {

// A Unicode terminal process with `frames` frames on its one thread, each with a Unicode view.
StandinOptions UnicodeTerminal(int frames) {
  StandinOptions s;
  s.views = {kView80u};
  s.extra = {"--unicode", "--extra-frames", std::to_string(frames - 1), "--log-extra-frames"};
  return s;
}

StandinOptions AnsiTerminal() {
  StandinOptions s;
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
    q_ = englishKeyboard_ ? StartQuorlinWithEnglishKeyboard() : StartQuorlin();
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

  // Pastes what the clipboard holds and checks every stand-in's log and that no box came.
  // The marker is pressed once the paste has ended: one that goes on for longer than a moment (a
  // loaded machine) drops what is typed meanwhile.
  void PasteAndCheck(ExpectedLogs& logs) {
    ClickControl(q_.dialog, IDC_PASTE);
    logs.Check();
    WaitForPasteEnd(q_);
    PressMarker();
    logs.Marker();
    logs.Check();
    HWND box = OpenMessageBox(q_);
    EXPECT_FALSE(box) << "a box says: " << ReadMessageBox(box).text;
  }

  bool englishKeyboard_ = false;  // Quorlin's own thread has an English (US) keyboard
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
  logs.Chars(c.relayed);
  PasteAndCheck(logs);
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

// One character of a text: its UTF-16 units and the code page 949 bytes an ANSI view gets of it.
struct Character {
  std::wstring units;
  std::string ansi;
};

struct UnicodeCase {
  const char* name;
  std::vector<Character> characters;
};

void PrintTo(const UnicodeCase& c, std::ostream* os) { *os << c.name; }

std::wstring UnitsOf(const std::vector<Character>& characters) {
  std::wstring units;
  for (const Character& c : characters) units += c.units;
  return units;
}

class CopiedFromAUnicodeProgram : public UnicodeTest,
                                  public ::testing::WithParamInterface<UnicodeCase> {};

// Copied from a Unicode program, characters that code page 949 lacks reach a Unicode view as they
// are; an ANSI view gets what the window system makes of each, a letter without its accent or "?".
// Before, the paste read CF_TEXT, which the system had made with "?" for each of them, so the
// Unicode views got "?" too.
TEST_P(CopiedFromAUnicodeProgram, ReachesUnicodeViewsAsCopied) {
  const UnicodeCase& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(SetClipboardUnicodeText(UnitsOf(c.characters)));
  ExpectedLogs logs(targets_);
  for (const Character& ch : c.characters) logs.Character(ch.units, ch.ansi);
  PasteAndCheck(logs);
}

const UnicodeCase kLackedCharacters[] = {
    // ✓é😀a: 😀 is the surrogate pair D83D DE00, each half "?" for an ANSI view.
    {"CheckAccentAndEmoji",
     {{L"\u2713", "?"}, {L"\u00E9", "e"}, {L"\U0001F600", "??"}, {L"a", "a"}}},
    // café – x y, with an en dash and a no-break space.
    {"AccentDashAndNoBreakSpace",
     {{L"c", "c"},
      {L"a", "a"},
      {L"f", "f"},
      {L"\u00E9", "e"},
      {L" ", " "},
      {L"\u2013", "?"},
      {L" ", " "},
      {L"x", "x"},
      {L"\u00A0", "?"},
      {L"y", "y"}}},
    {"LatinLetters", {{L"\u00F1", "n"}, {L"\u00FC", "u"}, {L"\r", "\r"}, {L"\n", "\n"}}},
};

INSTANTIATE_TEST_SUITE_P(Lacked, CopiedFromAUnicodeProgram, ::testing::ValuesIn(kLackedCharacters),
                         [](const ::testing::TestParamInfo<UnicodeCase>& info) {
                           return info.param.name;
                         });

// Korean copied while English (US) was the input language: Windows records CF_LOCALE 0x0409 beside
// CF_UNICODETEXT, and the CF_TEXT that the system makes through code page 1252 holds "??" for
// 한글. Read as CF_UNICODETEXT, the text reaches every view whole.
TEST_F(UnicodeTest, KoreanCopiedUnderAnEnglishKeyboardReachesEveryView) {
  ASSERT_NO_FATAL_FAILURE(SetClipboardUnicodeText(L"echo \uD55C\uAE00 OK\r\n", 0x0409));
  ExpectedLogs logs(targets_);
  logs.Chars("echo \xC7\xD1\xB1\xDB OK\r\n");
  PasteAndCheck(logs);
}

// The same copy from an ANSI program: CF_TEXT in code page 949 with CF_LOCALE 0x0409, of which the
// system makes a CF_UNICODETEXT through code page 1252 that reads "ÇÑ±Û" for 한글. The paste takes
// the CF_TEXT, as the program put it.
TEST_F(UnicodeTest, KoreanCopiedFromAnAnsiProgramUnderAnEnglishKeyboardReachesEveryView) {
  ASSERT_NO_FATAL_FAILURE(SetClipboardText("echo \xC7\xD1\xB1\xDB OK\r\n", 0x0409));
  ExpectedLogs logs(targets_);
  logs.Chars("echo \xC7\xD1\xB1\xDB OK\r\n");
  PasteAndCheck(logs);
}

// Quorlin itself run with an English keyboard while code page 949 stays the system's (LC_CTYPE
// Korean, LC_MESSAGES English, no LC_ALL): the bytes it posted one by one were joined through the
// keyboard's code page 1252, so a pasted 한 reached an ANSI view as 4E43 and a Unicode view as
// "Ç". Posted as UTF-16 units, pasted Korean reaches every view whole.
class EnglishKeyboardTest : public UnicodeTest {
protected:
  EnglishKeyboardTest() { englishKeyboard_ = true; }
};

TEST_F(EnglishKeyboardTest, PastedKoreanReachesEveryView) {
  ASSERT_NO_FATAL_FAILURE(SetClipboardText("echo \xC7\xD1\xB1\xDB \xB0\xA1\r\n"));
  ExpectedLogs logs(targets_);
  logs.Chars("echo \xC7\xD1\xB1\xDB \xB0\xA1\r\n");
  PasteAndCheck(logs);
}

// The bytes an ANSI terminal gets of a text of code page 949, as the program that posted the
// clipboard's bytes one by one relayed them (recorded with it): the same bytes, every double-byte
// character whole. The clipboard holds CF_TEXT, as an ANSI program leaves it.
struct AnsiCase {
  const char* name;
  std::string text;
};

void PrintTo(const AnsiCase& c, std::ostream* os) { *os << c.name; }

class AnsiBytes : public UnicodeTest, public ::testing::WithParamInterface<AnsiCase> {};

TEST_P(AnsiBytes, ReachAnAnsiViewAsBefore) {
  const AnsiCase& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(SetClipboardText(c.text));
  ExpectedLogs logs(targets_);
  logs.Chars(c.text);
  PasteAndCheck(logs);
  EXPECT_NE(ansi_.Log().find(CharLines("v0", c.text)), std::string::npos);
}

std::string Printable() {
  std::string text;
  for (char ch = 0x20; ch < 0x7F; ++ch) text += ch;
  return text + "\t\r\n";
}

const AnsiCase kAnsiTexts[] = {
    {"Ascii", Printable()},
    // echo 한글 가나다, CR LF
    {"Hangul", "echo \xC7\xD1\xB1\xDB \xB0\xA1\xB3\xAA\xB4\xD9\r\n"},
    // 똠방각하 뷁 힣: syllables of the code page's extension beside those of KS X 1001
    {"ExtendedHangul", "\x8C\x63\xB9\xE6\xB0\xA2\xC7\xCF\x20\x94\xEE\xC6\x52\r\n"},
    // 漢字
    {"Hanja", "\xF9\xD3\xED\xAE"},
    // ①②㈜※€·
    {"Symbols", "\xA8\xE7\xA8\xE8\xA2\xDF\xA1\xD8\xA2\xE6\xA1\xA4"},
    // ＡＢｃ ㄱㄴㅏ あア Жж Ωω
    {"FullWidthJamoKanaCyrillicGreek",
     "\xA3\xC1\xA3\xC2\xA3\xE3 \xA4\xA1\xA4\xA4\xA4\xBF \xAA\xA2\xAB\xA2 \xAC\xA8\xAC\xD8\x20"
     "\xA5\xD8\xA5\xF8"},
};

INSTANTIATE_TEST_SUITE_P(Table, AnsiBytes, ::testing::ValuesIn(kAnsiTexts),
                         [](const ::testing::TestParamInfo<AnsiCase>& info) {
                           return info.param.name;
                         });

}  // namespace
}  // namespace e2e
