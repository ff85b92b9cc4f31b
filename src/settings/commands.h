// Commands: texts the user sends again and again, kept under a name under the
// program's key, in its subkey "Commands", one REG_SZ a command (the value's
// name the command's, its data the text, which may hold several lines and the
// paste's variables), read and written whole in UTF-16.
#pragma once

#include <cstddef>

#include "framework.h"
#include "settings/settings.h"
#include "winsys.h"

namespace commands {

inline constexpr std::size_t kMostCommands = 100;
inline constexpr std::size_t kNameChars = named::kNameChars;
// A text is at most this many UTF-16 units, a surrogate pair two.
inline constexpr std::size_t kTextUnits = 4096;

inline constexpr named::Limits kLimits = {kCommandsKey, kMostCommands, kTextUnits, true, false};

inline constexpr std::size_t kNameSize = named::kNameSize;
// Room for the longest text and its zero.
inline constexpr std::size_t kTextSize = named::TextSize(kLimits);

struct Command {
  WCHAR name[kNameSize];
};

// The names of the commands stored, in the order of their names (ASCII
// letters without regard to case). A value of another type, empty, of a size
// that is no whole text and its zero, or over the limits is passed over; of
// the rest, the first kMostCommands that the registry lists.
void Load(WinSys& sys, CArray<Command>& commands);

// The text of the command of this name among those Load lists (names told
// apart without regard to ASCII case, as the registry does); false when there
// is none.
bool Find(WinSys& sys, const WCHAR* name, WCHAR (&text)[kTextSize]);

// Stores the text under the name, in place of a command of that name. Not
// when the name or the text is empty or no whole text within its limits, or
// kMostCommands are stored and none has the name.
inline named::Saved Save(WinSys& sys, const WCHAR* name, const WCHAR* text) {
  return named::Save(sys, kLimits, name, text);
}

inline bool Delete(WinSys& sys, const WCHAR* name) {
  return named::Delete(sys, kCommandsKey, name);
}

}  // namespace commands
