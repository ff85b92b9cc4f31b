// Our thread's loop beside GetMessageA: looking at the queue without waiting
// (PeekMessageA), the quit message, what other programs send to our windows,
// and the messages the system makes when nothing else waits: WM_PAINT for a
// window with an update region, then WM_TIMER for a timer that is due.
#include "sim_impl.h"

namespace {

std::uintptr_t Key(const void* h) { return reinterpret_cast<std::uintptr_t>(h); }

// Whether a message for `target` passes GetMessageA's and PeekMessageA's
// window and range filter.
bool Wanted(SimDesktop& d, HWND filter, UINT filterMin, UINT filterMax, HWND target, UINT message) {
  if (filter != nullptr && target != filter && !d.IsChild(filter, target)) return false;
  if (filterMin == 0 && filterMax == 0) return true;
  return message >= filterMin && message <= filterMax;
}

// Whether tick `a` has come, on a tick count that wraps.
bool Reached(DWORD now, DWORD a) { return static_cast<std::int32_t>(now - a) >= 0; }

}  // namespace

// ---------------------------------------------------------------------------
// Sends from other programs

std::size_t SimDesktop::SendFromAnotherProgram(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam,
                                               DWORD at) {
  SimIncoming in{hwnd, msg, wParam, lParam, {}};
  in.answer.sentAt = at;
  m->incoming.push_back(in);
  return m->incoming.size() - 1;
}

SimAnswer SimDesktop::AnswerTo(std::size_t send) const {
  return send < m->incoming.size() ? m->incoming[send].answer : SimAnswer();
}

void SimDesktop::Impl::AnswerSends(SimDesktop& d) {
  // By position: a handler may look at the queue again, or another send may come.
  for (std::size_t i = 0; i < incoming.size(); ++i) {
    if (incoming[i].answer.answered || !Reached(Tick(), incoming[i].answer.sentAt)) continue;
    incoming[i].answer.answered = true;
    SimIncoming in = incoming[i];
    ++answering;
    LRESULT result = d.SendMessageA(in.hwnd, in.msg, in.wParam, in.lParam);
    --answering;
    incoming[i].answer.result = result;
    incoming[i].answer.answeredAt = Tick();
  }
}

BOOL SimDesktop::InSendMessage() { return m->answering > 0 ? TRUE : FALSE; }

// ---------------------------------------------------------------------------
// Painting and timers

void SimDesktop::Impl::StartTimerPeriod(HWND hwnd, UINT_PTR id, UINT periodMs) {
  timerDue[{Key(hwnd), id}] = clock + periodMs;
}

SimWindow* SimDesktop::Impl::WindowToPaint(SimDesktop& d, HWND hwnd, UINT filterMin,
                                           UINT filterMax) {
  // The lowest handle first, so that the order does not depend on the table's.
  SimWindow* paint = nullptr;
  for (const auto& entry : windows) {
    SimWindow& w = *entry.second;
    if (w.destroyed || !w.invalid || !Ours(w) ||
        !Wanted(d, hwnd, filterMin, filterMax, w.hwnd, WM_PAINT))
      continue;
    if (paint == nullptr || Key(w.hwnd) < Key(paint->hwnd)) paint = &w;
  }
  return paint;
}

const SimTimer* SimDesktop::Impl::TimerDue(SimDesktop& d, HWND hwnd, UINT filterMin,
                                           UINT filterMax) {
  for (const SimTimer& t : timers) {
    auto due = timerDue.find({Key(t.hwnd), t.id});
    if (due == timerDue.end() || due->second > clock) continue;
    if (t.hwnd != nullptr && !Wanted(d, hwnd, filterMin, filterMax, t.hwnd, WM_TIMER)) continue;
    return &t;
  }
  return nullptr;
}

