// The search: "&FIND" and its report, the terminal types and the one in
// force, the hidden list that holds them and the check box of visible windows
// only. It owns the types, the type in force and the two controls' values,
// which the dialog's data exchange reads and writes. The dialog routes "&FIND"
// and the hidden list's choice here; the menu of terminals lists the types and
// chooses one; "&Close" asks for the type in force.
#pragma once

#include "base/busy.h"
#include "framework.h"
#include "terminals/terminal_list.h"
#include "terminals/terminal_types.h"
#include "title/title_strip.h"

class TerminalSearch {
public:
  TerminalSearch(CDialog& dialog, Busy& busy, TerminalList& terminals, TitleStrip& title);

  // Once the window exists: the hidden list's entries past the template's
  // "CRT", the stored type selected again once every entry is there.
  void Start();
  // "&FIND": the search, then its report.
  void OnFind();
  // The hidden list's choice: the type chosen is the one in force.
  void OnSelchange();
  // The menu's choice of a type: selected in the hidden list, in force, and
  // searched for at once with the report.
  void ChooseType(int index);

  // A run from a script: the type and the check box as it asks, in force and
  // shown, but never stored; then the search, with no report.
  void SearchAs(int type, bool visibleOnly);

  const TerminalTypes& Types() const { return m_types; }
  int ActiveType() const { return m_activeType; }
  // The type in force; null for an index that names none.
  const TerminalType* Active() const { return m_types.At(m_activeType); }

  // The two controls' values, for the dialog's data exchange: the check box
  // of visible windows only, and the hidden list's selection, which is stored
  // as the setting when the dialog ends.
  BOOL& VisibleOnly() { return m_visibleOnly; }
  int& TypeIndex() { return m_typeIndex; }

private:
  // The search without its report: the list emptied, then filled by the walk
  // for the type in force; a type that the list names not finds nothing.
  void Search();

  CDialog& m_dialog;
  Busy& m_busy;
  TerminalList& m_terminals;
  TitleStrip& m_title;
  TerminalTypes m_types;
  BOOL m_visibleOnly = 1;
  int m_typeIndex;
  int m_activeType;
};
