// The main dialog: a thin shell that owns the parts of the program, routes the
// window's messages to them, and keeps the dialog's own controls (the search's
// check box and hidden terminal type, always-on-top, minimise, the homepage).
#pragma once

#include "base/busy.h"
#include "framework.h"
#include "menu/terminal_menu.h"
#include "password/password_line.h"
#include "paste/paste.h"
#include "settings/settings.h"
#include "terminals/terminal_list.h"
#include "terminals/terminal_types.h"
#include "title/title_strip.h"
#include "typing/typing.h"

class CQuorlinDlg : public CDialog, private TerminalTypeOwner {
public:
  explicit CQuorlinDlg(WinSys& sys, CWnd* pParent = nullptr);
  ~CQuorlinDlg() override;

  BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
  // Start and end
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void DoDataExchange(CDataExchange* pDX) override;
  const MessageMap* GetMessageMap() const override;

private:
  // Start and end
  void OnExit();
  void OnSelchangeTerminalType();
  void SaveTerminalType();
  // The hidden list's entries past the template's "CRT": the other types' labels.
  void ListTerminalTypes();
  // The menu's type submenu.
  int ActiveType() const override { return m_activeTerminalType; }
  void ChooseType(int index) override;

  // The terminals: the search and its report, closing them.
  void OnFind();
  void OnCloseTargets();
  void CloseTerminal(HWND frame);
  // The search without its report: the list emptied, then filled by the
  // walk for the active terminal type; a type that the list names not finds
  // nothing.
  void FindTargets();

  // Routed to the parts.
  void OnPaste() { m_paste.OnPaste(); }
  void OnContextMenu(HWND clicked, POINT screen) { m_menu.OnContextMenu(clicked, screen); }
  void OnTimer(UINT_PTR nIDEvent);

  // The window: painting, dragging, minimising, topmost, homepage.
  void OnPaint();
  HICON OnQueryDragIcon();
  void OnLButtonDown(UINT nFlags, POINT point);
  void OnMinimize();
  void OnAlwaysOnTop();
  void OnVisibleOnly();
  void OnHomepage();
  void UndoToggle(int id);
  void PaintFrame(CDC& dc);
  void PaintMinimised(CDC& dc);

  // The parts, each made with those it needs, in this order.
  Settings m_settings;
  TerminalTypes m_types;
  Busy m_busy;
  TerminalList m_terminals;
  TitleStrip m_title;
  Typing m_typing;
  Paste m_paste;
  PasswordLine m_password;
  TerminalMenu m_menu;

  // The dialog's own controls, by data exchange.
  BOOL m_visibleOnly;
  int m_terminalType;
  BOOL m_alwaysOnTop;
  // The terminal type that the search and "&Close" act for.
  int m_activeTerminalType;
  HICON m_hIcon;
};
