// The password line: the typing box hides what is typed until the next Enter
// or Escape, while every character and key is relayed as always.
#include "quorlin_dlg.h"

namespace {

// The mark Windows password boxes show, U+25CF. It is no single byte of the
// ANSI code page, so it goes to the box as a UTF-16 unit.
constexpr WPARAM kPasswordMark = 0x25CF;

}  // namespace

// The box is emptied first, so that it holds the password alone. The mark is
// set before the box is subclassed: through an ANSI procedure the system would
// make two bytes of it, which the box cannot take.
void CQuorlinDlg::OnPasswordLine() {
  if (m_paste.running || HidesPasswordLine()) return;
  CWnd input = GetDlgItem(IDC_INPUT);
  SetDlgItemText(IDC_INPUT, "");
  Sys().SendMessageW(input.m_hWnd, EM_SETPASSWORDCHAR, kPasswordMark, 0);
  m_typingBox.SubclassWindow(input.m_hWnd);
  input.SetFocus();
}

// Emptied while it still hides: a new text empties the box's undo too, so
// nothing of the password can come back.
void CQuorlinDlg::EndPasswordLine() {
  if (!HidesPasswordLine()) return;
  HWND input = m_typingBox.m_hWnd;
  SetDlgItemText(IDC_INPUT, "");
  m_typingBox.UnsubclassWindow();
  Sys().SendMessageW(input, EM_SETPASSWORDCHAR, 0, 0);
}

// The box's edit control gives its text to any program that asks, and copies
// it to the clipboard, mark or no mark. What our own thread sends passes.
LRESULT CTypingBox::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH:
    case EM_GETLINE:
      if (!Sys().InSendMessage()) break;
      if (msg == WM_GETTEXT && wParam != 0 && lParam != 0) *reinterpret_cast<char*>(lParam) = 0;
      return 0;
    case WM_COPY:
    case WM_CUT: return 0;
    default: break;
  }
  return DefWindowProc(msg, wParam, lParam);
}
