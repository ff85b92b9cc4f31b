// Characters of the system's ANSI code page (949 on a Korean system) as the
// UTF-16 units that go out to the terminals.
#pragma once

#include "winsys.h"

// The UTF-16 unit of the character that `lead` and `next` make in the ANSI
// code page, or 0 when they make none.
WCHAR JoinDoubleByte(WinSys& sys, BYTE lead, WPARAM next);

// The UTF-16 unit of a single-byte character of the ANSI code page, typed
// into the dialog's ANSI window or pasted; a code above 0xFF is a unit
// already.
WCHAR UnitOfByte(WinSys& sys, WPARAM code);
