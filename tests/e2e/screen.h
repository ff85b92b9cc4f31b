// What the screen shows: pixels read back from the desktop, as a user would see them, and the
// colours the tests look for in them.
#pragma once

#include <windows.h>

#include <vector>

namespace e2e {

// A rectangle of the screen as it looked when captured; pixels are addressed relative to its
// top-left corner.
class Shot {
public:
  Shot() = default;
  Shot(RECT area, std::vector<COLORREF> pixels);

  int Width() const { return area_.right - area_.left; }
  int Height() const { return area_.bottom - area_.top; }
  const RECT& Area() const { return area_; }
  bool Empty() const { return pixels_.empty(); }
  COLORREF At(int x, int y) const { return pixels_[static_cast<size_t>(y) * Width() + x]; }

  // The colour most pixels have.
  COLORREF Commonest() const;
  // The commonest colour of the pixels at `points`.
  COLORREF Commonest(const std::vector<POINT>& points) const;
  // How many pixels differ from `background`.
  int CountUnlike(COLORREF background) const;
  // How many pixels within `r` (shot coordinates) are within `tolerance` of colour `c` (see
  // ColourDistance).
  int Count(const RECT& r, COLORREF c, int tolerance = 0) const;

private:
  RECT area_ = {};
  std::vector<COLORREF> pixels_;
};

// Copies `area` (screen coordinates) from the screen.
Shot CaptureScreen(const RECT& area);
// `hwnd`'s client area on the screen, as pixels relative to the client area's origin.
Shot CaptureClient(HWND hwnd);
RECT ClientRectOnScreen(HWND hwnd);
// `child`'s window rectangle in `parent`'s client coordinates.
RECT RectInClient(HWND parent, HWND child);

// How far apart two colours are: the largest difference of one channel.
int ColourDistance(COLORREF a, COLORREF b);

}  // namespace e2e
