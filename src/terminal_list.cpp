// The found terminals' records and the user's choice of who receives.
#include "terminal_list.h"

#include <cstring>

#include "relay.h"

void TerminalList::Search(bool visibleOnly) {
  BeginSearch();
  // The system lists the windows before the first call back, so a window
  // that comes or goes during the walk does not cut it short.
  Walk walk{this, visibleOnly};
  m_sys.EnumWindows(&TerminalList::TakeIfFrameCallback, reinterpret_cast<LPARAM>(&walk));
  MarkRefused();
  EndSearch();
}

void TerminalList::SearchNothing() {
  BeginSearch();
  EndSearch();
}

BOOL CALLBACK TerminalList::TakeIfFrameCallback(HWND hwnd, LPARAM walk) {
  const Walk& w = *reinterpret_cast<const Walk*>(walk);
  w.list->TakeIfFrame(hwnd, w.visibleOnly);
  return TRUE;
}

void TerminalList::TakeIfFrame(HWND hwnd, bool visibleOnly) {
  if (!IsTerminalFrame(m_sys, hwnd)) return;
  if (visibleOnly) {
    if (!m_sys.IsWindowVisible(hwnd)) return;
    WINDOWPLACEMENT placement = {};
    placement.length = sizeof placement;
    if (!m_sys.GetWindowPlacement(hwnd, &placement)) placement.showCmd = 0;
    if (placement.showCmd == SW_SHOWMINIMIZED) return;
  }
  for (LPCSTR viewClass : relay::kViewClasses) {
    if (HWND view = m_sys.FindWindowExA(hwnd, nullptr, viewClass, nullptr)) {
      Add(hwnd, view);
      return;
    }
  }
}

// What is held goes with the old list.
void TerminalList::BeginSearch() {
  for (const TerminalRecord& r : *this)
    if (r.leftOut) m_keptOut.Add(r.key);
  m_records.RemoveAll();
  m_held.RemoveAll();
}

void TerminalList::Add(HWND frame, HWND view) {
  TerminalRecord record;
  record.view = view;
  record.key = KeyOf(frame);
  record.viewThread = m_sys.GetWindowThreadProcessId(view, nullptr);
  if (m_sys.GetWindowTextA(frame, record.title, static_cast<int>(sizeof record.title)) <= 0)
    record.title[0] = 0;
  record.leftOut = TakeKeptOut(record.key);
  m_records.Add(record);
}

void TerminalList::EndSearch() {
  for (INT_PTR i = m_keptOut.GetSize() - 1; i >= 0; --i)
    if (!IsStillTerminal(m_keptOut[i])) m_keptOut.RemoveAt(i);
  m_searched = true;
}

INT_PTR TerminalList::ReceivingCount() const {
  INT_PTR count = 0;
  for (const TerminalRecord& r : *this)
    if (r.Receives()) ++count;
  return count;
}

INT_PTR TerminalList::CountIn(TerminalState state) const {
  INT_PTR count = 0;
  for (const TerminalRecord& r : *this)
    if (r.state == state) ++count;
  return count;
}

bool TerminalList::AnyLeftOut() const {
  if (m_keptOut.GetSize() > 0) return true;
  for (const TerminalRecord& r : *this)
    if (r.leftOut) return true;
  return false;
}

// A terminal taken in that had stopped responding receives again; one left
// out keeps nothing held, so that what reaches it stays a beginning of what
// was typed while it received.
void TerminalList::SetLeftOut(INT_PTR index, bool leftOut) {
  if (index < 0 || index >= m_records.GetSize()) return;
  TerminalRecord& r = m_records[index];
  r.leftOut = leftOut;
  if (leftOut) DropHeld(index);
  if (!leftOut && r.state == TerminalState::kNotResponding) r.state = TerminalState::kReceives;
}

void TerminalList::SetLeftOut(const INT_PTR* indices, INT_PTR count, bool leftOut) {
  for (INT_PTR i = 0; i < count; ++i) SetLeftOut(indices[i], leftOut);
}

void TerminalList::TakeAllIn() {
  m_keptOut.RemoveAll();
  for (INT_PTR i = 0; i < m_records.GetSize(); ++i) SetLeftOut(i, false);
}

