// The suite's chapter on literals and output: number bases, rationals, reals, strings, containers and their texts.
#include "QBKernelDefs.h"
#include "QBValueFactories.h"
#include "SelfTest.h"
#include "SelfTestData.h"
#include "SuiteChapters.h"

void SuiteLiteralsRows(TSelfTester& T) {
  // Integers and their output options.
  T.TestInteger(__LINE__, u"-1", -1, true, ToMathSigns(u"-1"));
  T.TestInteger(__LINE__, u"-16#7FFFFFFFFFFFFFFF", -9223372036854775807LL, true, ToMathSigns(u"-9223372036854775807"));
  T.TestInteger(__LINE__, u"SetNumberBase(-255, 16)", -255, true, ToMathSigns(u"-FF"));
  T.TestInteger(__LINE__, u"SetNumberBase(123456789123456, 3)", 123456789123456LL, true,
                u"121012010100112220101001120010");
  T.TestInteger(__LINE__, u"SetNumberBase(123456789123456, 36)", 123456789123456LL, true, u"17RF9KOMTC");
  T.TestInteger(__LINE__, u"SetNumberBase(255, 0)", 255, true, u"255");
  T.TestFailure(__LINE__, u"SetNumberBase(255, 1)", true, u"Invalid number base 1.");
  T.TestFailure(__LINE__, u"SetNumberBase(255, 37)", true, u"Invalid number base 37.");
  T.TestInteger(__LINE__, u"SetMinLength(-123, 5)", -123, true, ToMathSigns(u"-00123"));
  T.TestInteger(__LINE__, u"SetMinLength(1, 255)", 1, true, String(254, u'0') + u"1");
  T.TestFailure(__LINE__, u"SetMinLength(123, 256)", true, u"Invalid minimum length 256.");
  T.TestInteger(__LINE__, u"SetDigitGrouping(123456789, 4)", 123456789, true, ToFigureSpaces(u"1 2345 6789"));
  T.TestInteger(__LINE__, u"SetDigitGrouping(123456789, 0)", 123456789, true, u"123456789");
  T.TestInteger(__LINE__, u"SetDigitGrouping(123456789, 127)", 123456789, true, u"123456789");
  T.TestFailure(__LINE__, u"SetDigitGrouping(123456, 128)", true, u"Invalid digit grouping size 128.");

  // Rationals.
  T.TestRational(__LINE__, u"40000000000000/200000000000000", TRationalNumber(1, 5), true, u"1/5");
  T.TestRational(__LINE__, u"--(-7/-3) / -(-7/-4)", TRationalNumber(-4, 3), true, ToMathSigns(u"-4/3"));
  T.TestRational(__LINE__, u"0 ⋅ (752/411856)", TRationalNumber(0, 1), true, u"0");
  T.TestFailure(__LINE__, u"2/7 ⋅ 5/1 ⋅ 5/9 ⋅ 3/7 ⋅ 7/2 ⋅ 2/7 ⋅ 1/3 ⋅ 6/0 ⋅ 7/2 ⋅ 4/6 ⋅ 9/8 ⋅ 2/7 ⋅ 7/1 ⋅ 4/5 ⋅ 6/8", true,
                u"division by zero");

  // Reals and their output options.
  T.TestReal(__LINE__, u"-.", 0, true, u"0");
  T.TestReal(__LINE__, u"-1./3", -1.0L / 3, true, ToMathSigns(u"-0.333333333333"));
  T.TestReal(__LINE__, u"SetNumDigits(1./3, -1)", 1.0L / 3, true, u"0.333333333333");
  T.TestReal(__LINE__, u"SetMaxLen(1./3, 5)", 1.0L / 3, true, u"0.33333");
  T.TestReal(__LINE__, u"2./3", 2.0L / 3, true, u"0.666666666667");
  T.TestReal(__LINE__, u"-1./3 \\ 2", -1.0L / 3, true, ToMathSigns(u"-0.33"));
  T.TestReal(__LINE__, u"1E20 + 7E20", 8E20L, true, ToMathSigns(u"8*10^20"));
  T.TestReal(__LINE__, u"123456. \\ 6", 123456, true, u"123456");
  T.TestReal(__LINE__, u"123456. \\ 5", 123456, true, ToMathSigns(u"1.2346*10^5"));
  T.TestReal(__LINE__, u"123456. \\ 2", 123456, true, ToMathSigns(u"1.2*10^5"));
  T.TestReal(__LINE__, u"SetPrettyExp(7E20, false)", 7E20L, true, u"7E20");
  T.TestReal(__LINE__, u"SetPrettyExp(-7E-20, false)", -7E-20L, true, ToMathSigns(u"-7E-20"));
  T.TestReal(__LINE__, u"SetPrettyExp(SetNumberFormat(-1E20, \"scientific\") \\ 4, false)", -1E20L, true,
             ToMathSigns(u"-1.000E+20"));
  T.TestReal(__LINE__, u"SetNumberFormat(123.45678, \"fixed\")", 123.45678L, true, u"123.456780000000");
  T.TestReal(__LINE__, u"SetNumberFormat(123.45678, \"fixed\") \\ 6", 123.45678L, true, u"123.456780");
  T.TestReal(__LINE__, u"SetNumberFormat(-123.45678, \"fixed\") \\ 0", -123.45678L, true, ToMathSigns(u"-123"));
  T.TestReal(__LINE__, u"SetNumberFormat(-123.45678, \"default\") \\ 2", -123.45678L, true, ToMathSigns(u"-1.2*10^2"));
  T.TestReal(__LINE__, u"SetNumberFormat(123.45678, \"inherited\")", 123.45678L, true, u"123.45678");
  T.TestReal(__LINE__, u"SetDigitGrouping(123456.123456, 5)", 123456.123456L, true, ToFigureSpaces(u"1 23456.12345 6"));
  T.TestReal(__LINE__, u"SetDigitGrouping(1.23456123456E20, 5)", 1.23456123456E20L, true,
             ToMathSigns(ToFigureSpaces(u"1.23456 12345 6*10^20")));
  T.TestReal(__LINE__, u"SetDigitGrouping(SetNumberFormat(1234.56789, \"fixed\") \\ 10, 2)", 1234.56789L, true,
             ToFigureSpaces(u"12 34.56 78 90 00 00"));

  // Complex numbers.
  T.TestComplex(__LINE__, u"1-i", TQBC(1, -1), true, ToMathSigns(u"1 - i"));
  T.TestComplex(__LINE__, u"(1/3 + i/3) \\ 2", TQBC(1.0L / 3, 1.0L / 3), true, ToMathSigns(u"0.33 + 0.33*i"));

  // Strings: display length and indices.
  T.TestString(__LINE__, u"\"Lorem ipsum dolor sit amet, consectetur adipiscing elit.\" \\11",
               u"Lorem ipsum dolor sit amet, consectetur adipiscing elit.", true, u"Lorem ipsum…");
  T.TestString(__LINE__, u"\"Dogs are cute.\"[-2]", u"e");
  T.TestFailure(__LINE__, u"\"Dogs are cute.\"[15]", true, u"Index 15 out of bounds.");
  T.TestFailure(__LINE__, u"\"Dogs are cute.\"[5] ≔ \"G\"", true, u"Left side cannot be assigned to.");

  // Vectors and matrices.
  T.TestFailure(__LINE__, u"vector()", true, u"A vector must have dimension at least one.");
  T.TestFailure(__LINE__, u"matrix(3, 1, 2, 3, 4)", true, u"Attempt to create a non-rectangular matrix.");
  T.TestReal(__LINE__, u"❨❨10, 20, 30❩, ❨40, 50, 60❩❩[-1, -1]", 60);
  T.TestFailure(__LINE__, u"❨❨10, 20, 30❩, ❨40, 50, 60❩❩[1, 0]", true, u"Index (1, 0) out of bounds.");
  T.TestAsSingleLine(__LINE__, u"❨1, 2, 3, 4, 5, 6, 7, 8, 9, 10❩ \\ 5", u"(1, 2, 3, 4, 5, …)");
  T.TestAsSingleLine(__LINE__, u"IdentityMatrix(5) \\ 3", u"((1, 0, 0, …), (0, 1, 0, …), (0, 0, 1, …), …)");
  T.TestAsSingleLine(__LINE__, u"SetNumDigits(❨1/2, 1/3, 1/4❩, 4) \\ 2", u"(0.5, 0.3333, …)");
  T.TestAsMultiLine(__LINE__, u"❨1, 2, 3, 4, 5, 6❩ \\ 3", u" ⎛1⎞\r\n ⎜2⎟\r\ne⎜3⎟\r\n ⎝⋮⎠");
  T.TestAsMultiLine(__LINE__, u"IdentityMatrix(5) \\ 2", u"⎛1  0  ⋯⎞\r\n⎜0  1  ⋯⎟\r\n⎝⋮  ⋮  ⋱⎠");

  // Colours and element-wise application.
  T.TestColor(__LINE__, u"color(\"red\")", TRGB(1, 0, 0), true, u"rgba(1.000, 0.000, 0.000, 1.000)");
  T.Test(__LINE__, u"{10, 20.5, 20, 30} @ type", qboset({u"integer", u"real number"}));
}
