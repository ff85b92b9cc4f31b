// The found terminals' records and the user's choice of who receives.
#include "terminals/terminal_list.h"

#include <cstdlib>
#include <cstring>

#include "terminals/terminal_classes.h"

void TerminalList::Search(bool visibleOnly, const TerminalType& type) {
  BeginSearch();
  m_type = type;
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
  if (!IsTerminalFrame(hwnd)) return;
  if (visibleOnly) {
    if (!m_sys.IsWindowVisible(hwnd)) return;
    WINDOWPLACEMENT placement = {};
    placement.length = sizeof placement;
    if (!m_sys.GetWindowPlacement(hwnd, &placement)) placement.showCmd = 0;
    if (placement.showCmd == SW_SHOWMINIMIZED) return;
  }
  if (m_type.ViewCount() == 0) return Add(hwnd, hwnd);
  for (int i = 0; i < m_type.ViewCount(); ++i) {
    if (HWND view = m_sys.FindWindowExA(hwnd, nullptr, m_type.View(i), nullptr)) {
      Add(hwnd, view);
      return;
    }
  }
}

void TerminalList::BeginSearch() {
  for (const TerminalRecord& r : *this)
    if (r.leftOut) m_keptOut.Add(r.id.key);
  ForgetTitles();
  m_records.RemoveAll();
  m_nextCheck = 0;
}

void TerminalList::Add(HWND frame, HWND view) {
  TerminalRecord record;
  record.id.view = view;
  record.id.key = KeyOf(frame);
  record.id.viewThread = m_sys.GetWindowThreadProcessId(view, nullptr);
  record.spell = ++m_lastSpell;
  ReadTitle(record);
  record.leftOut = TakeKeptOut(record.id.key);
  if (m_records.Add(record) < 0) std::free(record.title);
}

void TerminalList::ReadTitle(TerminalRecord& record) {
  // As long as the system says it is, so that a long caption is read whole.
  int length = m_sys.GetWindowTextLengthW(record.Frame());
  std::size_t units = length > 0 ? static_cast<std::size_t>(length) + 1 : 1;
  auto* read = static_cast<WCHAR*>(std::malloc(units * sizeof(WCHAR)));
  if (read == nullptr) return;
  int got = m_sys.GetWindowTextW(record.Frame(), read, static_cast<int>(units));
  read[got > 0 ? got : 0] = 0;
  std::free(record.title);
  record.title = read;
}

void TerminalList::ForgetTitles() {
  for (INT_PTR i = 0; i < m_records.GetSize(); ++i) {
    std::free(m_records[i].title);
    m_records[i].title = nullptr;
  }
}

void TerminalList::EndSearch() {
  for (INT_PTR i = m_keptOut.GetSize() - 1; i >= 0; --i)
    if (!IsStillTerminal(m_keptOut[i])) m_keptOut.RemoveAt(i);
  m_searched = true;
}

INT_PTR TerminalList::Find(const TerminalId& id) const {
  for (INT_PTR i = 0; i < m_records.GetSize(); ++i)
    if (m_records.GetData()[i].id == id) return i;
  return -1;
}