bool SimDesktop::Impl::MakeLowPriorityMessage(SimDesktop& d, MSG* msg, HWND hwnd, UINT filterMin,
                                              UINT filterMax, bool remove) {
  *msg = MSG();
  msg->time = Tick();
  if (SimWindow* paint = WindowToPaint(d, hwnd, filterMin, filterMax)) {
    // It stays until the window is painted.
    msg->hwnd = paint->hwnd;
    msg->message = WM_PAINT;
    return true;
  }
  const SimTimer* t = TimerDue(d, hwnd, filterMin, filterMax);
  if (t == nullptr) return false;
  msg->hwnd = t->hwnd;
  msg->message = WM_TIMER;
  msg->wParam = t->id;
  msg->lParam = reinterpret_cast<LPARAM>(t->proc);
  // A timer that fell behind gives one message, not one for every period missed.
  if (remove) StartTimerPeriod(t->hwnd, t->id, t->periodMs);
  return true;
}

// ---------------------------------------------------------------------------
// Looking without waiting

BOOL SimDesktop::PeekMessageA(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeMsg) {
  return LookAtMessage(msg, hwnd, filterMin, filterMax, removeMsg, false);
}

BOOL SimDesktop::PeekMessageW(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeMsg) {
  return LookAtMessage(msg, hwnd, filterMin, filterMax, removeMsg, true);
}

BOOL SimDesktop::LookAtMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeMsg,
                               bool wide) {
  if (msg == nullptr) return FALSE;
  if (hwnd != nullptr && m->Find(hwnd) == nullptr) {
    m->Fail(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  bool remove = (removeMsg & PM_REMOVE) != 0;
  for (;;) {
    m->AnswerSends(*this);
    SimThread& t = m->Thread(kOurThread);
    // A posted message first, then input, as GetMessageA takes them; when one
    // waits, GetMessageA takes that same one without waiting.
    for (const SimQueued& q : t.queue) {
      if (!Wanted(*this, hwnd, filterMin, filterMax, q.hwnd, q.msg)) continue;
      if (remove) {
        TakeMessage(msg, hwnd, filterMin, filterMax, wide);
        return TRUE;
      }
      *msg = MSG();
      msg->hwnd = q.hwnd;
      msg->message = q.msg;
      msg->wParam = q.pair ? q.lead : q.wParam;
      msg->lParam = q.lParam;
      msg->time = m->Tick();
      return TRUE;
    }
    for (const SimQueued& q : t.input) {
      HWND target = q.hwnd != nullptr ? q.hwnd : Focus() != nullptr ? Focus() : Dialog();
      if (target == nullptr || !Wanted(*this, hwnd, filterMin, filterMax, target, q.msg)) continue;
      if (remove) {
        TakeMessage(msg, hwnd, filterMin, filterMax, wide);
        return TRUE;
      }
      *msg = MSG();
      msg->hwnd = target;
      msg->message = q.msg;
      msg->wParam = q.wParam;
      msg->lParam = q.lParam;
      msg->time = m->Tick();
      return TRUE;
    }
    if (m->MakeLowPriorityMessage(*this, msg, hwnd, filterMin, filterMax, remove)) return TRUE;
    if (!m->idle || !m->idle()) {
      if (m->lostTurnMs != 0) m->AdvanceClock(m->lostTurnMs);
      return FALSE;
    }
  }
}

void SimDesktop::SetLostTurn(DWORD ms) { m->lostTurnMs = ms; }

DWORD SimDesktop::GetQueueStatus(UINT flags) {
  for (;;) {
    DWORD waiting = 0;
    SimThread& t = m->Thread(kOurThread);
    if (!t.queue.empty()) waiting |= QS_POSTMESSAGE | QS_ALLPOSTMESSAGE;
    if (!t.input.empty()) waiting |= QS_KEY;
    for (const SimIncoming& in : m->incoming)
      if (!in.answer.answered && Reached(m->Tick(), in.answer.sentAt)) waiting |= QS_SENDMESSAGE;
    if (m->WindowToPaint(*this, nullptr, 0, 0) != nullptr) waiting |= QS_PAINT;
    if (m->TimerDue(*this, nullptr, 0, 0) != nullptr) waiting |= QS_TIMER;
    waiting &= flags;
    if (waiting != 0 || !m->idle || !m->idle()) return MAKELONG(waiting, waiting);
  }
}

void SimDesktop::PostQuitMessage(int exitCode) {
  m->Thread(kOurThread)
      .queue.push_back({nullptr, WM_QUIT, static_cast<WPARAM>(exitCode), 0, false, 0});
}
