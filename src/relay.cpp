// The terminal relay: finding the terminals, relaying keys, characters and the
// clipboard to them, and closing them.
#include "relay.h"

#include <atomic>
#include <cstdio>

#include "quorlin_dlg.h"
#include "texts.h"

using relay::kPressLParam;
using relay::kReleaseLParam;

// ---------------------------------------------------------------------------
// The search

void CQuorlinDlg::OnFind() {
  if (m_paste.running) return;
  UpdateData(TRUE);
  FindTargets();

  INT_PTR found = m_targetViews.GetSize();
  if (found == 0) {
    MessageBox(texts::kFoundNone);
  } else {
    char text[128];
    int n = std::snprintf(text, sizeof text, texts::kFoundFormat, static_cast<int>(found));
    if (INT_PTR leftOut = found - m_receivingViews.GetSize(); leftOut > 0 && n > 0)
      std::snprintf(text + n, sizeof text - static_cast<std::size_t>(n), texts::kFoundLeftOutFormat,
                    static_cast<int>(leftOut));
    MessageBox(text);
  }
  GetDlgItem(IDC_INPUT).SetFocus();
}

void CQuorlinDlg::FindTargets() {
  m_targetViews.RemoveAll();
  m_targetFrames.RemoveAll();
  m_viewFrames.RemoveAll();
  if (m_activeTerminalType == 0) CollectTargets();
  m_searched = true;
  ApplyLeftOut();
}

// Every top-level window of a frame class is a frame, taken in z-order from
// the top, whatever the classes of the windows above it. The system lists the
// windows before the first call back, so a window that comes or goes during
// the walk does not cut it short.
void CQuorlinDlg::CollectTargets() {
  Sys().EnumWindows(&CQuorlinDlg::TakeIfFrameCallback, reinterpret_cast<LPARAM>(this));
}

BOOL CALLBACK CQuorlinDlg::TakeIfFrameCallback(HWND hwnd, LPARAM self) {
  reinterpret_cast<CQuorlinDlg*>(self)->TakeIfFrame(hwnd);
  return TRUE;
}

void CQuorlinDlg::TakeIfFrame(HWND hwnd) {
  if (!IsTerminalFrame(hwnd)) return;
  WinSys& sys = Sys();

  if (m_visibleOnly) {
    if (!sys.IsWindowVisible(hwnd)) return;
    WINDOWPLACEMENT placement = {};
    placement.length = sizeof placement;
    if (!sys.GetWindowPlacement(hwnd, &placement)) placement.showCmd = 0;
    if (placement.showCmd == SW_SHOWMINIMIZED) return;
  }

  HWND view = nullptr;
  for (LPCSTR viewClass : relay::kViewClasses) {
    view = sys.FindWindowExA(hwnd, nullptr, viewClass, nullptr);
    if (view != nullptr) break;
  }
  if (view != nullptr) {
    m_targetViews.Add(view);
    m_viewFrames.Add(hwnd);
  }
  m_targetFrames.Add(hwnd);
}

// False too for a window that is gone.
bool CQuorlinDlg::IsTerminalFrame(HWND hwnd) {
  char cls[relay::kClassNameSize];
  return Sys().GetClassNameA(hwnd, cls, sizeof cls) != 0 && relay::IsFrameClass(cls);
}

void CQuorlinDlg::BroadcastToViews(UINT message, WPARAM wParam, LPARAM lParam) {
  WinSys& sys = Sys();
  for (INT_PTR i = 0; i < m_receivingViews.GetSize(); ++i)
    sys.PostMessageA(m_receivingViews[i], message, wParam, lParam);
}

// ---------------------------------------------------------------------------
// Keys and characters

namespace {

// The UTF-16 unit of the character that `lead` and `next` make in the ANSI
// code page, or 0 when they make none.
WCHAR JoinDoubleByte(WinSys& sys, BYTE lead, WPARAM next) {
  if (next == 0 || next > 0xFF) return 0;
  const char pair[2] = {static_cast<char>(lead), static_cast<char>(next)};
  WCHAR unit = 0;
  return sys.MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, pair, 2, &unit, 1) == 1 ? unit : 0;
}

