// Posted messages: the per-thread queues and their quota, draining, posts
// that fail, and the conversion of WM_CHAR through code page 949, with the
// joining of a held lead byte and the next character.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "sim_impl.h"

bool SimIsLeadByte949(BYTE b) { return b >= 0x81 && b <= 0xFE; }

// ---------------------------------------------------------------------------
// Queues and what the threads take from them

void SimDesktop::Impl::Consume(SimThread& t, std::size_t max) {
  std::size_t n = 0;
  while (n < max && !t.queue.empty()) {
    SimQueued q = t.queue.front();
    t.queue.pop_front();
    ++n;
    if (SimWindow* w = FindAny(q.hwnd)) Receive(*w, q);
  }
}

namespace {

// A queued message as its receiver reads it: an ANSI window gets a joined
// double-byte character as two WM_CHAR, lead byte first, a Unicode window as
// one of its UTF-16 unit.
void Expand(const SimQueued& q, bool unicode, std::vector<SimMessage>& out) {
  if (q.msg == WM_CHAR && unicode) {
    out.push_back({WM_CHAR, q.unit, q.lParam});
    return;
  }
  if (q.pair) out.push_back({WM_CHAR, q.lead, q.lParam});
  out.push_back({q.msg, q.wParam, q.lParam});
}

}  // namespace

void SimDesktop::Impl::Receive(SimWindow& w, const SimQueued& q) {
  Expand(q, w.unicode, w.received);
  if (q.msg == WM_CLOSE && w.closesOnWmClose && !w.destroyed) DestroyTree(w);
}

std::vector<SimMessage> SimDesktop::Received(HWND hwnd) const {
  SimWindow* w = m->FindAny(hwnd);
  return w != nullptr ? w->received : std::vector<SimMessage>();
}

std::vector<SimMessage> SimDesktop::Queued(HWND hwnd) const {
  std::vector<SimMessage> out;
  SimWindow* w = m->FindAny(hwnd);
  if (w == nullptr) return out;
  for (const SimQueued& q : m->Thread(w->thread).queue)
    if (q.hwnd == hwnd) Expand(q, w->unicode, out);
  return out;
}

std::vector<SimMessage> SimDesktop::Posted(HWND hwnd) const {
  std::vector<SimMessage> out = Received(hwnd);
  std::vector<SimMessage> queued = Queued(hwnd);
  out.insert(out.end(), queued.begin(), queued.end());
  return out;
}

std::size_t SimDesktop::QueueLength(DWORD thread) const { return m->Thread(thread).queue.size(); }

void SimDesktop::SetPostQuota(std::size_t quota) { m->quota = quota; }

std::size_t SimDesktop::Drain(DWORD thread, std::size_t max) {
  SimThread& t = m->Thread(thread);
  if (thread == kOurThread || t.stalled) return 0;
  std::size_t before = t.queue.size();
  m->Consume(t, max);
  return before - t.queue.size();
}

void SimDesktop::DrainAll() {
  for (auto& entry : m->threads) Drain(entry.first);
}

void SimDesktop::SetDrainRate(DWORD thread, double perMs) {
  if (thread == kOurThread) return;
  SimThread& t = m->Thread(thread);
  t.rate = perMs;
  t.credit = 0;
  if (perMs < 0 && !t.stalled) m->Consume(t, static_cast<std::size_t>(-1));
}

BYTE SimDesktop::HeldLeadByte() const { return m->heldLead; }

void SimDesktop::SetLogPosts(bool log) { m->logPosts = log; }

std::size_t SimDesktop::PostsBy(DWORD thread) const {
  auto at = m->postsBy.find(thread);
  return at != m->postsBy.end() ? at->second : 0;
}

void SimDesktop::SetPostCost(HWND hwnd, DWORD ms) {
  if (SimWindow* w = m->Find(hwnd)) w->postCost = ms;
}

void SimDesktop::FailOnePost(HWND hwnd, std::size_t after, DWORD error) {
  if (SimWindow* w = m->Find(hwnd)) {
    w->postsBeforeFailure = after;
    w->postFailure = error;
  }
}

// ---------------------------------------------------------------------------
// Posting