void TerminalList::SetState(INT_PTR index, TerminalState state) {
  if (index < 0 || index >= m_records.GetSize()) return;
  m_records[index].state = state;
  if (state != TerminalState::kReceives) DropHeld(index);
}

bool TerminalList::CheckClosed(bool leftOutToo) {
  bool changed = false;
  for (INT_PTR i = 0; i < m_records.GetSize(); ++i) {
    const TerminalRecord& r = m_records[i];
    if (r.state != TerminalState::kReceives || (r.leftOut && !leftOutToo)) continue;
    DWORD process = 0;
    DWORD thread = m_sys.GetWindowThreadProcessId(r.view, &process);
    if (thread == r.viewThread && process == r.key.process) continue;
    SetState(i, TerminalState::kClosed);
    changed = true;
  }
  return changed;
}

void TerminalList::TitleOf(INT_PTR index, char* title, int size) {
  if (size <= 0) return;
  title[0] = 0;
  if (index < 0 || index >= m_records.GetSize()) return;
  TerminalRecord& r = m_records[index];
  if (m_sys.IsWindow(r.Frame()))
    m_sys.GetWindowTextA(r.Frame(), r.title, static_cast<int>(sizeof r.title));
  std::size_t n = 0;
  while (r.title[n] != 0 && n + 1 < static_cast<std::size_t>(size)) {
    title[n] = r.title[n];
    ++n;
  }
  title[n] = 0;
}

bool TerminalList::PostToReceivers(UINT message, WPARAM wParam, LPARAM lParam, bool wide) {
  bool changed = DeliverHeld();
  for (INT_PTR i = 0; i < m_records.GetSize(); ++i) {
    TerminalRecord& r = m_records[i];
    if (!r.Receives()) continue;
    Held held{i, message, wParam, lParam, wide};
    if (r.holding) {
      m_held.Add(held);
      continue;
    }
    switch (PostTo(i, message, wParam, lParam, wide)) {
      case Posted::kTaken: break;
      case Posted::kFull:
        r.holding = true;
        r.stalledSince = m_sys.GetTickCount();
        m_held.Add(held);
        break;
      case Posted::kLost: changed = changed || !r.Receives(); break;
    }
  }
  return changed;
}

// Each terminal's held posts go in the order they were made; the first that
// its queue refuses holds up the rest of them until a later look.
bool TerminalList::DeliverHeld() {
  if (m_held.GetSize() == 0) return false;
  bool changed = false;
  DWORD now = m_sys.GetTickCount();
  CArray<Held> rest;
  CArray<INT_PTR> full;  // records whose queue refused a post in this look
  auto isFull = [&full](INT_PTR record) {
    for (INT_PTR i = 0; i < full.GetSize(); ++i)
      if (full[i] == record) return true;
    return false;
  };
  for (INT_PTR h = 0; h < m_held.GetSize(); ++h) {
    Held held = m_held[h];
    TerminalRecord& r = m_records[held.record];
    if (!r.holding || !r.Receives()) continue;
    if (isFull(held.record)) {
      rest.Add(held);
      continue;
    }
    switch (PostTo(held.record, held.message, held.wParam, held.lParam, held.wide)) {
      case Posted::kTaken: r.stalledSince = now; break;
      case Posted::kFull:
        full.Add(held.record);
        rest.Add(held);
        break;
      case Posted::kLost: changed = changed || !r.Receives(); break;
    }
  }
  m_held.RemoveAll();
  for (INT_PTR h = 0; h < rest.GetSize(); ++h) m_held.Add(rest[h]);
  for (INT_PTR i = 0; i < m_records.GetSize(); ++i) {
    TerminalRecord& r = m_records[i];
    if (!r.holding) continue;
    if (!isFull(i)) {
      r.holding = false;  // all of it went out
    } else if (now - r.stalledSince >= relay::kQueueStallBoundMs) {
      SetState(i, TerminalState::kNotResponding);
      changed = true;
    }
  }
  return changed;
}

