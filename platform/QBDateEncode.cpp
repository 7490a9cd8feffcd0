// Calendar dates and times of day as TDateTime numbers, and back.
#include "QBDateEncode.h"

#include <cmath>

#include "QBDateCalendar.h"
#include "QBException.h"

namespace {

// Day 0 (30 December 1899) lies 25569 days before 1 January 1970.
constexpr int64_t UnixEpochDay = 25569;
constexpr int64_t MSecsPerDay = 86400000;

// Days since 1 January 1970 of a civil date.
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
  // The year is counted from March, which puts the leap day at its end; January and February
  // belong to the year before.
  y -= m <= 2 ? 1 : 0;
  // An era is 400 years or 146097 days, after which the calendar repeats; the adjustment rounds
  // down for negative years.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  // The 153 / 5 term yields the days before each month counted from March: 0, 31, 61 and so on.
  const int64_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 719468 is the distance from 1 March of year 0 to 1 January 1970: that date gives 4 * 146097 +
  // 135080 - 719468 = 0.
  return era * 146097 + doe - 719468;
}

// Reverses DaysFromCivil with the same March-based years and eras.
void CivilFromDays(int64_t ADays, int64_t& AYear, int64_t& AMonth, int64_t& ADay) {
  const int64_t z = ADays + 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  // Takes out the leap days before dividing by 365. The last term matters on an era's final day,
  // 146096: without it 146000 / 365 would give year 400 instead of 399.
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  ADay = doy - (153 * mp + 2) / 5 + 1;
  AMonth = mp < 10 ? mp + 3 : mp - 9;
  // Needs AMonth already set: January and February fall in the next civil year.
  AYear = yoe + era * 400 + (AMonth <= 2 ? 1 : 0);
}

}  // namespace

bool TryEncodeDate(int64_t AYear, int64_t AMonth, int64_t ADay, TDateTime& AValue) {
  // The month is tested before DaysInAMonth is called, since that raises on a bad month and this
  // function must return false. AValue is then left unchanged.
  if (AYear < 1 || AYear > 9999 || AMonth < 1 || AMonth > 12 || ADay < 1 || ADay > DaysInAMonth(AYear, AMonth))
    return false;
  AValue = static_cast<TDateTime>(DaysFromCivil(AYear, AMonth, ADay) + UnixEpochDay);
  return true;
}

TDateTime EncodeDate(int64_t AYear, int64_t AMonth, int64_t ADay) {
  TDateTime v;
  if (!TryEncodeDate(AYear, AMonth, ADay, v)) throw EConvertError(u"Invalid argument to date encode");
  return v;
}

bool TryEncodeTime(int64_t AHour, int64_t AMinute, int64_t ASecond, int64_t AMilliSecond, TDateTime& AValue) {
  if (AHour < 0 || AHour > 23 || AMinute < 0 || AMinute > 59 || ASecond < 0 || ASecond > 59 || AMilliSecond < 0 ||
      AMilliSecond > 999)
    return false;
  const int64_t ms = ((AHour * 60 + AMinute) * 60 + ASecond) * 1000 + AMilliSecond;
  AValue = static_cast<TDateTime>(static_cast<long double>(ms) / MSecsPerDay);
  return true;
}

TDateTime EncodeTime(int64_t AHour, int64_t AMinute, int64_t ASecond, int64_t AMilliSecond) {
  TDateTime v;
  if (!TryEncodeTime(AHour, AMinute, ASecond, AMilliSecond, v)) throw EConvertError(u"Invalid argument to time encode");
  return v;
}

TDateTime EncodeDateTime(int64_t AYear, int64_t AMonth, int64_t ADay, int64_t AHour, int64_t AMinute,
                         int64_t ASecond, int64_t AMilliSecond) {
  const TDateTime date = EncodeDate(AYear, AMonth, ADay);
  const TDateTime time = EncodeTime(AHour, AMinute, ASecond, AMilliSecond);
  // For 29 December 1899 06:00 the result is -1 - 0.25 = -1.25; adding would give -0.75, which
  // decodes as 18:00 on the base day.
  return date >= 0 ? date + time : date - time;
}

TDecodedDateTime DecodeDateTime(TDateTime AValue) {
  const long double v = std::isfinite(AValue) && std::fabs(AValue) < 1e9 ? AValue : 0.0L;
  // Truncation toward zero matches EncodeDateTime: -1.25 splits into day -1 and the magnitude
  // 0.25.
  int64_t days = static_cast<int64_t>(std::trunc(v));
  // Rounds to the nearest millisecond, because most times have no exact binary fraction and
  // cutting off could lose one.
  int64_t rest = static_cast<int64_t>(std::floor(std::fabs(v - days) * MSecsPerDay + 0.5L));
  if (rest >= MSecsPerDay) {
    rest -= MSecsPerDay;
    ++days;  // the next midnight, also before the base day
  }
  TDecodedDateTime r;
  CivilFromDays(days - UnixEpochDay, r.Year, r.Month, r.Day);
  r.Hour = rest / 3600000;
  r.Minute = rest / 60000 % 60;
  r.Second = rest / 1000 % 60;
  r.MilliSecond = rest % 1000;
  return r;
}
