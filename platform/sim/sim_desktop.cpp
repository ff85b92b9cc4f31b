// Windows, messages, time, our dialog and its input.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

#include "sim_impl.h"

namespace {

HWND ToHwnd(std::uintptr_t v) { return reinterpret_cast<HWND>(v); }
// Handles serve as map keys through their numeric value, both for the window table and for the
// last active pop-ups.
std::uintptr_t Key(const void* h) { return reinterpret_cast<std::uintptr_t>(h); }

// Rounds like MulDiv, as the dialog manager maps dialog units to pixels.
int MulDiv(int value, int numerator, int denominator) {
  // The product is taken in 64 bits so that it cannot overflow an int, and half the denominator is
  // added away from zero. With 7, 6 and 4 that is (42 + 2) / 4 = 11 for 10.5; with -7 it is -11.
  // The denominator must be positive.
  long long p = static_cast<long long>(value) * numerator;
  long long half = denominator / 2;
  return static_cast<int>(p >= 0 ? (p + half) / denominator : (p - half) / denominator);
}

// A test of the range alone: it says that a byte may open a double-byte character, not that a
// valid second byte follows. Callers that walk text check for themselves that another byte is
// there.
bool IsLeadByte949(BYTE b) { return b >= 0x81 && b <= 0xFE; }

// The text messages every window answers in its default handling.
bool DefaultText(SimWindow& w, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  // The return value says whether the message was one of these three; `result` is left alone when
  // it was not. Callers therefore set it to 0 before the call and can ignore the return value.
  switch (msg) {
    case WM_SETTEXT:
      // A null text clears the window's text, as an empty one does.
      w.text = lParam != 0 ? reinterpret_cast<const char*>(lParam) : "";
      result = TRUE;
      return true;
    case WM_GETTEXT: {
      char* buffer = reinterpret_cast<char*>(lParam);
      // wParam is the buffer's size with the terminator counted. Size 0 has no room even for that,
      // and it must be caught here because wParam - 1 below would wrap to a huge number.
      if (wParam == 0 || buffer == nullptr) {
        result = 0;
        return true;
      }
      // Cuts the text to fit: "hello" with a size of 4 copies "hel", writes the zero at index 3
      // and returns 3.
      std::size_t n = std::min<std::size_t>(w.text.size(), wParam - 1);
      std::memcpy(buffer, w.text.data(), n);
      buffer[n] = 0;
      result = static_cast<LRESULT>(n);
      return true;
    }
    case WM_GETTEXTLENGTH: result = static_cast<LRESULT>(w.text.size()); return true;
    default: return false;
  }
}

// The character a key press makes; no shift state is modelled.
int CharOfKey(WPARAM vk) {
  // Virtual key codes for letters equal the capitals, so each is moved to lower case. Keys that
  // make no character give -1, which TranslateMessage tests for before it queues anything.
  if (vk >= 'A' && vk <= 'Z') return static_cast<int>(vk - 'A' + 'a');
  if (vk >= '0' && vk <= '9') return static_cast<int>(vk);
  switch (vk) {
    case VK_SPACE: return ' ';
    case VK_RETURN: return '\r';
    case VK_TAB: return '\t';
    case VK_ESCAPE: return 0x1B;
    case VK_BACK: return 0x08;
    default: return -1;
  }
}

// The access letter of a control's text ("&Paste" -> 'P'), or 0.
int AccessLetter(const std::string& text) {
  // The bound leaves the last character out as a marker, so a lone "&" at the end names no letter
  // and reading text[i + 1] stays inside the string.
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '&') continue;
    // A doubled "&&" is a literal ampersand and is stepped over whole: "A&&B&C" gives 'C', not
    // 'B'.
    if (text[i + 1] == '&') {
      ++i;
      continue;
    }
    // The unsigned cast keeps bytes above 0x7F from reaching toupper as negative values, which it
    // does not allow. Such bytes come back unchanged.
    unsigned char c = static_cast<unsigned char>(text[i + 1]);
    return c < 0x80 ? std::toupper(c) : c;
  }
  return 0;
}

// Expects the name already in upper case. Any other class gives kNone, and CallWindow then gives
// that window the plain text handling.
SimControl ControlOfClass(const std::string& upper) {
  if (upper == "BUTTON") return SimControl::kButton;
  if (upper == "EDIT") return SimControl::kEdit;
  if (upper == "STATIC") return SimControl::kStatic;
  if (upper == "COMBOBOX") return SimControl::kComboBox;
  if (upper == "LISTBOX") return SimControl::kListBox;
  if (upper == "SCROLLBAR") return SimControl::kScrollBar;
  return SimControl::kNone;
}

// Null for kNone, which lets the dialog's creation keep the class name from the template when it
// is no built-in control.
const char* CanonicalClass(SimControl c) {
  switch (c) {
    case SimControl::kButton: return "Button";
    case SimControl::kEdit: return "Edit";
    case SimControl::kStatic: return "Static";
    case SimControl::kComboBox: return "ComboBox";
    case SimControl::kListBox: return "ListBox";
    case SimControl::kScrollBar: return "ScrollBar";
    default: return nullptr;
  }
}

bool IsCheckable(DWORD style) {
  // The button types are numbers held in the low bits, not separate flags, so the style has to be
  // masked and compared as a whole.
  switch (style & BS_TYPEMASK) {
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_RADIOBUTTON:
    case BS_3STATE:
    case BS_AUTO3STATE:
    case BS_AUTORADIOBUTTON: return true;
    default: return false;
  }
}

bool IsPushButton(const SimWindow& w) {
  DWORD type = w.style & BS_TYPEMASK;
  return w.control == SimControl::kButton && (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON);
}

}  // namespace

// Changes a to z and nothing else, independent of the locale. Class names, titles, property names
// and sorted combo entries are compared through it, so these comparisons ignore ASCII case.
std::string SimUpper(const std::string& s) {
  std::string u = s;
  for (char& c : u)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return u;
}

// ---------------------------------------------------------------------------
// Impl helpers

SimWindow* SimDesktop::Impl::FindAny(HWND hwnd) const {
  // Finds destroyed windows as well: DestroyTree marks a record and leaves it in the table, so
  // what the window received, its text and its icons can still be read afterwards.
  auto it = windows.find(Key(hwnd));
  return it == windows.end() ? nullptr : it->second.get();
}

// The lookup for everything that acts on a window. A destroyed window counts as unknown here, as a
// stale handle does.
SimWindow* SimDesktop::Impl::Find(HWND hwnd) const {
  SimWindow* w = FindAny(hwnd);
  return w != nullptr && !w->destroyed ? w : nullptr;
}

SimThread& SimDesktop::Impl::Thread(DWORD id) {
  // Indexing creates the thread's record at its first mention, so callers need not register an id
  // beforehand.
  SimThread& t = threads[id];
  t.id = id;
  return t;
}

void SimDesktop::Impl::Log(SimEvent e) {
  // The time is stamped here, over whatever the caller put in. The event is a copy, so a caller
  // that needs the stamp or wants to complete the entry later has to go back to the log by index.
  e.time = Tick();
  events.push_back(std::move(e));
}

void SimDesktop::Impl::RemoveFromZOrder(HWND hwnd) {
  zorder.erase(std::remove(zorder.begin(), zorder.end(), hwnd), zorder.end());
}

void SimDesktop::Impl::InsertZOrder(HWND hwnd, bool topmost, bool atBottom) {
  // The list runs front to back with the topmost windows first, and this finds where that band
  // ends. For topmost T1, T2 and plain P1 it points at index 2: a new topmost window goes to 0 or
  // 2, a new plain one to 2 or 3. Remove a window that is already listed first, or it is listed
  // twice.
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
  // A given handle is taken as it is and does not advance nextHandle; ReuseHandle uses this to
  // bring a dead window's handle back.
  if (handle != nullptr) {
    w->hwnd = handle;
  } else {
    w->hwnd = ToHwnd(nextHandle);
    nextHandle += 0x10;
  }
  w->cls = cls;
  w->thread = thread;
  w->parent = parent;
  // Windows start visible. Callers that need another style, such as the dialog's creation,
  // overwrite it afterwards.
  w->style = WS_VISIBLE | (parent != nullptr ? WS_CHILD : 0);
  w->unicode = SimUpper(cls) == SimUpper(SimDesktop::kView80u);
  Thread(thread);
  // The reference is taken before the pointer moves into the table, since `w` is empty after that.
  // The window itself stays where it was allocated. For a reused handle the assignment also drops
  // the old window's record.
  SimWindow& ref = *w;
  windows[Key(ref.hwnd)] = std::move(w);
  // A window stands in one list: its parent's children or the top-level z-order. Children are
  // appended, so their order is the order of creation, which the Tab key and the lookups follow.
  if (parent != nullptr) {
    SimWindow* p = Find(parent);
    if (p != nullptr) p->children.push_back(ref.hwnd);
  } else {
    InsertZOrder(ref.hwnd, false, bottom);
  }
  return ref;
}

