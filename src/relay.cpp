// The terminal relay: finding the terminals, relaying keys and typed
// characters to them, and closing them.
#include "relay.h"

#include <cstdio>

#include "code_page.h"
#include "quorlin_dlg.h"
#include "texts.h"

using relay::kPressLParam;
using relay::kReleaseLParam;

// ---------------------------------------------------------------------------
// The search

void CQuorlinDlg::OnFind() {
  if (m_paste.running) return;
  UpdateData(TRUE);
  FindTargets();

  INT_PTR found = m_terminals.Count();
  if (found == 0) {
    MessageBox(texts::kFoundNone);
  } else {
    char text[256];
    int n = std::snprintf(text, sizeof text, texts::kFoundFormat, static_cast<int>(found));
    std::size_t at = n > 0 ? static_cast<std::size_t>(n) : 0;
    auto add = [&](const char* format, INT_PTR count) {
      if (count == 0 || at >= sizeof text) return;
      int wrote = std::snprintf(text + at, sizeof text - at, format, static_cast<int>(count));
      if (wrote > 0) at += static_cast<std::size_t>(wrote);
    };
    INT_PTR leftOut = 0, refused = 0;
    for (const TerminalRecord& t : m_terminals) {
      if (t.leftOut)
        ++leftOut;
      else if (t.state == TerminalState::kRefused)
        ++refused;
    }
    add(texts::kFoundLeftOutFormat, leftOut);
    add(texts::kFoundRefusedFormat, refused);
    MessageBox(text);
  }
  GetDlgItem(IDC_INPUT).SetFocus();
}

void CQuorlinDlg::FindTargets() {
  if (m_activeTerminalType == 0)
    m_terminals.Search(m_visibleOnly != FALSE);
  else
    m_terminals.SearchNothing();
  UpdateTitleText();
}

void CQuorlinDlg::BroadcastToViews(UINT message, WPARAM wParam, LPARAM lParam) {
  if (m_terminals.PostToReceivers(message, wParam, lParam)) UpdateTitleText();
}

// ---------------------------------------------------------------------------
// Keys and characters

BOOL CQuorlinDlg::PreTranslateMessage(MSG* pMsg) {
  UINT message = pMsg->message;
  // Typed input during a paste would land in the middle of its text, or start
  // something else: it is dropped, but for Escape, which stops the paste.
  // System keys pass, but for F10, so that Alt+F4 and Alt+X still end the
  // dialog.
  if (m_paste.running &&
      ((message >= WM_KEYDOWN && message <= WM_DEADCHAR) || IsRelayedPress(*pMsg))) {
    if (message == WM_KEYDOWN && pMsg->wParam == VK_ESCAPE) StopPaste();
    return TRUE;
  }
  // The context-menu key and Shift+F10 open Quorlin's menu wherever the focus
  // is, the typing box included, before the control's own menu could.
  if (HandleMenuKey(pMsg)) return TRUE;
  if (HidesPasswordLine() && TakePasswordInput(pMsg)) return TRUE;
  if (IsRelayedPress(*pMsg)) {
    BroadcastToViews(WM_KEYDOWN, pMsg->wParam, kPressLParam);
    BroadcastToViews(WM_KEYUP, pMsg->wParam, kReleaseLParam);
    if (pMsg->wParam == VK_RETURN) SetDlgItemText(IDC_INPUT, "");
    if (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_ESCAPE) EndPasswordLine();
    return TRUE;
  }
  if (message == WM_KEYDOWN || message == WM_KEYUP || message == WM_CHAR) KeepInTypingBox(pMsg);
  if (message == WM_CHAR) RelayCharacter(pMsg->wParam);
  return CDialog::PreTranslateMessage(pMsg);
}

// F10 comes as a system key unless Ctrl is held; it is relayed too, and so
// starts nothing in the dialog. With Alt it is the user's own system key.
// Shift+F10 opens Quorlin's own menu.
bool CQuorlinDlg::IsRelayedPress(const MSG& msg) {
  bool press = msg.message == WM_KEYDOWN || (msg.message == WM_SYSKEYDOWN && msg.wParam == VK_F10 &&
                                             (HIWORD(msg.lParam) & KF_ALTDOWN) == 0);
  if (!press || !relay::IsRelayedKey(msg.wParam)) return false;
  return msg.wParam != VK_F10 || Sys().GetKeyState(VK_SHIFT) >= 0;
}

