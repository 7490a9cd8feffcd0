// A timer is due one interval (at least a millisecond) after it was switched on, and again an interval after each
// tick, so a tick that runs late does not move the later ones.
#include "ManualClock.h"

#include <algorithm>

class TManualTimer : public TTimer {
 public:
  explicit TManualTimer(TManualClock& AClock) : FClock(AClock) { FClock.FTimers.push_back(this); }
  ~TManualTimer() override { std::erase(FClock.FTimers, this); }
  bool Enabled() const override { return FEnabled; }
  void SetEnabled(bool AValue) override {
    if (AValue) Due = FClock.FNow + std::max<uint32_t>(FInterval, 1);
    FEnabled = AValue;
  }
  void SetInterval(uint32_t AValue) override {
    FInterval = AValue;
    if (FEnabled) SetEnabled(true);
  }
  uint64_t Due = 0;

 private:
  TManualClock& FClock;
  bool FEnabled = false;
};

std::unique_ptr<TTimer> TManualClock::CreateTimer() { return std::make_unique<TManualTimer>(*this); }

void TManualClock::Advance(uint64_t AMs) {
  const uint64_t target = FNow + AMs;
  for (;;) {
    TManualTimer* next = nullptr;
    for (TManualTimer* t : FTimers)
      if (t->Enabled() && t->Due <= target && (!next || t->Due < next->Due)) next = t;
    if (!next) break;
    FNow = next->Due;
    next->Due += std::max<uint32_t>(next->Interval(), 1);
    if (next->OnTimer) next->OnTimer(next);
  }
  FNow = target;
}
