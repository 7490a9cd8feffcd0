// Start-up and shutdown of the 3D layer.
#include "ZglUnit.h"

#include "QBGraphicsHooks.h"
#include "Solids.h"
#include "ZglContext.h"
#include "ZglLog.h"

namespace {

void SwitchLogOn() { EnableDebugConsole(); }

}  // namespace

void InitializeZglUnit() {
  CreateZglContextList();
  SetGraphicsLogHook(&SwitchLogOn);
  SetGraphicsContextCountHook(&TZglContext::GlobalCount);
  RegisterBuiltInSolids();
}

// Undoes the start-up from the end: both hooks are cleared before the context list is freed, so
// neither can be called after that.
void FinalizeZglUnit() {
  SetGraphicsContextCountHook(nullptr);
  SetGraphicsLogHook(nullptr);
  FreeZglContextList();
}
