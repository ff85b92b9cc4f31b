// The main dialog: its whole state and every handler of the program.
#pragma once

#include <cstddef>

#include "choose_dlg.h"
#include "framework.h"
#include "groups.h"
#include "resource.h"
#include "terminal_list.h"

class PasteRelay;
struct PasteRun;

// A paste while it goes out: what its thread and the dialog's share, and how
// much of the text the bar over the frame's bottom edge shows as gone out.
struct PasteProgress {
  bool running = false;
  PasteRun* run = nullptr;  // while its thread runs (paste.cpp)
  bool stopped = false;     // by the user while the clipboard is read
  bool shown = false;       // the bar is drawn
  std::size_t sent = 0;     // UTF-16 units of the text
  std::size_t length = 0;
};

class CQuorlinDlg;

// The typing box, whose messages pass through the program from the dialog's
// start. Its own paste never puts into it a text that no terminal got: in the
// password line it types the clipboard's first line to the terminals, outside
// it it does nothing. While the line hides, its copying, cutting, clearing and
// undoing do nothing, so that it keeps exactly the marks of what went out.
class CTypingBox : public CSubclassedWnd {
public:
  CTypingBox(WinSys& sys, CQuorlinDlg& dialog) : CSubclassedWnd(sys), m_dialog(dialog) {}

protected:
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
  CQuorlinDlg& m_dialog;
};

class CQuorlinDlg : public CDialog {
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
  // The typing box hands its own paste to the password line.
  friend class CTypingBox;

  // Handlers, by subsystem.

  // Start and end
  void OnExit();
  void OnSelchangeTerminalType();
  void SaveTerminalType();

  // Terminal relay
  void OnFind();
  void OnPaste();
  void OnCloseTargets();
  // The pause after each line of the next pastes, kept as the setting.
  void OnPastePacing(DWORD ms);

  // The password line: until the next Enter or Escape the typing box holds a
  // mark for each character relayed and nothing of the characters themselves.
  void OnPasswordLine();
  bool HidesPasswordLine() const { return m_passwordLine; }
  // In the password line: the clipboard's text up to its first line end,
  // typed into every receiving terminal, with a mark for each character.
  void PastePasswordLine();

  // The menu of terminals
  void OnContextMenu(HWND clicked, POINT screen);
  void OpenTerminalMenu(POINT screen);
  void OnTerminalMenuCommand(UINT_PTR id);
  void FlipReceiving(INT_PTR index);
  void OnAllReceive();
  void OnTile();
  void OnBringToFront();
  void OnFlash();
  void OnChooseByTitle();
  void ChooseByPattern(const CArray<FrameTitle>& titles, const char* pattern);
  void OnGroupCommand(UINT_PTR id);
  void OnPasteVariables();

  // Presentation
  void OnTimer(UINT_PTR nIDEvent);
  void AnimateTitle();
  void OnPaint();
  HICON OnQueryDragIcon();
  void OnLButtonDown(UINT nFlags, POINT point);
  void OnMinimize();
  void OnAlwaysOnTop();
  void OnVisibleOnly();
  void OnHomepage();

  // The search without its report: the list emptied, then filled by the
  // walk while the active terminal type is 0.
  void FindTargets();
  // Posts the message to every receiving view of the last search, in list
  // order, and returns at once; a failed post is passed over.
  void BroadcastToViews(UINT message, WPARAM wParam, LPARAM lParam);
  bool HandleMenuKey(const MSG* pMsg);
  HMENU BuildTerminalMenu();
  void AppendTerminalItems(HMENU menu);
  void AppendChooseItems(HMENU menu);
  void ReadFoundTitles(CArray<FrameTitle>& titles);
  void KeepAbove();
  void UpdateTitleText();
  bool IsRelayedPress(const MSG& msg);
  void KeepInTypingBox(MSG* pMsg);
  void EndPasswordLine();
  bool TakePasswordInput(MSG* pMsg);
  void ShowMarks(std::size_t count);
  void AppendTypingItems(HMENU menu);
  void OnTypingCommand(UINT_PTR id);
  void RelayCharacter(WPARAM code);
  void BroadcastCharacter(WCHAR unit);
  void CloseTerminal(HWND frame);
  // The clipboard's text, read where its owner's delay holds nothing up; with
  // `showFailures`, a box tells why when there is none.
  WCHAR* ReadClipboardForPaste(bool showFailures);
  void RelayPaste(PasteRelay& paste);
  bool MakeOwnTexts(const WCHAR* text, CArray<const WCHAR*>& texts);
  bool ConfirmOwnTexts(const CArray<const WCHAR*>& texts);
  void StopPaste();
  void UndoToggle(int id);
  void ShowPasteProgress(std::size_t sent, std::size_t length);
  void HidePasteProgress();
  RECT FrameRect();
  RECT PasteBarRect();
  void PaintFrame(CDC& dc);
  void PaintMinimised(CDC& dc);
  void DrawTitle(COLORREF color);

  // The dialog's state, in declaration order.

  // The terminals the last search found, and who of them receives.
  TerminalList m_terminals;
  int m_activeTerminalType;
  int m_titleRed;
  int m_titleGreen;
  int m_titleBlue;
  double m_redAngle;
  double m_greenAngle;
  double m_blueAngle;
  BOOL m_visibleOnly;
  int m_terminalType;
  HICON m_hIcon;
  BOOL m_alwaysOnTop;
  // A typed lead byte of a double-byte character, waiting for its trail byte
  // so that both go to each terminal together; 0 when none is waiting.
  BYTE m_pendingLeadByte;
  // The paste going out, while one does: the buttons, the check boxes and
  // typed input do nothing until it is over.
  PasteProgress m_paste;
  // A Shift+F10 opened the menu: its release is not the dialog's.
  bool m_menuKeyF10;
  // The title as the strip and the window show it.
  char m_titleText[32];
  // The pause after each line of a paste, in ms; 0 pastes in one go. The
  // setting "PasteLinePause".
  DWORD m_pasteLinePause;
  // The typing box's own procedure, and whether it hides a password line.
  CTypingBox m_typingBox;
  bool m_passwordLine;
  // The title's ticks since the receivers were last looked at.
  int m_ticksSinceCheck;
  // The pattern that choosing by title last took, for the box's next opening.
  char m_choosePattern[groups::kPatternSize];
  // The groups as the menu lists them, by its commands' order.
  CArray<groups::Group> m_menuGroups;
  // "&Paste" gives each receiving terminal its own text: the setting
  // "PasteVariables".
  bool m_pasteVariables;
};
