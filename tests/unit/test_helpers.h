// What several unit tests share: the relayed lParams, characters as the
// terminals receive them, the program's texts in code page 949, and a menu as
// a reader sees it.
#pragma once

#include <string>
#include <vector>

#include "base/resource.h"
#include "sim_desktop.h"
#include "sim_text.h"

inline constexpr LPARAM kPress = 0x00180001;
inline constexpr LPARAM kRelease = static_cast<LPARAM>(static_cast<LONG>(0xC0180001u));

using Events = std::vector<SimEvent>;
using Messages = std::vector<SimMessage>;

inline std::string Cp(const std::string& utf8) { return SimCp949FromUtf8(utf8); }
// A text of the test's source in UTF-16, as a Unicode program keeps it.
inline std::u16string U16(const std::string& utf8) {
  std::u16string out;
  for (std::size_t i = 0; i < utf8.size();) {
    auto b = static_cast<unsigned char>(utf8[i]);
    std::size_t n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    char32_t c = n == 1 ? b : b & (0x3F >> (n - 1));
    for (std::size_t k = 1; k < n; ++k)
      c = c << 6 | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    i += n;
    if (c >= 0x10000) {
      out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
      out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
      out += static_cast<char16_t>(c);
    }
  }
  return out;
}

// The box of a clipboard whose text cannot be had: "GetClipboardData() 실패".
inline const std::string kDataFailed = "GetClipboardData() \xBD\xC7\xC6\xD0";

// Each byte as the WM_CHAR an ANSI terminal receives for it.
inline Messages CharsOf(const std::string& bytes) {
  Messages out;
  for (char c : bytes) out.push_back({WM_CHAR, static_cast<BYTE>(c), kPress});
  return out;
}

// The bytes of every WM_CHAR the window's thread has accepted for it, in order.
inline std::string BytesOf(const std::vector<SimMessage>& messages) {
  std::string bytes;
  for (const SimMessage& m : messages)
    if (m.msg == WM_CHAR) bytes += static_cast<char>(m.wParam);
  return bytes;
}

// The search's report: "찾은 윈도우 n개".
inline std::string FoundReport(int n) { return Cp("찾은 윈도우 ") + std::to_string(n) + Cp("개"); }

// The paste's closing box: "붙여넣기를 다 받지 못한 윈도우 n개", then a line
// for each reason that keeps some of them from receiving.
inline std::string Incomplete(int n, int closed = 0, int refused = 0, int notResponding = 0) {
  std::string text = Cp("붙여넣기를 다 받지 못한 윈도우 ") + std::to_string(n) + Cp("개");
  if (closed > 0) text += Cp("\n닫힘 ") + std::to_string(closed) + Cp("개");
  if (refused > 0) text += Cp("\n권한 없음 ") + std::to_string(refused) + Cp("개");
  if (notResponding > 0) text += Cp("\n응답 없음 ") + std::to_string(notResponding) + Cp("개");
  return text;
}

// The items as a reader sees them: "[x] title", "[ ] title", "---", a greyed
// item in brackets, each text in UTF-8.
inline std::vector<std::string> Describe(const std::vector<SimMenuItem>& items) {
  std::vector<std::string> out;
  for (const SimMenuItem& i : items) {
    std::string text = SimUtf8FromCp949(i.text);
    if (i.separator)
      out.push_back("---");
    else if (i.grayed)
      out.push_back("(" + text + ")");
    else if (i.id >= ID_TERMINAL_FIRST && i.id <= ID_TERMINAL_LAST)
      out.push_back((i.checked ? "[x] " : "[ ] ") + text);
    else
      out.push_back(text);
  }
  return out;
}