// The UTF-16 unit of a single-byte character of the ANSI code page, typed
// into the dialog's ANSI window or pasted; a code above 0xFF is a unit
// already.
WCHAR UnitOfByte(WinSys& sys, WPARAM code) {
  if (code < 0x80 || code > 0xFF) return static_cast<WCHAR>(code);
  const char byte = static_cast<char>(code);
  WCHAR unit = 0;
  return sys.MultiByteToWideChar(CP_ACP, 0, &byte, 1, &unit, 1) == 1 ? unit
                                                                     : static_cast<WCHAR>(code);
}

}  // namespace

BOOL CQuorlinDlg::PreTranslateMessage(MSG* pMsg) {
  UINT message = pMsg->message;
  // Typed input during a paste would land in the middle of its text, or start
  // something else: it is dropped, but for Escape, which stops the paste.
  // System keys pass, but for F10, so that Alt+F4 and Alt+X still end the
  // dialog.
  if (m_paste.running &&
      ((message >= WM_KEYDOWN && message <= WM_DEADCHAR) || IsRelayedPress(*pMsg))) {
    if (message == WM_KEYDOWN && pMsg->wParam == VK_ESCAPE) StopPaste();
    return TRUE;
  }
  // The context-menu key and Shift+F10 open Quorlin's menu wherever the focus
  // is, the typing box included, before the control's own menu could.
  if (HandleMenuKey(pMsg)) return TRUE;
  if (IsRelayedPress(*pMsg)) {
    BroadcastToViews(WM_KEYDOWN, pMsg->wParam, kPressLParam);
    BroadcastToViews(WM_KEYUP, pMsg->wParam, kReleaseLParam);
    if (pMsg->wParam == VK_RETURN) SetDlgItemText(IDC_INPUT, "");
    if (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_ESCAPE) EndPasswordLine();
    return TRUE;
  }
  if (message == WM_KEYDOWN || message == WM_KEYUP || message == WM_CHAR) KeepInTypingBox(pMsg);
  if (message == WM_CHAR) RelayCharacter(pMsg->wParam);
  return CDialog::PreTranslateMessage(pMsg);
}

// F10 comes as a system key unless Ctrl is held; it is relayed too, and so
// starts nothing in the dialog. With Alt it is the user's own system key.
// Shift+F10 opens Quorlin's own menu.
bool CQuorlinDlg::IsRelayedPress(const MSG& msg) {
  bool press = msg.message == WM_KEYDOWN || (msg.message == WM_SYSKEYDOWN && msg.wParam == VK_F10 &&
                                             (HIWORD(msg.lParam) & KF_ALTDOWN) == 0);
  if (!press || !relay::IsRelayedKey(msg.wParam)) return false;
  return msg.wParam != VK_F10 || Sys().GetKeyState(VK_SHIFT) >= 0;
}

// Typed input for a button or a check box, where a click left the focus,
// would press or toggle it: Space presses the focused button, a bare letter
// the button it marks. It goes to the typing box instead, which takes the
// focus with the first character, so that what is typed shows there. Keys
// that make no character, and releases, move nothing. Alt with a letter
// comes as a system key and still presses its button.
void CQuorlinDlg::KeepInTypingBox(MSG* pMsg) {
  CWnd input = GetDlgItem(IDC_INPUT);
  pMsg->hwnd = input.m_hWnd;
  if (pMsg->message == WM_CHAR && Sys().GetFocus() != input.m_hWnd) input.SetFocus();
}

