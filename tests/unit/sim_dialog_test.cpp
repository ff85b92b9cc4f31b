// Resources and our own dialog on the simulated desktop: the .res file and the
// templates in it, the dialog built from a template, its controls, the message
// loop, timers and message boxes, context menus, popup menus and monitors.
// The rules: platform/sim/sim_dialog.cpp, sim_input.cpp (the focus, clicks,
// keys, the loop), sim_sending.cpp (timers), sim_menu.cpp and
// sim_resources.cpp.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "framework.h"
#include "sim_desktop.h"
#include "winsys.h"

namespace {

std::vector<BYTE> ReadFile(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<BYTE>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

const SimResource* FindEntry(const std::vector<SimResource>& all, WORD type, WORD name) {
  for (const SimResource& r : all)
    if (r.type.isOrdinal && r.type.ordinal == type && r.name.isOrdinal && r.name.ordinal == name)
      return &r;
  return nullptr;
}

TEST(SimResources, ResFileEntriesAreFoundByNumberAndByName) {
  SimDesktop desktop;
  WinSys& sys = desktop;
  ASSERT_TRUE(desktop.LoadResFile(SIM_FIXTURE_RES));
  // The empty entry a .res file begins with is not a resource.
  ASSERT_EQ(desktop.Resources().size(), 5u);
  HMODULE module = sys.GetModuleHandleA(nullptr);

  struct Case {
    LPCSTR name;
    LPCSTR type;
    std::string data;  // empty: only found
  } cases[] = {
      {MAKEINTRESOURCEA(9), MAKEINTRESOURCEA(10), "abc"},  // RT_RCDATA, odd-sized
      {"#9", "#10", "abc"},
      {"greeting", "TextFile", "hello"},  // names ignore case
      {MAKEINTRESOURCEA(7), RT_DLGINIT, std::string("\x32\x01\x03\x04\x04\0\0\0CRT\0\0\0", 14)},
      {MAKEINTRESOURCEA(7), RT_DIALOG, ""},
      {MAKEINTRESOURCEA(8), RT_DIALOG, ""},
  };
  for (const Case& c : cases) {
    HRSRC res = sys.FindResourceA(module, c.name, c.type);
    ASSERT_NE(res, nullptr);
    const char* bytes = static_cast<const char*>(sys.LockResource(sys.LoadResource(module, res)));
    ASSERT_NE(bytes, nullptr);
    if (!c.data.empty()) {
      EXPECT_EQ(std::string(bytes, sys.SizeofResource(module, res)), c.data);
    }
  }
  desktop.SetLastError(0);
  EXPECT_EQ(sys.FindResourceA(module, MAKEINTRESOURCEA(102), RT_DIALOG), nullptr);
  EXPECT_EQ(sys.GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
  EXPECT_EQ(sys.FindResourceA(module, MAKEINTRESOURCEA(128), RT_GROUP_ICON), nullptr);
  EXPECT_EQ(sys.GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_TYPE_NOT_FOUND));
  EXPECT_EQ(sys.LoadIconA(module, MAKEINTRESOURCEA(128)), nullptr);
}

TEST(SimResources, ExtendedTemplateReadsFieldByField) {
  SimDesktop desktop;
  ASSERT_TRUE(desktop.LoadResFile(SIM_FIXTURE_RES));
  std::optional<SimDialogTemplate> t = desktop.DialogTemplate(7);
  ASSERT_TRUE(t.has_value());
  EXPECT_TRUE(t->extended);
  EXPECT_EQ(t->style, 0x96CA00C4u);
  EXPECT_EQ(t->exStyle, 0x00040080u);
  EXPECT_EQ(std::vector<int>({t->x, t->y, t->cx, t->cy}), std::vector<int>({10, 20, 100, 40}));
  EXPECT_TRUE(t->menu.IsAbsent());
  EXPECT_TRUE(t->windowClass.IsAbsent());
  EXPECT_EQ(t->title, u"Fixture");
  EXPECT_EQ(t->pointSize, 9);
  EXPECT_EQ(t->weight, 400);
  EXPECT_EQ(t->italic, 0);
  EXPECT_EQ(t->charset, 1);
  EXPECT_EQ(t->typeface, u"굴림");

  struct Item {
    DWORD id;
    const char* cls;
    std::u16string text;
    DWORD style, exStyle;
    int x, y, cx, cy;
  } items[] = {
      {300, "BUTTON", u"Hidden", 0x40010000, 0, 1, 2, 30, 10},
      {301, "BUTTON", u"Disabled", 0x58010000, 0, 1, 12, 30, 10},
      {302, "STATIC", u"", 0x50021000, 0, 2, 1, 121, 13},
      {303, "EDIT", u"", 0x50810080, 0, 6, 40, 67, 12},
      {304, "BUTTON", u"보이는", 0x50010003, 0, 6, 22, 63, 10},
      {305, "BUTTON", u"&Go", 0x50010000, 0x00020000, 78, 39, 25, 13},
      {306, "COMBOBOX", u"", 0x40210003, 0, 125, 30, 28, 60},
  };
  ASSERT_EQ(t->items.size(), std::size(items));
  for (std::size_t i = 0; i < std::size(items); ++i) {
    SCOPED_TRACE(items[i].id);
    const SimDialogItem& got = t->items[i];
    EXPECT_EQ(got.id, items[i].id);
    // windres writes class names where rc.exe writes the class numbers.
    EXPECT_EQ(got.ClassName(), items[i].cls);
    EXPECT_EQ(got.text.name, items[i].text);
    EXPECT_EQ(got.style, items[i].style);
    EXPECT_EQ(got.exStyle, items[i].exStyle);
    EXPECT_EQ(std::vector<int>({got.x, got.y, got.cx, got.cy}),
              std::vector<int>({items[i].x, items[i].y, items[i].cx, items[i].cy}));
    EXPECT_TRUE(got.creationData.empty());
  }

  std::optional<SimDialogTemplate> plain = desktop.DialogTemplate(8);
  ASSERT_TRUE(plain.has_value());
  EXPECT_FALSE(plain->extended);
  EXPECT_EQ(plain->style, 0x80C00000u);
  ASSERT_EQ(plain->items.size(), 1u);
  EXPECT_EQ(plain->items[0].id, 1u);
  EXPECT_EQ(plain->items[0].text.name, u"OK");
  EXPECT_EQ(plain->items[0].style, 0x50010001u);
}

// Every cut of the data is refused, and nothing past the cut is read: each
// cut is its own exactly sized copy, so AddressSanitizer sees any overrun.
TEST(SimResources, TruncatedDataIsRefusedWithoutReadingPastIt) {
  std::vector<BYTE> file = ReadFile(SIM_FIXTURE_RES);
  std::optional<std::vector<SimResource>> all = SimParseResFile(file.data(), file.size());
  ASSERT_TRUE(all.has_value());
  const SimResource* dialog = FindEntry(*all, 5, 7);
  ASSERT_NE(dialog, nullptr);
  for (std::size_t cut = 0; cut < dialog->data.size(); ++cut) {
    std::unique_ptr<BYTE[]> exact(new BYTE[cut]);
    std::copy(dialog->data.begin(), dialog->data.begin() + static_cast<std::ptrdiff_t>(cut),
              exact.get());
    EXPECT_FALSE(SimParseDialogTemplate(exact.get(), cut).has_value()) << "cut at " << cut;
  }
  for (std::size_t cut = 1; cut < file.size(); cut += 3) {
    std::unique_ptr<BYTE[]> exact(new BYTE[cut]);
    std::copy(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(cut), exact.get());
    std::optional<std::vector<SimResource>> some = SimParseResFile(exact.get(), cut);
    // A cut between entries leaves the entries before it; only the padding
    // after the last entry's data may be missing from a whole file.
    if (some && some->size() == all->size()) {
      EXPECT_GT(cut, file.size() - 4);
    }
  }
}

// A dialog procedure that records what it is given. Procedures carry no
// context of their own, so the one test that runs points `active` at its recorder.
struct Recorder {
  static Recorder* active;
  std::vector<SimMessage> calls;
  INT_PTR initResult = TRUE;
  bool visibleDuringInit = true;
  SimDesktop* desktop = nullptr;

  static INT_PTR CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Recorder* self = active;
    self->calls.push_back({msg, wParam, lParam});
    if (msg == WM_INITDIALOG) {
      self->visibleDuringInit = self->desktop->IsWindowVisible(hwnd) != FALSE;
      return self->initResult;
    }
    return msg == WM_COMMAND ? TRUE : FALSE;
  }
};
Recorder* Recorder::active = nullptr;

class SimDialog : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(desktop.LoadResFile(SIM_FIXTURE_RES));
    desktop.SetDialogBaseUnits(8, 16);
    recorder.desktop = &desktop;
    Recorder::active = &recorder;
  }
  void TearDown() override { Recorder::active = nullptr; }
  HWND Create() {
    return sys.CreateDialogParamA(sys.GetModuleHandleA(nullptr), MAKEINTRESOURCEA(7), nullptr,
                                  &Recorder::Proc, 1234);
  }
  std::vector<SimMessage> Commands() const {
    std::vector<SimMessage> out;
    for (const SimMessage& c : recorder.calls)
      if (c.msg == WM_COMMAND) out.push_back(c);
    return out;
  }

  SimDesktop desktop;
  WinSys& sys = desktop;
  Recorder recorder;
};

