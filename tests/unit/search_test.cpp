// "&FIND": the walk over the desktop's terminal windows, the two lists it
// fills, and the report, on the simulated desktop (which lists the windows in
// z-order as Windows does).
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app_fixture.h"
#include "base/resource.h"
#include "sim_text.h"

namespace {

const char* const kCrt = SimDesktop::kCrtFrame;
const char* const kSecure = SimDesktop::kSecureCrtFrame;
const char* const kSecure2 = SimDesktop::kSecureCrtFrame2;
const char* const k42 = SimDesktop::kView42;
const char* const k80u = SimDesktop::kView80u;

std::string Found(int n) {
  return SimCp949FromUtf8(("찾은 윈도우 " + std::to_string(n) + "개").c_str());
}
const std::string kNone = SimCp949FromUtf8("하나도 없는데?");

// One window on the desktop, top to bottom in the order given.
struct Frame {
  const char* cls;
  std::vector<const char*> children;  // direct children, in z-order
  bool visible = true;
  UINT show = SW_SHOWNORMAL;
  const char* nestedView = nullptr;  // a view below the first child
};

struct SearchCase {
  const char* name;
  std::vector<Frame> windows;
  bool visibleOnly;
  std::vector<std::pair<int, int>> views;  // (window, child) of each view, in walk order
};

void PrintTo(const SearchCase& c, std::ostream* os) { *os << c.name; }

class Search : public AppFixture {
public:
  struct Placed {
    HWND frame;
    std::vector<HWND> children;
  };

  std::vector<Placed> Place(const std::vector<Frame>& frames) {
    std::vector<Placed> placed;
    for (const Frame& s : frames) {
      Placed p{desktop.AddWindow(s.cls), {}};
      for (const char* c : s.children) p.children.push_back(desktop.AddChild(p.frame, c));
      if (s.nestedView != nullptr) desktop.AddChild(p.children.at(0), s.nestedView);
      desktop.SetVisible(p.frame, s.visible);
      desktop.SetShowState(p.frame, s.show);
      placed.push_back(p);
    }
    return placed;
  }

  // Clicks "&FIND" and checks the report and what follows it.
  void Find(const std::string& report) {
    desktop.ClearEvents();
    HWND focusDuringBox = nullptr;
    std::vector<HWND> viewsDuringBox;
    desktop.OnMessageBox([&](const SimEvent&) {
      focusDuringBox = desktop.Focus();
      viewsDuringBox = Receivers();
      return IDOK;
    });
    Click(IDC_FIND);
    desktop.OnMessageBox(nullptr);
    // One dialog message box: the text alone, the application's name as
    // caption, the dialog as owner, OK only; then the focus to the typing box.
    const std::vector<SimEvent> expected = {
        SimEvent::MessageBox(Dialog(), report, "Quorlin", MB_OK),
        SimEvent::SetFocus(Item(IDC_INPUT)),
    };
    EXPECT_EQ(desktop.Events({SimEvent::kMessageBox, SimEvent::kSetFocus}), expected);
    // The lists are whole before the box shows; the focus moves after it closes.
    std::vector<HWND> after = Receivers();
    EXPECT_EQ(viewsDuringBox, after);
    EXPECT_EQ(focusDuringBox, Item(IDC_FIND));
    EXPECT_EQ(desktop.Focus(), Item(IDC_INPUT));
    // Our own window is never a target.
    for (HWND h : after) EXPECT_NE(h, Dialog());
  }

  // The views the relay reaches, in order.
  std::vector<HWND> Views() { return Receivers(); }

  // The frames of the views found, in order, as the menu of terminals names
  // them: each frame of `placed` titled by its place.
  std::vector<std::string> ViewFrames(const std::vector<Placed>& placed) {
    for (std::size_t i = 0; i < placed.size(); ++i)
      if (desktop.Exists(placed[i].frame))
        sys.SetWindowTextA(placed[i].frame, ("F" + std::to_string(i)).c_str());
    std::vector<std::string> out;
    for (const std::string& item : Items())
      if (item.rfind("[x] ", 0) == 0) out.push_back(item.substr(4));
    return out;
  }

