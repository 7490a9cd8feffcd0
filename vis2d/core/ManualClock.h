// The time of the headless hosts of both engines: a clock that moves only when told, and the timers that tick on it.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "QBTimer.h"

class TManualTimer;

class TManualClock {
 public:
  TManualClock() = default;
  TManualClock(const TManualClock&) = delete;
  TManualClock& operator=(const TManualClock&) = delete;

  uint64_t Now() const { return FNow; }
  // A new disabled timer on this clock; it must not outlive the clock.
  std::unique_ptr<TTimer> CreateTimer();
  // Moves the clock forward; every enabled timer ticks each time its interval has passed, in time order.
  void Advance(uint64_t AMs);

 private:
  friend class TManualTimer;
  uint64_t FNow = 0;
  std::vector<TManualTimer*> FTimers;
};
