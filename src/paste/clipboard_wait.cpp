// The paste's read of the clipboard, which may wait on another program.
#include "base/resource.h"
#include "base/texts.h"
#include "paste/clipboard_holder.h"
#include "paste/clipboard_text.h"
#include "paste/paste.h"

namespace {

// For a moment nothing is handled, as in a short paste, so that input waiting
// behind the click comes after the text; then the window's messages are
// handled as they come, and every so often the wait looks whether it is to stop.
constexpr DWORD kReadMomentMs = 200;
constexpr DWORD kReadLookMs = 50;

}  // namespace

// The clipboard's text for "&Paste", read by a thread of its own: the program
// that copied it may have promised the text and give it late or never, and
// the window must not stand still meanwhile. Escape, "&X" and the system's
// close stop the wait at once. When the text has not come within 5 s the
// paste gives up. The clipboard is let go before any box, so that other
// programs can use it while the user reads, unless its owner still holds the
// read up: then the box names that program.
//
// During the wait the title's look may mark terminals closed and other
// programs' messages reach the dialog; the busy state keeps every button, the
// menu and typed input from acting. The paste has taken no terminal yet: it
// takes them once the text is in hand.
WCHAR* Paste::ReadClipboard(bool showFailures) {
  WinSys& sys = m_dialog.Sys();
  HANDLE reader = nullptr;
  ClipboardRead* read = ClipboardRead::Start(sys, m_dialog.m_hWnd, reader);
  if (read == nullptr) {
    if (showFailures) m_dialog.MessageBox(texts::kClipboardDataFailed);
    return nullptr;
  }
  bool over = true;
  if (reader != nullptr) {
    DWORD start = sys.GetTickCount();
    DWORD woke = sys.WaitForSingleObject(reader, kReadMomentMs);
    while (woke != WAIT_OBJECT_0 && woke != WAIT_FAILED) {
      DWORD waited = sys.GetTickCount() - start;
      if (waited >= ClipboardRead::kGiveUpMs || !m_dialog.PumpWaitingMessages() || m_busy.Stopped())
        break;
      DWORD rest = ClipboardRead::kGiveUpMs - waited;
      woke = sys.MsgWaitForMultipleObjectsEx(1, &reader, rest < kReadLookMs ? rest : kReadLookMs,
                                             QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    }
    over = woke == WAIT_OBJECT_0;
    // Left waiting, the thread lets the clipboard and the read go when the
    // system's wait is over.
    sys.CloseHandle(reader);
  }
  ClipboardRead::Outcome outcome = over ? read->Result() : ClipboardRead::kReading;
  bool held = !over && read->HoldsClipboard();
  WCHAR* text = outcome == ClipboardRead::kText ? read->TakeText() : nullptr;
  read->Release();
  // Stopped by Escape, "&X" or the system's close: nothing goes out, and
  // what is typed next does.
  if (m_dialog.IsEnded() || m_busy.Stopped()) {
    if (text != nullptr) sys.LocalFree(text);
    if (!m_dialog.IsEnded()) m_dialog.GetDlgItem(IDC_INPUT).SetFocus();
    return nullptr;
  }
  if (!showFailures || text != nullptr) return text;
  char box[512];
  ClipboardGaveUpText(sys, held, box, sizeof box);
  m_dialog.MessageBox(outcome == ClipboardRead::kOpenFailed ? texts::kClipboardOpenFailed : box);
  return text;
}
