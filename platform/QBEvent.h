// Thread events with manual or automatic reset, and waits for one of several of them.
#pragma once

#include <cstdint>
#include <vector>

class TEvent {
 public:
  // A manual-reset event stays signalled until Reset; an automatic one is reset by the wait it ends.
  explicit TEvent(bool AManualReset, bool AInitialState = false);
  virtual ~TEvent() = default;
  TEvent(const TEvent&) = delete;
  TEvent& operator=(const TEvent&) = delete;

  void SetEvent();
  void ResetEvent();
  bool IsSet() const;
  // True when signalled within ATimeoutMs milliseconds (negative: no time-out).
  bool WaitFor(int32_t ATimeoutMs);

  // The index of the first signalled event, -1 after the time-out; null entries never signal.
  static int32_t WaitForAny(const std::vector<TEvent*>& AEvents, int32_t ATimeoutMs);

 private:
  bool FManualReset;
  bool FSignalled;
  bool TryConsume();  // under the shared lock
};
