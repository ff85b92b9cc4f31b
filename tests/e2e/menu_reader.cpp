// menu-reader.dll: a hook that the Wine tests set on Quorlin's thread, so that they can read the
// popup menu that Quorlin shows. Under Wine a menu's items cannot be read from another process
// (GetMenuItemCount of its handle fails there); the system loads this DLL into Quorlin's process
// for the hook, and the hook writes each menu as Quorlin is about to show it (WM_INITMENUPOPUP) to
// a file in the temporary folder, named after the process: quorlin-menu-<pid>.txt.
//
// One line per item: its command number (decimal), its state as the letters C (checked),
// G (greyed), S (separator) and P (opens a submenu), or "-" for none, a tab, and its text in the
// ANSI code page; a submenu's items follow it, each line indented by a tab more.
//
// Each change of the selected item (WM_MENUSELECT) is written to quorlin-menu-<pid>.sel as a count
// of the changes so far and the selected item's command number, so that a test that moves the
// selection with the keyboard knows where it is before it presses Enter.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

void Describe(HMENU menu, const std::string& indent, std::string& out) {
  int count = GetMenuItemCount(menu);
  for (int i = 0; i < count; ++i) {
    char text[512] = {};
    MENUITEMINFOA info = {};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_STRING | MIIM_SUBMENU;
    info.dwTypeData = text;
    info.cch = sizeof text;
    if (!GetMenuItemInfoA(menu, static_cast<UINT>(i), TRUE, &info)) continue;
    std::string state;
    if (info.fState & MFS_CHECKED) state += 'C';
    if (info.fState & MFS_GRAYED) state += 'G';
    if (info.fType & MFT_SEPARATOR) state += 'S';
    if (info.hSubMenu) state += 'P';
    if (state.empty()) state = "-";
    char head[64];
    std::snprintf(head, sizeof head, "%u %s\t", info.wID, state.c_str());
    out += indent + head + ((info.fType & MFT_SEPARATOR) ? "" : text) + "\n";
    if (info.hSubMenu) Describe(info.hSubMenu, indent + "\t", out);
  }
}

// Writes the file whole, through a temporary one: a reader sees all of it or none.
void WriteWhole(const char* suffix, const std::string& out) {
  char dir[MAX_PATH] = {};
  GetTempPathA(sizeof dir, dir);
  char path[MAX_PATH], partial[MAX_PATH];
  std::snprintf(path, sizeof path, "%squorlin-menu-%lu.%s", dir, GetCurrentProcessId(), suffix);
  std::snprintf(partial, sizeof partial, "%s.part", path);
  HANDLE file = CreateFileA(partial, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  DWORD written = 0;
  WriteFile(file, out.data(), static_cast<DWORD>(out.size()), &written, nullptr);
  CloseHandle(file);
  // The test may have the file open for reading at this moment: the rename waits for it.
  for (int tries = 0; tries < 1000 && !MoveFileExA(partial, path, MOVEFILE_REPLACE_EXISTING);
       ++tries)
    Sleep(1);
}

void Record(HMENU menu) {
  std::string out;
  Describe(menu, "", out);
  WriteWhole("txt", out);
}

void RecordSelection(WPARAM wParam) {
  static unsigned long changes = 0;
  char line[64];
  std::snprintf(line, sizeof line, "%lu %u\n", ++changes, static_cast<unsigned>(LOWORD(wParam)));
  WriteWhole("sel", line);
}

}  // namespace

extern "C" __declspec(dllexport) LRESULT CALLBACK
    MenuReaderHook(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HC_ACTION) {
    const CWPSTRUCT* call = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (call->message == WM_INITMENUPOPUP) Record(reinterpret_cast<HMENU>(call->wParam));
    if (call->message == WM_MENUSELECT) RecordSelection(call->wParam);
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}
