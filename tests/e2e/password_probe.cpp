// The hostile program of the password line's tests: from a process of its own it does to
// Quorlin's typing box what another program could do to read, copy or show a password typed
// there, and writes what it got into a file.
//
//   password-probe.exe BOX FILE STEP...
//
// BOX is the box's handle in hexadecimal. The steps, in the order given:
//   read          one line "name value" for each of: the text (WM_GETTEXT), its length
//                 (WM_GETTEXTLENGTH), the line (EM_GETLINE), the line's length (EM_LINELENGTH),
//                 the selection after selecting everything (EM_GETSEL) and the place of each
//                 character up to the first without one (EM_POSFROMCHAR); texts in hexadecimal
//   ctrl-insert   everything selected, then the key sent as WM_KEYDOWN and WM_KEYUP while the
//   shift-delete  box's thread sees the modifier held: this thread's input is attached to the
//   shift-insert  box's and the keyboard state set (AttachThreadInput, SetKeyboardState)
//   copy, cut, clear, undo   everything selected, then WM_COPY, WM_CUT, WM_CLEAR, or EM_UNDO and
//                 WM_UNDO
//   unmask        EM_SETPASSWORDCHAR 0
// Exits with 0 when the box answered every message, 1 when it did not, 2 for a wrong command line.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

HWND g_box = nullptr;
bool g_answered = true;

LRESULT Ask(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0) {
  DWORD_PTR result = 0;
  if (!SendMessageTimeoutA(g_box, msg, wParam, lParam, SMTO_ABORTIFHUNG, 5000, &result))
    g_answered = false;
  return static_cast<LRESULT>(result);
}

std::string Hex(const char* bytes, std::size_t n) {
  std::string out;
  char two[3];
  for (std::size_t i = 0; i < n; ++i) {
    std::snprintf(two, sizeof two, "%02X", static_cast<unsigned char>(bytes[i]));
    out += two;
  }
  return out;
}

void Read(FILE* out) {
  char text[256];
  LRESULT n = Ask(WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
  std::fprintf(out, "text %s\n", Hex(text, n > 0 ? static_cast<std::size_t>(n) : 0).c_str());
  std::fprintf(out, "length %ld\n", static_cast<long>(Ask(WM_GETTEXTLENGTH)));
  char line[256] = {};
  *reinterpret_cast<WORD*>(line) = sizeof line - 1;
  n = Ask(EM_GETLINE, 0, reinterpret_cast<LPARAM>(line));
  std::fprintf(out, "line %s\n", Hex(line, n > 0 ? static_cast<std::size_t>(n) : 0).c_str());
  std::fprintf(out, "linelength %ld\n", static_cast<long>(Ask(EM_LINELENGTH)));
  Ask(EM_SETSEL, 0, -1);
  std::fprintf(out, "selection %08lX\n", static_cast<unsigned long>(Ask(EM_GETSEL)));
  int placed = 0;
  while (placed < 200 && Ask(EM_POSFROMCHAR, placed) != -1) ++placed;
  std::fprintf(out, "placed %d\n", placed);
}

// The key as the edit sees it when the user holds `modifier`: the box's thread reads the
// keyboard state of this thread's input, which it now shares.
void KeyWith(BYTE modifier, BYTE sided, WORD vk) {
  Ask(EM_SETSEL, 0, -1);
  DWORD self = GetCurrentThreadId();
  DWORD boxThread = GetWindowThreadProcessId(g_box, nullptr);
  bool attached = AttachThreadInput(self, boxThread, TRUE) != 0;
  BYTE before[256] = {};
  GetKeyboardState(before);
  BYTE held[256];
  std::memcpy(held, before, sizeof held);
  held[modifier] = held[sided] = 0x80;
  SetKeyboardState(held);
  UINT scan = MapVirtualKeyA(vk, MAPVK_VK_TO_VSC);
  LPARAM press = 1 | static_cast<LPARAM>(scan) << 16 | 1 << 24;  // an extended key
  Ask(WM_KEYDOWN, vk, press);
  Ask(WM_KEYUP, vk, press | static_cast<LPARAM>(0xC0000000u));
  SetKeyboardState(before);
  if (attached) AttachThreadInput(self, boxThread, FALSE);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) return 2;
  g_box = reinterpret_cast<HWND>(std::strtoul(argv[1], nullptr, 16));
  FILE* out = std::fopen(argv[2], "wb");
  if (out == nullptr || !IsWindow(g_box)) return 2;
  for (int i = 3; i < argc; ++i) {
    std::string step = argv[i];
    if (step == "read") {
      Read(out);
    } else if (step == "ctrl-insert") {
      KeyWith(VK_CONTROL, VK_LCONTROL, VK_INSERT);
    } else if (step == "shift-delete") {
      KeyWith(VK_SHIFT, VK_LSHIFT, VK_DELETE);
    } else if (step == "shift-insert") {
      KeyWith(VK_SHIFT, VK_LSHIFT, VK_INSERT);
    } else if (step == "copy" || step == "cut" || step == "clear") {
      Ask(EM_SETSEL, 0, -1);
      Ask(step == "copy" ? WM_COPY : step == "cut" ? WM_CUT : WM_CLEAR);
    } else if (step == "undo") {
      Ask(EM_UNDO);
      Ask(WM_UNDO);
    } else if (step == "unmask") {
      Ask(EM_SETPASSWORDCHAR, 0);
    } else {
      std::fclose(out);
      return 2;
    }
  }
  std::fclose(out);
  return g_answered ? 0 : 1;
}
