// The main dialog: a thin shell that owns the parts of the program, routes the
// window's messages to them, and keeps the dialog's own controls (the search's
// check box and hidden terminal type, always-on-top, minimise, the homepage).
#pragma once

#include "base/busy.h"
#include "framework.h"
#include "menu/terminal_menu.h"
#include "password/password_line.h"
#include "paste/paste.h"
#include "script/script_run.h"
#include "search/terminal_search.h"
#include "settings/settings.h"
#include "terminals/terminal_list.h"
#include "title/title_strip.h"
#include "typing/typing.h"

class CQuorlinDlg : public CDialog {
public:
  explicit CQuorlinDlg(WinSys& sys, CWnd* pParent = nullptr);
  // A run from a script, with its plan and where it reports.
  CQuorlinDlg(WinSys& sys, const script::Plan& plan, script::Console& console);
  ~CQuorlinDlg() override;

  BOOL PreTranslateMessage(MSG* pMsg) override;
  // How a run from a script ended.
  int RunStatus() const { return m_run.Status(); }

protected:
  // Start and end
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void DoDataExchange(CDataExchange* pDX) override;
  const MessageMap* GetMessageMap() const override;

private:
  CQuorlinDlg(WinSys& sys, CWnd* pParent, const script::Plan* plan, script::Console* console);

  // Start and end
  void OnExit();
  void SaveTerminalType();

  // Closing the terminals.
  void OnCloseTargets();
  void CloseTerminal(HWND frame);

  // Routed to the parts.
  void OnFind() { m_search.OnFind(); }
  void OnSelchangeTerminalType() { m_search.OnSelchange(); }
  void OnPaste() { m_paste.OnPaste(); }
  void OnContextMenu(HWND clicked, POINT screen) { m_menu.OnContextMenu(clicked, screen); }
  void OnTimer(UINT_PTR nIDEvent);
  void OnRun() { m_run.Go(); }

  // The window: painting, dragging, minimising, topmost, homepage.
  void OnPaint();
  HICON OnQueryDragIcon();
  void OnLButtonDown(UINT nFlags, POINT point);
  void OnMinimize();
  void OnAlwaysOnTop();
  void OnVisibleOnly();
  void OnHomepage();
  void OnDpiChanged(UINT dpi, const RECT& suggested);
  void UndoToggle(int id);
  void PaintFrame(CDC& dc);
  void PaintMinimised(CDC& dc);

  // The parts, each made with those it needs, in this order.
  Settings m_settings;
  Busy m_busy;
  TerminalList m_terminals;
  TitleStrip m_title;
  TerminalSearch m_search;
  Typing m_typing;
  Paste m_paste;
  PasswordLine m_password;
  TerminalMenu m_menu;
  script::Run m_run;

  // The dialog's own control, by data exchange (the search's two are its own).
  BOOL m_alwaysOnTop;
  HICON m_hIcon;
};
