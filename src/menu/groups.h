// Groups: patterns of choosing by title kept under a name the user gave,
// under the program's key, in its subkey "Groups", one REG_SZ a group (the
// value's name the group's, its data the pattern), read and written in
// UTF-16 as the registry keeps them: a group stored by an ANSI program reads
// whole too.
#pragma once

#include <cstddef>

#include "base/text.h"
#include "framework.h"
#include "winsys.h"

namespace groups {

inline constexpr std::size_t kMostGroups = 50;
inline constexpr std::size_t kNameChars = 32;
inline constexpr std::size_t kPatternChars = 260;
// Room in UTF-16 units for the longest of each, every character a surrogate
// pair, and its zero.
inline constexpr std::size_t kNameSize = 2 * kNameChars + 1;
inline constexpr std::size_t kPatternSize = 2 * kPatternChars + 1;

struct Group {
  WCHAR name[kNameSize];
  WCHAR pattern[kPatternSize];
};

// Whether `units` UTF-16 units at `data` are a whole text of at most `most`
// characters and its one terminating zero: nothing after the zero, no zero
// before it, no half of a surrogate pair without the other (a pair is one
// character). `empty` says whether the text may be empty.
inline bool IsWholeText(const WCHAR* data, std::size_t units, std::size_t most, bool empty) {
  if (units == 0 || data[units - 1] != 0 || (units == 1 && !empty)) return false;
  std::size_t characters = 0;
  for (std::size_t i = 0; i + 1 < units; ++characters) {
    WCHAR unit = data[i];
    if (unit == 0 || text::IsLowSurrogate(unit)) return false;
    if (text::IsHighSurrogate(unit)) {
      if (!text::IsLowSurrogate(data[i + 1])) return false;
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
Saved Save(WinSys& sys, const WCHAR* name, const WCHAR* pattern);

bool Delete(WinSys& sys, const WCHAR* name);

}  // namespace groups
