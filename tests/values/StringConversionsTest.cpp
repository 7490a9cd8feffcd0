// String values read as numbers, booleans, colours, vectors, matrices and tables; text files loaded into strings.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "QBFiles.h"
#include "QBNumErrors.h"
#include "QBStringConversions.h"
#include "TestValues.h"
#include "TextEncodings.h"

namespace {

// Each call builds a temporary that lives to the end of the full expression, long enough for one
// conversion call on it.
TQuorbexString S(const String& s) { return TQuorbexString(s); }

// The message of the exception of type E that AStatement raises.
template <class E, class F>
std::string MessageOf(F AStatement) {
  // Only E and types derived from it are caught; any other exception leaves the helper and fails
  // the test. When nothing is raised, the fallback text makes the caller's comparison fail with a
  // readable reason.
  try {
    AStatement();
  } catch (const E& e) {
    return U8(e.Message());
  }
  return "no exception";
}

}  // namespace

TEST(StringConversions, CleanNumberText) {
  // White space is dropped everywhere, not just at the ends, and U+2212 becomes an ASCII hyphen.
  // That is why "− 1 000.5" with a no-break space inside still reads as one number.
  EXPECT_EQ(CleanNumberText(u"\u2212 1\u00A0000.5\t"), u"-1000.5");
  EXPECT_EQ(CleanNumberText(u"1\u20032\u2028\u20293\u0085\r\n"), u"123");
  // Unlike the number cleaning, trimming touches only the ends: the space between a and b stays,
  // and a leading no-break space counts as text.
  EXPECT_EQ(TrimControls(u"\t a b \x01"), u"a b");
  EXPECT_EQ(TrimControls(u"\u00A0x"), u"\u00A0x");
}

TEST(StringConversions, ToNumber) {
  // The class follows the notation, not the value: "2.0" is whole yet gives a real number. An
  // integer text that exceeds the 64-bit range, such as 9223372036854775808, becomes a real number
  // instead of failing.
  const struct {
    const char16_t* Text;
    TQuorbexObjectClass Class;
    // NAN marks rows without a real value, for which only the class is checked. Telling
    // 9223372036854775807 from 9223372036854775808 here needs a long double with at least 63 bits
    // of precision.
    long double Value;
  } cases[] = {
      {u"12", TQuorbexInteger::StaticClass(), 12},
      {u"-0", TQuorbexInteger::StaticClass(), 0},
      {u"+7", TQuorbexInteger::StaticClass(), 7},
      {u"0007", TQuorbexInteger::StaticClass(), 7},
      {u"-999999999999999999", TQuorbexInteger::StaticClass(), -999999999999999999.0L},
      {u"9223372036854775807", TQuorbexInteger::StaticClass(), 9223372036854775807.0L},
      {u"-9223372036854775808", TQuorbexInteger::StaticClass(), -9223372036854775808.0L},
      {u"0x1F", TQuorbexInteger::StaticClass(), 31},
      {u"$ff", TQuorbexInteger::StaticClass(), 255},
      {u"X10", TQuorbexInteger::StaticClass(), 16},
      {u" \u2212 7", TQuorbexInteger::StaticClass(), -7},
      {u"1 000", TQuorbexInteger::StaticClass(), 1000},
      {u"2.0", TQuorbexRealNumber::StaticClass(), 2},
      {u"1e3", TQuorbexRealNumber::StaticClass(), 1000},
      {u"-.5", TQuorbexRealNumber::StaticClass(), -0.5L},
      {u"9223372036854775808", TQuorbexRealNumber::StaticClass(), 9223372036854775808.0L},
      {u"3/4", TQuorbexRationalNumber::StaticClass(), 0.75L},
      {u" 6 / \u22128", TQuorbexRationalNumber::StaticClass(), -0.75L},
      {u"2+3i", TQuorbexComplexNumber::StaticClass(), NAN},
      {u"i", TQuorbexComplexNumber::StaticClass(), NAN},
  };
  for (const auto& c : cases) {
    const TQBObjectPtr n = S(c.Text).ToNumber();
    EXPECT_EQ(n->QBOClassType(), c.Class) << U8(c.Text);
    // A NaN never equals itself, so comparing these rows by value would always fail.
    if (!std::isnan(c.Value)) {
      EXPECT_EQ(n->ToRealNumber(), c.Value) << U8(c.Text);
    }
  }
  EXPECT_EQ(S(u"2+3i").ToComplexNumber(), (TQBC{2, 3}));
  // The table sees only the quotient 0.75; these checks show that numerator and denominator are
  // kept as exact integers.
  const TQBObjectPtr q = S(u"3/4").ToNumber();
  EXPECT_EQ(q->ToRationalNumber().Numerator, 3);
  EXPECT_EQ(q->ToRationalNumber().Denominator, 4);
  // A zero denominator does not count as "not a rational, try the next form": it raises at once
  // with its own exception type.
  EXPECT_EQ((MessageOf<EMathException>([] { S(u"7/0").ToNumber(); })), "Rational number with zero denominator.");
  // The complex form is the last one tried, so text that fits no form is reported as a failed
  // complex number, even an empty one.
  EXPECT_OBJ_ERROR(S(u"abc").ToNumber(), "Cannot convert string \"abc\" to a complex number.");
  EXPECT_OBJ_ERROR(S(u"").ToNumber(), "Cannot convert string \"\" to a complex number.");
  EXPECT_OBJ_ERROR(S(u"-").ToNumber(), "Cannot convert string \"-\" to a complex number.");
  EXPECT_OBJ_ERROR(S(u"12a").ToNumber(), "Cannot convert string \"12a\" to a complex number.");
}

