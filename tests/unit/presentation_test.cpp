// The window's look and handling: the animated title, painting, dragging,
// minimising, the always-on-top switch, the visible-only box and the homepage.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app_fixture.h"
#include "base/resource.h"
#include "title/colour_cycle.h"

namespace {

std::string Hex(unsigned long v) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "0x%lX", v);
  return buffer;
}

std::string Rect(const RECT& r) {
  return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + ")-(" +
         std::to_string(r.right) + "," + std::to_string(r.bottom) + ")";
}

// One drawing call as text, with the kind of context it went to.
std::string Describe(const SimDraw& d) {
  std::string s = d.painting ? "paint " : "dc ";
  switch (d.kind) {
    case SimDraw::kSetBkMode: return s + "SetBkMode " + std::to_string(d.mode);
    case SimDraw::kSetTextColor: return s + "SetTextColor " + Hex(d.color);
    case SimDraw::kDrawText:
      return s + "DrawText \"" + d.text + "\" " + Rect(d.rect) + " " + Hex(d.format) + " in " +
             Hex(d.textColor) + " bk " + std::to_string(d.bkMode);
    case SimDraw::kDrawEdge:
      return s + "DrawEdge " + Rect(d.rect) + " " + Hex(d.edge) + " " + Hex(d.flags);
    case SimDraw::kDrawIcon:
      return s + "DrawIcon " + std::to_string(d.x) + "," + std::to_string(d.y) + " " +
             Hex(static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(d.icon)));
    case SimDraw::kFillRect:
      return s + "FillRect " + Rect(d.rect) + " " +
             Hex(static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(d.brush)));
  }
  return s + "?";
}

std::vector<std::string> Describe(const std::vector<SimDraw>& draws) {
  std::vector<std::string> out;
  for (const SimDraw& d : draws) out.push_back(Describe(d));
  return out;
}

// ---------------------------------------------------------------------------
// The colour cycle, as pure steps

struct Tick {
  int tick;
  double red, green, blue;  // angles, to one decimal
  int r, g, b;
};

// From angles 0, with terminals listed from the first tick on.
const Tick kTicks[] = {
    {1, 3.1, 7.6, 10.2, 254, 253, 252},   {2, 6.2, 15.2, 20.4, 254, 250, 246},
    {24, 74.4, 182.4, 244.8, 161, 0, 72}, {36, 111.6, 273.6, 7.2, 79, 134, 253},
    {48, 148.8, 4.8, 129.6, 17, 254, 45}, {58, 179.8, 80.8, 231.6, 0, 147, 47},
    {117, 2.7, 169.2, 113.4, 254, 1, 76},
};

TEST(TitleCycle, StepsAndChannelsFollowTheTableOfTicks) {
  double red = 0, green = 0, blue = 0;
  int tick = 0;
  for (const Tick& t : kTicks) {
    while (tick < t.tick) {
      red = title::AdvanceAngle(red, title::kRedStep);
      green = title::AdvanceAngle(green, title::kGreenStep);
      blue = title::AdvanceAngle(blue, title::kBlueStep);
      ++tick;
      // Within (0, 360] from the first step on.
      ASSERT_GT(red, 0.0);
      ASSERT_LE(red, 360.0);
      ASSERT_GT(green, 0.0);
      ASSERT_LE(green, 360.0);
      ASSERT_GT(blue, 0.0);
      ASSERT_LE(blue, 360.0);
    }
    SCOPED_TRACE("tick " + std::to_string(t.tick));
    EXPECT_NEAR(red, t.red, 0.05);
    EXPECT_NEAR(green, t.green, 0.05);
    EXPECT_NEAR(blue, t.blue, 0.05);
    EXPECT_EQ(title::ChannelValue(red), t.r);
    EXPECT_EQ(title::ChannelValue(green), t.g);
    EXPECT_EQ(title::ChannelValue(blue), t.b);
  }
}

TEST(TitleCycle, AnglesWrapOnlyPast360AndKeepTheirRounding) {
  double at360 = title::AdvanceAngle(356.9, 3.1);
  EXPECT_EQ(at360, 360.0);
  EXPECT_EQ(title::ChannelValue(at360), 254);  // 254.99..., not a full turn at 3.14
  EXPECT_NEAR(title::AdvanceAngle(at360, 3.1), 3.1, 1e-9);
  EXPECT_EQ(title::AdvanceAngle(357.0, 3.0), 360.0);
  EXPECT_EQ(title::AdvanceAngle(358.0, 3.0), 1.0);
}