  void SetVisibleOnly(bool on) {
    if ((desktop.CheckState(Item(IDC_VISIBLE_ONLY)) == BST_CHECKED) != on) Click(IDC_VISIBLE_ONLY);
  }
};

class SearchTable : public Search, public ::testing::WithParamInterface<SearchCase> {};

TEST_P(SearchTable, TakesTheFramesAndViewsOfTheWalk) {
  const SearchCase& c = GetParam();
  std::vector<Placed> placed = Place(c.windows);
  SetVisibleOnly(c.visibleOnly);
  Find(c.views.empty() ? kNone : Found(static_cast<int>(c.views.size())));

  // A frame taken without a view is no terminal: only the views show.
  std::vector<HWND> views;
  std::vector<std::string> viewFrames;
  for (auto [w, child] : c.views) {
    views.push_back(placed.at(w).children.at(child));
    viewFrames.push_back("F" + std::to_string(w));
  }
  EXPECT_EQ(Views(), views);
  EXPECT_EQ(ViewFrames(placed), viewFrames);
}

Frame Hidden(Frame f) {
  f.visible = false;
  return f;
}
Frame Shown(Frame f, UINT show) {
  f.show = show;
  return f;
}

const SearchCase kSearches[] = {
    {"NoTerminal", {{"Notepad", {k42}}, {"#32770", {k42}}}, true, {}},
    {"FramesWithoutViews", {{kCrt, {}}, {kCrt, {"Edit"}}, {kSecure, {"Splitter"}}}, true, {}},
    {"ThreeFramesOnlyTheSecondWithAView", {{kCrt, {}}, {kCrt, {k42}}, {kCrt, {}}}, true, {{1, 0}}},
    {"EachViewClass", {{kCrt, {k42}}, {kCrt, {k80u}}}, true, {{0, 0}, {1, 0}}},
    // AfxFrameOrView42 first, wherever it stands among the children.
    {"BothViewClasses", {{kCrt, {"Edit", k80u, k42}}}, true, {{0, 2}}},
    {"TwoOfOneClass", {{kCrt, {k80u, k80u}}, {kCrt, {k42, k42}}}, true, {{0, 0}, {1, 0}}},
    {"NestedViewIsNotFound", {{kCrt, {"Splitter"}, true, SW_SHOWNORMAL, k42}}, true, {}},
    {"EachFrameClass",
     {{kCrt, {k42}}, {kSecure, {k42}}, {kSecure2, {k80u}}},
     true,
     {{0, 0}, {1, 0}, {2, 0}}},
    {"OtherWindowsBetween",
     {{kCrt, {k42}}, {"Notepad", {k42}}, {kCrt, {k42}}},
     true,
     {{0, 0}, {2, 0}}},
    // The filter: hidden and minimised frames are skipped, maximised ones taken.
    {"FilterOn",
     {{kCrt, {k42}},
      Hidden({kCrt, {k42}}),
      Shown({kCrt, {k42}}, SW_SHOWMINIMIZED),
      Shown({kCrt, {k42}}, SW_SHOWMAXIMIZED),
      Shown(Hidden({kCrt, {k42}}), SW_SHOWMINIMIZED),
      {kCrt, {k42}}},
     true,
     {{0, 0}, {3, 0}, {5, 0}}},
    {"FilterOff",
     {{kCrt, {k42}},
      Hidden({kCrt, {k42}}),
      Shown({kCrt, {k42}}, SW_SHOWMINIMIZED),
      Shown({kCrt, {k42}}, SW_SHOWMAXIMIZED),
      Shown(Hidden({kCrt, {k42}}), SW_SHOWMINIMIZED),
      {kCrt, {k42}}},
     false,
     {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}}},
    // Every frame of the three classes, in z-order, whatever the classes of
    // the windows above it.
    {"MixedClasses",
     {{kSecure, {k42}}, {kCrt, {k42}}, {kSecure, {k42}}},
     true,
     {{0, 0}, {1, 0}, {2, 0}}},
    {"ClassesBottomUp",
     {{kSecure2, {k80u}}, {"Notepad", {k42}}, {kSecure, {}}, {kCrt, {k42}}},
     true,
     {{0, 0}, {3, 0}}},
    // A leftover hidden frame of the older product below the others is
    // skipped alone.
    {"HiddenFrameOfTheFirstClassAtTheBottom",
     {{kSecure, {k42}}, {kSecure2, {k42}}, Hidden({kCrt, {k42}})},
     true,
     {{0, 0}, {1, 0}}},
    {"HiddenFrameAtTheBottomTakenWithoutTheFilter",
     {{kSecure, {k42}}, {kSecure2, {k42}}, Hidden({kCrt, {k42}})},
     false,
     {{0, 0}, {1, 0}, {2, 0}}},
    // Class names match whole, without regard to case.
    {"ClassNames",
     {{"van dyke technologies - securecrt", {k42}},
      {"Van Dyke Technologies - CR", {k42}},
      {"VanDyke Software - SecureCRT2", {k42}},
      {"VANDYKE SOFTWARE - SECURECRT", {k42}}},
     true,
     {{0, 0}, {3, 0}}},
};