namespace {

// A single byte as the system converts it; what is no character of code page
// 949 becomes its default character.
char16_t UnitOf(BYTE b) {
  std::u16string unit;
  if (SimUtf16FromCp949(std::string(1, static_cast<char>(b)), unit) && unit.size() == 1)
    return unit[0];
  return u'?';
}

// A held lead byte and the character after it, converted as one: a valid
// pair is a double-byte character; any other pair becomes the default
// character "?", and both bytes are gone.
void JoinPair(SimQueued& q, BYTE lead, BYTE trail) {
  std::u16string unit;
  const char bytes[] = {static_cast<char>(lead), static_cast<char>(trail)};
  if (SimUtf16FromCp949(std::string(bytes, 2), unit) && unit.size() == 1) {
    q.pair = true;
    q.lead = lead;
    q.wParam = trail;
    q.unit = unit[0];
  } else {
    q.wParam = '?';
    q.unit = u'?';
  }
}

}  // namespace

namespace {

// The best fit that Wine's code page 949 gives for U+00C0 to U+00FF where the
// code page lacks the character: the letter without its accent; '.' for none.
constexpr char kBestFitC0[] = "AAAAAA.CEEEEIIII.NOOOOO..UUUUY..aaaaaa.ceeeeiiii.nooooo..uuuuy.y";

bool IsSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDFFF; }

// A UTF-16 unit as an ANSI window gets it from the system: its code page 949
// bytes, else its best fit, else the default character "?".
void NarrowUnit(SimQueued& q, char16_t unit) {
  std::string bytes = IsSurrogate(unit) ? "?" : SimCp949FromUtf16(std::u16string(1, unit));
  if (bytes == "?" && unit != u'?') {
    if (unit == 0xA6) bytes = "|";
    if (unit >= 0xC0 && unit <= 0xFF && kBestFitC0[unit - 0xC0] != '.')
      bytes = std::string(1, kBestFitC0[unit - 0xC0]);
  }
  if (bytes.size() == 2) {
    q.pair = true;
    q.lead = static_cast<BYTE>(bytes[0]);
    q.wParam = static_cast<BYTE>(bytes[1]);
  } else {
    q.wParam = bytes.empty() ? '?' : static_cast<BYTE>(bytes[0]);
  }
}

}  // namespace

BOOL SimDesktop::PostMessageA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Impl& s = *m;
  // The conversion to Unicode comes first, before the window is looked at: a
  // lead byte waits for the thread's next WM_CHAR, to whatever window that
  // goes, and the two are converted through the code page together.
  SimQueued q{hwnd, msg, wParam, lParam, false, 0, 0};
  if (msg == WM_CHAR) {
    BYTE low = LOBYTE(wParam);
    BYTE high = HIBYTE(wParam);
    if (high != 0) {
      JoinPair(q, low, high);
      s.heldLead = 0;
    } else if (s.heldLead != 0) {
      JoinPair(q, s.heldLead, low);
      s.heldLead = 0;
    } else if (SimIsLeadByte949(low)) {
      s.heldLead = low;
      if (s.logPosts) s.Log(SimEvent::Post(hwnd, msg, wParam, lParam));
      return TRUE;
    } else {
      q.unit = UnitOf(low);
    }
  }
  return s.Enqueue(q, wParam, false);
}

BOOL SimDesktop::PostMessageW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  SimQueued q{hwnd, msg, wParam, lParam, false, 0, 0};
  if (msg == WM_CHAR) {
    q.unit = static_cast<char16_t>(wParam & 0xFFFF);
    NarrowUnit(q, q.unit);
  }
  return m->Enqueue(q, wParam, true);
}

BOOL SimDesktop::Impl::Enqueue(const SimQueued& q, WPARAM posted, bool wide) {
  HWND hwnd = q.hwnd;
  auto logPost = [&](DWORD error) {
    if (!logPosts) return;
    Log(wide ? SimEvent::PostW(hwnd, q.msg, posted, q.lParam, error)
             : SimEvent::Post(hwnd, q.msg, posted, q.lParam, error));
  };
  DWORD thread = kOurThread;
  DWORD error = 0;
  SimWindow* w = hwnd != nullptr ? Find(hwnd) : nullptr;
  if (hwnd != nullptr) {
    if (w == nullptr)
      error = ERROR_INVALID_WINDOW_HANDLE;
    else if (RefusesUs(*w))
      error = ERROR_ACCESS_DENIED;
    else
      thread = w->thread;
  }
  SimThread& t = Thread(thread);
  if (error == 0 && t.queue.size() >= quota) error = ERROR_NOT_ENOUGH_QUOTA;
  if (error == 0 && w != nullptr && w->postsBeforeFailure != static_cast<std::size_t>(-1)) {
    if (w->postsBeforeFailure-- == 0) error = w->postFailure;  // and never again
  }
  logPost(error);
  ++postsBy[own.running];
  DWORD cost = w != nullptr ? w->postCost : 0;
  if (error != 0) {
    if (cost != 0) AdvanceClock(cost);
    Fail(error);
    return FALSE;
  }
  t.queue.push_back(q);
  if (t.rate < 0 && !t.stalled && thread != kOurThread) Consume(t, 1);
  if (cost != 0) AdvanceClock(cost);
  return TRUE;
}