TEST_F(SimDialog, IsBuiltFromItsTemplateAndInitialised) {
  HWND dlg = Create();
  ASSERT_NE(dlg, nullptr);
  HWND edit = sys.GetDlgItem(dlg, 303);
  ASSERT_EQ(recorder.calls.size(), 1u);
  EXPECT_EQ(recorder.calls[0], (SimMessage{WM_INITDIALOG, reinterpret_cast<WPARAM>(edit), 1234}));
  EXPECT_FALSE(recorder.visibleDuringInit);
  EXPECT_TRUE(sys.IsWindowVisible(dlg));
  // The first visible, enabled control with a tab stop has the focus.
  EXPECT_EQ(sys.GetFocus(), edit);
  EXPECT_EQ(desktop.Dialog(), dlg);
  EXPECT_EQ(desktop.TopLevelWindows().front(), dlg);
  EXPECT_EQ(desktop.ClassName(dlg), "#32770");
  EXPECT_EQ(desktop.WindowText(dlg), "Fixture");

  HWND check = sys.GetDlgItem(dlg, 304);
  EXPECT_EQ(desktop.ClassName(check), "Button");
  EXPECT_EQ(SimUtf8FromCp949(desktop.WindowText(check)), "보이는");
  EXPECT_TRUE(sys.IsChild(dlg, check));
  EXPECT_FALSE(sys.IsChild(check, dlg));
  EXPECT_FALSE(sys.IsWindowVisible(sys.GetDlgItem(dlg, 306)));
  EXPECT_EQ(sys.GetDlgItem(dlg, 999), nullptr);

  // Pixels from dialog units at 8 x 16: the template's size is the client area.
  RECT r;
  ASSERT_TRUE(sys.GetClientRect(dlg, &r));
  EXPECT_EQ(std::vector<LONG>({r.left, r.top, r.right, r.bottom}),
            std::vector<LONG>({0, 0, 200, 80}));
  ASSERT_TRUE(sys.GetClientRect(sys.GetDlgItem(dlg, 302), &r));  // sunken: 1-pixel edge
  EXPECT_EQ(std::vector<LONG>({r.right, r.bottom}), std::vector<LONG>({240, 24}));
  POINT p = {0, 0};
  ASSERT_TRUE(sys.ClientToScreen(dlg, &p));  // at (20, 40), inside a 3-pixel frame
  EXPECT_EQ(std::vector<LONG>({p.x, p.y}), std::vector<LONG>({23, 43}));
  p = {1, 1};
  ASSERT_TRUE(sys.ClientToScreen(sys.GetDlgItem(dlg, 302), &p));
  EXPECT_EQ(std::vector<LONG>({p.x, p.y}), std::vector<LONG>({23 + 4 + 1 + 1, 43 + 2 + 1 + 1}));
}