INSTANTIATE_TEST_SUITE_P(Desktops, SearchTable, ::testing::ValuesIn(kSearches),
                         [](const ::testing::TestParamInfo<SearchCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(Search, SecondSearchReplacesBothListsWhole) {
  std::vector<Placed> first = Place({{kCrt, {k42}}, {kCrt, {}}, {kCrt, {k42}}});
  Find(Found(2));
  desktop.Destroy(first[0].frame);
  desktop.Destroy(first[1].frame);
  std::vector<Placed> added = Place({{kSecure, {k80u}}});

  // Closed windows stay listed until the next search.
  EXPECT_EQ(Views(), (std::vector<HWND>{first[0].children[0], first[2].children[0]}));
  Find(Found(2));
  std::vector<Placed> all = first;
  all.push_back(added[0]);
  EXPECT_EQ(ViewFrames(all), (std::vector<std::string>{"F2", "F3"}));
  EXPECT_EQ(Views(), (std::vector<HWND>{first[2].children[0], added[0].children[0]}));

  for (Placed& p : first) desktop.Destroy(p.frame);
  desktop.Destroy(added[0].frame);
  Find(kNone);
  EXPECT_TRUE(Views().empty());
  EXPECT_EQ(Items().front(), "(찾은 윈도우 없음)");
}

TEST_F(Search, ReadsTheVisibleOnlyBoxAtEachSearchOnly) {
  std::vector<Placed> placed = Place({{kCrt, {k42}}, Hidden({kCrt, {k42}})});
  Find(Found(1));

  Click(IDC_VISIBLE_ONLY);
  EXPECT_EQ(desktop.CheckState(Item(IDC_VISIBLE_ONLY)), BST_UNCHECKED);
  EXPECT_EQ(Views().size(), 1u);  // not until the next search

  Find(Found(2));
  Click(IDC_VISIBLE_ONLY);
  Find(Found(1));
  EXPECT_EQ(Views(), std::vector<HWND>{placed[0].children[0]});
}

// A terminal type other than 0 searches nothing and empties lists that an
// earlier search filled.
TEST_F(Search, OtherTerminalTypeEmptiesTheListsAndFindsNothing) {
  Place({{kCrt, {k42}}, {kCrt, {k42}}});
  Find(Found(2));
  sys.SendMessageA(Item(IDC_TERMINAL_TYPE), CB_SETCURSEL, 7, 0);  // no entry: -1
  sys.SendMessageA(Dialog(), WM_COMMAND, MAKEWPARAM(IDC_TERMINAL_TYPE, CBN_SELCHANGE), 0);
  Find(kNone);
  EXPECT_TRUE(Views().empty());
  EXPECT_EQ(Items().front(), "(찾은 윈도우 없음)");
}

class StoredTerminalType : public Search {
public:
  void Arrange() override {
    desktop.SetRegDword(HKEY_CURRENT_USER, "SOFTWARE\\Delcamo\\QUORLIN", "TerminalType", 3);
  }
};

TEST_F(StoredTerminalType, SearchesNothingForTheWholeRun) {
  Place({{kCrt, {k42}}});
  for (int i = 0; i < 2; ++i) {
    Find(kNone);
    EXPECT_TRUE(Views().empty());
  }
  // The read-back turned the stored 3 into -1, but the type in force stayed 3.
  desktop.SystemClose(Dialog());
  RunQueue();
  std::optional<SimRegValue> stored =
      desktop.RegValue(HKEY_CURRENT_USER, "SOFTWARE\\Delcamo\\QUORLIN", "TerminalType");
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->data, std::string(4, '\xFF'));
}

// The caption is the executable's file name without its folder and extension.
class RenamedProgram : public Search, public ::testing::WithParamInterface<const char*> {
public:
  void Arrange() override { desktop.SetModuleFileName(GetParam()); }
};

TEST_P(RenamedProgram, ReportsUnderItsOwnName) {
  Click(IDC_FIND);
  std::string path = GetParam();
  std::string name = path.substr(path.find_last_of('\\') + 1);
  name = name.substr(0, name.rfind('.'));
  std::vector<SimEvent> boxes = desktop.MessageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, name);
  EXPECT_EQ(desktop.WindowText(Dialog()), "Quorlin V.780");
}

