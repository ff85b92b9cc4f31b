// Groups kept in the registry.
#include "menu/groups.h"

#include <cstring>

namespace groups {

void Load(WinSys& sys, CArray<Group>& groups) {
  named::LoadByName(sys, kLimits, groups, [](Group& g, const named::Reader& stored) {
    std::memcpy(g.name, stored.Name(), sizeof g.name);
    std::memcpy(g.pattern, stored.Text(), stored.TextUnits() * sizeof(WCHAR));
  });
}

}  // namespace groups
