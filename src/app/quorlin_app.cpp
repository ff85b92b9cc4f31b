#include "app/quorlin_app.h"

#include "app/quorlin_dlg.h"
#include "script/console.h"
#include "script/script_run.h"

namespace {
constexpr UINT ID_HELP = 57670;
}

CQuorlinApp theApp;

const MessageMap* CQuorlinApp::GetMessageMap() const {
  static const MessageEntry entries[] = {
      Route<CWinApp>::Clicked<&CWinApp::OnHelp>(ID_HELP),
  };
  static const MessageMap map = MakeMessageMap(nullptr, entries);
  return &map;
}

// The whole program is one modal dialog; returning FALSE ends it. Started
// with arguments, it is a run from a script, or what is wrong with them.
BOOL CQuorlinApp::InitInstance() {
  AfxEnableControlContainer(nullptr);
  script::Console console(Sys());
  script::Plan plan;
  switch (plan.Prepare(Sys(), console, m_status)) {
    case script::Plan::Start::kDialog: {
      CQuorlinDlg dlg(Sys(), nullptr);
      m_pMainWnd = &dlg;
      dlg.DoModal();
      break;
    }
    case script::Plan::Start::kRun: {
      CQuorlinDlg dlg(Sys(), plan, console);
      m_pMainWnd = &dlg;
      dlg.DoModal();
      m_status = dlg.RunStatus();
      break;
    }
    case script::Plan::Start::kDone: break;
  }
  m_pMainWnd = nullptr;
  return FALSE;
}

int CQuorlinApp::ExitInstance() { return m_status; }
