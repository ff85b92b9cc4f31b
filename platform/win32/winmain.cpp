// The program's entry point: the one application object, built during static
// initialisation, runs on the real window system.
#include "../framework.h"
#include "win32_sys.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  Win32Sys sys;
  CWinApp* app = AfxGetApp();
  return app != nullptr ? app->Run(sys, instance) : 1;
}