// A stalled thread counts as hung once 5000 ms of simulated time have passed: stalled at 1000, it
// is hung from 6000 on. MarkHung skips that wait.
bool SimDesktop::Impl::Hung(const SimThread& t) const {
  return t.stalled && (t.markedHung || clock - t.stalledSince >= 5000);
}

void SimDesktop::Impl::Consume(SimThread& t, std::size_t max) {
  std::size_t n = 0;
  while (n < max && !t.queue.empty()) {
    // The entry is copied and taken off before it is delivered, because delivery can destroy the
    // window, and that erases further entries from this same queue. A joined double-byte character
    // counts as one towards `max`.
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
  // A Unicode window gets the converted unit in place of wParam, including for an ordinary
  // character or the "?" put in for an invalid pair.
  if (q.msg == WM_CHAR && unicode) {
    out.push_back({WM_CHAR, q.unit, q.lParam});
    return;
  }
  if (q.pair) out.push_back({WM_CHAR, q.lead, q.lParam});
  out.push_back({q.msg, q.wParam, q.lParam});
}

}  // namespace

void SimDesktop::Impl::Receive(SimWindow& w, const SimQueued& q) {
  // Recorded before the close is acted on, so the WM_CLOSE that ended a window still shows among
  // what it received.
  Expand(q, w.unicode, w.received);
  if (q.msg == WM_CLOSE && w.closesOnWmClose && !w.destroyed) DestroyTree(w);
}

void SimDesktop::Impl::AdvanceClock(std::uint64_t ms) {
  // The clock moves first, then the other threads work off what they would have handled in that
  // time. A negative rate empties the queue at once, 0 leaves it alone, and a positive one is
  // messages per millisecond.
  clock += ms;
  for (auto& entry : threads) {
    SimThread& t = entry.second;
    // Our own queue is read through GetMessageA and must not be emptied behind the loop's back.
    if (t.id == SimDesktop::kOurThread || t.stalled || t.rate == 0) continue;
    if (t.rate < 0) {
      Consume(t, static_cast<std::size_t>(-1));
      continue;
    }
    // Fractions carry over while messages wait. At 0.3 per ms, 5 ms give 1.5: with four messages
    // queued, one is taken and 0.5 stays as credit for the next step.
    t.credit += t.rate * static_cast<double>(ms);
    double whole = std::floor(t.credit);
    // Compared as doubles before the conversion, so a very large credit is capped at the queue's
    // length and is not cast to an integer it may not fit.
    std::size_t n = whole >= static_cast<double>(t.queue.size()) ? t.queue.size()
                                                                 : static_cast<std::size_t>(whole);
    Consume(t, n);
    // An idle thread cannot save up for later.
    t.credit = t.queue.empty() ? 0 : t.credit - static_cast<double>(n);
  }
}

// Mirrors the system's order: WM_DESTROY while the children still exist, then the children, then
// WM_NCDESTROY, and the mark last. Procedures can therefore still use the handle during both
// messages.
void SimDesktop::Impl::DestroyTree(SimWindow& w) {
  if (w.destroyed) return;
  if (w.proc != nullptr) w.proc(w.hwnd, WM_DESTROY, 0, 0);
  // A copy, because each child that is destroyed erases itself from this window's own list.
  std::vector<HWND> children = w.children;
  for (HWND c : children)
    if (SimWindow* cw = Find(c)) DestroyTree(*cw);
  if (w.proc != nullptr) w.proc(w.hwnd, WM_NCDESTROY, 0, 0);
  // From here on Find no longer returns the window. The steps below then take out what could still
  // lead to it: its place in the parent or z-order, the focus, its timers and its pending
  // messages.
  w.destroyed = true;
  if (w.parent != nullptr) {
    if (SimWindow* p = FindAny(w.parent))
      p->children.erase(std::remove(p->children.begin(), p->children.end(), w.hwnd),
                        p->children.end());
  } else {
    RemoveFromZOrder(w.hwnd);
  }
  if (focus == w.hwnd) focus = nullptr;
  timers.erase(std::remove_if(timers.begin(), timers.end(),
                              [&](const SimTimer& t) { return t.hwnd == w.hwnd; }),
               timers.end());
  SimThread& t = Thread(w.thread);
  // The same test clears posted messages, late sends and input, so that no loop later hands out a
  // message for a dead window. Input without a fixed window has a null handle and stays.
  auto gone = [&](const SimQueued& q) { return q.hwnd == w.hwnd; };
  t.queue.erase(std::remove_if(t.queue.begin(), t.queue.end(), gone), t.queue.end());
  t.lateSends.erase(std::remove_if(t.lateSends.begin(), t.lateSends.end(), gone),
                    t.lateSends.end());
  t.input.erase(std::remove_if(t.input.begin(), t.input.end(), gone), t.input.end());
}

// ---------------------------------------------------------------------------
// Our windows' procedures: the dialog's, and the built-in controls'.

