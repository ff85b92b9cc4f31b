// The dialog manager: dialogs made from a template, the built-in controls
// and their procedures, the dialog's default handling and keyboard
// navigation, dispatching, and message boxes.
#include <algorithm>
#include <cctype>
#include <cstring>

#include "sim_impl.h"

namespace {

// The integer form of a handle is the key into lastActivePopup, so storing and looking up must
// both go through here.
std::uintptr_t Key(const void* h) { return reinterpret_cast<std::uintptr_t>(h); }

// Rounds like MulDiv, as the dialog manager maps dialog units to pixels.
int MulDiv(int value, int numerator, int denominator) {
  // The product is taken in 64 bits so it cannot overflow, and half the denominator is added away
  // from zero. 7 * 6 / 4 is 10.5 and gives (42 + 2) / 4 = 11; -7 gives -11. The denominator must
  // be positive; the callers here pass 4 and 8.
  long long p = static_cast<long long>(value) * numerator;
  long long half = denominator / 2;
  return static_cast<int>(p >= 0 ? (p + half) / denominator : (p - half) / denominator);
}

// The access letter of a control's text ("&Paste" -> 'P'), or 0.
int AccessLetter(const std::string& text) {
  // Stopping one short of the end means a trailing '&' marks nothing. A doubled "&&" is a literal
  // ampersand and both characters are skipped, so "A&&B&C" yields 'C'.
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '&') continue;
    if (text[i + 1] == '&') {
      ++i;
      continue;
    }
    unsigned char c = static_cast<unsigned char>(text[i + 1]);
    // Bytes from 0x80 up are returned unchanged. clickByLetter in IsDialogMessageA folds the typed
    // character by the same rule, and the two must agree for a match.
    return c < 0x80 ? std::toupper(c) : c;
  }
  return 0;
}

// The comparison is exact, so the caller passes an upper-case name. A class not listed gives
// kNone, and such a window gets only the default text handling in SimCallBuiltIn.
SimControl ControlOfClass(const std::string& upper) {
  if (upper == "BUTTON") return SimControl::kButton;
  if (upper == "EDIT") return SimControl::kEdit;
  if (upper == "STATIC") return SimControl::kStatic;
  if (upper == "COMBOBOX") return SimControl::kComboBox;
  if (upper == "LISTBOX") return SimControl::kListBox;
  if (upper == "SCROLLBAR") return SimControl::kScrollBar;
  return SimControl::kNone;
}

// A null result tells the caller to keep the class name as the template spells it.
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

