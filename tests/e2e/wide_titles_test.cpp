// Frames of Unicode programs whose titles code page 949 cannot hold or that are longer than any
// fixed buffer: a stand-in titled "café ✓ 서버" and one of 305 characters ending in "-tail", each
// a Unicode frame and view. `{title}` reaches each whole, and patterns typed into the box of
// choosing by title, or kept in a group written in UTF-16, choose each alone.
#include <ostream>
#include <string>
#include <vector>

#include "harness.h"
#include "harness_relay.h"
#include "texts.h"

namespace e2e {
namespace {

// café ✓ 서버, whole, and as the stand-in is told it (%XX a byte of UTF-8).
const std::wstring kCafe = L"caf\u00E9 \u2713 \uC11C\uBC84";
constexpr char kCafeArg[] = "caf%C3%A9%20%E2%9C%93%20%EC%84%9C%EB%B2%84";

std::wstring LongTitle() {
  std::wstring title = L"user@host: ";
  while (title.size() < 300) title += L"/long";
  return title + L"-tail";
}

// 제목으로 고르기  (choose by title), the box's caption
constexpr char kChooseCaption[] = "\xC1\xA6\xB8\xF1\xC0\xB8\xB7\xCE \xB0\xED\xB8\xA3\xB1\xE2";
// 찾은 윈도우 2개 중 1개  (1 of 2 windows found)
constexpr char kOneOfTwo[] =
    "\xC3\xA3\xC0\xBA \xC0\xA9\xB5\xB5\xBF\xEC 2\xB0\xB3 \xC1\xDF 1\xB0\xB3";

// A control's text in UTF-16, asked for as another program asks.
std::wstring WideTextOf(HWND hwnd) {
  DWORD_PTR length = 0;
  if (!SendMessageTimeoutW(hwnd, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, kTimeoutMs, &length))
    return L"";
  std::wstring text(length + 1, L'\0');
  DWORD_PTR got = 0;
  if (!SendMessageTimeoutW(hwnd, WM_GETTEXT, length + 1, reinterpret_cast<LPARAM>(&text[0]),
                           SMTO_ABORTIFHUNG, kTimeoutMs, &got))
    return L"";
  text.resize(got);
  return text;
}

std::wstring FrameTitle(HWND frame) {
  wchar_t title[1024] = {};
  GetWindowTextW(frame, title, 1024);
  return title;
}

struct FindBox {
  DWORD pid;
  HWND found;
};

BOOL CALLBACK FindBoxProc(HWND hwnd, LPARAM lp) {
  auto* f = reinterpret_cast<FindBox*>(lp);
  DWORD pid = 0;
  GetWindowThreadProcessId(hwnd, &pid);
  if (pid != f->pid || !IsWindowVisible(hwnd) || ClassOf(hwnd) != "#32770") return TRUE;
  if (TextOf(hwnd) != kChooseCaption) return TRUE;
  f->found = hwnd;
  return FALSE;
}

class WideTitlesTest : public E2eTest {
protected:
  // The two stand-ins started and found; `cafe_` and `long_` their targets.
  void StartBoth() {
    standins_.reserve(2);  // the targets point at them
    for (const std::string& title : {std::string(kCafeArg), Narrow(LongTitle())}) {
      StandinOptions s;
      s.views = {kView80u};
      s.extra = {"--unicode", "--title-utf8", title};
      standins_.push_back(StartStandin(s));
      ASSERT_TRUE(standins_.back().frame);
    }
    ASSERT_EQ(FrameTitle(standins_[0].frame), kCafe) << "the stand-in's title is not whole";
    ASSERT_EQ(FrameTitle(standins_[1].frame), LongTitle()) << "the stand-in's title is not whole";
    q_ = StartQuorlin();
    ASSERT_TRUE(q_.dialog);
    ASSERT_NO_FATAL_FAILURE(FindTargets(q_, texts::kFound2));
    std::vector<Target> targets = InSearchOrder({&standins_[0], &standins_[1]});
    ASSERT_EQ(targets.size(), 2u);
    for (const Target& t : targets) {
      ASSERT_TRUE(t.unicode) << "the stand-ins' views are not Unicode windows";
      (t.standin == &standins_[0] ? cafe_ : long_) = t;
    }
  }

  static std::string Narrow(const std::wstring& ascii) {
    return std::string(ascii.begin(), ascii.end());
  }

  // Typing reaches `chosen` alone: the other logs nothing at all.
  void ExpectOnlyReceives(const Target& chosen, const Target& other) {
    EXPECT_TRUE(WaitUntil([&] { return TextOf(q_.dialog) == "Quorlin V.780 1/2"; }))
        << TextOf(q_.dialog);
    ExpectedLogs logs({chosen});
    q_.Activate();
    TypeIntoBox(q_, "x", "x");
    logs.Chars("x");
    PressMarker();
    logs.Marker();
    logs.Check();
    EXPECT_EQ(other.standin->LogOncePostsHandled(), "");
  }

