// The logical connectives: lazy and/or with their bitwise forms, and the evaluated connectives.
#include "FcnTestSupport.h"

namespace {

using Logic = FunctionTest;

// Operands that would fail serve as tripwires: 1/0 and an undefined name turn the result into a
// failure as soon as they are evaluated, which and(true, 1/0) confirms. With no operands each
// connective gives its neutral element, true for and, false for or.
TEST_F(Logic, AndOrStopAtTheDecidingOperand) {
  Expect({
      {"and(false, 1/0)", "boolean: false"},
      {"or(true, 1/0)", "boolean: true"},
      {"and(true, 1/0)", "failure: Division by zero"},
      {"false ∧ nosuchname", "boolean: false"},
      {"true ∧ true ∧ false", "boolean: false"},
      {"false ∨ false ∨ true", "boolean: true"},
      {"and()", "boolean: true"},
      {"or()", "boolean: false"},
      {"and(true)", "boolean: true"},
      {"or(false)", "boolean: false"},
  });
}

// An operand's type is checked only once evaluation reaches it, so and(false, 5) is false while
// and(true, 5) fails at argument 2.
TEST_F(Logic, AndOrTypeErrorsNameTheArgument) {
  Expect({
      {"and(true, 5)", "failure: An object of type boolean was expected as argument 2, but an object of type integer "
                       "was given."},
      {"and(false, 5)", "boolean: false"},
      {"or(false, \"x\")", "failure: An object of type boolean was expected as argument 2, but an object of type "
                           "string was given."},
      {"and(1.5, true)", "failure: An object of type boolean was expected as argument 1, but an object of type real "
                         "number was given."},
  });
}

// The first operand picks the form, so and(12, true) asks for an integer where and(true, 5) asks
// for a boolean. In bits, 12 is 1100 and 10 is 1010: and gives 1000 = 8, or gives 1110 = 14, and 8
// ∧ 4 leaves 0.
TEST_F(Logic, AndOrAreBitwiseOnIntegers) {
  Expect({
      {"and(5)", "integer: 5"},
      {"and(12, 10)", "integer: 8"},
      {"or(12, 10)", "integer: 14"},
      {"12 ∧ 10 ∧ 4", "integer: 0"},
      {"or(−1, 0)", "integer: -1"},
      {"and(12, true)", "failure: An object of type integer was expected as argument 2, but an object of type "
                        "boolean was given."},
      // In the bitwise form every operand is evaluated: a failure anywhere is the result.
      {"and(0, 1/0)", "failure: Division by zero"},
  });
}

// On integers not flips all bits in two's complement, so n becomes −n − 1 and 5 gives -6. For xor,
// 110 and 011 give 101 = 5, and a real operand of whole value, 3.0, is accepted as an integer.
TEST_F(Logic, EvaluatedConnectives) {
  Expect({
      {"not(0)", "integer: -1"},
      {"¬5", "integer: -6"},
      {"not(true)", "boolean: false"},
      {"xor(6, 3)", "integer: 5"},
      {"xor(6, 3.0)", "integer: 5"},
      {"xor(true, false)", "boolean: true"},
      {"xor(true, true)", "boolean: false"},
      {"xor(true, 1)", "failure: An object of type boolean was expected as argument 2, but an object of type "
                       "integer was given."},
      {"nand(true, true)", "boolean: false"},
      {"true ⊼ false", "boolean: true"},
      {"nor(false, false)", "boolean: true"},
      {"false ⊽ true", "boolean: false"},
      {"ImpliesRight(false, false)", "boolean: true"},
      {"true ⇒ false", "boolean: false"},
      {"ImpliesLeft(false, true)", "boolean: false"},
      {"true ⇐ false", "boolean: true"},
      {"equivalent(false, false)", "boolean: true"},
      {"true ⇔ false", "boolean: false"},
      {"nand(true)", "failure: Too few arguments. A required argument of type boolean is missing."},
      {"nor(true, false, true)", "failure: Too many arguments."},
      // Evaluated first: a failing operand is the result even where the other would decide.
      {"nand(false, 1/0)", "failure: Division by zero"},
  });
}

}  // namespace
