// The process-wide visual-objects change hook.
#include "VisCtl.h"

TNotifyEvent& VisObjectsChanged() {
  static auto* hook = new TNotifyEvent;
  return *hook;
}

void NotifyVisObjectsChanged(void* ASender) {
  if (const TNotifyEvent& hook = VisObjectsChanged()) hook(ASender);
}
