// Groups: patterns of choosing by title kept under a name the user gave,
// under the program's key, in its subkey "Groups", one REG_SZ a group (the
// value's name the group's, its data the pattern), read and written in
// UTF-16 as the registry keeps them: a group stored by an ANSI program reads
// whole too.
#pragma once

#include <cstddef>

#include "base/text.h"
#include "framework.h"
#include "settings/settings.h"
#include "winsys.h"

namespace groups {

inline constexpr std::size_t kMostGroups = 50;
inline constexpr std::size_t kNameChars = named::kNameChars;
inline constexpr std::size_t kPatternChars = 260;
// Room in UTF-16 units for the longest of each, every character a surrogate
// pair, and its zero.
inline constexpr std::size_t kNameSize = named::kNameSize;
inline constexpr std::size_t kPatternSize = named::SizeFor(kPatternChars);

inline constexpr named::Limits kLimits = {kGroupsKey, kMostGroups, kPatternChars, false, true};

struct Group {
  WCHAR name[kNameSize];
  WCHAR pattern[kPatternSize];
};

using text::IsWholeText;

// The groups stored, in the order of their names (ASCII letters without
// regard to case). A value of another type, of a size that is no whole text
// and its zero, or over the limits is passed over; of the rest, the first
// kMostGroups that the registry lists.
void Load(WinSys& sys, CArray<Group>& groups);

using Saved = named::Saved;

// Stores the pattern under the name, in place of a group of that name (names
// are told apart without regard to ASCII case, as the registry does). Not
// when the name is empty, either is no whole text within its limits, or
// kMostGroups are stored and none has the name.
inline Saved Save(WinSys& sys, const WCHAR* name, const WCHAR* pattern) {
  return named::Save(sys, kLimits, name, pattern);
}

inline bool Delete(WinSys& sys, const WCHAR* name) { return named::Delete(sys, kGroupsKey, name); }

}  // namespace groups
