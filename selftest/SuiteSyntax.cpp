// The suite's chapter on syntax and operators: precedence, associativity and the meaning of each operator symbol.
#include "QBKernelDefs.h"
#include "QBValueFactories.h"
#include "SelfTest.h"
#include "SelfTestData.h"
#include "SuiteChapters.h"

namespace {

// Builds the deeply nested expressions of the depth tests below; a count of zero or less gives an
// empty string.
String Repeat(const String& APart, int ACount) {
  String s;
  for (int i = 0; i < ACount; ++i) s += APart;
  return s;
}

}  // namespace

// Each call passes __LINE__ as its location, so keep one test per line or two of them would report
// the same number.
void SuiteSyntaxRows(TSelfTester& T) {
  // Precedence and associativity.
  T.TestInteger(__LINE__, u"2563 − (500 + 60 + 3)", 2000);
  // Read from the left: 2063, 2123, 2126. The brackets of the row above subtract 563 in one go.
  T.TestInteger(__LINE__, u"2563 − 500 + 60 + 3", 2126);
  T.TestInteger(__LINE__, u"[1+2]⋅3", 9);
  T.TestInteger(__LINE__, u"-3 ⋅ -7", 21);
  T.TestInteger(__LINE__, u"−7 − -3", -4);
  // The bracket holds 7 ⋅ (300 − 21) = 1953. Nine minus signs before it and seven before the 1 are
  // both odd, so the two negations cancel.
  T.TestInteger(__LINE__, u"---------[----7 ⋅ (--300 − --[--20 + ----1])] ⋅ -------1", 1953);
  // Powers group from the right: 2^9 = 512, where grouping from the left would give 64.
  T.TestInteger(__LINE__, u"2^3^2", 512);
  T.TestInteger(__LINE__, u"3^2^3", 6561);
  // The minus applies to the whole power; (-2)^-6 would be +1/64.
  T.TestRational(__LINE__, u"-2^-6", TRationalNumber(-1, 64));
  T.TestInteger(__LINE__, u"100/5/10", 2);
  T.TestRational(__LINE__, u"100/(5/10)", TRationalNumber(200));
  T.TestInteger(__LINE__, u"−5!", -120);
  // This is the factorial of a factorial, 6! = 720, and not the double factorial, which would be
  // 3.
  T.TestInteger(__LINE__, u"3!!", 720);
  T.SetEpsilon(1E-15L);
  T.TestReal(__LINE__, u"5% ⋅ 1100", 55);
  T.SetEpsilon(1E-25L);
  T.TestReal(__LINE__, u"1%%%%%", 1E-10L);
  T.TestReal(__LINE__, u"360°", 2 * 3.14159265358979323846264338327950288L);
  T.TestReal(__LINE__, u"√25^2", 25);
  T.TestReal(__LINE__, u"−√−−√−−16", -2);
  // The plus signs are read as addition after the postfix stars, which leave these integers
  // unchanged: 4 + 8 + 3.
  T.TestInteger(__LINE__, u"4**+8***+3**", 15);
  // Integer arithmetic beyond 64 bits yields reals.
  T.TestReal(__LINE__, u"(-8305843009213693952) - 8305843009213693952", -16611686018427387904.0L);
  T.TestError<ESyntaxException>(__LINE__, u"3^^6", u"Operand missing before operator ^ at column 3.");
  T.TestError<ESyntaxException>(__LINE__, u"⋅5", u"Operand missing before operator ⋅ at column 1.");
  // The root covers the 100 alone, 10 − 10; a root over the whole difference would be √90.
  T.TestReal(__LINE__, u"√100−10", 0);
  T.TestInteger(__LINE__, u"2 + (+ 4)", 6);
  T.TestError<ESyntaxException>(__LINE__, u"250 + ", u"Operand missing after operator + at column 5.");
  // Nested operators deepen the tree; 256 of them are too many.
  T.TestError<EParseException>(__LINE__, Repeat(u"−", 256) + u"1", u"Expression is too deep.");
  T.TestError<EParseException>(__LINE__, u"i" + Repeat(u"*", 256), u"Expression is too deep.");

  // Powers, roots and the postfix operators.
  T.TestReal(__LINE__, u"36^(1/2)", 6, true, u"6");
  T.TestReal(__LINE__, u"8^(−1./3)", 0.5L);
  T.TestRational(__LINE__, u"(3/5)^−6", TRationalNumber(15625, 729));
  T.TestFailure(__LINE__, u"0^0", true, u"Zero raised to the power of zero.");
  // The exponent is zero in value but built from complex numbers, so the message differs from that
  // of 0^0.
  T.TestFailure(__LINE__, u"(0)^(i-i)", true, u"Zero raised to a complex number with non-positive real part.");
  T.TestFailure(__LINE__, u"5/0", true, u"Division by zero");
  T.TestFailure(__LINE__, u"1.5/0", true, u"Floating point division by zero");
  T.SetEpsilon(1E-18L);
  T.TestReal(__LINE__, u"1.7‰", 0.0017L);
  T.TestFailure(__LINE__, u"(−5)!", true, u"A non-negative integer was expected as argument 1, but \"-5\" was given.");
  // A number directly before a bracket is read as a call, not as a product.
  T.TestFailure(__LINE__, u"1(2+3)", true,
                u"An object of type function was expected as argument 1, but an object of type integer was given.");

  // Operators on unsuitable operands.
  T.TestFailure(__LINE__, u"−\"test\"", true, u"Cannot compute unary minus of an object of type \"string\".");
  // The sign × belongs to sets, so integers are refused rather than multiplied to 32.
  T.TestFailure(__LINE__, u"4 × 8", true,
                u"An object of type set was expected as argument 1, but an object of type integer was given.");

  // Comparison chains and equality across number types.
  T.TestBoolean(__LINE__, u"1 < 2 < 3 < 4 < 5 < 6 < 7 < 8 < 9 < 10 < 100 < 1000 < 1E10 < 2E10 < 1E-100", false);
  T.TestBoolean(__LINE__, u"5 ≥ 4 ≥ 3 ≥ 2 ≥ 1", true);
  T.TestFailure(__LINE__, u"i < 5", true, u"Complex numbers have no order.");
  T.TestBoolean(__LINE__, u"1/i = -i", true);
  T.TestBoolean(__LINE__, u"123.456 = 123.4560000001", false);

  // Short-circuit logic.
  T.TestBoolean(__LINE__, u"false ∧ 101", false);
  T.TestFailure(__LINE__, u"true ∧ 101", true,
                u"An object of type boolean was expected as argument 2, but an object of type integer was given.");
  T.TestBoolean(__LINE__, u"true ∨ true ∨ 13", true);

  // Assignment and function definition.
  T.TestFailure(__LINE__, u"5 ≔ 6", true, u"Left side cannot be assigned to.");
  T.TestFailure(__LINE__, u"π ≔ 3", true, u"Cannot modify or delete protected variable \"π\".");
  // The definition succeeds; the failure comes from the call after the semicolon.
  T.TestFailure(__LINE__, u"f ≔ x ↦ x^2; f(3, 5)", true, u"1 argument(s) expected, but 2 given.");
  T.TestFailure(__LINE__, u"6 ↦ x^2", true, u"A symbol was expected as argument 1.");

  // A trailing semicolon discards the value.
  T.TestSignal(__LINE__, u"42;", TSignalObjectKind::soNull);
}
