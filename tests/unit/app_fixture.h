// The program on a simulated desktop: the desktop holds Quorlin's own compiled
// resources (template 102 and the rest), an application object is attached to
// it, and the main dialog is built and created, so OnInitDialog has run and
// the dialog is the application's main window.
//
// A test drives the dialog as the user would (desktop.ClickDlgItem(Dialog(),
// id), desktop.SystemClose(Dialog()), keys queued with desktop.PressKey and
// handled by RunQueue), or calls its public handlers directly.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "framework.h"
#include "quorlin_dlg.h"
#include "sim_desktop.h"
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
    dlg->OnFind();
    ASSERT_EQ(dlg->m_targetViews.GetSize(), n);
    desktop.ClearEvents();
  }

  // Members in this order: the dialog goes before the application, the
  // application before the desktop.
  SimDesktop desktop;
  WinSys& sys = desktop;
  CWinApp app;
  std::unique_ptr<CQuorlinDlg> dlg;
  std::vector<SimDesktop::Terminal> terminals;  // made by FindNewTerminals
  std::vector<HWND> views;                      // their views, in search order
};
