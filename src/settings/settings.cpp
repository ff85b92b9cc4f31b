// The program's settings, kept under one registry key of the current user.
#include "settings/settings.h"

#include <cstdlib>

#include "base/text.h"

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

namespace {

// A setting that is on or off: only a REG_DWORD of 1 is on; stored as 1 or 0.
bool LoadFlag(WinSys& sys, LPCSTR name) {
  DWORD on = 0;
  return ReadRegistryExactDword(sys, HKEY_CURRENT_USER, kSettingKey, name, on) && on == 1;
}

void SaveFlag(WinSys& sys, LPCSTR name, bool on) {
  WriteRegistryDword(sys, HKEY_CURRENT_USER, kSettingKey, name, on ? 1 : 0);
}

}  // namespace

bool LoadPasteVariables(WinSys& sys) { return LoadFlag(sys, kPasteVariablesValue); }
void SavePasteVariables(WinSys& sys, bool on) { SaveFlag(sys, kPasteVariablesValue, on); }
bool LoadPasteConfirm(WinSys& sys) { return LoadFlag(sys, kPasteConfirmValue); }
void SavePasteConfirm(WinSys& sys, bool on) { SaveFlag(sys, kPasteConfirmValue, on); }

}  // namespace settings

// ---------------------------------------------------------------------------
// Named texts

namespace named {

namespace {

std::size_t Length(const WCHAR* text) {
  std::size_t n = 0;
  while (text[n] != 0) ++n;
  return n;
}

// A text of `units` UTF-16 units, its zero among them, within the limits.
bool Fits(const Limits& limits, const WCHAR* text, std::size_t units) {
  if (limits.textInUnits && units > limits.textMost + 1) return false;
  return text::IsWholeText(text, units, limits.textMost, limits.emptyText);
}

}  // namespace

bool IsName(const WCHAR* name) {
  return text::IsWholeText(name, Length(name) + 1, kNameChars, false);
}

bool IsText(const Limits& limits, const WCHAR* text) {
  return Fits(limits, text, Length(text) + 1);
}

Reader::Reader(WinSys& sys, const Limits& limits)
    : m_sys(sys),
      m_limits(limits),
      m_name(),
      m_text(static_cast<WCHAR*>(std::malloc(TextSize(limits) * sizeof(WCHAR)))) {
  if (m_text != nullptr && sys.RegOpenKeyExA(HKEY_CURRENT_USER, limits.subKey, 0, KEY_QUERY_VALUE,
                                             &m_key) != ERROR_SUCCESS)
    m_key = nullptr;
}

Reader::~Reader() {
  if (m_key != nullptr) m_sys.RegCloseKey(m_key);
  std::free(m_text);
}

bool Reader::Next() {
  if (m_key == nullptr) return false;
  const std::size_t room = TextSize(m_limits) * sizeof(WCHAR);
  while (m_read < m_limits.most) {
    // A name or text too long for its buffer does not fit it: passed over.
    DWORD nameChars = kNameSize;
    DWORD type = REG_NONE;
    DWORD size = static_cast<DWORD>(room);
    LONG result = m_sys.RegEnumValueW(m_key, m_index++, m_name, &nameChars, nullptr, &type,
                                      reinterpret_cast<BYTE*>(m_text), &size);
    if (result == ERROR_NO_MORE_ITEMS) break;
    if (result != ERROR_SUCCESS || type != REG_SZ || size > room || size % sizeof(WCHAR) != 0 ||
        nameChars >= kNameSize)
      continue;
    if (!text::IsWholeText(m_name, nameChars + 1, kNameChars, false) ||
        !Fits(m_limits, m_text, size / sizeof(WCHAR)))
      continue;
    m_textUnits = size / sizeof(WCHAR);
    ++m_read;
    return true;
  }
  return false;
}

bool Before(const WCHAR* a, const WCHAR* b) {
  for (;; ++a, ++b) {
    WCHAR x = text::FoldCase(*a);
    WCHAR y = text::FoldCase(*b);
    if (x != y || x == 0) return x < y;
  }
}

Saved Save(WinSys& sys, const Limits& limits, const WCHAR* name, const WCHAR* text) {
  if (!IsName(name)) return Saved::kBadName;
  if (!IsText(limits, text)) return Saved::kBadText;
  std::size_t stored = 0;
  bool replaces = false;
  for (Reader values(sys, limits); values.Next(); ++stored)
    if (Same(name, values.Name())) replaces = true;
  if (!replaces && stored >= limits.most) return Saved::kTooMany;
  HKEY key = nullptr;
  if (!OpenOrCreateRegistryKey(sys, HKEY_CURRENT_USER, limits.subKey, KEY_SET_VALUE, key))
    return Saved::kRefused;
  const std::size_t bytes = (Length(text) + 1) * sizeof(WCHAR);
  LONG result = sys.RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                                   static_cast<DWORD>(bytes));
  sys.RegCloseKey(key);
  return result == ERROR_SUCCESS ? Saved::kSaved : Saved::kRefused;
}

bool Delete(WinSys& sys, LPCSTR subKey, const WCHAR* name) {
  HKEY key = nullptr;
  if (sys.RegOpenKeyExA(HKEY_CURRENT_USER, subKey, 0, KEY_SET_VALUE, &key) != ERROR_SUCCESS)
    return false;
  LONG result = sys.RegDeleteValueW(key, name);
  sys.RegCloseKey(key);
  return result == ERROR_SUCCESS;
}

}  // namespace named