TEST(TitleCycle, ChannelsTruncateTowardZero) {
  // cos(3.14) * 128 + 127 is about -0.9999: 0, where flooring gives -1.
  EXPECT_EQ(title::ChannelValue(180.0), 0);
  EXPECT_EQ(title::ChannelValue(0.0), 255);
  EXPECT_EQ(title::ChannelValue(90.0), 127);  // cos just above 0
}

// ---------------------------------------------------------------------------
// The title on the desktop

class Title : public AppFixture {
public:
  HWND TitleWnd() { return Item(IDC_TITLE); }

  // A search that finds one terminal (true) or none (false).
  void Search(bool found) {
    if (found && terminal.frame == nullptr) terminal = desktop.AddTerminal();
    if (!found && terminal.frame != nullptr) {
      desktop.Destroy(terminal.frame);
      terminal = {};
    }
    Click(IDC_FIND);
    ASSERT_FALSE(desktop.MessageBoxes().empty());
    ASSERT_EQ(desktop.MessageBoxes().back().text, found ? FoundReport(1) : Cp("하나도 없는데?"));
  }
  void Ticks(int n) { ASSERT_TRUE(desktop.FireTimer(Dialog(), 1, n)); }

  std::vector<COLORREF> Colours() {
    std::vector<COLORREF> out;
    for (const SimDraw& d : desktop.Drawings(TitleWnd()))
      if (d.kind == SimDraw::kSetTextColor) out.push_back(d.color);
    return out;
  }
  COLORREF LastColour() {
    std::vector<COLORREF> c = Colours();
    return c.empty() ? CLR_INVALID : c.back();
  }
  std::vector<std::string> OneTick(COLORREF colour) {
    RECT client;
    sys.GetClientRect(TitleWnd(), &client);
    return {"dc SetBkMode 1", "dc SetTextColor " + Hex(colour),
            "dc DrawText \"Quorlin V.780\" " + Rect(client) + " 0x24 in " + Hex(colour) + " bk 1"};
  }

  SimDesktop::Terminal terminal;
};

TEST_F(Title, EmptyListDrawsBlackWithTheAnglesStill) {
  desktop.ClearDrawings();
  Ticks(3);
  std::vector<std::string> expected;
  for (int i = 0; i < 3; ++i)
    for (const std::string& s : OneTick(0)) expected.push_back(s);
  EXPECT_EQ(Describe(desktop.Drawings(TitleWnd())), expected);
  EXPECT_TRUE(desktop.Drawings(Dialog()).empty());
  EXPECT_EQ(desktop.OutstandingDCs(), 0u);
  // The cycle has not moved: with a terminal found, the next tick is its first.
  Search(true);
  Ticks(1);
  EXPECT_EQ(LastColour(), RGB(254, 253, 252));
}

TEST_F(Title, EachTickDrawsIntoOneContextOfTheTitleAndGivesItBack) {
  Search(true);
  desktop.ClearDrawings();
  Ticks(1);
  // Red 254 in the lowest byte, green 253, blue 252.
  EXPECT_EQ(Describe(desktop.Drawings(TitleWnd())), OneTick(0x00FCFDFE));
  std::vector<SimDraw> draws = desktop.Drawings(TitleWnd());
  ASSERT_EQ(draws.size(), 3u);
  EXPECT_EQ(draws[1].dc, draws[0].dc);
  EXPECT_EQ(draws[2].dc, draws[0].dc);
  EXPECT_EQ(desktop.OutstandingDCs(), 0u);

  // The rectangle is the control's client area, whatever its size.
  desktop.SetClientSize(TitleWnd(), 150, 25);
  desktop.ClearDrawings();
  Ticks(1);
  draws = desktop.Drawings(TitleWnd());
  ASSERT_EQ(draws.size(), 3u);
  EXPECT_EQ(Rect(draws[2].rect), "(0,0)-(150,25)");
}

TEST_F(Title, HandlerFollowsTheTableOfTicks) {
  Search(true);
  int tick = 0;
  for (const Tick& t : kTicks) {
    SCOPED_TRACE("tick " + std::to_string(t.tick));
    Ticks(t.tick - tick);
    tick = t.tick;
    EXPECT_EQ(LastColour(), RGB(t.r, t.g, t.b));
  }
  EXPECT_EQ(desktop.OutstandingDCs(), 0u);
}

