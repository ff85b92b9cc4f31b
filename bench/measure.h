// What the benchmarks share: the clock, the median of rounds, and the wait for what the
// stand-ins log.
#pragma once

#include <windows.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

// Seconds, from the performance counter.
inline double Now() {
  static LARGE_INTEGER frequency = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return f;
  }();
  LARGE_INTEGER t;
  QueryPerformanceCounter(&t);
  return static_cast<double>(t.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// The middle of the rounds (the upper one of two); 0 for none.
inline double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

// Reads every stand-in's log (each reader's Read(), adding to its `chars`) every `pollMs` until
// `all` characters have come, or until none has come for 30 s: the reader that is then short is
// what the caller counts as not whole.
template <typename Reader>
void WaitForArrivals(const std::vector<std::unique_ptr<Reader>>& readers, std::size_t all,
                     DWORD pollMs) {
  std::size_t seen = 0;
  DWORD lastGrowth = GetTickCount();
  for (;;) {
    std::size_t total = 0;
    for (const auto& r : readers) {
      r->Read();
      total += r->chars;
    }
    if (total >= all) return;
    if (total != seen) {
      seen = total;
      lastGrowth = GetTickCount();
    } else if (GetTickCount() - lastGrowth > 30000) {
      return;
    }
    Sleep(pollMs);
  }
}

// The seconds from the first character that any reader saw (its `first` tick) to the last that
// the last of them saw (its `last`).
template <typename Reader>
double ArrivalSpan(const std::vector<std::unique_ptr<Reader>>& readers) {
  DWORD first = readers[0]->first, last = readers[0]->last;
  for (const auto& r : readers) {
    if (static_cast<LONG>(r->first - first) < 0) first = r->first;
    if (static_cast<LONG>(r->last - last) > 0) last = r->last;
  }
  return static_cast<double>(last - first) / 1000.0;
}
