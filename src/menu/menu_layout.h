// Pure steps of the menu of terminals: an item's label and the tiling grid.
#pragma once

#include <cstddef>

#include "base/text.h"
#include "win.h"

namespace menu {

// How wide a title an item shows whole, in the bytes it once took in code
// page 949: an ASCII character one, any other two (two bytes of the code
// page, or a character it lacks, which once showed as "?" but is as wide as
// a Hangul syllable now); a longer one is cut after a whole character and
// ends in "…".
inline constexpr std::size_t kTitleWidth = 48;
// Room for a label in UTF-16 units: every unit of a cut title doubled (an "&"
// is), the "…" and the zero.
inline constexpr std::size_t kLabelSize = 2 * kTitleWidth + 3;

// How much of the width a character takes whose first unit is `unit`.
constexpr std::size_t WidthOf(WCHAR unit) { return unit < 0x80 ? 1 : 2; }

// How many units the character at `text` has: a surrogate pair two.
inline std::size_t UnitsOf(const WCHAR* text) { return text::StartsPair(text) ? 2 : 1; }

// How many times "깜박여 표시" flashes each receiving frame.
inline constexpr UINT kFlashCount = 3;

// A terminal's item label from its frame's title, into `label` (kLabelSize
// units): every "&" doubled, so that it shows as itself and marks no access
// letter; a control character (a tab would start the item's shortcut column)
// shown as a space; a title wider than kTitleWidth cut after its last whole
// character that leaves room for `ellipsis`, which then ends it.
inline void ItemLabel(const WCHAR* title, const WCHAR* ellipsis, WCHAR* label) {
  std::size_t width = 0;
  for (const WCHAR* c = title; *c != 0; c += UnitsOf(c)) width += WidthOf(*c);
  std::size_t ellipsisWidth = 0;
  std::size_t ellipsisUnits = 0;
  for (; ellipsis[ellipsisUnits] != 0; ++ellipsisUnits)
    ellipsisWidth += WidthOf(ellipsis[ellipsisUnits]);
  bool cut = width > kTitleWidth;
  std::size_t room = cut ? kTitleWidth - ellipsisWidth : kTitleWidth;
  std::size_t out = 0;
  std::size_t used = 0;
  for (const WCHAR* c = title; *c != 0;) {
    std::size_t n = UnitsOf(c);
    if (used + WidthOf(*c) > room) break;
    used += WidthOf(*c);
    for (std::size_t k = 0; k < n; ++k) {
      WCHAR u = c[k];
      if (u < 0x20) u = ' ';
      label[out++] = u;
      if (u == '&') label[out++] = '&';
    }
    c += n;
  }
  if (cut)
    for (std::size_t k = 0; k < ellipsisUnits; ++k) label[out++] = ellipsis[k];
  label[out] = 0;
}

// The near-square grid for n windows: as many columns as the smallest square
// that holds them needs, and as many rows as they fill.
struct Grid {
  int columns;
  int rows;
};
constexpr Grid GridFor(int n) {
  int columns = 1;
  while (columns * columns < n) ++columns;
  return Grid{columns, n <= 0 ? 0 : (n + columns - 1) / columns};
}

// Cell i of the grid over `area`, row by row from the top left. Neighbouring
// cells share their edges, so none overlaps another and together they fill
// the area.
inline RECT GridCell(const RECT& area, Grid grid, int i) {
  auto split = [](LONG from, LONG to, int parts, int k) {
    long long span = static_cast<long long>(to) - from;
    return static_cast<LONG>(from + span * k / parts);
  };
  int column = i % grid.columns;
  int row = i / grid.columns;
  return RECT{split(area.left, area.right, grid.columns, column),
              split(area.top, area.bottom, grid.rows, row),
              split(area.left, area.right, grid.columns, column + 1),
              split(area.top, area.bottom, grid.rows, row + 1)};
}

}  // namespace menu
