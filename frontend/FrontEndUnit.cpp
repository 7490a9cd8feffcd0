// Start-up and shutdown of the front end's process-wide parts.
#include "FrontEndUnit.h"

#include "Builders3D.h"
#include "ControlsUnit.h"
#include "QtMessagePump.h"
#include "ZglUnit.h"

void InitializeFrontEndUnit() {
  InitializeControlsUnit();
  InitializeZglUnit();
  InstallSceneBuilders3D();
  InstallQtMessagePump();
}

void FinalizeFrontEndUnit() {
  RemoveQtMessagePump();
  FinalizeZglUnit();
  FinalizeControlsUnit();
}
