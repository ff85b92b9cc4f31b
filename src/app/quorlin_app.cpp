#include "app/quorlin_app.h"

#include "app/quorlin_dlg.h"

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

// The whole program is one modal dialog; returning FALSE ends it.
BOOL CQuorlinApp::InitInstance() {
  AfxEnableControlContainer(nullptr);
  CQuorlinDlg dlg(Sys(), nullptr);
  m_pMainWnd = &dlg;
  dlg.DoModal();
  m_pMainWnd = nullptr;
  return FALSE;
}