TEST(StringConversions, Integers) {
  // Both widths are checked on their own, as hexadecimal text can differ between them: $FFFFFFFF
  // is 4294967295 in 64 bits but -1 in 32. A minus sign goes before the prefix, so -0x10 is -16.
  // Digits must be ASCII, which rules out the fullwidth one U+FF11.
  const struct {
    const char16_t* Text;
    bool Ok64;
    int64_t Value64;
    bool Ok32;
    int32_t Value32;
  } cases[] = {
      {u"2147483647", true, 2147483647, true, 2147483647},
      {u"2147483648", true, 2147483648LL, false, 0},
      {u"-2147483648", true, -2147483648LL, true, INT32_MIN},
      {u"-9223372036854775808", true, INT64_MIN, false, 0},
      {u"9223372036854775808", false, 0, false, 0},
      {u"+5", true, 5, true, 5},
      {u"007", true, 7, true, 7},
      {u"-0x10", true, -16, true, -16},
      {u"0X1f", true, 31, true, 31},
      // Hexadecimal digits give the bit pattern of the width.
      {u"$FFFFFFFF", true, 4294967295LL, true, -1},
      {u"$FFFFFFFFFFFFFFFF", true, -1, false, 0},
      {u"$1FFFFFFFFFFFFFFFF", false, 0, false, 0},
      {u"1 2", true, 12, true, 12},
      {u"", false, 0, false, 0},
      {u"-", false, 0, false, 0},
      {u"$", false, 0, false, 0},
      {u"0x", false, 0, false, 0},
      {u"1.0", false, 0, false, 0},
      {u"1e3", false, 0, false, 0},
      {u"--1", false, 0, false, 0},
      {u"\uFF11", false, 0, false, 0},
      {u"$fg", false, 0, false, 0},
  };
  for (const auto& c : cases) {
    const TQuorbexString s(c.Text);
    int64_t v64 = 0;
    int32_t v32 = 0;
    EXPECT_EQ(s.TryToInt64(v64), c.Ok64) << U8(c.Text);
    // The value columns of refused rows are fillers. What the output variable holds after a
    // refusal is not checked.
    if (c.Ok64) {
      EXPECT_EQ(v64, c.Value64) << U8(c.Text);
    }
    EXPECT_EQ(s.TryToInt32(v32), c.Ok32) << U8(c.Text);
    if (c.Ok32) {
      EXPECT_EQ(v32, c.Value32) << U8(c.Text);
    }
  }
}

