// Start-up and shutdown of the front end's process-wide parts.
#include "FrontEndUnit.h"

#include "ControlsUnit.h"
#include "QtMessagePump.h"

void InitializeFrontEndUnit() {
  InitializeControlsUnit();
  InstallQtMessagePump();
}

void FinalizeFrontEndUnit() {
  RemoveQtMessagePump();
  FinalizeControlsUnit();
}
