// Start-up and shutdown of the front end's process-wide parts.
#include "FrontEndUnit.h"

#include "Builders3D.h"
#include "ControlsUnit.h"
#include "FormRegistry.h"
#include "QtMessagePump.h"
#include "SndPlayerCore.h"
#include "WndMgrList.h"
#include "qbplayback.h"
#include "ZglUnit.h"

void InitializeFrontEndUnit() {
  InitializeControlsUnit();
  InitializeZglUnit();
  InstallSceneBuilders3D();
  InstallQtMessagePump();
  // The sound engine's window reports the end of a stream from the event loop.
  RegisterPumpedWindow(SoundWindow());
  InitializeSndPlayerUnit();
  InitializeFormRegistry();
  WndMgrList::Create();
}

void FinalizeFrontEndUnit() {
  WndMgrList::Free();
  FinalizeFormRegistry();
  FinalizeSndPlayerUnit();
  UnregisterPumpedWindow(SoundWindow());
  RemoveQtMessagePump();
  FinalizeZglUnit();
  FinalizeControlsUnit();
}
