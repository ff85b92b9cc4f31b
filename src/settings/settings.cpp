// The program's settings, kept under one registry key of the current user.
#include "settings/settings.h"

namespace {

// A value's first 4 bytes, little-endian, with its type and full size; data
// shorter than 4 bytes leaves the high bytes 0.
bool QueryRegistryValue(WinSys& sys, HKEY root, LPCSTR subKey, LPCSTR name, DWORD& value,
                        DWORD& type, DWORD& size) {
  HKEY key = nullptr;
  if (sys.RegOpenKeyExA(root, subKey, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return false;
  BYTE data[4] = {0, 0, 0, 0};
  type = REG_NONE;
  size = sizeof data;
  LONG result = sys.RegQueryValueExA(key, name, nullptr, &type, data, &size);
  sys.RegCloseKey(key);
  if (result != ERROR_SUCCESS) return false;
  value = static_cast<DWORD>(data[0]) | static_cast<DWORD>(data[1]) << 8 |
          static_cast<DWORD>(data[2]) << 16 | static_cast<DWORD>(data[3]) << 24;
  return true;
}

}  // namespace

bool ReadRegistryDword(WinSys& sys, HKEY root, LPCSTR subKey, LPCSTR name, DWORD& value,
                       DWORD defaultValue) {
  DWORD type = 0, size = 0, stored = 0;
  bool read = QueryRegistryValue(sys, root, subKey, name, stored, type, size);
  value = read ? stored : defaultValue;
  return read;
}

bool ReadRegistryExactDword(WinSys& sys, HKEY root, LPCSTR subKey, LPCSTR name, DWORD& value) {
  DWORD type = 0, size = 0, stored = 0;
  if (!QueryRegistryValue(sys, root, subKey, name, stored, type, size) || type != REG_DWORD ||
      size != sizeof stored)
    return false;
  value = stored;
  return true;
}

bool OpenOrCreateRegistryKey(WinSys& sys, HKEY root, LPCSTR subKey, REGSAM access, HKEY& key) {
  key = nullptr;
  return sys.RegOpenKeyExA(root, subKey, 0, access, &key) == ERROR_SUCCESS ||
         sys.RegCreateKeyExA(root, subKey, 0, nullptr, REG_OPTION_NON_VOLATILE, access, nullptr,
                             &key, nullptr) == ERROR_SUCCESS;
}

bool WriteRegistryDword(WinSys& sys, HKEY root, LPCSTR subKey, LPCSTR name, DWORD value) {
  HKEY key = nullptr;
  if (!OpenOrCreateRegistryKey(sys, root, subKey, KEY_SET_VALUE, key)) return false;
  const BYTE data[4] = {static_cast<BYTE>(value), static_cast<BYTE>(value >> 8),
                        static_cast<BYTE>(value >> 16), static_cast<BYTE>(value >> 24)};
  LONG result = sys.RegSetValueExA(key, name, 0, REG_DWORD, data, sizeof data);
  sys.RegCloseKey(key);
  return result == ERROR_SUCCESS;
}

namespace settings {

int LoadTerminalType(WinSys& sys) {
  DWORD stored = 0;
  ReadRegistryDword(sys, HKEY_CURRENT_USER, kSettingKey, kTerminalTypeValue, stored, 0);
  return static_cast<int>(stored);
}

void SaveTerminalType(WinSys& sys, int type) {
  WriteRegistryDword(sys, HKEY_CURRENT_USER, kSettingKey, kTerminalTypeValue,
                     static_cast<DWORD>(type));
}

// A value that this program did not store, as another type or size or longer
// than any pause it offers, leaves the paste in one go.
DWORD LoadPasteLinePause(WinSys& sys) {
  DWORD pause = 0;
  if (ReadRegistryExactDword(sys, HKEY_CURRENT_USER, kSettingKey, kPasteLinePauseValue, pause) &&
      pause <= kLongestLinePauseMs)
    return pause;
  return 0;
}

void SavePasteLinePause(WinSys& sys, DWORD ms) {
  WriteRegistryDword(sys, HKEY_CURRENT_USER, kSettingKey, kPasteLinePauseValue, ms);
}

bool LoadPasteVariables(WinSys& sys) {
  DWORD on = 0;
  return ReadRegistryExactDword(sys, HKEY_CURRENT_USER, kSettingKey, kPasteVariablesValue, on) &&
         on == 1;
}

void SavePasteVariables(WinSys& sys, bool on) {
  WriteRegistryDword(sys, HKEY_CURRENT_USER, kSettingKey, kPasteVariablesValue, on ? 1 : 0);
}

}  // namespace settings
