// The program on a simulated desktop: the desktop holds Quorlin's own compiled
// resources (template 102 and the rest), an application object is attached to
// it, and the main dialog is built and created, so OnInitDialog has run and
// the dialog is the application's main window.
//
// A test drives the dialog as the user would (Click(id), a menu's command
// chosen with Choose, desktop.SystemClose(Dialog()), keys queued with
// desktop.PressKey and handled by RunQueue) and reads what it shows: the
// title, the menu, message boxes, what the terminals received.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/quorlin_dlg.h"
#include "framework.h"
#include "sim_desktop.h"
#include "test_helpers.h"
#include "winsys.h"

// Everything is public, so that tables of cases can drive a fixture they are given.
class AppFixture : public ::testing::Test {
public:
  void SetUp() override {
    ASSERT_TRUE(desktop.LoadResFile(QUORLIN_RES_FILE)) << QUORLIN_RES_FILE;
    Arrange();
    app.Attach(sys, desktop.Instance());
    Start();
  }

  // Runs before the application is attached and the dialog is built: the
  // place for a stored setting, the module's file name, windows already open.
  virtual void Arrange() {}

  // Builds the dialog (reading the setting) and creates its window; a dialog
  // made before is destroyed first, without passing through an end path.
  void Start() {
    app.m_pMainWnd = nullptr;
    dlg.reset();
    dlg = std::make_unique<CQuorlinDlg>(sys, nullptr);
    app.m_pMainWnd = dlg.get();
    ASSERT_TRUE(dlg->Create());
    ASSERT_NE(dlg->m_hWnd, nullptr);
  }

  HWND Dialog() const { return dlg->m_hWnd; }
  HWND Item(int id) { return desktop.GetDlgItem(dlg->m_hWnd, id); }
  void Click(int id) { ASSERT_TRUE(desktop.ClickDlgItem(dlg->m_hWnd, id)) << "control " << id; }

  // Takes and handles what waits for our thread, posted messages first, then
  // input, as the dialog's modal loop does: the dialog's filter, then
  // translation and dispatch. Returns when nothing is left, or once the
  // dialog has ended.
  void RunQueue() {
    MSG msg;
    while (!dlg->IsEnded() && sys.GetMessageA(&msg, nullptr, 0, 0) > 0) {
      bool forDialog =
          Dialog() != nullptr && (msg.hwnd == Dialog() || sys.IsChild(Dialog(), msg.hwnd));
      if (forDialog && dlg->PreTranslateMessage(&msg)) continue;
      sys.TranslateMessage(&msg);
      sys.DispatchMessageA(&msg);
    }
  }

  // A right-click on `where`, and `id` chosen from the menu it opens (0:
  // none); the menu as it was shown.
  SimPopup RightClick(HWND where, UINT_PTR id = 0, POINT at = {3, 4}) {
    std::size_t before = desktop.Popups().size();
    desktop.OnPopupMenu([id](const SimPopup&) { return id; });
    desktop.RightClick(where, at);
    RunQueue();
    std::vector<SimPopup> popups = desktop.Popups();
    EXPECT_EQ(popups.size(), before + 1) << "no menu opened";
    return popups.size() > before ? popups.back() : SimPopup();
  }
  // The menu of terminals opened on the dialog's body, `id` chosen from it.
  SimPopup Choose(UINT_PTR id) { return RightClick(Dialog(), id); }
  // The menu's items as Describe gives them.
  std::vector<std::string> Items() { return Describe(RightClick(Dialog()).items); }
  // The terminal's item chosen, by its place in the menu from 0.
  void Flip(int terminal) { Choose(ID_TERMINAL_FIRST + static_cast<UINT_PTR>(terminal)); }
  // How many terminal items the menu shows.
  int MenuTerminals() {
    int n = 0;
    for (const SimMenuItem& i : RightClick(Dialog()).items)
      if (i.id >= ID_TERMINAL_FIRST && i.id <= ID_TERMINAL_LAST) ++n;
    return n;
  }

  // "&FIND" clicked, its report answered; the report's text.
  std::string Find() {
    std::size_t before = desktop.MessageBoxes().size();
    Click(IDC_FIND);
    std::vector<SimEvent> boxes = desktop.MessageBoxes();
    EXPECT_EQ(boxes.size(), before + 1) << "no report";
    return boxes.size() > before ? boxes.back().text : std::string();
  }

  // The views that the relay reaches, in the order it posts to them: F12
  // pressed, and the windows its press was posted to, whether they took it
  // or not. The posts stay in the log.
  std::vector<HWND> Receivers() {
    std::size_t from = desktop.Events().size();
    MSG key = {Item(IDC_INPUT), WM_KEYDOWN, VK_F12, 0, 0, {}};
    dlg->PreTranslateMessage(&key);
    std::vector<HWND> out;
    const std::vector<SimEvent>& log = desktop.Events();
    for (std::size_t i = from; i < log.size(); ++i)
      if (log[i].kind == SimEvent::kPost && log[i].msg == WM_KEYDOWN &&
          std::find(out.begin(), out.end(), log[i].hwnd) == out.end())
        out.push_back(log[i].hwnd);
    return out;
  }

  // The title as the window shows it.
  std::string Title() { return desktop.WindowText(Dialog()); }

  // n new terminals, in place of those made before, found by a search whose
  // report was answered; the log starts empty.
  void FindNewTerminals(int n) {
    for (const SimDesktop::Terminal& t : terminals) desktop.Destroy(t.frame);
    terminals.clear();
    views.clear();
    for (int i = 0; i < n; ++i) {
      terminals.push_back(desktop.AddTerminal());
      views.push_back(terminals.back().view());
    }
    ASSERT_EQ(Find(), n == 0 ? Cp("하나도 없는데?") : FoundReport(n));
    desktop.ClearEvents();
  }

  // Things the test does while the window waits, each once, at the window's
  // first look at its queue from `at` ms after `start` on, once ActMeanwhile
  // has put them in place (it takes the desktop's idle hook).
  void At(DWORD at, std::function<void()> action) { pending.push_back({at, std::move(action)}); }
  void ActMeanwhile() {
    desktop.OnIdle([this] {
      bool acted = false;
      for (Pending& p : pending) {
        if (p.action && desktop.Now() - start >= p.at) {
          std::function<void()> action = std::move(p.action);
          p.action = nullptr;
          action();
          acted = true;
        }
      }
      return acted;
    });
  }

  // Members in this order: the dialog goes before the application, the
  // application before the desktop.
  SimDesktop desktop;
  WinSys& sys = desktop;
  CWinApp app;
  std::unique_ptr<CQuorlinDlg> dlg;
  std::vector<SimDesktop::Terminal> terminals;  // made by FindNewTerminals
  std::vector<HWND> views;                      // their views, in search order
  struct Pending {
    DWORD at;
    std::function<void()> action;
  };
  std::vector<Pending> pending;  // put by At
  DWORD start = 0;               // set by the test: where At's times count from
};