TEST(StringConversions, RealsAndWholeNumbers) {
  // The two exponent extremes differ: 1e99999 overflows and is refused, while 1e-99999 underflows
  // to 0 and is accepted. Hexadecimal text, inf and nan are no real numbers here, and a comma is
  // never a decimal sign.
  const struct {
    const char16_t* Text;
    bool Ok;
    long double Value;
  } reals[] = {
      {u"\u2212 1 000.5", true, -1000.5L}, {u"1 2", true, 12},     {u".5", true, 0.5L},  {u"5.", true, 5},
      {u"+2.5E-1", true, 0.25L},          {u"1e", false, 0},      {u"e5", false, 0},    {u".", false, 0},
      {u"inf", false, 0},                 {u"nan", false, 0},     {u"0x10", false, 0},  {u"1,5", false, 0},
      {u"1e99999", false, 0},             {u"1e-99999", true, 0}, {u"", false, 0},      {u"1.2.3", false, 0},
  };
  for (const auto& c : reals) {
    // No row expects -1, so a conversion that reports success without writing its output is
    // noticed, even in the row whose result is 0.
    long double x = -1;
    EXPECT_EQ(S(c.Text).TryToQBR(x), c.Ok) << U8(c.Text);
    if (c.Ok) {
      EXPECT_EQ(x, c.Value) << U8(c.Text);
    }
  }
  EXPECT_EQ(S(u"1e3").ToRealNumber(), 1000.0L);
  // The message shows the text as stored, not cleaned.
  EXPECT_OBJ_ERROR(S(u" 1 x").ToRealNumber(), "Cannot convert string \" 1 x\" to a real number.");
  EXPECT_OBJ_ERROR(S(u"1+").ToComplexNumber(), "Cannot convert string \"1+\" to a complex number.");
  // Both i and j mark the imaginary part, and a missing real part counts as 0.
  EXPECT_EQ(S(u"\u2212 2 j").ToComplexNumber(), (TQBC{0, -2}));

  // Whole numbers may be written in real or hexadecimal notation as long as the value is whole:
  // 1e3 gives 1000 and $10 gives 16. 1e19 is whole but above the 64-bit maximum of about 9.22e18,
  // so it is refused. A fraction as small as the one in 1.0000000000000000001 is still taken as
  // whole.
  const struct {
    const char16_t* Text;
    bool Ok;
    int64_t Value;
  } whole[] = {
      {u"1e3", true, 1000},         {u"2.5", false, 0}, {u"1e19", false, 0}, {u"-4.0", true, -4},
      {u"$10", true, 16},           {u"x", false, 0},   {u"1.0000000000000000001", true, 1},
      {u"-9223372036854775808", true, INT64_MIN},
  };
  for (const auto& c : whole) {
    int64_t v = 0;
    EXPECT_EQ(S(c.Text).TryToQBI(v), c.Ok) << U8(c.Text);
    if (c.Ok) {
      EXPECT_EQ(v, c.Value) << U8(c.Text);
    }
  }
  // The base's conversions reach the string's through the protocol.
  EXPECT_EQ(S(u" 42 ").ToInt32(), 42);
  EXPECT_TRUE(S(u"0.5").IsQBR());
  EXPECT_FALSE(S(u"0.5").IsQBI());
}

TEST(StringConversions, NumbersIgnoreTheUserLocale) {
  // setlocale returns null and leaves the locale as it was when the requested one is not
  // installed. The checks below run either way, but only a German locale, with its decimal comma,
  // makes them meaningful.
  const bool german = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
  EXPECT_EQ(S(u"1.5").ToRealNumber(), 1.5L);
  EXPECT_FALSE(S(u"1,5").IsQBR());
  EXPECT_EQ(S(u"0.5; 2.25").ToRealVector(), (TRealVector{0.5L, 2.25L}));
  // The locale belongs to the whole process, so it must be put back before other tests run. A
  // failed EXPECT does not end the test, so this line is still reached after one.
  std::setlocale(LC_ALL, "C");
  // GTEST_SKIP returns from the test, so it has to come after the checks and the reset.
  if (!german) GTEST_SKIP() << "de_DE.UTF-8 is not installed";
}

TEST(StringConversions, Rationals) {
  // Results are in lowest terms with a positive denominator: 6/8 gives 3/4 and -2/-4 gives 1/2. A
  // decimal text alone converts, 0.75 to 3/4, but the parts around a slash must be integers, so
  // 1.5/2 is refused.
  const struct {
    const char16_t* Text;
    bool Ok;
    int64_t Num, Den;
  } cases[] = {
      {u"3/4", true, 3, 4},  {u" 6 / 8 ", true, 3, 4}, {u"-2/-4", true, 1, 2},  {u"5", true, 5, 1},
      {u"0.75", true, 3, 4}, {u"1/x", false, 0, 0},    {u"1.5/2", false, 0, 0}, {u"abc", false, 0, 0},
  };
  for (const auto& c : cases) {
    TRationalNumber r;
    EXPECT_EQ(S(c.Text).TryToRat(r), c.Ok) << U8(c.Text);
    if (c.Ok) {
      EXPECT_EQ(r.Numerator, c.Num) << U8(c.Text);
      EXPECT_EQ(r.Denominator, c.Den) << U8(c.Text);
    }
  }
  TRationalNumber r;
  // Even the Try form raises here: false means that the text is no rational number, not that its
  // denominator is zero.
  EXPECT_EQ((MessageOf<EMathException>([&] { S(u"1/0").TryToRat(r); })), "Rational number with zero denominator.");
}

