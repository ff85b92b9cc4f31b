// The terminal relay: finding the terminals, relaying keys, characters and the
// clipboard to them, and closing them.
#include "relay.h"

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

// Whether `lead` and `next` make one character of the ANSI code page, as the
// system converts them. The window system holds a posted lead byte and joins
// it with the next character the thread posts; a pair that is no character
// becomes its default character "?", and the byte after the lead is lost.
bool MakeOneCharacter(WinSys& sys, BYTE lead, WPARAM next) {
  if (next == 0 || next > 0xFF) return false;
  const char pair[2] = {static_cast<char>(lead), static_cast<char>(next)};
  return sys.MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, pair, 2, nullptr, 0) == 1;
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

// The window system joins a posted lead byte with the next character the
// thread posts, whatever window that goes to. So a double-byte character goes
// to each view whole, lead then trail, before the next view gets it. A lead
// byte that the next character does not complete is not posted at all, and
// that character goes out as itself.
void CQuorlinDlg::RelayCharacter(WPARAM code) {
  if (m_pendingLeadByte != 0) {
    BYTE lead = m_pendingLeadByte;
    m_pendingLeadByte = 0;
    WinSys& sys = Sys();
    if (MakeOneCharacter(sys, lead, code)) {
      for (INT_PTR i = 0; i < m_receivingViews.GetSize(); ++i) {
        sys.PostMessageA(m_receivingViews[i], WM_CHAR, lead, kPressLParam);
        sys.PostMessageA(m_receivingViews[i], WM_CHAR, code, kPressLParam);
      }
      return;
    }
  }
  if (code <= 0xFF && Sys().IsDBCSLeadByte(static_cast<BYTE>(code))) {
    m_pendingLeadByte = static_cast<BYTE>(code);
    return;
  }
  BroadcastToViews(WM_CHAR, code, kPressLParam);
}

// ---------------------------------------------------------------------------
// The paste

// Posts a text to every view, one character of the ANSI code page at a time,
// every view before the next character. A post refused because the view's
// queue is full is tried again until the queue takes it, or until it has taken
// nothing for the bound; then every view of that thread, which share the
// queue, is given up for the rest of the paste. A view whose post fails for
// any other reason is given up at once: it keeps the text's beginning, never
// the text with a character missing in its middle. The paste goes on from
// where it stands, a character at a time, so that its driver can do other
// work between characters, or stop it there. While a post waits for a full
// queue, the driver is asked whether the paste may go on, so that it can do
// that work during the wait too.
class PasteRelay {
public:
  PasteRelay(WinSys& sys, const CArray<HWND, HWND>& views, const BYTE* text)
      : m_sys(sys), m_text(text), m_next(text) {
    for (INT_PTR i = 0; i < views.GetSize(); ++i)
      m_targets.Add(Target{views[i], sys.GetWindowThreadProcessId(views[i], nullptr)});
    while (text[m_length] != 0) ++m_length;
  }

  bool Done() const { return *m_next == 0; }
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
    const BYTE* p = m_next;
    bool lead = m_sys.IsDBCSLeadByte(p[0]) != FALSE;
    // A lead byte with no trail byte after it, at the text's end or before
    // any other byte, cannot reach a terminal: the window system would hold
    // it and join it with our next character, another terminal's copy of it
    // or the user's next key, and make "?" of both. It is not posted.
    if (lead && !MakeOneCharacter(m_sys, p[0], p[1])) {
      m_next = p + 1;
      return;
    }
    std::size_t length = lead ? 2 : 1;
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
  bool Post(Target& t, const BYTE* bytes, std::size_t length, MayGoOn& mayGoOn) {
    bool waiting = false;
    DWORD waitingSince = 0;
    for (;;) {
      bool posted = true;
      DWORD error = ERROR_SUCCESS;
      for (std::size_t i = 0; i < length && posted; ++i) {
        posted = m_sys.PostMessageA(t.view, WM_CHAR, bytes[i], kPressLParam) != FALSE;
        if (!posted) error = m_sys.GetLastError();
      }
      if (posted) return true;
      if (error != ERROR_NOT_ENOUGH_QUOTA) {  // gone, refuses our messages, or out of memory
        GiveUp(t);
        return true;
      }
      // A refused trail byte takes its held lead byte with it, so the whole
      // character is posted again.
      DWORD now = m_sys.GetTickCount();
      if (!waiting) {
        waiting = true;
        waitingSince = now;
      } else if (now - waitingSince >= relay::kQueueStallBoundMs) {
        GiveUpThreadOf(t);
        return true;
      }
      m_sys.Sleep(relay::kQueueRetryMs);
      if (!mayGoOn()) return false;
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
  const BYTE* m_text;
  const BYTE* m_next;  // the first byte not yet posted
  std::size_t m_length = 0;
};

namespace {

// The clipboard's text up to its first zero byte, never past the end of its
// memory block, copied with a terminating zero; null when it cannot be had.
BYTE* CopyClipboardText(WinSys& sys, HANDLE data) {
  const BYTE* text = static_cast<const BYTE*>(sys.GlobalLock(data));
  if (text == nullptr) return nullptr;
  std::size_t block = sys.GlobalSize(data);
  std::size_t length = 0;
  while (length < block && text[length] != 0) ++length;
  BYTE* copy = static_cast<BYTE*>(sys.LocalAlloc(LMEM_FIXED, length + 1));
  if (copy != nullptr) {
    for (std::size_t i = 0; i < length; ++i) copy[i] = text[i];
    copy[length] = 0;
  }
  sys.GlobalUnlock(data);
  return copy;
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
  HANDLE data = sys.GetClipboardData(CF_TEXT);
  BYTE* copy = data != nullptr ? CopyClipboardText(sys, data) : nullptr;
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

// Once the paste has gone on for a moment, the window's messages are handled
// every 50 ms, between characters and while a post waits for a full queue:
// the window paints, the title cycles, other programs get their answers, and
// a bar shows the share of the text that has gone out. A stop takes effect
// there, so every terminal holds the same beginning of the text, give or take
// the one character that a full queue held up.
//
// With a pause set, every terminal has a whole line before the pause starts,
// and the next line goes out after it; the last line waits for nothing. The
// window's messages are handled during the pause as between characters, so a
// stop there leaves every terminal with the same whole lines.
void CQuorlinDlg::RelayPaste(PasteRelay& paste) {
  WinSys& sys = Sys();
  m_paste = PasteProgress();
  m_paste.running = true;
  DWORD start = sys.GetTickCount();
  DWORD looked = start;
  auto look = [&] {
    DWORD now = sys.GetTickCount();
    if (now - start < relay::kPasteMomentMs || now - looked < relay::kPasteLookMs) return true;
    looked = now;
    ShowPasteProgress(paste.Sent(), paste.Length());
    return PumpWaitingMessages() && !m_paste.stopped;
  };
  // How long until `look` next handles messages.
  auto untilLook = [&] {
    DWORD now = sys.GetTickCount();
    DWORD since = now - start;
    if (since < relay::kPasteMomentMs) return relay::kPasteMomentMs - since;
    DWORD sinceLook = now - looked;
    return sinceLook < relay::kPasteLookMs ? relay::kPasteLookMs - sinceLook : DWORD{1};
  };
  while (!paste.Done()) {
    if (look())
      paste.PostNextCharacter(look);
    else
      paste.Stop();
    if (m_pasteLinePause == 0 || paste.Done() || !paste.EndedLine()) continue;
    DWORD from = sys.GetTickCount();
    for (DWORD waited = 0; waited < m_pasteLinePause; waited = sys.GetTickCount() - from) {
      if (!look()) {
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
