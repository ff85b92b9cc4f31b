// The edit control, single-line: its text in code page 949 (in UTF-16 in a
// Unicode dialog's edit), its selection in characters (a double-byte
// character counts once, as Wine's edit counts the UTF-16 units it keeps),
// one step of undo, and the ways it copies, cuts,
// pastes and undoes: by the messages, by its control characters and its menu
// (which send those messages to the edit itself, through whatever procedure
// the program put in front), and by Ctrl+Insert, Shift+Insert and
// Shift+Delete, which it carries out itself with no message at all.
#include <algorithm>
#include <cstring>

#include "sim_impl.h"

namespace {

// The width in pixels that EM_POSFROMCHAR gives each character.
constexpr int kCharWidth = 8;

// An ANSI edit's text is its code page 949 bytes, a Unicode edit's its UTF-16
// units; each counts characters as Wine's edit counts the units it keeps.
std::size_t CharLength(const std::string& text, std::size_t at) {
  return SimIsLeadByte949(static_cast<BYTE>(text[at])) && at + 1 < text.size() ? 2 : 1;
}
std::size_t CharLength(const std::u16string&, std::size_t) { return 1; }

std::string& TextOf(SimWindow& w, const std::string*) { return w.text; }
std::u16string& TextOf(SimWindow& w, const std::u16string*) { return w.wide; }
std::string& UndoOf(SimWindow& w, const std::string*) { return w.undoText; }
std::u16string& UndoOf(SimWindow& w, const std::u16string*) { return w.undoWide; }

template <typename S>
S& Text(SimWindow& w) {
  return TextOf(w, static_cast<const S*>(nullptr));
}
template <typename S>
S& Undo(SimWindow& w) {
  return UndoOf(w, static_cast<const S*>(nullptr));
}

template <typename S>
std::size_t Chars(const S& text) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < text.size(); i += CharLength(text, i)) ++n;
  return n;
}

// The unit at which character `chars` begins; the text's length past its end.
template <typename S>
std::size_t ByteOf(const S& text, std::size_t chars) {
  std::size_t i = 0;
  for (; i < text.size() && chars > 0; --chars) i += CharLength(text, i);
  return std::min(i, text.size());
}

std::size_t SelFrom(const SimWindow& w) { return std::min(w.selStart, w.selEnd); }
std::size_t SelTo(const SimWindow& w) { return std::max(w.selStart, w.selEnd); }

template <typename S>
S Selected(SimWindow& w) {
  const S& text = Text<S>(w);
  std::size_t a = ByteOf(text, SelFrom(w)), b = ByteOf(text, SelTo(w));
  return text.substr(a, b - a);
}

// The selection replaced by `units`, the caret after them.
template <typename S>
void ReplaceSelection(SimWindow& w, const S& units, bool canUndo) {
  std::size_t from = SelFrom(w), to = SelTo(w);
  if (from == to && units.empty()) return;
  S& text = Text<S>(w);
  S before = text;
  std::size_t a = ByteOf(text, from), b = ByteOf(text, to);
  text.replace(a, b - a, units);
  w.selStart = w.selEnd = from + Chars(units);
  Undo<S>(w) = canUndo ? before : S();
  w.canUndo = canUndo;
}

template <typename S>
void SetSelection(SimWindow& w, LRESULT start, LRESULT end) {
  std::size_t length = Chars(Text<S>(w));
  if (start == -1) {
    w.selStart = w.selEnd;
    return;
  }
  auto clamp = [length](LRESULT p) {
    return p < 0 ? length : std::min(static_cast<std::size_t>(p), length);
  };
  w.selStart = clamp(start);
  w.selEnd = clamp(end);
}

std::string Cp949Of(const std::string& text) { return text; }
std::string Cp949Of(const std::u16string& text) { return SimCp949FromUtf16(text); }
void FromCp949(const std::string& bytes, std::string& text) { text = bytes; }
void FromCp949(const std::string& bytes, std::u16string& text) {
  text = SimUtf16FromCp949Text(bytes);
}

template <typename S>
void Copy(SimDesktop::Impl& s, SimWindow& w) {
  if (SelFrom(w) != SelTo(w)) SimPutClipboardText(s, Cp949Of(Selected<S>(w)));
}

// A single-line edit pastes the clipboard's text up to its first line end.
template <typename S>
void Paste(SimDesktop::Impl& s, SimWindow& w) {
  std::optional<std::string> text = SimClipboardText(s);
  if (!text) return;
  S units;
  FromCp949(text->substr(0, text->find_first_of("\r\n")), units);
  ReplaceSelection(w, units, true);
}

template <typename S>
void UndoLast(SimWindow& w) {
  if (!w.canUndo) return;
  std::swap(Text<S>(w), Undo<S>(w));
  w.selStart = w.selEnd = Chars(Text<S>(w));
}

