// The menu of terminals: which of the found terminals receive what is relayed,
// the choice kept across searches, and arranging the receiving terminals.
#include "menu/terminal_menu.h"

#include <cstdio>
#include <cstring>

#include "base/heap.h"
#include "base/resource.h"
#include "base/text.h"
#include "base/texts.h"
#include "menu/menu_layout.h"

// ---------------------------------------------------------------------------
// Opening the menu

// A right-click on the body, the title strip or a control that has no menu of
// its own. The typing box shows its own edit menu and never passes it here.
void TerminalMenu::OnContextMenu(HWND, POINT screen) {
  if (screen.x == -1 && screen.y == -1) {  // asked for by a key
    screen = POINT{0, 0};
    m_dialog.ClientToScreen(&screen);
  }
  Open(screen);
}

// The context-menu key and Shift+F10, seen before any control can make its own
// menu of them; the menu opens at the dialog's top-left corner. F10 alone and
// every other system key pass.
bool TerminalMenu::HandleMenuKey(const MSG* msg) {
  UINT message = msg->message;
  bool repeat = (msg->lParam & 0x40000000) != 0;
  bool opens = false;
  if (msg->wParam == VK_APPS && (message == WM_KEYDOWN || message == WM_KEYUP)) {
    opens = message == WM_KEYDOWN && !repeat;
  } else if (msg->wParam == VK_F10 && message == WM_SYSKEYDOWN &&
             m_dialog.Sys().GetKeyState(VK_SHIFT) < 0) {
    m_menuKeyF10 = true;
    opens = !repeat;
  } else if (msg->wParam == VK_F10 && message == WM_SYSKEYUP && m_menuKeyF10) {
    m_menuKeyF10 = false;
  } else {
    return false;
  }
  if (opens) {
    POINT corner = {0, 0};
    m_dialog.ClientToScreen(&corner);
    Open(corner);
  }
  return true;
}

// While an operation runs the menu does not open.
void TerminalMenu::Open(POINT screen) {
  if (!m_busy.TakesCommands()) return;
  // Those left out too, so that the menu marks every terminal that has closed.
  if (m_terminals.CheckClosed(true)) m_title.Update();
  HMENU menu = Build();
  if (menu == nullptr) return;
  WinSys& sys = m_dialog.Sys();
  UINT_PTR chosen = static_cast<UINT_PTR>(
      sys.TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD,
                         screen.x, screen.y, 0, m_dialog.m_hWnd, nullptr));
  sys.DestroyMenu(menu);
  if (chosen != 0) OnCommand(chosen);
}

// ---------------------------------------------------------------------------
// The menu's items

// Top to bottom: the terminals of the last search, then below a separator
// Quorlin's own items, "모두 받기" first, and the arranging items. Further
// items of Quorlin's go at the end, after the arranging ones.
HMENU TerminalMenu::Build() {
  WinSys& sys = m_dialog.Sys();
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
  AppendCommandItems(menu);
  AppendTypingItems(menu);
  AppendTypeItems(menu);
  return menu;
}

// One radio item a type, by its label, the type in force checked.
void TerminalMenu::AppendTypeItems(HMENU menu) {
  WinSys& sys = m_dialog.Sys();
  HMENU types = sys.CreatePopupMenu();
  if (types == nullptr) return;
  int active = m_search.ActiveType();
  const TerminalTypes& all = m_search.Types();
  WCHAR ellipsis[8];
  text::Widen(sys, texts::kMenuEllipsis, ellipsis, 8);
  for (int i = 0; i < all.Count() && ID_TYPE_FIRST + i <= ID_TYPE_LAST; ++i) {
    WCHAR name[TerminalType::kLabelSize];
    text::Widen(sys, all.At(i)->Label(), name, static_cast<int>(TerminalType::kLabelSize));
    WCHAR label[menu::kLabelSize];
    menu::ItemLabel(name, ellipsis, label);
    UINT state = i == active ? MF_CHECKED : MF_UNCHECKED;
    sys.AppendMenuW(types, MF_STRING | MFT_RADIOCHECK | state,
                    static_cast<UINT_PTR>(ID_TYPE_FIRST + i), label);
  }
  sys.AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(types), texts::kMenuTerminalType);
}

