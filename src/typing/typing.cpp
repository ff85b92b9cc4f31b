// Typed keys and characters, relayed to every receiving terminal.
#include "typing/typing.h"

#include "base/code_page.h"
#include "base/resource.h"
#include "typing/keys.h"

bool Typing::IsRelayedPress(const MSG& msg) const {
  bool press = msg.message == WM_KEYDOWN || (msg.message == WM_SYSKEYDOWN && msg.wParam == VK_F10 &&
                                             (HIWORD(msg.lParam) & KF_ALTDOWN) == 0);
  if (!press || !keys::IsRelayedKey(msg.wParam)) return false;
  return msg.wParam != VK_F10 || m_dialog.Sys().GetKeyState(VK_SHIFT) >= 0;
}

void Typing::RelayKey(WPARAM vk) {
  Broadcast(WM_KEYDOWN, vk, keys::kPressLParam, false);
  Broadcast(WM_KEYUP, vk, keys::kReleaseLParam, false);
}

// Typed input for a button or a check box, where a click left the focus,
// would press or toggle it: Space presses the focused button, a bare letter
// the button it marks. It goes to the typing box instead, which takes the
// focus with the first character, so that what is typed shows there. Keys
// that make no character, and releases, move nothing. Alt with a letter
// comes as a system key and still presses its button.
void Typing::KeepInTypingBox(MSG* msg) {
  CWnd input = m_dialog.GetDlgItem(IDC_INPUT);
  msg->hwnd = input.m_hWnd;
  if (msg->message == WM_CHAR && m_dialog.Sys().GetFocus() != input.m_hWnd) input.SetFocus();
}

// A character goes out as its UTF-16 unit, which the system gives an ANSI
// terminal as the bytes of its own code page: what arrives depends neither on
// the keyboard language of our thread nor on the terminal's kind. The typing
// box gets a double-byte character as its two bytes; they are joined here. A
// lead byte that the next character does not complete goes nowhere, and that
// character goes out as itself.
void Typing::RelayCharacter(WPARAM code) {
  WinSys& sys = m_dialog.Sys();
  if (m_pendingLeadByte != 0) {
    BYTE lead = m_pendingLeadByte;
    m_pendingLeadByte = 0;
    if (WCHAR unit = JoinDoubleByte(sys, lead, code)) {
      RelayUnit(unit);
      return;
    }
  }
  if (code <= 0xFF && sys.IsDBCSLeadByte(static_cast<BYTE>(code))) {
    m_pendingLeadByte = static_cast<BYTE>(code);
    return;
  }
  RelayUnit(UnitOfByte(sys, code));
}

void Typing::RelayUnit(WCHAR unit) { Broadcast(WM_CHAR, unit, keys::kPressLParam, true); }

void Typing::Broadcast(UINT message, WPARAM wParam, LPARAM lParam, bool wide) {
  bool changed = m_held.Deliver(m_dialog.Sys());
  struct Lost {
    TerminalId id;
    TerminalState state;
  };
  CArray<Lost> lost;
  DWORD now = m_dialog.Sys().GetTickCount();
  for (const TerminalRecord& r : m_terminals) {
    if (!r.Receives()) continue;
    if (m_held.Holds(r)) {
      m_held.Hold(r, message, wParam, lParam, wide, now);
      continue;
    }
    TerminalList::Posted posted = m_terminals.PostTo(r.id, message, wParam, lParam, wide);
    if (posted == TerminalList::Posted::kFull) m_held.Hold(r, message, wParam, lParam, wide, now);
    TerminalState state = TerminalList::StateAfter(posted);
    if (state != TerminalState::kReceives) lost.Add(Lost{r.id, state});
  }
  for (INT_PTR i = 0; i < lost.GetSize(); ++i) m_terminals.SetStateOf(lost[i].id, lost[i].state);
  if (changed || lost.GetSize() > 0) m_title.Update();
}

void Typing::DeliverHeld() {
  if (m_held.Deliver(m_dialog.Sys())) m_title.Update();
}

int Typing::GiveUpHeld() {
  m_held.Deliver(m_dialog.Sys());
  int givenUp = m_held.GiveUp();
  m_title.Update();
  return givenUp;
}
