// The menu's items for typing: the pause between a paste's lines, the paste
// with variables, the second look before many lines, and the password line.
#include "base/resource.h"
#include "base/texts.h"
#include "menu/terminal_menu.h"

namespace {

// The submenu's choices, from none to the longest, each with its command.
struct PacingChoice {
  UINT id;
  DWORD ms;
  const char* text;
};

constexpr PacingChoice kPacing[] = {
    {ID_PASTE_AT_ONCE, 0, texts::kMenuPasteAtOnce},
    {ID_PASTE_PAUSE_50, 50, texts::kMenuPause50},
    {ID_PASTE_PAUSE_200, 200, texts::kMenuPause200},
    {ID_PASTE_PAUSE_1000, 1000, texts::kMenuPause1000},
};

}  // namespace

// The pause in force shows as the submenu's radio check; a pause stored by
// hand that is none of the four shows none. The variables and the second look
// are ticked while on, the password item while the box hides one.
void TerminalMenu::AppendTypingItems(HMENU menu) {
  WinSys& sys = m_dialog.Sys();
  HMENU pacing = sys.CreatePopupMenu();
  if (pacing != nullptr) {
    for (const PacingChoice& c : kPacing) {
      UINT state = c.ms == m_settings.PasteLinePause() ? MF_CHECKED : MF_UNCHECKED;
      sys.AppendMenuA(pacing, MF_STRING | MFT_RADIOCHECK | state, c.id, c.text);
    }
    sys.AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(pacing), texts::kMenuPastePacing);
  }
  UINT variables = m_settings.PasteVariables() ? MF_CHECKED : MF_UNCHECKED;
  sys.AppendMenuA(menu, MF_STRING | variables, ID_PASTE_VARIABLES, texts::kMenuPasteVariables);
  UINT confirm = m_settings.PasteConfirm() ? MF_CHECKED : MF_UNCHECKED;
  sys.AppendMenuA(menu, MF_STRING | confirm, ID_PASTE_CONFIRM, texts::kMenuPasteConfirm);
  UINT hiding = m_password.Hides() ? MF_CHECKED : MF_UNCHECKED;
  sys.AppendMenuA(menu, MF_STRING | hiding, ID_PASSWORD_LINE, texts::kMenuPasswordLine);
}

void TerminalMenu::OnTypingCommand(UINT_PTR id) {
  for (const PacingChoice& c : kPacing)
    if (c.id == id) m_settings.SetPasteLinePause(c.ms);
}
