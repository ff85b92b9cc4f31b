// The program's settings: where they are kept, each one read and written, and
// the values in force while the program runs.
#pragma once

#include <cstddef>

#include "framework.h"
#include "winsys.h"

// The registry key of the program's settings, and their values.
inline constexpr char kSettingKey[] = "SOFTWARE\\Delcamo\\QUORLIN";
// The groups of choosing by title, one value each.
inline constexpr char kGroupsKey[] = "SOFTWARE\\Delcamo\\QUORLIN\\Groups";
// The stored commands, one value each.
inline constexpr char kCommandsKey[] = "SOFTWARE\\Delcamo\\QUORLIN\\Commands";
inline constexpr char kTerminalTypeValue[] = "TerminalType";
inline constexpr char kPasteLinePauseValue[] = "PasteLinePause";
inline constexpr char kPasteVariablesValue[] = "PasteVariables";
inline constexpr char kPasteConfirmValue[] = "PasteConfirm";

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

// "PasteConfirm": whether a paste of more than one line asks first; only a
// REG_DWORD of 1 is on.
bool LoadPasteConfirm(WinSys& sys);
void SavePasteConfirm(WinSys& sys, bool on);

}  // namespace settings

// Texts kept under names the user gave (the groups, the commands): one REG_SZ
// a text in a subkey of the program's key, the value's name the text's, read
// and written in UTF-16 as the registry keeps them, so that a name stored by
// an ANSI program, or one that code page 949 lacks, reads whole.
namespace named {

// A name is at most this many characters, a surrogate pair one.
inline constexpr std::size_t kNameChars = 32;
// Room in UTF-16 units for `chars` characters, every one a surrogate pair,
// and a zero.
constexpr std::size_t SizeFor(std::size_t chars) { return 2 * chars + 1; }
inline constexpr std::size_t kNameSize = SizeFor(kNameChars);

struct Limits {
  LPCSTR subKey;
  std::size_t most;      // how many are read
  std::size_t textMost;  // how long a text may be
  bool textInUnits;      // textMost counts UTF-16 units; otherwise characters
  bool emptyText;        // whether a text may be empty
};

// Room in UTF-16 units for the longest text and its zero.
constexpr std::size_t TextSize(const Limits& limits) {
  return limits.textInUnits ? limits.textMost + 1 : SizeFor(limits.textMost);
}

// Whether `name` and `text` are whole texts within the limits.
bool IsName(const WCHAR* name);
bool IsText(const Limits& limits, const WCHAR* text);

// The values one after another in the registry's order: a value of another
// type, of a size that is no whole text and its zero, or over the limits is
// passed over; of the rest, the first `most`.
class Reader {
public:
  Reader(WinSys& sys, const Limits& limits);
  ~Reader();
  Reader(const Reader&) = delete;
  Reader& operator=(const Reader&) = delete;

  // The next value that is a name and a text, false once there is none.
  bool Next();
  const WCHAR* Name() const { return m_name; }
  const WCHAR* Text() const { return m_text; }
  // The text's UTF-16 units, its zero among them.
  std::size_t TextUnits() const { return m_textUnits; }

private:
  WinSys& m_sys;
  const Limits& m_limits;
  HKEY m_key = nullptr;
  DWORD m_index = 0;
  std::size_t m_read = 0;
  std::size_t m_textUnits = 0;
  WCHAR m_name[kNameSize];
  WCHAR* m_text;
};

// The order of names: unit by unit, ASCII letters without regard to case.
bool Before(const WCHAR* a, const WCHAR* b);
// Names told apart as the registry does, ASCII letters without regard to case.
inline bool Same(const WCHAR* a, const WCHAR* b) { return !Before(a, b) && !Before(b, a); }

// `item` into `items` at its place in the order of the items' names; false
// when no memory could be had.
template <class Item>
bool AddByName(CArray<Item>& items, const Item& item) {
  INT_PTR at = items.GetSize();
  if (items.Add(item) < 0) return false;
  for (; at > 0 && Before(item.name, items[at - 1].name); --at) items[at] = items[at - 1];
  items[at] = item;
  return true;
}

// Every value the reader gives, made into an item by `fill(item, reader)`,
// each at its place in the order of the names.
template <class Item, class Fill>
void LoadByName(WinSys& sys, const Limits& limits, CArray<Item>& items, Fill fill) {
  items.RemoveAll();
  Item item;
  for (Reader stored(sys, limits); stored.Next();) {
    fill(item, stored);
    if (!AddByName(items, item)) break;
  }
}

enum class Saved { kSaved, kBadName, kBadText, kTooMany, kRefused };

// Stores the text under the name, in place of one of that name. Not when
// either is no whole text within its limits, or `most` are stored and none
// has the name.
Saved Save(WinSys& sys, const Limits& limits, const WCHAR* name, const WCHAR* text);
bool Delete(WinSys& sys, LPCSTR subKey, const WCHAR* name);

}  // namespace named

// The paste's settings as they stand, read once when the dialog is made and
// stored at each change: the paste reads them, the menu of terminals changes
// them. The terminal type stays with the dialog, which keeps it in its hidden
// list and stores it when the dialog ends.
class Settings {
public:
  explicit Settings(WinSys& sys)
      : m_sys(sys),
        m_pasteLinePause(settings::LoadPasteLinePause(sys)),
        m_pasteVariables(settings::LoadPasteVariables(sys)),
        m_pasteConfirm(settings::LoadPasteConfirm(sys)) {}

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
  bool PasteConfirm() const { return m_pasteConfirm; }
  void SetPasteConfirm(bool on) {
    m_pasteConfirm = on;
    settings::SavePasteConfirm(m_sys, on);
  }

private:
  WinSys& m_sys;
  DWORD m_pasteLinePause;
  bool m_pasteVariables;
  bool m_pasteConfirm;
};
