// Groups kept in the registry.
#include "menu/groups.h"

#include <cstring>

#include "base/text.h"
#include "settings/settings.h"

namespace groups {

namespace {

// The order of names: byte by byte, ASCII letters folded.
bool Before(const char* a, const char* b) {
  for (;; ++a, ++b) {
    auto x = static_cast<unsigned char>(text::FoldCase(*a));
    auto y = static_cast<unsigned char>(text::FoldCase(*b));
    if (x != y || x == 0) return x < y;
  }
}

}  // namespace

void Load(WinSys& sys, CArray<Group>& groups) {
  groups.RemoveAll();
  HKEY key = nullptr;
  if (sys.RegOpenKeyExA(HKEY_CURRENT_USER, kGroupsKey, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
    return;
  text::LeadByte isLead(sys);
  Group g;
  for (DWORD index = 0; static_cast<std::size_t>(groups.GetSize()) < kMostGroups; ++index) {
    // A name or pattern too long for its buffer does not fit it: passed over.
    DWORD nameChars = sizeof g.name;
    DWORD type = REG_NONE;
    DWORD size = sizeof g.pattern;
    LONG result = sys.RegEnumValueA(key, index, g.name, &nameChars, nullptr, &type,
                                    reinterpret_cast<BYTE*>(g.pattern), &size);
    if (result == ERROR_NO_MORE_ITEMS) break;
    if (result != ERROR_SUCCESS || type != REG_SZ || size > sizeof g.pattern ||
        nameChars >= sizeof g.name)
      continue;
    if (!IsWholeText(g.name, nameChars + 1, kNameChars, false, isLead) ||
        !IsWholeText(g.pattern, size, kPatternChars, true, isLead))
      continue;
    // In name order, each put in its place.
    INT_PTR at = groups.GetSize();
    if (groups.Add(g) < 0) break;
    for (; at > 0 && Before(g.name, groups[at - 1].name); --at) groups[at] = groups[at - 1];
    groups[at] = g;
  }
  sys.RegCloseKey(key);
}

Saved Save(WinSys& sys, const char* name, const char* pattern) {
  text::LeadByte isLead(sys);
  std::size_t nameSize = std::strlen(name) + 1;
  std::size_t patternSize = std::strlen(pattern) + 1;
  if (!IsWholeText(name, nameSize, kNameChars, false, isLead)) return Saved::kBadName;
  if (!IsWholeText(pattern, patternSize, kPatternChars, true, isLead)) return Saved::kBadPattern;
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
  LONG result = sys.RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(pattern),
                                   static_cast<DWORD>(patternSize));
  sys.RegCloseKey(key);
  return result == ERROR_SUCCESS ? Saved::kSaved : Saved::kRefused;
}

bool Delete(WinSys& sys, const char* name) {
  HKEY key = nullptr;
  if (sys.RegOpenKeyExA(HKEY_CURRENT_USER, kGroupsKey, 0, KEY_SET_VALUE, &key) != ERROR_SUCCESS)
    return false;
  LONG result = sys.RegDeleteValueA(key, name);
  sys.RegCloseKey(key);
  return result == ERROR_SUCCESS;
}

}  // namespace groups
