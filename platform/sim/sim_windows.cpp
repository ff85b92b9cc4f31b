// Windows and the z-order: making, arranging and destroying windows, looking
// them up, their placement, visibility, show state, threads and properties.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "sim_impl.h"

namespace {

HWND ToHwnd(std::uintptr_t v) { return reinterpret_cast<HWND>(v); }

std::uintptr_t Key(const void* h) { return reinterpret_cast<std::uintptr_t>(h); }

}  // namespace

std::string SimUpper(const std::string& s) {
  std::string u = s;
  // Folds a to z only, independent of the locale. Class names and titles are compared by folding
  // both sides.
  for (char& c : u)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return u;
}

// ---------------------------------------------------------------------------
// The windows and their tree

SimWindow* SimDesktop::Impl::FindAny(HWND hwnd) const {
  // Destroyed windows stay in the map, so this finds them too. The Win32 calls use Find, which
  // hides them; the test's own queries mostly use this one, to ask about a window after its end.
  auto it = windows.find(Key(hwnd));
  return it == windows.end() ? nullptr : it->second.get();
}

SimWindow* SimDesktop::Impl::Find(HWND hwnd) const {
  SimWindow* w = FindAny(hwnd);
  return w != nullptr && !w->destroyed ? w : nullptr;
}

DWORD SimDesktop::Impl::ProcessOf(DWORD thread) const {
  // Our thread's id doubles as the id of our process, and threads the program started belong to it
  // as well. Any other thread with process 0 is the first of its own process and lends it its id;
  // an unknown thread gives 0.
  if (thread == SimDesktop::kOurThread) return thread;
  for (const std::unique_ptr<SimOwnThread>& t : own.threads)
    if (t->id == thread) return SimDesktop::kOurThread;
  auto found = threads.find(thread);
  if (found == threads.end()) return 0;
  return found->second.process != 0 ? found->second.process : thread;
}

SimThread& SimDesktop::Impl::Thread(DWORD id) {
  // Makes the record on first use. ProcessOf uses find instead, so that asking about an unknown
  // thread does not create it.
  SimThread& t = threads[id];
  t.id = id;
  return t;
}

void SimDesktop::Impl::RemoveFromZOrder(HWND hwnd) {
  zorder.erase(std::remove(zorder.begin(), zorder.end(), hwnd), zorder.end());
}

// The z-order runs from top to bottom with the topmost windows ahead of all plain ones, and
// firstPlain is the border between them. With two topmost windows and one plain, a topmost window
// put at the bottom and a plain one put at the top both go to position 2. The window must not be
// in the list already.
void SimDesktop::Impl::InsertZOrder(HWND hwnd, bool topmost, bool atBottom) {
  auto firstPlain = std::find_if(zorder.begin(), zorder.end(), [&](HWND h) {
    SimWindow* w = FindAny(h);
    return w == nullptr || (w->exStyle & WS_EX_TOPMOST) == 0;
  });
  if (topmost) {
    zorder.insert(atBottom ? firstPlain : zorder.begin(), hwnd);
  } else {
    zorder.insert(atBottom ? zorder.end() : firstPlain, hwnd);
  }
}

SimWindow& SimDesktop::Impl::Create(const std::string& cls, HWND parent, DWORD thread, bool bottom,
                                    HWND handle) {
  auto w = std::make_unique<SimWindow>();
  // A handle given by the caller is reused as it is and leaves the counter alone.
  if (handle != nullptr) {
    w->hwnd = handle;
  } else {
    w->hwnd = ToHwnd(nextHandle);
    nextHandle += 0x10;
  }
  w->cls = cls;
  w->thread = thread;
  w->parent = parent;
  w->style = WS_VISIBLE | (parent != nullptr ? WS_CHILD : 0);
  w->unicode = SimUpper(cls) == SimUpper(SimDesktop::kView80u);
  Thread(thread);
  // Taken before the pointer moves into the map; the window itself stays where it is on the heap.
  SimWindow& ref = *w;
  // With a reused handle this frees the record of the destroyed window, so pointers to the old one
  // must not be kept.
  windows[Key(ref.hwnd)] = std::move(w);
  if (parent != nullptr) {
    SimWindow* p = Find(parent);
    // Children go to the end of the parent's list in order of creation; the bottom argument counts
    // only for top-level windows.
    if (p != nullptr) p->children.push_back(ref.hwnd);
  } else {
    InsertZOrder(ref.hwnd, false, bottom);
  }
  return ref;
}