TerminalList::Posted TerminalList::PostTo(INT_PTR index, UINT message, WPARAM wParam, LPARAM lParam,
                                          bool wide) {
  HWND view = m_records[index].view;
  BOOL posted = wide ? m_sys.PostMessageW(view, message, wParam, lParam)
                     : m_sys.PostMessageA(view, message, wParam, lParam);
  if (posted) return Posted::kTaken;
  switch (m_sys.GetLastError()) {
    case ERROR_NOT_ENOUGH_QUOTA: return Posted::kFull;
    case ERROR_ACCESS_DENIED: SetState(index, TerminalState::kRefused); break;
    case ERROR_INVALID_WINDOW_HANDLE: SetState(index, TerminalState::kClosed); break;
    default: break;  // out of memory, say: this message is passed over
  }
  return Posted::kLost;
}

void TerminalList::DropHeld(INT_PTR index) {
  TerminalRecord& r = m_records[index];
  if (!r.holding) return;
  r.holding = false;
  for (INT_PTR h = m_held.GetSize() - 1; h >= 0; --h)
    if (m_held[h].record == index) m_held.RemoveAt(h);
}

void TerminalList::MarkRefused() {
  DWORD own = 0;
  if (!IntegrityLevel(m_sys.GetCurrentProcess(), &own)) return;
  // Each program's level is read once, for all its terminals.
  struct Level {
    DWORD process;
    bool read;
    DWORD level;
  };
  CArray<Level> levels;
  for (INT_PTR i = 0; i < m_records.GetSize(); ++i) {
    TerminalRecord& r = m_records[i];
    INT_PTR at = 0;
    while (at < levels.GetSize() && levels[at].process != r.key.process) ++at;
    if (at == levels.GetSize()) {
      Level l{r.key.process, false, 0};
      HANDLE process = m_sys.OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, r.key.process);
      if (process != nullptr) {
        l.read = IntegrityLevel(process, &l.level);
        m_sys.CloseHandle(process);
      }
      at = levels.Add(l);
      if (at < 0) return;
    }
    if (levels[at].read && levels[at].level > own) r.state = TerminalState::kRefused;
  }
}

bool TerminalList::IntegrityLevel(HANDLE process, DWORD* level) const {
  HANDLE token = nullptr;
  if (!m_sys.OpenProcessToken(process, TOKEN_QUERY, &token)) return false;
  // The label and its SID after it: room for a SID of the largest size.
  alignas(TOKEN_MANDATORY_LABEL) BYTE block[sizeof(TOKEN_MANDATORY_LABEL) + 68];
  DWORD size = 0;
  bool read =
      m_sys.GetTokenInformation(token, TokenIntegrityLevel, block, sizeof block, &size) != FALSE;
  if (read) {
    TOKEN_MANDATORY_LABEL label;
    std::memcpy(&label, block, sizeof label);
    PUCHAR count = m_sys.GetSidSubAuthorityCount(label.Label.Sid);
    read = count != nullptr && *count > 0;
    if (read) *level = *m_sys.GetSidSubAuthority(label.Label.Sid, *count - 1U);
  }
  m_sys.CloseHandle(token);
  return read;
}

bool TerminalList::IsTerminalFrame(WinSys& sys, HWND hwnd) {
  char cls[relay::kClassNameSize];
  return sys.GetClassNameA(hwnd, cls, sizeof cls) != 0 && relay::IsFrameClass(cls);
}

TerminalKey TerminalList::KeyOf(HWND frame) const {
  TerminalKey key;
  key.frame = frame;
  key.thread = m_sys.GetWindowThreadProcessId(frame, &key.process);
  return key;
}

// The same frame, still of a terminal's frame class, in the same thread and
// process: a handle that the system has given to another window since is a
// new terminal.
bool TerminalList::IsStillTerminal(const TerminalKey& key) const {
  if (!IsTerminalFrame(m_sys, key.frame)) return false;
  TerminalKey now = KeyOf(key.frame);
  return now.thread == key.thread && now.process == key.process;
}

// Whether the terminal was left out before; if so it is kept out by its record
// from now on.
bool TerminalList::TakeKeptOut(const TerminalKey& key) {
  for (INT_PTR i = 0; i < m_keptOut.GetSize(); ++i) {
    if (m_keptOut[i] == key) {
      m_keptOut.RemoveAt(i);
      return true;
    }
  }
  return false;
}
