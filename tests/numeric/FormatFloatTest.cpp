// Custom numeric format patterns: placeholders, rounding, grouping, exponents, literals and sections.
#include <gtest/gtest.h>

#include <limits>

#include "QBFormatFloat.h"

namespace {

struct TCase {
  const char16_t* Format;
  long double Value;
  const char* Expected;
};

TEST(FormatFloat, PatternTable) {
  const TCase cases[] = {
      // Placeholders: "#" writes nothing where the number has no digit, "0" a zero.
      {u"#", 0, ""},
      {u"#", 3, "3"},
      {u"#", -3, "-3"},
      {u"#", 2.5L, "3"},
      {u"#", -2.5L, "-3"},
      {u"#.00", -2.5L, "-2.50"},
      {u"#.00", 0.5L, ".50"},
      {u"0.00", -2, "-2.00"},
      {u"0.00", 0, "0.00"},
      {u"0.00", -0.001L, "0.00"},  // rounds to zero: no minus sign
      {u"0.##", 1.5L, "1.5"},
      {u"0.##", 2, "2"},
      {u"#.#", 0.04L, ""},
      {u"000", 7, "007"},
      {u"0#", 5, "05"},
      {u"#0", 1234, "1234"},  // surplus digits go into the first placeholder
      // Rounding half away from zero, with carries.
      {u"0.00", 1.005L, "1.01"},
      {u"0.00", 9.995L, "10.00"},
      {u"0.0", 0.25L, "0.3"},
      {u"0", 0.5L, "1"},
      {u"0.00", 0.1L + 0.2L, "0.30"},
      // Grouping: a "," before the point groups the integer digits.
      {u"#,##0.00", 1234567.891L, "1,234,567.89"},
      {u"#,##0", 999, "999"},
      {u"#,##0", -1000, "-1,000"},
      {u"#,0", 12, "12"},
      // Exponents.
      {u"0.0E+00", 1.5e8L, "1.5E+08"},
      {u"0.0E+0", 2.5e-5L, "2.5E-5"},
      {u"0.0E-0", 2.5e5L, "2.5E5"},
      {u"0.00e+00", -12345, "-1.23e+04"},
      {u"00.0E+0", 1.5e8L, "15.0E+7"},
      {u"0.0E+0", 9.96L, "1.0E+1"},
      {u"0.0E+0", 0, "0.0E+0"},
      {u".00E+00", 0.999L, ".10E+01"},
      // Literal text, quoted or as it stands.
      {u"0.0 \"kg\"", 2.25L, "2.3 kg"},
      {u"'#'0", 4, "#4"},
      {u"$#,##0.00", 1500, "$1,500.00"},
      {u"$.00", 2.5L, "$2.50"},
      {u"(0)", -3, "-(3)"},
      // Sections: positive;negative;zero, an empty section meaning the first.
      {u"0.0;(0.0)", -2.5L, "(2.5)"},
      {u"0.0;(0.0)", 2.5L, "2.5"},
      {u"#;-#;zero", 0, "zero"},
      {u"#;;zero", -4, "-4"},
      {u"pos;neg", -4, "neg"},
      {u"\"a;b\"0", 1, "a;b1"},
      // Specials and the empty pattern.
      {u"0.00", std::numeric_limits<long double>::quiet_NaN(), "NaN"},
      {u"0.00", -std::numeric_limits<long double>::infinity(), "-∞"},
      {u"", 0.1L, "0.1"},
      {u"", -2, "-2"},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(Utf16ToUtf8(FormatFloat(c.Format, c.Value)), c.Expected) << Utf16ToUtf8(c.Format) << " " << (double)c.Value;
}

TEST(FormatFloat, SeparatorsOfTheSettings) {
  const TFormatSettings german{u',', u'.'};
  EXPECT_EQ(Utf16ToUtf8(FormatFloat(u"#,##0.00", 1234.5L, german)), "1.234,50");
  EXPECT_EQ(Utf16ToUtf8(FormatFloat(u"", 0.5L, german)), "0,5");
}

}  // namespace