TEST_F(SimDialog, InitialisationReturningFalseLeavesTheFocus) {
  recorder.initResult = FALSE;
  HWND dlg = Create();
  ASSERT_NE(dlg, nullptr);
  EXPECT_EQ(sys.GetFocus(), nullptr);
}

TEST_F(SimDialog, ControlsBehaveAsTheBuiltInClasses) {
  HWND dlg = Create();
  HWND check = sys.GetDlgItem(dlg, 304);
  HWND combo = sys.GetDlgItem(dlg, 306);
  HWND edit = sys.GetDlgItem(dlg, 303);

  EXPECT_EQ(sys.SendMessageA(check, BM_GETCHECK, 0, 0), BST_UNCHECKED);
  sys.SendMessageA(check, BM_SETCHECK, BST_CHECKED, 0);
  EXPECT_EQ(sys.SendMessageA(check, BM_GETCHECK, 0, 0), BST_CHECKED);
  // A click takes the focus, toggles the box and then tells the dialog.
  EXPECT_TRUE(desktop.Click(check));
  EXPECT_EQ(desktop.CheckState(check), BST_UNCHECKED);
  EXPECT_EQ(sys.GetFocus(), check);
  EXPECT_EQ(Commands(), (std::vector<SimMessage>{{WM_COMMAND, MAKEWPARAM(304, BN_CLICKED),
                                                  reinterpret_cast<LPARAM>(check)}}));
  // Hidden and disabled buttons take no clicks.
  EXPECT_FALSE(desktop.ClickDlgItem(dlg, 300));
  EXPECT_FALSE(desktop.ClickDlgItem(dlg, 301));
  EXPECT_EQ(Commands().size(), 1u);

  char buffer[16] = {};
  EXPECT_EQ(sys.SendMessageA(combo, CB_GETCURSEL, 0, 0), CB_ERR);
  EXPECT_EQ(sys.SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("CRT")), 0);
  EXPECT_EQ(sys.SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("VT")), 1);
  EXPECT_EQ(sys.SendMessageA(combo, CB_GETCOUNT, 0, 0), 2);
  EXPECT_EQ(sys.SendMessageA(combo, CB_SETCURSEL, 1, 0), 1);
  EXPECT_EQ(sys.SendMessageA(combo, CB_GETLBTEXT, 1, reinterpret_cast<LPARAM>(buffer)), 2);
  EXPECT_STREQ(buffer, "VT");
  // An index that names no entry clears the selection.
  EXPECT_EQ(sys.SendMessageA(combo, CB_SETCURSEL, 3, 0), CB_ERR);
  EXPECT_EQ(sys.SendMessageA(combo, CB_GETCURSEL, 0, 0), CB_ERR);
  EXPECT_EQ(sys.SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(-1), 0), CB_ERR);
  EXPECT_EQ(sys.SendMessageA(combo, CB_GETLBTEXT, 2, reinterpret_cast<LPARAM>(buffer)), CB_ERR);

  EXPECT_TRUE(sys.SetDlgItemTextA(dlg, 303, "typed"));
  EXPECT_EQ(sys.SendMessageA(edit, WM_GETTEXT, 4, reinterpret_cast<LPARAM>(buffer)), 3);
  EXPECT_STREQ(buffer, "typ");
  EXPECT_EQ(sys.SendMessageA(edit, WM_GETTEXTLENGTH, 0, 0), 5);
  EXPECT_TRUE(sys.SetWindowTextA(dlg, "Quorlin V.780"));
  EXPECT_EQ(desktop.WindowText(dlg), "Quorlin V.780");

  // Messages the procedure leaves go to the dialog manager.
  HICON icon = SimDesktop::IconFor(128);
  sys.SendMessageA(dlg, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
  EXPECT_EQ(desktop.WindowIcon(dlg, true), icon);
  EXPECT_EQ(desktop.WindowIcon(dlg, false), nullptr);
  EXPECT_EQ(desktop.Sent(dlg).back().msg, static_cast<UINT>(WM_SETICON));
}

TEST_F(SimDialog, DestroyingTellsTheProcedureAndTakesTheControls) {
  HWND dlg = Create();
  HWND edit = sys.GetDlgItem(dlg, 303);
  ASSERT_TRUE(sys.SetTimer(dlg, 1, 50, nullptr));
  ASSERT_TRUE(sys.DestroyWindow(dlg));
  EXPECT_EQ(recorder.calls.back().msg, static_cast<UINT>(WM_NCDESTROY));
  EXPECT_EQ(recorder.calls[recorder.calls.size() - 2].msg, static_cast<UINT>(WM_DESTROY));
  EXPECT_FALSE(sys.IsWindow(dlg));
  EXPECT_FALSE(sys.IsWindow(edit));
  EXPECT_EQ(sys.GetFocus(), nullptr);
  EXPECT_TRUE(desktop.Timers().empty());
  EXPECT_EQ(desktop.Dialog(), nullptr);
  // Another program's windows are not ours to destroy.
  HWND frame = desktop.AddWindow(SimDesktop::kCrtFrame);
  EXPECT_FALSE(sys.DestroyWindow(frame));
  EXPECT_TRUE(sys.IsWindow(frame));
}

