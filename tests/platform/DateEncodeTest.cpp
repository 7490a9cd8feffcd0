// Date and time encoding: the calendar's limits, the two error texts, and decoding back.
#include <gtest/gtest.h>

#include "QBDateEncode.h"
#include "QBException.h"

// Checks both forms of the encoder on each row. A valid row must give the same day number from
// TryEncodeDate and EncodeDate and decode back to its year, month and day; an invalid row must
// return false from the first and throw from the second. Days count from 30 December 1899, so 1
// January 1970 is 25569.
TEST(DateEncode, CalendarLimits) {
  struct TCase {
    int64_t Y, M, D;
    bool Valid;
    // Read for valid rows only; the 0 in an invalid row is a filler.
    double Days;
  } cases[] = {
      {1899, 12, 30, true, 0},   {1970, 1, 1, true, 25569},  {2000, 2, 29, true, 36585},
      {1, 1, 1, true, -693593},  {9999, 12, 31, true, 2958465}, {1900, 2, 29, false, 0},
      {2023, 2, 29, false, 0},   {2024, 4, 31, false, 0},    {0, 1, 1, false, 0},
      {10000, 1, 1, false, 0},   {2024, 0, 1, false, 0},     {2024, 13, 1, false, 0},
      {2024, 1, 0, false, 0},    {0, 0, 0, false, 0},
  };
  for (const TCase& c : cases) {
    TDateTime v = -1;
    EXPECT_EQ(TryEncodeDate(c.Y, c.M, c.D, v), c.Valid) << c.Y << "-" << c.M << "-" << c.D;
    if (c.Valid) {
      EXPECT_EQ(v, c.Days);
      EXPECT_EQ(EncodeDate(c.Y, c.M, c.D), c.Days);
      const TDecodedDateTime d = DecodeDateTime(v);
      EXPECT_EQ((std::vector<int64_t>{d.Year, d.Month, d.Day}), (std::vector<int64_t>{c.Y, c.M, c.D}));
    } else {
      try {
        EncodeDate(c.Y, c.M, c.D);
        // Reached only when nothing was thrown; without it a missing error would pass unnoticed.
        ADD_FAILURE() << "no error";
      } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), u"Invalid argument to date encode");
      }
    }
  }
}

TEST(DateEncode, TimesOfDay) {
  EXPECT_EQ(EncodeTime(0, 0, 0, 0), 0);
  // 18 / 24 is 0.75, which a double holds exactly, so plain equality works. The last millisecond
  // of the day is no such fraction and needs the tolerant comparison.
  EXPECT_EQ(EncodeTime(18, 0, 0, 0), 0.75);
  EXPECT_DOUBLE_EQ(EncodeTime(23, 59, 59, 999), 86399999.0 / 86400000.0);
  TDateTime v;
  // Four tuples put one field just past its upper limit, the last one has a negative hour. The
  // first tuple names its type so that the others can convert to it.
  for (auto [h, m, s, ms] : {std::tuple{24, 0, 0, 0}, {0, 60, 0, 0}, {0, 0, 60, 0}, {0, 0, 0, 1000}, {-1, 0, 0, 0}}) {
    EXPECT_FALSE(TryEncodeTime(h, m, s, ms, v));
    try {
      EncodeTime(h, m, s, ms);
      ADD_FAILURE() << "no error";
    } catch (const EConvertError& e) {
      EXPECT_EQ(e.Message(), u"Invalid argument to time encode");
    }
  }
}

TEST(DateEncode, DateTimesBeforeAndAfterTheBaseDay) {
  EXPECT_EQ(EncodeDateTime(2025, 12, 15, 18, 0, 0, 0), 46006.75);
  // Before the base day the time of day counts away from zero: 29 December 1899 06:00 is −1.25.
  EXPECT_EQ(EncodeDateTime(1899, 12, 29, 6, 0, 0, 0), -1.25);
  // The whole part −1 gives the day and the size of the fraction, 0.25, gives 06:00. Rounding down
  // to −2 would give 28 December, 18:00.
  const TDecodedDateTime d = DecodeDateTime(-1.25);
  EXPECT_EQ((std::vector<int64_t>{d.Year, d.Month, d.Day, d.Hour}), (std::vector<int64_t>{1899, 12, 29, 6}));
  const TDecodedDateTime t = DecodeDateTime(EncodeDateTime(2000, 2, 29, 13, 14, 15, 678));
  EXPECT_EQ((std::vector<int64_t>{t.Hour, t.Minute, t.Second, t.MilliSecond}), (std::vector<int64_t>{13, 14, 15, 678}));
  // Values no calendar holds decode as the base day rather than overflowing.
  EXPECT_EQ(DecodeDateTime(1e300).Year, 1899);
  EXPECT_EQ(DecodeDateTime(std::numeric_limits<double>::quiet_NaN()).Day, 30);
}
