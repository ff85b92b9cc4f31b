// The paste benchmark's baseline: what a user would run instead of Quorlin, a minimal program that
// posts a text's code page 949 bytes with PostMessageA, each character's bytes to one view after
// the other, every view before the next character, as Quorlin posted them before it posted UTF-16
// units. It reads the text and the views from files, so that nothing but the posts is timed in it:
//
//   bare-poster.exe TEXT-FILE VIEWS-FILE     (the views as hexadecimal handles, one a line)
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

bool ReadFile(const char* path, std::string& bytes) {
  FILE* f = std::fopen(path, "rb");
  if (!f) return false;
  char buffer[65536];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) bytes.append(buffer, n);
  std::fclose(f);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::string text, handles;
  if (argc != 3 || !ReadFile(argv[1], text) || !ReadFile(argv[2], handles)) return 64;
  std::vector<HWND> views;
  for (std::size_t pos = 0; pos < handles.size();) {
    std::size_t end = handles.find('\n', pos);
    if (end == std::string::npos) end = handles.size();
    views.push_back(reinterpret_cast<HWND>(std::strtoul(handles.c_str() + pos, nullptr, 16)));
    pos = end + 1;
  }
  const char* end = text.c_str() + text.size();
  for (const char* p = text.c_str(); p < end;) {
    const char* next = CharNextExA(CP_ACP, p, 0);
    for (HWND view : views)
      for (const char* b = p; b < next; ++b)
        PostMessageA(view, WM_CHAR, static_cast<BYTE>(*b), 0x00180001);
    p = next;
  }
  return 0;
}