TEST(StringConversions, Booleans) {
  // Case and outer white space are ignored, but inner white space is not removed as it is for
  // numbers: "t rue" fails although "1 2" reads as 12.
  const struct {
    const char16_t* Text;
    int Expected;  // −1: raises
  } cases[] = {{u" True ", 1}, {u"FALSE", 0}, {u"\ttrue\r\n", 1}, {u"fAlSe", 0}, {u"", -1}, {u"yes", -1},
               {u"1", -1},     {u"true.", -1}, {u"t rue", -1}};
  for (const auto& c : cases) {
    const TQuorbexString s(c.Text);
    if (c.Expected < 0)
      EXPECT_OBJ_ERROR(s.ToBoolean(), "String \"" + U8(c.Text) + "\" cannot be converted to a boolean.");
    else
      EXPECT_EQ(s.ToBoolean(), c.Expected == 1) << U8(c.Text);
  }
}

TEST(StringConversions, Colours) {
  // Each pair of hexadecimal digits is scaled by 255 to the range 0 to 1, so 80 is 128/255, about
  // 0.502. Outer spaces are allowed.
  const TRGB c = S(u" #FF8000 ").ToColor();
  EXPECT_DOUBLE_EQ(c.Red, 1.0);
  EXPECT_NEAR(c.Green, 128 / 255.0, 1e-12);
  EXPECT_DOUBLE_EQ(c.Blue, 0.0);
  EXPECT_EQ((MessageOf<EColorException>([] { S(u"no colour").ToColor(); })),
            "Unsupported colour descriptor \"no colour\".");
}

TEST(StringConversions, Vectors) {
  // Commas, semicolons, TABs and line breaks all separate, and CR LF counts as one separator, or
  // the empty piece inside it would fail. A space does not separate, so "1 2" is the single
  // component 12. One trailing separator is ignored, and blank text gives an empty vector.
  const struct {
    const char16_t* Text;
    std::vector<TQBR> Expected;
  } cases[] = {
      {u"1, 2, 3", {1, 2, 3}}, {u"1;2\n3", {1, 2, 3}}, {u"1,2\r\n3", {1, 2, 3}}, {u"1\t2", {1, 2}},
      {u"1,2,", {1, 2}},       {u"1,2, \r\n", {1, 2}}, {u"", {}},                {u"  ", {}},
      {u"1 2", {12}},          {u"\u2212 4.5", {-4.5L}},
  };
  for (const auto& c : cases) EXPECT_EQ(S(c.Text).ToRealVector(), TRealVector(c.Expected)) << U8(c.Text);
  // The failing piece is shown trimmed, not cleaned; an empty piece between separators fails too.
  EXPECT_OBJ_ERROR(S(u"1,,2").ToRealVector(), "Cannot convert string \"\" to a real number.");
  EXPECT_OBJ_ERROR(S(u"1, x y ,2").ToRealVector(), "Cannot convert string \"x y\" to a real number.");
  EXPECT_OBJ_ERROR(S(u"1,2i").ToRealVector(), "Cannot convert string \"2i\" to a real number.");
  EXPECT_EQ(S(u"1, 2i, 3-i,").ToComplexVector(), (TComplexVector{TQBC{1, 0}, TQBC{0, 2}, TQBC{3, -1}}));
  EXPECT_EQ(S(u"").ToComplexVector().Dimension(), 0);
  EXPECT_OBJ_ERROR(S(u"1,;2").ToComplexVector(), "Cannot convert string \"\" to a complex number.");
  // ToVector: real when every component is real, else complex; the complex parser's refusal passes on.
  const auto real = S(u"1, 2").ToVector();
  ASSERT_TRUE(real->Is<TQuorbexRealVector>());
  EXPECT_EQ(real->ToRealVector(), (TRealVector{1, 2}));
  // One complex component turns the whole vector complex, so the 1 becomes 1+0i.
  const auto complex = S(u"1, 2i").ToVector();
  ASSERT_TRUE(complex->Is<TQuorbexComplexVector>());
  EXPECT_EQ(complex->ToComplexVector(), (TComplexVector{TQBC{1, 0}, TQBC{0, 2}}));
  EXPECT_OBJ_ERROR(S(u"1, z").ToVector(), "Cannot convert string \"z\" to a complex number.");
}

