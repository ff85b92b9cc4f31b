// The search and its report, and the terminal type in force.
#include "search/terminal_search.h"

#include <cstdio>

#include "base/resource.h"
#include "base/texts.h"
#include "settings/settings.h"

TerminalSearch::TerminalSearch(CDialog& dialog, Busy& busy, TerminalList& terminals,
                               TitleStrip& title)
    : m_dialog(dialog),
      m_busy(busy),
      m_terminals(terminals),
      m_title(title),
      m_types(dialog.Sys()),
      m_typeIndex(settings::LoadTerminalType(dialog.Sys())),
      m_activeType(m_typeIndex) {}

void TerminalSearch::Start() {
  CWnd list = m_dialog.GetDlgItem(IDC_TERMINAL_TYPE);
  for (int i = static_cast<int>(list.SendMessage(CB_GETCOUNT)); i < m_types.Count(); ++i)
    list.SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(m_types.At(i)->Label()));
  list.SendMessage(CB_SETCURSEL, static_cast<WPARAM>(m_typeIndex));
}

void TerminalSearch::OnSelchange() {
  m_dialog.UpdateData(TRUE);
  m_activeType = m_typeIndex;
}

void TerminalSearch::ChooseType(int index) {
  m_dialog.GetDlgItem(IDC_TERMINAL_TYPE).SendMessage(CB_SETCURSEL, static_cast<WPARAM>(index));
  OnSelchange();
  OnFind();
}

void TerminalSearch::Search() {
  if (const TerminalType* type = Active())
    m_terminals.Search(m_visibleOnly != FALSE, *type);
  else
    m_terminals.SearchNothing();
  m_title.Update();
}

void TerminalSearch::SearchAs(int type, bool visibleOnly) {
  m_activeType = type;
  m_visibleOnly = visibleOnly ? 1 : 0;
  m_dialog.GetDlgItem(IDC_TERMINAL_TYPE).SendMessage(CB_SETCURSEL, static_cast<WPARAM>(type));
  m_dialog.GetDlgItem(IDC_VISIBLE_ONLY)
      .SendMessage(BM_SETCHECK, visibleOnly ? BST_CHECKED : BST_UNCHECKED);
  Search();
}

void TerminalSearch::OnFind() {
  if (!m_busy.TakesCommands()) return;
  m_dialog.UpdateData(TRUE);
  Search();

  INT_PTR found = m_terminals.Count();
  if (found == 0) {
    m_dialog.MessageBox(texts::kFoundNone);
  } else {
    char text[256];
    int n = std::snprintf(text, sizeof text, texts::kFoundFormat, static_cast<int>(found));
    std::size_t at = n > 0 ? static_cast<std::size_t>(n) : 0;
    auto add = [&](const char* format, INT_PTR count) {
      if (count == 0 || at >= sizeof text) return;
      int wrote = std::snprintf(text + at, sizeof text - at, format, static_cast<int>(count));
      if (wrote > 0) at += static_cast<std::size_t>(wrote);
    };
    INT_PTR leftOut = 0, refused = 0;
    for (const TerminalRecord& t : m_terminals) {
      if (t.leftOut)
        ++leftOut;
      else if (t.state == TerminalState::kRefused)
        ++refused;
    }
    add(texts::kFoundLeftOutFormat, leftOut);
    add(texts::kFoundRefusedFormat, refused);
    m_dialog.MessageBox(text);
  }
  m_dialog.GetDlgItem(IDC_INPUT).SetFocus();
}