INSTANTIATE_TEST_SUITE_P(Names, RenamedProgram,
                         ::testing::Values("C:\\Program Files\\Quorlin\\Quorlin.exe",
                                           "D:\\tools.v2\\Typer.EXE", "C:\\q\\multi.part.exe"));

// The fan-out posts to every view of the last search, in list order; a view
// closed since fails, the ones after it still get the message, and the closed
// one gets nothing more.
TEST_F(Search, BroadcastPostsToEveryListedViewInOrderPastClosedOnes) {
  std::vector<Placed> placed = Place({{kCrt, {k42}}, {kCrt, {k80u}}, {kCrt, {k42}}});
  Find(Found(3));
  desktop.Destroy(placed[1].frame);
  desktop.ClearEvents();

  MSG tab = {Item(IDC_INPUT), WM_KEYDOWN, VK_TAB, 0, 0, {}};
  dlg->PreTranslateMessage(&tab);
  std::vector<SimEvent> expected;
  for (auto [message, lParam] : {std::pair{WM_KEYDOWN, kPress}, std::pair{WM_KEYUP, kRelease}}) {
    expected.push_back(SimEvent::Post(placed[0].children[0], message, VK_TAB, lParam));
    if (message == WM_KEYDOWN)
      expected.push_back(SimEvent::Post(placed[1].children[0], message, VK_TAB, lParam,
                                        ERROR_INVALID_WINDOW_HANDLE));
    expected.push_back(SimEvent::Post(placed[2].children[0], message, VK_TAB, lParam));
  }
  EXPECT_EQ(desktop.Events({SimEvent::kPost}), expected);

  for (Placed& p : placed) desktop.Destroy(p.frame);
  Find(kNone);
  desktop.ClearEvents();
  MSG typed = {Item(IDC_INPUT), WM_CHAR, 'a', 0, 0, {}};
  dlg->PreTranslateMessage(&typed);
  EXPECT_TRUE(desktop.Events({SimEvent::kPost}).empty());
}

}  // namespace