// The button types are values within the masked bits, not separate flags, so the style has to be
// masked and compared whole.
bool IsCheckable(DWORD style) {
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

// The text messages every window answers in its default handling.
bool SimDefaultText(SimWindow& w, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  switch (msg) {
    case WM_SETTEXT:
      w.text = lParam != 0 ? reinterpret_cast<const char*>(lParam) : "";
      w.hasWide = false;
      result = TRUE;
      return true;
    case WM_GETTEXT: {
      char* buffer = reinterpret_cast<char*>(lParam);
      if (wParam == 0 || buffer == nullptr) {
        result = 0;
        return true;
      }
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

// ---------------------------------------------------------------------------
// Our windows' procedures: the dialog's, and the built-in controls'

namespace {

LRESULT CallWindow(SimDesktop& d, SimDesktop::Impl& s, SimWindow& w, UINT msg, WPARAM wParam,
                   LPARAM lParam);

}  // namespace

// The message is recorded before the procedure runs, so w.sent lists messages in the order they
// were sent even when a procedure sends more to the same window. DispatchMessageA calls CallWindow
// directly and so leaves no entry here.
LRESULT SimSendOwn(SimDesktop& d, SimDesktop::Impl& s, SimWindow& w, UINT msg, WPARAM wParam,
                   LPARAM lParam) {
  w.sent.push_back({msg, wParam, lParam, s.Tick()});
  return CallWindow(d, s, w, msg, wParam, lParam);
}

namespace {

template <typename Unit>
std::basic_string<Unit> TextAt(LPARAM lParam) {
  return lParam != 0 ? std::basic_string<Unit>(reinterpret_cast<const Unit*>(lParam))
                     : std::basic_string<Unit>();
}

// The window's text, in the form it keeps it.
template <typename Unit>
std::basic_string<Unit> TextOfWindow(SimDesktop& d, SimDesktop::Impl& s, SimWindow& w) {
  auto length = static_cast<std::size_t>(SimSendOwn(d, s, w, WM_GETTEXTLENGTH, 0, 0));
  std::basic_string<Unit> text(length + 1, Unit());
  auto got = static_cast<std::size_t>(
      SimSendOwn(d, s, w, WM_GETTEXT, length + 1, reinterpret_cast<LPARAM>(&text[0])));
  text.resize(std::min(got, length));
  return text;
}

// The text the sender asked for, in its form, into its buffer of `room` units.
template <typename Unit>
LRESULT GiveText(const std::basic_string<Unit>& text, WPARAM room, LPARAM buffer) {
  if (room == 0 || buffer == 0) return 0;
  std::size_t n = std::min<std::size_t>(text.size(), room - 1);
  auto* to = reinterpret_cast<Unit*>(buffer);
  std::copy(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(n), to);
  to[n] = 0;
  return static_cast<LRESULT>(n);
}

}  // namespace

// A text message from an A call to a Unicode window, or a W call to an ANSI
// one, converted on the way in and out, as the system converts it.
LRESULT SimSendOwnAs(SimDesktop& d, SimDesktop::Impl& s, SimWindow& w, UINT msg, WPARAM wParam,
                     LPARAM lParam, bool wide) {
  if (wide == w.unicode) return SimSendOwn(d, s, w, msg, wParam, lParam);
  switch (msg) {
    case WM_SETTEXT:
    case EM_REPLACESEL: {
      if (lParam == 0) return SimSendOwn(d, s, w, msg, wParam, lParam);
      if (wide) {
        std::string bytes = SimCp949FromUtf16(TextAt<char16_t>(lParam));
        return SimSendOwn(d, s, w, msg, wParam, reinterpret_cast<LPARAM>(bytes.c_str()));
      }
      std::u16string units = SimUtf16FromCp949Text(TextAt<char>(lParam));
      return SimSendOwn(d, s, w, msg, wParam, reinterpret_cast<LPARAM>(units.c_str()));
    }
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH: {
      if (wide) {
        // A caption set whole (SetDlgItemTextW) is given whole.
        std::u16string text = w.hasWide && w.control != SimControl::kEdit
                                  ? w.wide
                                  : SimUtf16FromCp949Text(TextOfWindow<char>(d, s, w));
        return msg == WM_GETTEXT ? GiveText(text, wParam, lParam)
                                 : static_cast<LRESULT>(text.size());
      }
      std::string text = SimCp949FromUtf16(TextOfWindow<char16_t>(d, s, w));
      return msg == WM_GETTEXT ? GiveText(text, wParam, lParam) : static_cast<LRESULT>(text.size());
    }
    default: return SimSendOwn(d, s, w, msg, wParam, lParam);
  }
}

namespace {

// The command is sent, not posted: the parent has finished handling it when this returns. A
// control whose parent can no longer be found notifies nobody.
void Notify(SimDesktop& d, SimDesktop::Impl& s, SimWindow& control, WORD code) {
  SimWindow* parent = s.Find(control.parent);
  if (parent == nullptr) return;
  SimSendOwn(d, s, *parent, WM_COMMAND, MAKEWPARAM(control.id, code),
             reinterpret_cast<LPARAM>(control.hwnd));
}

}  // namespace

// What the button does when clicked, after it has the focus.
void SimButtonClicked(SimDesktop& d, SimDesktop::Impl& s, SimWindow& b) {
  // The check state changes before the notification, so a parent that asks for it while handling
  // BN_CLICKED gets the new value. Types without the AUTO behaviour keep their state and leave any
  // change to the parent.
  switch (b.style & BS_TYPEMASK) {
    case BS_AUTOCHECKBOX: b.check = b.check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED; break;
    // Cycles through unchecked, checked and indeterminate: 0, 1, 2, then 0 again.
    case BS_AUTO3STATE: b.check = (b.check + 1) % 3; break;
    case BS_AUTORADIOBUTTON: b.check = BST_CHECKED; break;
    default: break;
  }
  Notify(d, s, b, BN_CLICKED);
}

namespace {

// The context menu and painting come first, being common to all controls, then the control's own
// messages. Whatever a case breaks out of reaches SimDefaultText at the end, and a message nobody
// knows returns 0.
LRESULT ControlProc(SimDesktop& d, SimDesktop::Impl& s, SimWindow& w, UINT msg, WPARAM wParam,
                    LPARAM lParam) {
  LRESULT result = 0;
  if (SimDefaultContextMenu(d, s, w, msg, wParam, lParam)) return 0;
  if (msg == WM_PAINT) {
    // A control paints itself; what it draws is not modelled.
    PAINTSTRUCT ps;
    // The pair matters although nothing is drawn: in Windows it is BeginPaint that validates the
    // update region, and without it WM_PAINT would keep coming back.
    d.BeginPaint(w.hwnd, &ps);
    d.EndPaint(w.hwnd, &ps);
    return 0;
  }
  switch (w.control) {
    case SimControl::kButton:
      switch (msg) {
        case BM_GETCHECK: return IsCheckable(w.style) ? w.check : BST_UNCHECKED;
        case BM_SETCHECK:
          // Only the low two bits are kept as the state; buttons that cannot be checked ignore the
          // message.
          if (IsCheckable(w.style)) w.check = static_cast<int>(wParam) & 3;
          return 0;
        case BM_CLICK:
          // This goes through the desktop's Click, as a user's click would, rather than straight
          // to SimButtonClicked. A hidden or disabled button ignores it.
          if (w.Visible() && w.Enabled()) d.Click(w.hwnd);
          return 0;
        case WM_KEYUP:
          // The space bar clicks when it is released; the key press itself does nothing here.
          if (wParam == VK_SPACE) SimButtonClicked(d, s, w);
          return 0;
        default: break;
      }
      break;
    case SimControl::kComboBox: {
      auto count = static_cast<LRESULT>(w.items.size());
      // The index arrives unsigned, so it is compared as signed: -1 is then rejected as negative.
      // The count is the one from before this message changes the list.
      auto valid = [&](WPARAM i) {
        return static_cast<LRESULT>(i) >= 0 && static_cast<LRESULT>(i) < count;
      };
      switch (msg) {
        case CB_ADDSTRING:
        case CB_INSERTSTRING: {
          if (lParam == 0) return CB_ERR;
          std::string item = reinterpret_cast<const char*>(lParam);
          std::size_t at = w.items.size();
          // An index of -1 appends, and so does an index equal to the count. With 3 entries, 3 is
          // accepted and 4 returns CB_ERR. An explicit insert does not look at CBS_SORT.
          if (msg == CB_INSERTSTRING && static_cast<INT_PTR>(wParam) != -1) {
            if (!valid(wParam) && static_cast<LRESULT>(wParam) != count) return CB_ERR;
            at = wParam;
          } else if (msg == CB_ADDSTRING && (w.style & CBS_SORT)) {
            // The sorted place ignores case, and an entry equal to existing ones goes after them:
            // adding "b" to "a", "B" puts it at 2.
            std::string key = SimUpper(item);
            at = 0;
            while (at < w.items.size() && SimUpper(w.items[at]) <= key) ++at;
          }
          w.items.insert(w.items.begin() + static_cast<std::ptrdiff_t>(at), item);
          // Keeps the same entry selected when one is inserted at or before it: selection 1 with
          // an insert at 0 or 1 becomes 2. With no selection the value is -1, which is below any
          // position, so it stays.
          if (w.cursel >= static_cast<int>(at)) ++w.cursel;
          return static_cast<LRESULT>(at);
        }
        case CB_SETCURSEL:
          // An index out of range clears the selection and still returns CB_ERR. Passing -1 to
          // clear on purpose therefore also gets CB_ERR.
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
          // The message carries no buffer size, so the caller must have room for the text and its
          // terminator. CB_GETLBTEXTLEN gives the length without the terminator.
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
          // A temporary window carries the selected entry so that SimDefaultText applies its usual
          // size and truncation rules. The combo box's own text field is left alone, and no
          // selection reads as empty.
          shown.text = w.cursel >= 0 ? w.items[static_cast<std::size_t>(w.cursel)] : "";
          SimDefaultText(shown, msg, wParam, lParam, result);
          return result;
        }
        default: break;
      }
      break;
    }
    case SimControl::kEdit:
      // False means the edit procedure did not take the message, which then gets the default text
      // handling.
      if (SimEditProc(d, s, w, msg, wParam, lParam, result)) return result;
      break;
    default: break;
  }
  SimDefaultText(w, msg, wParam, lParam, result);
  return result;
}

// The dialog's procedure first; what it leaves, the dialog manager's default.
LRESULT DialogProc(SimDesktop& d, SimDesktop::Impl& s, SimWindow& w, UINT msg, WPARAM wParam,
                   LPARAM lParam) {
  // A nonzero return ends the handling and becomes the message's result. The procedure may also
  // have destroyed the window, and then none of the defaults below may act on it.
  INT_PTR r = w.proc != nullptr ? w.proc(w.hwnd, msg, wParam, lParam) : FALSE;
  if (r != FALSE || w.destroyed) return r;
  LRESULT result = 0;
  if (SimDefaultContextMenu(d, s, w, msg, wParam, lParam)) return 0;
  if (SimDefaultText(w, msg, wParam, lParam, result)) return result;
  switch (msg) {
    case WM_SETICON: {
      // The previous icon is returned so that the caller can put it back or release it. Any wParam
      // other than ICON_BIG means the small icon.
      HICON& slot = wParam == ICON_BIG ? w.bigIcon : w.smallIcon;
      HICON previous = slot;
      slot = reinterpret_cast<HICON>(lParam);
      return reinterpret_cast<LRESULT>(previous);
    }
    case WM_SYSCOMMAND:
      // Windows uses the low four bits of the command internally, so they are masked off first:
      // 0xF062 still counts as SC_CLOSE, 0xF060.
      if ((wParam & 0xFFF0) == SC_CLOSE) SimSendOwn(d, s, w, WM_CLOSE, 0, 0);
      return 0;
    case WM_CLOSE: {
      // The dialog manager turns a close into the cancel command, posted.
      HWND cancel = nullptr;
      // The search does not stop at a match, so the last child with the id is used. Without one
      // the command is still posted, with a null control handle.
      for (HWND c : w.children)
        if (SimWindow* cw = s.Find(c); cw != nullptr && cw->id == IDCANCEL) cancel = c;
      // Because it is queued, the sender of WM_CLOSE gets control back before the dialog's
      // procedure sees the cancel command.
      s.Thread(SimDesktop::kOurThread)
          .queue.push_back({w.hwnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                            reinterpret_cast<LPARAM>(cancel), false, 0});
      return 0;
    }
    default: return 0;
  }
}

// The procedure put in `below`-th of the window's subclasses (counting from
// the first put, 1 for it), or the built-in one for 0.
LRESULT CallSubclass(SimDesktop& d, SimDesktop::Impl& s, SimWindow& w, std::size_t below, UINT msg,
                     WPARAM wParam, LPARAM lParam) {
  // With two subclasses CallWindow starts at 2 and runs the second one put in. Its DefSubclassProc
  // finds 1 and runs the first, and from there 0 reaches the built-in procedure.
  if (below == 0) return SimCallBuiltIn(d, s, w, msg, wParam, lParam);
  // A copy, because the procedure may add or remove subclasses while it runs, which can move or
  // erase the vector's elements.
  SimWindow::Subclass sub = w.subclasses[below - 1];
  // DefSubclassProc reads the level to continue at from the top of this stack. Each call pushes
  // its own and pops it on return, so nested messages to the same window do not disturb the outer
  // call's place.
  w.subclassCalls.push_back(below - 1);
  LRESULT result = sub.proc(w.hwnd, msg, wParam, lParam, sub.id, sub.refData);
  w.subclassCalls.pop_back();
  return result;
}

// The subclass added last sees the message first.
LRESULT CallWindow(SimDesktop& d, SimDesktop::Impl& s, SimWindow& w, UINT msg, WPARAM wParam,
                   LPARAM lParam) {
  return CallSubclass(d, s, w, w.subclasses.size(), msg, wParam, lParam);
}

}  // namespace

// The end of the subclass chain. Being a dialog is tested before the control kind, and a window
// that is neither answers only the text messages.
LRESULT SimCallBuiltIn(SimDesktop& d, SimDesktop::Impl& s, SimWindow& w, UINT msg, WPARAM wParam,
                       LPARAM lParam) {
  if (w.isDialog) return DialogProc(d, s, w, msg, wParam, lParam);
  if (w.control != SimControl::kNone) return ControlProc(d, s, w, msg, wParam, lParam);
  LRESULT result = 0;
  SimDefaultText(w, msg, wParam, lParam, result);
  return result;
}

BOOL SimDesktop::SetWindowSubclass(HWND hwnd, SUBCLASSPROC proc, UINT_PTR id, DWORD_PTR refData) {
  SimWindow* w = m->Find(hwnd);
  if (w == nullptr || proc == nullptr || !m->Ours(*w)) return FALSE;
  // The procedure and id together identify a subclass. Setting the same pair again replaces its
  // data but keeps its place in the chain and adds no second entry.
  for (SimWindow::Subclass& sub : w->subclasses) {
    if (sub.proc == proc && sub.id == id) {
      sub.refData = refData;
      return TRUE;
    }
  }
  w->subclasses.push_back({proc, id, refData});
  return TRUE;
}

BOOL SimDesktop::RemoveWindowSubclass(HWND hwnd, SUBCLASSPROC proc, UINT_PTR id) {
  SimWindow* w = m->FindAny(hwnd);
  if (w == nullptr) return FALSE;
  // Erasing shifts the later entries down, so running calls must be adjusted. With A, B, C and C
  // running, its stored level is 2, meaning B. Removing A makes it 1, which is B's new place. If C
  // removes itself the level stays 2 and still means B.
  for (std::size_t i = 0; i < w->subclasses.size(); ++i) {
    if (w->subclasses[i].proc != proc || w->subclasses[i].id != id) continue;
    w->subclasses.erase(w->subclasses.begin() + static_cast<std::ptrdiff_t>(i));
    // A call running above the one removed hands on to the same procedure as before.
    for (std::size_t& below : w->subclassCalls)
      if (below > i) --below;
    return TRUE;
  }
  return FALSE;
}

LRESULT SimDesktop::DefSubclassProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  SimWindow* w = m->FindAny(hwnd);
  // Outside a running subclass procedure there is no level to continue from, so the result is 0.
  if (w == nullptr || w->subclassCalls.empty()) return 0;
  return CallSubclass(*this, *m, *w, w->subclassCalls.back(), msg, wParam, lParam);
}

LRESULT SimDesktop::SendMessageW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  SimWindow* w = m->Find(hwnd);
  if (w == nullptr || !m->Ours(*w)) {
    m->Fail(w == nullptr ? ERROR_INVALID_WINDOW_HANDLE : ERROR_ACCESS_DENIED);
    return 0;
  }
  bool passwordChar = msg == EM_SETPASSWORDCHAR || msg == EM_GETPASSWORDCHAR;
  if (passwordChar && w->subclasses.empty() && w->control == SimControl::kEdit) {
    w->sent.push_back({msg, wParam, lParam, m->Tick()});
    if (msg == EM_GETPASSWORDCHAR) return w->passwordChar;
    w->passwordChar = static_cast<char16_t>(wParam);
    w->style = w->passwordChar != 0 ? w->style | ES_PASSWORD : w->style & ~ES_PASSWORD;
    return 0;
  }
  if (msg == EM_SETPASSWORDCHAR && wParam != 0) {
    std::string bytes = SimCp949FromUtf16(std::u16string(1, static_cast<char16_t>(wParam)));
    wParam = bytes.size() == 2 ? static_cast<BYTE>(bytes[0]) << 8 | static_cast<BYTE>(bytes[1])
                               : static_cast<BYTE>(bytes[0]);
  }
  return SimSendOwnAs(*this, *m, *w, msg, wParam, lParam, true);
}

// ---------------------------------------------------------------------------
// Dialogs and their controls

void SimDesktop::SetDialogBaseUnits(int baseX, int baseY) {
  // Pixel sizes are computed when a dialog is created, so new base units affect only dialogs
  // created afterwards.
  m->baseX = baseX;
  m->baseY = baseY;
}

HWND SimDesktop::Dialog() const {
  // Destroyed dialogs stay in the list, so the search runs from the newest back to the first that
  // still exists.
  for (auto it = m->dialogs.rbegin(); it != m->dialogs.rend(); ++it)
    if (m->Find(*it) != nullptr) return *it;
  return nullptr;
}

HWND SimDesktop::CreateDialogParamA(HINSTANCE instance, LPCSTR templateName, HWND parent,
                                    DLGPROC proc, LPARAM param) {
  return CreateDialogFrom(instance, templateName, parent, proc, param, false);
}

HWND SimDesktop::CreateDialogParamW(HINSTANCE instance, LPCWSTR templateName, HWND parent,
                                    DLGPROC proc, LPARAM param) {
  // The program names its templates by number only.
  if (!IS_INTRESOURCE(templateName)) return nullptr;
  return CreateDialogFrom(instance, reinterpret_cast<LPCSTR>(templateName), parent, proc, param,
                          true);
}

HWND SimDesktop::CreateDialogFrom(HINSTANCE instance, LPCSTR templateName, HWND parent,
                                  DLGPROC proc, LPARAM param, bool unicode) {
  HRSRC res = FindResourceA(instance, templateName, RT_DIALOG);
  if (res == nullptr) return nullptr;
  const BYTE* data = static_cast<const BYTE*>(LockResource(LoadResource(instance, res)));
  std::optional<SimDialogTemplate> t = SimParseDialogTemplate(data, SizeofResource(instance, res));
  if (!t) {
    m->Fail(ERROR_INVALID_DATA);
    return nullptr;
  }
  SimWindow* owner = nullptr;
  if (parent != nullptr && (owner = m->Find(parent)) == nullptr) {
    m->Fail(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  // The font's size, and so the base units, follow the DPI of the monitor
  // the dialog goes to (its owner's, or the primary one), in proportion.
  int dpi = static_cast<int>(owner != nullptr      ? DpiOf(parent)
                             : m->monitors.empty() ? 96
                                                   : m->monitors[0].dpi);
  auto px = [&](int units) { return MulDiv(units * m->baseX, dpi, 4 * 96); };
  auto py = [&](int units) { return MulDiv(units * m->baseY, dpi, 8 * 96); };

  bool child = (t->style & WS_CHILD) != 0;
  HWND childParent = child ? parent : nullptr;
  std::string cls = t->windowClass.IsAbsent() ? "#32770" : SimUtf8FromUtf16(t->windowClass.name);
  SimWindow& dlg = m->Create(cls, childParent, kOurThread, false);
  dlg.owner = child ? nullptr : parent;
  dlg.isDialog = true;
  dlg.proc = proc;
  dlg.text = SimCp949FromUtf16(t->title);
  // Shown once initialised, as the dialog manager does.
  dlg.style = t->style & ~static_cast<DWORD>(WS_VISIBLE);
  dlg.exStyle = t->exStyle | ((t->style & DS_MODALFRAME) ? WS_EX_DLGMODALFRAME : 0);
  if ((dlg.exStyle & WS_EX_TOPMOST) && !child) {
    m->RemoveFromZOrder(dlg.hwnd);
    m->InsertZOrder(dlg.hwnd, true, false);
  }
  dlg.border = (dlg.exStyle & WS_EX_DLGMODALFRAME) || (t->style & WS_DLGFRAME) ? 3
               : (t->style & WS_BORDER)                                        ? 1
                                                                               : 0;
  POINT origin = {px(t->x), py(t->y)};
  if (owner != nullptr && !child) ClientToScreen(parent, &origin);
  dlg.rect = {origin.x, origin.y, origin.x + px(t->cx) + 2 * dlg.border,
              origin.y + py(t->cy) + 2 * dlg.border};
  HWND hdlg = dlg.hwnd;
  m->dialogs.push_back(hdlg);

  HWND firstTabStop = nullptr;
  for (const SimDialogItem& item : t->items) {
    std::string itemClass = item.ClassName();
    SimControl kind = ControlOfClass(SimUpper(itemClass));
    if (const char* canonical = CanonicalClass(kind)) itemClass = canonical;
    SimWindow& c = m->Create(itemClass, hdlg, kOurThread, true);
    c.control = kind;
    c.unicode = unicode && kind == SimControl::kEdit;
    c.id = static_cast<int>(item.id);
    c.style = item.style | WS_CHILD;
    c.exStyle = item.exStyle;
    if (kind == SimControl::kStatic && (c.style & SS_SUNKEN)) c.exStyle |= WS_EX_STATICEDGE;
    c.text = item.text.isOrdinal ? std::string() : SimCp949FromUtf16(item.text.name);
    c.rect = {px(item.x), py(item.y), px(item.x) + px(item.cx), py(item.y) + py(item.cy)};
    c.border = ((c.exStyle & WS_EX_CLIENTEDGE) ? 2 : 0) + ((c.exStyle & WS_EX_STATICEDGE) ? 1 : 0) +
               ((c.style & WS_BORDER) ? 1 : 0);
    if (firstTabStop == nullptr && (c.style & WS_TABSTOP) && c.Visible() && c.Enabled())
      firstTabStop = c.hwnd;
  }

  INT_PTR setFocus = proc != nullptr
                         ? proc(hdlg, WM_INITDIALOG, reinterpret_cast<WPARAM>(firstTabStop), param)
                         : TRUE;
  SimWindow* after = m->Find(hdlg);
  if (after == nullptr) return nullptr;  // the procedure destroyed it
  if (setFocus && firstTabStop != nullptr && m->Find(firstTabStop) != nullptr)
    m->focus = firstTabStop;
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
  m->Log(SimEvent::DestroyWindow(hwnd));
  m->DestroyTree(*w);
  return TRUE;
}

HWND SimDesktop::GetDlgItem(HWND dialog, int id) {
  SimWindow* d = m->Find(dialog);
  if (d == nullptr) {
    m->Fail(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  // Only direct children are searched, and the first with the id wins.
  for (HWND c : d->children)
    if (SimWindow* w = m->Find(c); w != nullptr && w->id == id) return c;
  m->Fail(ERROR_CONTROL_ID_NOT_FOUND);
  return nullptr;
}

BOOL SimDesktop::SetDlgItemTextA(HWND dialog, int id, LPCSTR text) {
  HWND control = GetDlgItem(dialog, id);
  if (control == nullptr) return FALSE;
  // The request is logged with null shown as empty text, before the control's procedures run and
  // can log events of their own.
  m->Log(SimEvent::SetDlgItemText(control, text != nullptr ? text : ""));
  return SendMessageA(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) ? TRUE : FALSE;
}

BOOL SimDesktop::SetWindowTextA(HWND hwnd, LPCSTR text) {
  SimWindow* w = m->Find(hwnd);
  if (w == nullptr) {
    m->Fail(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  if (m->Ours(*w))
    return SimSendOwnAs(*this, *m, *w, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text), false)
               ? TRUE
               : FALSE;
  w->text = text != nullptr ? text : "";
  w->hasWide = false;
  return TRUE;
}

BOOL SimDesktop::SetDlgItemTextW(HWND dialog, int id, LPCWSTR text) {
  std::u16string wide = text != nullptr ? std::u16string(text) : std::u16string();
  if (SimWindow* edit = m->Find(GetDlgItem(dialog, id));
      edit != nullptr && edit->unicode && edit->control == SimControl::kEdit) {
    m->Log(SimEvent::SetDlgItemText(edit->hwnd, SimCp949FromUtf16(wide)));
    return SendMessageW(edit->hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(wide.c_str())) ? TRUE
                                                                                           : FALSE;
  }
  if (!SetDlgItemTextA(dialog, id, SimCp949FromUtf16(wide).c_str())) return FALSE;
  SimWindow* w = m->Find(GetDlgItem(dialog, id));
  if (w != nullptr && w->control != SimControl::kEdit) {
    w->wide = wide;
    w->hasWide = true;
  }
  return TRUE;
}

HWND SimDesktop::GetLastActivePopup(HWND hwnd) {
  if (m->Find(hwnd) == nullptr) return nullptr;
  // A recorded popup that no longer exists is ignored, and the window itself is returned, as when
  // none was recorded.
  auto it = m->lastActivePopup.find(Key(hwnd));
  if (it != m->lastActivePopup.end() && m->Find(it->second) != nullptr) return it->second;
  return hwnd;
}

void SimDesktop::SetLastActivePopup(HWND owner, HWND popup) {
  m->lastActivePopup[Key(owner)] = popup;
}

int SimDesktop::CheckState(HWND button) const {
  SimWindow* w = m->FindAny(button);
  return w != nullptr ? w->check : BST_UNCHECKED;
}

char16_t SimDesktop::PasswordChar(HWND edit) const {
  SimWindow* w = m->FindAny(edit);
  return w != nullptr ? w->passwordChar : 0;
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
// Dispatching and the keyboard navigation

LRESULT SimDesktop::DispatchMessageA(const MSG* msg) { return Dispatch(msg, false); }

LRESULT SimDesktop::DispatchMessageW(const MSG* msg) { return Dispatch(msg, true); }

LRESULT SimDesktop::Dispatch(const MSG* msg, bool wide) {
  if (msg == nullptr || msg->hwnd == nullptr) return 0;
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
  if (msg->message == WM_CHAR && wide != w->unicode) {
    if (wide) {
      // A unit to an ANSI window: its code page 949 bytes, one message each.
      std::string bytes = SimCp949FromUtf16(std::u16string(1, static_cast<char16_t>(msg->wParam)));
      LRESULT r = 0;
      for (char b : bytes)
        if (SimWindow* to = m->Find(msg->hwnd))
          r = CallWindow(*this, *m, *to, WM_CHAR, static_cast<BYTE>(b), msg->lParam);
      return r;
    }
    // Bytes to a Unicode window: a double-byte character once whole, as one unit.
    auto byte = static_cast<BYTE>(msg->wParam);
    std::string bytes;
    if (w->pendingLead != 0) {
      bytes = {static_cast<char>(w->pendingLead), static_cast<char>(byte)};
      w->pendingLead = 0;
    } else if (SimIsLeadByte949(byte)) {
      w->pendingLead = byte;
      return 0;
    } else {
      bytes = std::string(1, static_cast<char>(byte));
    }
    std::u16string unit;
    WPARAM ch = SimUtf16FromCp949(bytes, unit) && unit.size() == 1 ? unit[0] : u'?';
    return CallWindow(*this, *m, *w, WM_CHAR, ch, msg->lParam);
  }
  return CallWindow(*this, *m, *w, msg->message, msg->wParam, msg->lParam);
}

BOOL SimDesktop::IsDialogMessageA(HWND dialog, MSG* msg) {
  return DialogMessage(dialog, msg, false);
}

BOOL SimDesktop::IsDialogMessageW(HWND dialog, MSG* msg) {
  return DialogMessage(dialog, msg, true);
}

BOOL SimDesktop::DialogMessage(HWND dialog, MSG* msg, bool wide) {
  SimWindow* dlg = m->Find(dialog);
  if (dlg == nullptr || msg == nullptr) return FALSE;
  if (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd)) return FALSE;
  SimWindow* focus = m->Find(Focus());
  auto clickByLetter = [&](WPARAM ch) {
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
          m->focus = it == stops.end() || it + 1 == stops.end() ? stops.front() : *(it + 1);
        }
        return TRUE;
      }
      if (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE) {
        // Enter presses the push button with the focus, or the OK command.
        int id = msg->wParam == VK_ESCAPE                   ? IDCANCEL
                 : focus != nullptr && IsPushButton(*focus) ? focus->id
                                                            : IDOK;
        HWND control = nullptr;
        for (HWND c : dlg->children)
          if (SimWindow* cw = m->Find(c); cw != nullptr && cw->id == id) control = c;
        SimSendOwn(*this, *m, *dlg, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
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
      if (clickByLetter(msg->wParam)) return TRUE;
      break;
    default: break;
  }
  TranslateMessage(msg);
  Dispatch(msg, wide);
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
  return ShowMessageBox(e);
}

int SimDesktop::MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) {
  std::u16string wide = text != nullptr ? std::u16string(text) : std::u16string();
  std::string captionBytes =
      caption != nullptr ? SimCp949FromUtf16(std::u16string(caption)) : std::string("Error");
  SimEvent e = SimEvent::MessageBox(owner, SimCp949FromUtf16(wide), captionBytes, type);
  e.wideText = wide;
  return ShowMessageBox(e);
}

int SimDesktop::ShowMessageBox(SimEvent e) {
  HWND owner = e.hwnd;
  if (owner != nullptr && m->Find(owner) == nullptr) {
    e.error = ERROR_INVALID_WINDOW_HANDLE;
    m->Log(e);
    m->Fail(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  std::size_t index = m->events.size();
  m->Log(e);
  e.time = m->Tick();
  int answer = m->messageBox ? m->messageBox(e) : IDOK;
  if (index < m->events.size() && m->events[index].kind == SimEvent::kMessageBox)
    m->events[index].result = answer;
  return answer;
}
