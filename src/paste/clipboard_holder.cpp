#include "paste/clipboard_holder.h"

#include <cstdio>

#include "base/texts.h"

bool ClipboardHolderName(WinSys& sys, char* name, std::size_t size) {
  HWND owner = sys.GetClipboardOwner();
  DWORD process = 0;
  if (owner == nullptr || sys.GetWindowThreadProcessId(owner, &process) == 0 || process == 0)
    return false;
  HANDLE handle = sys.OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, process);
  if (handle == nullptr) return false;
  char path[1024];
  DWORD length = sizeof path;
  bool got = sys.QueryFullProcessImageNameA(handle, 0, path, &length) != FALSE;
  sys.CloseHandle(handle);
  if (!got || length >= sizeof path) return false;
  // The name starts after the last backslash that is no trail byte of a
  // double-byte character.
  std::size_t start = 0;
  for (std::size_t i = 0; i < length; ++i) {
    if (sys.IsDBCSLeadByte(static_cast<BYTE>(path[i])) && i + 1 < length)
      ++i;
    else if (path[i] == '\\' || path[i] == '/')
      start = i + 1;
  }
  std::size_t nameLength = length - start;
  if (nameLength == 0 || nameLength >= size) return false;
  for (std::size_t i = 0; i < nameLength; ++i) name[i] = path[start + i];
  name[nameLength] = 0;
  return true;
}

void ClipboardGaveUpText(WinSys& sys, bool held, char* box, std::size_t size) {
  int wrote = std::snprintf(box, size, "%s", texts::kClipboardDataFailed);
  char name[260];
  if (!held || wrote < 0 || !ClipboardHolderName(sys, name, sizeof name)) return;
  std::size_t at = static_cast<std::size_t>(wrote);
  char line[sizeof name + 64];
  int lineLength = std::snprintf(line, sizeof line, texts::kClipboardHolderFormat, name);
  // Whole or not at all: a name cut short would name another program.
  if (lineLength > 0 && at + static_cast<std::size_t>(lineLength) < size)
    std::snprintf(box + at, size - at, "%s", line);
}
