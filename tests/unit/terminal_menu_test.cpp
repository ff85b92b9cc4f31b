// The menu of terminals on the simulated desktop: how it opens, its items,
// which terminals receive the typing, the paste and the close, the choice
// kept across searches, the title's count, and arranging the terminals.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "app_fixture.h"
#include "base/resource.h"
#include "menu/menu_layout.h"
#include "sim_text.h"

namespace {

// Quorlin's own items after the terminals', with the arranging ones enabled
// or not, and the typing items at the end. Choosing by title needs some
// terminal found, here one that receives or is left out.
std::vector<std::string> OwnItems(bool someLeftOut, bool someReceive) {
  auto state = [](bool on, const std::string& t) { return on ? t : "(" + t + ")"; };
  return {"---",
          state(someLeftOut, "모두 받기(&A)"),
          state(someLeftOut || someReceive, "제목으로 고르기(&S)..."),
          "그룹(&R)",
          "---",
          state(someReceive, "바둑판식 배열(&T)"),
          state(someReceive, "앞으로 가져오기(&B)"),
          state(someReceive, "깜박여 표시(&F)"),
          "---",
          "명령(&O)",
          "붙여넣기 간격(&P)",
          "붙여넣기에 변수 쓰기(&V)",
          "여러 줄은 묻고 붙여넣기(&Q)",
          "비밀번호 입력(&W)",
          "터미널 종류(&Y)"};
}

std::vector<std::string> Concat(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

class MenuTest : public AppFixture {
public:
  // n terminals named "CRT 1", "CRT 2", ... found by a search; the log is empty.
  void Terminals(int n) {
    ASSERT_NO_FATAL_FAILURE(FindNewTerminals(n));
    for (int i = 0; i < n; ++i)
      sys.SetWindowTextA(terminals[i].frame, ("CRT " + std::to_string(i + 1)).c_str());
    desktop.ClearEvents();
  }

  POINT Screen(HWND hwnd, POINT p) {
    sys.ClientToScreen(hwnd, &p);
    return p;
  }
};

// ---------------------------------------------------------------------------
// Opening the menu

// A right-click on the body, the title strip, a button or a check box opens
// Quorlin's menu at the pointer; on the typing box the edit control's own
// menu opens instead. Nothing is typed into the terminals, and the menu is
// destroyed once it closes.
TEST_F(MenuTest, ARightClickOpensItAtThePointerOutsideTheTypingBox) {
  ASSERT_NO_FATAL_FAILURE(Terminals(2));
  for (HWND where : {Dialog(), Item(IDC_TITLE), Item(IDC_FIND), Item(IDC_EXIT),
                     Item(IDC_VISIBLE_ONLY), Item(IDC_ALWAYS_ON_TOP)}) {
    SCOPED_TRACE(desktop.ClassName(where) + " " + desktop.WindowText(where));
    SimPopup popup = RightClick(where, 0, {3, 4});
    EXPECT_EQ(popup.owner, Dialog());
    POINT expected = Screen(where, {3, 4});
    EXPECT_EQ(popup.at.x, expected.x);
    EXPECT_EQ(popup.at.y, expected.y);
    EXPECT_EQ(popup.flags & TPM_RETURNCMD, static_cast<UINT>(TPM_RETURNCMD));
  }
  EXPECT_EQ(desktop.EditMenusShown(Item(IDC_INPUT)), 0);

  std::size_t shown = desktop.Popups().size();
  desktop.RightClick(Item(IDC_INPUT));
  RunQueue();
  EXPECT_EQ(desktop.Popups().size(), shown);
  EXPECT_EQ(desktop.EditMenusShown(Item(IDC_INPUT)), 1);
  EXPECT_EQ(desktop.LiveMenus(), 0u);
  for (HWND v : views) EXPECT_EQ(desktop.Posted(v), Messages());
}

// The context-menu key and Shift+F10 open it at the dialog's top-left corner
// wherever the focus is, the typing box included, whose own menu stays shut;
// neither key reaches the terminals. F10 alone opens nothing.
TEST_F(MenuTest, TheMenuKeysOpenItAtTheTopLeftCornerFromAnyControl) {
  ASSERT_NO_FATAL_FAILURE(Terminals(2));
  POINT corner = Screen(Dialog(), {0, 0});
  struct Case {
    const char* name;
    int focus;
    void (*press)(SimDesktop&);
  } cases[] = {
      {"context-menu key in the typing box", IDC_INPUT, [](SimDesktop& d) { d.PressKey(VK_APPS); }},
      {"Shift+F10 in the typing box", IDC_INPUT,
       [](SimDesktop& d) {
         d.KeyDown(VK_SHIFT);
         d.SysKeyDown(VK_F10);
         d.SysKeyUp(VK_F10);
         d.KeyUp(VK_SHIFT);
       }},
      {"Shift released before F10", IDC_INPUT,
       [](SimDesktop& d) {
         d.KeyDown(VK_SHIFT);
         d.SysKeyDown(VK_F10);
         d.KeyUp(VK_SHIFT);
         d.SysKeyUp(VK_F10);
       }},
      {"context-menu key on a button", IDC_FIND, [](SimDesktop& d) { d.PressKey(VK_APPS); }},
      {"Shift+F10 on a check box", IDC_ALWAYS_ON_TOP,
       [](SimDesktop& d) {
         d.KeyDown(VK_SHIFT);
         d.SysKeyDown(VK_F10);
         d.SysKeyUp(VK_F10);
         d.KeyUp(VK_SHIFT);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sys.SetFocus(Item(c.focus));
    std::size_t before = desktop.Popups().size();
    c.press(desktop);
    RunQueue();
    std::vector<SimPopup> popups = desktop.Popups();
    ASSERT_EQ(popups.size(), before + 1);
    EXPECT_EQ(popups.back().at.x, corner.x);
    EXPECT_EQ(popups.back().at.y, corner.y);
    EXPECT_EQ(desktop.EditMenusShown(Item(IDC_INPUT)), 0);
  }
  for (HWND v : views) EXPECT_EQ(desktop.Posted(v), Messages());

  std::size_t before = desktop.Popups().size();
  sys.SetFocus(Item(IDC_INPUT));
  desktop.SysKeyDown(VK_F10);
  desktop.SysKeyUp(VK_F10);
  RunQueue();
  EXPECT_EQ(desktop.Popups().size(), before);
}

// While a paste goes out, neither a right-click nor a menu key opens it; once
// the paste is over, a right-click does.
TEST_F(MenuTest, ItDoesNotOpenWhileAPasteGoesOut) {
  ASSERT_NO_FATAL_FAILURE(Terminals(2));
  // Queues of 10 taken at one message a millisecond: the paste lasts about
  // 1.5 s and handles the window's messages from 200 ms on.
  desktop.SetPostQuota(10);
  for (const SimDesktop::Terminal& t : terminals) desktop.SetDrainRate(t.thread, 1.0);
  desktop.SetClipboardText(std::string(1500, 'x'));
  DWORD start = desktop.Now();
  bool clicked = false;
  desktop.OnIdle([&] {
    if (clicked || desktop.Now() - start < 400) return false;
    clicked = true;
    desktop.RightClick(Dialog());
    desktop.RightClick(Item(IDC_FIND));
    desktop.PressKey(VK_APPS);
    desktop.KeyDown(VK_SHIFT);
    desktop.SysKeyDown(VK_F10);
    desktop.SysKeyUp(VK_F10);
    desktop.KeyUp(VK_SHIFT);
    return true;
  });
  desktop.OnPopupMenu([](const SimPopup&) { return ID_TERMINAL_FIRST; });
  Click(IDC_PASTE);
  desktop.OnIdle(nullptr);
  EXPECT_TRUE(clicked);
  EXPECT_GT(desktop.Now() - start, 1000u);
  EXPECT_TRUE(desktop.Popups().empty());
  EXPECT_EQ(Receivers().size(), 2u);

  RightClick(Dialog());
}

// ---------------------------------------------------------------------------
// The items

// Before a search, and after one that found nothing, one greyed line says so;
// Quorlin's own items follow, greyed while there is nothing for them to do.
TEST_F(MenuTest, WithoutTerminalsOneGreyedLineSaysWhy) {
  EXPECT_EQ(Items(), Concat({"(아직 찾지 않음)"}, OwnItems(false, false)));
  Find();
  EXPECT_EQ(Items(), Concat({"(찾은 윈도우 없음)"}, OwnItems(false, false)));
}

// One item per terminal, first and in search order, named as its frame's
// title reads when the menu opens, ticked while it receives.
TEST_F(MenuTest, ItemsNameTheTerminalsInSearchOrderTickedWhileTheyReceive) {
  ASSERT_NO_FATAL_FAILURE(Terminals(3));
  sys.SetWindowTextA(terminals[1].frame, "root@db & backup");
  sys.SetWindowTextA(terminals[2].frame, "");
  EXPECT_EQ(Items(), Concat({"[x] CRT 1", "[x] root@db && backup", "[x] (제목 없음)"},
                            OwnItems(false, true)));
  std::vector<SimMenuItem> items = RightClick(Dialog()).items;
  for (UINT_PTR i = 0; i < 3; ++i) EXPECT_EQ(items[i].id, ID_TERMINAL_FIRST + i);

  sys.SetWindowTextA(terminals[2].frame, Cp("한글 세션").c_str());
  Flip(0);
  EXPECT_EQ(Items(),
            Concat({"[ ] CRT 1", "[x] root@db && backup", "[x] 한글 세션"}, OwnItems(true, true)));
  Flip(1);
  Flip(2);
  EXPECT_EQ(Items(),
            Concat({"[ ] CRT 1", "[ ] root@db && backup", "[ ] 한글 세션"}, OwnItems(true, false)));
  Choose(ID_ALL_RECEIVE);
  EXPECT_EQ(Items(),
            Concat({"[x] CRT 1", "[x] root@db && backup", "[x] 한글 세션"}, OwnItems(false, true)));
  EXPECT_EQ(desktop.LiveMenus(), 0u);
}

// A frame's title as its item shows it.
TEST(TerminalMenuLabel, ShowsTheTitleAsTheTerminalDoesShortenedWithAnEllipsis) {
  const std::u16string dots = u"\u2026";
  const std::u16string ga = u"\uAC00";  // 가
  auto repeat = [](const std::u16string& s, std::size_t n) {
    std::u16string out;
    for (std::size_t i = 0; i < n; ++i) out += s;
    return out;
  };
  auto x = [](std::size_t n, char16_t c = u'x') { return std::u16string(n, c); };
  struct Case {
    const char* name;
    std::u16string title;
    std::u16string label;
  } cases[] = {
      {"plain", u"CRT 1", u"CRT 1"},
      {"an ampersand", u"a&b && c", u"a&&b &&&& c"},
      {"a tab", u"tab\there", u"tab here"},
      {"exactly the longest shown whole", x(48), x(48)},
      {"one byte longer", x(49), x(46) + dots},
      {"double-byte, cut between characters", repeat(ga, 30), repeat(ga, 23) + dots},
      {"double-byte, a pair not split", u"x" + repeat(ga, 30), u"x" + repeat(ga, 22) + dots},
      // What code page 949 lacks is as wide as a Hangul syllable, a surrogate
      // pair one character.
      {"a character the code page lacks", x(46) + u"\u2713", x(46) + u"\u2713"},
      {"lacking it, one wider", x(47) + u"\u2713", x(46) + dots},
      {"a surrogate pair not split", x(45) + U16("😀😀"), x(45) + dots},
      {"ampersands doubled after the cut", x(49, u'&'), x(92, u'&') + dots},
      {"ampersands shown whole", x(48, u'&'), x(96, u'&')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WCHAR label[menu::kLabelSize];
    std::fill(std::begin(label), std::end(label), u'\x55');
    menu::ItemLabel(c.title.c_str(), dots.c_str(), label);
    EXPECT_EQ(std::u16string(label), c.label);
  }
}

// ---------------------------------------------------------------------------
// Who receives

// A terminal left out gets no typed character or key and nothing of a paste,
// and "&Close" leaves it open; the others get exactly what they got before.
// "모두 받기" takes it in again.
TEST_F(MenuTest, ATerminalLeftOutGetsNothingAndIsNotClosed) {
  ASSERT_NO_FATAL_FAILURE(Terminals(3));
  Flip(1);
  ASSERT_EQ(Items(), Concat({"[x] CRT 1", "[ ] CRT 2", "[x] CRT 3"}, OwnItems(true, true)));

  sys.SetFocus(Item(IDC_INPUT));
  desktop.TypeChar('a');
  desktop.TypeChar(0xC7);  // 한
  desktop.TypeChar(0xD1);
  desktop.PressKey(VK_RETURN);
  RunQueue();
  desktop.SetClipboardText("ls\r\n");
  Click(IDC_PASTE);
  Messages expected = CharsOf("a\xC7\xD1");
  expected.push_back({WM_KEYDOWN, VK_RETURN, kPress});
  expected.push_back({WM_KEYUP, VK_RETURN, kRelease});
  for (const SimMessage& m : CharsOf("ls\r\n")) expected.push_back(m);
  EXPECT_EQ(desktop.Posted(views[0]), expected);
  EXPECT_EQ(desktop.Posted(views[1]), Messages());
  EXPECT_EQ(desktop.Posted(views[2]), expected);
  EXPECT_TRUE(desktop.MessageBoxes().empty());

  for (const SimDesktop::Terminal& t : terminals) desktop.CloseOnWmClose(t.frame);
  Click(IDC_CLOSE_TARGETS);
  EXPECT_FALSE(desktop.Exists(terminals[0].frame));
  EXPECT_TRUE(desktop.Exists(terminals[1].frame));
  EXPECT_TRUE(desktop.Sent(terminals[1].frame).empty());
  EXPECT_FALSE(desktop.Exists(terminals[2].frame));
  EXPECT_TRUE(desktop.MessageBoxes().empty());

  Choose(ID_ALL_RECEIVE);
  desktop.DrainAll();
  desktop.TypeChar('b');
  RunQueue();
  EXPECT_EQ(desktop.Posted(views[1]), CharsOf("b"));
}

// The paste's closing box and "&Close" count only the terminals that receive:
// a left-out terminal that cannot take the text is no window that missed it,
// one that refused it is counted with its reason, and with none receiving
// "&Close" says so.
TEST_F(MenuTest, ThePastesBoxAndCloseCountOnlyTheReceivers) {
  ASSERT_NO_FATAL_FAILURE(Terminals(3));
  desktop.RefuseOurMessages(terminals[0].frame);
  desktop.RefuseOurMessages(terminals[1].frame);
  Flip(1);
  desktop.SetClipboardText("ls");
  Click(IDC_PASTE);
  std::vector<SimEvent> boxes = desktop.MessageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(SimUtf8FromCp949(boxes[0].text), "붙여넣기를 다 받지 못한 윈도우 1개\n권한 없음 1개");

  Flip(0);
  Flip(2);
  desktop.ClearEvents();
  Click(IDC_CLOSE_TARGETS);
  boxes = desktop.MessageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(SimUtf8FromCp949(boxes[0].text), "받는 윈도우가 하나도 없습니다");
  EXPECT_TRUE(desktop.Events({SimEvent::kSend, SimEvent::kSleep}).empty());
}

// A new search keeps a terminal left out when it finds the same terminal
// again, and takes a terminal it finds for the first time in; its report
// adds how many it found are left out. A frame's handle that the system has
// given to a window of another program is a new terminal.
TEST_F(MenuTest, ANewSearchKeepsTheChoice) {
  std::vector<SimDesktop::Terminal> t;
  for (int i = 0; i < 3; ++i) t.push_back(desktop.AddTerminal());
  Find();
  Flip(1);
  t.push_back(desktop.AddTerminal());
  desktop.ClearEvents();
  Find();
  std::vector<SimEvent> boxes = desktop.MessageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(SimUtf8FromCp949(boxes[0].text), "찾은 윈도우 4개\n받지 않는 윈도우 1개");
  EXPECT_EQ(Items(),
            Concat({"[x] (제목 없음)", "[ ] (제목 없음)", "[x] (제목 없음)", "[x] (제목 없음)"},
                   OwnItems(true, true)));
  desktop.DrainAll();
  desktop.TypeChar('a');
  RunQueue();
  for (int i : {0, 2, 3}) EXPECT_EQ(desktop.Posted(t[i].view()), CharsOf("a")) << i;
  EXPECT_EQ(desktop.Posted(t[1].view()), Messages());

  // Its handle given to another program's frame: that one receives.
  HWND gone = t[1].frame;
  desktop.Destroy(gone);
  ASSERT_EQ(desktop.ReuseHandle(gone, SimDesktop::kCrtFrame), gone);
  HWND view = desktop.AddChild(gone, SimDesktop::kView42);
  desktop.ClearEvents();
  Find();
  boxes = desktop.MessageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(SimUtf8FromCp949(boxes[0].text), "찾은 윈도우 4개");
  std::vector<HWND> all = Receivers();
  EXPECT_EQ(all.size(), 4u);
  EXPECT_NE(std::find(all.begin(), all.end(), view), all.end());
  // The terminal left out is gone for good: there is nobody for "모두 받기" to take in.
  std::vector<std::string> items = Items();
  EXPECT_EQ(std::vector<std::string>(items.begin() + 4, items.end()), OwnItems(false, true));
}

// A left-out terminal that a search passes over (minimised, while only
// visible windows are searched) is still left out when a later search finds
// it; "모두 받기" takes it in too.
TEST_F(MenuTest, ALeftOutTerminalNotFoundOnceStaysOut) {
  ASSERT_NO_FATAL_FAILURE(Terminals(2));
  Flip(0);
  desktop.SetShowState(terminals[0].frame, SW_SHOWMINIMIZED);
  Find();
  EXPECT_EQ(Items(), Concat({"[x] CRT 2"}, OwnItems(true, true)));
  EXPECT_EQ(Title(), "Quorlin V.780");
  desktop.SetShowState(terminals[0].frame, SW_SHOWNORMAL);
  Find();
  EXPECT_EQ(Items(), Concat({"[ ] CRT 1", "[x] CRT 2"}, OwnItems(true, true)));

  desktop.SetShowState(terminals[0].frame, SW_SHOWMINIMIZED);
  Find();
  Choose(ID_ALL_RECEIVE);
  desktop.SetShowState(terminals[0].frame, SW_SHOWNORMAL);
  Find();
  EXPECT_EQ(Items(), Concat({"[x] CRT 1", "[x] CRT 2"}, OwnItems(false, true)));
}

// ---------------------------------------------------------------------------
// The title

// While some terminals are left out the title reads how many receive of how
// many were found, in the window's text and in the strip, which is painted
// afresh so that no glyph of the old text stays; the colours cycle while one
// receives and stand black while none does. With every terminal receiving the
// title is the plain one again.
TEST_F(MenuTest, TheTitleCountsTheReceiversWhileSomeAreLeftOut) {
  ASSERT_NO_FATAL_FAILURE(Terminals(4));
  HWND strip = Item(IDC_TITLE);
  auto drawn = [&] {
    desktop.ClearDrawings();
    EXPECT_TRUE(desktop.FireTimer(Dialog(), 1));
    for (const SimDraw& d : desktop.Drawings(strip))
      if (d.kind == SimDraw::kDrawText) return std::make_pair(d.text, d.textColor);
    return std::make_pair(std::string("nothing drawn"), COLORREF{0});
  };
  EXPECT_EQ(Title(), "Quorlin V.780");
  EXPECT_FALSE(desktop.UpdateRegion(strip).has_value());

  // The item chosen without the loop that paints.
  desktop.OnPopupMenu([](const SimPopup&) { return ID_TERMINAL_FIRST + 2; });
  sys.SendMessageA(Dialog(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(Dialog()), MAKELPARAM(3, 4));
  EXPECT_EQ(Title(), "Quorlin V.780 3/4");
  EXPECT_TRUE(desktop.UpdateRegion(strip).has_value());
  EXPECT_TRUE(desktop.UpdateErases(strip));
  auto [text, colour] = drawn();
  EXPECT_EQ(text, "Quorlin V.780 3/4");
  EXPECT_NE(colour, 0u);

  for (int i : {0, 1, 3}) Flip(i);
  EXPECT_EQ(Title(), "Quorlin V.780 0/4");
  EXPECT_EQ(drawn(), std::make_pair(std::string("Quorlin V.780 0/4"), COLORREF{0}));

  Choose(ID_ALL_RECEIVE);
  EXPECT_EQ(Title(), "Quorlin V.780");
  std::tie(text, colour) = drawn();
  EXPECT_EQ(text, "Quorlin V.780");
  EXPECT_NE(colour, 0u);
}

// ---------------------------------------------------------------------------
// Arranging

class ArrangeTest : public MenuTest {
public:
  // Five terminals found; the third left out.
  void Arrange5() {
    ASSERT_NO_FATAL_FAILURE(Terminals(5));
    Flip(2);
    sys.SetFocus(Item(IDC_INPUT));
    desktop.ClearEvents();
  }
  std::vector<SimEvent> Requests() {
    return desktop.Events({SimEvent::kSetWindowPos, SimEvent::kShowWindow,
                           SimEvent::kShowWindowAsync, SimEvent::kFlashWindow,
                           SimEvent::kSetFocus});
  }
  void ExpectQuorlinOnTopWithTheFocus() {
    EXPECT_EQ(desktop.Focus(), Item(IDC_INPUT));
    EXPECT_TRUE(desktop.IsTopmost(Dialog()));
    EXPECT_EQ(desktop.TopLevelWindows().front(), Dialog());
  }
  static constexpr UINT kAsync = SWP_NOACTIVATE | SWP_ASYNCWINDOWPOS;
};

// "바둑판식 배열": the receiving frames, restored when minimised or maximised,
// in a near-square grid over the work area of the monitor that holds Quorlin,
// none overlapping; the left-out one and a hidden one stay where they are.
// Every request is posted to the terminal's thread and activates nothing.
TEST_F(ArrangeTest, TilePutsTheReceiversInAGridOverQuorlinsMonitor) {
  desktop.SetMonitors(
      {{{0, 0, 1024, 768}, {0, 0, 1024, 738}}, {{1024, 0, 2048, 768}, {1024, 40, 2048, 768}}});
  ASSERT_NO_FATAL_FAILURE(Arrange5());
  desktop.SetWindowRect(Dialog(), {1500, 600, 1740, 700});
  desktop.SetShowState(terminals[1].frame, SW_SHOWMINIMIZED);
  desktop.SetShowState(terminals[3].frame, SW_SHOWMAXIMIZED);
  desktop.SetVisible(terminals[4].frame, false);
  RECT hidden = desktop.WindowRect(terminals[4].frame);
  RECT leftOut = desktop.WindowRect(terminals[2].frame);
  desktop.ClearEvents();

  Choose(ID_TILE);

  // Three frames: two columns, two rows, over (1024, 40)-(2048, 768).
  const RECT cells[] = {{1024, 40, 1536, 404}, {1536, 40, 2048, 404}, {1024, 404, 1536, 768}};
  const int tiled[] = {0, 1, 3};
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    RECT r = desktop.WindowRect(terminals[tiled[k]].frame);
    EXPECT_EQ(std::vector<LONG>({r.left, r.top, r.right, r.bottom}),
              std::vector<LONG>({cells[k].left, cells[k].top, cells[k].right, cells[k].bottom}));
    EXPECT_EQ(desktop.ShowState(terminals[tiled[k]].frame), static_cast<UINT>(SW_SHOWNORMAL));
  }
  RECT r = desktop.WindowRect(terminals[2].frame);
  EXPECT_EQ(std::vector<LONG>({r.left, r.top, r.right, r.bottom}),
            std::vector<LONG>({leftOut.left, leftOut.top, leftOut.right, leftOut.bottom}));
  r = desktop.WindowRect(terminals[4].frame);
  EXPECT_EQ(std::vector<LONG>({r.left, r.top, r.right, r.bottom}),
            std::vector<LONG>({hidden.left, hidden.top, hidden.right, hidden.bottom}));
  EXPECT_FALSE(desktop.IsVisible(terminals[4].frame));

  const UINT tile = SWP_NOZORDER | kAsync;
  EXPECT_EQ(
      Requests(),
      (std::vector<SimEvent>{
          SimEvent::SetWindowPos(terminals[0].frame, nullptr, tile),
          SimEvent::ShowWindowAsync(terminals[1].frame, SW_SHOWNOACTIVATE),
          SimEvent::SetWindowPos(terminals[1].frame, nullptr, tile),
          SimEvent::ShowWindowAsync(terminals[3].frame, SW_SHOWNOACTIVATE),
          SimEvent::SetWindowPos(terminals[3].frame, nullptr, tile),
          SimEvent::SetWindowPos(Dialog(), HWND_TOPMOST, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE),
      }));
  ExpectQuorlinOnTopWithTheFocus();
}

// The grid for any number of frames: near-square, its cells inside the area,
// none overlapping another, the area covered.
TEST(TerminalMenuGrid, CellsAreNearSquareDisjointAndFillTheArea) {
  EXPECT_EQ(menu::GridFor(1).columns, 1);
  const int expected[][3] = {{1, 1, 1}, {2, 2, 1}, {3, 2, 2},  {4, 2, 2},  {5, 3, 2},
                             {7, 3, 3}, {9, 3, 3}, {10, 4, 3}, {17, 5, 4}, {100, 10, 10}};
  for (const auto& e : expected) {
    SCOPED_TRACE(e[0]);
    menu::Grid g = menu::GridFor(e[0]);
    EXPECT_EQ(g.columns, e[1]);
    EXPECT_EQ(g.rows, e[2]);
  }
  const RECT area = {7, 30, 1031, 761};
  for (int n = 1; n <= 30; ++n) {
    SCOPED_TRACE(n);
    menu::Grid g = menu::GridFor(n);
    long long covered = 0;
    std::vector<RECT> cells;
    for (int i = 0; i < g.columns * g.rows; ++i) cells.push_back(menu::GridCell(area, g, i));
    for (std::size_t i = 0; i < cells.size(); ++i) {
      const RECT& c = cells[i];
      EXPECT_TRUE(c.left >= area.left && c.top >= area.top && c.right <= area.right &&
                  c.bottom <= area.bottom && c.left < c.right && c.top < c.bottom);
      covered += static_cast<long long>(c.right - c.left) * (c.bottom - c.top);
      for (std::size_t j = 0; j < i; ++j) {
        const RECT& o = cells[j];
        bool apart =
            c.right <= o.left || o.right <= c.left || c.bottom <= o.top || o.bottom <= c.top;
        EXPECT_TRUE(apart) << "cells " << j << " and " << i;
      }
    }
    EXPECT_EQ(covered, static_cast<long long>(area.right - area.left) * (area.bottom - area.top));
  }
}

// "앞으로 가져오기": the receiving frames above every other window, the
// first found on top, Quorlin above them while "항상위" is ticked; with it
// cleared Quorlin is not put back above them. The focus stays in Quorlin.
TEST_F(ArrangeTest, BringToFrontRaisesTheReceiversWithoutTheFocus) {
  ASSERT_NO_FATAL_FAILURE(Arrange5());
  HWND other = desktop.AddWindow("Notepad");
  sys.SetWindowPos(other, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  desktop.ClearEvents();

  Choose(ID_BRING_TO_FRONT);
  const UINT raise = SWP_NOMOVE | SWP_NOSIZE | kAsync;
  std::vector<SimEvent> expected;
  for (int i : {4, 3, 1, 0})
    expected.push_back(SimEvent::SetWindowPos(terminals[i].frame, HWND_TOP, raise));
  expected.push_back(
      SimEvent::SetWindowPos(Dialog(), HWND_TOPMOST, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE));
  EXPECT_EQ(Requests(), expected);
  std::vector<HWND> z = desktop.TopLevelWindows();
  std::vector<HWND> top(z.begin(), z.begin() + 6);
  EXPECT_EQ(top, (std::vector<HWND>{Dialog(), terminals[0].frame, terminals[1].frame,
                                    terminals[3].frame, terminals[4].frame, other}));
  ExpectQuorlinOnTopWithTheFocus();

  Click(IDC_ALWAYS_ON_TOP);
  sys.SetFocus(Item(IDC_INPUT));
  sys.SetWindowPos(other, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  desktop.ClearEvents();
  Choose(ID_BRING_TO_FRONT);
  expected.pop_back();
  EXPECT_EQ(Requests(), expected);
  EXPECT_EQ(desktop.TopLevelWindows().front(), terminals[0].frame);
  EXPECT_EQ(desktop.Focus(), Item(IDC_INPUT));
}

// "깜박여 표시": each receiving frame flashes its caption and task-bar button
// three times; the focus stays in Quorlin.
TEST_F(ArrangeTest, FlashFlashesEachReceiverAFewTimes) {
  ASSERT_NO_FATAL_FAILURE(Arrange5());
  desktop.Destroy(terminals[4].frame);
  Choose(ID_FLASH);
  std::vector<FLASHWINFO> flashes = desktop.Flashes();
  ASSERT_EQ(flashes.size(), 3u);
  const int flashed[] = {0, 1, 3};
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(flashes[k].cbSize, sizeof(FLASHWINFO));
    EXPECT_EQ(flashes[k].hwnd, terminals[flashed[k]].frame);
    EXPECT_EQ(flashes[k].dwFlags, static_cast<DWORD>(FLASHW_ALL));
    EXPECT_EQ(flashes[k].uCount, 3u);
    EXPECT_EQ(flashes[k].dwTimeout, 0u);
  }
  ExpectQuorlinOnTopWithTheFocus();
}

}  // namespace
