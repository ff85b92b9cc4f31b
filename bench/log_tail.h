// A stand-in's log read as it grows, from where it ended when the tail was made, a whole line at a
// time: what each benchmark times at the terminals is read from it.
#pragma once

#include <windows.h>

#include <string>

class LogTail {
public:
  explicit LogTail(const std::string& path) {
    m_file = CreateFileA(path.c_str(), GENERIC_READ,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, 0, nullptr);
    LARGE_INTEGER size = {};
    if (m_file != INVALID_HANDLE_VALUE) GetFileSizeEx(m_file, &size);
    m_offset = size.QuadPart;
  }
  ~LogTail() {
    if (m_file != INVALID_HANDLE_VALUE) CloseHandle(m_file);
  }
  LogTail(const LogTail&) = delete;
  LogTail& operator=(const LogTail&) = delete;

  // Hands each whole line written since the last call, without its line end, to `line`.
  template <typename OnLine>
  void Read(OnLine&& line) {
    if (m_file == INVALID_HANDLE_VALUE) return;
    char buffer[1 << 16];
    for (;;) {
      LARGE_INTEGER at;
      at.QuadPart = m_offset;
      DWORD got = 0;
      if (!SetFilePointerEx(m_file, at, nullptr, FILE_BEGIN) ||
          !ReadFile(m_file, buffer, sizeof buffer, &got, nullptr) || got == 0)
        return;
      m_offset += got;
      m_pending.append(buffer, got);
      std::size_t pos = 0;
      for (std::size_t end; (end = m_pending.find('\n', pos)) != std::string::npos; pos = end + 1)
        line(m_pending.substr(pos, end - pos));
      m_pending.erase(0, pos);
    }
  }

private:
  HANDLE m_file = INVALID_HANDLE_VALUE;
  long long m_offset = 0;
  std::string m_pending;
};