void TerminalList::TakeReceivers(CArray<TerminalId>& taken) const {
  taken.RemoveAll();
  for (const TerminalRecord& r : *this)
    if (r.Receives() && taken.Add(r.id) < 0) return;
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

void TerminalList::SetLeftOut(INT_PTR index, bool leftOut) {
  if (index < 0 || index >= m_records.GetSize()) return;
  TerminalState state = m_records[index].state;
  if (!leftOut && state == TerminalState::kNotResponding) state = TerminalState::kReceives;
  Change(index, leftOut, state);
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
  Change(index, m_records[index].leftOut, state);
}

void TerminalList::SetStateOf(const TerminalId& id, TerminalState state) {
  SetState(Find(id), state);
}

// A record that stops receiving starts a new spell: nothing held for it
// before reaches it when it receives again.
void TerminalList::Change(INT_PTR index, bool leftOut, TerminalState state) {
  TerminalRecord& r = m_records[index];
  bool received = r.Receives();
  r.leftOut = leftOut;
  r.state = state;
  if (received && !r.Receives()) r.spell = ++m_lastSpell;
}

bool TerminalList::IsStill(const TerminalId& id) const {
  DWORD process = 0;
  DWORD thread = m_sys.GetWindowThreadProcessId(id.view, &process);
  return thread == id.viewThread && process == id.key.process;
}

bool TerminalList::LookIfClosed(INT_PTR index) {
  if (IsStill(m_records[index].id)) return false;
  SetState(index, TerminalState::kClosed);
  return true;
}

bool TerminalList::CheckClosed(bool leftOutToo) {
  bool changed = false;
  for (INT_PTR i = 0; i < m_records.GetSize(); ++i) {
    const TerminalRecord& r = m_records[i];
    if (r.state != TerminalState::kReceives || (r.leftOut && !leftOutToo)) continue;
    changed = LookIfClosed(i) || changed;
  }
  return changed;
}

bool TerminalList::CheckNextClosed(INT_PTR count) {
  bool changed = false;
  INT_PTR n = m_records.GetSize();
  for (INT_PTR looked = 0, seen = 0; looked < count && seen < n; ++seen) {
    if (m_nextCheck >= n) m_nextCheck = 0;
    INT_PTR i = m_nextCheck++;
    if (!m_records[i].Receives()) continue;
    ++looked;
    changed = LookIfClosed(i) || changed;
  }
  return changed;
}

const WCHAR* TerminalList::TitleOf(INT_PTR index) {
  static const WCHAR kNone[] = {0};
  if (index < 0 || index >= m_records.GetSize()) return kNone;
  TerminalRecord& r = m_records[index];
  if (m_sys.IsWindow(r.Frame())) ReadTitle(r);
  return r.title != nullptr ? r.title : kNone;
}

TerminalList::Posted TerminalList::PostTo(const TerminalId& id, UINT message, WPARAM wParam,
                                          LPARAM lParam, bool wide) const {
  BOOL posted = wide ? m_sys.PostMessageW(id.view, message, wParam, lParam)
                     : m_sys.PostMessageA(id.view, message, wParam, lParam);
  if (posted) return Posted::kTaken;
  switch (m_sys.GetLastError()) {
    case ERROR_NOT_ENOUGH_QUOTA: return Posted::kFull;
    case ERROR_ACCESS_DENIED: return Posted::kRefused;
    case ERROR_INVALID_WINDOW_HANDLE: return Posted::kClosed;
    default: return Posted::kFailed;  // out of memory, say: this message is passed over
  }
}

TerminalState TerminalList::StateAfter(Posted posted) {
  switch (posted) {
    case Posted::kRefused: return TerminalState::kRefused;
    case Posted::kClosed: return TerminalState::kClosed;
    default: return TerminalState::kReceives;
  }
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
    DWORD processId = m_records[i].id.key.process;
    INT_PTR at = 0;
    while (at < levels.GetSize() && levels[at].process != processId) ++at;
    if (at == levels.GetSize()) {
      Level l{processId, false, 0};
      HANDLE process = m_sys.OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId);
      if (process != nullptr) {
        l.read = IntegrityLevel(process, &l.level);
        m_sys.CloseHandle(process);
      }
      at = levels.Add(l);
      if (at < 0) return;
    }
    if (levels[at].read && levels[at].level > own) SetState(i, TerminalState::kRefused);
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

bool TerminalList::IsTerminalFrame(HWND hwnd) const {
  char cls[terminals::kClassNameSize];
  return m_sys.GetClassNameA(hwnd, cls, sizeof cls) != 0 && m_type.IsFrameClass(cls);
}

TerminalKey TerminalList::KeyOf(HWND frame) const {
  TerminalKey key;
  key.frame = frame;
  key.thread = m_sys.GetWindowThreadProcessId(frame, &key.process);
  return key;
}

// A handle that the system has given to another window since is a new terminal.
bool TerminalList::IsStillTerminal(const TerminalKey& key) const {
  if (!IsTerminalFrame(key.frame)) return false;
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
