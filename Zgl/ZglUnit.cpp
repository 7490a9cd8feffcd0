// Start-up and shutdown of the 3D layer.
#include "ZglUnit.h"

#include "QBGraphicsHooks.h"
#include "ZglContext.h"
#include "ZglLog.h"

namespace {

void SwitchLogOn() { EnableDebugConsole(); }

}  // namespace

void InitializeZglUnit() {
  CreateZglContextList();
  SetGraphicsLogHook(&SwitchLogOn);
  SetGraphicsContextCountHook(&TZglContext::GlobalCount);
}

void FinalizeZglUnit() {
  SetGraphicsContextCountHook(nullptr);
  SetGraphicsLogHook(nullptr);
  FreeZglContextList();
}
