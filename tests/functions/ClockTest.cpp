// The clock routines agree with each other and with the system clock.
#include <gtest/gtest.h>

#include <cmath>
#include <ctime>

#include "QBClock.h"

TEST(Clock, RoutinesAgree) {
  const TDateTime date = ClockDate(), time = ClockTime(), now = ClockNow();
  EXPECT_EQ(date, std::floor(date));
  EXPECT_GE(time, 0.0);
  EXPECT_LT(time, 1.0);
  // Read one after another, so only a midnight in between could part them by more than a second.
  EXPECT_NEAR(now, date + time, 1.0 / 86400);
  EXPECT_EQ(ClockYesterday(), date - 1);
  EXPECT_EQ(ClockTomorrow(), date + 1);
  // Local calendar date of the system clock: days since 30 December 1899.
  const time_t t = std::time(nullptr);
  tm local{};
  localtime_r(&t, &local);
  tm civil{};
  civil.tm_year = local.tm_year, civil.tm_mon = local.tm_mon, civil.tm_mday = local.tm_mday, civil.tm_hour = 12;
  const double days = std::floor(static_cast<double>(timegm(&civil)) / 86400.0) + 25569.0;
  EXPECT_NEAR(date, days, 1.0);  // one day of slack for a midnight between the readings
}
