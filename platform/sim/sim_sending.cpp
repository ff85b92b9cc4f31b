// Sent messages and time: sends to other threads' windows with their time
// limits, threads that stall, hang and wake to what was sent meanwhile, the
// virtual clock, timers and the event log.
#include <algorithm>
#include <cmath>

#include "sim_impl.h"

// ---------------------------------------------------------------------------
// Time and the log

void SimDesktop::Impl::Log(SimEvent e) {
  // Stamped on entry to the log, so an event logged before a wait carries the time the wait began.
  e.time = Tick();
  events.push_back(std::move(e));
}

void SimDesktop::Impl::AdvanceClock(std::uint64_t ms) {
  clock += ms;
  for (auto& entry : threads) {
    SimThread& t = entry.second;
    if (t.id == SimDesktop::kOurThread || t.stalled || t.rate == 0) continue;
    if (t.rate < 0) {
      // A negative rate empties the queue at once: the cast gives the largest size_t as the limit.
      Consume(t, static_cast<std::size_t>(-1));
      continue;
    }
    // Fractions carry over while messages wait: a rate of 0.3 over 5 ms gives 1.5, so one message
    // is handled and 0.5 is kept.
    t.credit += t.rate * static_cast<double>(ms);
    double whole = std::floor(t.credit);
    // Compared as doubles before the cast, so a huge credit is never converted and n stays within
    // the queue's length.
    std::size_t n = whole >= static_cast<double>(t.queue.size()) ? t.queue.size()
                                                                 : static_cast<std::size_t>(whole);
    Consume(t, n);
    // An idle thread cannot save up for later.
    t.credit = t.queue.empty() ? 0 : t.credit - static_cast<double>(n);
  }
  LetOurThreadRun();
}

DWORD SimDesktop::Now() const { return m->Tick(); }

void SimDesktop::SetTickCount(DWORD now) {
  // Only the base moves; the 64-bit clock that stalls and timers are measured on stays as it is.
  // The subtraction wraps: with the clock at 100 and now at 40, the base is 2^32 - 60.
  m->tickBase = static_cast<DWORD>(now - static_cast<DWORD>(m->clock));
}

void SimDesktop::Advance(DWORD ms) { m->AdvanceClock(ms); }

const std::vector<SimEvent>& SimDesktop::Events() const { return m->events; }

std::vector<SimEvent> SimDesktop::Events(std::initializer_list<SimEvent::Kind> kinds) const {
  std::vector<SimEvent> out;
  for (const SimEvent& e : m->events)
    if (std::find(kinds.begin(), kinds.end(), e.kind) != kinds.end()) out.push_back(e);
  return out;
}

void SimDesktop::ClearEvents() { m->events.clear(); }

void SimDesktop::Sleep(DWORD ms) {
  m->Log(SimEvent::Sleep(ms));
  m->AdvanceClock(ms);
}

DWORD SimDesktop::GetTickCount() { return m->Tick(); }

DWORD SimDesktop::GetLastError() { return m->lastError; }

void SimDesktop::SetLastError(DWORD error) { m->lastError = error; }

// ---------------------------------------------------------------------------
// Stalled and hung threads

bool SimDesktop::Impl::Hung(const SimThread& t) const {
  // A thread stalled at clock 1000 counts as hung from 6000 on, or at once if marked.
  return t.stalled && (t.markedHung || clock - t.stalledSince >= 5000);
}

void SimDesktop::Stall(DWORD thread, bool stalled) {
  SimThread& t = m->Thread(thread);
  // Set only when the stall begins, so stalling a stalled thread again doesn't restart its 5000
  // ms.
  if (stalled && !t.stalled) t.stalledSince = m->clock;
  bool wakes = t.stalled && !stalled;
  t.stalled = stalled;
  if (!stalled) t.markedHung = false;
  if (!wakes) return;
  // What was sent while it slept and given up on by the sender comes first.
  std::vector<SimQueued> late;
  // Taken out of the thread first, since a handler may stall it again and cause new late sends
  // while this list is walked.
  late.swap(t.lateSends);
  for (const SimQueued& q : late)
    if (SimWindow* w = m->Find(q.hwnd)) m->Handle(*w, q.msg, q.wParam, q.lParam);
}

void SimDesktop::MarkHung(DWORD thread) {
  // Stall comes first so that stalledSince is set; the mark then lasts until the thread is woken.
  Stall(thread, true);
  m->Thread(thread).markedHung = true;
}

bool SimDesktop::IsHung(DWORD thread) const { return m->Hung(m->Thread(thread)); }

// ---------------------------------------------------------------------------
// Sent messages

