// The menu of terminals: which of the found terminals receive what is
// relayed, choosing them by title and the groups that keep a choice's
// pattern, arranging the receiving terminals, and the items for typing (the
// pause between a paste's lines, the paste with variables, the second look
// before many lines, the password line) and the stored commands, sent from the
// menu or with Ctrl+1 to Ctrl+9. It owns the pattern last chosen and the
// groups and commands as the menu lists them. The dialog routes the
// right-click, the menu keys and the command keys here.
#pragma once

#include "base/busy.h"
#include "framework.h"
#include "menu/choose_dlg.h"
#include "menu/groups.h"
#include "password/password_line.h"
#include "paste/paste.h"
#include "search/terminal_search.h"
#include "settings/commands.h"
#include "settings/settings.h"
#include "terminals/terminal_list.h"
#include "title/title_strip.h"

class TerminalMenu {
public:
  TerminalMenu(CDialog& dialog, Busy& busy, Settings& settings, TerminalList& terminals,
               TitleStrip& title, PasswordLine& password, TerminalSearch& search, Paste& paste)
      : m_dialog(dialog),
        m_busy(busy),
        m_settings(settings),
        m_terminals(terminals),
        m_title(title),
        m_password(password),
        m_search(search),
        m_paste(paste),
        m_choosePattern() {}

  // A right-click on the body, the title strip or a control that has no menu
  // of its own. The typing box shows its own edit menu and never passes it
  // here.
  void OnContextMenu(HWND clicked, POINT screen);
  // The context-menu key and Shift+F10, seen before any control can make its
  // own menu of them; true when the message was one of them.
  bool HandleMenuKey(const MSG* msg);
  // Exactly the found terminals whose titles match the pattern receive, as
  // choosing by title leaves them.
  void Choose(const WCHAR* pattern);
  // Ctrl+1 to Ctrl+9: the command of that place in the menu's order, sent as
  // if chosen there; true when the message was one of them.
  bool HandleCommandKey(const MSG* msg);

private:
  void Open(POINT screen);
  HMENU Build();
  void AppendTerminalItems(HMENU menu);
  void AppendChooseItems(HMENU menu);
  void AppendTypingItems(HMENU menu);
  void AppendTypeItems(HMENU menu);
  void OnCommand(UINT_PTR id);
  void FlipReceiving(INT_PTR index);
  void OnAllReceive();
  void OnTile();
  void OnBringToFront();
  void OnFlash();
  // The receiving terminals' frames that are still the terminals found, in
  // list order, taken once for an arranging command.
  void TakeFrames(CArray<TerminalKey>& frames);
  void KeepAbove();
  void ReadFoundTitles(CArray<FrameTitle>& titles);
  void OnChooseByTitle();
  void ChooseByPattern(const CArray<FrameTitle>& titles, const WCHAR* pattern);
  void OnGroupCommand(UINT_PTR id);
  void OnTypingCommand(UINT_PTR id);
  void AppendCommandItems(HMENU menu);
  void OnCommandsCommand(UINT_PTR id);
  void SendCommand(const WCHAR* name);
  void OnSaveCommand();

  CDialog& m_dialog;
  Busy& m_busy;
  Settings& m_settings;
  TerminalList& m_terminals;
  TitleStrip& m_title;
  PasswordLine& m_password;
  TerminalSearch& m_search;
  Paste& m_paste;
  // A Shift+F10 opened the menu: its release is not the dialog's.
  bool m_menuKeyF10 = false;
  // The pattern that choosing by title last took, for the box's next opening.
  WCHAR m_choosePattern[groups::kPatternSize];
  // The groups as the menu lists them, by its commands' order.
  CArray<groups::Group> m_menuGroups;
  // The commands as the menu lists them, by its commands' order.
  CArray<commands::Command> m_menuCommands;
};
