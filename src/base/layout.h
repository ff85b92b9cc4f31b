// Where the dialog's etched frame stands: below the title strip, inset from
// the window's edges. The dialog paints it; the paste's bar lies over its
// bottom edge.
#pragma once

#include "base/resource.h"
#include "framework.h"

namespace layout {

inline constexpr LONG kGapBelowTitle = 5;
inline constexpr LONG kFrameInset = 2;
inline constexpr LONG kEtchedEdge = 2;

inline RECT FrameRect(const CWnd& dialog) {
  RECT t;
  dialog.GetDlgItem(IDC_TITLE).GetClientRect(&t);
  RECT r;
  dialog.GetClientRect(&r);
  r.top += (t.bottom - t.top) + kGapBelowTitle;
  r.left += kFrameInset;
  r.right -= kFrameInset;
  r.bottom -= kFrameInset;
  return r;
}

}  // namespace layout
