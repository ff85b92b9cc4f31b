// A paste's tokens: each receiving terminal its own text.
#pragma once

#include <cstddef>

#include "win.h"

namespace tokens {

// Whether the text holds a token: `{n}`, `{title}` or `{{`.
bool HasToken(const WCHAR* text);

// The text for one terminal: `{n}` replaced by `place` in decimal, `{title}`
// by `title`, `{{` by `{`; every other character, a brace that starts no
// token among them, as it is. Writes the text and a zero unit to `out` when
// it is not null, and returns the text's length in UTF-16 units either way,
// so that a first call can size the second's buffer.
std::size_t Expand(const WCHAR* text, int place, const WCHAR* title, WCHAR* out);

}  // namespace tokens
