#include "base/code_page.h"

WCHAR JoinDoubleByte(WinSys& sys, BYTE lead, WPARAM next) {
  if (next == 0 || next > 0xFF) return 0;
  const char pair[2] = {static_cast<char>(lead), static_cast<char>(next)};
  WCHAR unit = 0;
  return sys.MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, pair, 2, &unit, 1) == 1 ? unit : 0;
}

WCHAR UnitOfByte(WinSys& sys, WPARAM code) {
  if (code < 0x80 || code > 0xFF) return static_cast<WCHAR>(code);
  const char byte = static_cast<char>(code);
  WCHAR unit = 0;
  return sys.MultiByteToWideChar(CP_ACP, 0, &byte, 1, &unit, 1) == 1 ? unit
                                                                     : static_cast<WCHAR>(code);
}
