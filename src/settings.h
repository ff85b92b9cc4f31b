// The program's settings: where they are kept, and each one read and written.
#pragma once

#include "winsys.h"

// The registry key of the program's settings, and their values.
inline constexpr char kSettingKey[] = "SOFTWARE\\Delcamo\\QUORLIN";
// The groups of choosing by title, one value each.
inline constexpr char kGroupsKey[] = "SOFTWARE\\Delcamo\\QUORLIN\\Groups";
inline constexpr char kTerminalTypeValue[] = "TerminalType";
inline constexpr char kPasteLinePauseValue[] = "PasteLinePause";
inline constexpr char kPasteVariablesValue[] = "PasteVariables";

// Reads a 32-bit value; data shorter than 4 bytes fills the low bytes. On
// failure `value` holds `defaultValue` and the result is false.
bool ReadRegistryDword(WinSys& sys, HKEY root, LPCSTR subKey, LPCSTR name, DWORD& value,
                       DWORD defaultValue);
// Reads a value stored as a REG_DWORD of 4 bytes; false for any other.
bool ReadRegistryExactDword(WinSys& sys, HKEY root, LPCSTR subKey, LPCSTR name, DWORD& value);
// Stores a REG_DWORD, creating the key and its path when missing.
bool WriteRegistryDword(WinSys& sys, HKEY root, LPCSTR subKey, LPCSTR name, DWORD value);

namespace settings {

// "TerminalType": which terminal emulator's windows the search looks for.
int LoadTerminalType(WinSys& sys);
void SaveTerminalType(WinSys& sys, int type);

// "PasteLinePause": the pause after each line of a paste, in ms; 0 for none.
DWORD LoadPasteLinePause(WinSys& sys);
void SavePasteLinePause(WinSys& sys, DWORD ms);

// "PasteVariables": whether a paste gives each terminal its own text; only a
// REG_DWORD of 1 is on.
bool LoadPasteVariables(WinSys& sys);
void SavePasteVariables(WinSys& sys, bool on);

}  // namespace settings
