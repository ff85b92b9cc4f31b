// The baseline of the start-up benchmark: the smallest Win32 dialog program of the same
// toolchain, a system dialog box from an in-memory template with one edit control.
#include <windows.h>

namespace {

INT_PTR CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM) {
  if (msg == WM_INITDIALOG) {
    SetWindowTextA(hwnd, "Minimal dialog");
    return TRUE;
  }
  if (msg == WM_COMMAND && LOWORD(wParam) == IDCANCEL) {
    EndDialog(hwnd, IDCANCEL);
    return TRUE;
  }
  return FALSE;
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  // DLGTEMPLATE, no menu, default class, empty title, then one DLGITEMTEMPLATE (an edit).
  alignas(4) WORD t[64] = {};
  DLGTEMPLATE* d = reinterpret_cast<DLGTEMPLATE*>(t);
  d->style = WS_POPUP | WS_VISIBLE | WS_SYSMENU | DS_MODALFRAME;
  d->cdit = 1;
  d->cx = 154;
  d->cy = 56;
  WORD* p = t + sizeof(DLGTEMPLATE) / sizeof(WORD);
  *p++ = 0;  // menu
  *p++ = 0;  // class
  *p++ = 0;  // title
  if (reinterpret_cast<UINT_PTR>(p) & 2) ++p;
  DLGITEMTEMPLATE* item = reinterpret_cast<DLGITEMTEMPLATE*>(p);
  item->style = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP;
  item->x = 6;
  item->y = 40;
  item->cx = 67;
  item->cy = 12;
  item->id = 1000;
  p += sizeof(DLGITEMTEMPLATE) / sizeof(WORD);
  *p++ = 0xFFFF;
  *p++ = 0x0081;  // Edit
  *p++ = 0;       // text
  *p++ = 0;       // creation data
  return static_cast<int>(DialogBoxIndirectParamA(instance, d, nullptr, Proc, 0));
}
