// The modal level: a counter of the modal windows running on the GUI thread.
#include "QBModalLevel.h"

#include <atomic>

namespace {
std::atomic<int32_t> GModalLevel{0};
}

void ModalStarted() { ++GModalLevel; }

void ModalFinished() {
  // Never below zero: an unpaired finish must not hide a later dialog.
  int32_t level = GModalLevel.load();
  while (level > 0 && !GModalLevel.compare_exchange_weak(level, level - 1)) {
  }
}

int32_t ModalLevel() { return GModalLevel.load(); }