// Translates, filters and dispatches as a dialog's modal loop would.
void RunLoop(WinSys& sys, HWND dlg) {
  MSG msg;
  while (sys.GetMessageA(&msg, nullptr, 0, 0) > 0)
    if (!sys.IsDialogMessageA(dlg, &msg)) {
      sys.TranslateMessage(&msg);
      sys.DispatchMessageA(&msg);
    }
}

TEST_F(SimDialog, TheLoopTakesPostedMessagesBeforeInputAndTranslatesKeys) {
  HWND dlg = Create();
  HWND edit = sys.GetDlgItem(dlg, 303);
  desktop.PressKey('A');
  ASSERT_TRUE(sys.PostMessageA(dlg, WM_USER, 7, 0));

  MSG msg;
  ASSERT_TRUE(sys.GetMessageA(&msg, nullptr, 0, 0));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER));
  ASSERT_TRUE(sys.GetMessageA(&msg, nullptr, 0, 0));
  EXPECT_EQ(std::vector<UINT_PTR>({msg.message, msg.wParam}),
            std::vector<UINT_PTR>({WM_KEYDOWN, 'A'}));
  EXPECT_EQ(msg.hwnd, edit);  // input goes to the focus
  sys.TranslateMessage(&msg);
  ASSERT_TRUE(sys.GetMessageA(&msg, nullptr, 0, 0));
  EXPECT_EQ(std::vector<UINT_PTR>({msg.message, msg.wParam}),
            std::vector<UINT_PTR>({WM_CHAR, 'a'}));  // before the key's release
  sys.DispatchMessageA(&msg);
  EXPECT_EQ(desktop.WindowText(edit), "a");
  ASSERT_TRUE(sys.GetMessageA(&msg, nullptr, 0, 0));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_KEYUP));
  EXPECT_FALSE(sys.GetMessageA(&msg, nullptr, 0, 0));  // empty: the loop ends

  // The idle hook can feed the loop.
  int fed = 0;
  desktop.OnIdle([&] {
    if (fed == 2) return false;
    ++fed;
    desktop.TypeChar(0xB0);
    return true;
  });
  RunLoop(sys, dlg);
  EXPECT_EQ(desktop.WindowText(edit), "a\xB0\xB0");
  desktop.TypeChar(0x08);
  RunLoop(sys, dlg);
  EXPECT_EQ(desktop.WindowText(edit), "a");  // a double-byte character goes whole
}

TEST_F(SimDialog, DialogKeysBecomeCommands) {
  HWND dlg = Create();
  HWND go = sys.GetDlgItem(dlg, 305);
  desktop.PressKey(VK_RETURN);
  desktop.PressKey(VK_ESCAPE);
  desktop.TypeChar('g');  // in the edit box: a character, no access letter
  RunLoop(sys, dlg);
  HWND edit = sys.GetDlgItem(dlg, 303);
  std::vector<SimMessage> expected = {
      {WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0},
      {WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0},
      {WM_COMMAND, MAKEWPARAM(303, EN_CHANGE), reinterpret_cast<LPARAM>(edit)}};
  EXPECT_EQ(Commands(), expected);
  EXPECT_EQ(desktop.WindowText(sys.GetDlgItem(dlg, 303)), "g");

  // Once a button has the focus, a bare letter presses the button it names,
  // and Enter presses the focused button.
  sys.SetFocus(sys.GetDlgItem(dlg, 304));
  desktop.TypeChar('G');
  desktop.PressKey(VK_RETURN);
  RunLoop(sys, dlg);
  expected.push_back({WM_COMMAND, MAKEWPARAM(305, BN_CLICKED), reinterpret_cast<LPARAM>(go)});
  expected.push_back({WM_COMMAND, MAKEWPARAM(305, BN_CLICKED), reinterpret_cast<LPARAM>(go)});
  EXPECT_EQ(Commands(), expected);
  EXPECT_EQ(sys.GetFocus(), go);

  // The system's close becomes a posted cancel command.
  desktop.SystemClose(dlg);
  RunLoop(sys, dlg);
  expected.push_back({WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0});
  EXPECT_EQ(Commands(), expected);
}