std::vector<SimSent> SimDesktop::Sent(HWND hwnd) const {
  SimWindow* w = m->FindAny(hwnd);
  return w != nullptr ? w->sent : std::vector<SimSent>();
}

void SimDesktop::OnSend(HWND hwnd, SendHook hook) {
  // The hook takes the place of the default text handling in Handle, and its return value becomes
  // the send's result.
  if (SimWindow* w = m->Find(hwnd)) w->hook = std::move(hook);
}

void SimDesktop::CloseOnWmClose(HWND hwnd) {
  if (SimWindow* w = m->Find(hwnd)) w->closesOnWmClose = true;
}

void SimDesktop::SetSendDelay(HWND hwnd, DWORD ms) {
  // The delay passes on the clock after the message is handled; a timed send whose limit is
  // shorter gets no answer.
  if (SimWindow* w = m->Find(hwnd)) w->sendDelay = ms;
}

std::size_t SimDesktop::SendsThatNeverReturn() const { return m->neverReturn; }

namespace {

// A send to another thread's window. `timed` for SendMessageTimeoutA.
LRESULT SendRemote(SimDesktop::Impl& s, SimWindow& w, UINT msg, WPARAM wParam, LPARAM lParam,
                   bool timed, UINT flags, UINT timeoutMs, DWORD& error) {
  // Handling the message may log further events, so this one is found again by position to fill in
  // its outcome.
  std::size_t index = s.events.size();
  SimEvent e = timed ? SimEvent::SendTimeout(w.hwnd, msg, wParam, lParam, flags, timeoutMs)
                     : SimEvent::Send(w.hwnd, msg, wParam, lParam);
  s.Log(e);
  LRESULT result = 0;
  SimThread& t = s.Thread(w.thread);
  // A thread the program started waits for the answer as time passes, so
  // that our thread's own waits end meanwhile, and gets it if the stalled
  // thread wakes within the limit.
  if (timed && s.Caller() != SimDesktop::kOurThread && !s.RefusesUs(w) && t.stalled &&
      !((flags & SMTO_ABORTIFHUNG) && s.Hung(t))) {
    // One millisecond at a time, so that a wake or the window's destruction is noticed within the
    // limit. A limit of 0 goes straight to the timeout.
    for (UINT waited = 0; waited < timeoutMs && t.stalled && s.Find(w.hwnd) != nullptr; ++waited)
      s.AdvanceClock(1);
    if (t.stalled || s.Find(w.hwnd) == nullptr) {
      error = ERROR_TIMEOUT;
      if (s.Find(w.hwnd) != nullptr)
        t.lateSends.push_back({w.hwnd, msg, wParam, lParam, false, 0, 0});
    } else {
      result = s.Handle(w, msg, wParam, lParam);
    }
  } else if (s.RefusesUs(w)) {
    error = ERROR_ACCESS_DENIED;
  } else if (t.stalled) {
    error = ERROR_TIMEOUT;
    if (!timed) {
      // Our caller gets 0 back at once instead of blocking; the count records that the real call
      // would still be waiting.
      ++s.neverReturn;
    } else if (!((flags & SMTO_ABORTIFHUNG) && s.Hung(t))) {
      // Timed out, not refused: the message stays for the thread to handle
      // when it wakes, as Windows delivers it.
      s.AdvanceClock(timeoutMs);
      t.lateSends.push_back({w.hwnd, msg, wParam, lParam, false, 0, 0});
    }
  } else {
    result = s.Handle(w, msg, wParam, lParam);
    // The message has been handled even when the answer comes too late: a delay of 300 with a
    // limit of 200 moves the clock by 200 and gives result 0 with ERROR_TIMEOUT. A delay equal to
    // the limit is still in time.
    if (timed && w.sendDelay > timeoutMs) {
      s.AdvanceClock(timeoutMs);
      error = ERROR_TIMEOUT;
      result = 0;
    } else {
      s.AdvanceClock(w.sendDelay);
    }
  }
  // The log may have been cleared while the message was handled, so the position is checked first.
  if (index < s.events.size()) {
    s.events[index].error = error;
    s.events[index].result = result;
  }
  return result;
}

}  // namespace

LRESULT SimDesktop::Impl::Handle(SimWindow& w, UINT msg, WPARAM wParam, LPARAM lParam) {
  // Recorded before the hook runs, so a hook that asks for Sent already finds this message.
  w.sent.push_back({msg, wParam, lParam, Tick()});
  LRESULT result = 0;
  if (w.hook)
    result = w.hook(w.hwnd, msg, wParam, lParam);
  else
    SimDefaultText(w, msg, wParam, lParam, result);
  // Closing comes after the hook has seen WM_CLOSE, and is skipped if the hook already destroyed
  // the window.
  if (msg == WM_CLOSE && w.closesOnWmClose && !w.destroyed) DestroyTree(w);
  return result;
}

