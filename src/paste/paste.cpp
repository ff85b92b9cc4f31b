// The paste: the clipboard's text typed into every receiving terminal.
#include "paste/paste.h"

#include <atomic>
#include <cstdio>

#include "base/layout.h"
#include "base/resource.h"
#include "base/texts.h"
#include "paste/paste_relay.h"
#include "paste/paste_tokens.h"

namespace {

// A paste that goes on for longer than a moment handles the window's messages
// between characters and while a full queue holds one up, as often as the
// title changes colour, so that the window paints, answers other programs and
// can be told to stop. A shorter one shows nothing.
constexpr DWORD kPasteMomentMs = 200;
constexpr DWORD kPasteLookMs = 50;

// The part of the bar that stands for the share of the text gone out.
RECT BarFill(RECT bar, std::size_t sent, std::size_t length) {
  unsigned long long width = static_cast<unsigned long long>(bar.right - bar.left);
  bar.right = bar.left + static_cast<LONG>(length == 0 ? 0 : width * sent / length);
  return bar;
}

}  // namespace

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

void Paste::OnPaste() {
  int heldBack = 0;
  if (!MayBegin(heldBack)) return;
  m_busy.Begin(Busy::Activity::kReadingClipboard);
  WCHAR* copy = ReadClipboard(true);
  PasteOutcome outcome;
  if (copy != nullptr) {
    outcome = Type(copy, StoredOptions());
    m_dialog.Sys().LocalFree(copy);
  }
  m_busy.End();
  if (copy != nullptr) Finish(outcome, heldBack);
}

void Paste::PasteText(const WCHAR* text) {
  int heldBack = 0;
  if (!MayBegin(heldBack)) return;
  m_busy.Begin(Busy::Activity::kPasting);
  PasteOutcome outcome = Type(text, StoredOptions());
  m_busy.End();
  Finish(outcome, heldBack);
}

// Every receiver is looked at first: a window that is no longer the terminal
// found gets nothing. A terminal whose typed input is still held behind a full
// queue cannot take the text after it: it stops responding, and the closing
// box counts it with those that missed the text.
bool Paste::MayBegin(int& heldBack) {
  if (!m_busy.TakesCommands()) return false;
  m_terminals.CheckClosed();
  heldBack = m_typing.GiveUpHeld();
  if (m_terminals.Count() > 0 && m_terminals.ReceivingCount() == 0) {
    m_dialog.MessageBox(texts::kNoReceiver);
    return false;
  }
  return true;
}

void Paste::Finish(const PasteOutcome& outcome, int heldBack) {
  // "&X" or the system's close stopped it: the dialog ends now.
  if (m_dialog.IsEnded()) return;
  m_title.Update();
  ShowMissed(outcome.windows + heldBack, outcome.closed, outcome.refused,
             outcome.notResponding + heldBack);
  m_dialog.GetDlgItem(IDC_INPUT).SetFocus();
}

PasteOptions Paste::StoredOptions() const {
  PasteOptions options;
  options.linePause = m_settings.PasteLinePause();
  options.variables = m_settings.PasteVariables();
  options.confirm = m_settings.PasteConfirm();
  return options;
}

// The terminals are taken once, here: the preview shows each its own text,
// and each gets exactly that text or, closed meanwhile, nothing.
PasteOutcome Paste::Type(const WCHAR* text, const PasteOptions& options) {
  WinSys& sys = m_dialog.Sys();
  PasteOutcome outcome;
  CArray<TerminalId> taken;
  m_terminals.TakeReceivers(taken);
  outcome.taken = static_cast<int>(taken.GetSize());
  CArray<const WCHAR*> texts;
  bool ownTexts = options.variables && tokens::HasToken(text) && taken.GetSize() > 0;
  // The second look: a text of more than one line to some receiver.
  const WCHAR* firsts[3] = {};
  int lines = options.confirm && taken.GetSize() > 0 ? LinesOf(text, firsts) : 0;
  bool asks = lines > 1;
  bool go = true;
  if (ownTexts) {
    CArray<Title> titles;
    go = MakeOwnTexts(text, taken, texts, titles);
    if (go && (options.preview || asks)) {
      m_busy.Become(Busy::Activity::kPreviewing);
      go = ConfirmOwnTexts(texts, titles, asks ? lines : 0);
    }
  } else {
    if (asks) {
      m_busy.Become(Busy::Activity::kPreviewing);
      go = ConfirmLines(firsts, lines, static_cast<int>(taken.GetSize()));
    }
    for (INT_PTR i = 0; i < taken.GetSize(); ++i) texts.Add(text);
  }
  if (go) {
    // With no receiver the text goes nowhere, and no pause is waited out.
    PasteRelay relay(sys, m_terminals, taken, texts);
    if (relay.HasTargets()) Relay(relay, options.linePause);
    PasteRelay::Missed missed = relay.GiveOutcomes(m_terminals);
    outcome.windows = missed.windows;
    outcome.closed = missed.closed;
    outcome.refused = missed.refused;
    outcome.notResponding = missed.notResponding;
    outcome.sent = true;
  }
  outcome.stopped = m_busy.Stopped();
  if (ownTexts)
    for (INT_PTR i = 0; i < texts.GetSize(); ++i) sys.LocalFree(const_cast<WCHAR*>(texts[i]));
  return outcome;
}

