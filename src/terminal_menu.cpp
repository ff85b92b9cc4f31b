// The menu of terminals: which of the found terminals receive what is relayed,
// the choice kept across searches, and arranging the receiving terminals.
#include "terminal_menu.h"

#include <cstdio>
#include <cstring>

#include "heap.h"
#include "quorlin_dlg.h"
#include "texts.h"

// ---------------------------------------------------------------------------
// Opening the menu

// A right-click on the body, the title strip or a control that has no menu of
// its own. The typing box shows its own edit menu and never passes it here.
void CQuorlinDlg::OnContextMenu(HWND, POINT screen) {
  if (screen.x == -1 && screen.y == -1) {  // asked for by a key
    screen = POINT{0, 0};
    ClientToScreen(&screen);
  }
  OpenTerminalMenu(screen);
}

// The context-menu key and Shift+F10, seen before any control can make its own
// menu of them; the menu opens at the dialog's top-left corner. F10 alone and
// every other system key pass.
bool CQuorlinDlg::HandleMenuKey(const MSG* pMsg) {
  UINT message = pMsg->message;
  bool repeat = (pMsg->lParam & 0x40000000) != 0;
  bool opens = false;
  if (pMsg->wParam == VK_APPS && (message == WM_KEYDOWN || message == WM_KEYUP)) {
    opens = message == WM_KEYDOWN && !repeat;
  } else if (pMsg->wParam == VK_F10 && message == WM_SYSKEYDOWN &&
             Sys().GetKeyState(VK_SHIFT) < 0) {
    m_menuKeyF10 = true;
    opens = !repeat;
  } else if (pMsg->wParam == VK_F10 && message == WM_SYSKEYUP && m_menuKeyF10) {
    m_menuKeyF10 = false;
  } else {
    return false;
  }
  if (opens) {
    POINT corner = {0, 0};
    ClientToScreen(&corner);
    OpenTerminalMenu(corner);
  }
  return true;
}

// While a paste goes out the menu does not open: the receivers must not
// change under it.
void CQuorlinDlg::OpenTerminalMenu(POINT screen) {
  if (m_paste.running) return;
  // Those left out too, so that the menu marks every terminal that has closed.
  if (m_terminals.CheckClosed(true)) UpdateTitleText();
  HMENU menu = BuildTerminalMenu();
  if (menu == nullptr) return;
  WinSys& sys = Sys();
  UINT_PTR chosen = static_cast<UINT_PTR>(
      sys.TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD,
                         screen.x, screen.y, 0, m_hWnd, nullptr));
  sys.DestroyMenu(menu);
  if (chosen != 0) OnTerminalMenuCommand(chosen);
}

// ---------------------------------------------------------------------------
// The menu's items

// Top to bottom: the terminals of the last search, then below a separator
// Quorlin's own items, "모두 받기" first, and the arranging items. Further
// items of Quorlin's go at the end, after the arranging ones.
HMENU CQuorlinDlg::BuildTerminalMenu() {
  WinSys& sys = Sys();
  HMENU menu = sys.CreatePopupMenu();
  if (menu == nullptr) return nullptr;
  AppendTerminalItems(menu);

  bool someToTakeIn =
      m_terminals.AnyLeftOut() || m_terminals.CountIn(TerminalState::kNotResponding) > 0;
  UINT someLeftOut = someToTakeIn ? MF_STRING : MF_STRING | MF_GRAYED;
  UINT someReceive = m_terminals.ReceivingCount() > 0 ? MF_STRING : MF_STRING | MF_GRAYED;
  sys.AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
  sys.AppendMenuA(menu, someLeftOut, ID_ALL_RECEIVE, texts::kMenuAllReceive);
  AppendChooseItems(menu);
  sys.AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
  sys.AppendMenuA(menu, someReceive, ID_TILE, texts::kMenuTile);
  sys.AppendMenuA(menu, someReceive, ID_BRING_TO_FRONT, texts::kMenuBringToFront);
  sys.AppendMenuA(menu, someReceive, ID_FLASH, texts::kMenuFlash);
  sys.AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
  AppendTypingItems(menu);
  return menu;
}

// One item for each terminal, in search order, named as its frame's caption
// reads now and ticked while it receives; one that cannot receive says why
// after its title, greyed when choosing it can do nothing (closed, refused).
// Or one greyed line that says why there is none.
void CQuorlinDlg::AppendTerminalItems(HMENU menu) {
  WinSys& sys = Sys();
  INT_PTR count = m_terminals.Count();
  if (count == 0) {
    sys.AppendMenuA(menu, MF_STRING | MF_GRAYED, 0,
                    m_terminals.Searched() ? texts::kMenuNoneFound : texts::kMenuNotSearched);
    return;
  }
  INT_PTR listed = count < ID_TERMINAL_LAST - ID_TERMINAL_FIRST + 1
                       ? count
                       : ID_TERMINAL_LAST - ID_TERMINAL_FIRST + 1;
  auto isLead = [&sys](unsigned char b) { return sys.IsDBCSLeadByte(b) != FALSE; };
  for (INT_PTR i = 0; i < listed; ++i) {
    char title[256];
    m_terminals.TitleOf(i, title, sizeof title);
    char label[menu::kLabelSize + sizeof texts::kMenuNotResponding];
    menu::ItemLabel(title[0] != 0 ? title : texts::kMenuUntitled, texts::kMenuEllipsis, isLead,
                    label);
    const TerminalRecord& t = m_terminals[i];
    const char* why = nullptr;
    UINT state = t.Receives() ? MF_CHECKED : MF_UNCHECKED;
    switch (t.state) {
      case TerminalState::kReceives: break;
      case TerminalState::kClosed: why = texts::kMenuClosed; break;
      case TerminalState::kRefused: why = texts::kMenuRefused; break;
      case TerminalState::kNotResponding: why = texts::kMenuNotResponding; break;
    }
    if (t.state == TerminalState::kClosed || t.state == TerminalState::kRefused) state |= MF_GRAYED;
    if (why != nullptr) {
      std::size_t at = std::strlen(label);
      std::snprintf(label + at, sizeof label - at, "%s", why);
    }
    sys.AppendMenuA(menu, MF_STRING | state, static_cast<UINT_PTR>(ID_TERMINAL_FIRST + i), label);
  }
  // Those the menu has no room for are still chosen by title.
  if (listed < count) {
    char more[32];
    std::snprintf(more, sizeof more, texts::kMenuMoreFormat, static_cast<int>(count - listed));
    sys.AppendMenuA(menu, MF_STRING | MF_GRAYED, 0, more);
  }
}

