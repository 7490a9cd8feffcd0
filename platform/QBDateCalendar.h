// Calendar arithmetic and positions of date-times: whole-millisecond steps, calendar months, ISO 8601 weeks.
#pragma once

#include <cstdint>

#include "QBDateTime.h"

bool IsLeapYear(int64_t AYear);
// 28 to 31; a month outside 1..12 raises EConvertError "Invalid argument to date encode".
int32_t DaysInAMonth(int64_t AYear, int64_t AMonth);

// The moment as whole milliseconds since 30 December 1899 00:00 along the calendar (a time stamp before the base day
// keeps its time of day as the fraction's magnitude), and back; back raises the encoders' errors outside the years
// 1..9999.
int64_t DateTimeToMilliseconds(TDateTime AValue);
TDateTime MillisecondsToDateTime(int64_t AValue);

// AValue moved by ACount units of AUnit milliseconds; a count whose product leaves 64 bits raises the date encoder's
// error, as a moment that far off does.
TDateTime IncDateTime(TDateTime AValue, int64_t ACount, int64_t AUnit);
// ACount calendar months on; a day beyond the new month's length becomes its last day; the time of day is kept.
TDateTime IncMonths(TDateTime AValue, int64_t ACount);

// Monday = 1 … Sunday = 7.
int32_t DayOfTheWeek(TDateTime AValue);
// From 1.
int32_t DayOfTheYear(TDateTime AValue);
// The ISO 8601 week: the week with the year's first Thursday is week 1; days before it belong to the previous
// year's last week (52 or 53), days after the last such week to week 1 of the next year.
int32_t WeekOfTheYear(TDateTime AValue);
// Milliseconds since the start of the day, of the week (Monday 00:00), of the month and of the year.
int64_t MillisecondOfTheDay(TDateTime AValue);
int64_t MillisecondOfTheWeek(TDateTime AValue);
int64_t MillisecondOfTheMonth(TDateTime AValue);
int64_t MillisecondOfTheYear(TDateTime AValue);
