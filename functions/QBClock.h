// The current moment as the date and time functions of the library read it.
#pragma once

#include <atomic>

#include "QBDateTime.h"

// When not 0, the moment every clock routine answers in place of the system clock (the self-test's date chapter
// sets it and sets it back to 0).
extern std::atomic<TDateTime> FixedNow;

// Local time of the system clock (or FixedNow), in days since 30 December 1899.
TDateTime ClockNow();
// Today at midnight.
TDateTime ClockDate();
// The time of day alone (fraction of a day).
TDateTime ClockTime();
TDateTime ClockYesterday();
TDateTime ClockTomorrow();

// Sets FixedNow for its lifetime and back to 0 at its end (also when the scope is left by an exception).
class TFixedClockScope {
 public:
  explicit TFixedClockScope(TDateTime AMoment) { FixedNow = AMoment; }
  ~TFixedClockScope() { FixedNow = 0; }
  TFixedClockScope(const TFixedClockScope&) = delete;
  TFixedClockScope& operator=(const TFixedClockScope&) = delete;
};
