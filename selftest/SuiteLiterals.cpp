// The suite's chapter on literals and output: integer, rational, real and complex literals and their texts.
#include "QBKernelDefs.h"
#include "SelfTest.h"
#include "SelfTestData.h"
#include "SuiteChapters.h"

void SuiteLiteralsRows(TSelfTester& T) {
  // Integers: the largest 64-bit literal with a sign.
  T.TestInteger(__LINE__, u"-1", -1, true, ToMathSigns(u"-1"));
  T.TestInteger(__LINE__, u"-16#7FFFFFFFFFFFFFFF", -9223372036854775807LL, true, ToMathSigns(u"-9223372036854775807"));

  // Rationals.
  T.TestRational(__LINE__, u"40000000000000/200000000000000", TRationalNumber(1, 5));
  T.TestRational(__LINE__, u"--(-7/-3) / -(-7/-4)", TRationalNumber(-4, 3));
  T.TestRational(__LINE__, u"0 ⋅ (752/411856)", TRationalNumber(0, 1));
  T.TestFailure(__LINE__, u"2/7 ⋅ 5/1 ⋅ 5/9 ⋅ 3/7 ⋅ 7/2 ⋅ 2/7 ⋅ 1/3 ⋅ 6/0 ⋅ 7/2 ⋅ 4/6 ⋅ 9/8 ⋅ 2/7 ⋅ 7/1 ⋅ 4/5 ⋅ 6/8", true,
                u"division by zero");

  // Reals: 12 significant digits and powers of ten by default.
  T.TestReal(__LINE__, u"-1./3", -1.0L / 3, true, ToMathSigns(u"-0.333333333333"));
  T.TestReal(__LINE__, u"2./3", 2.0L / 3, true, u"0.666666666667");
  T.TestReal(__LINE__, u"1E20 + 7E20", 8E20L, true, ToMathSigns(u"8*10^20"));

  // Complex numbers.
  T.TestComplex(__LINE__, u"1-i", TQBC(1, -1), true, ToMathSigns(u"1 - i"));

  // A character of a string literal is no variable.
  T.TestFailure(__LINE__, u"\"Dogs are cute.\"[5] ≔ \"G\"", true, u"Left side cannot be assigned to.");
}