// Each angle is the sum of its steps so far, less the turns, never rounded
// back: the small errors of the additions show after whole turns. At tick 900
// green has made 19 turns and stands just past 0, not at 360; at tick 3600
// red has too.
TEST_F(Title, TheAnglesAddUpTheirStepsAsTheyGo) {
  Search(true);
  const struct {
    int tick;
    COLORREF colour;
  } ticks[] = {{899, RGB(119, 253, 1)},
               {900, RGB(126, 255, 0)},
               {901, RGB(133, 253, 0)},
               {3599, RGB(254, 253, 252)},
               {3600, RGB(255, 255, 254)}};
  int tick = 0;
  for (const auto& t : ticks) {
    SCOPED_TRACE("tick " + std::to_string(t.tick));
    desktop.ClearDrawings();
    Ticks(t.tick - tick);
    tick = t.tick;
    EXPECT_EQ(LastColour(), t.colour);
  }
}

TEST_F(Title, CycleGoesOnFromWhereItStoodWhenTheListFillsAgain) {
  Search(true);
  Ticks(24);

  Search(false);
  desktop.ClearDrawings();
  Ticks(10);
  EXPECT_EQ(Colours(), std::vector<COLORREF>(10, 0));

  Search(true);
  Ticks(12);
  EXPECT_EQ(LastColour(), RGB(79, 134, 253));  // tick 36
}

TEST_F(Title, TicksGoOnWhileTheReportIsOpenAndWhileMinimised) {
  terminal = desktop.AddTerminal();
  desktop.ClearDrawings();
  std::vector<COLORREF> duringBox;
  desktop.OnMessageBox([&](const SimEvent&) {
    Ticks(3);
    duringBox = Colours();
    return IDOK;
  });
  Click(IDC_FIND);
  desktop.OnMessageBox(nullptr);
  // The new list is in force already while the box is open.
  EXPECT_EQ(duringBox,
            (std::vector<COLORREF>{RGB(254, 253, 252), RGB(254, 250, 246), RGB(253, 245, 237)}));

  Click(IDC_MINIMIZE);
  desktop.ClearDrawings();
  Ticks(2);
  EXPECT_EQ(Colours().size(), 2u);
  EXPECT_NE(LastColour(), 0u);
  EXPECT_EQ(desktop.OutstandingDCs(), 0u);
}

// ---------------------------------------------------------------------------
// Painting

struct FrameCase {
  const char* name;
  int dialogW, dialogH;  // client size; 0: as the template makes it
  RECT title;            // the title's window rectangle in the dialog; empty: as made
  RECT frame;
};

class Painting : public AppFixture {
public:
  std::vector<std::string> Paint() {
    desktop.ClearDrawings();
    sys.SendMessageA(Dialog(), WM_PAINT, 0, 0);
    EXPECT_EQ(desktop.OutstandingDCs(), 0u);
    EXPECT_TRUE(desktop.Drawings(Item(IDC_TITLE)).empty());
    return Describe(desktop.Drawings(Dialog()));
  }
};

class FramePainting : public Painting, public ::testing::WithParamInterface<FrameCase> {};

void PrintTo(const FrameCase& c, std::ostream* os) { *os << c.name; }

TEST_P(FramePainting, EtchesAFrameBelowTheTitleStrip) {
  const FrameCase& c = GetParam();
  if (c.dialogW != 0) desktop.SetClientSize(Dialog(), c.dialogW, c.dialogH);
  if (c.title.right != 0) desktop.SetWindowRect(Item(IDC_TITLE), c.title);
  // EDGE_ETCHED is BDR_SUNKENOUTER | BDR_RAISEDINNER (6) in Windows' headers; BF_RECT is 0xF.
  EXPECT_EQ(Paint(), std::vector<std::string>{"paint DrawEdge " + Rect(c.frame) + " 0x6 0xF"});
}

const FrameCase kFrames[] = {
    // 154 x 56 dialog units at 6 x 12 pixels per 4 x 8 units: 231 x 84. The
    // title, 13 units high, is 20 pixels less its 1-pixel sunken edge: 18.
    {"AsBuilt", 0, 0, {}, {2, 23, 229, 82}},
    {"Resized", 300, 120, {3, 2, 105, 34}, {2, 35, 298, 118}},
    // The frame follows the title's height, not where it stands.
    {"TitleMovedDown", 0, 0, {3, 40, 185, 60}, {2, 23, 229, 82}},
};

