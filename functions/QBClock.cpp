// The clock routines: every date function takes the current moment from here.
#include "QBClock.h"

#include <cmath>

std::atomic<TDateTime> FixedNow{0};

TDateTime ClockNow() {
  const TDateTime fixed = FixedNow;
  return fixed != 0 ? fixed : NowDateTime();
}

// Dates are non-negative here (after 1899), so the whole part is the day.
TDateTime ClockDate() { return std::floor(ClockNow()); }

TDateTime ClockTime() {
  const TDateTime now = ClockNow();
  return now - std::floor(now);
}

TDateTime ClockYesterday() { return ClockDate() - 1; }
TDateTime ClockTomorrow() { return ClockDate() + 1; }
