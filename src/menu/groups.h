// Groups: patterns of choosing by title kept under a name the user gave,
// under the program's key, in its subkey "Groups", one REG_SZ a group (the
// value's name the group's, its data the pattern, both in the ANSI code page).
#pragma once

#include <cstddef>

#include "framework.h"
#include "winsys.h"

namespace groups {

inline constexpr std::size_t kMostGroups = 50;
inline constexpr std::size_t kNameChars = 32;
inline constexpr std::size_t kPatternChars = 260;
// Room for the longest of each, every character double-byte, and its zero.
inline constexpr std::size_t kNameSize = 2 * kNameChars + 1;
inline constexpr std::size_t kPatternSize = 2 * kPatternChars + 1;

struct Group {
  char name[kNameSize];
  char pattern[kPatternSize];
};

// Whether `size` bytes at `data` are a whole text of at most `most`
// characters of the code page and its one terminating zero: nothing after the
// zero, no zero before it, no lead byte without its trail byte. `empty` says
// whether the text may be empty.
template <typename IsLead>
bool IsWholeText(const char* data, std::size_t size, std::size_t most, bool empty, IsLead isLead) {
  if (size == 0 || data[size - 1] != 0 || (size == 1 && !empty)) return false;
  std::size_t characters = 0;
  for (std::size_t i = 0; i + 1 < size; ++characters) {
    auto b = static_cast<unsigned char>(data[i]);
    if (b == 0) return false;
    if (isLead(b)) {
      if (i + 2 >= size || data[i + 1] == 0) return false;
      i += 2;
    } else {
      i += 1;
    }
  }
  return characters <= most;
}

// The groups stored, in the order of their names (ASCII letters without
// regard to case). A value of another type, of a size that is no whole text
// and its zero, or over the limits is passed over; of the rest, the first
// kMostGroups that the registry lists.
void Load(WinSys& sys, CArray<Group>& groups);

enum class Saved { kSaved, kBadName, kBadPattern, kTooMany, kRefused };

// Stores the pattern under the name, in place of a group of that name (names
// are told apart without regard to ASCII case, as the registry does). Not
// when the name is empty, either is no whole text within its limits, or
// kMostGroups are stored and none has the name.
Saved Save(WinSys& sys, const char* name, const char* pattern);

bool Delete(WinSys& sys, const char* name);

}  // namespace groups