TEST(StringConversions, Matrices) {
  // Only CR LF starts a new row; commas, semicolons and TABs separate the entries within one.
  EXPECT_EQ(S(u"1,2\r\n3,4").ToRealMatrix(), (TRealMatrix{{1, 2}, {3, 4}}));
  EXPECT_EQ(S(u"  1;2\t5\r\n3,4,6\r\n ").ToRealMatrix(), (TRealMatrix{{1, 2, 5}, {3, 4, 6}}));
  // A lone LF is white space inside an entry: the two numbers around it merge.
  EXPECT_EQ(S(u"1,2\n3,4").ToRealMatrix(), (TRealMatrix{{1, 23, 4}}));
  // Rows of 2 and 1 entries are refused, not padded as they are for tables.
  EXPECT_EQ((MessageOf<EMathException>([] { S(u"1,2\r\n3").ToRealMatrix(); })),
            "Attempt to create a non-rectangular matrix.");
  // An empty line between rows is not skipped: it reads as a row with one empty entry.
  EXPECT_OBJ_ERROR(S(u"1,2\r\n\r\n3,4").ToRealMatrix(), "Cannot convert string \"\" to a real number.");
  EXPECT_OBJ_ERROR(S(u"1, a \r\n3,4").ToRealMatrix(), "Cannot convert string \"a\" to a real number.");
  // Blank text has no matrix form, whereas for vectors it gives the empty one.
  EXPECT_EQ((MessageOf<EMathException>([] { S(u" \r\n ").ToRealMatrix(); })), "A matrix must have size at least 1×1.");
  EXPECT_EQ(S(u"1,i\r\n2,3").ToComplexMatrix(),
            (TComplexMatrix{{TQBC{1, 0}, TQBC{0, 1}}, {TQBC{2, 0}, TQBC{3, 0}}}));
  EXPECT_OBJ_ERROR(S(u"1,2\r\nz,4").ToComplexMatrix(), "Cannot convert string \"z\" to a complex number.");
}

TEST(StringConversions, Tables) {
  // TABs separate cells and CR LF separates rows. The short second row is filled up with an empty
  // cell. Cell positions are column first, then row, so {1, 0} is "b".
  const TQBTable t = S(u"a\tb\r\nc").ToTable();
  ASSERT_EQ(t.Width(), 2);
  ASSERT_EQ(t.Height(), 2);
  EXPECT_EQ(U8(t.GetString({0, 0})), "a");
  EXPECT_EQ(U8(t.GetString({1, 0})), "b");
  EXPECT_EQ(U8(t.GetString({0, 1})), "c");
  EXPECT_EQ(U8(t.GetString({1, 1})), "");
  // Trimming takes the outer TABs too; inner empty cells stay.
  const TQBTable u = S(u"\tx\t\ty \r\n\r\nz\t").ToTable();
  // After trimming, the rows are "x", "", "y " in the first line, nothing in the second and "z" in
  // the third, hence 3×3. Only the text as a whole is trimmed, so "y " keeps its space.
  EXPECT_EQ(u.Width(), 3);
  EXPECT_EQ(u.Height(), 3);
  EXPECT_EQ(U8(u.GetString({2, 0})), "y ");
  EXPECT_EQ(U8(u.GetString({0, 2})), "z");
  EXPECT_EQ(U8(u.GetString({1, 2})), "");
  for (const char16_t* blank : {u"", u" \t\r\n "})
    EXPECT_EQ((MessageOf<ETableException>([&] { S(blank).ToTable(); })), "Invalid table size 0×0.");
}

