// The file a run types: its bytes read whole, then its text decoded.
#include "script/script_file.h"

#include <cstdlib>
#include <cstring>

namespace script {

namespace {

// One character of strict UTF-8 at `p` (before `end`): its code point and
// length, or 0 for a sequence that is none (overlong, a surrogate, past
// U+10FFFF, cut short).
std::size_t Utf8Character(const unsigned char* p, const unsigned char* end, unsigned long& code) {
  unsigned char b = p[0];
  if (b < 0x80) {
    code = b;
    return 1;
  }
  std::size_t n;
  unsigned long least;
  if (b >= 0xC2 && b <= 0xDF) {
    n = 2, least = 0x80, code = b & 0x1Fu;
  } else if (b >= 0xE0 && b <= 0xEF) {
    n = 3, least = 0x800, code = b & 0x0Fu;
  } else if (b >= 0xF0 && b <= 0xF4) {
    n = 4, least = 0x10000, code = b & 0x07u;
  } else {
    return 0;
  }
  if (static_cast<std::size_t>(end - p) < n) return 0;
  for (std::size_t k = 1; k < n; ++k) {
    if ((p[k] & 0xC0) != 0x80) return 0;
    code = (code << 6) | (p[k] & 0x3Fu);
  }
  if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return n;
}

// The UTF-16 units of valid UTF-8, into `out` when it is not null; the
// offset of the first byte that is none in `bad` (and false) otherwise.
bool Utf8ToUtf16(const unsigned char* p, std::size_t size, WCHAR* out, std::size_t& units,
                 std::size_t& bad) {
  const unsigned char* begin = p;
  const unsigned char* end = p + size;
  units = 0;
  while (p < end) {
    unsigned long code;
    std::size_t n = Utf8Character(p, end, code);
    if (n == 0) {
      bad = static_cast<std::size_t>(p - begin);
      return false;
    }
    if (code >= 0x10000) {
      if (out != nullptr) {
        out[units] = static_cast<WCHAR>(0xD800 + ((code - 0x10000) >> 10));
        out[units + 1] = static_cast<WCHAR>(0xDC00 + ((code - 0x10000) & 0x3FF));
      }
      units += 2;
    } else {
      if (out != nullptr) out[units] = static_cast<WCHAR>(code);
      units += 1;
    }
    p += n;
  }
  return true;
}

// Where the ANSI code page first fails to read the bytes: each character on
// its own, a lead byte with the byte after it.
std::size_t FirstNonAnsi(WinSys& sys, const unsigned char* p, std::size_t size) {
  WCHAR one[2];
  for (std::size_t i = 0; i < size;) {
    std::size_t n = sys.IsDBCSLeadByte(p[i]) != FALSE && i + 1 < size ? 2 : 1;
    if (sys.MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, reinterpret_cast<const char*>(p + i),
                                static_cast<int>(n), one, 2) <= 0)
      return i;
    i += n;
  }
  return size;
}

// The decoded units with every lone LF made CR LF and a zero after them, from
// LocalAlloc; null when memory runs out.
WCHAR* WithLineEnds(WinSys& sys, const WCHAR* units, std::size_t count) {
  std::size_t loneLf = 0;
  for (std::size_t i = 0; i < count; ++i)
    if (units[i] == '\n' && (i == 0 || units[i - 1] != '\r')) ++loneLf;
  auto* text =
      static_cast<WCHAR*>(sys.LocalAlloc(LMEM_FIXED, (count + loneLf + 1) * sizeof(WCHAR)));
  if (text == nullptr) return nullptr;
  std::size_t out = 0;
  for (std::size_t i = 0; i < count; ++i) {
    if (units[i] == '\n' && (i == 0 || units[i - 1] != '\r')) text[out++] = '\r';
    text[out++] = units[i];
  }
  text[out] = 0;
  return text;
}

}  // namespace

