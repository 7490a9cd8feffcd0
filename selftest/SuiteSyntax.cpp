// The suite's chapter on syntax and operators: precedence, associativity and the meaning of each operator symbol.
#include "QBKernelDefs.h"
#include "QBValueFactories.h"
#include "SelfTest.h"
#include "SelfTestData.h"
#include "SuiteChapters.h"

namespace {

String Repeat(const String& APart, int ACount) {
  String s;
  for (int i = 0; i < ACount; ++i) s += APart;
  return s;
}

}  // namespace

void SuiteSyntaxRows(TSelfTester& T) {
  // Precedence and associativity.
  T.TestInteger(__LINE__, u"2563 − (500 + 60 + 3)", 2000);
  T.TestInteger(__LINE__, u"2563 − 500 + 60 + 3", 2126);
  T.TestInteger(__LINE__, u"[1+2]⋅3", 9);
  T.TestInteger(__LINE__, u"-3 ⋅ -7", 21);
  T.TestInteger(__LINE__, u"---------[----7 ⋅ (--300 − --[--20 + ----1])] ⋅ -------1", 1953);
  T.TestInteger(__LINE__, u"2^3^2", 512);
  T.TestInteger(__LINE__, u"3^2^3", 6561);
  T.TestRational(__LINE__, u"-2^-6", TRationalNumber(-1, 64));
  T.TestInteger(__LINE__, u"100/5/10", 2);
  T.TestRational(__LINE__, u"100/(5/10)", TRationalNumber(200), true, u"200");
  T.TestInteger(__LINE__, u"−5!", -120);
  T.TestInteger(__LINE__, u"3!!", 720);
  T.TestReal(__LINE__, u"5% ⋅ 1100", 55);
  T.TestReal(__LINE__, u"1%%%%%", 1E-10L);
  T.TestReal(__LINE__, u"360°", 2 * 3.14159265358979323846264338327950288L);
  T.TestReal(__LINE__, u"√25^2", 25);
  T.TestReal(__LINE__, u"−√−−√−−16", -2);
  T.TestInteger(__LINE__, u"4**+8***+3**", 15);
  T.TestError<ESyntaxException>(__LINE__, u"3^^6", u"Operand missing before operator ^ at column 3.");
  T.TestError<ESyntaxException>(__LINE__, u"⋅5", u"Operand missing before operator ⋅ at column 1.");
  T.TestReal(__LINE__, u"√100−10", 0);
  T.TestInteger(__LINE__, u"2 + (+ 4)", 6);
  T.TestInteger(__LINE__, u"−2^10", -1024);
  T.TestError<ESyntaxException>(__LINE__, u"250 + ", u"Operand missing after operator + at column 5.");
  // Nested operators deepen the tree; 256 of them are too many.
  T.TestError<EParseException>(__LINE__, Repeat(u"−", 256) + u"1", u"Expression is too deep.");
  T.TestError<EParseException>(__LINE__, u"i" + Repeat(u"*", 256), u"Expression is too deep.");

  // Powers, roots and the postfix operators.
  T.TestReal(__LINE__, u"36^(1/2)", 6, true, u"6");
  T.TestReal(__LINE__, u"8^(−1./3)", 0.5L);
  T.TestRational(__LINE__, u"(3/5)^−6", TRationalNumber(15625, 729));
  T.TestFailure(__LINE__, u"0^0", true, u"Zero raised to the power of zero.");
  T.TestFailure(__LINE__, u"(0)^(i-i)", true, u"Zero raised to a complex number with non-positive real part.");
  T.TestFailure(__LINE__, u"5/0", true, u"Division by zero");
  T.TestFailure(__LINE__, u"A ≔ ❨❨1, 2❩, ❨2, 4❩❩; A^−1", true, u"Matrix is singular.");
  T.TestReal(__LINE__, u"1.7‰", 0.0017L);
  T.TestInteger(__LINE__, u"43#", 13082761331670030LL);
  T.TestFailure(__LINE__, u"(−5)!", true, u"A non-negative integer was expected as argument 1, but \"-5\" was given.");
  T.TestFailure(__LINE__, u"1(2+3)", true,
                u"An object of type function was expected as argument 1, but an object of type integer was given.");

  // Operators on unsuitable operands.
  T.TestFailure(__LINE__, u"−\"test\"", true, u"Cannot compute unary minus of an object of type \"string\".");
  T.TestFailure(__LINE__, u"❨1, 0, 0❩ + ❨1, 1❩", true, u"Cannot add two vectors of unequal dimension.");
  T.TestFailure(__LINE__, u"❨❨1, 2❩, ❨3, 4❩❩ + ❨❨2❩, ❨20❩, ❨32❩❩", true, u"Cannot add two matrices of different sizes.");
  T.TestFailure(__LINE__, u"❨1, 0❩ ⋅ ❨0, 2, 3, 4❩", true,
                u"Cannot compute dot product of two vectors of unequal dimension.");
  T.TestFailure(__LINE__, u"❨1, 2❩ × ❨−4, 3❩", true, u"Vector cross product only defined in ℝ³.");
  T.TestFailure(__LINE__, u"4 × 8", true,
                u"An object of type set was expected as argument 1, but an object of type integer was given.");
  T.TestBoolean(__LINE__,
                u"{ 1, 2, 3 } × { 1., 2., 3. } = { '(1, 1.), '(1, 2.), '(1, 3.), '(2, 1.), '(2, 2.), '(2, 3.), "
                u"'(3, 1.), '(3, 2.), '(3, 3.) }",
                true);
  T.TestRealMatrix(__LINE__, u"❨1, 2, 3, 4❩ ⊗ ❨1, 10, 100❩", 3, {1, 10, 100, 2, 20, 200, 3, 30, 300, 4, 40, 400});
  T.TestFailure(__LINE__, u"❨❨1, 2, 3❩, ❨4, 5, 6❩, ❨7, 8, 9❩❩ ⊙ IdentityMatrix(2)", true,
                u"Hadamard product only defined for matrices of the same size.");
  T.TestFailure(__LINE__, u"√❨❨1, 2, 3❩, ❨4, 5, 6❩, ❨7, 8, 9❩❩", true,
                u"Matrix square root only defined for positive semidefinite symmetric matrices.");

  // Comparison chains and equality across types.
  T.TestBoolean(__LINE__, u"1 < 2 < 3 < 4 < 5 < 6 < 7 < 8 < 9 < 10 < 100 < 1000 < 1E10 < 2E10 < 1E-100", false);
  T.TestBoolean(__LINE__, u"5 ≥ 4 ≥ 3 ≥ 2 ≥ 1", true);
  T.TestBoolean(__LINE__, u"1 < 3 > 2", true);
  T.TestBoolean(__LINE__, u"1 < 3 > 4", false);
  T.TestFailure(__LINE__, u"i < 5", true, u"Complex numbers have no order.");
  T.TestBoolean(__LINE__, u"1/i = -i", true);
  T.TestBoolean(__LINE__, u"i-i = ❨i-i❩", false);
  T.TestBoolean(__LINE__, u"123.456 = 123.4560000001", false);
  T.TestBoolean(__LINE__, u"{1, true, \"dog\", \"cat\"} ≠ {\"dog\", 1.0, true, 1/2 + 1/2, \"dog\", \"dog\", \"dog\", \"cat\"}",
                false);
  T.TestBoolean(__LINE__, u"189.5614E-200 ≈ -9238.4217E-210", true);
  T.TestBoolean(__LINE__, u"5 ≈ \"cat\"", false);

  // Short-circuit logic.
  T.TestBoolean(__LINE__, u"false ∧ 101", false);
  T.TestFailure(__LINE__, u"true ∧ 101", true,
                u"An object of type boolean was expected as argument 2, but an object of type integer was given.");
  T.TestBoolean(__LINE__, u"true ∨ true ∨ 13", true);

  // Sets, divisibility, parallelism and coprimality.
  T.TestFailure(__LINE__, u"∁{1, 2, 3}", true, u"Unknown identifier \"universe\".");
  T.TestBoolean(__LINE__, u"−1 ∣ 4324565465", true);
  T.TestBoolean(__LINE__, u"❨0, i-i, 0❩ ∥ ❨1, i, 3❩", true);
  T.TestFailure(__LINE__, u"❨1, 0, 0❩ ∥ ❨0, 2❩", true, u"Vectors are of different dimension.");
  T.TestBoolean(__LINE__, u"(−1) ⟂ 0", true);
  T.TestFailure(__LINE__, u"#10.5", true, u"Object type \"real number\" is not a suitable container.");

  // Display, assignment, definition, application and member access.
  T.TestFailure(__LINE__, u"true \\ 3", true, u"An object of type \"boolean\" has no maximum display length setting.");
  T.TestFailure(__LINE__, u"5 ≔ 6", true, u"Left side cannot be assigned to.");
  T.TestFailure(__LINE__, u"π ≔ 3", true, u"Cannot modify or delete protected variable \"π\".");
  T.TestFailure(__LINE__, u"f ≔ x ↦ x^2; f(3, 5)", true, u"1 argument(s) expected, but 2 given.");
  T.TestFailure(__LINE__, u"6 ↦ x^2", true, u"A symbol was expected as argument 1.");
  T.TestFailure(__LINE__, u"102 @ square", true, u"Cannot apply function to elements in an object of type \"integer\".");
  T.TestFailure(__LINE__, u"struct(\"a\": 6, \"b\": 7).c", true, u"There is no member named \"c\".");
  T.TestFailure(__LINE__, u"i.square", true, u"Unsupported subscript operation.");

  // History references: the clearing command is entry 1, every evaluation adds one.
  T.TestSignal(__LINE__, u"ClearHistory(); SaveHistory(true);", TSignalObjectKind::soNull);
  T.TestInteger(__LINE__, u"1+1", 2);
  T.TestInteger(__LINE__, u"§2", 2);
  T.TestInteger(__LINE__, u"2^10", 1024);
  T.TestInteger(__LINE__, u"§-1", 1024);
  T.TestFailure(__LINE__, u"§14", true, u"Index 14 out of bounds.");
  T.TestFailure(__LINE__, u"§0", true, u"Index 0 out of bounds.");
  T.TestSignal(__LINE__, u"ClearHistory(); SaveHistory(false);", TSignalObjectKind::soNull);

  T.TestSignal(__LINE__, u"42;", TSignalObjectKind::soNull);

  // The direct sum of 201 identity matrices, timed.
  T.TestSignal(__LINE__, u"A ≔ IdentityMatrix(15);", TSignalObjectKind::soNull);
  T.StartTimer();
  T.TestInteger(__LINE__, u"tr(A" + Repeat(u" ⊕ A", 200) + u")", 3015);
  T.StopTimer();
  T.TestTimeAtMost(__LINE__, 0.15);
}
