// The display's scale. Every size in pixels that Quorlin paints itself is its
// size at 96 DPI, scaled to the DPI of the window it is painted in.
#pragma once

#include "framework.h"

namespace dpi {

inline constexpr UINT kStandard = 96;

// MulDiv(pixels, dpi, 96) for the sizes Quorlin scales, none negative:
// rounded to the nearest pixel, a half up.
constexpr LONG Scale(LONG pixels, UINT dpi) {
  return static_cast<LONG>((static_cast<long long>(pixels) * dpi + kStandard / 2) / kStandard);
}

// The DPI of the system: what the screen's device context gives, which is
// also what the system's metrics and the stock fonts are sized for.
inline UINT OfSystem(WinSys& sys) {
  HDC screen = sys.GetDC(nullptr);
  int logPixels = screen != nullptr ? sys.GetDeviceCaps(screen, LOGPIXELSY) : 0;
  if (screen != nullptr) sys.ReleaseDC(nullptr, screen);
  return logPixels > 0 ? static_cast<UINT>(logPixels) : kStandard;
}

// The DPI the window is drawn for: the window's own from Windows 10 on, the
// system's before (where every window is drawn for it).
inline UINT OfWindow(WinSys& sys, HWND hwnd) {
  UINT dpi = sys.GetDpiForWindow(hwnd);
  return dpi != 0 ? dpi : OfSystem(sys);
}

// A size that the system gives for its own DPI (its metrics, the stock
// font's height), made the window's.
constexpr LONG FromSystem(LONG pixels, UINT dpi, UINT systemDpi) {
  return static_cast<LONG>((static_cast<long long>(pixels) * dpi + systemDpi / 2) / systemDpi);
}

}  // namespace dpi
