// Calendar arithmetic and positions of date-times on the proleptic Gregorian calendar.
#include "QBDateCalendar.h"

#include <algorithm>

#include "QBDateEncode.h"
#include "QBException.h"

namespace {

// Measures and moves date-times by splitting them into calendar fields, computing on whole numbers
// and encoding the result again. Steps of fixed length go through a linear millisecond count,
// because the TDateTime number itself does not run evenly before the base day. Month steps work on
// a month count instead, and the position functions subtract the encoded first day of a period.
// The functions share no state; dates outside the encodable years end in EConvertError.
constexpr int64_t MSecsPerDay = 86400000;

[[noreturn]] void RaiseDateEncode() { throw EConvertError(u"Invalid argument to date encode"); }

// Rounds toward minus infinity where C++ division rounds toward zero: FloorDiv(-1, 12) is -1, not
// 0. The remainder a caller derives from it is therefore never negative for a positive b.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - (a % b != 0 && (a < 0) != (b < 0) ? 1 : 0); }

// The calendar day of the moment as days since the base day.
int64_t DayNumber(const TDecodedDateTime& d) { return static_cast<int64_t>(EncodeDate(d.Year, d.Month, d.Day)); }

int64_t TimeOfDayMs(const TDecodedDateTime& d) {
  return ((d.Hour * 60 + d.Minute) * 60 + d.Second) * 1000 + d.MilliSecond;
}

}  // namespace

bool IsLeapYear(int64_t AYear) { return AYear % 4 == 0 && (AYear % 100 != 0 || AYear % 400 == 0); }

int32_t DaysInAMonth(int64_t AYear, int64_t AMonth) {
  static const int8_t Days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Must come before the table access, which the month indexes.
  if (AMonth < 1 || AMonth > 12) RaiseDateEncode();
  return AMonth == 2 && IsLeapYear(AYear) ? 29 : Days[AMonth - 1];
}

int64_t DateTimeToMilliseconds(TDateTime AValue) {
  const TDecodedDateTime d = DecodeDateTime(AValue);
  // The time of day is added before the base day too: -1.25 is 29 December 1899 06:00 and gives
  // -86400000 + 21600000 = -64800000.
  return DayNumber(d) * MSecsPerDay + TimeOfDayMs(d);
}

TDateTime MillisecondsToDateTime(int64_t AValue) {
  const int64_t day = FloorDiv(AValue, MSecsPerDay);
  // Lies in 0..86399999 for negative moments as well: -64800000 gives day -1 and 21600000 ms,
  // which is 06:00.
  const int64_t ms = AValue - day * MSecsPerDay;
  // Far beyond the years 1..9999 the day itself is no date.
  if (day < -700000 || day > 3000000) RaiseDateEncode();
  // A day within the bound but outside the years 1..9999 still decodes here; EncodeDateTime then
  // refuses it.
  const TDecodedDateTime d = DecodeDateTime(static_cast<TDateTime>(day));
  return EncodeDateTime(d.Year, d.Month, d.Day, ms / 3600000, ms / 60000 % 60, ms / 1000 % 60, ms % 1000);
}

TDateTime IncDateTime(TDateTime AValue, int64_t ACount, int64_t AUnit) {
  int64_t step, ms;
  // The builtins return true on overflow, so neither the product nor the sum is used after it has
  // wrapped.
  if (__builtin_mul_overflow(ACount, AUnit, &step) ||
      __builtin_add_overflow(DateTimeToMilliseconds(AValue), step, &ms))
    RaiseDateEncode();
  return MillisecondsToDateTime(ms);
}

TDateTime IncMonths(TDateTime AValue, int64_t ACount) {
  const TDecodedDateTime d = DecodeDateTime(AValue);
  // Years 1..9999 hold fewer than 120000 months: a larger step has no date.
  if (ACount < -120000 || ACount > 120000) RaiseDateEncode();
  // Months are counted from zero so that division splits them: 31 January 2024 plus 1 gives 24289,
  // hence year 2024, month 2, and the day is cut to 29.
  const int64_t months = d.Year * 12 + (d.Month - 1) + ACount;
  const int64_t year = FloorDiv(months, 12), month = months - year * 12 + 1;
  if (year < 1 || year > 9999) RaiseDateEncode();
  const int64_t day = std::min<int64_t>(d.Day, DaysInAMonth(year, month));
  return EncodeDateTime(year, month, day, d.Hour, d.Minute, d.Second, d.MilliSecond);
}

int32_t DayOfTheWeek(TDateTime AValue) {
  // The base day, 30 December 1899, was a Saturday.
  const int64_t day = DayNumber(DecodeDateTime(AValue));
  // The remainder of a negative day is negative, so 7 is added first; the 5 makes day 0 a
  // Saturday: (0 + 7 + 5) % 7 + 1 = 6.
  return static_cast<int32_t>((day % 7 + 7 + 5) % 7) + 1;
}

int32_t DayOfTheYear(TDateTime AValue) {
  const TDecodedDateTime d = DecodeDateTime(AValue);
  return static_cast<int32_t>(DayNumber(d) - static_cast<int64_t>(EncodeDate(d.Year, 1, 1)) + 1);
}

int32_t WeekOfTheYear(TDateTime AValue) {
  const TDecodedDateTime d = DecodeDateTime(AValue);
  // The week's Thursday decides the year the week belongs to.
  const int64_t day = DayNumber(d);
  // Friday 1 January 2027 leads to Thursday 31 December 2026, 364 days after that year's first
  // day, so the result is 364 / 7 + 1 = 53.
  const int64_t thursday = day - DayOfTheWeek(AValue) + 4;
  const TDecodedDateTime t = DecodeDateTime(static_cast<TDateTime>(thursday));
  const int64_t first = static_cast<int64_t>(EncodeDate(t.Year, 1, 1));
  return static_cast<int32_t>((thursday - first) / 7 + 1);
}

int64_t MillisecondOfTheDay(TDateTime AValue) { return TimeOfDayMs(DecodeDateTime(AValue)); }

int64_t MillisecondOfTheWeek(TDateTime AValue) {
  return (DayOfTheWeek(AValue) - 1) * MSecsPerDay + MillisecondOfTheDay(AValue);
}

int64_t MillisecondOfTheMonth(TDateTime AValue) {
  const TDecodedDateTime d = DecodeDateTime(AValue);
  return (d.Day - 1) * MSecsPerDay + TimeOfDayMs(d);
}

int64_t MillisecondOfTheYear(TDateTime AValue) {
  return (DayOfTheYear(AValue) - 1) * MSecsPerDay + MillisecondOfTheDay(AValue);
}
