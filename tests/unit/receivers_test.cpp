// Who receives, as the program shows it: the title's count, the grid that
// "바둑판식 배열" lays out, and the items of the menu of terminals. Driven as a
// user drives the program: a click on "&FIND", a right-click and a choice in
// the menu; read from what the window and the terminals show.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app_fixture.h"
#include "base/resource.h"
#include "sim_text.h"

namespace {

std::vector<LONG> Corners(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }

class ReceiversTest : public AppFixture {
public:
  // A click on "&FIND", its report answered.
  void Search() {
    Click(IDC_FIND);
    RunQueue();
  }

  // A right-click on the dialog and `id` chosen in the menu it opens (0:
  // none); the menu's items as it showed them.
  std::vector<SimMenuItem> Choose(UINT_PTR id) {
    std::size_t before = desktop.Popups().size();
    desktop.OnPopupMenu([id](const SimPopup&) { return id; });
    desktop.RightClick(Dialog(), POINT{3, 4});
    RunQueue();
    std::vector<SimPopup> popups = desktop.Popups();
    EXPECT_EQ(popups.size(), before + 1) << "no menu opened";
    return popups.size() > before ? popups.back().items : std::vector<SimMenuItem>();
  }

  std::string Title() { return desktop.WindowText(Dialog()); }
};

// The title counts views: a frame in which the search found no view is no
// terminal found, so with every view receiving the title has no count, and
// with one left out it reads "2/3".
TEST_F(ReceiversTest, TheTitleCountsTheViewsFoundNotTheFrames) {
  std::vector<SimDesktop::Terminal> found;
  for (int i = 0; i < 3; ++i) found.push_back(desktop.AddTerminal());
  desktop.AddWindow(SimDesktop::kCrtFrame, "no view yet");

  Search();
  EXPECT_EQ(Title(), "Quorlin V.780");

  Choose(ID_TERMINAL_FIRST + 1);
  EXPECT_EQ(Title(), "Quorlin V.780 2/3");
}

// Each receiving frame that shows takes a cell: of three receivers one
// hidden, the two others share the work area side by side, as two would.
TEST_F(ReceiversTest, TilingGivesACellOnlyToTheReceiversThatShow) {
  std::vector<SimDesktop::Terminal> found;
  for (int i = 0; i < 3; ++i) found.push_back(desktop.AddTerminal());
  Search();
  desktop.SetVisible(found[1].frame, false);
  RECT hidden = desktop.WindowRect(found[1].frame);

  Choose(ID_TILE);

  // The default monitor: 1024 x 768, its work area 30 pixels short at the bottom.
  EXPECT_EQ(Corners(desktop.WindowRect(found[0].frame)), (std::vector<LONG>{0, 0, 512, 738}));
  EXPECT_EQ(Corners(desktop.WindowRect(found[2].frame)), (std::vector<LONG>{512, 0, 1024, 738}));
  EXPECT_EQ(Corners(desktop.WindowRect(found[1].frame)), Corners(hidden));
}

// A terminal's item shows every control character of its frame's title as a
// space, whatever it is: a tab would start the shortcut column, a CR, LF,
// backspace or escape would show as a box or break the line.
TEST_F(ReceiversTest, AnItemShowsEveryControlCharacterOfTheTitleAsASpace) {
  const std::string titles[] = {"a\tb",
                                "a\rb",
                                "a\nb",
                                "a\bb",
                                "a\x1b"
                                "b",
                                "a\x01"
                                "b",
                                "a\x1f"
                                "b"};
  for (std::size_t i = 0; i < std::size(titles); ++i) desktop.AddTerminal();
  Search();
  std::vector<HWND> frames;
  for (HWND w : desktop.TopLevelWindows())
    if (desktop.ClassName(w) == SimDesktop::kCrtFrame) frames.push_back(w);
  ASSERT_EQ(frames.size(), std::size(titles));
  for (std::size_t i = 0; i < frames.size(); ++i) sys.SetWindowTextA(frames[i], titles[i].c_str());

  std::vector<SimMenuItem> items = Choose(0);

  ASSERT_GE(items.size(), std::size(titles));
  for (std::size_t i = 0; i < std::size(titles); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(items[i].id, ID_TERMINAL_FIRST + i);
    EXPECT_EQ(items[i].text, "a b");
  }
}

// The menu has room for the first 1,000 terminals found; the 1,001st has no
// item, and "모두 받기" keeps its own number and its own text.
TEST_F(ReceiversTest, TheMenuNamesTheFirstThousandTerminalsAndNoMore) {
  for (int i = 0; i < 1001; ++i) desktop.AddTerminal();
  Search();

  std::vector<SimMenuItem> items = Choose(0);

  std::vector<UINT_PTR> terminalItems;
  std::vector<std::string> allReceive;
  for (const SimMenuItem& item : items) {
    if (item.separator) continue;
    if (item.id >= ID_TERMINAL_FIRST && item.id <= ID_TERMINAL_LAST)
      terminalItems.push_back(item.id);
    if (item.id == ID_ALL_RECEIVE) allReceive.push_back(SimUtf8FromCp949(item.text));
  }
  ASSERT_EQ(terminalItems.size(), 1000u);
  for (std::size_t i = 0; i < terminalItems.size(); ++i)
    ASSERT_EQ(terminalItems[i], ID_TERMINAL_FIRST + i) << i;
  EXPECT_EQ(allReceive, std::vector<std::string>{"모두 받기(&A)"});
}

}  // namespace
