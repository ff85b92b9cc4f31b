// The paste's read of the clipboard, which may wait on another program.
#include "clipboard_holder.h"
#include "clipboard_text.h"
#include "quorlin_dlg.h"
#include "relay.h"
#include "texts.h"

// The clipboard's text for "&Paste", read by a thread of its own: the program
// that copied it may have promised the text and give it late or never, and
// the window must not stand still meanwhile. For a moment nothing is handled,
// as in a short paste, so that input waiting behind the click comes after the
// text; then the window's messages are handled as they come, as while a long
// paste goes out: Escape, "&X" and the system's close stop the wait at once,
// and the other buttons do nothing. When the text has not come within 5 s the
// paste gives up. The clipboard is let go before any box, so that other
// programs can use it while the user reads, unless its owner still holds the
// read up: then the box names that program. Null when there is nothing to
// paste, its box shown if any.
WCHAR* CQuorlinDlg::ReadClipboardForPaste(bool showFailures) {
  WinSys& sys = Sys();
  HANDLE reader = nullptr;
  ClipboardRead* read = ClipboardRead::Start(sys, m_hWnd, reader);
  if (read == nullptr) {
    if (showFailures) MessageBox(texts::kClipboardDataFailed);
    return nullptr;
  }
  bool over = true;
  if (reader != nullptr) {
    m_paste = PasteProgress();
    m_paste.running = true;
    DWORD start = sys.GetTickCount();
    DWORD woke = sys.WaitForSingleObject(reader, relay::kPasteMomentMs);
    while (woke != WAIT_OBJECT_0 && woke != WAIT_FAILED) {
      DWORD waited = sys.GetTickCount() - start;
      if (waited >= ClipboardRead::kGiveUpMs || !PumpWaitingMessages() || m_paste.stopped) break;
      // It looks every 50 ms, as the paste does, whether it is to stop.
      DWORD rest = ClipboardRead::kGiveUpMs - waited;
      woke = sys.MsgWaitForMultipleObjectsEx(
          1, &reader, rest < relay::kPasteLookMs ? rest : relay::kPasteLookMs, QS_ALLINPUT,
          MWMO_INPUTAVAILABLE);
    }
    m_paste.running = false;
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
  if (IsEnded() || m_paste.stopped) {
    if (text != nullptr) sys.LocalFree(text);
    if (!IsEnded()) GetDlgItem(IDC_INPUT).SetFocus();
    return nullptr;
  }
  if (!showFailures || text != nullptr) return text;
  char box[512];
  ClipboardGaveUpText(sys, held, box, sizeof box);
  MessageBox(outcome == ClipboardRead::kOpenFailed ? texts::kClipboardOpenFailed : box);
  return text;
}
