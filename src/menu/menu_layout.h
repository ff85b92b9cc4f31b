// Pure steps of the menu of terminals: an item's label and the tiling grid.
#pragma once

#include <cstddef>

#include "win.h"

namespace menu {

// The longest frame title an item shows whole, in bytes of the code page; a
// longer one is cut at a character's boundary and ends in "…".
inline constexpr std::size_t kTitleBytes = 48;
// Room for a label: every byte of a cut title doubled (an "&" is), the "…"
// and the zero.
inline constexpr std::size_t kLabelSize = 2 * kTitleBytes + 3;

// How many times "깜박여 표시" flashes each receiving frame.
inline constexpr UINT kFlashCount = 3;

// A terminal's item label from its frame's title, into `label` (kLabelSize
// bytes): every "&" doubled, so that it shows as itself and marks no access
// letter; a control character (a tab would start the item's shortcut column)
// shown as a space; a title longer than kTitleBytes cut after its last whole
// character that leaves room for `ellipsis`, which then ends it. `isLead`
// tells a lead byte of the code page; a lead byte with no trail byte after it
// is dropped.
template <typename IsLead>
void ItemLabel(const char* title, const char* ellipsis, IsLead isLead, char* label) {
  auto at = [&](std::size_t i) { return static_cast<unsigned char>(title[i]); };
  std::size_t length = 0;
  while (title[length] != 0) ++length;
  std::size_t ellipsisBytes = 0;
  while (ellipsis[ellipsisBytes] != 0) ++ellipsisBytes;
  bool cut = length > kTitleBytes;
  std::size_t room = cut ? kTitleBytes - ellipsisBytes : kTitleBytes;
  std::size_t out = 0;
  for (std::size_t i = 0; i < length;) {
    std::size_t n = isLead(at(i)) ? 2 : 1;
    if (n == 2 && at(i + 1) == 0) break;
    if (i + n > room) break;
    for (std::size_t k = 0; k < n; ++k) {
      char c = title[i + k];
      if (n == 1 && at(i) < 0x20) c = ' ';
      label[out++] = c;
      if (n == 1 && c == '&') label[out++] = '&';
    }
    i += n;
  }
  if (cut)
    for (std::size_t k = 0; k < ellipsisBytes; ++k) label[out++] = ellipsis[k];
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
