// Local date-times as days since 30 December 1899 and their invariant text.
#pragma once

#include <cstdint>

#include "QBString.h"

// Days since 30 December 1899, local time.
using TDateTime = double;
TDateTime NowDateTime();
// A point in time as nanoseconds since 1970 (UTC): cheap to take, converted to a local date-time when shown.
using TTimeStamp = int64_t;
TTimeStamp NowTimeStamp();
TDateTime TimeStampToDateTime(TTimeStamp AStamp);
// Date and time in the default (invariant) format, e.g. "12/15/2026 6:05:09 AM".
String DateTimeToStr(TDateTime Value);