namespace {

// Declared ahead because the procedures call each other: a control notifies its parent through
// SendOwn, which comes back to CallWindow.
LRESULT CallWindow(SimDesktop& d, SimDesktop::Impl& s, SimWindow& w, UINT msg, WPARAM wParam,
                   LPARAM lParam);

LRESULT SendOwn(SimDesktop& d, SimDesktop::Impl& s, SimWindow& w, UINT msg, WPARAM wParam,
                LPARAM lParam) {
  // Recorded before the call, so messages sent from inside a handler to the same window follow the
  // one that caused them. DispatchMessageA calls CallWindow directly, so posted messages do not
  // show up in this list.
  w.sent.push_back({msg, wParam, lParam, s.Tick()});
  return CallWindow(d, s, w, msg, wParam, lParam);
}

void Notify(SimDesktop& d, SimDesktop::Impl& s, SimWindow& control, WORD code) {
  // Without a live parent the notification is dropped. Otherwise the control's id goes into the
  // low word and the code into the high word of wParam, which is what a message table matches on.
  SimWindow* parent = s.Find(control.parent);
  if (parent == nullptr) return;
  SendOwn(d, s, *parent, WM_COMMAND, MAKEWPARAM(control.id, code),
          reinterpret_cast<LPARAM>(control.hwnd));
}

// What the button does when clicked, after it has the focus.
void ButtonClicked(SimDesktop& d, SimDesktop::Impl& s, SimWindow& b) {
  // The automatic styles change their state before BN_CLICKED goes out, so the handler already
  // reads the new state. Other styles leave the change to the handler. Three-state boxes go 0, 1,
  // 2 and back to 0.
  switch (b.style & BS_TYPEMASK) {
    case BS_AUTOCHECKBOX: b.check = b.check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED; break;
    case BS_AUTO3STATE: b.check = (b.check + 1) % 3; break;
    case BS_AUTORADIOBUTTON: b.check = BST_CHECKED; break;
    default: break;
  }
  Notify(d, s, b, BN_CLICKED);
}

LRESULT ControlProc(SimDesktop& d, SimDesktop::Impl& s, SimWindow& w, UINT msg, WPARAM wParam,
                    LPARAM lParam) {
  // Each control answers its own messages below and returns. What it does not know falls out of
  // the switches to the text messages, and anything else gives 0.
  LRESULT result = 0;
  switch (w.control) {
    case SimControl::kButton:
      switch (msg) {
        case BM_GETCHECK: return IsCheckable(w.style) ? w.check : BST_UNCHECKED;
        case BM_SETCHECK:
          if (IsCheckable(w.style)) w.check = static_cast<int>(wParam) & 3;
          return 0;
        case BM_CLICK:
          // Goes through the same Click as a user's press, which also checks that the parents are
          // visible, moves the focus and then notifies.
          if (w.Visible() && w.Enabled()) d.Click(w.hwnd);
          return 0;
        case WM_KEYUP:
          // The space bar acts on release; the key press before it changes nothing here.
          if (wParam == VK_SPACE) ButtonClicked(d, s, w);
          return 0;
        default: break;
      }
      break;
    case SimControl::kComboBox: {
      auto count = static_cast<LRESULT>(w.items.size());
      // The index is compared as a signed number, so a wParam of -1, which is huge when unsigned,
      // is refused as negative.
      auto valid = [&](WPARAM i) {
        return static_cast<LRESULT>(i) >= 0 && static_cast<LRESULT>(i) < count;
      };
      switch (msg) {
        case CB_ADDSTRING:
        case CB_INSERTSTRING: {
          if (lParam == 0) return CB_ERR;
          std::string item = reinterpret_cast<const char*>(lParam);
          std::size_t at = w.items.size();
          // Inserting at -1 appends, as does inserting at the count; any other index outside the
          // list is refused. An insertion by position ignores CBS_SORT.
          if (msg == CB_INSERTSTRING && static_cast<INT_PTR>(wParam) != -1) {
            if (!valid(wParam) && static_cast<LRESULT>(wParam) != count) return CB_ERR;
            at = wParam;
          } else if (msg == CB_ADDSTRING && (w.style & CBS_SORT)) {
            // The new entry goes behind equal ones, compared without ASCII case: adding "Beta" to
            // "Alpha", "beta" puts it at index 2. This relies on the list being in order already.
            std::string key = SimUpper(item);
            at = 0;
            while (at < w.items.size() && SimUpper(w.items[at]) <= key) ++at;
          }
          w.items.insert(w.items.begin() + static_cast<std::ptrdiff_t>(at), item);
          // The selection follows its entry: with index 1 selected, an insertion at 0 or 1 makes
          // it 2. With nothing selected, -1 is below any position and stays.
          if (w.cursel >= static_cast<int>(at)) ++w.cursel;
          return static_cast<LRESULT>(at);
        }
        case CB_SETCURSEL:
          // An index outside the list clears the selection and reports CB_ERR; passing -1 is the
          // usual way to clear it. Selecting by message sends no CBN_SELCHANGE, so callers must
          // not wait for their handler to run.
          if (!valid(wParam)) {
            w.cursel = -1;
            return CB_ERR;
          }
          w.cursel = static_cast<int>(wParam);
          return w.cursel;
        case CB_GETCURSEL: return w.cursel;
        case CB_GETCOUNT: return count;
        case CB_GETLBTEXT:
          if (!valid(wParam) || lParam == 0) return CB_ERR;
          // Copies the terminator too and takes no buffer size. The caller has to provide
          // CB_GETLBTEXTLEN plus one byte.
          std::memcpy(reinterpret_cast<char*>(lParam), w.items[wParam].c_str(),
                      w.items[wParam].size() + 1);
          return static_cast<LRESULT>(w.items[wParam].size());
        case CB_GETLBTEXTLEN:
          return valid(wParam) ? static_cast<LRESULT>(w.items[wParam].size()) : CB_ERR;
        case CB_RESETCONTENT:
          w.items.clear();
          w.cursel = -1;
          return 0;  // CB_OKAY
        case WM_GETTEXT:
        case WM_GETTEXTLENGTH: {
          // A drop-down list shows its selected entry.
          SimWindow shown;
          // A temporary window carries the selected entry so that the usual rules for buffer size
          // and cutting apply to it. With no selection the text is empty.
          shown.text = w.cursel >= 0 ? w.items[static_cast<std::size_t>(w.cursel)] : "";
          DefaultText(shown, msg, wParam, lParam, result);
          return result;
        }
        default: break;
      }
      break;
    }
    case SimControl::kEdit:
      if (msg == WM_CHAR) {
        // One byte per message: a double-byte character arrives as two WM_CHAR and each half is
        // appended as it comes.
        BYTE c = static_cast<BYTE>(wParam);
        if (c == 0x08) {
          // Backspace takes the last character, both bytes of a double-byte one.
          std::size_t i = 0, last = 0;
          // The text is walked from its start because a second byte can look like a lead byte, so
          // going back from the end could not tell them apart. For the bytes B0 A1 41 `last` ends
          // at 2, and the next Backspace then removes B0 A1 together.
          while (i < w.text.size()) {
            last = i;
            i += IsLeadByte949(static_cast<BYTE>(w.text[i])) && i + 1 < w.text.size() ? 2 : 1;
          }
          if (!w.text.empty()) w.text.erase(last);
        } else if (c >= 0x20) {
          // Control characters below 0x20, such as the ones Enter and Tab make, are swallowed and
          // add nothing to the text.
          w.text += static_cast<char>(c);
        }
        return 0;
      }
      break;
    default: break;
  }
  DefaultText(w, msg, wParam, lParam, result);
  return result;
}

// The dialog's procedure first; what it leaves, the dialog manager's default.
LRESULT DialogProc(SimDesktop& d, SimDesktop::Impl& s, SimWindow& w, UINT msg, WPARAM wParam,
                   LPARAM lParam) {
  // A nonzero answer from the procedure is passed back as the result and stops the default
  // handling. So does its destroying the window, since nothing below may act on a dead dialog.
  INT_PTR r = w.proc != nullptr ? w.proc(w.hwnd, msg, wParam, lParam) : FALSE;
  if (r != FALSE || w.destroyed) return r;
  LRESULT result = 0;
  if (DefaultText(w, msg, wParam, lParam, result)) return result;
  switch (msg) {
    case WM_SETICON: {
      // Big and small icons are kept apart, and the one replaced is returned, so the sender can
      // put it back or release it.
      HICON& slot = wParam == ICON_BIG ? w.bigIcon : w.smallIcon;
      HICON previous = slot;
      slot = reinterpret_cast<HICON>(lParam);
      return reinterpret_cast<LRESULT>(previous);
    }
    case WM_SYSCOMMAND:
      // The low four bits of a system command's wParam are used by the system itself and have to
      // be masked off before comparing.
      if ((wParam & 0xFFF0) == SC_CLOSE) SendOwn(d, s, w, WM_CLOSE, 0, 0);
      return 0;
    case WM_CLOSE: {
      // The dialog manager turns a close into the cancel command, posted.
      HWND cancel = nullptr;
      // The handle of the Cancel control goes into lParam. A dialog without one still gets the
      // command, with a null handle.
      for (HWND c : w.children)
        if (SimWindow* cw = s.Find(c); cw != nullptr && cw->id == IDCANCEL) cancel = c;
      // Placed straight into our queue, past PostMessageA and with it the quota and the log. The
      // command is handled when the loop next reads the queue, not inside the close itself.
      s.Thread(SimDesktop::kOurThread)
          .queue.push_back({w.hwnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                            reinterpret_cast<LPARAM>(cancel), false, 0});
      return 0;
    }
    default: return 0;
  }
}

LRESULT CallWindow(SimDesktop& d, SimDesktop::Impl& s, SimWindow& w, UINT msg, WPARAM wParam,
                   LPARAM lParam) {
  // The dialog comes first, as it has no control kind of its own; a window that is neither dialog
  // nor built-in control answers the text messages and gives 0 to the rest.
  if (w.isDialog) return DialogProc(d, s, w, msg, wParam, lParam);
  if (w.control != SimControl::kNone) return ControlProc(d, s, w, msg, wParam, lParam);
  LRESULT result = 0;
  DefaultText(w, msg, wParam, lParam, result);
  return result;
}

}  // namespace

// ---------------------------------------------------------------------------
// Construction and arranging

SimDesktop::SimDesktop() : m(std::make_unique<Impl>()) {
  m->Thread(kOurThread);
  m->metrics[SM_CXICON] = 32;
  m->metrics[SM_CYICON] = 32;
  m->metrics[SM_CXSMICON] = 16;
  m->metrics[SM_CYSMICON] = 16;
  m->metrics[SM_CXSCREEN] = 1024;
  m->metrics[SM_CYSCREEN] = 768;
  m->metrics[SM_CXDLGFRAME] = 3;
  m->metrics[SM_CYDLGFRAME] = 3;
}

// Defined here and not in the class, because deleting the implementation through its unique_ptr
// needs the complete type.
SimDesktop::~SimDesktop() = default;

DWORD SimDesktop::NewThread() {
  DWORD id = m->nextThread++;
  m->Thread(id);
  return id;
}

HWND SimDesktop::AddWindow(const std::string& className, const std::string& title, DWORD thread) {
  // Thread 0 asks for a new thread of the window's own. Each window goes behind those already
  // there, so windows added one after another are also found in that order.
  SimWindow& w = m->Create(className, nullptr, thread != 0 ? thread : NewThread(), true);
  w.text = title;
  w.rect = {100, 100, 740, 580};
  return w.hwnd;
}

HWND SimDesktop::AddChild(HWND parent, const std::string& className, const std::string& title) {
  SimWindow* p = m->Find(parent);
  if (p == nullptr) return nullptr;
  // A child lives on its parent's thread and takes over its refusal of our messages as it stands
  // at this moment.
  DWORD thread = p->thread;
  bool refuses = p->refuses;
  // The child fills the parent's client area: the parent's size less one border on each side.
  RECT client = {0, 0, p->Width() - 2 * p->border, p->Height() - 2 * p->border};
  SimWindow& w = m->Create(className, parent, thread, true);
  w.text = title;
  w.rect = client;
  w.refuses = refuses;
  return w.hwnd;
}

HWND SimDesktop::ReuseHandle(HWND gone, const std::string& className) {
  // A live window keeps its handle, so reuse works once the old one is gone. The new window takes
  // over the handle but starts a fresh record and a new thread, which lets a stale handle be told
  // from the real one by its thread.
  if (gone == nullptr || m->Find(gone) != nullptr) return nullptr;
  SimWindow& w = m->Create(className, nullptr, NewThread(), false, gone);
  w.rect = {100, 100, 740, 580};
  return w.hwnd;
}

SimDesktop::Terminal SimDesktop::AddTerminal(const std::string& frameClass,
                                             const std::vector<std::string>& viewClasses) {
  Terminal t;
  t.frame = AddWindow(frameClass);
  t.thread = ThreadOf(t.frame);
  for (const std::string& cls : viewClasses) t.views.push_back(AddChild(t.frame, cls));
  return t;
}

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
  // Applies to the whole tree below the window; children added later copy the setting from their
  // parent.
  for (HWND c : w->children) RefuseOurMessages(c, refuse);
}

