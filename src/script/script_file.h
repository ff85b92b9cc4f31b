// The file a run types: read whole before anything goes out, decoded, and
// with its line ends as a paste of text copied on Windows has them.
#pragma once

#include <cstddef>

#include "framework.h"

namespace script {

inline constexpr std::size_t kMostFileBytes = std::size_t{16} << 20;

enum class FileProblem {
  kNone,
  kCannotOpen,  // `error` says why
  kCannotRead,
  kTooLarge,
  kBadUtf8,   // a UTF-8 file with a sequence that is none; `at` its byte
  kOddUtf16,  // a UTF-16 file of an odd number of bytes
  kNotText,   // neither UTF-8 nor the ANSI code page; `at` its first byte that is none
  kZero,      // a zero character, which would end the text there; `at` its byte
  kNoMemory,
};

struct FileOutcome {
  FileProblem problem = FileProblem::kNone;
  DWORD error = 0;     // the system's, for kCannotOpen and kCannotRead
  std::size_t at = 0;  // the byte, for kBadUtf8, kNotText and kZero
};

// The text of a file's bytes, in UTF-16 with its zero, from LocalAlloc:
// - with the UTF-8 byte order mark, UTF-8, and any sequence that is none an
//   error, not a guess;
// - with the UTF-16LE mark, UTF-16LE;
// - without a mark, UTF-8 when every byte is valid UTF-8, else the ANSI code
//   page when every byte is valid in it, else an error;
// every LF that no CR stands before becomes CR LF; nothing else changes. The
// marks are not part of the text. Null, with the problem, when it fails.
WCHAR* DecodeText(WinSys& sys, const unsigned char* bytes, std::size_t size, FileOutcome& outcome);

// The file read whole (at most kMostFileBytes), then decoded.
WCHAR* ReadTextFile(WinSys& sys, const WCHAR* path, FileOutcome& outcome);

}  // namespace script
