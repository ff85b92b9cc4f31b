// Arranging the receiving terminals: tiling, bringing them to the front,
// flashing them.
//
// Every request to a terminal's window is posted to its thread, or made from
// a thread of Quorlin's own, so that a terminal that does not answer holds
// nothing up, and none activates a terminal: the keyboard focus stays in
// Quorlin. Each command takes its terminals once, before it acts.
#include "base/heap.h"
#include "base/resource.h"
#include "menu/menu_layout.h"
#include "menu/terminal_menu.h"

// A frame that is gone, or whose handle the system has since given to a
// window of another program, is no terminal now.
void TerminalMenu::TakeFrames(CArray<TerminalKey>& frames) {
  if (m_terminals.CheckClosed()) m_title.Update();
  frames.RemoveAll();
  for (const TerminalRecord& t : m_terminals)
    if (t.Receives() && m_terminals.IsStillTerminal(t.id.key) && frames.Add(t.id.key) < 0) return;
}

// A near-square grid over the work area of the monitor that holds Quorlin, in
// search order. Minimised and maximised frames are restored first; hidden
// ones and those that are gone take no cell.
void TerminalMenu::OnTile() {
  WinSys& sys = m_dialog.Sys();
  CArray<TerminalKey> taken;
  TakeFrames(taken);
  MONITORINFO monitor = {};
  monitor.cbSize = sizeof monitor;
  if (!sys.GetMonitorInfoA(sys.MonitorFromWindow(m_dialog.m_hWnd, MONITOR_DEFAULTTONEAREST),
                           &monitor))
    return;
  CArray<HWND, HWND> frames;
  for (INT_PTR i = 0; i < taken.GetSize(); ++i)
    if (sys.IsWindowVisible(taken[i].frame)) frames.Add(taken[i].frame);
  menu::Grid grid = menu::GridFor(static_cast<int>(frames.GetSize()));
  for (INT_PTR i = 0; i < frames.GetSize(); ++i) {
    WINDOWPLACEMENT placement = {};
    placement.length = sizeof placement;
    if (sys.GetWindowPlacement(frames[i], &placement) &&
        (placement.showCmd == SW_SHOWMINIMIZED || placement.showCmd == SW_SHOWMAXIMIZED))
      sys.ShowWindowAsync(frames[i], SW_SHOWNOACTIVATE);
    RECT cell = menu::GridCell(monitor.rcWork, grid, static_cast<int>(i));
    sys.SetWindowPos(frames[i], nullptr, cell.left, cell.top, cell.right - cell.left,
                     cell.bottom - cell.top, SWP_NOZORDER | SWP_NOACTIVATE | SWP_ASYNCWINDOWPOS);
  }
  KeepAbove();
}

// Raised last to first, so that the first found tends to end on top: each
// terminal's thread moves its own frame when it takes the request.
void TerminalMenu::OnBringToFront() {
  WinSys& sys = m_dialog.Sys();
  CArray<TerminalKey> frames;
  TakeFrames(frames);
  for (INT_PTR i = frames.GetSize() - 1; i >= 0; --i)
    sys.SetWindowPos(frames[i].frame, HWND_TOP, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_ASYNCWINDOWPOS);
  KeepAbove();
}

namespace {

// The frames of one terminal program's thread, which its flashing thread owns
// and frees.
struct FlashRun {
  FlashRun(WinSys& s, DWORD t) : sys(s), thread(t) {}

  WinSys& sys;
  DWORD thread;
  CArray<HWND, HWND> frames;
};

// The system's flash of a minimised window waits for the window's thread: a
// terminal that does not answer holds up only the thread that flashes its
// own frames.
DWORD WINAPI FlashFrames(LPVOID parameter) {
  FlashRun* run = static_cast<FlashRun*>(parameter);
  for (INT_PTR i = 0; i < run->frames.GetSize(); ++i) {
    FLASHWINFO flash = {};
    flash.cbSize = sizeof flash;
    flash.hwnd = run->frames[i];
    flash.dwFlags = FLASHW_ALL;
    flash.uCount = menu::kFlashCount;
    run->sys.FlashWindowEx(&flash);
  }
  Unmake(run);
  return 0;
}

}  // namespace

// Each terminal program's frames flash from a thread of Quorlin's own, in
// search order, one thread for the frames of each terminal thread, which
// nobody waits for: the dialog goes on at once. A frame whose thread cannot
// be had is not flashed.
void TerminalMenu::OnFlash() {
  WinSys& sys = m_dialog.Sys();
  CArray<TerminalKey> frames;
  TakeFrames(frames);
  CArray<FlashRun*> runs;
  for (INT_PTR i = 0; i < frames.GetSize(); ++i) {
    DWORD thread = frames[i].thread;
    INT_PTR k = 0;
    while (k < runs.GetSize() && runs[k]->thread != thread) ++k;
    if (k == runs.GetSize()) {
      FlashRun* run = MakeOrNull<FlashRun>(sys, thread);
      if (run == nullptr || runs.Add(run) < 0) {
        Unmake(run);
        continue;
      }
    }
    runs[k]->frames.Add(frames[i].frame);
  }
  for (INT_PTR k = 0; k < runs.GetSize(); ++k) {
    HANDLE flasher = sys.CreateThread(nullptr, 0, FlashFrames, runs[k], 0, nullptr);
    if (flasher != nullptr)
      sys.CloseHandle(flasher);
    else
      Unmake(runs[k]);
  }
  KeepAbove();
}

// While "항상위" is ticked Quorlin stays above the terminals it has moved.
void TerminalMenu::KeepAbove() {
  if (m_dialog.GetDlgItem(IDC_ALWAYS_ON_TOP).SendMessage(BM_GETCHECK) == BST_CHECKED)
    m_dialog.SetWindowPos(HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}
