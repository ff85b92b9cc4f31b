// The edit control, single-line: its text in code page 949, its selection in
// characters (a double-byte character counts once, as Wine's edit counts the
// UTF-16 units it keeps), one step of undo, and the ways it copies, cuts,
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

std::size_t CharLength(const std::string& text, std::size_t at) {
  return SimIsLeadByte949(static_cast<BYTE>(text[at])) && at + 1 < text.size() ? 2 : 1;
}

std::size_t Chars(const std::string& text) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < text.size(); i += CharLength(text, i)) ++n;
  return n;
}

// The byte at which character `chars` begins; the text's length past its end.
std::size_t ByteOf(const std::string& text, std::size_t chars) {
  std::size_t i = 0;
  for (; i < text.size() && chars > 0; --chars) i += CharLength(text, i);
  return std::min(i, text.size());
}

std::size_t SelFrom(const SimWindow& w) { return std::min(w.selStart, w.selEnd); }
std::size_t SelTo(const SimWindow& w) { return std::max(w.selStart, w.selEnd); }

std::string Selected(const SimWindow& w) {
  std::size_t a = ByteOf(w.text, SelFrom(w)), b = ByteOf(w.text, SelTo(w));
  return w.text.substr(a, b - a);
}

// The selection replaced by `bytes`, the caret after them.
void ReplaceSelection(SimWindow& w, const std::string& bytes, bool canUndo) {
  std::size_t from = SelFrom(w), to = SelTo(w);
  if (from == to && bytes.empty()) return;
  std::string before = w.text;
  std::size_t a = ByteOf(w.text, from), b = ByteOf(w.text, to);
  w.text.replace(a, b - a, bytes);
  w.selStart = w.selEnd = from + Chars(bytes);
  w.undoText = canUndo ? before : std::string();
  w.canUndo = canUndo;
}

void SetSelection(SimWindow& w, LRESULT start, LRESULT end) {
  std::size_t length = Chars(w.text);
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

void Copy(SimDesktop::Impl& s, const SimWindow& w) {
  if (SelFrom(w) != SelTo(w)) SimPutClipboardText(s, Selected(w));
}

// A single-line edit pastes the clipboard's text up to its first line end.
void Paste(SimDesktop::Impl& s, SimWindow& w) {
  std::optional<std::string> text = SimClipboardText(s);
  if (!text) return;
  ReplaceSelection(w, text->substr(0, text->find_first_of("\r\n")), true);
}

void Undo(SimWindow& w) {
  if (!w.canUndo) return;
  std::swap(w.text, w.undoText);
  w.selStart = w.selEnd = Chars(w.text);
}

void TypeCharacter(SimDesktop& d, SimDesktop::Impl& s, SimWindow& w, BYTE c) {
  if (w.pendingLead != 0) {
    // The trail byte joins the lead byte shown before the caret: one character.
    w.pendingLead = 0;
    w.text.insert(ByteOf(w.text, w.selEnd), 1, static_cast<char>(c));
    return;
  }
  switch (c) {
    case 0x03: SimSendOwn(d, s, w, WM_COPY, 0, 0); return;
    case 0x16: SimSendOwn(d, s, w, WM_PASTE, 0, 0); return;
    case 0x18: SimSendOwn(d, s, w, WM_CUT, 0, 0); return;
    case 0x1A: SimSendOwn(d, s, w, WM_UNDO, 0, 0); return;
    case 0x08:
      // Backspace takes the selection, or the character before the caret.
      if (SelFrom(w) == SelTo(w) && w.selEnd > 0) w.selStart = w.selEnd - 1;
      ReplaceSelection(w, std::string(), true);
      return;
    default: break;
  }
  if (c < 0x20 || c == 0x7F) return;
  // Past its limit the edit takes no more characters.
  if (w.textLimit != 0 && Chars(w.text) - (SelTo(w) - SelFrom(w)) >= w.textLimit) return;
  ReplaceSelection(w, std::string(1, static_cast<char>(c)), true);
  if (SimIsLeadByte949(c)) w.pendingLead = c;
}

// Keys the edit handles itself, as Windows' and Wine's edits do.
void PressKey(SimDesktop& d, SimDesktop::Impl& s, SimWindow& w, WPARAM vk) {
  bool shift = d.GetKeyState(VK_SHIFT) < 0;
  bool control = d.GetKeyState(VK_CONTROL) < 0;
  if (vk == VK_INSERT) {
    if (shift)
      Paste(s, w);
    else if (control)
      Copy(s, w);
  } else if (vk == VK_DELETE && !(shift && control)) {
    if (SelFrom(w) == SelTo(w)) {
      if (shift && w.selEnd > 0) w.selStart = w.selEnd - 1;
      if (!shift) w.selEnd = std::min(w.selEnd + 1, Chars(w.text));
    } else if (shift) {
      Copy(s, w);
    }
    ReplaceSelection(w, std::string(), true);
  }
}

}  // namespace

