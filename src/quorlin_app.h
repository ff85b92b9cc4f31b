#pragma once

#include "framework.h"

class CQuorlinApp : public CWinApp {
public:
  CQuorlinApp() : CWinApp(nullptr) {}
  BOOL InitInstance() override;

protected:
  const MessageMap* GetMessageMap() const override;
};

extern CQuorlinApp theApp;
