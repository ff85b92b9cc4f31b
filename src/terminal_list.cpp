// The found terminals' records and the user's choice of who receives.
#include "terminal_list.h"

#include "relay.h"

void TerminalList::Search(bool visibleOnly) {
  BeginSearch();
  // The system lists the windows before the first call back, so a window
  // that comes or goes during the walk does not cut it short.
  Walk walk{this, visibleOnly};
  m_sys.EnumWindows(&TerminalList::TakeIfFrameCallback, reinterpret_cast<LPARAM>(&walk));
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

void TerminalList::BeginSearch() {
  for (const TerminalRecord& r : *this)
    if (r.leftOut) m_keptOut.Add(r.key);
  m_records.RemoveAll();
}

void TerminalList::Add(HWND frame, HWND view) {
  TerminalRecord record;
  record.view = view;
  record.key = KeyOf(frame);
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

bool TerminalList::AnyLeftOut() const {
  if (m_keptOut.GetSize() > 0) return true;
  for (const TerminalRecord& r : *this)
    if (r.leftOut) return true;
  return false;
}

void TerminalList::SetLeftOut(INT_PTR index, bool leftOut) {
  if (index < 0 || index >= m_records.GetSize()) return;
  m_records[index].leftOut = leftOut;
}

void TerminalList::SetLeftOut(const INT_PTR* indices, INT_PTR count, bool leftOut) {
  for (INT_PTR i = 0; i < count; ++i) SetLeftOut(indices[i], leftOut);
}

void TerminalList::TakeAllIn() {
  m_keptOut.RemoveAll();
  for (INT_PTR i = 0; i < m_records.GetSize(); ++i) m_records[i].leftOut = false;
}

void TerminalList::TitleOf(INT_PTR index, char* title, int size) const {
  if (size <= 0) return;
  if (index < 0 || index >= m_records.GetSize() ||
      m_sys.GetWindowTextA(m_records[index].Frame(), title, size) <= 0)
    title[0] = 0;
}

void TerminalList::PostToReceivers(UINT message, WPARAM wParam, LPARAM lParam, bool wide) {
  for (const TerminalRecord& t : *this) {
    if (!t.Receives()) continue;
    if (wide)
      m_sys.PostMessageW(t.view, message, wParam, lParam);
    else
      m_sys.PostMessageA(t.view, message, wParam, lParam);
  }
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
