// Date-times: the invariant text and the clock.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <ctime>

#include "QBDateTime.h"

TEST(DateTimeText, InvariantDefaultFormat) {
  EXPECT_EQ(DateTimeToStr(0), u"12/30/1899");
  EXPECT_EQ(DateTimeToStr(46006.0 + (13 * 3600 + 5 * 60 + 9) / 86400.0), u"12/15/2025 1:05:09 PM");
  EXPECT_EQ(DateTimeToStr(36526.0 + 60 / 86400.0), u"1/1/2000 12:01:00 AM");
}

// The clock counts local time: its date is today's local date.
TEST(DateTimeText, NowIsTodaysLocalDate) {
  const time_t t = time(nullptr);
  tm local{};
  localtime_r(&t, &local);
  char date[32];
  snprintf(date, sizeof date, "%d/%d/%d", local.tm_mon + 1, local.tm_mday, local.tm_year + 1900);
  const std::u16string expected(date, date + strlen(date));
  EXPECT_EQ(DateTimeToStr(NowDateTime()).substr(0, expected.size()), expected);
}

// A raw stamp converts to the local date-time of its moment, before 1970 too, in the zone of the process.
TEST(DateTimeText, TimeStampsConvertToLocalTime) {
  const char* saved = getenv("TZ");
  const std::string restore = saved ? saved : "";
  setenv("TZ", "UTC+3", 1);  // three hours west of Greenwich
  tzset();
  constexpr int64_t Second = 1000000000;
  EXPECT_EQ(DateTimeToStr(TimeStampToDateTime(0)), u"12/31/1969 9:00:00 PM");
  EXPECT_EQ(DateTimeToStr(TimeStampToDateTime(-Second / 2)), u"12/31/1969 8:59:59 PM");
  EXPECT_EQ(DateTimeToStr(TimeStampToDateTime(1765803909 * Second)), u"12/15/2025 10:05:09 AM");
  const double now = NowDateTime(), stamped = TimeStampToDateTime(NowTimeStamp());
  EXPECT_NEAR(stamped, now, 1.0 / 86400);
  if (saved)
    setenv("TZ", restore.c_str(), 1);
  else
    unsetenv("TZ");
  tzset();
}
