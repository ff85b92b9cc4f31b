// Where a run from a script tells how it went: the output the program that
// started Quorlin gave it (a pipe, a file or a device, written in the ANSI
// code page), or else that program's console (written in UTF-16). A program started from
// the desktop has neither, and its report goes nowhere.
#pragma once

#include <cstddef>

#include "framework.h"

namespace script {

class Console {
public:
  explicit Console(WinSys& sys) : m_sys(sys) {}
  ~Console();
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  // A text of the program's own, in the ANSI code page; "\n" ends a line.
  void Put(const char* text);
  // The same with numbers in it, as printf writes them.
  void PutFormat(const char* format, ...);
  // A text from outside (an argument, a title), whole in UTF-16.
  void PutWide(const WCHAR* text);
  void EndLine() { Put("\n"); }

private:
  // Found at the first write: none is looked for by a run that writes nothing.
  void Find();
  void Write(const WCHAR* units, std::size_t count);

  WinSys& m_sys;
  bool m_found = false;
  HANDLE m_out = nullptr;  // null: nowhere
  bool m_console = false;  // WriteConsoleW, not WriteFile
  bool m_ownHandle = false;
};

}  // namespace script