// ---------------------------------------------------------------------------
// The code page

BOOL SimDesktop::IsDBCSLeadByte(BYTE byte) { return SimIsLeadByte949(byte) ? TRUE : FALSE; }

int SimDesktop::MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR text, int length,
                                    LPWSTR wide, int wideLength) {
  if ((codePage != CP_ACP && codePage != 949 && codePage != 1252) || text == nullptr ||
      wideLength < 0) {
    m->Fail(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::string bytes = length < 0 ? std::string(text, std::strlen(text) + 1)
                                 : std::string(text, static_cast<std::size_t>(length));
  std::u16string units;
  if (codePage == 1252) {
    units = SimUtf16FromCp1252(bytes);
  } else if (!SimUtf16FromCp949(bytes, units)) {
    if (flags & MB_ERR_INVALID_CHARS) {
      m->Fail(ERROR_NO_UNICODE_TRANSLATION);
      return 0;
    }
    // Each character converted on its own, what is none of the code page as "?".
    units.clear();
    for (std::size_t i = 0; i < bytes.size();) {
      std::size_t n = SimIsLeadByte949(static_cast<BYTE>(bytes[i])) && i + 1 < bytes.size() ? 2 : 1;
      std::u16string one;
      units += SimUtf16FromCp949(bytes.substr(i, n), one) ? one : u"?";
      i += n;
    }
  }
  int needed = static_cast<int>(units.size());
  if (wideLength == 0) return needed;
  if (wide == nullptr || wideLength < needed) {
    m->Fail(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::copy(units.begin(), units.end(), wide);
  return needed;
}

int SimDesktop::WideCharToMultiByte(UINT codePage, DWORD, LPCWSTR wide, int wideLength, LPSTR text,
                                    int length, LPCSTR defaultChar, BOOL* usedDefault) {
  if ((codePage != CP_ACP && codePage != 949) || wide == nullptr || length < 0 ||
      defaultChar != nullptr) {
    m->Fail(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::size_t count = 0;
  if (wideLength < 0)
    while (wide[count++] != 0) {
    }
  else
    count = static_cast<std::size_t>(wideLength);
  std::string bytes;
  bool defaulted = false;
  for (std::size_t i = 0; i < count; ++i) {
    if (IsSurrogate(wide[i])) {
      bytes += '?';
      defaulted = true;
      if (i + 1 < count && IsSurrogate(wide[i + 1])) ++i;
      continue;
    }
    SimQueued q;
    NarrowUnit(q, wide[i]);
    if (q.pair) bytes += static_cast<char>(q.lead);
    bytes += static_cast<char>(q.wParam);
    if (!q.pair && q.wParam == '?' && wide[i] != u'?') defaulted = true;
  }
  if (usedDefault != nullptr) *usedDefault = defaulted ? TRUE : FALSE;
  int needed = static_cast<int>(bytes.size());
  if (length == 0) return needed;
  if (text == nullptr || length < needed) {
    m->Fail(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  // NOLINTNEXTLINE(bugprone-not-null-terminated-result): a counted text gets no zero.
  std::memcpy(text, bytes.data(), bytes.size());
  return needed;
}

int SimDesktop::GetLocaleInfoA(LCID locale, DWORD type, LPSTR data, int size) {
  const char* value = nullptr;
  if (type == LOCALE_IDEFAULTANSICODEPAGE && locale == 0x0412) value = "949";
  if (type == LOCALE_IDEFAULTANSICODEPAGE && locale == 0x0409) value = "1252";
  if (value == nullptr || size < 0) {
    m->Fail(ERROR_INVALID_PARAMETER);
    return 0;
  }
  int needed = static_cast<int>(std::strlen(value)) + 1;
  if (size == 0) return needed;
  if (data == nullptr || size < needed) {
    m->Fail(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::memcpy(data, value, static_cast<std::size_t>(needed));
  return needed;
}
