// "&FIND" with stand-in terminals on the desktop: the report, the focus after it, and which views
// the search took, seen by typing a character and reading what each stand-in received.
#include "harness.h"
#include "texts.h"

namespace e2e {
namespace {

const DWORD kPress = 0x00180001;

struct Terminal {
  StandinOptions options;
  const char* receiver;  // the view that gets the typed character ("v0", "v1"), or nullptr
};

struct SearchCase {
  const char* name;
  std::vector<Terminal> terminals;  // started in this order: the last is at the top
  bool visibleOnly;
  const char* report;
};

StandinOptions Frame(const char* cls, std::vector<std::string> views, const char* show = "normal",
                     const char* nested = "") {
  StandinOptions s;
  s.frameClass = cls;
  s.views = std::move(views);
  s.show = show;
  s.nested = nested;
  return s;
}

// Clicks "&FIND", checks the report and its box, presses OK and waits for the focus to come back
// to the typing box.
void Find(const Quorlin& q, const char* report) {
  ClickControl(q.dialog, IDC_FIND);
  HWND box = WaitForMessageBox(q.process.pid());
  ASSERT_TRUE(box) << "no report";
  MessageBoxInfo info = ReadMessageBox(box);
  EXPECT_EQ(info.text, report);
  EXPECT_EQ(info.caption, "Quorlin");
  EXPECT_EQ(info.owner, q.dialog);
  EXPECT_FALSE(info.hasIcon);
  PressOk(box);
  EXPECT_TRUE(WaitUntil([&] { return q.Focus() == q.Control(IDC_INPUT); }))
      << "the focus did not come back to the typing box";
}

// Types one character and waits until the typing box shows it: by then Quorlin has relayed it.
void TypeAndWait(const Quorlin& q, wchar_t c, const std::string& boxText) {
  TypeUnicode(std::wstring(1, c));
  EXPECT_TRUE(WaitUntil([&] { return TextOf(q.Control(IDC_INPUT)) == boxText; }))
      << "the typing box shows '" << TextOf(q.Control(IDC_INPUT)) << "'";
}

void PrintTo(const SearchCase& c, std::ostream* os) { *os << c.name; }

class SearchTest : public E2eTest, public ::testing::WithParamInterface<SearchCase> {};

TEST_P(SearchTest, ReportsAndTakesTheViews) {
  const SearchCase& c = GetParam();
  std::vector<Standin> standins;
  for (const Terminal& t : c.terminals) {
    standins.push_back(StartStandin(t.options));
    ASSERT_TRUE(standins.back().frame);
  }
  Quorlin q = StartQuorlin();
  ASSERT_TRUE(q.dialog);
  if (!c.visibleOnly) {
    ClickControl(q.dialog, IDC_VISIBLE_ONLY);
    ASSERT_TRUE(WaitUntil([&] {
      return SendMessageA(q.Control(IDC_VISIBLE_ONLY), BM_GETCHECK, 0, 0) == BST_UNCHECKED;
    }));
  }
  ASSERT_NO_FATAL_FAILURE(Find(q, c.report));
  TypeAndWait(q, L'a', "a");
  for (size_t i = 0; i < standins.size(); ++i) {
    SCOPED_TRACE("terminal " + std::to_string(i));
    const char* to = c.terminals[i].receiver;
    EXPECT_EQ(standins[i].LogOncePostsHandled(), to ? LogLine(to, WM_CHAR, 'a', kPress) : "");
  }
}

const SearchCase kCases[] = {
    {"NoTerminal", {}, true, texts::kFoundNone},
    {"FramesWithoutViews",
     {{Frame(kCrtFrame, {}), nullptr}, {Frame(kCrtFrame, {}), nullptr}},
     true,
     texts::kFoundNone},
    {"OnlyTheSecondOfThreeHasAView",
     {{Frame(kSecureCrtFrame, {}), nullptr},
      {Frame(kSecureCrtFrame, {kView80u}), "v0"},
      {Frame(kSecureCrtFrame, {}), nullptr}},
     true,
     texts::kFound1},
    {"ThreeFramesWithViews",
     {{Frame(kCrtFrame, {kView42}), "v0"},
      {Frame(kCrtFrame, {kView80u}), "v0"},
      {Frame(kCrtFrame, {kView42}), "v0"}},
     true,
     texts::kFound3},
    // The first view class wins over the children's z-order.
    {"BothViewClasses", {{Frame(kCrtFrame, {kView80u, kView42}), "v1"}}, true, texts::kFound1},
    {"TwoViewsOfOneClass",
     {{Frame(kSecureCrtSoftFrame, {kView80u, kView80u}), "v0"}},
     true,
     texts::kFound1},
    {"NestedViewOnly",
     {{Frame(kCrtFrame, {}, "normal", kView42), nullptr}},
     true,
     texts::kFoundNone},
    {"NestedViewBesideADirectOne",
     {{Frame(kCrtFrame, {kView80u}, "normal", kView42), "v0"}},
     true,
     texts::kFound1},
    {"FilterOnSkipsHiddenAndMinimised",
     {{Frame(kSecureCrtSoftFrame, {kView42}, "normal"), "v0"},
      {Frame(kSecureCrtSoftFrame, {kView42}, "hidden"), nullptr},
      {Frame(kSecureCrtSoftFrame, {kView42}, "min"), nullptr},
      {Frame(kSecureCrtSoftFrame, {kView42}, "max"), "v0"}},
     true,
     texts::kFound2},
    {"FilterOffTakesEveryFrame",
     {{Frame(kSecureCrtSoftFrame, {kView42}, "normal"), "v0"},
      {Frame(kSecureCrtSoftFrame, {kView42}, "hidden"), "v0"},
      {Frame(kSecureCrtSoftFrame, {kView42}, "min"), "v0"},
      {Frame(kSecureCrtSoftFrame, {kView42}, "max"), "v0"}},
     false,
     texts::kFound4},
    // Every frame of the three classes, whatever the classes of the frames above it.
    {"MixedClasses",
     {{Frame(kSecureCrtFrame, {kView42}), "v0"},
      {Frame(kCrtFrame, {kView80u}), "v0"},
      {Frame(kSecureCrtFrame, {kView42}), "v0"}},
     true,
     texts::kFound3},
    {"ALaterClassOnTop",
     {{Frame(kCrtFrame, {kView42}), "v0"},
      {Frame(kSecureCrtFrame, {kView42}), "v0"},
      {Frame(kSecureCrtSoftFrame, {kView80u}), "v0"}},
     true,
     texts::kFound3},
    // A leftover hidden frame of the older product, below the others, is skipped alone.
    {"HiddenFrameOfTheFirstClassAtTheBottom",
     {{Frame(kCrtFrame, {kView42}, "hidden"), nullptr},
      {Frame(kSecureCrtFrame, {kView42}), "v0"},
      {Frame(kSecureCrtSoftFrame, {kView42}), "v0"}},
     true,
     texts::kFound2},
    {"HiddenFrameAtTheBottomTakenWithoutTheFilter",
     {{Frame(kCrtFrame, {kView42}, "hidden"), "v0"},
      {Frame(kSecureCrtFrame, {kView42}), "v0"},
      {Frame(kSecureCrtSoftFrame, {kView42}), "v0"}},
     false,
     texts::kFound3},
};

INSTANTIATE_TEST_SUITE_P(Desktop, SearchTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<SearchCase>& info) {
                           return info.param.name;
                         });

TEST_F(E2eTest, AnotherTerminalTypeSearchesNothing) {
  WriteTerminalTypeDword(3);
  Standin s = StartStandin(Frame(kCrtFrame, {kView42}));
  Quorlin q = StartQuorlin();
  ASSERT_TRUE(q.dialog);
  ASSERT_NO_FATAL_FAILURE(Find(q, texts::kFoundNone));
  TypeAndWait(q, L'a', "a");
  EXPECT_EQ(s.LogOncePostsHandled(), "");
}

// Each search replaces the lists whole; a terminal closed after a search is passed over.
TEST_F(E2eTest, ASecondSearchFindsTheTerminalsOpenNow) {
  Standin a = StartStandin(Frame(kCrtFrame, {kView42}));
  Standin b = StartStandin(Frame(kCrtFrame, {kView42}));
  Quorlin q = StartQuorlin();
  ASSERT_TRUE(q.dialog);
  ASSERT_NO_FATAL_FAILURE(Find(q, texts::kFound2));

  a.process.Kill();
  Standin c = StartStandin(Frame(kCrtFrame, {kView80u}));
  Standin d = StartStandin(Frame(kCrtFrame, {kView42}));
  ASSERT_NO_FATAL_FAILURE(Find(q, texts::kFound3));
  TypeAndWait(q, L'a', "a");
  EXPECT_EQ(b.LogOncePostsHandled(), LogLine("v0", WM_CHAR, 'a', kPress));
  EXPECT_EQ(c.LogOncePostsHandled(), LogLine("v0", WM_CHAR, 'a', kPress));
  EXPECT_EQ(d.LogOncePostsHandled(), LogLine("v0", WM_CHAR, 'a', kPress));

  c.process.Kill();
  TypeAndWait(q, L'b', "ab");
  EXPECT_EQ(b.LogOncePostsHandled(),
            LogLine("v0", WM_CHAR, 'a', kPress) + LogLine("v0", WM_CHAR, 'b', kPress));
  EXPECT_EQ(d.LogOncePostsHandled(),
            LogLine("v0", WM_CHAR, 'a', kPress) + LogLine("v0", WM_CHAR, 'b', kPress));
}

// Korean typed as Unicode input reaches the view as code page 949 bytes, lead byte first. (Wine's
// ANSI edit control shows each byte on its own, as "??", so the typing box is not looked at.)
TEST_F(E2eTest, KoreanTypedAfterASearchReachesTheViewLeadByteFirst) {
  Standin s = StartStandin(Frame(kCrtFrame, {kView42}));
  Quorlin q = StartQuorlin();
  ASSERT_TRUE(q.dialog);
  ASSERT_NO_FATAL_FAILURE(Find(q, texts::kFound1));
  TypeUnicode(L"\uD55C");  // 한: C7 D1 in code page 949
  std::string expected =
      LogLine("v0", WM_CHAR, 0xC7, kPress) + LogLine("v0", WM_CHAR, 0xD1, kPress);
  WaitUntil([&] { return s.Log() == expected; });
  EXPECT_EQ(s.LogOncePostsHandled(), expected);
}

}  // namespace
}  // namespace e2e
