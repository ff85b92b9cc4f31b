// Small facts about characters that several parts of the program test: the
// halves of a UTF-16 surrogate pair, ASCII case, and the lead bytes of the
// ANSI code page.
#pragma once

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