// One item for each terminal, in search order, named as its frame's caption
// reads now and ticked while it receives; one that cannot receive says why
// after its title, greyed when choosing it can do nothing (closed, refused).
// Or one greyed line that says why there is none.
void TerminalMenu::AppendTerminalItems(HMENU menu) {
  WinSys& sys = m_dialog.Sys();
  INT_PTR count = m_terminals.Count();
  if (count == 0) {
    sys.AppendMenuA(menu, MF_STRING | MF_GRAYED, 0,
                    m_terminals.Searched() ? texts::kMenuNoneFound : texts::kMenuNotSearched);
    return;
  }
  INT_PTR listed = count < ID_TERMINAL_LAST - ID_TERMINAL_FIRST + 1
                       ? count
                       : ID_TERMINAL_LAST - ID_TERMINAL_FIRST + 1;
  WCHAR ellipsis[8];
  text::Widen(sys, texts::kMenuEllipsis, ellipsis, 8);
  WCHAR untitled[32];
  text::Widen(sys, texts::kMenuUntitled, untitled, 32);
  for (INT_PTR i = 0; i < listed; ++i) {
    const WCHAR* title = m_terminals.TitleOf(i);
    WCHAR label[menu::kLabelSize + sizeof texts::kMenuNotResponding];
    menu::ItemLabel(title[0] != 0 ? title : untitled, ellipsis, label);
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
      std::size_t at = 0;
      while (label[at] != 0) ++at;
      text::Widen(sys, why, label + at, static_cast<int>(sizeof label / sizeof label[0] - at));
    }
    sys.AppendMenuW(menu, MF_STRING | state, static_cast<UINT_PTR>(ID_TERMINAL_FIRST + i), label);
  }
  // Those the menu has no room for are still chosen by title.
  if (listed < count) {
    char more[32];
    std::snprintf(more, sizeof more, texts::kMenuMoreFormat, static_cast<int>(count - listed));
    sys.AppendMenuA(menu, MF_STRING | MF_GRAYED, 0, more);
  }
}

void TerminalMenu::OnCommand(UINT_PTR id) {
  if (id >= ID_TERMINAL_FIRST && id <= ID_TERMINAL_LAST) {
    FlipReceiving(static_cast<INT_PTR>(id - ID_TERMINAL_FIRST));
    return;
  }
  if (id >= ID_GROUP_FIRST && id <= ID_GROUP_DELETE_LAST) {
    OnGroupCommand(id);
    return;
  }
  if (id >= ID_COMMAND_FIRST && id <= ID_COMMAND_DELETE_LAST) {
    OnCommandsCommand(id);
    return;
  }
  if (id >= ID_TYPE_FIRST && id <= ID_TYPE_LAST) {
    int type = static_cast<int>(id - ID_TYPE_FIRST);
    if (type < m_search.Types().Count()) m_search.ChooseType(type);
    return;
  }
  switch (id) {
    case ID_ALL_RECEIVE: OnAllReceive(); break;
    case ID_TILE: OnTile(); break;
    case ID_BRING_TO_FRONT: OnBringToFront(); break;
    case ID_FLASH: OnFlash(); break;
    case ID_PASSWORD_LINE: m_password.Begin(); break;
    case ID_CHOOSE_BY_TITLE: OnChooseByTitle(); break;
    case ID_PASTE_VARIABLES: m_settings.SetPasteVariables(!m_settings.PasteVariables()); break;
    case ID_PASTE_CONFIRM: m_settings.SetPasteConfirm(!m_settings.PasteConfirm()); break;
    case ID_COMMAND_SAVE: OnSaveCommand(); break;
    default: OnTypingCommand(id); break;
  }
}

// ---------------------------------------------------------------------------
// Who receives

// A terminal that stopped responding is taken in again: it gets what is typed
// from then on. One closed or refused stays as it is.
void TerminalMenu::FlipReceiving(INT_PTR index) {
  if (index < 0 || index >= m_terminals.Count()) return;
  const TerminalRecord& t = m_terminals[index];
  if (t.state == TerminalState::kClosed || t.state == TerminalState::kRefused) return;
  m_terminals.SetLeftOut(index, t.Receives());
  m_title.Update();
}

void TerminalMenu::OnAllReceive() {
  m_terminals.TakeAllIn();
  m_title.Update();
}