void SimDesktop::FailOnePost(HWND hwnd, std::size_t after, DWORD error) {
  if (SimWindow* w = m->Find(hwnd)) {
    // Counts posts that would otherwise have gone through: with `after` at 2, the first two
    // succeed and the third fails with `error`.
    w->postsBeforeFailure = after;
    w->postFailure = error;
  }
}

void SimDesktop::SetWindowRect(HWND hwnd, const RECT& rect) {
  if (SimWindow* w = m->Find(hwnd)) w->rect = rect;
}

void SimDesktop::SetClientSize(HWND hwnd, int width, int height) {
  if (SimWindow* w = m->Find(hwnd)) {
    // The border is added on both sides, so GetClientRect then reports exactly the width and
    // height asked for.
    w->rect.right = w->rect.left + width + 2 * w->border;
    w->rect.bottom = w->rect.top + height + 2 * w->border;
  }
}

bool SimDesktop::Exists(HWND hwnd) const { return m->Find(hwnd) != nullptr; }

DWORD SimDesktop::ThreadOf(HWND hwnd) const {
  // The readers from here on use FindAny where they report what a window had, so they keep
  // answering after it is destroyed.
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

std::string SimDesktop::ClassName(HWND hwnd) const {
  SimWindow* w = m->FindAny(hwnd);
  return w != nullptr ? w->cls : std::string();
}

HICON SimDesktop::WindowIcon(HWND hwnd, bool big) const {
  SimWindow* w = m->FindAny(hwnd);
  if (w == nullptr) return nullptr;
  return big ? w->bigIcon : w->smallIcon;
}

// Checked on each reading, so a handle whose window has gone does not come back as the focus.
HWND SimDesktop::Focus() const { return m->Find(m->focus) != nullptr ? m->focus : nullptr; }

// ---------------------------------------------------------------------------
// Posted messages

std::vector<SimMessage> SimDesktop::Received(HWND hwnd) const {
  SimWindow* w = m->FindAny(hwnd);
  return w != nullptr ? w->received : std::vector<SimMessage>();
}

std::vector<SimMessage> SimDesktop::Queued(HWND hwnd) const {
  std::vector<SimMessage> out;
  SimWindow* w = m->FindAny(hwnd);
  if (w == nullptr) return out;
  // Shows what still waits in the form the window would receive it, so a joined character counts
  // as two for an ANSI window. Nothing is taken off the queue.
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
  // Measured from the queue's length, so messages thrown away because a WM_CLOSE destroyed their
  // window count as well.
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
  // The saved fraction starts over with each new rate. A negative rate also empties at once what
  // is already waiting, unless the thread is stalled.
  t.rate = perMs;
  t.credit = 0;
  if (perMs < 0 && !t.stalled) m->Consume(t, static_cast<std::size_t>(-1));
}

void SimDesktop::Stall(DWORD thread, bool stalled) {
  SimThread& t = m->Thread(thread);
  // Stalling a thread that is already stalled keeps the first time, so repeated calls do not push
  // back the moment it counts as hung.
  if (stalled && !t.stalled) t.stalledSince = m->clock;
  bool wakes = t.stalled && !stalled;
  t.stalled = stalled;
  if (!stalled) t.markedHung = false;
  if (!wakes) return;
  // What was sent while it slept and given up on by the sender comes first.
  std::vector<SimQueued> late;
  // Taken out of the thread before handling: a handler can destroy a window, which erases from
  // lateSends, and that must not disturb the loop below. Posted messages stay queued until the
  // clock moves or the queue is drained.
  late.swap(t.lateSends);
  for (const SimQueued& q : late)
    if (SimWindow* w = m->Find(q.hwnd)) m->Handle(*w, q.msg, q.wParam, q.lParam);
}

void SimDesktop::MarkHung(DWORD thread) {
  // The order matters little to the flag but Stall must run first to record the start; the mark
  // then lasts until Stall wakes the thread.
  Stall(thread, true);
  m->Thread(thread).markedHung = true;
}

bool SimDesktop::IsHung(DWORD thread) const { return m->Hung(m->Thread(thread)); }

BYTE SimDesktop::HeldLeadByte() const { return m->heldLead; }

void SimDesktop::SetLogPosts(bool log) { m->logPosts = log; }

namespace {

// A single byte as the system converts it; what is no character of code page
// 949 becomes its default character.
char16_t UnitOf(BYTE b) {
  // The string is built with an explicit length, so a zero byte is converted too and is not taken
  // for an end.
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
    // Both forms are kept, since it is the receiving window that decides which is used: B0 and A1
    // give lead 0xB0, wParam 0xA1 and the unit 0xAC00.
    q.pair = true;
    q.lead = lead;
    q.wParam = trail;
    q.unit = unit[0];
  } else {
    // `pair` stays false, so an ANSI window too gets a single "?" in place of the two bytes.
    q.wParam = '?';
    q.unit = u'?';
  }
}

}  // namespace

BOOL SimDesktop::PostMessageA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Impl& s = *m;
  // Logs the arguments as the caller passed them, although the queued message may hold a converted
  // character by then.
  auto logPost = [&](DWORD error) {
    if (s.logPosts) s.Log(SimEvent::Post(hwnd, msg, wParam, lParam, error));
  };
  // The conversion to Unicode comes first, before the window is looked at: a
  // lead byte waits for the thread's next WM_CHAR, to whatever window that
  // goes, and the two are converted through the code page together.
  SimQueued q{hwnd, msg, wParam, lParam, false, 0, 0};
  if (msg == WM_CHAR) {
    // A whole double-byte character in one wParam has its lead byte in the low byte: 0xA1B0 stands
    // for B0 A1. It is joined by itself, and a lead byte held from before is dropped.
    BYTE low = LOBYTE(wParam);
    BYTE high = HIBYTE(wParam);
    if (high != 0) {
      JoinPair(q, low, high);
      s.heldLead = 0;
    } else if (s.heldLead != 0) {
      // The waiting lead byte is used up by whatever WM_CHAR comes next, even when that post then
      // fails below; the two bytes are not given back.
      JoinPair(q, s.heldLead, low);
      s.heldLead = 0;
    } else if (IsLeadByte949(low)) {
      // Reported as a success with nothing queued and the window not yet looked at. A lead byte
      // sent to a dead window therefore fails no sooner than its second half.
      s.heldLead = low;
      logPost(0);
      return TRUE;
    } else {
      q.unit = UnitOf(low);
    }
  }
  // A post without a window goes to our own thread's queue.
  DWORD thread = kOurThread;
  DWORD error = 0;
  SimWindow* w = hwnd != nullptr ? s.Find(hwnd) : nullptr;
  if (hwnd != nullptr) {
    if (w == nullptr)
      error = ERROR_INVALID_WINDOW_HANDLE;
    else if (w->refuses)
      error = ERROR_ACCESS_DENIED;
    else
      thread = w->thread;
  }
  SimThread& t = s.Thread(thread);
  // The first error found is the one reported, hence the test before each check. The quota applies
  // to each thread's queue separately.
  if (error == 0 && t.queue.size() >= s.quota) error = ERROR_NOT_ENOUGH_QUOTA;
  if (error == 0 && w != nullptr && w->postsBeforeFailure != static_cast<std::size_t>(-1)) {
    // The counter falls with each accepted post. At 0 this one fails, and the decrement wraps it
    // to the largest value, which the test above reads as switched off.
    if (w->postsBeforeFailure-- == 0) error = w->postFailure;  // and never again
  }
  logPost(error);
  if (error != 0) {
    s.Fail(error);
    return FALSE;
  }
  t.queue.push_back(q);
  // A thread that drains at once handles the message before this returns. Our own queue is left to
  // the message loop.
  if (t.rate < 0 && !t.stalled && thread != kOurThread) s.Consume(t, 1);
  return TRUE;
}

// ---------------------------------------------------------------------------
// Sent messages

std::vector<SimSent> SimDesktop::Sent(HWND hwnd) const {
  SimWindow* w = m->FindAny(hwnd);
  return w != nullptr ? w->sent : std::vector<SimSent>();
}

void SimDesktop::OnSend(HWND hwnd, SendHook hook) {
  if (SimWindow* w = m->Find(hwnd)) w->hook = std::move(hook);
}

void SimDesktop::CloseOnWmClose(HWND hwnd) {
  if (SimWindow* w = m->Find(hwnd)) w->closesOnWmClose = true;
}

void SimDesktop::SetSendDelay(HWND hwnd, DWORD ms) {
  if (SimWindow* w = m->Find(hwnd)) w->sendDelay = ms;
}

std::size_t SimDesktop::SendsThatNeverReturn() const { return m->neverReturn; }

