// The paste's baseline: what a user could run instead of Quorlin, a minimal console program. It
// finds the terminals' views as Quorlin's search does (with the argument "putty", PuTTY's frames,
// which take what is posted themselves), reads the clipboard's text (with "--file PATH", the
// file's bytes, as a script would give them) and posts its
// bytes in Quorlin's order (each character to one view after the other, a double-byte character
// whole to one view before the next), then exits. The exit code is the number of views.
#include <string.h>
#include <windows.h>

#include <string>
#include <vector>

namespace {

const char* const kFrames[] = {"Van Dyke Technologies - CRT", "Van Dyke Technologies - SecureCRT",
                               "VanDyke Software - SecureCRT"};
const char* const kViews[] = {"AfxFrameOrView42", "AfxFrameOrView80u"};
const char* const kPuttyFrames[] = {"PuTTY", "PuTTYtel", "KiTTY"};

BOOL CALLBACK TakePuttyFrame(HWND hwnd, LPARAM lParam) {
  char cls[257];
  if (GetClassNameA(hwnd, cls, sizeof cls) == 0 || !IsWindowVisible(hwnd) || IsIconic(hwnd))
    return TRUE;
  for (const char* name : kPuttyFrames)
    if (_stricmp(cls, name) == 0) reinterpret_cast<std::vector<HWND>*>(lParam)->push_back(hwnd);
  return TRUE;
}

BOOL CALLBACK TakeView(HWND hwnd, LPARAM lParam) {
  char cls[257];
  if (GetClassNameA(hwnd, cls, sizeof cls) == 0 || !IsWindowVisible(hwnd) || IsIconic(hwnd))
    return TRUE;
  bool frame = false;
  for (const char* name : kFrames) frame = frame || _stricmp(cls, name) == 0;
  if (!frame) return TRUE;
  for (const char* name : kViews) {
    if (HWND view = FindWindowExA(hwnd, nullptr, name, nullptr)) {
      reinterpret_cast<std::vector<HWND>*>(lParam)->push_back(view);
      break;
    }
  }
  return TRUE;
}

// The file's bytes, whole; false when it cannot be read.
bool ReadFileBytes(const char* path, std::string& text) {
  HANDLE file =
      CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  char buffer[65536];
  DWORD read = 0;
  while (ReadFile(file, buffer, sizeof buffer, &read, nullptr) && read > 0)
    text.append(buffer, read);
  CloseHandle(file);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<HWND> views;
  bool putty = false;
  const char* file = nullptr;
  for (int i = 1; i < argc; ++i) {
    if (strcmp(argv[i], "putty") == 0) putty = true;
    if (strcmp(argv[i], "--file") == 0 && i + 1 < argc) file = argv[++i];
  }
  EnumWindows(putty ? TakePuttyFrame : TakeView, reinterpret_cast<LPARAM>(&views));
  std::string text;
  if (file != nullptr) {
    if (!ReadFileBytes(file, text)) return -1;
  } else if (!OpenClipboard(nullptr)) {
    return -1;
  }
  if (file == nullptr) {
    if (HANDLE data = GetClipboardData(CF_TEXT)) {
      if (const char* p = static_cast<const char*>(GlobalLock(data))) {
        text = p;
        GlobalUnlock(data);
      }
    }
    CloseClipboard();
  }
  for (const char* p = text.c_str(); *p != 0;) {
    const char* next = CharNextExA(CP_ACP, p, 0);
    for (HWND view : views)
      for (const char* b = p; b < next; ++b)
        PostMessageA(view, WM_CHAR, static_cast<BYTE>(*b), 0x00180001);
    p = next;
  }
  return static_cast<int>(views.size());
}