template <typename S>
void TypeCharacter(SimDesktop& d, SimDesktop::Impl& s, SimWindow& w, WPARAM ch) {
  using Unit = typename S::value_type;
  auto c = static_cast<Unit>(ch);
  if (w.pendingLead != 0 && !w.unicode) {
    // The trail byte joins the lead byte shown before the caret: one character.
    w.pendingLead = 0;
    w.text.insert(ByteOf(w.text, w.selEnd), 1, static_cast<char>(c));
    return;
  }
  switch (ch) {
    case 0x03: SimSendOwn(d, s, w, WM_COPY, 0, 0); return;
    case 0x16: SimSendOwn(d, s, w, WM_PASTE, 0, 0); return;
    case 0x18: SimSendOwn(d, s, w, WM_CUT, 0, 0); return;
    case 0x1A: SimSendOwn(d, s, w, WM_UNDO, 0, 0); return;
    case 0x08:
      // Backspace takes the selection, or the character before the caret.
      if (SelFrom(w) == SelTo(w) && w.selEnd > 0) w.selStart = w.selEnd - 1;
      ReplaceSelection(w, S(), true);
      return;
    default: break;
  }
  if (ch < 0x20 || ch == 0x7F) return;
  // Past its limit the edit takes no more characters.
  if (w.textLimit != 0 && Chars(Text<S>(w)) - (SelTo(w) - SelFrom(w)) >= w.textLimit) return;
  ReplaceSelection(w, S(1, c), true);
  if (!w.unicode && SimIsLeadByte949(static_cast<BYTE>(ch))) w.pendingLead = static_cast<BYTE>(ch);
}

// Keys the edit handles itself, as Windows' and Wine's edits do.
template <typename S>
void PressKey(SimDesktop& d, SimDesktop::Impl& s, SimWindow& w, WPARAM vk) {
  bool shift = d.GetKeyState(VK_SHIFT) < 0;
  bool control = d.GetKeyState(VK_CONTROL) < 0;
  if (vk == VK_INSERT) {
    if (shift)
      Paste<S>(s, w);
    else if (control)
      Copy<S>(s, w);
  } else if (vk == VK_DELETE && !(shift && control)) {
    if (SelFrom(w) == SelTo(w)) {
      if (shift && w.selEnd > 0) w.selStart = w.selEnd - 1;
      if (!shift) w.selEnd = std::min(w.selEnd + 1, Chars(Text<S>(w)));
    } else if (shift) {
      Copy<S>(s, w);
    }
    ReplaceSelection(w, S(), true);
  }
}