// PeekMessageA takes what GetMessageA would, or leaves it; when nothing is
// posted and no input waits, both give WM_PAINT for a window with an update
// region until it is painted, then WM_TIMER for a timer that is due, once
// however long it fell behind.
TEST_F(SimDialog, LookingWithoutWaitingGivesPaintingAndTimersLast) {
  HWND dlg = Create();
  HWND edit = sys.GetDlgItem(dlg, 303);
  MSG msg;
  EXPECT_FALSE(sys.PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  ASSERT_TRUE(sys.SetTimer(dlg, 1, 50, nullptr));
  RECT a = {1, 2, 10, 20}, b = {5, 1, 30, 8};
  ASSERT_TRUE(sys.InvalidateRect(dlg, &a, FALSE));
  ASSERT_TRUE(sys.InvalidateRect(dlg, &b, TRUE));
  EXPECT_FALSE(sys.InvalidateRect(nullptr, nullptr, TRUE));  // would repaint the whole desktop
  EXPECT_FALSE(sys.InvalidateRect(desktop.AddWindow("Other"), nullptr, TRUE));
  EXPECT_EQ(sys.GetQueueStatus(QS_ALLINPUT), static_cast<DWORD>(MAKELONG(QS_PAINT, QS_PAINT)));
  desktop.Advance(500);
  desktop.PressKey('A');
  sys.PostMessageA(dlg, WM_USER, 7, 0);
  const DWORD all = QS_POSTMESSAGE | QS_KEY | QS_PAINT | QS_TIMER;
  EXPECT_EQ(HIWORD(sys.GetQueueStatus(QS_ALLINPUT)), all);
  EXPECT_EQ(HIWORD(sys.GetQueueStatus(QS_TIMER | QS_SENDMESSAGE)), QS_TIMER);

  auto peek = [&](UINT remove) {
    msg = MSG();
    EXPECT_TRUE(sys.PeekMessageA(&msg, nullptr, 0, 0, remove));
    return std::vector<UINT_PTR>({reinterpret_cast<UINT_PTR>(msg.hwnd), msg.message, msg.wParam});
  };
  using Seen = std::vector<UINT_PTR>;
  auto h = [](HWND w) { return reinterpret_cast<UINT_PTR>(w); };
  EXPECT_EQ(peek(PM_NOREMOVE), (Seen{h(dlg), WM_USER, 7}));
  EXPECT_EQ(peek(PM_REMOVE), (Seen{h(dlg), WM_USER, 7}));
  EXPECT_EQ(peek(PM_NOREMOVE), (Seen{h(edit), WM_KEYDOWN, 'A'}));
  EXPECT_EQ(peek(PM_REMOVE), (Seen{h(edit), WM_KEYDOWN, 'A'}));
  EXPECT_EQ(peek(PM_REMOVE), (Seen{h(edit), WM_KEYUP, 'A'}));
  EXPECT_EQ(peek(PM_REMOVE), (Seen{h(dlg), WM_PAINT, 0}));
  EXPECT_EQ(peek(PM_REMOVE), (Seen{h(dlg), WM_PAINT, 0}));  // until painted
  ASSERT_EQ(desktop.UpdateRegion(dlg).has_value(), true);
  EXPECT_TRUE(desktop.UpdateErases(dlg));
  PAINTSTRUCT ps;
  sys.BeginPaint(dlg, &ps);
  sys.EndPaint(dlg, &ps);
  EXPECT_EQ(std::vector<LONG>(
                {ps.rcPaint.left, ps.rcPaint.top, ps.rcPaint.right, ps.rcPaint.bottom, ps.fErase}),
            std::vector<LONG>({1, 1, 30, 20, TRUE}));
  EXPECT_FALSE(desktop.UpdateRegion(dlg).has_value());
  EXPECT_EQ(peek(PM_NOREMOVE), (Seen{h(dlg), WM_TIMER, 1}));
  EXPECT_EQ(peek(PM_REMOVE), (Seen{h(dlg), WM_TIMER, 1}));
  EXPECT_FALSE(sys.PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));  // one for 500 ms behind
  EXPECT_EQ(sys.GetQueueStatus(QS_ALLINPUT), 0u);

  // The next period starts when the message is taken, in GetMessageA's loop too.
  desktop.Advance(49);
  EXPECT_FALSE(sys.GetMessageA(&msg, nullptr, 0, 0));
  desktop.Advance(1);
  ASSERT_TRUE(sys.GetMessageA(&msg, nullptr, 0, 0));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_TIMER));
  EXPECT_TRUE(desktop.FireTimer(dlg, 1));  // a period of its own
  EXPECT_FALSE(sys.PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));

  // A filter leaves what it does not name; the idle hook can feed a look.
  sys.PostMessageA(dlg, WM_USER, 8, 0);
  EXPECT_FALSE(sys.PeekMessageA(&msg, nullptr, WM_KEYDOWN, WM_KEYUP, PM_REMOVE));
  desktop.OnIdle([&] {
    desktop.TypeChar('z');
    desktop.OnIdle(nullptr);
    return true;
  });
  ASSERT_TRUE(sys.PeekMessageA(&msg, nullptr, WM_KEYDOWN, WM_CHAR, PM_REMOVE));
  EXPECT_EQ(std::vector<UINT_PTR>({msg.message, msg.wParam}),
            std::vector<UINT_PTR>({WM_CHAR, 'z'}));
  EXPECT_EQ(peek(PM_REMOVE), (Seen{h(dlg), WM_USER, 8}));

  // The quit comes back to the loop that looks for it.
  sys.PostQuitMessage(3);
  EXPECT_EQ(peek(PM_NOREMOVE), (Seen{0, WM_QUIT, 3}));
  EXPECT_FALSE(sys.GetMessageA(&msg, nullptr, 0, 0));
  EXPECT_EQ(std::vector<UINT_PTR>({msg.message, msg.wParam}), std::vector<UINT_PTR>({WM_QUIT, 3}));
}