// Sends WM_DESTROY to the window before its children go and WM_NCDESTROY after them, the order
// Windows keeps. The record is only marked, not freed, so w stays usable to the end.
void SimDesktop::Impl::DestroyTree(SimWindow& w) {
  if (w.destroyed) return;
  if (w.proc != nullptr) w.proc(w.hwnd, WM_DESTROY, 0, 0);
  // A copy, because each child takes itself out of w.children as it is destroyed. Find then skips
  // those that a window procedure has already destroyed.
  std::vector<HWND> children = w.children;
  for (HWND c : children)
    if (SimWindow* cw = Find(c)) DestroyTree(*cw);
  if (w.proc != nullptr) w.proc(w.hwnd, WM_NCDESTROY, 0, 0);
  w.destroyed = true;
  if (w.parent != nullptr) {
    if (SimWindow* p = FindAny(w.parent))
      p->children.erase(std::remove(p->children.begin(), p->children.end(), w.hwnd),
                        p->children.end());
  } else {
    RemoveFromZOrder(w.hwnd);
  }
  if (focus == w.hwnd) focus = nullptr;
  // Timers and queued messages of the window go with it, so that nothing is delivered to a dead
  // handle. The thread and the messages of its other windows stay.
  timers.erase(std::remove_if(timers.begin(), timers.end(),
                              [&](const SimTimer& t) { return t.hwnd == w.hwnd; }),
               timers.end());
  SimThread& t = Thread(w.thread);
  auto gone = [&](const SimQueued& q) { return q.hwnd == w.hwnd; };
  t.queue.erase(std::remove_if(t.queue.begin(), t.queue.end(), gone), t.queue.end());
  t.lateSends.erase(std::remove_if(t.lateSends.begin(), t.lateSends.end(), gone),
                    t.lateSends.end());
  t.input.erase(std::remove_if(t.input.begin(), t.input.end(), gone), t.input.end());
}

// ---------------------------------------------------------------------------
// Construction and arranging

SimDesktop::SimDesktop() : m(std::make_unique<Impl>()) {
  // Impl calls back into the public calls, as LetOurThreadRun does with GetQueueStatus, and needs
  // this pointer for it.
  m->desktop = this;
  m->Thread(kOurThread);
  m->metrics[SM_CXICON] = 32;
  m->metrics[SM_CYICON] = 32;
  m->metrics[SM_CXSMICON] = 16;
  m->metrics[SM_CYSMICON] = 16;
  m->metrics[SM_CXSCREEN] = 1024;
  m->metrics[SM_CYSCREEN] = 768;
  m->metrics[SM_CXDLGFRAME] = 3;
  m->metrics[SM_CYDLGFRAME] = 3;
  // One monitor of the size given in the metrics; its second rectangle leaves out the lowest 30
  // rows (768 - 738).
  m->monitors = {{{0, 0, 1024, 768}, {0, 0, 1024, 738}}};
}

SimDesktop::~SimDesktop() = default;

DWORD SimDesktop::NewThread(DWORD process) {
  // A process is named by the id of its first thread, so the value must map to itself in
  // ProcessOf. Our own process is refused, as is the id of a later thread in another process.
  if (process != 0 && (process == kOurThread || m->ProcessOf(process) != process)) {
    std::fprintf(stderr, "SimDesktop: a new thread goes into a process another program runs\n");
    std::abort();
  }
  DWORD id = m->nextThread++;
  m->Thread(id).process = process;
  return id;
}

DWORD SimDesktop::ProcessOf(DWORD thread) const { return m->ProcessOf(thread); }

HWND SimDesktop::AddWindow(const std::string& className, const std::string& title, DWORD thread) {
  // Without a thread the window gets a new one, and so a process of its own. It goes in at the
  // bottom, so windows added earlier stay above it.
  SimWindow& w = m->Create(className, nullptr, thread != 0 ? thread : NewThread(), true);
  w.text = title;
  // A rectangle of 640 by 480.
  w.rect = {100, 100, 740, 580};
  return w.hwnd;
}

