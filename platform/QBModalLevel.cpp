// The modal level: a counter of the modal windows running on the GUI thread, and the notices of the outermost run.
#include "QBModalLevel.h"

#include <atomic>

namespace {
std::atomic<int32_t> GModalLevel{0};
std::function<void()> GBegin, GEnd;

// One step down, never below zero: an unpaired finish must not hide a later dialog. True when it reached zero.
bool StepDown() {
  int32_t level = GModalLevel.load();
  while (level > 0 && !GModalLevel.compare_exchange_weak(level, level - 1)) {
  }
  return level == 1;
}
}  // namespace

void ModalStarted() {
  if (++GModalLevel != 1 || !GBegin) return;
  try {
    GBegin();
  } catch (...) {
    StepDown();
    throw;
  }
}

void ModalFinished() {
  if (StepDown() && GEnd) GEnd();
}

int32_t ModalLevel() { return GModalLevel.load(); }

void SetModalNotices(std::function<void()> ABegin, std::function<void()> AEnd) {
  GBegin = std::move(ABegin);
  GEnd = std::move(AEnd);
}