// Another program's send waits until our thread looks at its queue at or
// after the moment it was sent, and is answered by the window's procedure.
TEST_F(SimDialog, SendsFromAnotherProgramAreAnsweredWhenTheThreadNextLooks) {
  HWND dlg = Create();
  HWND edit = sys.GetDlgItem(dlg, 303);
  sys.SetWindowTextA(edit, "typed");
  char first[16] = {}, second[16] = {};
  DWORD start = desktop.Now();
  std::size_t early = desktop.SendFromAnotherProgram(edit, WM_GETTEXT, sizeof first,
                                                     reinterpret_cast<LPARAM>(first), start);
  std::size_t late = desktop.SendFromAnotherProgram(edit, WM_GETTEXT, sizeof second,
                                                    reinterpret_cast<LPARAM>(second), start + 300);
  EXPECT_FALSE(desktop.AnswerTo(early).answered);

  desktop.Advance(100);
  EXPECT_EQ(HIWORD(sys.GetQueueStatus(QS_ALLINPUT)), QS_SENDMESSAGE);
  EXPECT_FALSE(desktop.AnswerTo(early).answered);  // the status does not handle it
  MSG msg;
  EXPECT_FALSE(sys.PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(sys.GetQueueStatus(QS_ALLINPUT), 0u);
  SimAnswer answer = desktop.AnswerTo(early);
  EXPECT_TRUE(answer.answered);
  EXPECT_EQ(answer.result, 5);
  EXPECT_EQ(answer.answeredAt - answer.sentAt, 100u);
  EXPECT_STREQ(first, "typed");
  EXPECT_FALSE(desktop.AnswerTo(late).answered);

  desktop.Advance(250);
  EXPECT_FALSE(sys.GetMessageA(&msg, nullptr, 0, 0));
  EXPECT_EQ(desktop.AnswerTo(late).answeredAt - desktop.AnswerTo(late).sentAt, 50u);
  EXPECT_STREQ(second, "typed");
}

TEST_F(SimDialog, TimersFireOnRequestAndMessageBoxesAreAnsweredInOrder) {
  HWND dlg = Create();
  ASSERT_TRUE(sys.SetTimer(dlg, 1, 50, nullptr));
  DWORD start = desktop.Now();
  EXPECT_TRUE(desktop.FireTimer(dlg, 1, 3));
  EXPECT_EQ(desktop.Now(), start + 150);
  EXPECT_FALSE(desktop.FireTimer(dlg, 2));
  int ticks = 0;
  for (const SimMessage& c : recorder.calls)
    if (c.msg == WM_TIMER && c.wParam == 1) ++ticks;
  EXPECT_EQ(ticks, 3);

  // The box's own loop keeps the timer going while it is open.
  desktop.OnMessageBox([&](const SimEvent& box) {
    desktop.FireTimer(dlg, 1);
    return box.value == MB_OK ? IDOK : IDCANCEL;
  });
  std::string text = SimCp949FromUtf8("하나도 없는데?");
  EXPECT_EQ(sys.MessageBoxA(dlg, text.c_str(), "Quorlin", MB_OK), IDOK);
  sys.SetFocus(sys.GetDlgItem(dlg, 303));
  EXPECT_EQ(sys.MessageBoxA(nullptr, "x", nullptr, MB_ICONEXCLAMATION), IDCANCEL);

  EXPECT_EQ(desktop.Events({SimEvent::kMessageBox, SimEvent::kSetFocus, SimEvent::kSetTimer}),
            (std::vector<SimEvent>{
                SimEvent::SetTimer(dlg, 1, 50), SimEvent::MessageBox(dlg, text, "Quorlin", MB_OK),
                SimEvent::SetFocus(sys.GetDlgItem(dlg, 303)),
                SimEvent::MessageBox(nullptr, "x", "Error", MB_ICONEXCLAMATION)}));
  EXPECT_EQ(desktop.Now(), start + 250);
  EXPECT_EQ(sys.GetLastActivePopup(dlg), dlg);
  desktop.SetLastActivePopup(dlg, sys.GetDlgItem(dlg, 305));
  EXPECT_EQ(sys.GetLastActivePopup(dlg), sys.GetDlgItem(dlg, 305));
}

}  // namespace

