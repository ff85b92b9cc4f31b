// The stored commands in the menu of terminals: sending one, from the menu or
// with Ctrl+1 to Ctrl+9, saving the clipboard's text as one, and deleting one.
#include <cstdio>

#include "base/resource.h"
#include "base/text.h"
#include "base/texts.h"
#include "menu/choose_dlg.h"
#include "menu/menu_layout.h"
#include "menu/terminal_menu.h"

namespace {

// How many commands have a key: Ctrl+1 to Ctrl+9.
constexpr INT_PTR kKeyedCommands = 9;

}  // namespace

// "명령": the commands by name, the first nine with their keys, then saving
// the clipboard as one, then the level that deletes one.
void TerminalMenu::AppendCommandItems(HMENU menu) {
  WinSys& sys = m_dialog.Sys();
  commands::Load(sys, m_menuCommands);
  HMENU list = sys.CreatePopupMenu();
  if (list == nullptr) return;
  HMENU deleting = sys.CreatePopupMenu();
  WCHAR ellipsis[8];
  text::Widen(sys, texts::kMenuEllipsis, ellipsis, 8);
  for (INT_PTR i = 0; i < m_menuCommands.GetSize(); ++i) {
    WCHAR label[menu::kLabelSize + 8];
    menu::ItemLabel(m_menuCommands.GetData()[i].name, ellipsis, label);
    if (deleting != nullptr)
      sys.AppendMenuW(deleting, MF_STRING, static_cast<UINT_PTR>(ID_COMMAND_DELETE_FIRST + i),
                      label);
    if (i < kKeyedCommands) {
      // A tab starts the item's shortcut column.
      char key[8];
      std::snprintf(key, sizeof key, "\tCtrl+%d", static_cast<int>(i + 1));
      std::size_t at = 0;
      while (label[at] != 0) ++at;
      for (const char* c = key; *c != 0; ++c) label[at++] = static_cast<WCHAR>(*c);
      label[at] = 0;
    }
    sys.AppendMenuW(list, MF_STRING, static_cast<UINT_PTR>(ID_COMMAND_FIRST + i), label);
  }
  if (m_menuCommands.GetSize() == 0)
    sys.AppendMenuA(list, MF_STRING | MF_GRAYED, 0, texts::kMenuCommandsNone);
  sys.AppendMenuA(list, MF_SEPARATOR, 0, nullptr);
  sys.AppendMenuA(list, MF_STRING, ID_COMMAND_SAVE, texts::kMenuSaveCommand);
  if (deleting != nullptr) {
    UINT state = m_menuCommands.GetSize() > 0 ? MF_POPUP : MF_POPUP | MF_GRAYED;
    sys.AppendMenuA(list, state, reinterpret_cast<UINT_PTR>(deleting), texts::kMenuGroupsDelete);
  }
  sys.AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(list), texts::kMenuCommands);
}

void TerminalMenu::OnCommandsCommand(UINT_PTR id) {
  if (id >= ID_COMMAND_FIRST && id <= ID_COMMAND_LAST) {
    INT_PTR i = static_cast<INT_PTR>(id - ID_COMMAND_FIRST);
    if (i < m_menuCommands.GetSize()) SendCommand(m_menuCommands.GetData()[i].name);
  } else if (id >= ID_COMMAND_DELETE_FIRST && id <= ID_COMMAND_DELETE_LAST) {
    INT_PTR i = static_cast<INT_PTR>(id - ID_COMMAND_DELETE_FIRST);
    if (i < m_menuCommands.GetSize())
      commands::Delete(m_dialog.Sys(), m_menuCommands.GetData()[i].name);
  }
}

// The command's text as it is stored now, typed as "&Paste" types the
// clipboard's; one deleted meanwhile sends nothing.
void TerminalMenu::SendCommand(const WCHAR* name) {
  WCHAR text[commands::kTextSize];
  if (commands::Find(m_dialog.Sys(), name, text)) m_paste.PasteText(text);
}

// Ctrl with a digit is never relayed, so it means nothing else. With Alt
// (AltGr) or Shift too it is left alone, and a key held down sends its
// command once.
bool TerminalMenu::HandleCommandKey(const MSG* msg) {
  if (msg->message != WM_KEYDOWN || msg->wParam < '1' || msg->wParam > '9') return false;
  WinSys& sys = m_dialog.Sys();
  if (sys.GetKeyState(VK_CONTROL) >= 0 || sys.GetKeyState(VK_MENU) < 0 ||
      sys.GetKeyState(VK_SHIFT) < 0)
    return false;
  if ((msg->lParam & 0x40000000) != 0 || !m_busy.TakesCommands()) return true;
  commands::Load(sys, m_menuCommands);
  INT_PTR i = static_cast<INT_PTR>(msg->wParam - '1');
  if (i < m_menuCommands.GetSize()) SendCommand(m_menuCommands.GetData()[i].name);
  return true;
}

// The clipboard's text, read as "&Paste" reads it, kept under the name the
// box asks for; a clipboard without text says why and asks nothing.
void TerminalMenu::OnSaveCommand() {
  WinSys& sys = m_dialog.Sys();
  m_busy.Begin(Busy::Activity::kReadingClipboard);
  WCHAR* text = m_paste.ReadClipboard(true);
  m_busy.End();
  if (text == nullptr) return;
  CNameDlg box(sys, &m_dialog, kCommandNameBox, text);
  box.DoModal();
  sys.LocalFree(text);
}
