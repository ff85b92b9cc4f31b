// Groups kept in the registry.
#include "menu/groups.h"

#include "menu/title_pattern.h"
#include "settings/settings.h"

namespace groups {

namespace {

// The order of names: unit by unit, ASCII letters folded.
bool Before(const WCHAR* a, const WCHAR* b) {
  for (;; ++a, ++b) {
    WCHAR x = pattern::detail::Fold(*a);
    WCHAR y = pattern::detail::Fold(*b);
    if (x != y || x == 0) return x < y;
  }
}

std::size_t Length(const WCHAR* text) {
  std::size_t n = 0;
  while (text[n] != 0) ++n;
  return n;
}

}  // namespace

void Load(WinSys& sys, CArray<Group>& groups) {
  groups.RemoveAll();
  HKEY key = nullptr;
  if (sys.RegOpenKeyExA(HKEY_CURRENT_USER, kGroupsKey, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
    return;
  Group g;
  for (DWORD index = 0; static_cast<std::size_t>(groups.GetSize()) < kMostGroups; ++index) {
    // A name or pattern too long for its buffer does not fit it: passed over.
    DWORD nameChars = kNameSize;
    DWORD type = REG_NONE;
    DWORD size = sizeof g.pattern;
    LONG result = sys.RegEnumValueW(key, index, g.name, &nameChars, nullptr, &type,
                                    reinterpret_cast<BYTE*>(g.pattern), &size);
    if (result == ERROR_NO_MORE_ITEMS) break;
    if (result != ERROR_SUCCESS || type != REG_SZ || size > sizeof g.pattern ||
        size % sizeof(WCHAR) != 0 || nameChars >= kNameSize)
      continue;
    if (!IsWholeText(g.name, nameChars + 1, kNameChars, false) ||
        !IsWholeText(g.pattern, size / sizeof(WCHAR), kPatternChars, true))
      continue;
    // In name order, each put in its place.
    INT_PTR at = groups.GetSize();
    if (groups.Add(g) < 0) break;
    for (; at > 0 && Before(g.name, groups[at - 1].name); --at) groups[at] = groups[at - 1];
    groups[at] = g;
  }
  sys.RegCloseKey(key);
}

Saved Save(WinSys& sys, const WCHAR* name, const WCHAR* pattern) {
  std::size_t nameUnits = Length(name) + 1;
  std::size_t patternUnits = Length(pattern) + 1;
  if (!IsWholeText(name, nameUnits, kNameChars, false)) return Saved::kBadName;
  if (!IsWholeText(pattern, patternUnits, kPatternChars, true)) return Saved::kBadPattern;
  CArray<Group> stored;
  Load(sys, stored);
  bool replaces = false;
  for (INT_PTR i = 0; i < stored.GetSize(); ++i)
    if (!Before(name, stored[i].name) && !Before(stored[i].name, name)) replaces = true;
  if (!replaces && static_cast<std::size_t>(stored.GetSize()) >= kMostGroups)
    return Saved::kTooMany;
  HKEY key = nullptr;
  if (!OpenOrCreateRegistryKey(sys, HKEY_CURRENT_USER, kGroupsKey, KEY_SET_VALUE, key))
    return Saved::kRefused;
  const std::size_t bytes = patternUnits * sizeof(WCHAR);
  LONG result = sys.RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(pattern),
                                   static_cast<DWORD>(bytes));
  sys.RegCloseKey(key);
  return result == ERROR_SUCCESS ? Saved::kSaved : Saved::kRefused;
}

bool Delete(WinSys& sys, const WCHAR* name) {
  HKEY key = nullptr;
  if (sys.RegOpenKeyExA(HKEY_CURRENT_USER, kGroupsKey, 0, KEY_SET_VALUE, &key) != ERROR_SUCCESS)
    return false;
  LONG result = sys.RegDeleteValueW(key, name);
  sys.RegCloseKey(key);
  return result == ERROR_SUCCESS;
}

}  // namespace groups