namespace {

// ---------------------------------------------------------------------------
// The context menu, popup menus and monitors (sim_menu.cpp)

std::vector<SimMessage> ContextMenus(const std::vector<SimMessage>& calls) {
  std::vector<SimMessage> out;
  for (const SimMessage& c : calls)
    if (c.msg == WM_CONTEXTMENU) out.push_back(c);
  return out;
}

// A right-click on a control without a menu of its own reaches the dialog as
// WM_CONTEXTMENU naming the control, at the pointer on the screen; the edit
// control shows its own. The context-menu key and Shift+F10 do the same for
// the focus, with the point (-1, -1); F10 alone makes no menu.
TEST_F(SimDialog, RightClicksAndMenuKeysMakeContextMenus) {
  HWND dlg = Create();
  HWND edit = sys.GetDlgItem(dlg, 303), button = sys.GetDlgItem(dlg, 305);
  HWND strip = sys.GetDlgItem(dlg, 302);
  auto screen = [&](HWND hwnd, POINT p) {
    sys.ClientToScreen(hwnd, &p);
    return MAKELPARAM(p.x, p.y);
  };
  desktop.RightClick(button, {3, 4});
  desktop.RightClick(strip, {5, 6});
  desktop.RightClick(dlg, {7, 8});
  desktop.RightClick(edit, {1, 1});
  RunLoop(sys, dlg);
  EXPECT_EQ(ContextMenus(recorder.calls),
            (std::vector<SimMessage>{
                {WM_CONTEXTMENU, reinterpret_cast<WPARAM>(button), screen(button, {3, 4})},
                {WM_CONTEXTMENU, reinterpret_cast<WPARAM>(strip), screen(strip, {5, 6})},
                {WM_CONTEXTMENU, reinterpret_cast<WPARAM>(dlg), screen(dlg, {7, 8})}}));
  EXPECT_EQ(desktop.EditMenusShown(edit), 1);

  recorder.calls.clear();
  sys.SetFocus(edit);
  desktop.PressKey(VK_APPS);
  RunLoop(sys, dlg);  // input goes to the focus as it is when the loop takes it
  sys.SetFocus(button);
  desktop.PressKey(VK_APPS);
  desktop.SysKeyDown(VK_F10);
  desktop.SysKeyUp(VK_F10);
  desktop.KeyDown(VK_SHIFT);
  desktop.SysKeyDown(VK_F10);
  desktop.SysKeyUp(VK_F10);
  desktop.KeyUp(VK_SHIFT);
  RunLoop(sys, dlg);
  EXPECT_EQ(desktop.EditMenusShown(edit), 2);
  const SimMessage byKey = {WM_CONTEXTMENU, reinterpret_cast<WPARAM>(button), -1};
  EXPECT_EQ(ContextMenus(recorder.calls), (std::vector<SimMessage>{byKey, byKey}));
  EXPECT_EQ(sys.GetKeyState(VK_SHIFT), 0);
  desktop.SetKeyDown(VK_SHIFT, true);
  EXPECT_LT(sys.GetKeyState(VK_SHIFT), 0);
}

// A popup shows its items as built, checked, greyed, separators and a
// submenu; the hook's choice comes back with TPM_RETURNCMD, or is posted to
// the owner as WM_COMMAND without it. Destroying a menu takes its submenus.
TEST_F(SimDialog, PopupMenusShowTheirItemsAndReturnTheChoice) {
  HWND dlg = Create();
  HMENU sub = sys.CreatePopupMenu();
  ASSERT_TRUE(sys.AppendMenuA(sub, MF_STRING, 20, "inner"));
  HMENU menu = sys.CreatePopupMenu();
  ASSERT_TRUE(sys.AppendMenuA(menu, MF_STRING | MF_CHECKED, 10, "ticked"));
  ASSERT_TRUE(sys.AppendMenuA(menu, MF_SEPARATOR, 0, nullptr));
  ASSERT_TRUE(sys.AppendMenuA(menu, MF_STRING | MF_GRAYED, 11, "grey"));
  ASSERT_TRUE(sys.AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), "more"));
  EXPECT_EQ(desktop.LiveMenus(), 2u);

  desktop.OnPopupMenu([](const SimPopup& p) { return p.items[0].id; });
  EXPECT_EQ(sys.TrackPopupMenu(menu, TPM_RETURNCMD, 30, 40, 0, dlg, nullptr), 10);
  std::vector<SimPopup> popups = desktop.Popups();
  ASSERT_EQ(popups.size(), 1u);
  EXPECT_EQ(popups[0].owner, dlg);
  EXPECT_EQ(std::vector<LONG>({popups[0].at.x, popups[0].at.y}), std::vector<LONG>({30, 40}));
  const std::vector<SimMenuItem>& items = popups[0].items;
  ASSERT_EQ(items.size(), 4u);
  EXPECT_TRUE(items[0].checked && !items[0].grayed && items[0].text == "ticked");
  EXPECT_TRUE(items[1].separator);
  EXPECT_TRUE(items[2].grayed && !items[2].checked && items[2].id == 11u);
  ASSERT_EQ(items[3].submenu.size(), 1u);
  EXPECT_EQ(items[3].submenu[0].text, "inner");
  EXPECT_EQ(items[3].submenu[0].id, 20u);

  recorder.calls.clear();
  desktop.OnPopupMenu([](const SimPopup&) { return UINT_PTR{20}; });
  EXPECT_EQ(sys.TrackPopupMenu(menu, 0, 0, 0, 0, dlg, nullptr), TRUE);
  RunLoop(sys, dlg);
  EXPECT_EQ(Commands(), (std::vector<SimMessage>{{WM_COMMAND, 20, 0}}));
  desktop.OnPopupMenu(nullptr);
  EXPECT_EQ(sys.TrackPopupMenu(menu, TPM_RETURNCMD, 0, 0, 0, dlg, nullptr), 0);

  EXPECT_TRUE(sys.DestroyMenu(menu));
  EXPECT_EQ(desktop.LiveMenus(), 0u);
  EXPECT_FALSE(sys.DestroyMenu(sub));
  EXPECT_FALSE(sys.AppendMenuA(menu, MF_STRING, 12, "late"));
  EXPECT_FALSE(sys.TrackPopupMenu(menu, TPM_RETURNCMD, 0, 0, 0, dlg, nullptr));
}

// A window's monitor is the one that holds most of it; one off every monitor
// gets the nearest, the primary or none, as asked.
// What the subclass procedures of a test saw, by their data.
struct SubclassLog {
  std::vector<std::string> seen;
};