// A character goes out as its UTF-16 unit, which the system gives an ANSI
// terminal as the bytes of its own code page: what arrives depends neither on
// the keyboard language of our thread nor on the terminal's kind. The typing
// box gets a double-byte character as its two bytes; they are joined here. A
// lead byte that the next character does not complete goes nowhere, and that
// character goes out as itself.
void CQuorlinDlg::RelayCharacter(WPARAM code) {
  WinSys& sys = Sys();
  if (m_pendingLeadByte != 0) {
    BYTE lead = m_pendingLeadByte;
    m_pendingLeadByte = 0;
    if (WCHAR unit = JoinDoubleByte(sys, lead, code)) {
      BroadcastCharacter(unit);
      return;
    }
  }
  if (code <= 0xFF && sys.IsDBCSLeadByte(static_cast<BYTE>(code))) {
    m_pendingLeadByte = static_cast<BYTE>(code);
    return;
  }
  BroadcastCharacter(UnitOfByte(sys, code));
}

void CQuorlinDlg::BroadcastCharacter(WCHAR unit) {
  WinSys& sys = Sys();
  for (INT_PTR i = 0; i < m_receivingViews.GetSize(); ++i)
    sys.PostMessageW(m_receivingViews[i], WM_CHAR, unit, kPressLParam);
}

// ---------------------------------------------------------------------------
// The paste

