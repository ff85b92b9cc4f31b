// Input for our thread: the focus, clicks, keys and characters, and the
// message loop's taking of posted messages and input.
#include <algorithm>

#include "sim_impl.h"
#include "sim_text.h"

namespace {

// The character a key press makes: Shift is not modelled, Ctrl with a letter
// makes its control character (Ctrl+V 0x16).
int CharOfKey(WPARAM vk, bool control) {
  if (vk >= 'A' && vk <= 'Z') return static_cast<int>(control ? vk - 'A' + 1 : vk - 'A' + 'a');
  if (vk >= '0' && vk <= '9') return static_cast<int>(vk);
  switch (vk) {
    case VK_SPACE: return ' ';
    case VK_RETURN: return '\r';
    case VK_TAB: return '\t';
    case VK_ESCAPE: return 0x1B;
    case VK_BACK: return 0x08;
    default: return -1;
  }
}

// A character typed, in the form the loop takes it: a W loop joins a lead
// byte with the trail byte typed after it into one unit; an A loop takes a
// unit as its code page 949 bytes, the trail byte left waiting as input of
// its own. How many entries of the input it took: 0 when `in` stays in the
// input (its trail byte waits), 2 when its trail byte went with it.
template <typename It>
int TakeCharacter(SimQueued& in, It next, It end, bool wide, MSG* msg) {
  if (wide && !in.wide && SimIsLeadByte949(static_cast<BYTE>(in.wParam)) && next != end &&
      next->msg == WM_CHAR && !next->wide) {
    std::u16string unit;
    std::string pair = {static_cast<char>(in.wParam), static_cast<char>(next->wParam)};
    msg->wParam = SimUtf16FromCp949(pair, unit) && unit.size() == 1 ? unit[0] : u'?';
    return 2;
  }
  if (wide || !in.wide || in.wParam < 0x80) return 1;
  std::string bytes = SimCp949FromUtf16(std::u16string(1, static_cast<char16_t>(in.wParam)));
  msg->wParam = static_cast<BYTE>(bytes[0]);
  if (bytes.size() < 2) return 1;
  in.wParam = static_cast<BYTE>(bytes[1]);
  in.wide = false;
  return 0;
}

}  // namespace

// ---------------------------------------------------------------------------
// The focus

HWND SimDesktop::Focus() const { return m->Find(m->focus) != nullptr ? m->focus : nullptr; }

HWND SimDesktop::SetFocus(HWND hwnd) {
  HWND previous = Focus();
  if (hwnd != nullptr) {
    SimWindow* w = m->Find(hwnd);
    if (w == nullptr) {
      m->Fail(ERROR_INVALID_WINDOW_HANDLE);
      SimEvent e = SimEvent::SetFocus(hwnd);
      e.error = ERROR_INVALID_WINDOW_HANDLE;
      m->Log(e);
      return nullptr;
    }
    if (!m->Ours(*w)) {
      // Only windows of the calling thread take the focus from it.
      SimEvent e = SimEvent::SetFocus(hwnd);
      e.error = ERROR_ACCESS_DENIED;
      m->Log(e);
      return nullptr;
    }
  }
  m->focus = hwnd;
  m->Log(SimEvent::SetFocus(hwnd));
  return previous;
}

HWND SimDesktop::GetFocus() { return Focus(); }

// ---------------------------------------------------------------------------
// Clicks

bool SimDesktop::Click(HWND button) {
  SimWindow* b = m->Find(button);
  if (b == nullptr || !m->Ours(*b) || b->control != SimControl::kButton || !IsWindowVisible(button))
    return false;
  // Neither a disabled button nor one in a disabled window takes the mouse.
  for (SimWindow* w = b; w != nullptr; w = m->Find(w->parent))
    if (!w->Enabled()) return false;
  m->focus = button;
  SimButtonClicked(*this, *m, *b);
  return true;
}

bool SimDesktop::ClickDlgItem(HWND dialog, int id) {
  HWND button = GetDlgItem(dialog, id);
  return button != nullptr && Click(button);
}

void SimDesktop::SystemClose(HWND hwnd) {
  if (SimWindow* w = m->Find(hwnd)) SimSendOwn(*this, *m, *w, WM_SYSCOMMAND, SC_CLOSE, 0);
}

// ---------------------------------------------------------------------------
// Keys, characters and the message loop

void SimDesktop::KeyDown(UINT vk, HWND hwnd) {
  m->Thread(kOurThread).input.push_back({hwnd, WM_KEYDOWN, vk, 0x00000001, false, 0});
}

void SimDesktop::KeyUp(UINT vk, HWND hwnd) {
  m->Thread(kOurThread)
      .input.push_back({hwnd, WM_KEYUP, vk, static_cast<LPARAM>(0xC0000001u), false, 0});
}

void SimDesktop::PressKey(UINT vk, HWND hwnd) {
  KeyDown(vk, hwnd);
  KeyUp(vk, hwnd);
}

