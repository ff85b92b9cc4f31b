// Choosing terminals by title: the pattern a user knows from file names.
#pragma once

#include <cstddef>

#include "base/text.h"

namespace pattern {

namespace detail {

// Units of the character at `p`, which ends before `end`: a surrogate pair is
// one character.
inline std::size_t CharUnits(const WCHAR* p, const WCHAR* end) {
  return p + 1 < end && text::StartsPair(p) ? 2 : 1;
}

// One alternative, [p, pEnd), against the whole title: `*` any run of
// characters, `?` one character, ASCII letters without regard to case.
inline bool MatchesOne(const WCHAR* p, const WCHAR* pEnd, const WCHAR* t) {
  const WCHAR* tEnd = t;
  while (*tEnd != 0) ++tEnd;
  const WCHAR* starP = nullptr;  // just after the last `*`
  const WCHAR* starT = nullptr;  // where the title stood when it was met
  while (t < tEnd) {
    std::size_t tn = CharUnits(t, tEnd);
    if (p < pEnd && *p == '*') {
      starP = ++p;
      starT = t;
      continue;
    }
    if (p < pEnd) {
      std::size_t pn = CharUnits(p, pEnd);
      bool same = *p == '?' || (pn == tn && (pn == 1 ? text::FoldCase(*p) == text::FoldCase(*t)
                                                     : p[0] == t[0] && p[1] == t[1]));
      if (same) {
        p += *p == '?' ? 1 : pn;
        t += tn;
        continue;
      }
    }
    if (starP == nullptr) return false;
    // The last `*` takes one character more, and the rest is tried again.
    p = starP;
    starT += CharUnits(starT, tEnd);
    t = starT;
  }
  while (p < pEnd && *p == '*') ++p;
  return p == pEnd;
}

}  // namespace detail

// Whether the frame's title (UTF-16, zero-terminated) matches the pattern:
// one or more alternatives separated by `;`, each with the spaces around it
// dropped, any of which matching the whole title. A pattern with no
// alternative at all (empty, or only `;` and spaces) matches every title. A
// character outside the ANSI code page is itself, and `?` stands for a
// surrogate pair whole.
inline bool Matches(const WCHAR* pattern, const WCHAR* title) {
  bool any = false;
  const WCHAR* p = pattern;
  while (*p != 0) {
    const WCHAR* start = p;
    const WCHAR* end = p;
    while (*end != 0 && *end != ';') ++end;
    p = *end == ';' ? end + 1 : end;
    while (start < end && *start == ' ') ++start;
    while (end > start && end[-1] == ' ') --end;
    if (start == end) continue;
    any = true;
    if (detail::MatchesOne(start, end, title)) return true;
  }
  return !any;
}

}  // namespace pattern