void Paste::ShowMissed(int windows, int closed, int refused, int notResponding) {
  if (windows == 0) return;
  char text[256];
  std::size_t n = 0;
  auto add = [&](const char* format, int count) {
    if (count == 0 || n >= sizeof text) return;
    int wrote = std::snprintf(text + n, sizeof text - n, format, count);
    if (wrote > 0) n += static_cast<std::size_t>(wrote);
  };
  add(texts::kPasteIncompleteFormat, windows);
  add(texts::kPasteClosedFormat, closed);
  add(texts::kPasteRefusedFormat, refused);
  add(texts::kPasteNotRespondingFormat, notResponding);
  m_dialog.MessageBox(text);
}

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
// During this loop the title's look may mark terminals closed, and other
// programs' messages may reach the dialog; the busy state keeps every button,
// the menu and typed input from acting, so nothing starts a search or another
// operation. The relay holds its terminals by identity: what changes in the
// list changes nothing of what goes out, and the outcomes go back by identity
// once the thread has ended.
//
// With a pause set, every terminal has a whole line before the pause starts,
// and the next line goes out after it; the last line waits for nothing.
void Paste::Relay(PasteRelay& relay, DWORD linePause) {
  // An empty text has nothing to wait for: what is typed after it stays for after it.
  if (relay.Done()) return;
  WinSys& sys = m_dialog.Sys();
  m_busy.Become(Busy::Activity::kPasting);
  PasteRun run{sys, relay, linePause};
  if (m_busy.Stopped()) run.stop.store(true);
  m_run = &run;
  m_barShown = false;
  m_barSent = 0;
  m_barLength = 0;
  DWORD start = sys.GetTickCount();
  DWORD shown = start;
  // How long until the bar next shows, or until the moment has passed.
  auto untilLook = [&] {
    DWORD now = sys.GetTickCount();
    DWORD since = now - start;
    if (since < kPasteMomentMs) return kPasteMomentMs - since;
    DWORD sinceShown = now - shown;
    return sinceShown < kPasteLookMs ? kPasteLookMs - sinceShown : DWORD{1};
  };
  HANDLE poster = sys.CreateThread(nullptr, 0, PostText, &run, 0, nullptr);
  if (poster == nullptr) {
    // No thread to be had: the text goes out from here, pauses included, unstoppable.
    PostText(&run);
  } else {
    DWORD woke = sys.WaitForSingleObject(poster, untilLook());
    while (woke != WAIT_OBJECT_0 && woke != WAIT_FAILED) {
      DWORD now = sys.GetTickCount();
      if (now - shown >= kPasteLookMs) {
        shown = now;
        ShowProgress(run.sent.load(), relay.Length());
      }
      if (!m_dialog.PumpWaitingMessages()) Stop();
      if (run.stop.load()) break;
      woke = sys.MsgWaitForMultipleObjectsEx(1, &poster, untilLook(), QS_ALLINPUT,
                                             MWMO_INPUTAVAILABLE);
    }
    sys.WaitForSingleObject(poster, INFINITE);
    sys.CloseHandle(poster);
  }
  m_run = nullptr;
  HideProgress();
}

void Paste::Stop() {
  m_busy.Stop();
  if (m_run != nullptr) m_run->stop.store(true);
}

// ---------------------------------------------------------------------------
// The bar

// As thick as the etched edge at the window's DPI.
RECT Paste::BarRect() const {
  UINT dpi = dpi::OfWindow(m_dialog.Sys(), m_dialog.m_hWnd);
  RECT r = layout::FrameRect(m_dialog, dpi);
  r.top = r.bottom - layout::EtchedEdge(dpi);
  return r;
}

// In the highlight colour, below every control whatever the font.
void Paste::PaintBar(CDC& dc) const {
  if (!m_barShown) return;
  RECT fill = BarFill(BarRect(), m_barSent, m_barLength);
  if (fill.right > fill.left) dc.FillRect(&fill, m_dialog.Sys().GetSysColorBrush(COLOR_HIGHLIGHT));
}

// Only the bar is painted again, and only when its fill grows by a pixel.
void Paste::ShowProgress(std::size_t sent, std::size_t length) {
  RECT bar = BarRect();
  RECT before = BarFill(bar, m_barSent, m_barLength);
  RECT after = BarFill(bar, sent, length);
  bool first = !m_barShown;
  m_barShown = true;
  m_barSent = sent;
  m_barLength = length;
  if (first || after.right != before.right) m_dialog.InvalidateRect(&bar, FALSE);
}

void Paste::HideProgress() {
  if (!m_barShown) return;
  m_barShown = false;
  RECT bar = BarRect();
  m_dialog.InvalidateRect(&bar, TRUE);
}
