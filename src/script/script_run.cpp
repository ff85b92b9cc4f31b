// A run from a script: the plan made from the command line, then the run.
#include "script/script_run.h"

#include <cstdio>

#include "base/text.h"
#include "base/texts.h"
#include "menu/groups.h"
#include "script/script_file.h"
#include "settings/commands.h"
#include "settings/settings.h"
#include "terminals/terminal_types.h"

namespace script {

namespace {

WCHAR* Copy(WinSys& sys, const WCHAR* text) {
  std::size_t n = 0;
  while (text[n] != 0) ++n;
  auto* copy = static_cast<WCHAR*>(sys.LocalAlloc(LMEM_FIXED, (n + 1) * sizeof(WCHAR)));
  if (copy == nullptr) return nullptr;
  for (std::size_t i = 0; i <= n; ++i) copy[i] = text[i];
  return copy;
}

void TellProblem(Console& console, const Options& o) {
  switch (o.problem) {
    case Problem::kUnknownOption: console.Put(texts::kArgUnknownOption); break;
    case Problem::kNotAnOption: console.Put(texts::kArgNotAnOption); break;
    case Problem::kMissingValue: console.Put(texts::kArgMissingValue); break;
    case Problem::kTwice: console.Put(texts::kArgTwice); break;
    case Problem::kNoPaste: console.Put(texts::kArgNoPaste); break;
    case Problem::kPasteAndCommand: console.Put(texts::kArgPasteAndCommand); break;
    case Problem::kChooseAndGroup: console.Put(texts::kArgChooseAndGroup); break;
    case Problem::kBadPause: console.Put(texts::kArgBadPause); break;
    case Problem::kNone: break;
  }
  if (o.culprit != nullptr) console.PutWide(o.culprit);
  console.EndLine();
}

void TellFileProblem(Console& console, const FileOutcome& f, const WCHAR* path) {
  unsigned long at = static_cast<unsigned long>(f.at);
  switch (f.problem) {
    case FileProblem::kCannotOpen:
      console.PutFormat(texts::kFileCannotOpenFormat, static_cast<unsigned long>(f.error));
      break;
    case FileProblem::kCannotRead:
      console.PutFormat(texts::kFileCannotReadFormat, static_cast<unsigned long>(f.error));
      break;
    case FileProblem::kTooLarge: console.Put(texts::kFileTooLarge); break;
    case FileProblem::kBadUtf8: console.PutFormat(texts::kFileBadUtf8Format, at); break;
    case FileProblem::kOddUtf16: console.Put(texts::kFileOddUtf16); break;
    case FileProblem::kNotText: console.PutFormat(texts::kFileNotTextFormat, at); break;
    case FileProblem::kZero: console.PutFormat(texts::kFileZeroFormat, at); break;
    case FileProblem::kNoMemory:
      console.Put(texts::kNoMemory);
      console.EndLine();
      return;
    case FileProblem::kNone: return;
  }
  console.PutWide(path);
  console.EndLine();
}

}  // namespace

Plan::~Plan() {
  if (m_sys == nullptr) return;
  if (m_text != nullptr) m_sys->LocalFree(m_text);
  if (m_pattern != nullptr) m_sys->LocalFree(m_pattern);
}

// A wrong command line says what is wrong, then the usage. The settings a
// run reads are read as at any start; the file is read whole here, before
// the window shows and anything goes out.
Plan::Start Plan::Prepare(WinSys& sys, Console& console, int& status) {
  m_sys = &sys;
  Arguments arguments;
  if (!arguments.Split(sys.GetCommandLineW())) {
    console.Put(texts::kNoMemory);
    console.EndLine();
    status = kWrong;
    return Start::kDone;
  }
  Options o = Parse(arguments);
  if (!o.given) return Start::kDialog;
  if (o.usage || o.problem != Problem::kNone) {
    if (!o.usage) TellProblem(console, o);
    console.Put(texts::kUsage);
    console.EndLine();
    status = o.usage ? kEveryoneGotIt : kWrong;
    return Start::kDone;
  }
  status = kWrong;
  m_type = settings::LoadTerminalType(sys);
  if (o.type != nullptr && !FindType(sys, o.type)) {
    console.Put(texts::kArgNoType);
    console.PutWide(o.type);
    console.EndLine();
    return Start::kDone;
  }
  if (o.group != nullptr && !FindGroup(sys, o.group)) {
    console.Put(texts::kArgNoGroup);
    console.PutWide(o.group);
    console.EndLine();
    return Start::kDone;
  }
  if (o.pattern != nullptr && !TakePattern(sys, o.pattern)) {
    console.Put(texts::kNoMemory);
    console.EndLine();
    return Start::kDone;
  }
  if (o.command != nullptr) {
    if (!TakeCommand(sys, console, o.command)) return Start::kDone;
  } else {
    FileOutcome file;
    m_text = ReadTextFile(sys, o.file, file);
    if (m_text == nullptr) {
      TellFileProblem(console, file, o.file);
      return Start::kDone;
    }
  }
  m_visibleOnly = !o.all;
  m_options.linePause = o.pauseGiven ? o.pause : Settings(sys).PasteLinePause();
  m_options.variables = o.variables;
  m_options.preview = false;
  return Start::kRun;
}

// The stored text as the menu sends it, its line ends as they were stored.
bool Plan::TakeCommand(WinSys& sys, Console& console, const WCHAR* name) {
  WCHAR text[commands::kTextSize];
  if (!commands::Find(sys, name, text)) {
    console.Put(texts::kArgNoCommand);
    console.PutWide(name);
    console.EndLine();
    return false;
  }
  m_text = Copy(sys, text);
  if (m_text != nullptr) return true;
  console.Put(texts::kNoMemory);
  console.EndLine();
  return false;
}

bool Plan::TakePattern(WinSys& sys, const WCHAR* pattern) {
  m_pattern = Copy(sys, pattern);
  return m_pattern != nullptr;
}

// By its label, without regard to ASCII case, or by its place in the list
// of types, from 0 as the stored setting counts.
bool Plan::FindType(WinSys& sys, const WCHAR* asked) {
  TerminalTypes types(sys);
  bool digits = *asked != 0;
  int index = 0;
  for (const WCHAR* c = asked; *c != 0 && digits; ++c) {
    digits = *c >= '0' && *c <= '9' && index < 1000;
    index = index * 10 + (*c - '0');
  }
  if (digits && types.At(index) != nullptr) {
    m_type = index;
    return true;
  }
  for (int i = 0; i < types.Count(); ++i) {
    WCHAR label[128];
    text::Widen(sys, types.At(i)->Label(), label, 128);
    if (named::Same(label, asked)) {
      m_type = i;
      return true;
    }
  }
  return false;
}

// Names told apart as the registry tells them, without regard to ASCII case.
bool Plan::FindGroup(WinSys& sys, const WCHAR* name) {
  CArray<groups::Group> stored;
  groups::Load(sys, stored);
  for (INT_PTR i = 0; i < stored.GetSize(); ++i)
    if (named::Same(stored.GetData()[i].name, name))
      return TakePattern(sys, stored.GetData()[i].pattern);
  return false;
}

void Run::Start(UINT message) {
  m_busy.Begin(Busy::Activity::kPasting);
  m_dialog.PostMessage(message, 0, 0);
}

void Run::Go() {
  if (m_dialog.IsEnded()) return;
  Console& console = *m_console;
  PasteOutcome outcome;
  if (!m_busy.Stopped()) {
    m_search.SearchAs(m_plan->Type(), m_plan->VisibleOnly());
    int found = static_cast<int>(m_terminals.Count());
    if (m_plan->Pattern() != nullptr) m_menu.Choose(m_plan->Pattern());
    int chosen = static_cast<int>(m_terminals.ReceivingCount());
    console.PutFormat(texts::kRunFoundFormat, found, chosen);
    console.EndLine();
    if (chosen == 0) {
      console.Put(texts::kRunNoneChosen);
      console.EndLine();
      m_status = kWrong;
      m_busy.End();
      m_dialog.EndDialog(IDOK);
      return;
    }
    outcome = m_paste.Type(m_plan->Text(), m_plan->PasteWith());
  }
  m_busy.End();
  Report(outcome);
  if (!m_dialog.IsEnded()) m_dialog.EndDialog(IDOK);
}

// In the words of the paste's closing box, a line for each reason.
void Run::Report(const PasteOutcome& outcome) {
  Console& console = *m_console;
  bool stopped = outcome.stopped || m_busy.Stopped() || m_dialog.IsEnded();
  if (outcome.taken > 0) {
    console.PutFormat(texts::kRunGotAllFormat, outcome.taken - outcome.windows);
    if (outcome.windows > 0) {
      console.EndLine();
      console.PutFormat(texts::kPasteIncompleteFormat, outcome.windows);
    }
    if (outcome.closed > 0) console.PutFormat(texts::kPasteClosedFormat, outcome.closed);
    if (outcome.refused > 0) console.PutFormat(texts::kPasteRefusedFormat, outcome.refused);
    if (outcome.notResponding > 0)
      console.PutFormat(texts::kPasteNotRespondingFormat, outcome.notResponding);
    console.EndLine();
  }
  if (stopped) {
    console.Put(texts::kRunStopped);
    console.EndLine();
  }
  m_status = stopped                                ? kStopped
             : outcome.windows > 0 || !outcome.sent ? kSomeMissed
                                                    : kEveryoneGotIt;
}

}  // namespace script
