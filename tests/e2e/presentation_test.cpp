// Quorlin's own look and handling as a user sees it on the screen: the title's colours, the
// window's layout and frame, dragging it, "&M", "항상위" and "홈페이지".
#include <limits.h>
#include <math.h>
#include <stdlib.h>

#include <algorithm>

#include "harness.h"
#include "screen.h"
#include "texts.h"

#ifndef QUORLIN_HOMEPAGE_HOST
#error "the build gives the homepage's host"
#endif

namespace e2e {
namespace {

constexpr COLORREF kBlack = RGB(0, 0, 0);

// ---------------------------------------------------------------------------------------------
// The title

// The title's colour on each coloured tick, the first at [0]: three waves of 3.1, 7.6 and 10.2
// degrees a tick, the degrees turned into radians with 3.14 for pi, the channels truncated.
const std::vector<COLORREF>& TitleCycle() {
  static const std::vector<COLORREF> cycle = [] {
    std::vector<COLORREF> c;
    const double step[3] = {3.1, 7.6, 10.2};
    double angle[3] = {0, 0, 0};
    for (int tick = 0; tick < 4000; ++tick) {
      int v[3];
      for (int i = 0; i < 3; ++i) {
        angle[i] += step[i];
        if (angle[i] > 360) angle[i] -= 360;
        v[i] = static_cast<int>(cos(angle[i] / 180 * 3.14) * 128 + 127);
      }
      c.push_back(RGB(v[0], v[1], v[2]));
    }
    return c;
  }();
  return cycle;
}

// The place in the cycle of `colour`, searched from `from` up to `ahead` ticks on; -1 if none.
int CycleIndex(COLORREF colour, int from, int ahead) {
  const std::vector<COLORREF>& cycle = TitleCycle();
  for (int i = std::max(from, 0); i <= from + ahead && i < static_cast<int>(cycle.size()); ++i)
    if (cycle[i] == colour) return i;
  return -1;
}

std::string Rgb(COLORREF c) {
  char s[32];
  snprintf(s, sizeof s, "rgb(%d, %d, %d)", GetRValue(c), GetGValue(c), GetBValue(c));
  return s;
}

// The title strip as the screen shows it. The text is anti-aliased and drawn over itself
// without erasing, so only the pixels that its glyphs cover whole show its colour: those that
// are black while no terminal is listed.
class TitleStrip {
public:
  // Waits for a fresh Quorlin's black title, drawn the same twice running, and learns where its
  // pixels are.
  explicit TitleStrip(HWND title) : title_(title) {
    size_t last = 0;
    WaitUntil([&] {
      Shot s = CaptureClient(title_);
      core_.clear();
      for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x)
          if (s.At(x, y) == kBlack) core_.push_back({x, y});
      bool steady = !core_.empty() && core_.size() == last;
      last = core_.size();
      return steady;
    });
  }
  bool Learnt() const { return !core_.empty(); }
  // Where the text is, in the strip's client coordinates.
  RECT Bounds() const {
    RECT r = {LONG_MAX, LONG_MAX, LONG_MIN, LONG_MIN};
    for (POINT p : core_) {
      r.left = std::min(r.left, p.x);
      r.top = std::min(r.top, p.y);
      r.right = std::max(r.right, p.x + 1);
      r.bottom = std::max(r.bottom, p.y + 1);
    }
    return r;
  }

  // The colour of the text.
  COLORREF Ink() const { return CaptureClient(title_).Commonest(core_); }

  // Waits for the text to take a new colour, `count` times over, each the cycle's colour of a
  // tick after the one before (a sample may miss a tick or two); starts from the cycle's place
  // `at` and returns the place of the last colour seen.
  int FollowCycle(int at, int count) const {
    COLORREF shown = Ink();
    for (int n = 0; n < count; ++n) {
      COLORREF before = shown;
      if (!WaitUntil([&] { return (shown = Ink()) != before; }, 2000)) {
        ADD_FAILURE() << "the title stayed " << Rgb(before);
        return at;
      }
      int next = CycleIndex(shown, at + 1, kTicksAhead);
      if (next < 0) {
        ADD_FAILURE() << "the title turned " << Rgb(shown) << ", not a colour of the "
                      << kTicksAhead << " ticks after tick " << at + 1 << " of the cycle";
        return at;
      }
      at = next;
    }
    return at;
  }

