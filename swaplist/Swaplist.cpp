// Swaplist, the replacement-code list editor: no argument is read; the window runs until it closes, exit code 0.
#include "ControlsUnit.h"
#include "Swaplist.h"
#include "SwaplistApp.h"
#include "mainWin.h"

int main(int argc, char** argv) {
  TSwaplistApplication app(argc, argv);
  InitializeControlsUnit();
  // The list is this program's document, never a list of codes it applies (nor one it copies in).
  LeaveSwaplistUnread();
  {
    TmainFrm form;
    form.show();
    QApplication::exec();
  }
  FinalizeControlsUnit();
  return 0;
}
