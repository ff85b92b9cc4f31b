// The records tests compare, and how gtest prints them.
#include <ostream>

#include "sim_desktop.h"

namespace {

// Gives null for a message without a name here, which PrintMessage takes as its sign to print the
// number instead. A message needs a case here only to print by name; comparing records never looks
// at it.
const char* MessageName(UINT msg) {
  switch (msg) {
    case WM_DESTROY: return "WM_DESTROY";
    case WM_SETFOCUS: return "WM_SETFOCUS";
    case WM_SETTEXT: return "WM_SETTEXT";
    case WM_GETTEXT: return "WM_GETTEXT";
    case WM_PAINT: return "WM_PAINT";
    case WM_CLOSE: return "WM_CLOSE";
    case WM_QUIT: return "WM_QUIT";
    case WM_SETICON: return "WM_SETICON";
    case WM_ICONERASEBKGND: return "WM_ICONERASEBKGND";
    case WM_NCLBUTTONDOWN: return "WM_NCLBUTTONDOWN";
    case WM_KEYDOWN: return "WM_KEYDOWN";
    case WM_KEYUP: return "WM_KEYUP";
    case WM_CHAR: return "WM_CHAR";
    case WM_SYSKEYDOWN: return "WM_SYSKEYDOWN";
    case WM_SYSCHAR: return "WM_SYSCHAR";
    case WM_INITDIALOG: return "WM_INITDIALOG";
    case WM_COMMAND: return "WM_COMMAND";
    case WM_SYSCOMMAND: return "WM_SYSCOMMAND";
    case WM_TIMER: return "WM_TIMER";
    case WM_LBUTTONDOWN: return "WM_LBUTTONDOWN";
    default: return nullptr;
  }
}

// An unnamed message comes out in hex: 0x0400 prints as "0x400".
void PrintMessage(std::ostream& os, UINT msg) {
  if (const char* name = MessageName(msg))
    os << name;
  else
    os << "0x" << std::hex << msg << std::dec;
}

// Goes back to decimal at the end because std::hex stays set on the stream; without that, the
// values, errors and times printed after it would come out in hex too.
void PrintHex(std::ostream& os, unsigned long long v) { os << "0x" << std::hex << v << std::dec; }

// Goes through an integer so that handles print in the same form everywhere, a null one as "0x0",
// instead of in the library's own format for pointers.
void PrintHandle(std::ostream& os, const void* h) {
  PrintHex(os, static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(h)));
}

}  // namespace

// A pointer carried in lParam is compared as an address, not by the text it points to.
bool operator==(const SimMessage& a, const SimMessage& b) {
  return a.msg == b.msg && a.wParam == b.wParam && a.lParam == b.lParam;
}

// Stands outside the unnamed namespace, beside its type, so that gtest finds it by
// argument-dependent lookup.
std::ostream& operator<<(std::ostream& os, const SimMessage& m) {
  os << "{";
  PrintMessage(os, m.msg);
  os << ", ";
  PrintHex(os, m.wParam);
  os << ", ";
  // Cut to 32 bits, so an lParam of -1 prints as 0xffffffff even where LPARAM has 64 bits. The
  // comparison still uses the whole value.
  PrintHex(os, static_cast<unsigned long long>(static_cast<ULONG>(m.lParam)));
  return os << "}";
}

// Sets no time, like the other makers here; Send and PostW start from its result and change what
// differs.
SimEvent SimEvent::Post(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, DWORD error) {
  SimEvent e;
  e.kind = kPost;
  e.hwnd = hwnd;
  e.msg = msg;
  e.wParam = wParam;
  e.lParam = lParam;
  e.error = error;
  return e;
}

// The wide mark takes part in the comparison, so this never equals a Post with the same arguments.
SimEvent SimEvent::PostW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, DWORD error) {
  SimEvent e = Post(hwnd, msg, wParam, lParam, error);
  e.wide = true;
  return e;
}

SimEvent SimEvent::Send(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, DWORD error) {
  SimEvent e = Post(hwnd, msg, wParam, lParam, error);
  e.kind = kSend;
  return e;
}