LRESULT SimDesktop::SendMessageA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  SimWindow* w = m->Find(hwnd);
  if (w == nullptr) {
    m->Log(SimEvent::Send(hwnd, msg, wParam, lParam, ERROR_INVALID_WINDOW_HANDLE));
    m->Fail(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  if (m->Ours(*w)) return SimSendOwnAs(*this, *m, *w, msg, wParam, lParam, false);
  DWORD error = 0;
  LRESULT r = SendRemote(*m, *w, msg, wParam, lParam, false, 0, 0, error);
  if (error != 0 && error != ERROR_TIMEOUT) m->Fail(error);
  return r;
}

LRESULT SimDesktop::SendMessageTimeoutA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam,
                                        UINT flags, UINT timeoutMs, DWORD_PTR* result) {
  SimWindow* w = m->Find(hwnd);
  if (w == nullptr) {
    m->Log(SimEvent::SendTimeout(hwnd, msg, wParam, lParam, flags, timeoutMs,
                                 ERROR_INVALID_WINDOW_HANDLE));
    m->Fail(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  LRESULT r;
  if (m->Ours(*w)) {
    // Windows of our own thread are called directly, so the flags and the time limit play no part.
    r = SimSendOwn(*this, *m, *w, msg, wParam, lParam);
  } else {
    DWORD error = 0;
    r = SendRemote(*m, *w, msg, wParam, lParam, true, flags, timeoutMs, error);
    if (error != 0) {
      m->Fail(error);
      // On failure *result is not written; the return value tells success, and the window's answer
      // comes only through result.
      return 0;
    }
  }
  if (result != nullptr) *result = static_cast<DWORD_PTR>(r);
  return TRUE;
}

// ---------------------------------------------------------------------------
// Timers

UINT_PTR SimDesktop::SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc) {
  if (hwnd != nullptr) {
    SimWindow* w = m->Find(hwnd);
    if (w == nullptr || !m->Ours(*w)) {
      m->Fail(ERROR_INVALID_WINDOW_HANDLE);
      return 0;
    }
  } else {
    // Without a window the caller's id is ignored and a new one is handed out, so the caller has
    // to keep the returned value.
    id = m->nextThreadTimer++;
  }
  // The system's shortest period (USER_TIMER_MINIMUM).
  UINT period = std::max<UINT>(elapseMs, 10);
  // The log keeps the period asked for, while the timer runs on the raised one: a request for 3
  // logs 3 and runs every 10 ms.
  m->Log(SimEvent::SetTimer(hwnd, id, elapseMs));
  m->StartTimerPeriod(hwnd, id, period);
  // Setting a timer that exists replaces its period and procedure instead of adding a second
  // entry; its due time has already been restarted above.
  for (SimTimer& t : m->timers) {
    if (t.hwnd == hwnd && t.id == id) {
      t.periodMs = period;
      t.proc = proc;
      return hwnd != nullptr ? (id != 0 ? id : 1) : id;
    }
  }
  m->timers.push_back({hwnd, id, period, proc});
  // Zero would mean failure, so a window's timer with id 0 returns 1, though it is stored, and
  // sends WM_TIMER, under id 0.
  return hwnd != nullptr ? (id != 0 ? id : 1) : id;
}

std::vector<SimTimer> SimDesktop::Timers() const { return m->timers; }

bool SimDesktop::FireTimer(HWND hwnd, UINT_PTR id, int count) {
  for (int i = 0; i < count; ++i) {
    // Looked up anew each round, because a handler may end the timer; the remaining rounds are
    // then given up with false.
    auto it = std::find_if(m->timers.begin(), m->timers.end(),
                           [&](const SimTimer& t) { return t.hwnd == hwnd && t.id == id; });
    if (it == m->timers.end()) return false;
    // A copy, because passing time or dispatching the message may change the list and invalidate
    // the iterator.
    SimTimer timer = *it;
    m->AdvanceClock(timer.periodMs);
    // Restarted from the advanced clock, so the next due time is a full period after this firing.
    m->StartTimerPeriod(hwnd, id, timer.periodMs);
    MSG msg = {};
    msg.hwnd = hwnd;
    msg.message = WM_TIMER;
    msg.wParam = id;
    msg.lParam = reinterpret_cast<LPARAM>(timer.proc);
    msg.time = m->Tick();
    DispatchMessageA(&msg);
  }
  return true;
}
