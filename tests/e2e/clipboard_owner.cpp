// clipboard-owner.exe [--answers] READY-FILE: a program that promises the clipboard's text and
// never gives it. It puts CF_UNICODETEXT on the clipboard without its data, as a program does that
// renders a format only when one is asked for (delayed rendering), and writes READY-FILE. From then
// on it takes no message, so the system's WM_RENDERFORMAT is never answered: whoever asks for the
// text waits on it until it ends. With --answers it takes its messages and answers every one but
// WM_RENDERFORMAT, whose handler takes the thread's messages for ever and never returns.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

LRESULT CALLBACK OwnerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_RENDERFORMAT) {
    MSG m;
    while (GetMessageA(&m, nullptr, 0, 0) > 0) DispatchMessageA(&m);
    ExitProcess(0);
  }
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  bool answers = __argc == 3 && std::strcmp(__argv[1], "--answers") == 0;
  if (__argc != (answers ? 3 : 2)) return 64;
  const char* readyFile = __argv[__argc - 1];
  WNDCLASSA wc = {};
  wc.lpfnWndProc = OwnerProc;
  wc.hInstance = instance;
  wc.lpszClassName = "ClipboardOwner";
  if (RegisterClassA(&wc) == 0) return 1;
  HWND window = CreateWindowExA(0, "ClipboardOwner", "clipboard owner", WS_POPUP, 0, 0, 0, 0,
                                nullptr, nullptr, instance, nullptr);
  if (window == nullptr) return 1;
  bool put = false;
  // Another program may have the clipboard open for a moment.
  for (int tries = 0; tries < 500 && !put; ++tries) {
    if (!OpenClipboard(window)) {
      Sleep(10);
      continue;
    }
    EmptyClipboard();
    SetClipboardData(CF_UNICODETEXT, nullptr);
    put = IsClipboardFormatAvailable(CF_UNICODETEXT) != FALSE;
    CloseClipboard();
  }
  if (!put) return 1;
  FILE* ready = std::fopen(readyFile, "w");
  if (ready == nullptr) return 2;
  std::fputs("ready\n", ready);
  std::fclose(ready);
  if (!answers) Sleep(INFINITE);
  MSG m;
  while (GetMessageA(&m, nullptr, 0, 0) > 0) DispatchMessageA(&m);
  return 0;
}
