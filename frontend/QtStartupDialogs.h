// The start-up's failure dialogs as task dialogs without owner window.
#pragma once

#include "FrontEndPorts.h"

class TQtStartupDialogs : public IStartupDialogs {
 public:
  void Fatal(const String& AMainText, const String& ADetails) override;
  void Info(const String& AMainText, const String& ADetails) override;
};
