// Start-up and shutdown of the front end's process-wide parts.
#include "FrontEndUnit.h"

#include "ControlsUnit.h"
#include "FormRegistry.h"
#include "QtMessagePump.h"
#include "SndPlayerCore.h"
#include "qbplayback.h"
#include "ZglUnit.h"

void InitializeFrontEndUnit() {
  InitializeControlsUnit();
  InitializeZglUnit();
  InstallQtMessagePump();
  // The sound engine's window reports the end of a stream from the event loop.
  RegisterPumpedWindow(SoundWindow());
  InitializeSndPlayerUnit();
  InitializeFormRegistry();
}

void FinalizeFrontEndUnit() {
  FinalizeFormRegistry();
  FinalizeSndPlayerUnit();
  UnregisterPumpedWindow(SoundWindow());
  RemoveQtMessagePump();
  FinalizeZglUnit();
  FinalizeControlsUnit();
}
