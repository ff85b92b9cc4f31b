// The password line: until the next Enter or Escape the typing box holds one
// mark for each character relayed, while every character and key is relayed
// as always, and a password can be pasted into it.
//
// The box never holds the password itself, only the marks: what another
// program reads of it, copies out of it, measures, or shows by taking its
// password character away is what the screen shows anyway.
#include "quorlin_dlg.h"
#include "texts.h"

namespace {

constexpr char kCtrlV = 0x16;

bool IsHighSurrogate(WCHAR unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(WCHAR unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

}  // namespace

// The box is emptied first, so that it holds the line's marks alone. Without
// its own procedure in front, the box's paste would show the clipboard's text
// in it: the line does not start then.
void CQuorlinDlg::OnPasswordLine() {
  if (m_paste.running || HidesPasswordLine() || !m_typingBox.IsSubclassed()) return;
  SetDlgItemText(IDC_INPUT, "");
  m_passwordLine = true;
  GetDlgItem(IDC_INPUT).SetFocus();
}

// A new text empties the box's undo too, so that no mark comes back.
void CQuorlinDlg::EndPasswordLine() {
  if (!HidesPasswordLine()) return;
  SetDlgItemText(IDC_INPUT, "");
  m_passwordLine = false;
}

// Typed input while the line hides. A character goes out as always and shows
// in the box as a mark, put there by the program: the character itself never
// reaches the box. A lead byte waiting for its trail byte shows nothing yet.
// Ctrl+V and Shift+Insert paste instead of being relayed. Control characters
// (Backspace among them) and keys go on as always, the caret at the end
// first, so that Backspace takes the last mark as the terminals take the last
// character.
bool CQuorlinDlg::TakePasswordInput(MSG* pMsg) {
  WinSys& sys = Sys();
  if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_INSERT && sys.GetKeyState(VK_SHIFT) < 0 &&
      sys.GetKeyState(VK_CONTROL) >= 0) {
    PastePasswordLine();
    return true;
  }
  if (pMsg->message != WM_CHAR) return false;
  KeepInTypingBox(pMsg);
  HWND box = pMsg->hwnd;
  sys.SendMessageA(box, EM_SETSEL, 0, -1);
  sys.SendMessageA(box, EM_SETSEL, static_cast<WPARAM>(-1), -1);
  WPARAM code = pMsg->wParam;
  if (code == kCtrlV) {
    PastePasswordLine();
    return true;
  }
  if (code < 0x20 || code == 0x7F) return false;
  RelayCharacter(code);
  if (m_pendingLeadByte == 0) ShowMarks(1);
  return true;
}

// Characters go out as typed ones do, one UTF-16 unit each to every receiving
// terminal; a surrogate pair is one character, and one mark. A lead byte
// typed before and not completed goes nowhere.
void CQuorlinDlg::PastePasswordLine() {
  if (m_paste.running || !HidesPasswordLine()) return;
  WinSys& sys = Sys();
  // A clipboard with no text to be had sends nothing and says nothing.
  WCHAR* text = ReadClipboardForPaste(false);
  if (text == nullptr) return;
  m_pendingLeadByte = 0;
  std::size_t characters = 0;
  for (std::size_t i = 0; text[i] != 0 && text[i] != '\r' && text[i] != '\n'; ++i) {
    BroadcastCharacter(text[i]);
    if (!IsLowSurrogate(text[i]) || i == 0 || !IsHighSurrogate(text[i - 1])) ++characters;
  }
  sys.LocalFree(text);
  CWnd box = GetDlgItem(IDC_INPUT);
  box.SendMessage(EM_SETSEL, 0, -1);
  box.SendMessage(EM_SETSEL, static_cast<WPARAM>(-1), -1);
  ShowMarks(characters);
  box.SetFocus();
}

// At the caret, which the callers have put at the end; no undo of it.
void CQuorlinDlg::ShowMarks(std::size_t count) {
  if (count == 0) return;
  constexpr std::size_t kMarkBytes = sizeof texts::kPasswordMark - 1;
  WinSys& sys = Sys();
  char* marks = static_cast<char*>(sys.LocalAlloc(LMEM_FIXED, count * kMarkBytes + 1));
  if (marks == nullptr) return;
  for (std::size_t i = 0; i < count * kMarkBytes; ++i)
    marks[i] = texts::kPasswordMark[i % kMarkBytes];
  marks[count * kMarkBytes] = 0;
  GetDlgItem(IDC_INPUT).SendMessage(EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(marks));
  sys.LocalFree(marks);
}

LRESULT CTypingBox::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_PASTE:
      // Ctrl+V that reached the box, its menu's "붙여넣기", a middle click. A
      // paste asked for by another program does nothing.
      if (m_dialog.HidesPasswordLine() && !Sys().InSendMessage()) m_dialog.PastePasswordLine();
      return 0;
    case WM_MBUTTONDOWN:
      // Windows' edit does nothing on the middle button, Wine's pastes: the
      // password line pastes on both, and outside it the click does nothing.
      if (m_dialog.HidesPasswordLine()) m_dialog.PastePasswordLine();
      return 0;
    case WM_KEYDOWN:
      // The user's Insert and Delete are relayed and consumed before they
      // reach the box; those that do come from another program, and the box
      // would copy, cut or paste on them by itself, with no message to refuse.
      if (wParam == VK_INSERT || wParam == VK_DELETE) return 0;
      break;
    case WM_COPY:
    case WM_CUT:
    case WM_CLEAR:
    case WM_UNDO:
    case EM_UNDO:
      if (m_dialog.HidesPasswordLine()) return 0;
      break;
    default: break;
  }
  return DefWindowProc(msg, wParam, lParam);
}