// The messages of the edit whose text is `S`: pointers in its messages are to
// its own units (the sender's conversions are made before).
template <typename S>
bool EditMessage(SimDesktop& d, SimDesktop::Impl& s, SimWindow& w, UINT msg, WPARAM wParam,
                 LPARAM lParam, LRESULT& result) {
  using Unit = typename S::value_type;
  S& text = Text<S>(w);
  result = 0;
  switch (msg) {
    case WM_SETTEXT:
      // The caret goes to the text's end (Windows puts it at the start; the
      // program only ever sets the empty text, and tests type after theirs).
      text = lParam != 0 ? S(reinterpret_cast<const Unit*>(lParam)) : S();
      w.selStart = w.selEnd = Chars(text);
      Undo<S>(w).clear();
      w.canUndo = false;
      result = TRUE;
      return true;
    case WM_GETTEXT: {
      auto* buffer = reinterpret_cast<Unit*>(lParam);
      if (wParam == 0 || buffer == nullptr) return true;
      std::size_t n = std::min<std::size_t>(text.size(), wParam - 1);
      std::copy(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(n), buffer);
      buffer[n] = 0;
      result = static_cast<LRESULT>(n);
      return true;
    }
    case WM_GETTEXTLENGTH: result = static_cast<LRESULT>(text.size()); return true;
    case EM_SETPASSWORDCHAR:
      // Through the ANSI procedure the character is one byte of the code
      // page: a byte that is no character of its own becomes "?".
      w.passwordChar = wParam == 0 ? 0 : wParam < 0x80 ? static_cast<char16_t>(wParam) : u'?';
      w.style = w.passwordChar != 0 ? w.style | ES_PASSWORD : w.style & ~ES_PASSWORD;
      return true;
    case EM_GETPASSWORDCHAR: result = w.passwordChar < 0x80 ? w.passwordChar : 0; return true;
    case EM_GETLINE: {
      // One line: as much of it as the size in the buffer's first word allows, no zero.
      if (lParam == 0) return true;
      auto* buffer = reinterpret_cast<Unit*>(lParam);
      std::size_t room = sizeof(Unit) == 1
                             ? static_cast<std::size_t>(static_cast<BYTE>(buffer[0]) |
                                                        static_cast<BYTE>(buffer[1]) << 8)
                             : static_cast<std::size_t>(buffer[0]);
      std::size_t n = std::min(room, text.size());
      std::copy(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(n), buffer);
      result = static_cast<LRESULT>(n);
      return true;
    }
    case EM_LINELENGTH: result = static_cast<LRESULT>(Chars(text)); return true;
    case EM_LIMITTEXT: w.textLimit = wParam; return true;
    case EM_GETLIMITTEXT:
      // An edit that was given no limit has the system's, 30,000 characters.
      result = static_cast<LRESULT>(w.textLimit != 0 ? w.textLimit : 30000);
      return true;
    case EM_GETSEL:
      if (wParam != 0) *reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(SelFrom(w));
      if (lParam != 0) *reinterpret_cast<DWORD*>(lParam) = static_cast<DWORD>(SelTo(w));
      result = static_cast<LRESULT>(MAKELONG(SelFrom(w), SelTo(w)));
      return true;
    case EM_SETSEL: SetSelection<S>(w, static_cast<LRESULT>(wParam), lParam); return true;
    case EM_REPLACESEL:
      ReplaceSelection(w, lParam != 0 ? S(reinterpret_cast<const Unit*>(lParam)) : S(),
                       wParam != 0);
      return true;
    case EM_POSFROMCHAR:
      result = wParam < Chars(text) ? MAKELONG(static_cast<int>(wParam) * kCharWidth, 0) : -1;
      return true;
    case EM_CANUNDO: result = w.canUndo ? TRUE : FALSE; return true;
    case EM_EMPTYUNDOBUFFER:
      Undo<S>(w).clear();
      w.canUndo = false;
      return true;
    case EM_UNDO:
    case WM_UNDO:
      result = w.canUndo ? TRUE : FALSE;
      UndoLast<S>(w);
      return true;
    case WM_COPY: Copy<S>(s, w); return true;
    case WM_CUT:
      Copy<S>(s, w);
      ReplaceSelection(w, S(), true);
      return true;
    case WM_CLEAR: ReplaceSelection(w, S(), true); return true;
    case WM_PASTE: Paste<S>(s, w); return true;
    case WM_CHAR:
      TypeCharacter<S>(d, s, w, sizeof(Unit) == 1 ? wParam & 0xFF : wParam);
      return true;
    case WM_KEYDOWN: PressKey<S>(d, s, w, wParam); return true;
    case WM_MBUTTONDOWN:
      // Wine's edit pastes on the middle button, as X programs do.
      SimSendOwn(d, s, w, WM_PASTE, 0, 0);
      return true;
    default: return false;
  }
}

}  // namespace

// Once its text has changed, or been set, the edit tells its parent with
// EN_CHANGE; a double-byte character typed tells it once, when whole. A
// Unicode edit keeps its code page 949 bytes beside its units, for the
// window's text as the test reads it.
bool SimEditProc(SimDesktop& d, SimDesktop::Impl& s, SimWindow& w, UINT msg, WPARAM wParam,
                 LPARAM lParam, LRESULT& result) {
  std::string before = w.text;
  std::u16string wideBefore = w.wide;
  bool handled = w.unicode ? EditMessage<std::u16string>(d, s, w, msg, wParam, lParam, result)
                           : EditMessage<std::string>(d, s, w, msg, wParam, lParam, result);
  if (!handled) return false;
  if (w.unicode) {
    w.text = SimCp949FromUtf16(w.wide);
    w.hasWide = true;
  }
  bool changed = w.unicode ? w.wide != wideBefore : w.text != before;
  if ((msg == WM_SETTEXT || changed) && w.pendingLead == 0 && !w.destroyed) {
    if (SimWindow* parent = s.Find(w.parent))
      SimSendOwn(d, s, *parent, WM_COMMAND, MAKEWPARAM(w.id, EN_CHANGE),
                 reinterpret_cast<LPARAM>(w.hwnd));
  }
  return true;
}

void SimDesktop::MiddleClick(HWND hwnd, POINT client) {
  LPARAM at = MAKELPARAM(client.x, client.y);
  SimThread& t = m->Thread(kOurThread);
  t.input.push_back({hwnd, WM_MBUTTONDOWN, 0x0010, at, false, 0});
  t.input.push_back({hwnd, WM_MBUTTONUP, 0, at, false, 0});
}

void SimDesktop::OnEditMenu(EditMenuHook hook) { m->editMenuHook = std::move(hook); }

std::string SimDesktop::ShownText(HWND edit) const {
  SimWindow* w = m->FindAny(edit);
  if (w == nullptr) return std::string();
  if (w->passwordChar == 0) return w->text;
  std::string mark = SimCp949FromUtf16(std::u16string(1, w->passwordChar));
  std::string shown;
  for (std::size_t i = Chars(w->text); i > 0; --i) shown += mark;
  return shown;
}
