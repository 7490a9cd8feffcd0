// A GUI timer as the core sees it; the front end's timer class implements this interface.
#pragma once

class TTimer {
 public:
  virtual ~TTimer() = default;
  virtual bool Enabled() const = 0;
  // Switching a timer on starts its interval anew.
  virtual void SetEnabled(bool AValue) = 0;
};
