// The paste: the clipboard's text typed into every receiving terminal, a
// character at a time, from a thread of its own.
#include <atomic>
#include <cstdio>

#include "paste_tokens.h"
#include "quorlin_dlg.h"
#include "relay.h"
#include "settings.h"
#include "texts.h"

using relay::kPressLParam;

namespace {

bool IsHighSurrogate(WCHAR unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(WCHAR unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

}  // namespace

// Posts to every view its text, one character at a time as its UTF-16 units:
// the same text to every view, or each view a text of its own. Every view
// gets its next character before any gets the one after; a character beyond
// the first 65,536 is a surrogate pair, whose two units go to one view one
// after the other. A view whose line has ended waits until every view has
// ended that line, so that the lines go out together however long each
// view's are. A post refused because the view's queue is full is tried again
// until the queue takes it, or until it has taken nothing for the bound; then
// every view of that thread, which share the queue, is given up for the rest
// of the paste. A view whose post fails for any other reason is given up at
// once: it keeps its text's beginning, never the text with a character missing
// in its middle. The paste goes on from where it stands, a character at a
// time, so that its driver can do other work between characters, or stop it
// there. While a post waits for a full queue, the driver is asked whether the
// paste may go on, so that it can do that work during the wait too.
class PasteRelay {
public:
  // `texts[k]` for the k-th receiver.
  PasteRelay(WinSys& sys, const TerminalList& terminals, const CArray<const WCHAR*>& texts)
      : m_sys(sys) {
    for (INT_PTR i = 0; i < terminals.Count(); ++i) {
      const TerminalRecord& r = terminals[i];
      if (!r.Receives() || m_targets.GetSize() >= texts.GetSize()) continue;
      const WCHAR* text = texts[m_targets.GetSize()];
      Target t{r.view, sys.GetWindowThreadProcessId(r.view, nullptr), i, text, text};
      while (t.text[t.length] != 0) ++t.length;
      if (t.length > m_length) m_length = t.length;
      m_targets.Add(t);
    }
  }

  bool Done() const {
    for (INT_PTR i = 0; i < m_targets.GetSize(); ++i)
      if (!m_targets[i].givenUp && *m_targets[i].next != 0) return false;
    return true;
  }
  // In UTF-16 units of the longest text.
  std::size_t Sent() const {
    std::size_t sent = 0;
    for (INT_PTR i = 0; i < m_targets.GetSize(); ++i) {
      const Target& t = m_targets.GetData()[i];
      if (static_cast<std::size_t>(t.next - t.text) > sent)
        sent = static_cast<std::size_t>(t.next - t.text);
    }
    return sent;
  }
  std::size_t Length() const { return m_length; }
  // Whether the last character that went out completed a line in every view
  // that has more to come.
  bool EndedLine() const { return m_lineEnded; }

  // `mayGoOn()` is asked while a post waits for a full queue; false stops
  // the paste there.
  template <typename MayGoOn>
  void PostNextCharacter(MayGoOn& mayGoOn) {
    if (m_lineEnded) {
      for (INT_PTR i = 0; i < m_targets.GetSize(); ++i) m_targets[i].atLineEnd = false;
      m_lineEnded = false;
    }
    bool posted = false;
    for (INT_PTR i = 0; i < m_targets.GetSize(); ++i) {
      Target& t = m_targets[i];
      if (t.givenUp || *t.next == 0 || t.atLineEnd) continue;
      const WCHAR* p = t.next;
      std::size_t length = IsHighSurrogate(p[0]) && IsLowSurrogate(p[1]) ? 2 : 1;
      // Stopped inside the character: the views before this one have it,
      // the others end one character earlier.
      if (!Post(t, p, length, mayGoOn)) return Stop();
      if (t.givenUp) continue;
      t.next = p + length;
      // LF, or CR with no LF after it (CR LF ends one line, with its LF).
      t.atLineEnd = p[length - 1] == '\n' || (p[length - 1] == '\r' && *t.next != '\n');
      posted = true;
    }
    m_lineEnded = posted;
    for (INT_PTR i = 0; i < m_targets.GetSize(); ++i) {
      const Target& t = m_targets.GetData()[i];
      if (!t.givenUp && *t.next != 0 && !t.atLineEnd) m_lineEnded = false;
    }
  }

  // Nothing more goes out; every view that has not had its whole text misses
  // the rest.
  void Stop() {
    for (INT_PTR i = 0; i < m_targets.GetSize(); ++i) {
      Target& t = m_targets[i];
      if (*t.next == 0) continue;
      t.missed = true;
      t.next = t.text + t.length;
    }
  }

  bool HasTargets() const { return m_targets.GetSize() > 0; }

  // Once the paste is over: the views that did not get the whole text, and
  // among them how many did not for a reason that keeps them from receiving
  // (a view gone meanwhile is closed); each such terminal is marked in the
  // list.
  struct Missed {
    int windows = 0;
    int closed = 0;
    int refused = 0;
    int notResponding = 0;
  };
  Missed Count(TerminalList& terminals) {
    Missed m;
    for (INT_PTR i = 0; i < m_targets.GetSize(); ++i) {
      Target& t = m_targets[i];
      if (!t.missed) continue;
      ++m.windows;
      if (t.outcome == TerminalState::kReceives && !m_sys.IsWindow(t.view))
        t.outcome = TerminalState::kClosed;
      switch (t.outcome) {
        case TerminalState::kClosed: ++m.closed; break;
        case TerminalState::kRefused: ++m.refused; break;
        case TerminalState::kNotResponding: ++m.notResponding; break;
        case TerminalState::kReceives: continue;
      }
      terminals.SetState(t.record, t.outcome);
    }
    return m;
  }

private:
  struct Target {
    HWND view;
    DWORD thread;  // 0 for a window gone before the paste
    INT_PTR record;
    const WCHAR* text;
    const WCHAR* next;  // the first unit not yet posted
    std::size_t length = 0;
    bool missed = false;
    bool givenUp = false;
    bool atLineEnd = false;                            // waits for the other views to end the line
    TerminalState outcome = TerminalState::kReceives;  // why it was given up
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
      DWORD error = m_sys.GetLastError();
      if (error != ERROR_NOT_ENOUGH_QUOTA) {  // gone, refuses us, out of memory
        GiveUp(t);
        if (error == ERROR_ACCESS_DENIED) t.outcome = TerminalState::kRefused;
        if (error == ERROR_INVALID_WINDOW_HANDLE) t.outcome = TerminalState::kClosed;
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
    stalled.outcome = TerminalState::kNotResponding;
    if (stalled.thread == 0) return;
    for (INT_PTR i = 0; i < m_targets.GetSize(); ++i) {
      if (m_targets[i].thread != stalled.thread) continue;
      GiveUp(m_targets[i]);
      m_targets[i].outcome = TerminalState::kNotResponding;
    }
  }

  WinSys& m_sys;
  CArray<Target> m_targets;
  std::size_t m_length = 0;
  bool m_lineEnded = false;
};

// Every receiver is looked at first: a window that is no longer the terminal
// found gets nothing. A terminal whose typed input is still held behind a full
// queue cannot take the text after it: it stops responding, and the closing
// box counts it with those that missed the text.
void CQuorlinDlg::OnPaste() {
  if (m_paste.running) return;
  WinSys& sys = Sys();
  m_terminals.CheckClosed();
  m_terminals.DeliverHeld();
  int heldBack = 0;
  for (INT_PTR i = 0; i < m_terminals.Count(); ++i) {
    if (!m_terminals[i].holding) continue;
    m_terminals.SetState(i, TerminalState::kNotResponding);
    ++heldBack;
  }
  UpdateTitleText();
  if (m_terminals.Count() > 0 && m_terminals.ReceivingCount() == 0) {
    MessageBox(texts::kNoReceiver);
    return;
  }
  WCHAR* copy = ReadClipboardForPaste(true);
  if (copy == nullptr) return;

  // With the variables on and a token in the text, each terminal its own.
  CArray<const WCHAR*> texts;
  INT_PTR receivers = m_terminals.ReceivingCount();
  bool ownTexts = m_pasteVariables && tokens::HasToken(copy) && receivers > 0;
  bool go = true;
  if (ownTexts) {
    go = MakeOwnTexts(copy, texts) && ConfirmOwnTexts(texts);
  } else {
    for (INT_PTR i = 0; i < receivers; ++i) texts.Add(copy);
  }
  // With no receiver the text goes nowhere, and no pause is waited out.
  PasteRelay paste(sys, m_terminals, texts);
  if (go && paste.HasTargets()) RelayPaste(paste);
  if (ownTexts)
    for (INT_PTR i = 0; i < texts.GetSize(); ++i) sys.LocalFree(const_cast<WCHAR*>(texts[i]));
  sys.LocalFree(copy);

  // "&X" or the system's close stopped it: the dialog ends now.
  if (IsEnded()) return;
  PasteRelay::Missed missed = paste.Count(m_terminals);
  missed.windows += heldBack;
  missed.notResponding += heldBack;
  UpdateTitleText();
  if (missed.windows > 0) {
    char text[256];
    std::size_t n = 0;
    auto add = [&](const char* format, int count) {
      if (count == 0 || n >= sizeof text) return;
      int wrote = std::snprintf(text + n, sizeof text - n, format, count);
      if (wrote > 0) n += static_cast<std::size_t>(wrote);
    };
    add(texts::kPasteIncompleteFormat, missed.windows);
    add(texts::kPasteClosedFormat, missed.closed);
    add(texts::kPasteRefusedFormat, missed.refused);
    add(texts::kPasteNotRespondingFormat, missed.notResponding);
    MessageBox(text);
  }
  GetDlgItem(IDC_INPUT).SetFocus();
}

// What the dialog's thread and the paste's thread share. The dialog's thread
// makes it and starts the paste's thread on it; both threads use it until the
// paste's thread has ended, and only then does the dialog's thread read the
// relay's outcome or let the run go.
struct PasteRun {
  // Set by the dialog's thread before the paste's thread starts. While it
  // runs, the relay is the paste's thread's alone, but for its Length, which
  // is fixed when the relay is made and which the dialog's thread reads for
  // the bar.
  WinSys& sys;
  PasteRelay& paste;
  DWORD linePause;  // ms after each line that does not end the text; 0 for none
  // The one stop: written by the dialog's thread when the user stops the paste
  // (Escape, "&X", the system's close) or the dialog ends; read by the paste's
  // thread before each character, during a line's pause and while a full queue
  // holds a character up. Once true it stays true.
  std::atomic<bool> stop{false};
  // The progress: the UTF-16 units of the text gone out, written by the paste's
  // thread after each character, read by the dialog's thread for the bar.
  std::atomic<std::size_t> sent{0};
};

namespace {

// During a line's pause the paste's thread looks at the stop this often, so
// that a stop there takes effect at once as a user sees it.
constexpr DWORD kPauseStopLookMs = 10;

// The pause after a line; cut short by a stop.
void PauseAfterLine(PasteRun& run) {
  WinSys& sys = run.sys;
  DWORD from = sys.GetTickCount();
  for (DWORD waited = 0; waited < run.linePause && !run.stop.load();
       waited = sys.GetTickCount() - from) {
    DWORD rest = run.linePause - waited;
    sys.Sleep(rest < kPauseStopLookMs ? rest : kPauseStopLookMs);
  }
}

// The whole paste, its lines' pauses included, from a thread of its own that
// owns no window: under Wine a post costs the dialog's thread more than a
// thread without windows (measured, about a tenth). A stop takes effect
// between two characters, during a pause, or while a full queue holds the
// first unit of a character up.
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
    if (run.linePause != 0 && run.paste.EndedLine() && !run.paste.Done()) PauseAfterLine(run);
  }
  return 0;
}

}  // namespace

// Once the paste has gone on for a moment, the dialog's thread handles the
// window's messages as they come while the text goes out, pauses included:
// the window paints, the title cycles, other programs get their answers, and
// every 50 ms a bar shows the share of the text that has gone out. A stop
// takes effect between two characters, so every terminal holds the same
// beginning of the text, give or take the one character that a full queue
// held up; in a pause, every terminal holds the same whole lines.
//
// With a pause set, every terminal has a whole line before the pause starts,
// and the next line goes out after it; the last line waits for nothing.
void CQuorlinDlg::RelayPaste(PasteRelay& paste) {
  // An empty text has nothing to wait for: what is typed after it stays for after it.
  if (paste.Done()) return;
  WinSys& sys = Sys();
  PasteRun run{sys, paste, m_pasteLinePause};
  m_paste = PasteProgress();
  m_paste.running = true;
  m_paste.run = &run;
  DWORD start = sys.GetTickCount();
  DWORD shown = start;
  // How long until the bar next shows, or until the moment has passed.
  auto untilLook = [&] {
    DWORD now = sys.GetTickCount();
    DWORD since = now - start;
    if (since < relay::kPasteMomentMs) return relay::kPasteMomentMs - since;
    DWORD sinceShown = now - shown;
    return sinceShown < relay::kPasteLookMs ? relay::kPasteLookMs - sinceShown : DWORD{1};
  };
  HANDLE poster = sys.CreateThread(nullptr, 0, PostText, &run, 0, nullptr);
  if (poster == nullptr) {
    // No thread to be had: the text goes out from here, pauses included, unstoppable.
    PostText(&run);
  } else {
    DWORD woke = sys.WaitForSingleObject(poster, untilLook());
    while (woke != WAIT_OBJECT_0 && woke != WAIT_FAILED) {
      DWORD now = sys.GetTickCount();
      if (now - shown >= relay::kPasteLookMs) {
        shown = now;
        ShowPasteProgress(run.sent.load(), paste.Length());
      }
      if (!PumpWaitingMessages()) StopPaste();
      if (run.stop.load()) break;
      woke = sys.MsgWaitForMultipleObjectsEx(1, &poster, untilLook(), QS_ALLINPUT,
                                             MWMO_INPUTAVAILABLE);
    }
    sys.WaitForSingleObject(poster, INFINITE);
    sys.CloseHandle(poster);
  }
  m_paste.run = nullptr;
  HidePasteProgress();
  m_paste.running = false;
}

void CQuorlinDlg::OnPastePacing(DWORD ms) {
  m_pasteLinePause = ms;
  settings::SavePasteLinePause(Sys(), ms);
}

void CQuorlinDlg::OnPasteVariables() {
  m_pasteVariables = !m_pasteVariables;
  settings::SavePasteVariables(Sys(), m_pasteVariables);
}

void CQuorlinDlg::StopPaste() {
  if (m_paste.running) m_paste.stopped = true;
  if (m_paste.run != nullptr) m_paste.run->stop.store(true);
}
