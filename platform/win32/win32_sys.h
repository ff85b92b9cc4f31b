// The real window system's object: the seam with nothing behind it but
// Windows, which every call of it forwards to (winsys_win32.cpp).
#pragma once

#include "../winsys.h"

class Win32Sys final : public WinSys {
public:
  Win32Sys() = default;
};
