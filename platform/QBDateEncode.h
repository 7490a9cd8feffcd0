// Calendar dates and times of day as TDateTime numbers, and back: the run-time library's encoders.
#pragma once

#include <cstdint>

#include "QBDateTime.h"

// Year 1..9999 with a valid month and day of the proleptic Gregorian calendar; false otherwise.
bool TryEncodeDate(int64_t AYear, int64_t AMonth, int64_t ADay, TDateTime& AValue);
// As TryEncodeDate; an impossible date raises EConvertError "Invalid argument to date encode".
TDateTime EncodeDate(int64_t AYear, int64_t AMonth, int64_t ADay);
// Hour 0..23, minute and second 0..59, millisecond 0..999: the fraction of a day; false otherwise.
bool TryEncodeTime(int64_t AHour, int64_t AMinute, int64_t ASecond, int64_t AMilliSecond, TDateTime& AValue);
// As TryEncodeTime; an impossible time raises EConvertError "Invalid argument to time encode".
TDateTime EncodeTime(int64_t AHour, int64_t AMinute, int64_t ASecond, int64_t AMilliSecond);
// The day plus the time of day; before the base day the time counts away from zero, as the day does.
TDateTime EncodeDateTime(int64_t AYear, int64_t AMonth, int64_t ADay, int64_t AHour, int64_t AMinute,
                         int64_t ASecond, int64_t AMilliSecond);

struct TDecodedDateTime {
  int64_t Year = 0, Month = 0, Day = 0;
  int64_t Hour = 0, Minute = 0, Second = 0, MilliSecond = 0;
};
// The day is the whole part, the time of day the fraction's magnitude in whole milliseconds (a fraction that
// rounds to a full day gives the next day's midnight). A non-finite or huge value decodes as day 0.
TDecodedDateTime DecodeDateTime(TDateTime AValue);
