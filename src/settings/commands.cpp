// Commands kept in the registry.
#include "settings/commands.h"

#include <cstring>

namespace commands {

void Load(WinSys& sys, CArray<Command>& commands) {
  named::LoadByName(sys, kLimits, commands, [](Command& c, const named::Reader& stored) {
    std::memcpy(c.name, stored.Name(), sizeof c.name);
  });
}

bool Find(WinSys& sys, const WCHAR* name, WCHAR (&text)[kTextSize]) {
  for (named::Reader stored(sys, kLimits); stored.Next();) {
    if (!named::Same(name, stored.Name())) continue;
    std::memcpy(text, stored.Text(), stored.TextUnits() * sizeof(WCHAR));
    return true;
  }
  return false;
}

}  // namespace commands