// Typed input for a button or a check box, where a click left the focus,
// would press or toggle it: Space presses the focused button, a bare letter
// the button it marks. It goes to the typing box instead, which takes the
// focus with the first character, so that what is typed shows there. Keys
// that make no character, and releases, move nothing. Alt with a letter
// comes as a system key and still presses its button.
void CQuorlinDlg::KeepInTypingBox(MSG* pMsg) {
  CWnd input = GetDlgItem(IDC_INPUT);
  pMsg->hwnd = input.m_hWnd;
  if (pMsg->message == WM_CHAR && Sys().GetFocus() != input.m_hWnd) input.SetFocus();
}

// A character goes out as its UTF-16 unit, which the system gives an ANSI
// terminal as the bytes of its own code page: what arrives depends neither on
// the keyboard language of our thread nor on the terminal's kind. The typing
// box gets a double-byte character as its two bytes; they are joined here. A
// lead byte that the next character does not complete goes nowhere, and that
// character goes out as itself.
void CQuorlinDlg::RelayCharacter(WPARAM code) {
  WinSys& sys = Sys();
  if (m_pendingLeadByte != 0) {
    BYTE lead = m_pendingLeadByte;
    m_pendingLeadByte = 0;
    if (WCHAR unit = JoinDoubleByte(sys, lead, code)) {
      BroadcastCharacter(unit);
      return;
    }
  }
  if (code <= 0xFF && sys.IsDBCSLeadByte(static_cast<BYTE>(code))) {
    m_pendingLeadByte = static_cast<BYTE>(code);
    return;
  }
  BroadcastCharacter(UnitOfByte(sys, code));
}

void CQuorlinDlg::BroadcastCharacter(WCHAR unit) {
  if (m_terminals.PostToReceivers(WM_CHAR, unit, kPressLParam, true)) UpdateTitleText();
}

// ---------------------------------------------------------------------------
// Closing the terminals

void CQuorlinDlg::OnCloseTargets() {
  if (m_paste.running) return;
  if (m_activeTerminalType != 0) {
    AfxMessageBox(texts::kCloseWrongType);
    return;
  }
  if (m_terminals.CheckClosed()) UpdateTitleText();
  if (m_terminals.Count() == 0) {
    AfxMessageBox(texts::kCloseNothingFound);
    return;
  }
  if (m_terminals.ReceivingCount() == 0) {
    AfxMessageBox(texts::kNoReceiver);
    return;
  }
  // One pass for each receiving view, to the frame it was found in, in the
  // order of the search. A frame that is gone, or whose handle the system has
  // since given to a window of another program, is no terminal now: its pass,
  // with its pauses, is left out.
  // Taken by position: a message another program sends meanwhile may start a
  // search, which refills the list.
  for (INT_PTR i = 0; i < m_terminals.Count(); ++i) {
    const TerminalRecord& t = m_terminals[i];
    if (t.Receives() && TerminalList::IsTerminalFrame(Sys(), t.Frame())) CloseTerminal(t.Frame());
  }
}

// A terminal that does not answer within the time limit is given up. Its
// WM_DESTROY still reaches it when it wakes, as the system delivers a message
// whose send timed out; WM_CLOSE is posted to come after it, so that the
// terminal handles both and is not left half torn down.
void CQuorlinDlg::CloseTerminal(HWND frame) {
  WinSys& sys = Sys();
  DWORD_PTR ignored = 0;
  sys.Sleep(relay::kClosePauseMs);
  bool answered = sys.SendMessageTimeoutA(frame, WM_DESTROY, 0, 0, SMTO_ABORTIFHUNG,
                                          relay::kCloseSendTimeoutMs, &ignored) != 0;
  sys.Sleep(relay::kClosePauseMs);
  if (answered)
    sys.SendMessageTimeoutA(frame, WM_CLOSE, 0, 0, SMTO_ABORTIFHUNG, relay::kCloseSendTimeoutMs,
                            &ignored);
  else
    sys.PostMessageA(frame, WM_CLOSE, 0, 0);
}
