/*
 * Reads a rectangle of the desktop into a vector of colours and answers questions about it.
 * CaptureClient finds a window's client area in screen coordinates and hands it to CaptureScreen,
 * which copies the pixels through a memory bitmap into a Shot. The Shot keeps them row by row from
 * the top, the order At relies on for indexing. Both Commonest overloads rank colours through
 * Histogram, while Count compares pixels through ColourDistance.
 */
#include "screen.h"

#include <stdlib.h>

#include <algorithm>
#include <map>
#include <utility>

namespace e2e {

Shot::Shot(RECT area, std::vector<COLORREF> pixels) : area_(area), pixels_(std::move(pixels)) {}

namespace {

// The colours of `pixels`, commonest first.
std::vector<std::pair<COLORREF, int>> Histogram(const std::vector<COLORREF>& pixels) {
  std::map<COLORREF, int> counts;
  for (COLORREF c : pixels) ++counts[c];
  std::vector<std::pair<COLORREF, int>> sorted(counts.begin(), counts.end());
  // The map yields colours in ascending value and the stable sort keeps that order among equal
  // counts, so a tie goes to the lowest COLORREF.
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const auto& a, const auto& b) { return a.second > b.second; });
  return sorted;
}

}  // namespace

COLORREF Shot::Commonest() const {
  auto h = Histogram(pixels_);
  return h.empty() ? CLR_INVALID : h.front().first;
}

COLORREF Shot::Commonest(const std::vector<POINT>& points) const {
  std::vector<COLORREF> colours;
  // At does not check bounds, so each point must lie inside the shot; a point listed twice counts
  // twice.
  for (POINT p : points) colours.push_back(At(p.x, p.y));
  auto h = Histogram(colours);
  return h.empty() ? CLR_INVALID : h.front().first;
}

int Shot::CountUnlike(COLORREF background) const {
  return static_cast<int>(
      std::count_if(pixels_.begin(), pixels_.end(), [&](COLORREF c) { return c != background; }));
}

int Shot::Count(const RECT& r, COLORREF c, int tolerance) const {
  int n = 0;
  // The rectangle is clipped to the shot, so parts outside it add nothing and At stays in range.
  for (int y = std::max(0L, r.top); y < std::min<LONG>(Height(), r.bottom); ++y)
    for (int x = std::max(0L, r.left); x < std::min<LONG>(Width(), r.right); ++x)
      if (ColourDistance(At(x, y), c) <= tolerance) ++n;
  return n;
}

Shot CaptureScreen(const RECT& area) {
  int w = area.right - area.left, h = area.bottom - area.top;
  if (w <= 0 || h <= 0) return {};
  HDC screen = GetDC(nullptr);
  HDC mem = CreateCompatibleDC(screen);
  BITMAPINFO bi = {};
  bi.bmiHeader.biSize = sizeof bi.bmiHeader;
  bi.bmiHeader.biWidth = w;
  bi.bmiHeader.biHeight = -h;  // top row first
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  bi.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP dib = CreateDIBSection(mem, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  std::vector<COLORREF> pixels;
  if (dib && bits) {
    HGDIOBJ old = SelectObject(mem, dib);
    if (BitBlt(mem, 0, 0, w, h, screen, area.left, area.top, SRCCOPY)) {
      // GDI may batch drawing calls; flushing completes the copy before the bitmap's memory is
      // read directly.
      GdiFlush();
      const BYTE* p = static_cast<const BYTE*>(bits);
      pixels.reserve(static_cast<size_t>(w) * h);
      // The DIB's pixels are blue, green, red, unused.
      for (int i = 0; i < w * h; ++i, p += 4) pixels.push_back(RGB(p[2], p[1], p[0]));
    }
    // A bitmap cannot be deleted while selected into a device context, so the old one goes back
    // first.
    SelectObject(mem, old);
  }
  if (dib) DeleteObject(dib);
  DeleteDC(mem);
  ReleaseDC(nullptr, screen);
  // A failed copy returns a default Shot, whose zero area matches its lack of pixels.
  if (pixels.empty()) return {};
  return Shot(area, std::move(pixels));
}

RECT ClientRectOnScreen(HWND hwnd) {
  RECT r = {};
  GetClientRect(hwnd, &r);
  MapWindowPoints(hwnd, nullptr, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

Shot CaptureClient(HWND hwnd) { return CaptureScreen(ClientRectOnScreen(hwnd)); }

RECT RectInClient(HWND parent, HWND child) {
  RECT r = {};
  GetWindowRect(child, &r);
  MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

int ColourDistance(COLORREF a, COLORREF b) {
  // RGB(10, 20, 30) and RGB(13, 15, 30) differ by 3, 5 and 0, giving 5.
  return std::max({abs(GetRValue(a) - GetRValue(b)), abs(GetGValue(a) - GetGValue(b)),
                   abs(GetBValue(a) - GetBValue(b))});
}

}  // namespace e2e