void CQuorlinDlg::OnTerminalMenuCommand(UINT_PTR id) {
  if (id >= ID_TERMINAL_FIRST && id <= ID_TERMINAL_LAST) {
    FlipReceiving(static_cast<INT_PTR>(id - ID_TERMINAL_FIRST));
    return;
  }
  if (id >= ID_GROUP_FIRST && id <= ID_GROUP_DELETE_LAST) {
    OnGroupCommand(id);
    return;
  }
  switch (id) {
    case ID_ALL_RECEIVE: OnAllReceive(); break;
    case ID_TILE: OnTile(); break;
    case ID_BRING_TO_FRONT: OnBringToFront(); break;
    case ID_FLASH: OnFlash(); break;
    case ID_PASSWORD_LINE: OnPasswordLine(); break;
    case ID_CHOOSE_BY_TITLE: OnChooseByTitle(); break;
    case ID_PASTE_VARIABLES: OnPasteVariables(); break;
    default: OnTypingCommand(id); break;
  }
}

// ---------------------------------------------------------------------------
// Who receives

// A terminal that stopped responding is taken in again: it gets what is typed
// from then on. One closed or refused stays as it is.
void CQuorlinDlg::FlipReceiving(INT_PTR index) {
  if (index < 0 || index >= m_terminals.Count()) return;
  const TerminalRecord& t = m_terminals[index];
  if (t.state == TerminalState::kClosed || t.state == TerminalState::kRefused) return;
  m_terminals.SetLeftOut(index, t.Receives());
  UpdateTitleText();
}

void CQuorlinDlg::OnAllReceive() {
  m_terminals.TakeAllIn();
  UpdateTitleText();
}

// ---------------------------------------------------------------------------
// Arranging the receiving terminals
//
// Every request to a terminal's window is posted to its thread, so that a
// terminal that does not answer holds nothing up, and none activates a
// terminal: the keyboard focus stays in Quorlin.

// A near-square grid over the work area of the monitor that holds Quorlin, in
// search order. Minimised and maximised frames are restored first; hidden
// ones and those that are gone take no cell.
void CQuorlinDlg::OnTile() {
  WinSys& sys = Sys();
  if (m_terminals.CheckClosed()) UpdateTitleText();
  MONITORINFO monitor = {};
  monitor.cbSize = sizeof monitor;
  if (!sys.GetMonitorInfoA(sys.MonitorFromWindow(m_hWnd, MONITOR_DEFAULTTONEAREST), &monitor))
    return;
  CArray<HWND, HWND> frames;
  for (const TerminalRecord& t : m_terminals)
    if (t.Receives() && TerminalList::IsTerminalFrame(sys, t.Frame()) &&
        sys.IsWindowVisible(t.Frame()))
      frames.Add(t.Frame());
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
void CQuorlinDlg::OnBringToFront() {
  WinSys& sys = Sys();
  if (m_terminals.CheckClosed()) UpdateTitleText();
  for (INT_PTR i = m_terminals.Count() - 1; i >= 0; --i) {
    HWND frame = m_terminals[i].Frame();
    if (m_terminals[i].Receives() && TerminalList::IsTerminalFrame(sys, frame))
      sys.SetWindowPos(frame, HWND_TOP, 0, 0, 0, 0,
                       SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_ASYNCWINDOWPOS);
  }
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
void CQuorlinDlg::OnFlash() {
  WinSys& sys = Sys();
  if (m_terminals.CheckClosed()) UpdateTitleText();
  CArray<FlashRun*> runs;
  for (INT_PTR i = 0; i < m_terminals.Count(); ++i) {
    HWND frame = m_terminals[i].Frame();
    if (!m_terminals[i].Receives() || !TerminalList::IsTerminalFrame(sys, frame)) continue;
    DWORD thread = sys.GetWindowThreadProcessId(frame, nullptr);
    INT_PTR k = 0;
    while (k < runs.GetSize() && runs[k]->thread != thread) ++k;
    if (k == runs.GetSize()) {
      FlashRun* run = MakeOrNull<FlashRun>(sys, thread);
      if (run == nullptr || runs.Add(run) < 0) {
        Unmake(run);
        continue;
      }
    }
    runs[k]->frames.Add(frame);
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
void CQuorlinDlg::KeepAbove() {
  if (m_alwaysOnTop)
    SetWindowPos(HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}