HWND SimDesktop::AddChild(HWND parent, const std::string& className, const std::string& title) {
  SimWindow* p = m->Find(parent);
  if (p == nullptr) return nullptr;
  DWORD thread = p->thread;
  bool refuses = p->refuses;
  // The child fills the parent's client area, in coordinates relative to it: a parent of 640 by
  // 480 with a border of 2 gives 636 by 476. The thread and the refusal of messages are taken from
  // the parent too.
  RECT client = {0, 0, p->Width() - 2 * p->border, p->Height() - 2 * p->border};
  SimWindow& w = m->Create(className, parent, thread, true);
  w.text = title;
  w.rect = client;
  w.refuses = refuses;
  return w.hwnd;
}

HWND SimDesktop::ReuseHandle(HWND gone, const std::string& className, DWORD thread) {
  // Only a handle without a living window can be taken again, as when Windows gives a dead
  // window's value to a new one.
  if (gone == nullptr || m->Find(gone) != nullptr) return nullptr;
  // Unlike AddWindow this goes in at the top of the plain windows.
  SimWindow& w = m->Create(className, nullptr, thread != 0 ? thread : NewThread(), false, gone);
  w.rect = {100, 100, 740, 580};
  return w.hwnd;
}

SimDesktop::Terminal SimDesktop::AddTerminal(const std::string& frameClass,
                                             const std::vector<std::string>& viewClasses,
                                             DWORD thread) {
  Terminal t;
  t.frame = AddWindow(frameClass, "", thread);
  t.thread = ThreadOf(t.frame);
  t.process = ProcessOf(t.thread);
  // The views keep the order of viewClasses, and AddChild puts them on the frame's thread.
  for (const std::string& cls : viewClasses) t.views.push_back(AddChild(t.frame, cls));
  return t;
}

// Changes the style bit alone: unlike ShowWindow it logs no event, waits for no thread and leaves
// the show state as it was.
void SimDesktop::SetVisible(HWND hwnd, bool visible) {
  if (SimWindow* w = m->Find(hwnd)) {
    if (visible)
      w->style |= WS_VISIBLE;
    else
      w->style &= ~static_cast<DWORD>(WS_VISIBLE);
  }
}

void SimDesktop::SetUnicode(HWND hwnd, bool unicode) {
  if (SimWindow* w = m->Find(hwnd)) w->unicode = unicode;
}

bool SimDesktop::IsUnicode(HWND hwnd) const {
  SimWindow* w = m->FindAny(hwnd);
  return w != nullptr && w->unicode;
}

void SimDesktop::SetShowState(HWND hwnd, UINT showCmd) {
  if (SimWindow* w = m->Find(hwnd)) w->showCmd = showCmd;
}

void SimDesktop::Destroy(HWND hwnd) {
  if (SimWindow* w = m->Find(hwnd)) m->DestroyTree(*w);
}

void SimDesktop::RefuseOurMessages(HWND hwnd, bool refuse) {
  SimWindow* w = m->Find(hwnd);
  if (w == nullptr) return;
  w->refuses = refuse;
  // Reaches the whole tree below the window. Children added later take the setting from their
  // parent in AddChild.
  for (HWND c : w->children) RefuseOurMessages(c, refuse);
}

void SimDesktop::SetWindowRect(HWND hwnd, const RECT& rect) {
  if (SimWindow* w = m->Find(hwnd)) w->rect = rect;
}

void SimDesktop::SetClientSize(HWND hwnd, int width, int height) {
  if (SimWindow* w = m->Find(hwnd)) {
    // The border is on both sides: a client width of 640 with a border of 2 makes the window 644
    // wide. GetClientRect takes the same amount off again.
    w->rect.right = w->rect.left + width + 2 * w->border;
    w->rect.bottom = w->rect.top + height + 2 * w->border;
  }
}

bool SimDesktop::Exists(HWND hwnd) const { return m->Find(hwnd) != nullptr; }