INSTANTIATE_TEST_SUITE_P(Sizes, FramePainting, ::testing::ValuesIn(kFrames),
                         [](const ::testing::TestParamInfo<FrameCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(Painting, MinimisedDrawsTheIconCentredWithIntegerArithmetic) {
  struct Case {
    int w, h, cxIcon, cyIcon, x, y;
  } cases[] = {
      {36, 36, 32, 32, 2, 2},   {30, 36, 32, 32, 0, 2},  // (30 - 32 + 1) / 2 is 0
      {29, 36, 32, 32, -1, 2},  {29, 29, 32, 32, -1, -1},
      {100, 50, 32, 32, 34, 9}, {36, 36, 48, 48, -5, -5},  // -11 / 2 truncates to -5
      {36, 36, 32, 16, 2, 10},  // x from the width metric, y from the height one
  };
  Click(IDC_MINIMIZE);
  ASSERT_TRUE(sys.IsIconic(Dialog()));
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h) + ", icon " +
                 std::to_string(c.cxIcon) + " x " + std::to_string(c.cyIcon));
    desktop.SetSystemMetric(SM_CXICON, c.cxIcon);
    desktop.SetSystemMetric(SM_CYICON, c.cyIcon);
    desktop.SetClientSize(Dialog(), c.w, c.h);
    std::size_t sentBefore = desktop.Sent(Dialog()).size();
    std::vector<std::string> painted = Paint();
    EXPECT_EQ(painted,
              std::vector<std::string>{
                  "paint DrawIcon " + std::to_string(c.x) + "," + std::to_string(c.y) + " " +
                  Hex(static_cast<unsigned long>(
                      reinterpret_cast<std::uintptr_t>(SimDesktop::IconFor(IDR_MAINFRAME))))});
    // The background is erased through the painting context.
    std::vector<SimSent> sent = desktop.Sent(Dialog());
    ASSERT_EQ(sent.size(), sentBefore + 2);
    EXPECT_EQ(sent[sentBefore].msg, static_cast<UINT>(WM_PAINT));
    EXPECT_EQ(sent[sentBefore + 1].msg, static_cast<UINT>(WM_ICONERASEBKGND));
    std::vector<SimDraw> draws = desktop.Drawings(Dialog());
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(sent[sentBefore + 1].wParam, reinterpret_cast<WPARAM>(draws[0].dc));
    EXPECT_EQ(sent[sentBefore + 1].lParam, 0);
  }
}

TEST_F(Painting, DragIconIsTheProgramsIcon) {
  EXPECT_EQ(sys.SendMessageA(Dialog(), WM_QUERYDRAGICON, 0, 0),
            reinterpret_cast<LRESULT>(SimDesktop::IconFor(IDR_MAINFRAME)));
}

// ---------------------------------------------------------------------------
// Moving, minimising, topmost, the visible-only box, the homepage

class Handling : public AppFixture {
public:
  void Arrange() override { other = desktop.AddWindow("Notepad"); }
  std::vector<SimEvent> Acts() {
    return desktop.Events({SimEvent::kPost, SimEvent::kSetFocus, SimEvent::kSetWindowPos,
                           SimEvent::kShowWindow, SimEvent::kShellExecute, SimEvent::kMessageBox});
  }
  HWND other = nullptr;
};

TEST_F(Handling, PressOnTheBodyPostsACaptionPressAtTheScreenPoint) {
  struct Case {
    POINT origin;  // the window's top-left corner on the screen; its frame is 3 pixels
    POINT press;   // in client coordinates
    DWORD lParam;  // x in the low word, y in the high word, each signed 16-bit
  } cases[] = {
      {{0, 0}, {10, 5}, 0x0008000D},
      {{500, 300}, {0, 0}, 0x012F01F7},
      {{-600, -400}, {4, 4}, 0xFE77FDAF},  // (-593, -393)
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.origin.x) + "," + std::to_string(c.origin.y));
    RECT r = desktop.WindowRect(Dialog());
    RECT moved = {c.origin.x, c.origin.y, c.origin.x + (r.right - r.left),
                  c.origin.y + (r.bottom - r.top)};
    desktop.SetWindowRect(Dialog(), moved);
    desktop.ClearEvents();
    sys.SendMessageA(Dialog(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(c.press.x, c.press.y));
    std::vector<SimEvent> acts = Acts();
    ASSERT_EQ(acts.size(), 1u);
    const SimEvent& post = acts[0];
    EXPECT_EQ(post.kind, SimEvent::kPost);
    EXPECT_EQ(post.hwnd, Dialog());
    EXPECT_EQ(post.msg, static_cast<UINT>(WM_NCLBUTTONDOWN));
    EXPECT_EQ(post.wParam, static_cast<WPARAM>(HTCAPTION));
    EXPECT_EQ(static_cast<DWORD>(post.lParam), c.lParam);
    EXPECT_EQ(Rect(desktop.WindowRect(Dialog())), Rect(moved));
    RunQueue();  // the posted press reaches the dialog, which leaves it to the system
  }
}