// The last procedure put in sees a message first and hands it on to the one
// put in before it, down to the control's own, which does the work; taking
// one out, the first put in, say, leaves the others where they were.
TEST_F(SimDialog, SubclassesSeeMessagesLastPutFirstAndGoOneByOne) {
  HWND dlg = Create();
  HWND edit = sys.GetDlgItem(dlg, 303);
  static SimDesktop* active = nullptr;
  active = &desktop;
  struct Proc {
    static LRESULT CALLBACK Hand(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                 DWORD_PTR data) {
      auto* log = reinterpret_cast<SubclassLog*>(data);
      if (msg == WM_SETTEXT) log->seen.push_back("hand " + std::to_string(id));
      return active->DefSubclassProc(hwnd, msg, wParam, lParam);
    }
    static LRESULT CALLBACK Keep(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                 DWORD_PTR data) {
      auto* log = reinterpret_cast<SubclassLog*>(data);
      if (msg != WM_SETTEXT) return active->DefSubclassProc(hwnd, msg, wParam, lParam);
      log->seen.push_back("keep " + std::to_string(id));
      return TRUE;
    }
  };
  SubclassLog log;
  auto data = reinterpret_cast<DWORD_PTR>(&log);
  ASSERT_TRUE(sys.SetWindowSubclass(edit, &Proc::Hand, 1, data));
  ASSERT_TRUE(sys.SetWindowSubclass(edit, &Proc::Hand, 2, data));
  sys.SendMessageA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("one"));
  EXPECT_EQ(log.seen, (std::vector<std::string>{"hand 2", "hand 1"}));
  EXPECT_EQ(desktop.WindowText(edit), "one");

  // The first put in goes; the second and a third put in after it stay.
  ASSERT_TRUE(sys.SetWindowSubclass(edit, &Proc::Keep, 3, data));
  ASSERT_TRUE(sys.RemoveWindowSubclass(edit, &Proc::Hand, 1));
  EXPECT_FALSE(sys.RemoveWindowSubclass(edit, &Proc::Hand, 1));
  log.seen.clear();
  sys.SendMessageA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("two"));
  EXPECT_EQ(log.seen, (std::vector<std::string>{"keep 3"}));
  EXPECT_EQ(desktop.WindowText(edit), "one");

  ASSERT_TRUE(sys.RemoveWindowSubclass(edit, &Proc::Keep, 3));
  log.seen.clear();
  sys.SendMessageA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("three"));
  EXPECT_EQ(log.seen, (std::vector<std::string>{"hand 2"}));
  EXPECT_EQ(desktop.WindowText(edit), "three");
  active = nullptr;
}

// The framework's subclassed window: while subclassed its WindowProc sees the
// window's messages; taken out, it leaves a procedure that another part of
// the program put in after it in place, and the window works as before.
TEST_F(SimDialog, AWindowUnsubclassedLeavesAProcedurePutInAfterIt) {
  HWND dlg = Create();
  HWND edit = sys.GetDlgItem(dlg, 303);
  struct Hiding : CSubclassedWnd {
    explicit Hiding(WinSys& sys) : CSubclassedWnd(sys) {}
    std::vector<UINT> seen;
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override {
      seen.push_back(msg);
      if (msg == WM_SETTEXT) return TRUE;  // keeps the window's text as it is
      return DefWindowProc(msg, wParam, lParam);
    }
  } hiding(sys);
  static SimDesktop* active = nullptr;
  static int later = 0;
  active = &desktop;
  later = 0;
  struct Later {
    static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                 DWORD_PTR) {
      if (msg == WM_SETTEXT) ++later;
      return active->DefSubclassProc(hwnd, msg, wParam, lParam);
    }
  };

  ASSERT_TRUE(hiding.SubclassWindow(edit));
  EXPECT_FALSE(hiding.SubclassWindow(edit));
  ASSERT_TRUE(sys.SetWindowSubclass(edit, &Later::Proc, 9, 0));
  sys.SendMessageA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("hidden"));
  EXPECT_EQ(later, 1);
  EXPECT_EQ(hiding.seen, std::vector<UINT>{WM_SETTEXT});
  EXPECT_EQ(desktop.WindowText(edit), "");

  hiding.UnsubclassWindow();
  EXPECT_FALSE(hiding.IsSubclassed());
  sys.SendMessageA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("shown"));
  EXPECT_EQ(later, 2);
  EXPECT_EQ(hiding.seen, std::vector<UINT>{WM_SETTEXT});
  EXPECT_EQ(desktop.WindowText(edit), "shown");
  ASSERT_TRUE(sys.RemoveWindowSubclass(edit, &Later::Proc, 9));
  active = nullptr;
}

TEST(SimMonitors, AWindowsMonitorHoldsMostOfIt) {
  SimDesktop desktop;
  WinSys& sys = desktop;
  desktop.SetMonitors(
      {{{0, 0, 1024, 768}, {0, 0, 1024, 738}}, {{1024, 0, 2048, 768}, {1024, 40, 2048, 768}}});
  HWND w = desktop.AddWindow("Any");
  auto workOf = [&](HMONITOR m) {
    MONITORINFO info = {};
    info.cbSize = sizeof info;
    EXPECT_TRUE(sys.GetMonitorInfoA(m, &info));
    return std::vector<LONG>({info.rcWork.left, info.rcWork.top, info.rcWork.right,
                              info.rcWork.bottom, static_cast<LONG>(info.dwFlags)});
  };
  const std::vector<LONG> first = {0, 0, 1024, 738, MONITORINFOF_PRIMARY};
  const std::vector<LONG> second = {1024, 40, 2048, 768, 0};
  struct Case {
    RECT rect;
    DWORD flags;
    const std::vector<LONG>* work;  // null: no monitor
  } cases[] = {
      {{900, 10, 1300, 200}, MONITOR_DEFAULTTONULL, &second},  // mostly on the second
      {{800, 10, 1100, 200}, MONITOR_DEFAULTTONULL, &first},
      {{3000, 10, 3100, 200}, MONITOR_DEFAULTTONULL, nullptr},
      {{3000, 10, 3100, 200}, MONITOR_DEFAULTTOPRIMARY, &first},
      {{3000, 10, 3100, 200}, MONITOR_DEFAULTTONEAREST, &second},
      {{-500, 10, -100, 200}, MONITOR_DEFAULTTONEAREST, &first},
  };
  for (const Case& c : cases) {
    desktop.SetWindowRect(w, c.rect);
    HMONITOR m = sys.MonitorFromWindow(w, c.flags);
    if (c.work == nullptr) {
      EXPECT_EQ(m, nullptr);
    } else {
      EXPECT_EQ(workOf(m), *c.work) << c.rect.left;
    }
  }
  MONITORINFO info = {};
  info.cbSize = sizeof info;
  EXPECT_FALSE(sys.GetMonitorInfoA(reinterpret_cast<HMONITOR>(0x1234), &info));
}

}  // namespace
