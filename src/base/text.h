// Small facts about characters that several parts of the program test: the
// halves of a UTF-16 surrogate pair, ASCII case, and the lead bytes of the
// ANSI code page.
#pragma once

#include <cstddef>

#include "winsys.h"

namespace text {

constexpr bool IsHighSurrogate(WCHAR unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
constexpr bool IsLowSurrogate(WCHAR unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }
// Whether `units` starts with a surrogate pair, whose two units are one character.
constexpr bool StartsPair(const WCHAR* units) {
  return IsHighSurrogate(units[0]) && IsLowSurrogate(units[1]);
}

// ASCII letters in upper case, every other byte as it is: how class names,
// group names and title patterns are told apart without regard to case.
constexpr char FoldCase(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// The same for a UTF-16 unit: how the names of groups and commands are told apart.
constexpr WCHAR FoldCase(WCHAR unit) {
  return unit >= 'a' && unit <= 'z' ? static_cast<WCHAR>(unit - 'a' + 'A') : unit;
}

// Whether `units` UTF-16 units at `data` are a whole text of at most `most`
// characters and its one terminating zero: nothing after the zero, no zero
// before it, no half of a surrogate pair without the other (a pair is one
// character). `empty` says whether the text may be empty.
inline bool IsWholeText(const WCHAR* data, std::size_t units, std::size_t most, bool empty) {
  if (units == 0 || data[units - 1] != 0 || (units == 1 && !empty)) return false;
  std::size_t characters = 0;
  for (std::size_t i = 0; i + 1 < units; ++characters) {
    WCHAR unit = data[i];
    if (unit == 0 || IsLowSurrogate(unit)) return false;
    if (IsHighSurrogate(unit)) {
      if (!IsLowSurrogate(data[i + 1])) return false;
      i += 2;
    } else {
      i += 1;
    }
  }
  return characters <= most;
}

// Tells a lead byte of the system's ANSI code page, as the window system does.
class LeadByte {
public:
  explicit LeadByte(WinSys& sys) : m_sys(&sys) {}
  bool operator()(unsigned char b) const { return m_sys->IsDBCSLeadByte(b) != FALSE; }

private:
  WinSys* m_sys;
};

// A text of the ANSI code page in UTF-16, into `size` units, cut there.
inline void Widen(WinSys& sys, const char* text, WCHAR* wide, int size) {
  int units = sys.MultiByteToWideChar(CP_ACP, 0, text, -1, wide, size);
  if (units <= 0) wide[0] = 0;
  wide[size - 1] = 0;
}

}  // namespace text