namespace {

bool IsHighSurrogate(WCHAR unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(WCHAR unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

}  // namespace

// Posts a text to every view, one character at a time as its UTF-16 units,
// every view before the next character; a character beyond the first 65,536
// is a surrogate pair, whose two units go to one view one after the other. A
// post refused because the view's queue is full is tried again until the
// queue takes it, or until it has taken nothing for the bound; then every view
// of that thread, which share the queue, is given up for the rest of the
// paste. A view whose post fails for any other reason is given up at once: it
// keeps the text's beginning, never the text with a character missing in its
// middle. The paste goes on from where it stands, a character at a time, so
// that its driver can do other work between characters, or stop it there.
// While a post waits for a full queue, the driver is asked whether the paste
// may go on, so that it can do that work during the wait too.
class PasteRelay {
public:
  PasteRelay(WinSys& sys, const CArray<HWND, HWND>& views, const WCHAR* text)
      : m_sys(sys), m_text(text), m_next(text) {
    for (INT_PTR i = 0; i < views.GetSize(); ++i)
      m_targets.Add(Target{views[i], sys.GetWindowThreadProcessId(views[i], nullptr)});
    while (text[m_length] != 0) ++m_length;
  }

  bool Done() const { return *m_next == 0; }
  // In UTF-16 units of the text.
  std::size_t Sent() const { return static_cast<std::size_t>(m_next - m_text); }
  std::size_t Length() const { return m_length; }
  // Whether the last character that went out ended a line: LF, or CR with no
  // LF after it (CR LF ends one line, with its LF).
  bool EndedLine() const {
    if (m_next == m_text) return false;
    return m_next[-1] == '\n' || (m_next[-1] == '\r' && m_next[0] != '\n');
  }

  // `mayGoOn()` is asked while a post waits for a full queue; false stops
  // the paste there.
  template <typename MayGoOn>
  void PostNextCharacter(MayGoOn& mayGoOn) {
    const WCHAR* p = m_next;
    std::size_t length = IsHighSurrogate(p[0]) && IsLowSurrogate(p[1]) ? 2 : 1;
    for (INT_PTR i = 0; i < m_targets.GetSize(); ++i) {
      if (m_targets[i].givenUp) continue;
      // Stopped inside the character: the views before this one have it,
      // the others end one character earlier.
      if (!Post(m_targets[i], p, length, mayGoOn)) return Stop();
    }
    m_next = p + length;
  }

  // Nothing more goes out; every view misses the rest of the text.
  void Stop() {
    if (Done()) return;
    for (INT_PTR i = 0; i < m_targets.GetSize(); ++i) m_targets[i].missed = true;
    m_next = m_text + m_length;
  }

  // Views that still exist but did not get the whole text.
  int IncompleteWindows() {
    int count = 0;
    for (INT_PTR i = 0; i < m_targets.GetSize(); ++i)
      if (m_targets[i].missed && m_sys.IsWindow(m_targets[i].view)) ++count;
    return count;
  }

private:
  struct Target {
    HWND view;
    DWORD thread;  // 0 for a window gone before the paste
    bool missed = false;
    bool givenUp = false;
  };

  // False when the paste was stopped while the post waited.
  template <typename MayGoOn>
  bool Post(Target& t, const WCHAR* units, std::size_t length, MayGoOn& mayGoOn) {
    std::size_t posted = 0;
    bool waiting = false;
    DWORD waitingSince = 0;
    for (;;) {
      while (posted < length &&
             m_sys.PostMessageW(t.view, WM_CHAR, units[posted], kPressLParam) != FALSE)
        ++posted;
      if (posted == length) return true;
      if (m_sys.GetLastError() != ERROR_NOT_ENOUGH_QUOTA) {  // gone, refuses us, out of memory
        GiveUp(t);
        return true;
      }
      DWORD now = m_sys.GetTickCount();
      if (!waiting) {
        waiting = true;
        waitingSince = now;
      } else if (now - waitingSince >= relay::kQueueStallBoundMs) {
        GiveUpThreadOf(t);
        return true;
      }
      m_sys.Sleep(relay::kQueueRetryMs);
      // Once the first half of a surrogate pair is out, a stop waits for the
      // second, so that no terminal is left with half a character.
      if (!mayGoOn() && posted == 0) return false;
    }
  }

  static void GiveUp(Target& t) {
    t.missed = true;
    t.givenUp = true;
  }

  // The views of one thread share its queue: when it takes nothing for the
  // bound, it would take nothing for the next of them either, so a stalled
  // program costs the bound once, not once per window.
  void GiveUpThreadOf(Target& stalled) {
    GiveUp(stalled);
    if (stalled.thread == 0) return;
    for (INT_PTR i = 0; i < m_targets.GetSize(); ++i)
      if (m_targets[i].thread == stalled.thread) GiveUp(m_targets[i]);
  }

  WinSys& m_sys;
  CArray<Target> m_targets;
  const WCHAR* m_text;
  const WCHAR* m_next;  // the first unit not yet posted
  std::size_t m_length = 0;
};

namespace {

// The clipboard's text in UTF-16 up to its first zero unit, never past the
// end of its memory block, copied with a terminating zero; null when it
// cannot be had.
WCHAR* CopyUnicodeText(WinSys& sys, HANDLE data) {
  const BYTE* block = static_cast<const BYTE*>(sys.GlobalLock(data));
  if (block == nullptr) return nullptr;
  std::size_t units = sys.GlobalSize(data) / sizeof(WCHAR);
  // The block need not be aligned for WCHAR: each unit is read byte by byte.
  auto unitAt = [block](std::size_t i) {
    return static_cast<WCHAR>(block[2 * i] | block[2 * i + 1] << 8);
  };
  std::size_t length = 0;
  while (length < units && unitAt(length) != 0) ++length;
  WCHAR* copy = static_cast<WCHAR*>(sys.LocalAlloc(LMEM_FIXED, (length + 1) * sizeof(WCHAR)));
  if (copy != nullptr) {
    for (std::size_t i = 0; i < length; ++i) copy[i] = unitAt(i);
    copy[length] = 0;
  }
  sys.GlobalUnlock(data);
  return copy;
}

// The same for CF_TEXT: its bytes and the length of them.
BYTE* CopyAnsiText(WinSys& sys, HANDLE data, std::size_t& length) {
  const BYTE* text = static_cast<const BYTE*>(sys.GlobalLock(data));
  if (text == nullptr) return nullptr;
  std::size_t block = sys.GlobalSize(data);
  length = 0;
  while (length < block && text[length] != 0) ++length;
  BYTE* copy = static_cast<BYTE*>(sys.LocalAlloc(LMEM_FIXED, length + 1));
  if (copy != nullptr) {
    for (std::size_t i = 0; i < length; ++i) copy[i] = text[i];
    copy[length] = 0;
  }
  sys.GlobalUnlock(data);
  return copy;
}

// The code page in which the system makes CF_UNICODETEXT of CF_TEXT: that of
// the language recorded with the copy (CF_LOCALE), by default the system's.
UINT ClipboardCodePage(WinSys& sys) {
  HANDLE data = sys.GetClipboardData(CF_LOCALE);
  const LCID* locale = data != nullptr ? static_cast<const LCID*>(sys.GlobalLock(data)) : nullptr;
  if (locale == nullptr) return CP_ACP;
  char number[8] = {};
  int got = sys.GetLocaleInfoA(*locale, LOCALE_IDEFAULTANSICODEPAGE, number, sizeof number);
  sys.GlobalUnlock(data);
  UINT codePage = 0;
  for (int i = 0; got > 0 && number[i] >= '0' && number[i] <= '9'; ++i)
    codePage = codePage * 10 + static_cast<UINT>(number[i] - '0');
  return codePage != 0 ? codePage : CP_ACP;
}

// Whether `text` is what the system makes of `bytes` in `codePage`.
bool IsConversionOf(WinSys& sys, const WCHAR* text, const BYTE* bytes, std::size_t length,
                    UINT codePage) {
  std::size_t textLength = 0;
  while (text[textLength] != 0) ++textLength;
  if (length == 0) return textLength == 0;
  LPCSTR narrow = reinterpret_cast<LPCSTR>(bytes);
  int units = sys.MultiByteToWideChar(codePage, 0, narrow, static_cast<int>(length), nullptr, 0);
  if (units <= 0 || static_cast<std::size_t>(units) != textLength) return false;
  WCHAR* converted = static_cast<WCHAR*>(sys.LocalAlloc(LMEM_FIXED, units * sizeof(WCHAR)));
  if (converted == nullptr) return false;
  bool same = sys.MultiByteToWideChar(codePage, 0, narrow, static_cast<int>(length), converted,
                                      units) == units;
  for (int i = 0; same && i < units; ++i) same = converted[i] == text[i];
  sys.LocalFree(converted);
  return same;
}

// An ANSI program's text, which is in the system's code page whatever the
// keyboard, in UTF-16: each character converted on its own. A lead byte that
// the byte after it does not complete goes nowhere, and that byte stays
// itself, where the system's conversion would make one "?" of the two.
WCHAR* ConvertAnsiText(WinSys& sys, const BYTE* bytes, std::size_t length) {
  WCHAR* text = static_cast<WCHAR*>(sys.LocalAlloc(LMEM_FIXED, (length + 1) * sizeof(WCHAR)));
  if (text == nullptr) return nullptr;
  std::size_t out = 0;
  for (std::size_t i = 0; i < length; ++i) {
    if (sys.IsDBCSLeadByte(bytes[i])) {
      if (WCHAR unit = JoinDoubleByte(sys, bytes[i], bytes[i + 1])) {
        text[out++] = unit;
        ++i;
      }
      continue;
    }
    text[out++] = UnitOfByte(sys, bytes[i]);
  }
  text[out] = 0;
  return text;
}

// Whether CF_TEXT is the form the text was put in: it comes before
// CF_UNICODETEXT among the formats, which the system lists in the order they
// were put, those it makes itself last.
bool AnsiTextPutFirst(WinSys& sys) {
  for (UINT format = sys.EnumClipboardFormats(0); format != 0;
       format = sys.EnumClipboardFormats(format)) {
    if (format == CF_TEXT) return true;
    if (format == CF_UNICODETEXT) return false;
  }
  return false;
}

// The clipboard's text as the program that copied it put it. A Unicode
// program puts CF_UNICODETEXT, read as it is, whatever the code page lacks
// included. An ANSI program puts CF_TEXT in the system's code page, and the
// system makes CF_UNICODETEXT of it in the code page of the keyboard's
// language at the copy: Korean copied under an English keyboard would come
// as "ÇÑ", and a broken double-byte character takes the byte after it. So
// when CF_UNICODETEXT is no more than the system's conversion of a CF_TEXT
// put first, CF_TEXT is converted here instead.
WCHAR* CopyClipboardText(WinSys& sys) {
  HANDLE data = sys.GetClipboardData(CF_UNICODETEXT);
  WCHAR* text = data != nullptr ? CopyUnicodeText(sys, data) : nullptr;
  if (text == nullptr || !AnsiTextPutFirst(sys)) return text;
  HANDLE ansi = sys.GetClipboardData(CF_TEXT);
  std::size_t length = 0;
  BYTE* bytes = ansi != nullptr ? CopyAnsiText(sys, ansi, length) : nullptr;
  if (bytes == nullptr) return text;
  if (IsConversionOf(sys, text, bytes, length, ClipboardCodePage(sys))) {
    if (WCHAR* converted = ConvertAnsiText(sys, bytes, length)) {
      sys.LocalFree(text);
      text = converted;
    }
  }
  sys.LocalFree(bytes);
  return text;
}

}  // namespace

void CQuorlinDlg::OnPaste() {
  if (m_paste.running) return;
  WinSys& sys = Sys();
  if (!sys.OpenClipboard(m_hWnd)) {
    MessageBox(texts::kClipboardOpenFailed);
    return;
  }
  // The clipboard is let go before any box, so that other programs can use it
  // while the user reads.
  WCHAR* copy = CopyClipboardText(sys);
  sys.CloseClipboard();
  if (copy == nullptr) {
    MessageBox(texts::kClipboardDataFailed);
    return;
  }

  PasteRelay paste(sys, m_receivingViews, copy);
  RelayPaste(paste);
  sys.LocalFree(copy);

  // "&X" or the system's close stopped it: the dialog ends now.
  if (IsEnded()) return;
  if (int incomplete = paste.IncompleteWindows()) {
    char text[96];
    std::snprintf(text, sizeof text, texts::kPasteIncompleteFormat, incomplete);
    MessageBox(text);
  }
  GetDlgItem(IDC_INPUT).SetFocus();
}

namespace {

// What the thread that posts the text shares with the dialog's thread: a
// stop asked for, and how much of the text has gone out, for the bar.
struct PasteRun {
  PasteRelay& paste;
  bool lineAtATime;  // each run of the thread ends with a line, for the pause
  std::atomic<bool> stop{false};
  std::atomic<std::size_t> sent{0};
};

// The text goes out from a thread of its own, which owns no window: under
// Wine a post costs the dialog's thread more than a thread without windows
// (measured, about a tenth). A stop takes effect between two characters, or
// while a full queue holds the first unit of one up.
DWORD WINAPI PostText(LPVOID parameter) {
  PasteRun& run = *static_cast<PasteRun*>(parameter);
  auto mayGoOn = [&run] { return !run.stop.load(); };
  while (!run.paste.Done()) {
    if (run.stop.load()) {
      run.paste.Stop();
      break;
    }
    run.paste.PostNextCharacter(mayGoOn);
    run.sent.store(run.paste.Sent());
    if (run.lineAtATime && run.paste.EndedLine()) break;
  }
  return 0;
}

}  // namespace

// Once the paste has gone on for a moment, the dialog's thread handles the
// window's messages as they come while the text goes out: the window paints,
// the title cycles, other programs get their answers, and every 50 ms a bar
// shows the share of the text that has gone out. A stop takes effect between
// two characters, so every terminal holds the same beginning of the text,
// give or take the one character that a full queue held up.
//
// With a pause set, every terminal has a whole line before the pause starts,
// and the next line goes out after it; the last line waits for nothing. The
// window's messages are handled during the pause every 50 ms, so a stop there
// leaves every terminal with the same whole lines.
void CQuorlinDlg::RelayPaste(PasteRelay& paste) {
  WinSys& sys = Sys();
  m_paste = PasteProgress();
  m_paste.running = true;
  PasteRun run{paste, m_pasteLinePause != 0};
  DWORD start = sys.GetTickCount();
  DWORD shown = start;
  // False once the paste is to stop.
  auto handleMessages = [&] {
    DWORD now = sys.GetTickCount();
    if (now - shown >= relay::kPasteLookMs) {
      shown = now;
      ShowPasteProgress(run.sent.load(), paste.Length());
    }
    return PumpWaitingMessages() && !m_paste.stopped;
  };
  auto pastMoment = [&] { return sys.GetTickCount() - start >= relay::kPasteMomentMs; };
  // How long until the bar next shows, or until the moment has passed.
  auto untilLook = [&] {
    DWORD now = sys.GetTickCount();
    DWORD since = now - start;
    if (since < relay::kPasteMomentMs) return relay::kPasteMomentMs - since;
    DWORD sinceShown = now - shown;
    return sinceShown < relay::kPasteLookMs ? relay::kPasteLookMs - sinceShown : DWORD{1};
  };
  // One run of the posting thread, to the text's end or the line's.
  auto goOut = [&] {
    HANDLE poster = sys.CreateThread(nullptr, 0, PostText, &run, 0, nullptr);
    if (poster == nullptr) {  // no thread to be had: the text goes out from here, unstoppable
      PostText(&run);
      return;
    }
    DWORD woke = pastMoment() ? WAIT_TIMEOUT : sys.WaitForSingleObject(poster, untilLook());
    while (woke != WAIT_OBJECT_0 && woke != WAIT_FAILED) {
      if (!handleMessages()) {
        run.stop.store(true);
        break;
      }
      woke = sys.MsgWaitForMultipleObjectsEx(1, &poster, untilLook(), QS_ALLINPUT,
                                             MWMO_INPUTAVAILABLE);
    }
    sys.WaitForSingleObject(poster, INFINITE);
    sys.CloseHandle(poster);
  };
  while (!paste.Done()) {
    goOut();
    if (paste.Done()) break;
    DWORD from = sys.GetTickCount();
    for (DWORD waited = 0; waited < m_pasteLinePause; waited = sys.GetTickCount() - from) {
      if (pastMoment() && !handleMessages()) {
        paste.Stop();
        break;
      }
      DWORD rest = m_pasteLinePause - waited;
      DWORD next = untilLook();
      sys.Sleep(rest < next ? rest : next);
    }
  }
  HidePasteProgress();
  m_paste.running = false;
}

void CQuorlinDlg::OnPastePacing(DWORD ms) {
  m_pasteLinePause = ms;
  WriteRegistryDword(Sys(), HKEY_CURRENT_USER, kSettingKey, kPasteLinePauseValue, ms);
}

void CQuorlinDlg::StopPaste() {
  if (m_paste.running) m_paste.stopped = true;
}

// ---------------------------------------------------------------------------
// Closing the terminals

void CQuorlinDlg::OnCloseTargets() {
  if (m_paste.running) return;
  if (m_activeTerminalType != 0) {
    AfxMessageBox(texts::kCloseWrongType);
    return;
  }
  if (m_receivingViews.GetSize() == 0) {
    AfxMessageBox(texts::kCloseNothingFound);
    return;
  }
  // One pass for each receiving view, to the frame it was found in, in the
  // order of the search. A frame that is gone, or whose handle the system has
  // since given to a window of another program, is no terminal now: its pass,
  // with its pauses, is left out.
  for (INT_PTR i = 0; i < m_receivingFrames.GetSize(); ++i) {
    HWND frame = m_receivingFrames[i];
    if (IsTerminalFrame(frame)) CloseTerminal(frame);
  }
}

// A terminal that does not answer within the time limit is given up. Its
// WM_DESTROY still reaches it when it wakes, as the system delivers a message
// whose send timed out; WM_CLOSE is posted to come after it, so that the
// terminal handles both and is not left half torn down.
void CQuorlinDlg::CloseTerminal(HWND frame) {
  WinSys& sys = Sys();
  DWORD_PTR ignored = 0;
  sys.Sleep(relay::kClosePauseMs);
  bool answered = sys.SendMessageTimeoutA(frame, WM_DESTROY, 0, 0, SMTO_ABORTIFHUNG,
                                          relay::kCloseSendTimeoutMs, &ignored) != 0;
  sys.Sleep(relay::kClosePauseMs);
  if (answered)
    sys.SendMessageTimeoutA(frame, WM_CLOSE, 0, 0, SMTO_ABORTIFHUNG, relay::kCloseSendTimeoutMs,
                            &ignored);
  else
    sys.PostMessageA(frame, WM_CLOSE, 0, 0);
}
