// The typing baseline: a minimal program doing what Quorlin does for each typed character. It
// finds the terminals' views as Quorlin's search does and posts each character of its argument
// to every view in that order, as Quorlin posts a typed character (WM_CHAR of its UTF-16 unit),
// then exits. The exit code is the number of views. With a second argument, "window", the thread
// that posts owns a window first, as Quorlin's dialog thread does.
#include <string.h>
#include <windows.h>

#include <vector>

namespace {

const char* const kFrames[] = {"Van Dyke Technologies - CRT", "Van Dyke Technologies - SecureCRT",
                               "VanDyke Software - SecureCRT"};
const char* const kViews[] = {"AfxFrameOrView42", "AfxFrameOrView80u"};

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

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) return -1;
  if (argc == 3 && CreateWindowExA(0, "STATIC", "type-baseline", WS_POPUP, 0, 0, 1, 1, nullptr,
                                   nullptr, nullptr, nullptr) == nullptr)
    return -1;
  std::vector<HWND> views;
  EnumWindows(TakeView, reinterpret_cast<LPARAM>(&views));
  for (const char* p = argv[1]; *p != 0; ++p)
    for (HWND view : views) PostMessageW(view, WM_CHAR, static_cast<BYTE>(*p), 0x00180001);
  return static_cast<int>(views.size());
}
