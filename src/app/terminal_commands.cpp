// Closing the terminals.
#include "app/quorlin_dlg.h"
#include "base/resource.h"
#include "base/texts.h"

namespace {

// The close command's pause before each message, and how long it waits for
// a terminal to handle one.
constexpr DWORD kClosePauseMs = 100;
constexpr UINT kCloseSendTimeoutMs = 5000;

}  // namespace

// One pass for each receiving terminal, to the frame it was found in, in the
// order of the search, taken once before the first: while a terminal is sent
// its messages, other programs' messages reach the dialog, and the busy state
// keeps them from starting a search or anything else. A frame that is gone,
// or whose handle the system has since given to a window of another program,
// is no terminal now: its pass, with its pauses, is left out.
//
// A type without views is a program such as PuTTY, which asks the user before
// it closes: each receiving frame is asked to close, in list order, and
// nobody waits for the answers, so the terminals put their questions while
// Quorlin goes on.
void CQuorlinDlg::OnCloseTargets() {
  if (!m_busy.TakesCommands()) return;
  const TerminalType* type = m_search.Active();
  if (type == nullptr) {
    AfxMessageBox(texts::kCloseWrongType);
    return;
  }
  if (m_terminals.CheckClosed()) m_title.Update();
  if (m_terminals.Count() == 0) {
    AfxMessageBox(texts::kCloseNothingFound);
    return;
  }
  if (m_terminals.ReceivingCount() == 0) {
    AfxMessageBox(texts::kNoReceiver);
    return;
  }
  CArray<TerminalId> taken;
  m_terminals.TakeReceivers(taken);
  if (type->ViewCount() == 0) {
    for (INT_PTR i = 0; i < taken.GetSize(); ++i)
      if (m_terminals.IsStillTerminal(taken[i].key))
        Sys().PostMessageA(taken[i].key.frame, WM_CLOSE, 0, 0);
    return;
  }
  m_busy.Begin(Busy::Activity::kClosing);
  for (INT_PTR i = 0; i < taken.GetSize(); ++i)
    if (m_terminals.IsStillTerminal(taken[i].key)) CloseTerminal(taken[i].key.frame);
  m_busy.End();
}

// A terminal that does not answer within the time limit is given up. Its
// WM_DESTROY still reaches it when it wakes, as the system delivers a message
// whose send timed out; WM_CLOSE is posted to come after it, so that the
// terminal handles both and is not left half torn down.
void CQuorlinDlg::CloseTerminal(HWND frame) {
  WinSys& sys = Sys();
  DWORD_PTR ignored = 0;
  sys.Sleep(kClosePauseMs);
  bool answered = sys.SendMessageTimeoutA(frame, WM_DESTROY, 0, 0, SMTO_ABORTIFHUNG,
                                          kCloseSendTimeoutMs, &ignored) != 0;
  sys.Sleep(kClosePauseMs);
  if (answered)
    sys.SendMessageTimeoutA(frame, WM_CLOSE, 0, 0, SMTO_ABORTIFHUNG, kCloseSendTimeoutMs, &ignored);
  else
    sys.PostMessageA(frame, WM_CLOSE, 0, 0);
}
