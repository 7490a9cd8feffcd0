// Format, the pinned-locale real conversions and the shared generator.
#include <gtest/gtest.h>

#include <clocale>
#include <set>

#include "QBException.h"
#include "QBFormat.h"
#include "QBRandom.h"

// The table calls Format while it is being built, so a throw in one row ends the test before the
// loop. Precision depends on the type: "%.3d" pads −7 to three digits after the sign, "%.3s" cuts
// "abcdef" to "abc", and "%.3f" sets the decimals.
TEST(Format, Specifiers) {
  struct Case {
    String actual;
    const char16_t* expected;
  } cases[] = {
      {Format(u"Index %d out of bounds.", 7), u"Index 7 out of bounds."},
      {Format(u"Object type \"%s\" has no copy constructor.", String(u"set")), u"Object type \"set\" has no copy constructor."},
      {Format(u"#%.2x%.2x%.2x", 255, 8, 0), u"#FF0800"},
      {Format(u"%5d|%-5d|%.3d", 42, 42, -7), u"   42|42   |-007"},
      {Format(u"%.3s", String(u"abcdef")), u"abc"},
      {Format(u"100%% %u", 18446744073709551615ull), u"100% 18446744073709551615"},
      {Format(u"%.3f", 2.5L), u"2.500"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.actual, c.expected);
  EXPECT_THROW(Format(u"%d"), EConvertError);
  EXPECT_THROW(Format(u"%d", String(u"x")), EConvertError);
}

TEST(Format, RealConversionIgnoresProcessLocale) {
  // German writes the decimal sign as a comma. If the locale is missing, setlocale returns null
  // and changes nothing; the checks still run, and the skip is reported after them.
  const bool german = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
  EXPECT_EQ(CFormatReal("%.2Lf", 1.5L), "1.50");
  long double v = 0;
  EXPECT_TRUE(TryCStrToReal("1.25", v));
  EXPECT_EQ(v, 1.25L);
  EXPECT_FALSE(TryCStrToReal("1,25", v));
  EXPECT_FALSE(TryCStrToReal("", v));
  // The locale belongs to the whole process and would otherwise carry over into later tests.
  std::setlocale(LC_ALL, "C");
  if (!german) GTEST_SKIP() << "de_DE.UTF-8 is not installed";
}

TEST(Random, SeedRepeatsSequenceAndDrawsStayInRange) {
  SetRandomSeed(12345);
  std::vector<int32_t> first;
  for (int i = 0; i < 50; ++i) first.push_back(RandomInt(1000));
  SetRandomSeed(12345);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(RandomInt(1000), first[i]);
  // The seed reads back as it was set, even after fifty draws.
  EXPECT_EQ(GetRandomSeed(), 12345u);
  EXPECT_EQ(RandomInt(0), 0);
  std::set<int32_t> seen;
  for (int i = 0; i < 2000; ++i) {
    const int32_t r = RandomInt(7);
    ASSERT_GE(r, 0);
    ASSERT_LT(r, 7);
    seen.insert(r);
    const long double x = RandomReal();
    ASSERT_GE(x, 0.0L);
    ASSERT_LT(x, 1.0L);
  }
  EXPECT_EQ(seen.size(), 7u);
}