DWORD SimDesktop::ThreadOf(HWND hwnd) const {
  // Answers for a destroyed window too, while GetWindowThreadProcessId fails for one.
  SimWindow* w = m->FindAny(hwnd);
  return w != nullptr ? w->thread : 0;
}

std::vector<HWND> SimDesktop::TopLevelWindows() const { return m->zorder; }

bool SimDesktop::IsTopmost(HWND hwnd) const {
  SimWindow* w = m->FindAny(hwnd);
  return w != nullptr && (w->exStyle & WS_EX_TOPMOST) != 0;
}

bool SimDesktop::IsVisible(HWND hwnd) const {
  SimWindow* w = m->FindAny(hwnd);
  return w != nullptr && w->Visible();
}

UINT SimDesktop::ShowState(HWND hwnd) const {
  SimWindow* w = m->FindAny(hwnd);
  return w != nullptr ? w->showCmd : 0;
}

RECT SimDesktop::WindowRect(HWND hwnd) const {
  SimWindow* w = m->FindAny(hwnd);
  return w != nullptr ? w->rect : RECT{};
}

std::string SimDesktop::WindowText(HWND hwnd) const {
  SimWindow* w = m->FindAny(hwnd);
  return w != nullptr ? w->text : std::string();
}

std::u16string SimDesktop::WindowTextUtf16(HWND hwnd) const {
  SimWindow* w = m->FindAny(hwnd);
  if (w == nullptr) return std::u16string();
  // Text set as UTF-16 is returned as it was given, since its code page 949 form may hold '?' for
  // characters the page lacks.
  if (w->hasWide) return w->wide;
  std::u16string wide;
  // The strict conversion clears its output first, so text that is not valid in the code page
  // gives an empty string here.
  SimUtf16FromCp949(w->text, wide);
  return wide;
}

void SimDesktop::SetWindowTextUtf16(HWND hwnd, const std::u16string& text) {
  SimWindow* w = m->FindAny(hwnd);
  if (w == nullptr) return;
  // Both forms are stored together, so that GetWindowTextA and GetWindowTextW each find theirs.
  w->text = SimCp949FromUtf16(text);
  w->wide = text;
  w->hasWide = true;
}

std::string SimDesktop::ClassName(HWND hwnd) const {
  SimWindow* w = m->FindAny(hwnd);
  return w != nullptr ? w->cls : std::string();
}

HICON SimDesktop::WindowIcon(HWND hwnd, bool big) const {
  SimWindow* w = m->FindAny(hwnd);
  if (w == nullptr) return nullptr;
  return big ? w->bigIcon : w->smallIcon;
}

// ---------------------------------------------------------------------------
// Looking windows up

HWND SimDesktop::FindWindowExA(HWND parent, HWND childAfter, LPCSTR className, LPCSTR windowName) {
  // Points at the live list, either the top-level windows in z-order or the parent's children;
  // nothing in this call changes it.
  const std::vector<HWND>* list = &m->zorder;
  if (parent != nullptr) {
    SimWindow* p = m->Find(parent);
    if (p == nullptr) {
      m->Fail(ERROR_INVALID_WINDOW_HANDLE);
      return nullptr;
    }
    list = &p->children;
  }
  std::size_t start = 0;
  if (childAfter != nullptr) {
    if (m->Find(childAfter) == nullptr) {
      m->Fail(ERROR_INVALID_WINDOW_HANDLE);
      return nullptr;
    }
    auto it = std::find(list->begin(), list->end(), childAfter);
    if (it == list->end()) return nullptr;  // not a child of `parent`
    // The search starts behind childAfter, so passing the last window found goes through all
    // matches: after position 2 it begins at 3.
    start = static_cast<std::size_t>(it - list->begin()) + 1;
  }
  std::string cls = className != nullptr && !IS_INTRESOURCE(className) ? SimUpper(className) : "";
  std::string title = windowName != nullptr ? SimUpper(windowName) : "";
  for (std::size_t i = start; i < list->size(); ++i) {
    SimWindow* w = m->Find((*list)[i]);
    if (w == nullptr) continue;
    // A null class name matches every class, but an atom in its place matches none. Titles are
    // compared without regard to case as well.
    if (className != nullptr && (IS_INTRESOURCE(className) || SimUpper(w->cls) != cls)) continue;
    if (windowName != nullptr && SimUpper(w->text) != title) continue;
    return w->hwnd;
  }
  return nullptr;
}

