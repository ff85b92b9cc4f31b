#pragma once

#include "framework.h"

class CQuorlinApp : public CWinApp {
public:
  CQuorlinApp() : CWinApp(nullptr) {}
  BOOL InitInstance() override;

protected:
  const MessageMap* GetMessageMap() const override;
};

// Defined once, in quorlin_app.cpp: built during static initialisation, as the framework expects.
extern CQuorlinApp theApp;  // NOLINT(bugprone-dynamic-static-initializers): a declaration only
