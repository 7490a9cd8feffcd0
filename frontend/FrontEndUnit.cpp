// Start-up and shutdown of the front end's process-wide parts.
#include "FrontEndUnit.h"

#include "ControlsUnit.h"
#include "QtMessagePump.h"
#include "ZglUnit.h"

void InitializeFrontEndUnit() {
  InitializeControlsUnit();
  InitializeZglUnit();
  InstallQtMessagePump();
}

void FinalizeFrontEndUnit() {
  RemoveQtMessagePump();
  FinalizeZglUnit();
  FinalizeControlsUnit();
}