BOOL SimDesktop::EnumWindows(WNDENUMPROC proc, LPARAM lParam) {
  // A copy, because the callback may create, destroy or reorder windows. Those destroyed meanwhile
  // are skipped, and those created meanwhile are not visited.
  const std::vector<HWND> listed = m->zorder;
  for (HWND hwnd : listed) {
    if (m->Find(hwnd) == nullptr) continue;
    if (!proc(hwnd, lParam)) return FALSE;
  }
  return TRUE;
}

int SimDesktop::GetClassNameA(HWND hwnd, LPSTR className, int size) {
  SimWindow* w = m->Find(hwnd);
  if (w == nullptr) {
    m->Fail(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  if (className == nullptr || size <= 0) {
    m->Fail(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // One place is kept for the terminator: a size of 5 and the class "Button" give "Butt" and the
  // result 4.
  std::size_t n = std::min(w->cls.size(), static_cast<std::size_t>(size - 1));
  std::memcpy(className, w->cls.data(), n);
  className[n] = 0;
  return static_cast<int>(n);
}

BOOL SimDesktop::IsWindow(HWND hwnd) { return m->Find(hwnd) != nullptr; }

BOOL SimDesktop::IsWindowVisible(HWND hwnd) {
  // A window is visible only if all its parents are. The loop also ends at once for a window that
  // does not exist, so the last line has to tell the two apart.
  for (SimWindow* w = m->Find(hwnd); w != nullptr; w = m->Find(w->parent))
    if (!w->Visible()) return FALSE;
  return m->Find(hwnd) != nullptr;
}

BOOL SimDesktop::EnableWindow(HWND hwnd, BOOL enable) {
  SimWindow* w = m->Find(hwnd);
  if (w == nullptr) {
    m->Fail(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  // The result is the state before the call, TRUE when the window was disabled, so it is read
  // before the style changes.
  BOOL wasDisabled = w->Enabled() ? FALSE : TRUE;
  w->style = enable ? w->style & ~static_cast<DWORD>(WS_DISABLED) : w->style | WS_DISABLED;
  return wasDisabled;
}

BOOL SimDesktop::IsIconic(HWND hwnd) {
  SimWindow* w = m->Find(hwnd);
  return w != nullptr && w->parent == nullptr && w->showCmd == SW_SHOWMINIMIZED;
}

BOOL SimDesktop::IsChild(HWND parent, HWND hwnd) {
  SimWindow* w = m->Find(hwnd);
  // Climbs through the parents, so a grandchild counts as well, but a window is not its own child.
  // The climb stops at the first window without WS_CHILD.
  while (w != nullptr && (w->style & WS_CHILD) && w->parent != nullptr) {
    if (w->parent == parent) return TRUE;
    w = m->Find(w->parent);
  }
  return FALSE;
}

BOOL SimDesktop::GetWindowPlacement(HWND hwnd, WINDOWPLACEMENT* placement) {
  SimWindow* w = m->Find(hwnd);
  if (w == nullptr) {
    m->Fail(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  // The caller must fill in length before the call, as Windows demands.
  if (placement == nullptr || placement->length != sizeof(WINDOWPLACEMENT)) {
    m->Fail(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  placement->flags = 0;
  placement->showCmd = w->showCmd;
  placement->ptMinPosition = {-1, -1};
  placement->ptMaxPosition = {-1, -1};
  // ShowWindow changes the show state and never the rectangle, so this is the normal position even
  // while the window is minimized or maximized.
  placement->rcNormalPosition = w->rect;
  return TRUE;
}

DWORD SimDesktop::GetWindowThreadProcessId(HWND hwnd, LPDWORD processId) {
  SimWindow* w = m->Find(hwnd);
  if (w == nullptr) {
    m->Fail(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  if (processId != nullptr) *processId = m->ProcessOf(w->thread);
  return w->thread;
}

// ---------------------------------------------------------------------------
// Placement

BOOL SimDesktop::SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy,
                              UINT flags) {
  SimWindow* w = m->Find(hwnd);
  if (w == nullptr) {
    m->Fail(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  // Logged before the wait below, so a call held up by a stalled thread is on record all the same.
  m->Log(SimEvent::SetWindowPos(hwnd, insertAfter, flags));
  if (!(flags & SWP_ASYNCWINDOWPOS)) {
    m->WaitForThreadOf(hwnd);
    // The clock may move during the wait and the window may be destroyed or its handle reused, so
    // the old pointer is not used again.
    if ((w = m->Find(hwnd)) == nullptr) {
      m->Fail(ERROR_INVALID_WINDOW_HANDLE);
      return FALSE;
    }
  }
  // The move keeps the size and comes first, since the new size is measured from the new corner. A
  // window at 100, 100 of 640 by 480 moved to 0, 0 ends at 640, 480; a cx of 800 then sets the
  // right edge to 800.
  if (!(flags & SWP_NOMOVE)) {
    int width = w->Width(), height = w->Height();
    w->rect = {x, y, x + width, y + height};
  }
  if (!(flags & SWP_NOSIZE)) {
    w->rect.right = w->rect.left + cx;
    w->rect.bottom = w->rect.top + cy;
  }
  // Only top-level windows have a place in the z-order list; for a child the work ends with its
  // rectangle.
  if ((flags & SWP_NOZORDER) || w->parent != nullptr) return TRUE;
  // HWND_TOP leaves this as it is, so a topmost window stays topmost, while HWND_BOTTOM takes the
  // style away as Windows does.
  bool topmost = (w->exStyle & WS_EX_TOPMOST) != 0;
  bool bottom = false;
  HWND after = nullptr;
  if (insertAfter == HWND_TOPMOST) {
    topmost = true;
  } else if (insertAfter == HWND_NOTOPMOST) {
    topmost = false;
  } else if (insertAfter == HWND_BOTTOM) {
    topmost = false;
    bottom = true;
  } else if (insertAfter != HWND_TOP) {
    SimWindow* a = m->Find(insertAfter);
    // A dead window or the window itself as the place to go leaves the order unchanged, but the
    // move and the new size stand.
    if (a == nullptr || a == w) return TRUE;
    after = insertAfter;
    // The window takes on the topmost state of the one it goes behind, which keeps the topmost
    // windows together at the front.
    topmost = (a->exStyle & WS_EX_TOPMOST) != 0;
  }
  if (topmost)
    w->exStyle |= WS_EX_TOPMOST;
  else
    w->exStyle &= ~static_cast<DWORD>(WS_EX_TOPMOST);
  // Taken out before the new place is looked for, since removal shifts the positions behind it and
  // the window must not be listed twice.
  m->RemoveFromZOrder(hwnd);
  if (after != nullptr) {
    auto it = std::find(m->zorder.begin(), m->zorder.end(), after);
    m->zorder.insert(it + 1, hwnd);
  } else {
    m->InsertZOrder(hwnd, topmost, bottom);
  }
  return TRUE;
}

BOOL SimDesktop::ShowWindow(HWND hwnd, int cmdShow) {
  SimWindow* w = m->Find(hwnd);
  if (w == nullptr) {
    m->Fail(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  m->Log(SimEvent::ShowWindow(hwnd, cmdShow));
  // ShowWindowAsync sets this flag around its call, so that it never waits for the window's
  // thread.
  if (!m->showingAsync) {
    m->WaitForThreadOf(hwnd);
    if ((w = m->Find(hwnd)) == nullptr) {
      m->Fail(ERROR_INVALID_WINDOW_HANDLE);
      return FALSE;
    }
  }
  BOOL wasVisible = w->Visible() ? TRUE : FALSE;
  if (cmdShow == SW_HIDE) {
    // Hiding leaves showCmd alone, so a minimized window that is hidden still counts as minimized.
    w->style &= ~static_cast<DWORD>(WS_VISIBLE);
    return wasVisible;
  }
  w->style |= WS_VISIBLE;
  // The show state is modelled for top-level windows only; any other command than SW_HIDE just
  // makes a child visible.
  if (w->parent != nullptr) return wasVisible;
  switch (cmdShow) {
    case SW_SHOWNORMAL:
    case SW_SHOWNOACTIVATE:
    case SW_RESTORE:
    case SW_SHOWDEFAULT: w->showCmd = SW_SHOWNORMAL; break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
    case SW_FORCEMINIMIZE: w->showCmd = SW_SHOWMINIMIZED; break;
    case SW_SHOWMAXIMIZED: w->showCmd = SW_SHOWMAXIMIZED; break;
    // Commands such as SW_SHOW make the window visible and keep its show state.
    default: break;
  }
  return wasVisible;
}

BOOL SimDesktop::ShowWindowAsync(HWND hwnd, int cmdShow) {
  if (m->Find(hwnd) == nullptr) {
    m->Fail(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  m->Log(SimEvent::ShowWindowAsync(hwnd, cmdShow));
  // The same as ShowWindow, logged once.
  std::size_t logged = m->events.size();
  m->showingAsync = true;
  ShowWindow(hwnd, cmdShow);
  m->showingAsync = false;
  // Cuts off what the inner ShowWindow logged; the count was taken after the event of this call,
  // which therefore stays.
  m->events.resize(logged);
  // TRUE says that the request was made, not that the window was visible before, as the result of
  // ShowWindow does.
  return TRUE;
}

int SimDesktop::GetWindowTextA(HWND hwnd, LPSTR text, int size) {
  SimWindow* w = m->Find(hwnd);
  // Done before any check, so a failed call leaves an empty string and not what the buffer held.
  if (text != nullptr && size > 0) text[0] = 0;
  if (w == nullptr) {
    m->Fail(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  if (text == nullptr || size <= 0) return 0;
  std::size_t n = std::min(w->text.size(), static_cast<std::size_t>(size - 1));
  std::memcpy(text, w->text.data(), n);
  text[n] = 0;
  return static_cast<int>(n);
}

int SimDesktop::GetWindowTextW(HWND hwnd, LPWSTR text, int size) {
  if (text != nullptr && size > 0) text[0] = 0;
  if (m->Find(hwnd) == nullptr) {
    m->Fail(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  if (text == nullptr || size <= 0) return 0;
  std::u16string wide = WindowTextUtf16(hwnd);
  // Counted in UTF-16 units, with one kept for the terminator.
  std::size_t n = std::min(wide.size(), static_cast<std::size_t>(size - 1));
  std::copy(wide.begin(), wide.begin() + static_cast<std::ptrdiff_t>(n), text);
  text[n] = 0;
  return static_cast<int>(n);
}

int SimDesktop::GetWindowTextLengthW(HWND hwnd) {
  if (m->Find(hwnd) == nullptr) {
    m->Fail(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  // The length is without the terminator, so a buffer for GetWindowTextW needs one unit more.
  return static_cast<int>(WindowTextUtf16(hwnd).size());
}

BOOL SimDesktop::GetClientRect(HWND hwnd, RECT* rect) {
  SimWindow* w = m->Find(hwnd);
  if (w == nullptr || rect == nullptr) {
    // When both arguments are bad, the window error is the one reported.
    m->Fail(w == nullptr ? ERROR_INVALID_WINDOW_HANDLE : ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *rect = {0, 0, std::max(0, w->Width() - 2 * w->border), std::max(0, w->Height() - 2 * w->border)};
  return TRUE;
}

BOOL SimDesktop::ClientToScreen(HWND hwnd, POINT* point) {
  SimWindow* w = m->Find(hwnd);
  if (w == nullptr || point == nullptr) {
    m->Fail(w == nullptr ? ERROR_INVALID_WINDOW_HANDLE : ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // A child's rectangle is relative to its parent's client area, so the offsets add up on the way
  // to the top. With a frame at 100, 100 with a border of 2 and a borderless child at 0, 0, the
  // child's point 5, 5 becomes 107, 107.
  for (; w != nullptr; w = w->parent != nullptr ? m->Find(w->parent) : nullptr) {
    point->x += w->rect.left + w->border;
    point->y += w->rect.top + w->border;
  }
  return TRUE;
}