void SimDesktop::TypeChar(WPARAM ch, HWND hwnd) {
  m->Thread(kOurThread).input.push_back({hwnd, WM_CHAR, ch, 0x00000001, false, 0});
}

void SimDesktop::TypeUnit(char16_t unit, HWND hwnd) {
  m->Thread(kOurThread).input.push_back({hwnd, WM_CHAR, unit, 0x00000001, false, 0, 0, true});
}

void SimDesktop::SysKeyDown(UINT vk, HWND hwnd) {
  m->Thread(kOurThread).input.push_back({hwnd, WM_SYSKEYDOWN, vk, 0x00000001, false, 0});
}

void SimDesktop::SysKeyUp(UINT vk, HWND hwnd) {
  m->Thread(kOurThread)
      .input.push_back({hwnd, WM_SYSKEYUP, vk, static_cast<LPARAM>(0xC0000001u), false, 0});
}

void SimDesktop::SetKeyDown(UINT vk, bool down) { m->keysDown[vk] = down; }

SHORT SimDesktop::GetKeyState(int vk) {
  auto it = m->keysDown.find(static_cast<UINT>(vk));
  return it != m->keysDown.end() && it->second ? static_cast<SHORT>(0xFF80) : 0;
}

void SimDesktop::OnIdle(std::function<bool()> hook) { m->idle = std::move(hook); }

BOOL SimDesktop::GetMessageA(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax) {
  return TakeMessage(msg, hwnd, filterMin, filterMax, false);
}

BOOL SimDesktop::GetMessageW(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax) {
  return TakeMessage(msg, hwnd, filterMin, filterMax, true);
}

BOOL SimDesktop::TakeMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, bool wide) {
  if (msg == nullptr) return -1;
  if (hwnd != nullptr && m->Find(hwnd) == nullptr) {
    m->Fail(ERROR_INVALID_WINDOW_HANDLE);
    return -1;
  }
  auto wanted = [&](HWND target, UINT message) {
    if (hwnd != nullptr && target != hwnd && !IsChild(hwnd, target)) return false;
    if (filterMin == 0 && filterMax == 0) return true;
    return message >= filterMin && message <= filterMax;
  };
  for (;;) {
    m->AnswerSends(*this);
    SimThread& t = m->Thread(kOurThread);
    *msg = MSG();
    msg->time = m->Tick();
    for (auto it = t.queue.begin(); it != t.queue.end(); ++it) {
      if (!wanted(it->hwnd, it->msg)) continue;
      msg->hwnd = it->hwnd;
      msg->message = it->msg;
      msg->lParam = it->lParam;
      if (it->pair && wide) {
        msg->wParam = it->unit;
        t.queue.erase(it);
      } else if (it->pair) {
        // An ANSI window takes a double-byte character as two messages.
        msg->wParam = it->lead;
        it->pair = false;
      } else {
        msg->wParam = it->wParam;
        t.queue.erase(it);
      }
      if (SimWindow* w = m->FindAny(msg->hwnd))
        w->received.push_back({msg->message, msg->wParam, msg->lParam});
      return msg->message != WM_QUIT;
    }
    for (auto it = t.input.begin(); it != t.input.end(); ++it) {
      HWND target = it->hwnd != nullptr ? it->hwnd : Focus() != nullptr ? Focus() : Dialog();
      if (target == nullptr || !wanted(target, it->msg)) continue;
      msg->hwnd = target;
      msg->message = it->msg;
      msg->wParam = it->wParam;
      msg->lParam = it->lParam;
      int taken =
          msg->message == WM_CHAR ? TakeCharacter(*it, std::next(it), t.input.end(), wide, msg) : 1;
      if (taken == 0) return TRUE;
      t.input.erase(it, it + taken);
      // The key state follows the messages as the thread takes them.
      if (msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN)
        m->keysDown[static_cast<UINT>(msg->wParam)] = true;
      if (msg->message == WM_KEYUP || msg->message == WM_SYSKEYUP)
        m->keysDown[static_cast<UINT>(msg->wParam)] = false;
      return TRUE;
    }
    if (m->MakeLowPriorityMessage(*this, msg, hwnd, filterMin, filterMax, true)) return TRUE;
    // Our thread would wait here: the threads nobody waits for run meanwhile.
    m->RunDetachedThreads();
    if (!m->idle || !m->idle()) {
      msg->message = WM_QUIT;
      return FALSE;
    }
  }
}

BOOL SimDesktop::TranslateMessage(const MSG* msg) {
  if (msg == nullptr) return FALSE;
  if (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN) {
    return msg->message == WM_KEYUP || msg->message == WM_SYSKEYUP;
  }
  int ch = CharOfKey(msg->wParam, GetKeyState(VK_CONTROL) < 0);
  if (ch >= 0) {
    UINT charMsg = msg->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR;
    m->Thread(kOurThread)
        .queue.push_back({msg->hwnd, charMsg, static_cast<WPARAM>(ch), msg->lParam, false, 0});
  }
  return TRUE;
}