WCHAR* DecodeText(WinSys& sys, const unsigned char* bytes, std::size_t size, FileOutcome& outcome) {
  outcome = FileOutcome{};
  const bool utf8Mark = size >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF;
  const bool utf16Mark = !utf8Mark && size >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE;
  std::size_t skip = utf8Mark ? 3 : utf16Mark ? 2 : 0;
  const unsigned char* body = bytes + skip;
  std::size_t length = size - skip;

  // Decoded into a buffer of its own first: at most one unit a byte.
  auto* units = static_cast<WCHAR*>(std::malloc((length + 1) * sizeof(WCHAR)));
  if (units == nullptr) {
    outcome.problem = FileProblem::kNoMemory;
    return nullptr;
  }
  std::size_t count = 0;
  std::size_t bad = 0;
  if (utf16Mark) {
    if (length % 2 != 0) {
      outcome.problem = FileProblem::kOddUtf16;
    } else {
      count = length / 2;
      for (std::size_t i = 0; i < count; ++i)
        units[i] = static_cast<WCHAR>(body[2 * i] | (body[2 * i + 1] << 8));
    }
  } else if (Utf8ToUtf16(body, length, units, count, bad)) {
    // UTF-8, marked or not (ASCII alone is both).
  } else if (utf8Mark) {
    outcome.problem = FileProblem::kBadUtf8;
    outcome.at = skip + bad;
  } else if (std::size_t at = FirstNonAnsi(sys, body, length); at < length) {
    outcome.problem = FileProblem::kNotText;
    outcome.at = at;
  } else {
    int n =
        sys.MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, reinterpret_cast<const char*>(body),
                                static_cast<int>(length), units, static_cast<int>(length + 1));
    if (n <= 0 && length > 0)
      outcome.problem = FileProblem::kNotText;
    else
      count = static_cast<std::size_t>(n > 0 ? n : 0);
  }
  if (outcome.problem == FileProblem::kNone) {
    for (std::size_t i = 0; i < count; ++i) {
      if (units[i] != 0) continue;
      outcome.problem = FileProblem::kZero;
      // The byte where the zero character stands.
      std::size_t at = 0;
      if (utf16Mark) {
        at = skip + 2 * i;
      } else {
        const void* zero = std::memchr(body, 0, length);
        at = skip + static_cast<std::size_t>(static_cast<const unsigned char*>(zero) - body);
      }
      outcome.at = at;
      break;
    }
  }
  WCHAR* text = nullptr;
  if (outcome.problem == FileProblem::kNone) {
    text = WithLineEnds(sys, units, count);
    if (text == nullptr) outcome.problem = FileProblem::kNoMemory;
  }
  std::free(units);
  return text;
}

WCHAR* ReadTextFile(WinSys& sys, const WCHAR* path, FileOutcome& outcome) {
  outcome = FileOutcome{};
  HANDLE file = sys.CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    outcome.problem = FileProblem::kCannotOpen;
    outcome.error = sys.GetLastError();
    return nullptr;
  }
  DWORD high = 0;
  DWORD low = sys.GetFileSize(file, &high);
  unsigned char* bytes = nullptr;
  DWORD got = 0;
  if (low == INVALID_FILE_SIZE && sys.GetLastError() != ERROR_SUCCESS) {
    outcome.problem = FileProblem::kCannotRead;
    outcome.error = sys.GetLastError();
  } else if (high != 0 || low > kMostFileBytes) {
    outcome.problem = FileProblem::kTooLarge;
  } else {
    // The size as it was when opened: what a writer adds meanwhile is not read.
    bytes = static_cast<unsigned char*>(std::malloc(static_cast<std::size_t>(low) + 1));
    if (bytes == nullptr) outcome.problem = FileProblem::kNoMemory;
    while (bytes != nullptr && got < low) {
      DWORD read = 0;
      if (sys.ReadFile(file, bytes + got, low - got, &read, nullptr) == FALSE) {
        outcome.problem = FileProblem::kCannotRead;
        outcome.error = sys.GetLastError();
        break;
      }
      if (read == 0) break;
      got += read;
    }
  }
  sys.CloseHandle(file);
  WCHAR* text = nullptr;
  if (outcome.problem == FileProblem::kNone) text = DecodeText(sys, bytes, got, outcome);
  std::free(bytes);
  return text;
}

}  // namespace script
