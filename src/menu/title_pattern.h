// Choosing terminals by title: the pattern a user knows from file names.
#pragma once

#include <cstddef>

#include "base/text.h"

namespace pattern {

namespace detail {

inline unsigned char At(const char* p) { return static_cast<unsigned char>(*p); }

// Bytes of the character at `p`, which ends before `end`: a lead byte and the
// byte after it are one character; a lead byte with nothing after it, one.
template <typename IsLead>
std::size_t CharBytes(const char* p, const char* end, IsLead& isLead) {
  return isLead(At(p)) && p + 1 < end && p[1] != 0 ? 2 : 1;
}

// One alternative, [p, pEnd), against the whole title: `*` any run of
// characters, `?` one character, ASCII letters without regard to case.
template <typename IsLead>
bool MatchesOne(const char* p, const char* pEnd, const char* t, IsLead& isLead) {
  const char* tEnd = t;
  while (*tEnd != 0) ++tEnd;
  const char* starP = nullptr;  // just after the last `*`
  const char* starT = nullptr;  // where the title stood when it was met
  while (t < tEnd) {
    std::size_t tn = CharBytes(t, tEnd, isLead);
    if (p < pEnd && *p == '*') {
      starP = ++p;
      starT = t;
      continue;
    }
    if (p < pEnd) {
      std::size_t pn = CharBytes(p, pEnd, isLead);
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
    starT += CharBytes(starT, tEnd, isLead);
    t = starT;
  }
  while (p < pEnd && *p == '*') ++p;
  return p == pEnd;
}

}  // namespace detail

// Whether the frame's title (bytes of the ANSI code page, zero-terminated)
// matches the pattern: one or more alternatives separated by `;`, each with
// the spaces around it dropped, any of which matching the whole title. A
// pattern with no alternative at all (empty, or only `;` and spaces) matches
// every title. `isLead` tells a lead byte of the code page, so that `?`
// stands for a double-byte character whole.
template <typename IsLead>
bool Matches(const char* pattern, const char* title, IsLead isLead) {
  bool any = false;
  const char* p = pattern;
  while (*p != 0) {
    const char* start = p;
    const char* end = p;
    while (*end != 0 && *end != ';') end += detail::CharBytes(end, end + 2, isLead);
    p = *end == ';' ? end + 1 : end;
    while (start < end && *start == ' ') ++start;
    while (end > start && end[-1] == ' ') --end;
    if (start == end) continue;
    any = true;
    if (detail::MatchesOne(start, end, title, isLead)) return true;
  }
  return !any;
}

}  // namespace pattern
