#pragma once

#include "framework.h"

class CQuorlinApp : public CWinApp {
public:
  CQuorlinApp() : CWinApp(nullptr) {}
  BOOL InitInstance() override;
  // The program's exit status: 0 but for a run from a script.
  int ExitInstance() override;

protected:
  const MessageMap* GetMessageMap() const override;

private:
  int m_status = 0;
};

// Defined once, in quorlin_app.cpp: built during static initialisation, as the framework expects.
extern CQuorlinApp theApp;  // NOLINT(bugprone-dynamic-static-initializers): a declaration only
