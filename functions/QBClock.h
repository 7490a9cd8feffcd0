// The current moment as the date and time functions of the library read it.
#pragma once

#include "QBDateTime.h"

// Local time of the system clock, in days since 30 December 1899.
TDateTime ClockNow();
// Today at midnight.
TDateTime ClockDate();
// The time of day alone (fraction of a day).
TDateTime ClockTime();
TDateTime ClockYesterday();
TDateTime ClockTomorrow();