  // Samples the text for a few ticks; each sample must be `colour`.
  void ExpectStays(COLORREF colour) const {
    for (DWORD start = GetTickCount(); GetTickCount() - start < 250; Sleep(20)) {
      COLORREF shown = Ink();
      if (shown != colour) {
        ADD_FAILURE() << "the title turned " << Rgb(shown) << " where it was " << Rgb(colour);
        return;
      }
    }
  }

private:
  static constexpr int kTicksAhead = 20;
  HWND title_;
  std::vector<POINT> core_;
};

// Clicks "&FIND" and waits for its report; the box stays open.
HWND ClickFind(const Quorlin& q, const char* report) {
  ClickControl(q.dialog, IDC_FIND);
  HWND box = WaitForMessageBox(q.process.pid());
  if (!box) {
    ADD_FAILURE() << "no report";
    return nullptr;
  }
  EXPECT_EQ(ReadMessageBox(box).text, report);
  return box;
}

void Find(const Quorlin& q, const char* report) {
  HWND box = ClickFind(q, report);
  if (box) PressOk(box);
}

StandinOptions OneView(std::vector<std::string> extra = {}) {
  StandinOptions s;
  s.views = {kView42};
  s.extra = std::move(extra);
  return s;
}

// Black while no terminal is listed, whatever came before; cycling while one is, the report's
// box open or not; resumed where it stood when the list fills again.
TEST_F(E2eTest, TitleIsBlackUntilASearchFindsATerminalAndCyclesWhileOneIsListed) {
  Quorlin q = StartQuorlin();
  ASSERT_TRUE(q.dialog);
  TitleStrip title(q.Control(IDC_TITLE));
  ASSERT_TRUE(title.Learnt()) << "no black title in the strip";
  title.ExpectStays(kBlack);
  Find(q, texts::kFoundNone);
  title.ExpectStays(kBlack);

  Standin first = StartStandin(OneView());
  HWND box = ClickFind(q, texts::kFound1);
  ASSERT_TRUE(box);
  // Past tick 24, whose green channel is just below 0 and truncates to 0.
  int at = -1;
  while (at < 24 && !HasFailure()) at = title.FollowCycle(at, 1);
  EXPECT_TRUE(IsWindow(box)) << "the report closed by itself";
  PressOk(box);
  at = title.FollowCycle(at, 3);
  DWORD lastColoured = GetTickCount();

  first.process.Kill();
  box = ClickFind(q, texts::kFoundNone);
  ASSERT_TRUE(box);
  // The ticks between the last colour seen and this search, with a margin: no more can have
  // moved the cycle on.
  int ticksBeforeEmpty = static_cast<int>((GetTickCount() - lastColoured) / 50) + 3;
  EXPECT_TRUE(WaitUntil([&] { return title.Ink() == kBlack; }, 2000))
      << "the title stayed " << Rgb(title.Ink());
  title.ExpectStays(kBlack);
  PressOk(box);

  Standin second = StartStandin(OneView());
  box = ClickFind(q, texts::kFound1);
  ASSERT_TRUE(box);
  COLORREF resumed = kBlack;
  ASSERT_TRUE(WaitUntil([&] { return (resumed = title.Ink()) != kBlack; }, 2000));
  EXPECT_GE(CycleIndex(resumed, at + 1, ticksBeforeEmpty), 0)
      << "after tick " << at + 1 << " the title resumed at " << Rgb(resumed);
  PressOk(box);
}

// "&Close" pauses and waits for each terminal on the program's one thread: no tick is handled
// then, and none is made up afterwards.
TEST_F(E2eTest, TitleStandsStillWhileCloseWaitsAndGoesOnAfter) {
  Standin s = StartStandin(OneView({"--stall", "destroy", "--stall-ms", "1500"}));
  Quorlin q = StartQuorlin();
  ASSERT_TRUE(q.dialog);
  TitleStrip title(q.Control(IDC_TITLE));
  ASSERT_TRUE(title.Learnt()) << "no black title in the strip";
  Find(q, texts::kFound1);
  int at = title.FollowCycle(-1, 2);

  ClickControl(q.dialog, IDC_CLOSE_TARGETS);
  const std::string destroy = LogLine("frame", WM_DESTROY, 0, 0);
  ASSERT_TRUE(WaitUntil([&] { return s.Log() == destroy; })) << s.Log();
  // The terminal holds the thread for 1.5 s from here.
  COLORREF still = title.Ink();
  int stillAt = CycleIndex(still, at, 20);
  EXPECT_GE(stillAt, 0) << "the title shows " << Rgb(still);
  title.ExpectStays(still);
  title.ExpectStays(still);
  EXPECT_EQ(s.Log(), destroy) << "the stall ended early";

  ASSERT_TRUE(WaitUntil([&] { return s.Log() == destroy + LogLine("frame", WM_CLOSE, 0, 0); }));
  int next = title.FollowCycle(stillAt, 1);
  EXPECT_LE(next, stillAt + 3) << "the ticks of the pause were made up";
}

// ---------------------------------------------------------------------------------------------
// Dragging

GUITHREADINFO GuiOf(const Quorlin& q) {
  GUITHREADINFO info = {};
  info.cbSize = sizeof info;
  GetGUIThreadInfo(q.thread, &info);
  return info;
}

// A point of the dialog's surface that no control covers, in the frame's lower part.
POINT BareBackground(HWND dialog) {
  RECT client;
  GetClientRect(dialog, &client);
  for (int y = client.bottom - 4; y > client.bottom / 2; --y) {
    for (int x = client.right / 2; x < client.right - 4; ++x) {
      POINT p = {x, y};
      if (ChildWindowFromPointEx(dialog, p, CWP_SKIPINVISIBLE) == dialog) {
        ClientToScreen(dialog, &p);
        return p;
      }
    }
  }
  ADD_FAILURE() << "every point is covered by a control";
  return {};
}

POINT CentreOf(HWND hwnd) {
  RECT r = {};
  GetWindowRect(hwnd, &r);
  return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

RECT Offset(RECT r, int dx, int dy) {
  OffsetRect(&r, dx, dy);
  return r;
}

// A rectangle as "(left, top)-(right, bottom)", for comparing and for messages.
std::string Str(const RECT& r) {
  char s[64];
  snprintf(s, sizeof s, "(%ld, %ld)-(%ld, %ld)", r.left, r.top, r.right, r.bottom);
  return s;
}

struct DragCase {
  const char* name;
  int control;  // 0: the bare background
  bool moves;
};

void PrintTo(const DragCase& c, std::ostream* os) { *os << c.name; }

class DragTest : public E2eTest, public ::testing::WithParamInterface<DragCase> {};

// The press is made, and the mouse moved step by step, only once Quorlin has taken the previous
// input: Wine's move loop starts from where the mouse is when it begins.
TEST_P(DragTest, MovesTheWindowByTheDragOnlyFromTheBody) {
  const DragCase& c = GetParam();
  Quorlin q = StartQuorlin();
  ASSERT_TRUE(q.dialog);
  RECT start = {};
  GetWindowRect(q.dialog, &start);
  POINT from = c.control ? CentreOf(q.Control(c.control)) : BareBackground(q.dialog);
  ASSERT_EQ(GetAncestor(WindowFromPoint(from), GA_ROOT), q.dialog);

  MoveMouse(from);
  LeftButton(true);
  bool taken = WaitUntil([&] { return GuiOf(q).hwndCapture != nullptr; });
  if (!taken) LeftButton(false);  // the next test starts with the button up
  ASSERT_TRUE(taken) << "nothing took the press";
  GUITHREADINFO pressed = GuiOf(q);
  if (c.moves) {
    EXPECT_EQ(pressed.hwndCapture, q.dialog);
    EXPECT_TRUE(pressed.flags & GUI_INMOVESIZE) << "no move began";
  } else {
    EXPECT_EQ(pressed.hwndCapture, q.Control(c.control));
    EXPECT_FALSE(pressed.flags & GUI_INMOVESIZE) << "a move began";
  }
  const int steps = 4, dx = 45, dy = 30;
  for (int i = 1; i <= steps; ++i) {
    MoveMouse({from.x + i * dx, from.y + i * dy});
    if (c.moves) {
      RECT now = {};
      EXPECT_TRUE(WaitUntil([&] {
        GetWindowRect(q.dialog, &now);
        return Str(now) == Str(Offset(start, i * dx, i * dy));
      })) << "step "
          << i << ": the window is at " << Str(now);
    }
  }
  LeftButton(false);
  ASSERT_TRUE(WaitUntil([&] { return GuiOf(q).hwndCapture == nullptr; }))
      << "the release was not taken";
  RECT end = {};
  GetWindowRect(q.dialog, &end);
  EXPECT_EQ(Str(end), Str(c.moves ? Offset(start, steps * dx, steps * dy) : start));
}

const DragCase kDrags[] = {
    {"TitleStrip", IDC_TITLE, true}, {"BareBackground", 0, true},
    {"Button", IDC_FIND, false},     {"CheckBox", IDC_VISIBLE_ONLY, false},
    {"TypingBox", IDC_INPUT, false},
};

INSTANTIATE_TEST_SUITE_P(PressOn, DragTest, ::testing::ValuesIn(kDrags),
                         [](const ::testing::TestParamInfo<DragCase>& info) {
                           return info.param.name;
                         });

// ---------------------------------------------------------------------------------------------
// "&M" and "항상위"

// Wine keeps the focus out of a minimised window (SetFocus refuses it): the typing box gets it
// back when the window is restored, as a task-bar button restores it.
TEST_F(E2eTest, MinimiseButtonIconisesTheWindowAndTheTypingBoxHasTheFocusOnRestoring) {
  Quorlin q = StartQuorlin();
  ASSERT_TRUE(q.dialog);
  RECT before = {};
  GetWindowRect(q.dialog, &before);
  ClickControl(q.dialog, IDC_MINIMIZE);
  ASSERT_TRUE(WaitUntil([&] { return IsIconic(q.dialog) != FALSE; })) << "not minimised";
  EXPECT_TRUE(IsWindowVisible(q.dialog));

  // The window leaves the minimised state before it is put back in its place.
  PostMessageA(q.dialog, WM_SYSCOMMAND, SC_RESTORE, 0);
  RECT after = {};
  EXPECT_TRUE(WaitUntil([&] {
    GetWindowRect(q.dialog, &after);
    return !IsIconic(q.dialog) && Str(after) == Str(before);
  })) << "not restored: the window is at "
      << Str(after);
  EXPECT_TRUE(WaitUntil([&] { return q.Focus() == q.Control(IDC_INPUT); }))
      << "the focus is on control " << GetDlgCtrlID(q.Focus());
}

bool Topmost(HWND hwnd) { return (GetWindowLongA(hwnd, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; }

// The visible top-level windows from the top, and which is active, for a failure's message.
std::string ZOrder() {
  std::string order;
  for (HWND w = GetTopWindow(nullptr); w; w = GetWindow(w, GW_HWNDNEXT)) {
    if (!IsWindowVisible(w)) continue;
    char line[160];
    snprintf(line, sizeof line, "%p %s%s%s; ", static_cast<void*>(w), ClassOf(w).c_str(),
             Topmost(w) ? " (topmost)" : "", w == GetForegroundWindow() ? " (active)" : "");
    order += line;
  }
  return order;
}

// True when `a` comes before `b` in the z-order of the top-level windows.
bool Above(HWND a, HWND b) {
  for (HWND w = GetTopWindow(nullptr); w; w = GetWindow(w, GW_HWNDNEXT)) {
    if (w == a) return true;
    if (w == b) return false;
  }
  return false;
}

// A small topmost window of the test's own, far from the others: the topmost band's reference.
class TopmostMarker {
public:
  TopmostMarker() {
    hwnd_ = CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, "STATIC", "",
                            WS_POPUP, 1200, 900, 8, 8, nullptr, nullptr, nullptr, nullptr);
    if (hwnd_) ShowWindow(hwnd_, SW_SHOWNOACTIVATE);
  }
  ~TopmostMarker() {
    if (hwnd_) DestroyWindow(hwnd_);
  }
  TopmostMarker(const TopmostMarker&) = delete;
  TopmostMarker& operator=(const TopmostMarker&) = delete;
  HWND hwnd() const { return hwnd_; }

private:
  HWND hwnd_ = nullptr;
};

// Each click flips the topmost state only, moving the window between the topmost band and the top
// of the other windows, where a terminal can cover it. The focus goes back to the typing box every
// time. (The band is read from the z-order: under Wine without a window manager, a window raised by
// another program just after Quorlin changed its band can end up below Quorlin again.)
TEST_F(E2eTest, AlwaysOnTopTakesTheWindowOutOfTheTopmostBandAndBack) {
  Standin terminal = StartStandin(OneView());
  Quorlin q = StartQuorlin();
  ASSERT_TRUE(q.dialog);
  TopmostMarker marker;
  ASSERT_TRUE(marker.hwnd());
  HWND box = q.Control(IDC_ALWAYS_ON_TOP);
  RECT rect = {};
  GetWindowRect(q.dialog, &rect);
  ASSERT_TRUE(Topmost(q.dialog));
  EXPECT_TRUE(Above(q.dialog, terminal.frame)) << ZOrder();

  ClickControl(q.dialog, IDC_ALWAYS_ON_TOP);
  EXPECT_TRUE(WaitUntil([&] { return !Topmost(q.dialog); })) << "still topmost";
  EXPECT_TRUE(Above(marker.hwnd(), q.dialog)) << "still in the topmost band: " << ZOrder();
  EXPECT_TRUE(Above(q.dialog, terminal.frame)) << ZOrder();
  EXPECT_EQ(SendMessageA(box, BM_GETCHECK, 0, 0), BST_UNCHECKED);
  EXPECT_TRUE(WaitUntil([&] { return q.Focus() == q.Control(IDC_INPUT); }));
  RECT now = {};
  GetWindowRect(q.dialog, &now);
  EXPECT_EQ(Str(now), Str(rect));

  ClickControl(q.dialog, IDC_ALWAYS_ON_TOP);
  EXPECT_TRUE(WaitUntil([&] { return Topmost(q.dialog); })) << "not topmost again";
  EXPECT_TRUE(Above(q.dialog, terminal.frame)) << ZOrder();
  EXPECT_EQ(SendMessageA(box, BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_TRUE(WaitUntil([&] { return q.Focus() == q.Control(IDC_INPUT); }));
  GetWindowRect(q.dialog, &now);
  EXPECT_EQ(Str(now), Str(rect));
}

// ---------------------------------------------------------------------------------------------
// "홈페이지"

TEST_F(E2eTest, HomepageOpensTheMakersAddressInTheBrowserAndLeavesTheFocusOnTheButton) {
  LoggingBrowser browser;
  // A homepage that cannot be watched is a failure, not a pass.
  ASSERT_TRUE(browser.Ready()) << "cannot point Wine's winebrowser at a logging browser";
  Quorlin q = StartQuorlin();
  ASSERT_TRUE(q.dialog);
  ClickControl(q.dialog, IDC_HOMEPAGE);
  const std::string address =
      std::string("http://") + QUORLIN_HOMEPAGE_HOST + "/tools/forward.php?id=quorlin\n";
  std::string opened;
  EXPECT_TRUE(WaitUntil([&] { return (opened = browser.Opened()) == address; }))
      << "the browser was given '" << opened << "'";
  EXPECT_EQ(q.Focus(), q.Control(IDC_HOMEPAGE));
  EXPECT_EQ(GetForegroundWindow(), q.dialog);
}

// ---------------------------------------------------------------------------------------------
// The window as it is drawn

// The dialog's font and its dialog units, as a dialog of this process made with the same font
// maps them.
class DialogUnits {
public:
  DialogUnits() {
    // An extended dialog template without controls: the header, empty menu, class and title,
    // then the font: 9 points, normal weight, not italic, the default character set, 굴림.
    std::vector<WORD> t;
    auto dword = [&](DWORD v) {
      t.push_back(LOWORD(v));
      t.push_back(HIWORD(v));
    };
    t.push_back(1);       // version
    t.push_back(0xFFFF);  // an extended template
    dword(0);             // help id
    dword(0);             // extended style
    dword(WS_POPUP | DS_SETFONT);
    t.push_back(0);  // no controls
    for (WORD v : {0, 0, 154, 56}) t.push_back(v);
    t.push_back(0);  // menu
    t.push_back(0);  // class
    t.push_back(0);  // title
    t.push_back(9);
    t.push_back(FW_NORMAL);
    t.push_back(MAKEWORD(FALSE, DEFAULT_CHARSET));
    for (wchar_t c : std::wstring(L"\uAD74\uB9BC")) t.push_back(c);  // 굴림
    t.push_back(0);
    dialog_ = CreateDialogIndirectParamW(GetModuleHandleW(nullptr),
                                         reinterpret_cast<LPCDLGTEMPLATEW>(t.data()), nullptr,
                                         NoHandling, 0);
  }
  ~DialogUnits() {
    if (dialog_) DestroyWindow(dialog_);
  }
  DialogUnits(const DialogUnits&) = delete;
  DialogUnits& operator=(const DialogUnits&) = delete;

  bool Ready() const { return dialog_ != nullptr; }
  // Where a dialog puts something of the template's place and size: position and size are
  // each mapped, so the far edge is not the mapped far edge.
  RECT Map(int x, int y, int w, int h) const {
    RECT r = {x, y, w, h};
    MapDialogRect(dialog_, &r);
    return {r.left, r.top, r.left + r.right, r.top + r.bottom};
  }

private:
  static INT_PTR CALLBACK NoHandling(HWND, UINT, WPARAM, LPARAM) { return FALSE; }
  HWND dialog_ = nullptr;
};

struct Placed {
  int id;
  int x, y, w, h;  // dialog units
};

// The controls as the dialog template places them.
const Placed kTemplate[] = {
    {IDC_INPUT, 6, 40, 67, 12},          {IDC_PASTE, 78, 39, 25, 13},
    {IDC_FIND, 102, 39, 25, 13},         {IDC_VISIBLE_ONLY, 6, 22, 63, 10},
    {IDC_ALWAYS_ON_TOP, 72, 22, 34, 10}, {IDC_TERMINAL_TYPE, 125, 30, 28, 60},
    {IDC_EXIT, 140, 0, 13, 15},          {IDC_MINIMIZE, 125, 0, 13, 15},
    {IDC_TITLE, 2, 1, 121, 13},          {IDC_CLOSE_TARGETS, 127, 39, 25, 13},
    {IDC_HOMEPAGE, 115, 20, 35, 15},
};

bool UnderAControl(HWND dialog, POINT p) {
  return ChildWindowFromPointEx(dialog, p, CWP_SKIPINVISIBLE) != dialog;
}

// Checks the pixels of one side of the etched frame, skipping the corners and whatever a
// control covers (the dialog clips its children).
void ExpectLine(const Shot& shot, HWND dialog, POINT from, POINT to, COLORREF colour,
                const char* side) {
  int wrong = 0, seen = 0;
  POINT first = {};
  int n = std::max(abs(to.x - from.x), abs(to.y - from.y));
  for (int i = 2; i < n - 1; ++i) {
    POINT p = {from.x + (to.x - from.x) * i / n, from.y + (to.y - from.y) * i / n};
    if (UnderAControl(dialog, p)) continue;
    ++seen;
    if (shot.At(p.x, p.y) != colour && wrong++ == 0) first = p;
  }
  EXPECT_GT(seen, n / 2) << side << ": controls cover most of it";
  EXPECT_EQ(wrong, 0) << side << ": " << wrong << " of " << seen << " pixels are not "
                      << Rgb(colour) << ", the first at (" << first.x << ", " << first.y
                      << "): " << Rgb(shot.At(first.x, first.y));
}

TEST_F(E2eTest, WindowIsLaidOutAsTheTemplateSaysAndDrawsItsTitleAndFrame) {
  DialogUnits units;
  ASSERT_TRUE(units.Ready()) << "cannot make a dialog with the Korean font";
  Quorlin q = StartQuorlin();
  ASSERT_TRUE(q.dialog);
  TitleStrip title(q.Control(IDC_TITLE));
  ASSERT_TRUE(title.Learnt()) << "no black title in the strip";

  RECT window = {};
  GetWindowRect(q.dialog, &window);
  EXPECT_EQ(window.left, 0);
  EXPECT_EQ(window.top, 0);
  RECT client = {};
  GetClientRect(q.dialog, &client);
  EXPECT_EQ(Str(client), Str(units.Map(0, 0, 154, 56)));
  for (const Placed& c : kTemplate) {
    SCOPED_TRACE(c.id);
    RECT at = RectInClient(q.dialog, q.Control(c.id));
    RECT expected = units.Map(c.x, c.y, c.w, c.h);
    // A drop-down list's window is its closed part; the template's height includes the list.
    if (c.id == IDC_TERMINAL_TYPE) expected.bottom = at.bottom;
    EXPECT_EQ(Str(at), Str(expected));
  }

  Shot shot = CaptureClient(q.dialog);
  ASSERT_EQ(shot.Width(), client.right);
  const COLORREF face = GetSysColor(COLOR_3DFACE), buttonText = GetSysColor(COLOR_BTNTEXT);
  // Every button and check box shows its text.
  for (int id : {IDC_PASTE, IDC_FIND, IDC_VISIBLE_ONLY, IDC_ALWAYS_ON_TOP, IDC_EXIT, IDC_MINIMIZE,
                 IDC_CLOSE_TARGETS, IDC_HOMEPAGE}) {
    RECT r = RectInClient(q.dialog, q.Control(id));
    InflateRect(&r, -3, -3);
    EXPECT_GE(shot.Count(r, buttonText, 0x80), 10) << "no text on control " << id;
  }

  // The title: text from the strip's left edge, centred from top to bottom.
  RECT strip = {}, text = title.Bounds();
  GetClientRect(q.Control(IDC_TITLE), &strip);
  EXPECT_LE(text.left, 3) << "text at " << Str(text) << " in the strip " << Str(strip);
  EXPECT_LE(abs(text.top - (strip.bottom - text.bottom)), 3)
      << "text at " << Str(text) << " in the strip " << Str(strip);

  // The etched frame from (2, h + 5) to (W - 2, H - 2), h the strip's client height: a shadow
  // line outside a highlight line at the top and left, the other way round at the bottom and
  // right; the background outside it.
  const LONG W = client.right, H = client.bottom, top = strip.bottom + 5;
  const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW), light = GetSysColor(COLOR_BTNHIGHLIGHT);
  ExpectLine(shot, q.dialog, {2, top}, {W - 2, top}, shadow, "top, outer");
  ExpectLine(shot, q.dialog, {3, top + 1}, {W - 3, top + 1}, light, "top, inner");
  ExpectLine(shot, q.dialog, {2, top}, {2, H - 2}, shadow, "left, outer");
  ExpectLine(shot, q.dialog, {3, top + 1}, {3, H - 3}, light, "left, inner");
  ExpectLine(shot, q.dialog, {2, H - 3}, {W - 2, H - 3}, light, "bottom, outer");
  ExpectLine(shot, q.dialog, {3, H - 4}, {W - 3, H - 4}, shadow, "bottom, inner");
  ExpectLine(shot, q.dialog, {W - 3, top}, {W - 3, H - 2}, light, "right, outer");
  ExpectLine(shot, q.dialog, {W - 4, top + 1}, {W - 4, H - 3}, shadow, "right, inner");
  ExpectLine(shot, q.dialog, {2, top - 1}, {W - 2, top - 1}, face, "above the frame");
  ExpectLine(shot, q.dialog, {1, top}, {1, H - 2}, face, "left of the frame");
  ExpectLine(shot, q.dialog, {2, H - 2}, {W - 2, H - 2}, face, "below the frame");
  ExpectLine(shot, q.dialog, {W - 2, top}, {W - 2, H - 2}, face, "right of the frame");
}

}  // namespace
}  // namespace e2e
