// The arithmetic operators on numbers, vectors, matrices, strings, sets, lists and sounds.
#include "FcnTestSupport.h"

namespace {

using Arithmetic = FunctionTest;

TEST_F(Arithmetic, NumbersStayExactWhereTheyCan) {
  Expect({
      {"2+3", "integer: 5"},
      {"7−10", "integer: -3"},
      {"6⋅7", "integer: 42"},
      {"1/2+1/3", "rational number: 5/6"},
      {"6/3", "integer: 2"},
      {"2^10", "integer: 1024"},
      {"2^(−1)", "rational number: 1/2"},
      {"2^62+2^62", "real number: 9.22337203685477581E18"},
      {"1.5+1", "real number: 2.5"},
      {"−(2)", "integer: -2"},
      {"negative(1/2)", "rational number: -1/2"},
      {"1/0", "failure: Division by zero"},
      {"0^0", "failure: Zero raised to the power of zero."},
  });
}

TEST_F(Arithmetic, EmptyAndSingleSumsAndProducts) {
  Expect({
      {"add()", "real number: 0"},
      {"multiply()", "real number: 1"},
      {"add(\"ab\")", "string: \"ab\""},
      {"multiply(S) = S", "boolean: true"},
      {"add(u) = u", "boolean: true"},
  });
}

TEST_F(Arithmetic, SumRowsAndTheirOrder) {
  Expect({
      {"u+v", "real vector: (5, 7, 9)"},
      {"u+1", "real vector: (2, 3, 4)"},
      {"1+u", "failure: Invalid function arguments."},
      {"M+M", "real matrix: ((2, 4), (6, 8))"},
      {"M+1", "real matrix: ((2, 3), (4, 5))"},
      {"\"a\"+\"b\"+\"c\"", "string: \"abc\""},
      {"\"a\"+1", "string: \"a1\""},
      {"\"x\"+1/2", "string: \"x0.5\""},
      {"1+\"a\"", "failure: Invalid function arguments."},
      {"u+M", "failure: Invalid function arguments."},
      {"S+S", "failure: Invalid function arguments."},
  });
}

TEST_F(Arithmetic, DifferenceRows) {
  Expect({
      {"v−u", "real vector: (3, 3, 3)"},
      {"u−1", "real vector: (0, 1, 2)"},
      {"M−M", "real matrix: ((0, 0), (0, 0))"},
      {"M−1", "real matrix: ((0, 1), (2, 3))"},
      {"1−u", "failure: Invalid function arguments."},
      {"\"ab\"−\"b\"", "failure: Invalid function arguments."},
      {"subtract(1)", "failure: Too few arguments. A required argument of type object is missing."},
      {"subtract(1, 2, 3)", "failure: Too many arguments."},
  });
}

TEST_F(Arithmetic, ProductRows) {
  Expect({
      {"u⋅v", "real number: 32"},
      {"M⋅a", "real vector: (3, 7)"},
      {"a⋅M", "failure: Invalid function arguments."},
      {"M⋅M", "real matrix: ((7, 10), (15, 22))"},
      {"2⋅u", "real vector: (2, 4, 6)"},
      {"u⋅2", "real vector: (2, 4, 6)"},
      {"M⋅2", "real matrix: ((2, 4), (6, 8))"},
      {"2⋅M", "real matrix: ((2, 4), (6, 8))"},
      // Folded left to right: u·u is a number that then scales v.
      {"u⋅u⋅v", "real vector: (56, 70, 84)"},
      {"3⋅\"ab\"", "string: \"ababab\""},
      {"\"ab\"⋅3", "string: \"ababab\""},
      {"\"ab\"⋅0", "string: \"\""},
      {"\"ab\"⋅(−1)", "failure: Invalid function arguments."},
      {"\"ab\"⋅1.5", "failure: Invalid function arguments."},
      {"\"ab\"⋅\"ab\"", "failure: Invalid function arguments."},
  });
}

TEST_F(Arithmetic, AHugeRepetitionFailsInsteadOfExhaustingMemory) {
  EXPECT_EQ(Eval("\"abcd\"⋅2000000000"), "failure: Out of memory");
}

TEST_F(Arithmetic, SoundRows) {
  const TQBSound snd = Tone();
  SetVar(u"sum", NewSound(snd + snd));
  SetVar(u"difference", NewSound(snd - snd));
  SetVar(u"product", NewSound(snd * snd));
  SetVar(u"half", NewSound(0.5 * snd));
  Expect({
      {"snd+snd = sum", "boolean: true"},
      {"snd−snd = difference", "boolean: true"},
      {"snd⋅snd = product", "boolean: true"},
      {"0.5⋅snd = half", "boolean: true"},
      {"(1/2)⋅snd = half", "boolean: true"},
      {"2⋅snd", "failure: Scaling factor must lie within [0, 1]."},
      {"snd⋅2", "failure: Invalid function arguments."},
      {"i⋅snd", "failure: Invalid function arguments."},
      {"snd+1", "failure: Invalid function arguments."},
      {"snd−1", "failure: Invalid function arguments."},
  });
}

TEST_F(Arithmetic, Quotients) {
  Expect({
      {"u/2", "real vector: (0.5, 1, 1.5)"},
      {"M/2", "real matrix: ((0.5, 1), (1.5, 2))"},
      {"2/u", "failure: Invalid function arguments."},
      {"u/u", "failure: Invalid function arguments."},
  });
}

TEST_F(Arithmetic, PowerRows) {
  Expect({
      {"M^2", "real matrix: ((7, 10), (15, 22))"},
      {"M^0", "real matrix: ((1, 0), (0, 1))"},
      {"M^0.5", "failure: Invalid function arguments."},
      {"S^2", "set: {'(1, 1), '(2, 1), '(1, 2), '(2, 2)}"},
      {"S^0", "failure: Invalid function arguments."},
      {"L^2", "array: '('(1, 1), '(2, 1), '(1, 2), '(2, 2))"},
      {"L^0", "failure: Invalid function arguments."},
      {"L^(−1)", "failure: Invalid function arguments."},
      {"2^u", "failure: Invalid function arguments."},
  });
}

TEST_F(Arithmetic, FactorialIsExactUpToTwenty) {
  Expect({
      {"0!", "integer: 1"},
      {"20!", "integer: 2432902008176640000"},
      {"21!", "real number: 5.109094217170944E19"},
      {"factorial(5.0)", "integer: 120"},
      {"(−1)!", "failure: A non-negative integer was expected as argument 1, but \"-1\" was given."},
      {"2.5!", "failure: An object of type integer was expected as argument 1, but an object of type real number "
              "was given."},
  });
}

TEST_F(Arithmetic, UnitPostfixes) {
  Expect({
      {"90° = π/2", "boolean: true"},
      {"50%", "real number: 0.5"},
      {"5‰", "real number: 0.005"},
      {"degrees(180) = π", "boolean: true"},
      {"u%", "failure: An object of type number was expected as argument 1, but an object of type real vector was "
             "given."},
  });
}

TEST_F(Arithmetic, IdentityAndTheOperatorsWithoutClass) {
  Expect({
      {"5?", "integer: 5"},
      {"+u", "real vector: (1, 2, 3)"},
      {"&2", "integer: 2"},
      {"2∘3", "failure: Too many arguments."},
      {"identity(\"x\")", "string: \"x\""},
  });
}

}  // namespace