// Has no kind of its own: it is a Send with the flags and the time limit added, the limit in
// `value`.
SimEvent SimEvent::SendTimeout(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT flags,
                               UINT timeoutMs, DWORD error) {
  SimEvent e = Send(hwnd, msg, wParam, lParam, error);
  e.flags = flags;
  e.value = timeoutMs;
  return e;
}

SimEvent SimEvent::Sleep(DWORD ms) {
  SimEvent e;
  e.kind = kSleep;
  e.value = ms;
  return e;
}

// The box's type goes in `value`, not in `flags`, and is printed from there in hex.
SimEvent SimEvent::MessageBox(HWND owner, const std::string& text, const std::string& caption,
                              UINT type) {
  SimEvent e;
  e.kind = kMessageBox;
  e.hwnd = owner;
  e.text = text;
  e.caption = caption;
  e.value = type;
  return e;
}

SimEvent SimEvent::OpenClipboard(HWND owner, DWORD error) {
  SimEvent e;
  e.kind = kOpenClipboard;
  e.hwnd = owner;
  e.error = error;
  return e;
}

SimEvent SimEvent::CloseClipboard(DWORD error) {
  SimEvent e;
  e.kind = kCloseClipboard;
  e.error = error;
  return e;
}

SimEvent SimEvent::SetFocus(HWND hwnd) {
  SimEvent e;
  e.kind = kSetFocus;
  e.hwnd = hwnd;
  return e;
}

// `other` holds the window to insert after, which may be a special value: HWND_TOPMOST, which is
// -1, prints as a handle with every digit f.
SimEvent SimEvent::SetWindowPos(HWND hwnd, HWND insertAfter, UINT flags) {
  SimEvent e;
  e.kind = kSetWindowPos;
  e.hwnd = hwnd;
  e.other = insertAfter;
  e.flags = flags;
  return e;
}

SimEvent SimEvent::ShowWindow(HWND hwnd, int cmd) {
  SimEvent e;
  e.kind = kShowWindow;
  e.hwnd = hwnd;
  e.value = static_cast<DWORD>(cmd);
  return e;
}

// The timer's id travels in wParam and its period in `value`; both print in decimal.
SimEvent SimEvent::SetTimer(HWND hwnd, UINT_PTR id, UINT periodMs) {
  SimEvent e;
  e.kind = kSetTimer;
  e.hwnd = hwnd;
  e.wParam = id;
  e.value = periodMs;
  return e;
}

// The verb borrows `caption` and the file `text`, so printing takes `caption` first to give them
// in the call's order.
SimEvent SimEvent::ShellExecute(HWND owner, const std::string& verb, const std::string& file,
                                int show) {
  SimEvent e;
  e.kind = kShellExecute;
  e.hwnd = owner;
  e.caption = verb;
  e.text = file;
  e.value = static_cast<DWORD>(show);
  return e;
}

SimEvent SimEvent::DestroyWindow(HWND hwnd) {
  SimEvent e;
  e.kind = kDestroyWindow;
  e.hwnd = hwnd;
  return e;
}

// Takes the handle of the control itself, not the dialog and an item id.
SimEvent SimEvent::SetDlgItemText(HWND control, const std::string& text) {
  SimEvent e;
  e.kind = kSetDlgItemText;
  e.hwnd = control;
  e.text = text;
  return e;
}

SimEvent SimEvent::ShowWindowAsync(HWND hwnd, int cmd) {
  SimEvent e;
  e.kind = kShowWindowAsync;
  e.hwnd = hwnd;
  e.value = static_cast<DWORD>(cmd);
  return e;
}

SimEvent SimEvent::TrackPopupMenu(HWND owner, UINT flags) {
  SimEvent e;
  e.kind = kTrackPopupMenu;
  e.hwnd = owner;
  e.flags = flags;
  return e;
}

SimEvent SimEvent::FlashWindow(HWND hwnd, DWORD flags, UINT count) {
  SimEvent e;
  e.kind = kFlashWindow;
  e.hwnd = hwnd;
  e.flags = flags;
  e.value = count;
  return e;
}

