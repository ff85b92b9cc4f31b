// A run from a script: Quorlin started with "/paste FILE" or "/command NAME"
// finds the terminals, chooses some, types the file or the stored command
// into them with every rule of the paste, tells on the console how it went,
// and ends with a status. No box is shown at any point, and no setting is
// stored.
#pragma once

#include "base/busy.h"
#include "framework.h"
#include "menu/terminal_menu.h"
#include "paste/paste.h"
#include "script/command_line.h"
#include "script/console.h"
#include "search/terminal_search.h"
#include "terminals/terminal_list.h"

namespace script {

// Everything the command line asks for, read and checked before the window
// shows: the file's text, the type, the pattern and how the text goes out.
class Plan {
public:
  Plan() = default;
  ~Plan();
  Plan(const Plan&) = delete;
  Plan& operator=(const Plan&) = delete;

  enum class Start {
    kDialog,  // no arguments: the dialog as always
    kRun,     // a run, with this plan
    kDone,    // the usage, or a wrong command line: told, with the status
  };
  // Reads the program's command line; what is wrong is told on the console.
  Start Prepare(WinSys& sys, Console& console, int& status);

  const WCHAR* Text() const { return m_text; }
  int Type() const { return m_type; }
  bool VisibleOnly() const { return m_visibleOnly; }
  // Null when every found terminal receives.
  const WCHAR* Pattern() const { return m_pattern; }
  const PasteOptions& PasteWith() const { return m_options; }

private:
  bool TakeCommand(WinSys& sys, Console& console, const WCHAR* name);
  bool TakePattern(WinSys& sys, const WCHAR* pattern);
  bool FindType(WinSys& sys, const WCHAR* asked);
  bool FindGroup(WinSys& sys, const WCHAR* name);

  WinSys* m_sys = nullptr;
  WCHAR* m_text = nullptr;     // LocalAlloc
  WCHAR* m_pattern = nullptr;  // LocalAlloc
  int m_type = 0;
  bool m_visibleOnly = true;
  PasteOptions m_options;
};

// The run in the dialog, once its window shows.
class Run {
public:
  Run(CDialog& dialog, Busy& busy, TerminalList& terminals, TerminalSearch& search,
      TerminalMenu& menu, Paste& paste, const Plan* plan, Console* console)
      : m_dialog(dialog),
        m_busy(busy),
        m_terminals(terminals),
        m_search(search),
        m_menu(menu),
        m_paste(paste),
        m_plan(plan),
        m_console(console) {}

  bool Runs() const { return m_plan != nullptr; }
  // From the window's start: nothing but a stop acts until the run is over;
  // the run itself waits for its posted message, so that the window shows.
  void Start(UINT message);
  // The posted message: the search, the choice, the text, the report, the end.
  void Go();
  int Status() const { return m_status; }

private:
  void Report(const PasteOutcome& outcome);

  CDialog& m_dialog;
  Busy& m_busy;
  TerminalList& m_terminals;
  TerminalSearch& m_search;
  TerminalMenu& m_menu;
  Paste& m_paste;
  const Plan* m_plan;
  Console* m_console;
  // A run ended before it began (the window closed at once) was stopped.
  int m_status = kStopped;
};

}  // namespace script
