// Equality, inequality and the order relations with their chains.
#include "FcnTestSupport.h"

#include "QBStructs.h"

namespace {

using Compare = FunctionTest;

// A relation between vectors holds only if it holds for every entry: p < q since 1 < 2 and 2 < 3,
// but not p < r, where the second entries are both 2. Among the rows with a vector and a number,
// only > and ≥ against zero give a truth.
TEST_F(Compare, VectorsAndMatricesEntrywise) {
  SetVar(u"p", TQuorbexRealVector::CreateWithValue(TRealVector{1, 2}));
  SetVar(u"q", TQuorbexRealVector::CreateWithValue(TRealVector{2, 3}));
  SetVar(u"r", TQuorbexRealVector::CreateWithValue(TRealVector{2, 2}));
  SetVar(u"s", TQuorbexRealVector::CreateWithValue(TRealVector{1, -1}));
  // Differences down to 1e-16 count as zero.
  SetVar(u"t", TQuorbexRealVector::CreateWithValue(TRealVector{1 - 1e-17L, 2}));
  // p ≤ t is true although 1 exceeds 1 − 1e-17, as the difference is below the tolerance. That
  // entry has the L suffix because a double would round it to 1 and leave nothing to test.
  Expect({
      {"p < q", "boolean: true"},
      {"p < r", "boolean: false"},
      {"p ≤ p", "boolean: true"},
      {"p ≤ t", "boolean: true"},
      {"t < p", "boolean: false"},
      {"q > p", "boolean: true"},
      {"q ≥ r", "boolean: true"},
      {"s > 0", "boolean: false"},
      {"p > 0", "boolean: true"},
      {"s ≥ 0", "boolean: false"},
      {"p ≥ 0.0", "boolean: true"},
      {"p < 5", "failure: Invalid function arguments."},
      {"p < 0", "failure: Invalid function arguments."},
      {"p > 1", "failure: Invalid function arguments."},
      {"p < u", "failure: Cannot subtract two vectors of unequal dimension."},
      {"M ≤ M", "boolean: true"},
      {"M < M + 1", "boolean: true"},
      {"M > 0", "boolean: true"},
      {"M − 1 > 0", "boolean: false"},
      {"M − 1 ≥ 0", "boolean: true"},
      {"L < L", "failure: Invalid function arguments."},
      {"C < C", "failure: Invalid function arguments."},
  });
}

// In the first row the left L must give (1, 2) before the right operand stores (3); read late,
// both sides would be (3) and the answer true. With the assignment on the left, the right L
// already sees (3).
TEST_F(Compare, EqualityReadsOperandsAsEvaluatedInTurn) {
  // The left operand is read before a later one assigns its variable, as when both were copies.
  Expect({
      {"L ≔ '(1, 2); L = (L ≔ '(3))", "boolean: false"},
      {"L ≔ '(1, 2); L ≠ (L ≔ '(3))", "boolean: true"},
      {"L ≔ '(1, 2); (L ≔ '(3)) = L", "boolean: true"},
      {"s ≔ \"ab\"; s = (s ≔ \"ab\")", "boolean: true"},
      {"'(1, 2.0) = '(1, 2)", "boolean: true"},
      {"'(1, 2) = '(1, 2, 3)", "boolean: false"},
      {"x = x", "failure: Unknown identifier \"x\"."},
      {"1 = 1 = 2", "boolean: false"},
  });
}

// A date compared with a date and time counts as its midnight, so noon on 1 March lies after d1
// and before d2. A time alone or a plain number is refused.
TEST_F(Compare, DatesInCalendarOrder) {
  SetVar(u"d1", NewDateStruct(2024, 3, 1));
  SetVar(u"d2", NewDateStruct(2024, 3, 2));
  SetVar(u"noon", NewDateTimeStruct(2024, 3, 1, 12, 0, 0, 0));
  SetVar(u"t", NewTimeStruct(12, 0, 0, 0));
  // Month 13 can be put into the structure; it is the comparison that fails, when it encodes the
  // date.
  SetVar(u"bad", NewDateStruct(2024, 13, 1));
  Expect({
      {"d1 < d2", "boolean: true"},
      {"d2 ≤ d1", "boolean: false"},
      {"d1 ≥ d1", "boolean: true"},
      {"d1 < noon", "boolean: true"},
      {"noon > d1", "boolean: true"},
      {"noon < d2", "boolean: true"},
      {"d1 < t", "failure: Invalid function arguments."},
      {"d1 < 45000", "failure: Invalid function arguments."},
      // Dates have no chain form: three operands must be numbers.
      {"d1 < noon < d2", "failure: An object of type number was expected as argument 1, but an object of type "
                         "structure of type \"Date\" was given."},
      {"bad < d1", "failure: Invalid argument to date encode"},
  });
}

}  // namespace