namespace {

// A send to another thread's window. `timed` for SendMessageTimeoutA.
LRESULT SendRemote(SimDesktop::Impl& s, SimWindow& w, UINT msg, WPARAM wParam, LPARAM lParam,
                   bool timed, UINT flags, UINT timeoutMs, DWORD& error) {
  // The position is kept because the handler may log further events before the outcome is known;
  // error and result are filled in at this index at the end.
  std::size_t index = s.events.size();
  SimEvent e = timed ? SimEvent::SendTimeout(w.hwnd, msg, wParam, lParam, flags, timeoutMs)
                     : SimEvent::Send(w.hwnd, msg, wParam, lParam);
  s.Log(e);
  LRESULT result = 0;
  SimThread& t = s.Thread(w.thread);
  if (w.refuses) {
    error = ERROR_ACCESS_DENIED;
  } else if (t.stalled) {
    error = ERROR_TIMEOUT;
    // On a stalled thread a plain send would wait for good, so it is counted and returns 0. A
    // timed one uses up its timeout and stays for later delivery, unless the caller asked to abort
    // and the thread is hung: then no time passes and nothing is delivered.
    if (!timed) {
      ++s.neverReturn;
    } else if (!((flags & SMTO_ABORTIFHUNG) && s.Hung(t))) {
      // Timed out, not refused: the message stays for the thread to handle
      // when it wakes, as Windows delivers it.
      s.AdvanceClock(timeoutMs);
      t.lateSends.push_back({w.hwnd, msg, wParam, lParam, false, 0, 0});
    }
  } else {
    result = s.Handle(w, msg, wParam, lParam);
    // A slow window has handled the message all the same, but its answer comes too late: with a
    // delay of 300 and a timeout of 200 the clock moves by 200 and the send fails with 0.
    if (timed && w.sendDelay > timeoutMs) {
      s.AdvanceClock(timeoutMs);
      error = ERROR_TIMEOUT;
      result = 0;
    } else {
      s.AdvanceClock(w.sendDelay);
    }
  }
  // The log may have been cleared by a hook in the meantime, so the index is checked before use.
  if (index < s.events.size()) {
    s.events[index].error = error;
    s.events[index].result = result;
  }
  return result;
}

}  // namespace

LRESULT SimDesktop::Impl::Handle(SimWindow& w, UINT msg, WPARAM wParam, LPARAM lParam) {
  w.sent.push_back({msg, wParam, lParam, Tick()});
  LRESULT result = 0;
  // A hook replaces the default text handling altogether. A hooked window that should still answer
  // WM_GETTEXT must do so in the hook.
  if (w.hook)
    result = w.hook(w.hwnd, msg, wParam, lParam);
  else
    DefaultText(w, msg, wParam, lParam, result);
  // Comes after the hook, which may already have destroyed the window itself.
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
  // Windows of our own thread are called directly, as in a real send within a thread. No event is
  // logged for them; the window's list of sent messages records them instead.
  if (m->Ours(*w)) return SendOwn(*this, *m, *w, msg, wParam, lParam);
  DWORD error = 0;
  LRESULT r = SendRemote(*m, *w, msg, wParam, lParam, false, 0, 0, error);
  // A plain send knows no timeout, so that error stays in the log and is not shown to the program
  // as the last error.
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
    r = SendOwn(*this, *m, *w, msg, wParam, lParam);
  } else {
    DWORD error = 0;
    r = SendRemote(*m, *w, msg, wParam, lParam, true, flags, timeoutMs, error);
    // On failure `*result` is left as it was, so callers have to look at the return value before
    // they read it.
    if (error != 0) {
      m->Fail(error);
      return 0;
    }
  }
  if (result != nullptr) *result = static_cast<DWORD_PTR>(r);
  return TRUE;
}

// ---------------------------------------------------------------------------
// Time and the log

DWORD SimDesktop::Now() const { return m->Tick(); }

void SimDesktop::SetTickCount(DWORD now) {
  // The subtraction is modulo 2^32. With the clock at 2500, a tick count of 100 gives the base
  // 4294964896, and adding 2500 wraps back to 100. The clock itself does not move, so stalls and
  // drain rates are unaffected.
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
  // Logged before the clock moves, so the event carries the time at which the sleep began.
  m->Log(SimEvent::Sleep(ms));
  m->AdvanceClock(ms);
}

DWORD SimDesktop::GetTickCount() { return m->Tick(); }

DWORD SimDesktop::GetLastError() { return m->lastError; }

void SimDesktop::SetLastError(DWORD error) { m->lastError = error; }

// ---------------------------------------------------------------------------
// Looking windows up

HWND SimDesktop::FindWindowExA(HWND parent, HWND childAfter, LPCSTR className, LPCSTR windowName) {
  // The top-level windows front to back, or the direct children of `parent`; deeper levels are not
  // searched.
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
    // The search resumes behind this window. A dead handle is an error; a live one from another
    // list finds nothing and leaves the last error alone.
    if (m->Find(childAfter) == nullptr) {
      m->Fail(ERROR_INVALID_WINDOW_HANDLE);
      return nullptr;
    }
    auto it = std::find(list->begin(), list->end(), childAfter);
    if (it == list->end()) return nullptr;  // not a child of `parent`
    start = static_cast<std::size_t>(it - list->begin()) + 1;
  }
  std::string cls = className != nullptr && !IS_INTRESOURCE(className) ? SimUpper(className) : "";
  std::string title = windowName != nullptr ? SimUpper(windowName) : "";
  for (std::size_t i = start; i < list->size(); ++i) {
    SimWindow* w = m->Find((*list)[i]);
    if (w == nullptr) continue;
    // A null class or title matches any window. A class given as a number matches none, since
    // windows here are known by name.
    if (className != nullptr && (IS_INTRESOURCE(className) || SimUpper(w->cls) != cls)) continue;
    if (windowName != nullptr && SimUpper(w->text) != title) continue;
    return w->hwnd;
  }
  return nullptr;
}

BOOL SimDesktop::EnumWindows(WNDENUMPROC proc, LPARAM lParam) {
  // A copy, because the callback may destroy, create or reorder windows. Those that went away in
  // the meantime are skipped below.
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
  // The size counts the terminator: "Notepad" into 4 bytes gives "Not" and returns 3.
  std::size_t n = std::min(w->cls.size(), static_cast<std::size_t>(size - 1));
  std::memcpy(className, w->cls.data(), n);
  className[n] = 0;
  return static_cast<int>(n);
}

BOOL SimDesktop::IsWindow(HWND hwnd) { return m->Find(hwnd) != nullptr; }

BOOL SimDesktop::IsWindowVisible(HWND hwnd) {
  // A window is visible when its parents are too, so a shown control in a hidden dialog gives
  // FALSE.
  for (SimWindow* w = m->Find(hwnd); w != nullptr; w = m->Find(w->parent))
    if (!w->Visible()) return FALSE;
  return m->Find(hwnd) != nullptr;
}

BOOL SimDesktop::IsIconic(HWND hwnd) {
  SimWindow* w = m->Find(hwnd);
  return w != nullptr && w->parent == nullptr && w->showCmd == SW_SHOWMINIMIZED;
}