// Leaves out `time`, so an expected event, made without one, can equal a recorded one whenever
// that happened. Every other field set by the makers counts, even one that printing skips for its
// kind.
bool operator==(const SimEvent& a, const SimEvent& b) {
  return a.kind == b.kind && a.wide == b.wide && a.hwnd == b.hwnd && a.msg == b.msg &&
         a.wParam == b.wParam && a.lParam == b.lParam && a.other == b.other && a.value == b.value &&
         a.flags == b.flags && a.error == b.error && a.text == b.text && a.caption == b.caption;
}

std::ostream& operator<<(std::ostream& os, const SimEvent& e) {
  // Indexed by the kind's number, so the names must keep the order of the enumerators, and a new
  // kind needs its name at the matching place; a missing one would read past the array.
  static const char* const kinds[] = {
      "Post",           "Send",          "Sleep",          "MessageBox",      "OpenClipboard",
      "CloseClipboard", "SetFocus",      "SetWindowPos",   "ShowWindow",      "SetTimer",
      "ShellExecute",   "DestroyWindow", "SetDlgItemText", "ShowWindowAsync", "TrackPopupMenu",
      "FlashWindow"};
  os << kinds[e.kind] << (e.wide ? "W(" : "(");
  switch (e.kind) {
    case SimEvent::kPost:
    case SimEvent::kSend:
      PrintHandle(os, e.hwnd);
      os << ", ";
      PrintMessage(os, e.msg);
      os << ", ";
      PrintHex(os, e.wParam);
      os << ", ";
      PrintHex(os, static_cast<unsigned long long>(static_cast<ULONG>(e.lParam)));
      // Only a send with a nonzero time limit shows these, for example "Send(0x10010, WM_CLOSE,
      // 0x0, 0x0, flags 0x2, limit 500) @0". With a limit of 0 the flags are not shown, though
      // they still count in the comparison.
      if (e.kind == SimEvent::kSend && e.value != 0) {
        os << ", flags ";
        PrintHex(os, e.flags);
        os << ", limit " << e.value;
      }
      break;
    case SimEvent::kSleep: os << e.value; break;
    case SimEvent::kMessageBox:
      PrintHandle(os, e.hwnd);
      // Converted from code page 949 so that Korean text reads properly in UTF-8 test output.
      os << ", \"" << SimUtf8FromCp949(e.text) << "\", \"" << SimUtf8FromCp949(e.caption) << "\", ";
      PrintHex(os, e.value);
      break;
    case SimEvent::kSetWindowPos:
      PrintHandle(os, e.hwnd);
      os << ", ";
      PrintHandle(os, e.other);
      os << ", ";
      PrintHex(os, e.flags);
      break;
    case SimEvent::kSetTimer:
      PrintHandle(os, e.hwnd);
      os << ", " << e.wParam << ", " << e.value;
      break;
    case SimEvent::kShellExecute:
      PrintHandle(os, e.hwnd);
      os << ", \"" << e.caption << "\", \"" << e.text << "\", " << e.value;
      break;
    case SimEvent::kShowWindow:
    case SimEvent::kShowWindowAsync:
      PrintHandle(os, e.hwnd);
      os << ", " << e.value;
      break;
    case SimEvent::kSetDlgItemText:
      PrintHandle(os, e.hwnd);
      os << ", \"" << SimUtf8FromCp949(e.text) << "\"";
      break;
    case SimEvent::kTrackPopupMenu:
      PrintHandle(os, e.hwnd);
      os << ", ";
      PrintHex(os, e.flags);
      break;
    case SimEvent::kFlashWindow:
      PrintHandle(os, e.hwnd);
      os << ", ";
      PrintHex(os, e.flags);
      os << ", " << e.value;
      break;
    // For the kinds with nothing more to show than a window: OpenClipboard, CloseClipboard,
    // SetFocus and DestroyWindow. CloseClipboard's maker sets no window, so its handle is the one
    // a new SimEvent starts with.
    default: PrintHandle(os, e.hwnd); break;
  }
  os << ")";
  // An error of 0 adds nothing: a SetFocus at time 250 ends in ") @250", and a failed post with
  // error 5 in ") error 5 @250".
  if (e.error != 0) os << " error " << e.error;
  return os << " @" << e.time;
}
