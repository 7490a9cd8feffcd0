// The 3D layer's diagnostics hooks.
#include "QBGraphicsHooks.h"

#include <atomic>

namespace {
// Keeps two process-wide function pointers, set by one layer and called by another.
std::atomic<TGraphicsLogHook> LogHook{nullptr};
std::atomic<TGraphicsContextCountHook> ContextCountHook{nullptr};
}  // namespace

void SetGraphicsLogHook(TGraphicsLogHook AHook) { LogHook = AHook; }
void SetGraphicsContextCountHook(TGraphicsContextCountHook AHook) { ContextCountHook = AHook; }

void EnableGraphicsLog() {
  // One read serves both test and call, so a concurrent removal cannot leave null to call.
  if (const TGraphicsLogHook hook = LogHook) hook();
}

int32_t GraphicsContextCount() {
  const TGraphicsContextCountHook hook = ContextCountHook;
  return hook ? hook() : 0;
}