TEST_F(Handling, MinimiseButtonMinimisesAndFocusesTheTypingBox) {
  desktop.ClearEvents();
  Click(IDC_MINIMIZE);
  const std::vector<SimEvent> expected = {SimEvent::ShowWindow(Dialog(), SW_MINIMIZE),
                                          SimEvent::SetFocus(Item(IDC_INPUT))};
  EXPECT_EQ(Acts(), expected);
  EXPECT_TRUE(sys.IsIconic(Dialog()));
  EXPECT_EQ(desktop.Focus(), Item(IDC_INPUT));
}

TEST_F(Handling, AlwaysOnTopSwitchesOnlyTheTopmostState) {
  RECT before = desktop.WindowRect(Dialog());
  const struct {
    HWND insertAfter;
    int check;
  } steps[] = {{HWND_NOTOPMOST, BST_UNCHECKED}, {HWND_TOPMOST, BST_CHECKED}};
  for (const auto& s : steps) {
    desktop.ClearEvents();
    Click(IDC_ALWAYS_ON_TOP);
    ASSERT_EQ(desktop.CheckState(Item(IDC_ALWAYS_ON_TOP)), s.check);
    const std::vector<SimEvent> expected = {
        SimEvent::SetWindowPos(Dialog(), s.insertAfter, SWP_NOMOVE | SWP_NOSIZE),
        SimEvent::SetFocus(Item(IDC_INPUT))};
    EXPECT_EQ(Acts(), expected);
    EXPECT_EQ(desktop.IsTopmost(Dialog()), s.check == BST_CHECKED);
    EXPECT_EQ(Rect(desktop.WindowRect(Dialog())), Rect(before));
    EXPECT_EQ(sys.IsIconic(Dialog()), FALSE);
  }
  EXPECT_EQ(desktop.TopLevelWindows().front(), Dialog());
}

TEST_F(Handling, VisibleOnlyOnlyReturnsTheFocusUntilTheNextReadBack) {
  desktop.ClearEvents();
  Click(IDC_VISIBLE_ONLY);
  EXPECT_EQ(Acts(), std::vector<SimEvent>{SimEvent::SetFocus(Item(IDC_INPUT))});
  EXPECT_EQ(desktop.CheckState(Item(IDC_VISIBLE_ONLY)), BST_UNCHECKED);
  EXPECT_TRUE(desktop.IsTopmost(Dialog()));
}

TEST_F(Handling, HomepageOpensTheAddressAndLeavesTheFocusOnTheButton) {
  const std::string url = "http://" QUORLIN_HOMEPAGE_HOST "/tools/forward.php?id=quorlin";
  for (int result : {42, 2}) {  // success, then "file not found": nothing to show either way
    SCOPED_TRACE(result);
    desktop.SetShellExecuteResult(result);
    desktop.ClearEvents();
    std::size_t opened = desktop.ShellOpens().size();
    Click(IDC_HOMEPAGE);
    EXPECT_EQ(Acts(), std::vector<SimEvent>{SimEvent::ShellExecute(nullptr, "open", url, SW_SHOW)});
    std::vector<SimShellOpen> opens = desktop.ShellOpens();
    ASSERT_EQ(opens.size(), opened + 1);
    const SimShellOpen& o = opens.back();
    EXPECT_EQ(o.owner, nullptr);
    EXPECT_EQ(o.verb, "open");
    EXPECT_EQ(o.file, url);
    EXPECT_EQ(o.parameters, "");
    EXPECT_EQ(o.directory, "");
    EXPECT_EQ(o.show, SW_SHOW);
    EXPECT_EQ(desktop.Focus(), Item(IDC_HOMEPAGE));
  }
}

}  // namespace