namespace {

bool EditMessage(SimDesktop& d, SimDesktop::Impl& s, SimWindow& w, UINT msg, WPARAM wParam,
                 LPARAM lParam, LRESULT& result) {
  result = 0;
  switch (msg) {
    case WM_SETTEXT:
      // The caret goes to the text's end (Windows puts it at the start; the
      // program only ever sets the empty text, and tests type after theirs).
      w.text = lParam != 0 ? reinterpret_cast<const char*>(lParam) : "";
      w.selStart = w.selEnd = Chars(w.text);
      w.undoText.clear();
      w.canUndo = false;
      result = TRUE;
      return true;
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
      char* buffer = reinterpret_cast<char*>(lParam);
      std::size_t room = static_cast<BYTE>(buffer[0]) | static_cast<BYTE>(buffer[1]) << 8;
      std::size_t n = std::min(room, w.text.size());
      // NOLINTNEXTLINE(bugprone-not-null-terminated-result): EM_GETLINE adds no zero.
      std::memcpy(buffer, w.text.data(), n);
      result = static_cast<LRESULT>(n);
      return true;
    }
    case EM_LINELENGTH: result = static_cast<LRESULT>(Chars(w.text)); return true;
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
    case EM_SETSEL: SetSelection(w, static_cast<LRESULT>(wParam), lParam); return true;
    case EM_REPLACESEL:
      ReplaceSelection(w, lParam != 0 ? reinterpret_cast<const char*>(lParam) : "", wParam != 0);
      return true;
    case EM_POSFROMCHAR:
      result = wParam < Chars(w.text) ? MAKELONG(static_cast<int>(wParam) * kCharWidth, 0) : -1;
      return true;
    case EM_CANUNDO: result = w.canUndo ? TRUE : FALSE; return true;
    case EM_EMPTYUNDOBUFFER:
      w.undoText.clear();
      w.canUndo = false;
      return true;
    case EM_UNDO:
    case WM_UNDO:
      result = w.canUndo ? TRUE : FALSE;
      Undo(w);
      return true;
    case WM_COPY: Copy(s, w); return true;
    case WM_CUT:
      Copy(s, w);
      ReplaceSelection(w, std::string(), true);
      return true;
    case WM_CLEAR: ReplaceSelection(w, std::string(), true); return true;
    case WM_PASTE: Paste(s, w); return true;
    case WM_CHAR: TypeCharacter(d, s, w, static_cast<BYTE>(wParam)); return true;
    case WM_KEYDOWN: PressKey(d, s, w, wParam); return true;
    case WM_MBUTTONDOWN:
      // Wine's edit pastes on the middle button, as X programs do.
      SimSendOwn(d, s, w, WM_PASTE, 0, 0);
      return true;
    default: return false;
  }
}

}  // namespace

// Once its text has changed, or been set, the edit tells its parent with
// EN_CHANGE; a double-byte character typed tells it once, when whole.
bool SimEditProc(SimDesktop& d, SimDesktop::Impl& s, SimWindow& w, UINT msg, WPARAM wParam,
                 LPARAM lParam, LRESULT& result) {
  std::string before = w.text;
  if (!EditMessage(d, s, w, msg, wParam, lParam, result)) return false;
  if ((msg == WM_SETTEXT || w.text != before) && w.pendingLead == 0 && !w.destroyed) {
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
