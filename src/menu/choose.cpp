// Choosing the receiving terminals by their titles, and the groups that keep
// a choice's pattern under a name.
#include <cstdio>
#include <cstring>

#include "base/resource.h"
#include "base/text.h"
#include "base/texts.h"
#include "menu/choose_dlg.h"
#include "menu/menu_layout.h"
#include "menu/terminal_menu.h"
#include "menu/title_pattern.h"

// "제목으로 고르기", then the groups' submenu: the groups by name, then the
// level that deletes one.
void TerminalMenu::AppendChooseItems(HMENU menu) {
  WinSys& sys = m_dialog.Sys();
  UINT someFound = m_terminals.Count() > 0 ? MF_STRING : MF_STRING | MF_GRAYED;
  sys.AppendMenuA(menu, someFound, ID_CHOOSE_BY_TITLE, texts::kMenuChooseByTitle);

  groups::Load(sys, m_menuGroups);
  HMENU list = sys.CreatePopupMenu();
  if (list == nullptr) return;
  HMENU deleting = sys.CreatePopupMenu();
  WCHAR ellipsis[8];
  text::Widen(sys, texts::kMenuEllipsis, ellipsis, 8);
  for (INT_PTR i = 0; i < m_menuGroups.GetSize(); ++i) {
    WCHAR label[menu::kLabelSize];
    menu::ItemLabel(m_menuGroups.GetData()[i].name, ellipsis, label);
    sys.AppendMenuW(list, MF_STRING, static_cast<UINT_PTR>(ID_GROUP_FIRST + i), label);
    if (deleting != nullptr)
      sys.AppendMenuW(deleting, MF_STRING, static_cast<UINT_PTR>(ID_GROUP_DELETE_FIRST + i), label);
  }
  if (m_menuGroups.GetSize() == 0)
    sys.AppendMenuA(list, MF_STRING | MF_GRAYED, 0, texts::kMenuGroupsNone);
  if (deleting != nullptr) {
    sys.AppendMenuA(list, MF_SEPARATOR, 0, nullptr);
    UINT state = m_menuGroups.GetSize() > 0 ? MF_POPUP : MF_POPUP | MF_GRAYED;
    sys.AppendMenuA(list, state, reinterpret_cast<UINT_PTR>(deleting), texts::kMenuGroupsDelete);
  }
  sys.AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(list), texts::kMenuGroups);
}

// Every found terminal's frame title as it reads now, listed in the menu or
// not.
void TerminalMenu::ReadFoundTitles(CArray<FrameTitle>& titles) {
  titles.RemoveAll();
  for (INT_PTR i = 0; i < m_terminals.Count(); ++i)
    if (titles.Add(FrameTitle{m_terminals.TitleOf(i)}) < 0) break;
}

void TerminalMenu::OnChooseByTitle() {
  CArray<FrameTitle> titles;
  ReadFoundTitles(titles);
  CChooseDlg box(m_dialog.Sys(), &m_dialog, titles, m_choosePattern);
  if (box.DoModal() != IDOK) return;
  CopyPattern(m_choosePattern, box.Pattern());
  ChooseByPattern(titles, m_choosePattern);
}

// Exactly the terminals whose titles match receive, as if the others had been
// left out one by one, and those taken in again.
void TerminalMenu::ChooseByPattern(const CArray<FrameTitle>& titles, const WCHAR* pattern) {
  for (INT_PTR i = 0; i < m_terminals.Count() && i < titles.GetSize(); ++i)
    m_terminals.SetLeftOut(i, !pattern::Matches(pattern, titles.GetData()[i].text));
  m_title.Update();
}

void TerminalMenu::Choose(const WCHAR* pattern) {
  CArray<FrameTitle> titles;
  ReadFoundTitles(titles);
  ChooseByPattern(titles, pattern);
}

void TerminalMenu::OnGroupCommand(UINT_PTR id) {
  if (id >= ID_GROUP_FIRST && id <= ID_GROUP_LAST) {
    INT_PTR i = static_cast<INT_PTR>(id - ID_GROUP_FIRST);
    if (i >= m_menuGroups.GetSize()) return;
    CArray<FrameTitle> titles;
    ReadFoundTitles(titles);
    ChooseByPattern(titles, m_menuGroups.GetData()[i].pattern);
  } else if (id >= ID_GROUP_DELETE_FIRST && id <= ID_GROUP_DELETE_LAST) {
    INT_PTR i = static_cast<INT_PTR>(id - ID_GROUP_DELETE_FIRST);
    if (i < m_menuGroups.GetSize()) groups::Delete(m_dialog.Sys(), m_menuGroups.GetData()[i].name);
  }
}
