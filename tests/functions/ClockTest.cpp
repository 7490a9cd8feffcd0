// The clock routines agree with each other and with the system clock.
#include <gtest/gtest.h>

#include <cmath>
#include <ctime>

#include "KernelSession.h"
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

TEST(Clock, AFixedMomentGovernsEveryRoutineUntilItsScopeEnds) {
  // Friday 2020-05-15 14:30:20.123.
  const TDateTime fixed = 43966.6043995717593;
  {
    const TFixedClockScope scope(fixed);
    EXPECT_EQ(ClockNow(), fixed);
    EXPECT_EQ(ClockDate(), 43966.0);
    EXPECT_EQ(ClockTime(), fixed - 43966.0);
    EXPECT_EQ(ClockYesterday(), 43965.0);
    EXPECT_EQ(ClockTomorrow(), 43967.0);
    TKernelSession s;
    EXPECT_EQ(s.Eval("DayOfTheWeek()"), "Friday");
    EXPECT_EQ(s.Eval("MillisecondOfTheYear()"), "11716220123");
    EXPECT_EQ(s.Eval("timestamp(date()) = 43966 ∧ timestamp(yesterday()) = 43965 ∧ timestamp(now()) = timestamp()"),
              "true");
    EXPECT_EQ(s.Eval("time().millisecond"), "123");
    EXPECT_EQ(s.Eval("datetime().date.day = today().day ∧ tomorrow().day = 16"), "true");
  }
  EXPECT_EQ(FixedNow.load(), 0.0);
  EXPECT_NEAR(ClockNow(), NowDateTime(), 1.0 / 86400);
}
