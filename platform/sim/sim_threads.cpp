// Threads of our own process: the ones the program starts, handing the turn
// over with our thread at its waits and as the clock moves.
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "sim_impl.h"

namespace {

// A thread's handle is this value plus its position in own.threads: the first gets 0x00500010, the
// second 0x00500011. Closing only marks an entry, so positions stay valid.
constexpr std::uintptr_t kFirstThreadHandle = 0x00500010;
constexpr std::uint64_t kNoLimit = UINT64_MAX;
// A wait that nothing can end, of our thread alone, gives up after this much
// virtual time: the test has a fault, not the desktop.
constexpr std::uint64_t kLongestLoneWaitMs = 24ull * 60 * 60 * 1000;

}  // namespace

SimOwnThreads::~SimOwnThreads() {
  for (const std::unique_ptr<SimOwnThread>& t : threads) {
    if (!t->thread.joinable()) continue;
    // A thread that has not ended is still waiting for its turn, and joining it would block for
    // ever.
    if (!t->ended) {
      std::fprintf(stderr, "SimDesktop: a thread the program started never ended\n");
      std::abort();
    }
    t->thread.join();
  }
}

SimOwnThread* SimDesktop::Impl::OwnThread(HANDLE handle) {
  // The subtraction is unsigned, so a handle below the first one wraps to a huge index and fails
  // the same range check.
  auto at = reinterpret_cast<std::uintptr_t>(handle) - kFirstThreadHandle;
  if (at >= own.threads.size() || own.threads[at]->closed) return nullptr;
  return own.threads[at].get();
}

// Gives the turn to t and blocks until it comes back. own.running names the one thread that may
// run; the turn returns when t ends or when LetOurThreadRun finds our thread's wait over.
void SimDesktop::Impl::RunOwnThread(SimOwnThread& t) {
  std::unique_lock<std::mutex> lock(own.mutex);
  own.running = t.id;
  own.turn.notify_all();
  own.turn.wait(lock, [this] { return own.running == SimDesktop::kOurThread; });
}

void SimDesktop::Impl::LetOurThreadRun() {
  // Nothing to do unless a started thread holds the turn while our thread waits. The checking flag
  // stops a second entry while the queue is being looked at.
  if (own.running == SimDesktop::kOurThread || !own.waiting || own.checking) return;
  bool over = clock >= own.until;
  if (!over && own.wakeMask != 0) {
    // Looking at the queue lets the test act at this moment, as when our
    // thread looks itself.
    own.checking = true;
    over = HIWORD(desktop->GetQueueStatus(own.wakeMask)) != 0;
    own.checking = false;
  }
  if (!over) return;
  // The id is kept because this thread may go on only when RunOwnThread names it again.
  DWORD me = own.running;
  std::unique_lock<std::mutex> lock(own.mutex);
  own.running = SimDesktop::kOurThread;
  own.turn.notify_all();
  own.turn.wait(lock, [this, me] { return own.running == me; });
}