// Gives each test its own directory under the system's temporary one, created before the test body
// and deleted with its contents afterwards.
class StringFiles : public ::testing::Test {
 protected:
  std::filesystem::path Dir;
  void SetUp() override {
    // The name of the running test keeps the fixture's tests from sharing files.
    Dir = std::filesystem::temp_directory_path() /
          ("qb-strings-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(Dir);
  }
  void TearDown() override { std::filesystem::remove_all(Dir); }
  // Takes the bytes as std::string so that zero bytes survive, and returns the full path in the
  // UTF-16 form that the loading calls take.
  String Write(const char* AName, const std::string& ABytes) {
    const String name = Utf8ToUtf16((Dir / AName).string());
    WriteFileReplacing(name, ABytes);
    return name;
  }
};

TEST_F(StringFiles, LoadsWithDetectedEncoding) {
  const struct {
    const char* Name;
    // Contents with zero bytes need an explicit length, as a plain literal would end at the first
    // one. The first literal is split after \xFE because the following "a" would otherwise be read
    // as another hexadecimal digit of the escape.
    std::string Bytes;
    String Expected;
  } cases[] = {
      // UTF-16 LE with its mark: the mark is gone, the line break stays.
      {"le.txt", std::string("\xFF\xFE" "a\0\r\0\n\0\xAC\x20", 10), u"a\r\n\u20AC"},
      {"be.txt", std::string("\xFE\xFF\0a\0b", 6), u"ab"},
      {"bom8.txt", "\xEF\xBB\xBFh\xC3\xA9\n", u"h\u00E9\n"},
      {"plain.log", "x = 1\r\ny\n", u"x = 1\r\ny\n"},
      {"utf8.txt", "\xC3\xA9t\xC3\xA9", u"\u00E9t\u00E9"},
      {"empty.txt", "", u""},
  };
  for (const auto& c : cases) {
    // A null encoding asks for detection from the content. The last argument has no influence on
    // these results.
    const auto s = TQuorbexString::LoadFromFile(Write(c.Name, c.Bytes), nullptr, u"ignored");
    EXPECT_EQ(s->Value(), c.Expected) << c.Name;
    EXPECT_EQ(s->GetMaxLen(), 0);
  }
}

TEST_F(StringFiles, GivenEncodingIsUsedAsItIs) {
  const String le = Write("nomark.txt", std::string("h\0i\0", 4));
  EXPECT_EQ(TQuorbexString::LoadFromFile(le, TEncoding::Unicode(), u"")->Value(), u"hi");
  // A lone E9 byte at the end is not valid UTF-8, so this text depends on the encoding being
  // named.
  const String ansi = Write("ansi.txt", "caf\xE9");
  EXPECT_EQ(TQuorbexString::LoadFromFile(ansi, TEncoding::ANSI(), u"")->Value(), u"caf\u00E9");
  // The mark of another encoding is no mark for the given one.
  const String marked = Write("marked.txt", "\xEF\xBB\xBFok");
  EXPECT_EQ(TQuorbexString::LoadFromFile(marked, TEncoding::UTF8(), u"")->Value(), u"ok");
  // Read as ANSI, the three mark bytes become three characters of the text.
  EXPECT_EQ(TQuorbexString::LoadFromFile(marked, TEncoding::ANSI(), u"")->Value(), u"\u00EF\u00BB\u00BFok");
}

TEST_F(StringFiles, SavedTextLoadsBackByExtension) {
  const String name = Utf8ToUtf16((Dir / "round.py").string());
  TQuorbexString(u"print(\"\u00E9\")\r\n").SaveToFile(name);
  // Binary mode keeps CR LF from being translated, so the bytes are compared exactly as saved:
  // UTF-8 without a mark.
  std::ifstream in(Utf16ToUtf8(name), std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "print(\"\xC3\xA9\")\r\n");
  // Loading goes through the base class here, which has to find the string class from the
  // extension "py".
  const TQBObjectPtr back = TQuorbexObject::LoadFromFile(name, nullptr, u"");
  ASSERT_TRUE(back->Is<TQuorbexString>());
  EXPECT_EQ(back->ToString(), u"print(\"\u00E9\")\r\n");
}

TEST_F(StringFiles, MissingFileRaises) {
  const String missing = Utf8ToUtf16((Dir / "none.txt").string());
  // Both ways of loading, with detection and with a given encoding, must raise the same exception
  // type.
  EXPECT_THROW(TQuorbexString::LoadFromFile(missing, nullptr, u""), EInOutError);
  EXPECT_THROW(TQuorbexString::LoadFromFile(missing, TEncoding::UTF8(), u""), EInOutError);
}
