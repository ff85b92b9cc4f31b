// The program's settings: where they are kept, each one read and written, and
// the values in force while the program runs.
#pragma once

#include "winsys.h"

// The registry key of the program's settings, and their values.
inline constexpr char kSettingKey[] = "SOFTWARE\\Delcamo\\QUORLIN";
// The groups of choosing by title, one value each.
inline constexpr char kGroupsKey[] = "SOFTWARE\\Delcamo\\QUORLIN\\Groups";
inline constexpr char kTerminalTypeValue[] = "TerminalType";
inline constexpr char kPasteLinePauseValue[] = "PasteLinePause";
inline constexpr char kPasteVariablesValue[] = "PasteVariables";

// The longest pause between a paste's lines that a stored setting may ask for.
inline constexpr DWORD kLongestLinePauseMs = 10000;

// Opens the key for `access`, creating it and its path when missing; false
// when neither can be done. The caller closes the key.
bool OpenOrCreateRegistryKey(WinSys& sys, HKEY root, LPCSTR subKey, REGSAM access, HKEY& key);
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

// The paste's settings as they stand, read once when the dialog is made and
// stored at each change: the paste reads them, the menu of terminals changes
// them. The terminal type stays with the dialog, which keeps it in its hidden
// list and stores it when the dialog ends.
class Settings {
public:
  explicit Settings(WinSys& sys)
      : m_sys(sys),
        m_pasteLinePause(settings::LoadPasteLinePause(sys)),
        m_pasteVariables(settings::LoadPasteVariables(sys)) {}

  DWORD PasteLinePause() const { return m_pasteLinePause; }
  void SetPasteLinePause(DWORD ms) {
    m_pasteLinePause = ms;
    settings::SavePasteLinePause(m_sys, ms);
  }
  bool PasteVariables() const { return m_pasteVariables; }
  void SetPasteVariables(bool on) {
    m_pasteVariables = on;
    settings::SavePasteVariables(m_sys, on);
  }

private:
  WinSys& m_sys;
  DWORD m_pasteLinePause;
  bool m_pasteVariables;
};
