// Where the dialog's etched frame stands: below the title strip, inset from
// the window's edges. The dialog paints it; the paste's bar lies over its
// bottom edge. The sizes are those at 96 DPI, scaled to the window's.
#pragma once

#include "base/dpi.h"
#include "base/resource.h"
#include "framework.h"

namespace layout {

// Below the title strip's outer edge, at 96 DPI.
inline constexpr LONG kGapBelowTitle = 3;
inline constexpr LONG kFrameInset = 2;
// The title strip's sunken edge, which the system draws a pixel wide at
// every DPI.
inline constexpr LONG kTitleEdge = 1;

// Each of the etched edge's two lines, a pixel wide at 96 DPI and never
// thinner than one.
constexpr LONG EdgeLine(UINT dpi) {
  LONG line = dpi::Scale(1, dpi);
  return line > 0 ? line : 1;
}
constexpr LONG EtchedEdge(UINT dpi) { return 2 * EdgeLine(dpi); }

inline RECT FrameRect(const CWnd& dialog, UINT dpi) {
  RECT t;
  dialog.GetDlgItem(IDC_TITLE).GetClientRect(&t);
  RECT r;
  dialog.GetClientRect(&r);
  LONG strip = (t.bottom - t.top) + 2 * kTitleEdge;
  r.top += strip + dpi::Scale(kGapBelowTitle, dpi);
  r.left += dpi::Scale(kFrameInset, dpi);
  r.right -= dpi::Scale(kFrameInset, dpi);
  r.bottom -= dpi::Scale(kFrameInset, dpi);
  return r;
}

}  // namespace layout