BOOL SimDesktop::IsChild(HWND parent, HWND hwnd) {
  SimWindow* w = m->Find(hwnd);
  // Climbs from the window to its parents, so grandchildren count as well. A window is not its own
  // child.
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
  // The caller has to fill in `length` before the call; otherwise it fails and leaves the
  // structure unchanged.
  if (placement == nullptr || placement->length != sizeof(WINDOWPLACEMENT)) {
    m->Fail(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  placement->flags = 0;
  placement->showCmd = w->showCmd;
  placement->ptMinPosition = {-1, -1};
  placement->ptMaxPosition = {-1, -1};
  // ShowWindow changes the show state without touching the rectangle, so this still holds the
  // restored position while the window is minimised.
  placement->rcNormalPosition = w->rect;
  return TRUE;
}

// ---------------------------------------------------------------------------
// Placement, focus, texts, timers

BOOL SimDesktop::SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy,
                              UINT flags) {
  SimWindow* w = m->Find(hwnd);
  if (w == nullptr) {
    m->Fail(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  m->Log(SimEvent::SetWindowPos(hwnd, insertAfter, flags));
  if (!(flags & SWP_NOMOVE)) {
    // The size is read before the rectangle is overwritten, so a move alone keeps it. A resize
    // below then keeps the top left corner.
    int width = w->Width(), height = w->Height();
    w->rect = {x, y, x + width, y + height};
  }
  if (!(flags & SWP_NOSIZE)) {
    w->rect.right = w->rect.left + cx;
    w->rect.bottom = w->rect.top + cy;
  }
  // Children have no place in the top-level list, so for them the move and the size are all there
  // is.
  if ((flags & SWP_NOZORDER) || w->parent != nullptr) return TRUE;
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
    // A window placed behind another joins that one's band, topmost or plain. If the other is gone
    // or is the window itself, the order stays as it was, although the move and size above have
    // been applied.
    SimWindow* a = m->Find(insertAfter);
    if (a == nullptr || a == w) return TRUE;
    after = insertAfter;
    topmost = (a->exStyle & WS_EX_TOPMOST) != 0;
  }
  if (topmost)
    w->exStyle |= WS_EX_TOPMOST;
  else
    w->exStyle &= ~static_cast<DWORD>(WS_EX_TOPMOST);
  // Taken out before the place behind `after` is looked up, because erasing shifts the positions
  // in the list.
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
  BOOL wasVisible = w->Visible() ? TRUE : FALSE;
  if (cmdShow == SW_HIDE) {
    // Hiding leaves the show state alone, so a minimised window that is hidden and asked about
    // still counts as minimised.
    w->style &= ~static_cast<DWORD>(WS_VISIBLE);
    return wasVisible;
  }
  w->style |= WS_VISIBLE;
  if (w->parent != nullptr) return wasVisible;
  switch (cmdShow) {
    case SW_SHOWNORMAL:
    case SW_RESTORE:
    case SW_SHOWDEFAULT: w->showCmd = SW_SHOWNORMAL; break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
    case SW_FORCEMINIMIZE: w->showCmd = SW_SHOWMINIMIZED; break;
    case SW_SHOWMAXIMIZED: w->showCmd = SW_SHOWMAXIMIZED; break;
    // Commands such as SW_SHOW make the window visible and keep its state, minimised or not.
    default: break;
  }
  return wasVisible;
}

BOOL SimDesktop::GetClientRect(HWND hwnd, RECT* rect) {
  SimWindow* w = m->Find(hwnd);
  if (w == nullptr || rect == nullptr) {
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
  // A child's rectangle is relative to its parent's client area, so each level adds its corner and
  // border. For (0, 0) in a control at (10, 20) with border 1, in a dialog at (100, 100) with
  // border 3, the result is (114, 124).
  for (; w != nullptr; w = w->parent != nullptr ? m->Find(w->parent) : nullptr) {
    point->x += w->rect.left + w->border;
    point->y += w->rect.top + w->border;
  }
  return TRUE;
}

HWND SimDesktop::GetDlgItem(HWND dialog, int id) {
  SimWindow* d = m->Find(dialog);
  if (d == nullptr) {
    m->Fail(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  for (HWND c : d->children)
    if (SimWindow* w = m->Find(c); w != nullptr && w->id == id) return c;
  m->Fail(ERROR_CONTROL_ID_NOT_FOUND);
  return nullptr;
}

HWND SimDesktop::SetFocus(HWND hwnd) {
  HWND previous = Focus();
  if (hwnd != nullptr) {
    SimWindow* w = m->Find(hwnd);
    if (w == nullptr) {
      m->Fail(ERROR_INVALID_WINDOW_HANDLE);
      SimEvent e = SimEvent::SetFocus(hwnd);
      e.error = ERROR_INVALID_WINDOW_HANDLE;
      m->Log(e);
      return nullptr;
    }
    if (!m->Ours(*w)) {
      // Only windows of the calling thread take the focus from it.
      SimEvent e = SimEvent::SetFocus(hwnd);
      e.error = ERROR_ACCESS_DENIED;
      m->Log(e);
      return nullptr;
    }
  }
  // The focus is a stored handle and null clears it. No WM_SETFOCUS or WM_KILLFOCUS goes out.
  m->focus = hwnd;
  m->Log(SimEvent::SetFocus(hwnd));
  return previous;
}

HWND SimDesktop::GetFocus() { return Focus(); }

BOOL SimDesktop::SetDlgItemTextA(HWND dialog, int id, LPCSTR text) {
  HWND control = GetDlgItem(dialog, id);
  if (control == nullptr) return FALSE;
  m->Log(SimEvent::SetDlgItemText(control, text != nullptr ? text : ""));
  // Sent as a message, so the change also appears in the control's list of sent messages.
  return SendMessageA(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) ? TRUE : FALSE;
}

BOOL SimDesktop::SetWindowTextA(HWND hwnd, LPCSTR text) {
  SimWindow* w = m->Find(hwnd);
  if (w == nullptr) {
    m->Fail(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  if (m->Ours(*w))
    return SendOwn(*this, *m, *w, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) ? TRUE : FALSE;
  // The text of another thread's window is set without a message, so neither its hook nor its
  // stalled state comes into play.
  w->text = text != nullptr ? text : "";
  return TRUE;
}

HWND SimDesktop::GetLastActivePopup(HWND hwnd) {
  if (m->Find(hwnd) == nullptr) return nullptr;
  auto it = m->lastActivePopup.find(Key(hwnd));
  if (it != m->lastActivePopup.end() && m->Find(it->second) != nullptr) return it->second;
  return hwnd;
}

void SimDesktop::SetLastActivePopup(HWND owner, HWND popup) {
  m->lastActivePopup[Key(owner)] = popup;
}

UINT_PTR SimDesktop::SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc) {
  if (hwnd != nullptr) {
    SimWindow* w = m->Find(hwnd);
    if (w == nullptr || !m->Ours(*w)) {
      m->Fail(ERROR_INVALID_WINDOW_HANDLE);
      return 0;
    }
  } else {
    // For a timer without a window the caller's id is ignored and a fresh one is handed out, so
    // the returned id is the one to keep.
    id = m->nextThreadTimer++;
  }
  // The system's shortest period (USER_TIMER_MINIMUM).
  UINT period = std::max<UINT>(elapseMs, 10);
  m->Log(SimEvent::SetTimer(hwnd, id, elapseMs));
  // The same window and id mean the same timer: its period and procedure are replaced and no
  // second one is added.
  for (SimTimer& t : m->timers) {
    if (t.hwnd == hwnd && t.id == id) {
      t.periodMs = period;
      t.proc = proc;
      // A window's timer with id 0 reports 1, because 0 would mean failure.
      return hwnd != nullptr ? (id != 0 ? id : 1) : id;
    }
  }
  m->timers.push_back({hwnd, id, period, proc});
  return hwnd != nullptr ? (id != 0 ? id : 1) : id;
}

std::vector<SimTimer> SimDesktop::Timers() const { return m->timers; }

bool SimDesktop::FireTimer(HWND hwnd, UINT_PTR id, int count) {
  for (int i = 0; i < count; ++i) {
    // Looked up afresh each round: a handler may have removed the timer or destroyed its window,
    // and the rest of the rounds then stop with false.
    auto it = std::find_if(m->timers.begin(), m->timers.end(),
                           [&](const SimTimer& t) { return t.hwnd == hwnd && t.id == id; });
    if (it == m->timers.end()) return false;
    SimTimer timer = *it;
    // The clock moves by a full period before the message is built, so the handler sees the time
    // at which the timer came due.
    m->AdvanceClock(timer.periodMs);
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

BOOL SimDesktop::IsDBCSLeadByte(BYTE byte) { return IsLeadByte949(byte) ? TRUE : FALSE; }

int SimDesktop::MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR text, int length,
                                    LPWSTR wide, int wideLength) {
  if ((codePage != CP_ACP && codePage != 949) || text == nullptr || wideLength < 0) {
    m->Fail(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // A negative length means terminated text, and the terminator is then converted and counted as
  // well: "ab" needs 3 units.
  std::string bytes = length < 0 ? std::string(text, std::strlen(text) + 1)
                                 : std::string(text, static_cast<std::size_t>(length));
  std::u16string units;
  if (!SimUtf16FromCp949(bytes, units)) {
    if (flags & MB_ERR_INVALID_CHARS) {
      m->Fail(ERROR_NO_UNICODE_TRANSLATION);
      return 0;
    }
    // Each character converted on its own, what is none of the code page as "?".
    units.clear();
    for (std::size_t i = 0; i < bytes.size();) {
      // A lead byte takes its neighbour along, so an invalid pair becomes one "?" and not two. A
      // lead byte at the very end is converted alone.
      std::size_t n = IsLeadByte949(static_cast<BYTE>(bytes[i])) && i + 1 < bytes.size() ? 2 : 1;
      std::u16string one;
      units += SimUtf16FromCp949(bytes.substr(i, n), one) ? one : u"?";
      i += n;
    }
  }
  int needed = static_cast<int>(units.size());
  // With no room offered, the call just reports how many units are needed and does not look at
  // `wide`. A buffer that is too small is an error and gets no partial text.
  if (wideLength == 0) return needed;
  if (wide == nullptr || wideLength < needed) {
    m->Fail(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::copy(units.begin(), units.end(), wide);
  return needed;
}

DWORD SimDesktop::GetWindowThreadProcessId(HWND hwnd, LPDWORD processId) {
  SimWindow* w = m->Find(hwnd);
  if (w == nullptr) {
    m->Fail(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  // Thread and process share one number here, so windows on different threads also appear to
  // belong to different processes.
  if (processId != nullptr) *processId = w->thread;
  return w->thread;
}

BOOL SimDesktop::SetPropA(HWND hwnd, LPCSTR name, HANDLE data) {
  SimWindow* w = m->Find(hwnd);
  if (w == nullptr || name == nullptr) {
    m->Fail(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  // A property named by an atom gets a key such as "#123", a text name its upper-case form.
  // Setting, reading and removing must build the key in the same way, or they miss each other.
  std::string key = IS_INTRESOURCE(name)
                        ? "#" + std::to_string(reinterpret_cast<std::uintptr_t>(name))
                        : SimUpper(name);
  w->props[key] = data;
  return TRUE;
}

HANDLE SimDesktop::GetPropA(HWND hwnd, LPCSTR name) {
  SimWindow* w = m->Find(hwnd);
  if (w == nullptr || name == nullptr) return nullptr;
  std::string key = IS_INTRESOURCE(name)
                        ? "#" + std::to_string(reinterpret_cast<std::uintptr_t>(name))
                        : SimUpper(name);
  auto it = w->props.find(key);
  return it != w->props.end() ? it->second : nullptr;
}

HANDLE SimDesktop::RemovePropA(HWND hwnd, LPCSTR name) {
  HANDLE data = GetPropA(hwnd, name);
  if (SimWindow* w = m->Find(hwnd); w != nullptr && name != nullptr && data != nullptr) {
    std::string key = IS_INTRESOURCE(name)
                          ? "#" + std::to_string(reinterpret_cast<std::uintptr_t>(name))
                          : SimUpper(name);
    w->props.erase(key);
  }
  return data;
}

// ---------------------------------------------------------------------------
// Our dialog

void SimDesktop::SetDialogBaseUnits(int baseX, int baseY) {
  m->baseX = baseX;
  m->baseY = baseY;
}

HWND SimDesktop::Dialog() const {
  // Searched from the newest, since handles of closed dialogs stay in the list: with a second
  // dialog open this is the second one, and after its end the first again.
  for (auto it = m->dialogs.rbegin(); it != m->dialogs.rend(); ++it)
    if (m->Find(*it) != nullptr) return *it;
  return nullptr;
}

HWND SimDesktop::CreateDialogParamA(HINSTANCE instance, LPCSTR templateName, HWND parent,
                                    DLGPROC proc, LPARAM param) {
  // Creation runs in a fixed order: read the template, create the dialog, create its controls,
  // send WM_INITDIALOG, set the focus, show the window. The procedure can thus reach all the
  // controls during initialisation.
  HRSRC res = FindResourceA(instance, templateName, RT_DIALOG);
  if (res == nullptr) return nullptr;
  const BYTE* data = static_cast<const BYTE*>(LockResource(LoadResource(instance, res)));
  std::optional<SimDialogTemplate> t = SimParseDialogTemplate(data, SizeofResource(instance, res));
  if (!t) {
    m->Fail(ERROR_INVALID_DATA);
    return nullptr;
  }
  SimWindow* owner = nullptr;
  // A null parent is allowed; one that is given but dead stops the creation before any window
  // exists.
  if (parent != nullptr && (owner = m->Find(parent)) == nullptr) {
    m->Fail(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  // Four horizontal and eight vertical dialog units make one base unit. With base units 6 and 13,
  // ten units are 15 pixels wide and 16 high.
  auto px = [&](int units) { return MulDiv(units, m->baseX, 4); };
  auto py = [&](int units) { return MulDiv(units, m->baseY, 8); };

  bool child = (t->style & WS_CHILD) != 0;
  HWND childParent = child ? parent : nullptr;
  std::string cls = t->windowClass.IsAbsent() ? "#32770" : SimUtf8FromUtf16(t->windowClass.name);
  SimWindow& dlg = m->Create(cls, childParent, kOurThread, false);
  // A dialog without WS_CHILD stands among the top-level windows. It has `parent` as its owner,
  // not as its parent, so it is missing from the parent's children.
  dlg.owner = child ? nullptr : parent;
  dlg.isDialog = true;
  dlg.proc = proc;
  dlg.text = SimCp949FromUtf16(t->title);
  // Shown once initialised, as the dialog manager does.
  dlg.style = t->style & ~static_cast<DWORD>(WS_VISIBLE);
  dlg.exStyle = t->exStyle | ((t->style & DS_MODALFRAME) ? WS_EX_DLGMODALFRAME : 0);
  // Create has put it among the plain windows, before the extended style was known, so it has to
  // be moved to the topmost band.
  if ((dlg.exStyle & WS_EX_TOPMOST) && !child) {
    m->RemoveFromZOrder(dlg.hwnd);
    m->InsertZOrder(dlg.hwnd, true, false);
  }
  dlg.border = (dlg.exStyle & WS_EX_DLGMODALFRAME) || (t->style & WS_DLGFRAME) ? 3
               : (t->style & WS_BORDER)                                        ? 1
                                                                               : 0;
  POINT origin = {px(t->x), py(t->y)};
  // The template's position counts from the owner's client area; for a child it already is
  // relative to the parent.
  if (owner != nullptr && !child) ClientToScreen(parent, &origin);
  // The template gives the size of the client area, so both borders are added to get the outer
  // rectangle.
  dlg.rect = {origin.x, origin.y, origin.x + px(t->cx) + 2 * dlg.border,
              origin.y + py(t->cy) + 2 * dlg.border};
  HWND hdlg = dlg.hwnd;
  // Entered before WM_INITDIALOG, so that Dialog() already answers with it while the procedure
  // initialises.
  m->dialogs.push_back(hdlg);

  HWND firstTabStop = nullptr;
  for (const SimDialogItem& item : t->items) {
    std::string itemClass = item.ClassName();
    SimControl kind = ControlOfClass(SimUpper(itemClass));
    if (const char* canonical = CanonicalClass(kind)) itemClass = canonical;
    SimWindow& c = m->Create(itemClass, hdlg, kOurThread, true);
    c.control = kind;
    c.id = static_cast<int>(item.id);
    c.style = item.style | WS_CHILD;
    c.exStyle = item.exStyle;
    if (kind == SimControl::kStatic && (c.style & SS_SUNKEN)) c.exStyle |= WS_EX_STATICEDGE;
    c.text = item.text.isOrdinal ? std::string() : SimCp949FromUtf16(item.text.name);
    // Width and height are rounded apart from the position, so controls of equal size in the
    // template stay equal in pixels wherever they stand.
    c.rect = {px(item.x), py(item.y), px(item.x) + px(item.cx), py(item.y) + py(item.cy)};
    c.border = ((c.exStyle & WS_EX_CLIENTEDGE) ? 2 : 0) + ((c.exStyle & WS_EX_STATICEDGE) ? 1 : 0) +
               ((c.style & WS_BORDER) ? 1 : 0);
    if (firstTabStop == nullptr && (c.style & WS_TABSTOP) && c.Visible() && c.Enabled())
      firstTabStop = c.hwnd;
  }

  INT_PTR setFocus = proc != nullptr
                         ? proc(hdlg, WM_INITDIALOG, reinterpret_cast<WPARAM>(firstTabStop), param)
                         : TRUE;
  // Looked up again because the procedure may have closed the dialog during its initialisation.
  SimWindow* after = m->Find(hdlg);
  if (after == nullptr) return nullptr;  // the procedure destroyed it
  // A procedure that returns FALSE has set the focus itself and keeps it. Otherwise it goes to the
  // first control with a tab stop that was visible and enabled, if it still exists.
  if (setFocus && firstTabStop != nullptr && m->Find(firstTabStop) != nullptr)
    m->focus = firstTabStop;
  // Until this point the dialog is hidden, so Click refuses its buttons while WM_INITDIALOG is
  // being handled.
  if (t->style & WS_VISIBLE) after->style |= WS_VISIBLE;
  return hdlg;
}

BOOL SimDesktop::DestroyWindow(HWND hwnd) {
  SimWindow* w = m->Find(hwnd);
  if (w == nullptr) {
    m->Fail(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  if (!m->Ours(*w)) {
    m->Fail(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  // Logged before the windows go, so whatever the procedure does on WM_DESTROY follows it in the
  // log.
  m->Log(SimEvent::DestroyWindow(hwnd));
  m->DestroyTree(*w);
  return TRUE;
}

bool SimDesktop::Click(HWND button) {
  SimWindow* b = m->Find(button);
  if (b == nullptr || !m->Ours(*b) || b->control != SimControl::kButton ||
      !IsWindowVisible(button) || !b->Enabled())
    return false;
  // The focus moves before the button acts, so a handler that asks for it finds the button. When
  // Click refuses, neither the focus nor the button changes.
  m->focus = button;
  ButtonClicked(*this, *m, *b);
  return true;
}

bool SimDesktop::ClickDlgItem(HWND dialog, int id) {
  HWND button = GetDlgItem(dialog, id);
  return button != nullptr && Click(button);
}

void SimDesktop::SystemClose(HWND hwnd) {
  // For our dialog this starts a chain: the system command is sent, becomes a WM_CLOSE and, if the
  // procedure leaves that alone, a posted cancel command. The dialog therefore stays open until
  // the loop has run.
  if (SimWindow* w = m->Find(hwnd)) SendOwn(*this, *m, *w, WM_SYSCOMMAND, SC_CLOSE, 0);
}

int SimDesktop::CheckState(HWND button) const {
  SimWindow* w = m->FindAny(button);
  return w != nullptr ? w->check : BST_UNCHECKED;
}

std::vector<std::string> SimDesktop::ComboItems(HWND combo) const {
  SimWindow* w = m->FindAny(combo);
  return w != nullptr ? w->items : std::vector<std::string>();
}

int SimDesktop::ComboSelection(HWND combo) const {
  SimWindow* w = m->FindAny(combo);
  return w != nullptr ? w->cursel : -1;
}

// ---------------------------------------------------------------------------
// Input and the message loop

void SimDesktop::KeyDown(UINT vk, HWND hwnd) {
  // Input is kept apart from the posted messages. A null window is resolved when the message is
  // read, so it goes to whatever has the focus by then.
  m->Thread(kOurThread).input.push_back({hwnd, WM_KEYDOWN, vk, 0x00000001, false, 0});
}

void SimDesktop::KeyUp(UINT vk, HWND hwnd) {
  // The two top bits mark the key as having been down and now released; the low bit is a repeat
  // count of one.
  m->Thread(kOurThread)
      .input.push_back({hwnd, WM_KEYUP, vk, static_cast<LPARAM>(0xC0000001u), false, 0});
}

void SimDesktop::PressKey(UINT vk, HWND hwnd) {
  KeyDown(vk, hwnd);
  KeyUp(vk, hwnd);
}

void SimDesktop::TypeChar(WPARAM ch, HWND hwnd) {
  // Enters as a finished character, without a key press, so TranslateMessage adds nothing to it.
  m->Thread(kOurThread).input.push_back({hwnd, WM_CHAR, ch, 0x00000001, false, 0});
}

void SimDesktop::OnIdle(std::function<bool()> hook) { m->idle = std::move(hook); }

BOOL SimDesktop::GetMessageA(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax) {
  if (msg == nullptr) return -1;
  if (hwnd != nullptr && m->Find(hwnd) == nullptr) {
    m->Fail(ERROR_INVALID_WINDOW_HANDLE);
    return -1;
  }
  auto wanted = [&](HWND target, UINT message) {
    // A window filter also lets its children's messages through. Messages that do not pass stay in
    // the queue in their order.
    if (hwnd != nullptr && target != hwnd && !IsChild(hwnd, target)) return false;
    if (filterMin == 0 && filterMax == 0) return true;
    return message >= filterMin && message <= filterMax;
  };
  for (;;) {
    SimThread& t = m->Thread(kOurThread);
    *msg = MSG();
    msg->time = m->Tick();
    for (auto it = t.queue.begin(); it != t.queue.end(); ++it) {
      if (!wanted(it->hwnd, it->msg)) continue;
      msg->hwnd = it->hwnd;
      msg->message = it->msg;
      msg->lParam = it->lParam;
      // A joined character takes two calls: the first returns the lead byte and leaves the entry
      // with `pair` cleared, the next returns the second byte and removes it.
      if (it->pair) {
        // An ANSI window takes a double-byte character as two messages.
        msg->wParam = it->lead;
        it->pair = false;
      } else {
        msg->wParam = it->wParam;
        t.queue.erase(it);
      }
      if (SimWindow* w = m->FindAny(msg->hwnd))
        w->received.push_back({msg->message, msg->wParam, msg->lParam});
      return msg->message != WM_QUIT;
    }
    for (auto it = t.input.begin(); it != t.input.end(); ++it) {
      // Without an explicit window the focus takes the input, then the newest dialog. If there is
      // neither, the input stays until there is.
      HWND target = it->hwnd != nullptr ? it->hwnd : Focus() != nullptr ? Focus() : Dialog();
      if (target == nullptr || !wanted(target, it->msg)) continue;
      msg->hwnd = target;
      msg->message = it->msg;
      msg->wParam = it->wParam;
      msg->lParam = it->lParam;
      t.input.erase(it);
      return TRUE;
    }
    // With nothing left to read, the hook may produce more and return true to look again. Without
    // a hook, or when it returns false, the loop is told to quit so that it does not wait for
    // ever.
    if (!m->idle || !m->idle()) {
      msg->message = WM_QUIT;
      return FALSE;
    }
  }
}

BOOL SimDesktop::TranslateMessage(const MSG* msg) {
  if (msg == nullptr) return FALSE;
  if (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN) {
    return msg->message == WM_KEYUP || msg->message == WM_SYSKEYUP;
  }
  int ch = CharOfKey(msg->wParam);
  if (ch >= 0) {
    UINT charMsg = msg->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR;
    // Posted messages are read before input, so the character arrives ahead of the key's release
    // even though both wait already.
    m->Thread(kOurThread)
        .queue.push_back({msg->hwnd, charMsg, static_cast<WPARAM>(ch), msg->lParam, false, 0});
  }
  return TRUE;
}

LRESULT SimDesktop::DispatchMessageA(const MSG* msg) {
  if (msg == nullptr || msg->hwnd == nullptr) return 0;
  // A timer with its own procedure bypasses the window's; other timers go on to the window as
  // WM_TIMER.
  if (msg->message == WM_TIMER && msg->lParam != 0) {
    reinterpret_cast<TIMERPROC>(msg->lParam)(msg->hwnd, WM_TIMER, msg->wParam, m->Tick());
    return 0;
  }
  SimWindow* w = m->Find(msg->hwnd);
  if (w == nullptr) {
    m->Fail(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  if (!m->Ours(*w)) return 0;
  return CallWindow(*this, *m, *w, msg->message, msg->wParam, msg->lParam);
}

BOOL SimDesktop::IsDialogMessageA(HWND dialog, MSG* msg) {
  SimWindow* dlg = m->Find(dialog);
  if (dlg == nullptr || msg == nullptr) return FALSE;
  // FALSE leaves the message to the caller. TRUE means that it has been dealt with here, dispatch
  // included, so the caller must not dispatch it again.
  if (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd)) return FALSE;
  SimWindow* focus = m->Find(Focus());
  auto clickByLetter = [&](WPARAM ch) {
    // Brought to the form AccessLetter returns: typing 'p' matches "&Paste". A hidden or disabled
    // button refuses the click, and the search goes on to the next with the same letter.
    int letter = ch < 0x80 ? std::toupper(static_cast<int>(ch)) : static_cast<int>(ch);
    for (HWND c : std::vector<HWND>(dlg->children)) {
      SimWindow* cw = m->Find(c);
      if (cw == nullptr || cw->control != SimControl::kButton) continue;
      if (AccessLetter(cw->text) == letter && Click(c)) return true;
    }
    return false;
  };
  switch (msg->message) {
    case WM_KEYDOWN:
      if (msg->wParam == VK_TAB) {
        // The next control with a tab stop takes the focus.
        std::vector<HWND> stops;
        for (HWND c : dlg->children) {
          SimWindow* cw = m->Find(c);
          if (cw != nullptr && (cw->style & WS_TABSTOP) && cw->Visible() && cw->Enabled())
            stops.push_back(c);
        }
        if (!stops.empty()) {
          auto it = std::find(stops.begin(), stops.end(), Focus());
          // Goes round in the order of creation: after the last stop comes the first, as it does
          // when the focus is on none of them.
          m->focus = it == stops.end() || it + 1 == stops.end() ? stops.front() : *(it + 1);
        }
        return TRUE;
      }
      if (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE) {
        // Enter presses the push button with the focus, or the OK command.
        int id = msg->wParam == VK_ESCAPE                   ? IDCANCEL
                 : focus != nullptr && IsPushButton(*focus) ? focus->id
                                                            : IDOK;
        // Stays null when the dialog has no control with this id; the command is sent even so,
        // which lets Enter and Escape work without such buttons.
        HWND control = nullptr;
        for (HWND c : dlg->children)
          if (SimWindow* cw = m->Find(c); cw != nullptr && cw->id == id) control = c;
        SendOwn(*this, *m, *dlg, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                reinterpret_cast<LPARAM>(control));
        return TRUE;
      }
      break;
    case WM_CHAR:
      // Controls that take no characters leave them to the access letters.
      if ((focus == nullptr || focus->control != SimControl::kEdit) && clickByLetter(msg->wParam))
        return TRUE;
      break;
    case WM_SYSCHAR:
      // With Alt held the letters work even while an edit control has the focus.
      if (clickByLetter(msg->wParam)) return TRUE;
      break;
    default: break;
  }
  TranslateMessage(msg);
  DispatchMessageA(msg);
  return TRUE;
}

// ---------------------------------------------------------------------------
// Message boxes

void SimDesktop::OnMessageBox(MessageBoxHook hook) { m->messageBox = std::move(hook); }

std::vector<SimEvent> SimDesktop::MessageBoxes() const { return Events({SimEvent::kMessageBox}); }

int SimDesktop::MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  // Without a caption of its own the box says "Error".
  SimEvent e = SimEvent::MessageBox(owner, text != nullptr ? text : "",
                                    caption != nullptr ? caption : "Error", type);
  // A dead owner fails with 0 and no answer is asked for; the attempt is still logged, with its
  // error.
  if (owner != nullptr && m->Find(owner) == nullptr) {
    e.error = ERROR_INVALID_WINDOW_HANDLE;
    m->Log(e);
    m->Fail(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  std::size_t index = m->events.size();
  m->Log(e);
  // Log stamped its own copy, so the time is set here again for the hook.
  e.time = m->Tick();
  // Without a hook each box is answered with OK, whatever buttons `type` asks for.
  int answer = m->messageBox ? m->messageBox(e) : IDOK;
  // The hook may have cleared the log or filled it anew, so both the position and the kind are
  // checked before the answer is written.
  if (index < m->events.size() && m->events[index].kind == SimEvent::kMessageBox)
    m->events[index].result = answer;
  return answer;
}
