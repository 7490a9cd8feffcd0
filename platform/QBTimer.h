// A GUI timer as the core sees it; the front end's timer class implements this interface.
#pragma once

#include <cstdint>
#include <functional>

class TTimer {
 public:
  virtual ~TTimer() = default;
  virtual bool Enabled() const = 0;
  // Switching a timer on starts its interval anew.
  virtual void SetEnabled(bool AValue) = 0;
  // Milliseconds between ticks; an implementation restarts a running interval when it changes.
  uint32_t Interval() const { return FInterval; }
  virtual void SetInterval(uint32_t AValue) { FInterval = AValue; }
  // Called on every tick with the timer itself.
  std::function<void(TTimer* Sender)> OnTimer;

 protected:
  uint32_t FInterval = 1000;
};
