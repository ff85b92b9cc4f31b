// clipboard-owner.exe READY-FILE: a program that promises the clipboard's text and never gives it.
// It puts CF_UNICODETEXT on the clipboard without its data, as a program does that renders a
// format only when one is asked for (delayed rendering), writes READY-FILE, and from then on takes
// no message, so the system's WM_RENDERFORMAT is never answered: whoever asks for the text waits
// on it until it ends.
#include <windows.h>

#include <cstdio>
#include <cstdlib>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  if (__argc != 2) return 64;
  HWND window = CreateWindowExA(0, "STATIC", "clipboard owner", WS_POPUP, 0, 0, 0, 0, nullptr,
                                nullptr, nullptr, nullptr);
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
  FILE* ready = std::fopen(__argv[1], "w");
  if (ready == nullptr) return 2;
  std::fputs("ready\n", ready);
  std::fclose(ready);
  Sleep(INFINITE);
  return 0;
}
