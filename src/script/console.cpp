// The report's way out: the output Quorlin was given, or the console of the
// program that started it.
#include "script/console.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace script {

Console::~Console() {
  if (m_ownHandle) m_sys.CloseHandle(m_out);
}

// An output given to Quorlin (a batch file's "> log.txt", a pipe) comes
// first. A program of the window system gets no console of its own; it
// writes to its starter's, once attached to it, through CONOUT$.
void Console::Find() {
  m_found = true;
  HANDLE given = m_sys.GetStdHandle(STD_OUTPUT_HANDLE);
  if (given != nullptr && given != INVALID_HANDLE_VALUE) {
    DWORD type = m_sys.GetFileType(given);
    if (type == FILE_TYPE_DISK || type == FILE_TYPE_PIPE || type == FILE_TYPE_CHAR) {
      m_out = given;
      return;
    }
  }
  if (m_sys.AttachConsole(ATTACH_PARENT_PROCESS) == FALSE) return;
  static const WCHAR kConsoleOutput[] = {'C', 'O', 'N', 'O', 'U', 'T', '$', 0};
  HANDLE console =
      m_sys.CreateFileW(kConsoleOutput, GENERIC_READ | GENERIC_WRITE,
                        FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
  if (console == INVALID_HANDLE_VALUE) return;
  m_out = console;
  m_console = true;
  m_ownHandle = true;
}

void Console::Write(const WCHAR* units, std::size_t count) {
  if (!m_found) Find();
  if (m_out == nullptr || count == 0) return;
  if (m_console) {
    DWORD written = 0;
    m_sys.WriteConsoleW(m_out, units, static_cast<DWORD>(count), &written, nullptr);
    return;
  }
  int bytes = m_sys.WideCharToMultiByte(CP_ACP, 0, units, static_cast<int>(count), nullptr, 0,
                                        nullptr, nullptr);
  if (bytes <= 0) return;
  auto* ansi = static_cast<char*>(std::malloc(static_cast<std::size_t>(bytes)));
  if (ansi == nullptr) return;
  m_sys.WideCharToMultiByte(CP_ACP, 0, units, static_cast<int>(count), ansi, bytes, nullptr,
                            nullptr);
  DWORD written = 0;
  m_sys.WriteFile(m_out, ansi, static_cast<DWORD>(bytes), &written, nullptr);
  std::free(ansi);
}

// Every "\n" goes out as CR LF, as a console and a text file on Windows have them.
void Console::Put(const char* text) {
  int units = m_sys.MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
  if (units <= 0) return;
  auto* wide = static_cast<WCHAR*>(std::malloc(static_cast<std::size_t>(units) * sizeof(WCHAR)));
  if (wide == nullptr) return;
  m_sys.MultiByteToWideChar(CP_ACP, 0, text, -1, wide, units);
  PutWide(wide);
  std::free(wide);
}

void Console::PutFormat(const char* format, ...) {
  char text[512];
  va_list numbers;
  va_start(numbers, format);
  std::vsnprintf(text, sizeof text, format, numbers);
  va_end(numbers);
  Put(text);
}

void Console::PutWide(const WCHAR* text) {
  static const WCHAR kLineEnd[] = {'\r', '\n'};
  const WCHAR* from = text;
  const WCHAR* p = text;
  for (; *p != 0; ++p) {
    if (*p != '\n') continue;
    Write(from, static_cast<std::size_t>(p - from));
    Write(kLineEnd, 2);
    from = p + 1;
  }
  Write(from, static_cast<std::size_t>(p - from));
}

}  // namespace script
