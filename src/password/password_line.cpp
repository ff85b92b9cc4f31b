// The password line.
//
// The box never holds the password itself, only the marks: what another
// program reads of it, copies out of it, measures, or shows by taking its
// password character away is what the screen shows anyway.
#include "password/password_line.h"

#include <cstdio>

#include "base/resource.h"
#include "base/text.h"
#include "base/texts.h"

namespace {

constexpr char kCtrlV = 0x16;
constexpr std::size_t kMarkBytes = sizeof texts::kPasswordMark - 1;

}  // namespace

void PasswordLine::Start() { m_box.SubclassWindow(m_dialog.GetDlgItem(IDC_INPUT).m_hWnd); }

// The box is emptied first, so that it holds the line's marks alone. Without
// its own procedure in front, the box's paste would show the clipboard's text
// in it: the line does not start then.
void PasswordLine::Begin() {
  if (!m_busy.TakesCommands() || Hides() || !m_box.IsSubclassed()) return;
  m_dialog.SetDlgItemText(IDC_INPUT, "");
  m_hiding = true;
  m_dialog.GetDlgItem(IDC_INPUT).SetFocus();
}

// A new text empties the box's undo too, so that no mark comes back.
void PasswordLine::End() {
  if (!Hides()) return;
  m_dialog.SetDlgItemText(IDC_INPUT, "");
  m_hiding = false;
}

// A character goes out as always and shows in the box as a mark, put there by
// the program: the character itself never reaches the box. A lead byte
// waiting for its trail byte shows nothing yet. Ctrl+V and Shift+Insert paste
// instead of being relayed. Control characters (Backspace among them) and
// keys go on as always, the caret at the end first, so that Backspace takes
// the last mark as the terminals take the last character.
bool PasswordLine::TakeInput(MSG* msg) {
  WinSys& sys = m_dialog.Sys();
  if (msg->message == WM_KEYDOWN && msg->wParam == VK_INSERT && sys.GetKeyState(VK_SHIFT) < 0 &&
      sys.GetKeyState(VK_CONTROL) >= 0) {
    PasteLine();
    return true;
  }
  if (msg->message != WM_CHAR) return false;
  m_typing.KeepInTypingBox(msg);
  HWND box = msg->hwnd;
  sys.SendMessageA(box, EM_SETSEL, 0, -1);
  sys.SendMessageA(box, EM_SETSEL, static_cast<WPARAM>(-1), -1);
  WPARAM code = msg->wParam;
  if (code == kCtrlV) {
    PasteLine();
    return true;
  }
  if (code < 0x20 || code == 0x7F) return false;
  m_typing.RelayCharacter(code);
  if (!m_typing.WaitsForTrailByte()) ShowMarks(1);
  return true;
}

// Characters go out as typed ones do, one UTF-16 unit each to every receiving
// terminal; a surrogate pair is one character, and one mark. A lead byte typed
// before and not completed goes nowhere. A line longer than the box has room
// for marks is refused whole: nothing goes out.
void PasswordLine::PasteLine() {
  if (!m_busy.TakesCommands() || !Hides()) return;
  WinSys& sys = m_dialog.Sys();
  m_busy.Begin(Busy::Activity::kReadingClipboard);
  // A clipboard with no text to be had sends nothing and says nothing.
  WCHAR* text = m_paste.ReadClipboard(false);
  if (text == nullptr) {
    m_busy.End();
    return;
  }
  m_typing.ForgetLeadByte();
  std::size_t units = 0;
  std::size_t characters = 0;
  for (; text[units] != 0 && text[units] != '\r' && text[units] != '\n'; ++units)
    if (!text::IsLowSurrogate(text[units]) || units == 0 || !text::IsHighSurrogate(text[units - 1]))
      ++characters;
  std::size_t room = RoomForMarks();
  if (characters > room) {
    m_busy.End();
    sys.LocalFree(text);
    char refusal[128];
    std::snprintf(refusal, sizeof refusal, texts::kPasswordTooLongFormat, static_cast<int>(room));
    m_dialog.MessageBox(refusal);
    m_dialog.GetDlgItem(IDC_INPUT).SetFocus();
    return;
  }
  m_busy.Become(Busy::Activity::kPasting);
  std::size_t typed = TypeLine(text, units);
  m_busy.End();
  sys.LocalFree(text);
  if (m_dialog.IsEnded()) return;
  CWnd box = m_dialog.GetDlgItem(IDC_INPUT);
  box.SendMessage(EM_SETSEL, 0, -1);
  box.SendMessage(EM_SETSEL, static_cast<WPARAM>(-1), -1);
  ShowMarks(typed);
  box.SetFocus();
}

// Every 50 ms the window's messages are handled, so that a long line holds
// nothing still and Escape, "&X" or the system's close stop it between two
// characters; then the marks are those of the characters that went out.
// Meanwhile the busy state keeps every button, the menu and typed input from
// acting; the title's look may mark a terminal closed, and the next character
// goes, as a typed one does, to those that receive then. How many characters
// went out.
std::size_t PasswordLine::TypeLine(const WCHAR* line, std::size_t units) {
  constexpr DWORD kLookMs = 50;
  WinSys& sys = m_dialog.Sys();
  DWORD looked = sys.GetTickCount();
  std::size_t characters = 0;
  for (std::size_t i = 0; i < units; ++i) {
    bool pairStarts = text::StartsPair(line + i);
    m_typing.RelayUnit(line[i]);
    if (pairStarts) m_typing.RelayUnit(line[++i]);
    ++characters;
    if (sys.GetTickCount() - looked < kLookMs) continue;
    if (!m_dialog.PumpWaitingMessages() || m_busy.Stopped()) break;
    looked = sys.GetTickCount();
  }
  return characters;
}

// The box's limit less what it holds, in bytes of the code page, which is
// what a mark takes in a box that keeps its text as such bytes.
std::size_t PasswordLine::RoomForMarks() {
  CWnd box = m_dialog.GetDlgItem(IDC_INPUT);
  auto limit = static_cast<std::size_t>(box.SendMessage(EM_GETLIMITTEXT));
  auto held = static_cast<std::size_t>(box.SendMessage(WM_GETTEXTLENGTH));
  return held < limit ? (limit - held) / kMarkBytes : 0;
}

// At the caret, which the callers have put at the end; no undo of it.
void PasswordLine::ShowMarks(std::size_t count) {
  if (count == 0) return;
  WinSys& sys = m_dialog.Sys();
  char* marks = static_cast<char*>(sys.LocalAlloc(LMEM_FIXED, count * kMarkBytes + 1));
  if (marks == nullptr) return;
  for (std::size_t i = 0; i < count * kMarkBytes; ++i)
    marks[i] = texts::kPasswordMark[i % kMarkBytes];
  marks[count * kMarkBytes] = 0;
  m_dialog.GetDlgItem(IDC_INPUT).SendMessage(EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(marks));
  sys.LocalFree(marks);
}

LRESULT PasswordLine::TypingBox::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_PASTE:
      // Ctrl+V that reached the box, its menu's "붙여넣기", a middle click. A
      // paste asked for by another program does nothing.
      if (m_line.Hides() && !Sys().InSendMessage()) m_line.PasteLine();
      return 0;
    case WM_MBUTTONDOWN:
      // Windows' edit does nothing on the middle button, Wine's pastes: the
      // password line pastes on both, and outside it the click does nothing.
      if (m_line.Hides()) m_line.PasteLine();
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
      if (m_line.Hides()) return 0;
      break;
    default: break;
  }
  return DefWindowProc(msg, wParam, lParam);
}
