// Groups kept in the registry.
#include "menu/groups.h"

#include <cstring>

namespace groups {

void Load(WinSys& sys, CArray<Group>& groups) {
  groups.RemoveAll();
  Group g;
  for (named::Reader stored(sys, kLimits); stored.Next();) {
    std::memcpy(g.name, stored.Name(), sizeof g.name);
    std::memcpy(g.pattern, stored.Text(), stored.TextUnits() * sizeof(WCHAR));
    if (!named::AddByName(groups, g)) break;
  }
}

}  // namespace groups
