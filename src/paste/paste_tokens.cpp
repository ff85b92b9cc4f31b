// A paste's tokens: each receiving terminal its own text.
#include "paste/paste_tokens.h"

namespace tokens {

namespace {

enum class Token { kNone, kPlace, kTitle, kBrace };

// The token that starts at `p`, and how many units it takes.
Token TokenAt(const WCHAR* p, std::size_t& units) {
  if (p[0] != '{') return Token::kNone;
  if (p[1] == '{') {
    units = 2;
    return Token::kBrace;
  }
  if (p[1] == 'n' && p[2] == '}') {
    units = 3;
    return Token::kPlace;
  }
  const char title[] = "title}";
  for (std::size_t i = 0; title[i] != 0; ++i)
    if (p[1 + i] != static_cast<WCHAR>(title[i])) return Token::kNone;
  units = 7;
  return Token::kTitle;
}

}  // namespace

bool HasToken(const WCHAR* text) {
  std::size_t units = 0;
  for (const WCHAR* p = text; *p != 0; ++p)
    if (TokenAt(p, units) != Token::kNone) return true;
  return false;
}

std::size_t Expand(const WCHAR* text, int place, const WCHAR* title, WCHAR* out) {
  std::size_t length = 0;
  auto put = [&](WCHAR unit) {
    if (out != nullptr) out[length] = unit;
    ++length;
  };
  WCHAR digits[12];
  std::size_t digitCount = 0;
  for (unsigned value = place < 0 ? 0u : static_cast<unsigned>(place);
       digitCount == 0 || value != 0; value /= 10)
    digits[digitCount++] = static_cast<WCHAR>('0' + value % 10);
  for (const WCHAR* p = text; *p != 0;) {
    std::size_t units = 1;
    switch (TokenAt(p, units)) {
      case Token::kNone: put(*p); break;
      case Token::kBrace: put('{'); break;
      case Token::kPlace:
        for (std::size_t i = digitCount; i > 0; --i) put(digits[i - 1]);
        break;
      case Token::kTitle:
        for (const WCHAR* t = title; *t != 0; ++t) put(*t);
        break;
    }
    p += units;
  }
  if (out != nullptr) out[length] = 0;
  return length;
}

}  // namespace tokens