  // `pattern` typed into the box of choosing by title: it counts and lists `title` alone, and
  // Enter closes the box.
  void ChooseByTyping(const std::wstring& pattern, const std::wstring& title) {
    OpenMenu(q_);
    PressKey('S');
    FindBox f = {q_.process.pid(), nullptr};
    ASSERT_TRUE(WaitUntil([&] {
      f.found = nullptr;
      EnumWindows(FindBoxProc, reinterpret_cast<LPARAM>(&f));
      return f.found != nullptr;
    })) << "no box";
    HWND box = f.found;
    ASSERT_TRUE(WaitUntil([&] { return q_.Focus() == GetDlgItem(box, IDC_CHOOSE_PATTERN); }));
    WaitForMessageLoop(box);
    TypeUnicode(pattern);
    EXPECT_TRUE(WaitUntil([&] {
      return WideTextOf(GetDlgItem(box, IDC_CHOOSE_PATTERN)) == pattern;
    })) << "the pattern line does not hold the pattern whole";
    EXPECT_TRUE(WaitUntil([&] { return TextOf(GetDlgItem(box, IDC_CHOOSE_COUNT)) == kOneOfTwo; }))
        << "the count reads " << TextOf(GetDlgItem(box, IDC_CHOOSE_COUNT));
    EXPECT_EQ(WideTextOf(GetDlgItem(box, IDC_CHOOSE_TITLES)), title);
    PressKey(VK_RETURN);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(box); })) << "the box stayed open";
    ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == q_.dialog; }));
    WaitForMessageLoop(q_.dialog);
  }

  std::vector<Standin> standins_;
  Target cafe_ = {}, long_ = {};
  Quorlin q_;
};

// With "붙여넣기에 변수 쓰기" on, "echo {title}" reaches each stand-in with its own title whole
// and exact, one WM_CHAR a UTF-16 unit.
TEST_F(WideTitlesTest, TitleVariableReachesEachWhole) {
  ASSERT_NO_FATAL_FAILURE(StartBoth());
  OpenMenu(q_);
  ASSERT_NO_FATAL_FAILURE(PressInMenu(q_, 'V', 0));
  ASSERT_NO_FATAL_FAILURE(SetClipboardText("echo {title}\r"));
  ClickControl(q_.dialog, IDC_PASTE);
  HWND preview = WaitForMessageBox(q_.process.pid());
  ASSERT_TRUE(preview) << "no preview";
  ASSERT_NO_FATAL_FAILURE(PressOk(preview));
  // The paste starts once Quorlin's thread is back from the box (about 2 s under Wine).
  ExpectLog(*cafe_.standin, UnitLines(cafe_.view, L"echo " + kCafe + L"\r"));
  ExpectLog(*long_.standin, UnitLines(long_.view, L"echo " + LongTitle() + L"\r"));
}

struct PatternCase {
  const char* name;
  std::wstring pattern;
  bool cafe;  // it chooses the café stand-in; otherwise the long title's
};

void PrintTo(const PatternCase& c, std::ostream* os) { *os << c.name; }

class WidePatternTest : public WideTitlesTest, public ::testing::WithParamInterface<PatternCase> {};

// Each pattern, typed into the box, counts, lists and chooses its stand-in alone.
TEST_P(WidePatternTest, TypedIntoTheBoxChoosesItsTitleAlone) {
  const PatternCase& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(StartBoth());
  ASSERT_NO_FATAL_FAILURE(ChooseByTyping(c.pattern, c.cafe ? kCafe : LongTitle()));
  if (c.cafe)
    ExpectOnlyReceives(cafe_, long_);
  else
    ExpectOnlyReceives(long_, cafe_);
}

const PatternCase kPatterns[] = {
    {"TailOfTheLongTitle", L"*-tail", false},
    {"CheckMark", L"*\u2713*", true},
};

INSTANTIATE_TEST_SUITE_P(Patterns, WidePatternTest, ::testing::ValuesIn(kPatterns),
                         [](const ::testing::TestParamInfo<PatternCase>& info) {
                           return info.param.name;
                         });

// A group named "✓" of the pattern "*✓*", written in UTF-16 to the registry, is chosen from
// "그룹" and leaves the long title out.
TEST_F(WideTitlesTest, AGroupWrittenInUtf16IsChosenFromTheMenu) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, L"SOFTWARE\\Delcamo\\QUORLIN\\Groups", 0, nullptr, 0,
                            KEY_SET_VALUE, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  const wchar_t pattern[] = L"*\u2713*";
  LONG set = RegSetValueExW(key, L"\u2713", 0, REG_SZ, reinterpret_cast<const BYTE*>(pattern),
                            sizeof pattern);
  RegCloseKey(key);
  ASSERT_EQ(set, ERROR_SUCCESS);
  ASSERT_NO_FATAL_FAILURE(StartBoth());
  // "그룹(&R)", then its first item, the one group, as a user does with the keyboard.
  OpenMenu(q_);
  ASSERT_NO_FATAL_FAILURE(PressInMenu(q_, 'R', 2));
  ASSERT_NO_FATAL_FAILURE(PressInMenu(q_, VK_RETURN, 0));
  ExpectOnlyReceives(cafe_, long_);
}

}  // namespace
}  // namespace e2e
