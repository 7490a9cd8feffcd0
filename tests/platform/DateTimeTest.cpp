// Date-times: the invariant text and the clock.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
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
