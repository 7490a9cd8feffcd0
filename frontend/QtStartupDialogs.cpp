// The start-up's failure dialogs as task dialogs without owner window.
#include "QtStartupDialogs.h"

#include "TDMB.h"

void TQtStartupDialogs::Fatal(const String& AMainText, const String& ADetails) {
  MsgBox(AMainText).Error().Details(ADetails, dpMain, u"", false).Execute();
}

void TQtStartupDialogs::Info(const String& AMainText, const String& ADetails) {
  MsgBox(AMainText).Info().Details(ADetails, dpMain, u"", false).Execute();
}
