// The baseline of the start-up benchmark: a dialog program with no logic of its own, built on
// Quorlin's resources, that shows the same template 102 (its font and eleven controls) through
// the system's modal dialog. What Quorlin takes beyond it is Quorlin's own work.
#include <windows.h>

namespace {

INT_PTR CALLBACK Proc(HWND, UINT msg, WPARAM, LPARAM) { return msg == WM_INITDIALOG; }

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  return static_cast<int>(DialogBoxParamA(instance, MAKEINTRESOURCEA(102), nullptr, Proc, 0));
}