HANDLE SimDesktop::CreateThread(LPSECURITY_ATTRIBUTES, std::size_t stackSize,
                                LPTHREAD_START_ROUTINE start, LPVOID parameter, DWORD flags,
                                LPDWORD id) {
  if (stackSize != 0 || flags != 0) {
    std::fprintf(stderr, "SimDesktop: CreateThread models no stack size and no flags\n");
    std::abort();
  }
  SimOwnThreads& own = m->own;
  if (own.failCreate) {
    m->Fail(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  auto t = std::make_unique<SimOwnThread>();
  t->id = m->nextThread++;
  t->start = start;
  t->parameter = parameter;
  // The lambda keeps the plain pointer, which stays valid when the owner is moved into the vector
  // and when the vector grows.
  SimOwnThread* self = t.get();
  t->thread = std::thread([this, self] {
    SimOwnThreads& own = m->own;
    {
      std::unique_lock<std::mutex> lock(own.mutex);
      // The new thread stands still here until RunOwnThread names it, so CreateThread returns
      // before any of the start routine runs.
      own.turn.wait(lock, [&] { return own.running == self->id; });
    }
    self->start(self->parameter);
    std::lock_guard<std::mutex> lock(own.mutex);
    // Set under the same lock that passes the turn back, so our thread sees the end as soon as it
    // wakes.
    self->ended = true;
    own.running = kOurThread;
    own.turn.notify_all();
  });
  if (id != nullptr) *id = t->id;
  own.threads.push_back(std::move(t));
  return reinterpret_cast<HANDLE>(kFirstThreadHandle + own.threads.size() - 1);
}

DWORD SimDesktop::WaitForSingleObject(HANDLE handle, DWORD timeoutMs) {
  return MsgWaitForMultipleObjectsEx(1, &handle, timeoutMs, 0, 0);
}

DWORD SimDesktop::MsgWaitForMultipleObjectsEx(DWORD count, const HANDLE* handles, DWORD timeoutMs,
                                              DWORD wakeMask, DWORD) {
  SimOwnThreads& own = m->own;
  if (count > 1 || own.running != kOurThread) {
    std::fprintf(stderr, "SimDesktop: waits are on one handle, by the program's thread\n");
    std::abort();
  }
  SimOwnThread* t = nullptr;
  if (count == 1 && (t = m->OwnThread(handles[0])) == nullptr) {
    m->Fail(ERROR_INVALID_HANDLE);
    return WAIT_FAILED;
  }
  std::uint64_t until = timeoutMs == INFINITE ? kNoLimit : m->clock + timeoutMs;
  // The order decides ties: an ended thread comes before waiting input, and input before the
  // timeout. With one handle, input is reported as WAIT_OBJECT_0 + 1; with none, as WAIT_OBJECT_0.
  auto result = [&]() -> std::optional<DWORD> {
    if (t != nullptr && t->ended) return WAIT_OBJECT_0;
    if (wakeMask != 0 && HIWORD(GetQueueStatus(wakeMask)) != 0) return WAIT_OBJECT_0 + count;
    if (m->clock >= until) return WAIT_TIMEOUT;
    return std::nullopt;
  };
  std::uint64_t alone = 0;
  for (;;) {
    if (std::optional<DWORD> r = result()) return *r;
    if (t != nullptr) {
      // These fields tell LetOurThreadRun when to hand the turn back. After that the loop tests
      // the result afresh, since the thread may have ended or only paused.
      own.waiting = true;
      own.until = until;
      own.wakeMask = wakeMask;
      m->RunOwnThread(*t);
      own.waiting = false;
      continue;
    }
    // Nothing else runs: time passes for our thread alone.
    if (++alone > kLongestLoneWaitMs) {
      std::fprintf(stderr, "SimDesktop: a wait that nothing ends\n");
      std::abort();
    }
    // One millisecond a round, so that input is noticed at the moment it arrives and not at the
    // end of the timeout.
    m->AdvanceClock(1);
  }
}

BOOL SimDesktop::CloseHandle(HANDLE handle) {
  if (m->kernelHandles.erase(reinterpret_cast<std::uintptr_t>(handle)) != 0) return TRUE;
  SimOwnThread* t = m->OwnThread(handle);
  if (t == nullptr) {
    m->Fail(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  t->closed = true;
  // A thread still running is only marked closed; RunDetachedThreads carries it on, and the
  // destructor joins it.
  if (t->ended) t->thread.join();
  return TRUE;
}

void SimDesktop::FailCreateThread(bool fail) { m->own.failCreate = fail; }

int SimDesktop::OpenThreadHandles() const {
  int open = 0;
  for (const std::unique_ptr<SimOwnThread>& t : m->own.threads) open += t->closed ? 0 : 1;
  return open;
}

void SimDesktop::Impl::WaitForThreadOf(HWND hwnd, bool unanswered) {
  SimWindow* w = Find(hwnd);
  // Reads w, so each use must come after a check that w is not null.
  auto waits = [&] { return unanswered || Thread(w->thread).stalled; };
  if (w == nullptr || w->thread == Caller() || !waits()) return;
  if (Caller() == SimDesktop::kOurThread) {
    // Our thread cannot be left hanging in a test, so the wait is counted and the call goes on.
    ++neverReturn;
    return;
  }
  // The window is looked up again each round because it may be destroyed as the clock moves. With
  // unanswered set, that is the only way out short of the limit.
  for (std::uint64_t waited = 0; (w = Find(hwnd)) != nullptr && waits(); ++waited) {
    if (waited > kLongestLoneWaitMs) {
      std::fprintf(stderr, "SimDesktop: a thread of the program waits for ever on a window\n");
      std::abort();
    }
    AdvanceClock(1);
  }
}

void SimDesktop::Impl::RunDetachedThreads() {
  if (Caller() != SimDesktop::kOurThread) return;
  // By position: a thread may start others.
  for (std::size_t i = 0; i < own.threads.size(); ++i) {
    SimOwnThread& t = *own.threads[i];
    if (!t.closed || t.ended) continue;
    own.waiting = true;
    // A limit of the present moment makes the wait over at once, so the thread hands back the turn
    // the first time it reaches LetOurThreadRun, or when it ends.
    own.until = clock;
    own.wakeMask = 0;
    RunOwnThread(t);
    own.waiting = false;
  }
}

void SimDesktop::RunOwnThreads() { m->RunDetachedThreads(); }
std::size_t SimDesktop::StartedThreads() const { return m->own.threads.size(); }
