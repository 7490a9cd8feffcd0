// Vector products, conjugates and transposes, parts of numbers, square roots and squares.
#include "FcnTestSupport.h"

namespace {

using NumericParts = FunctionTest;

// The expected answers fix u = (1, 2, 3) and v = (4, 5, 6): 4 + 10 + 18 = 32. Three factors give
// the same vector however they are grouped here, since (u×v)×u equals u×(v×u), so the case does
// not pin the order of evaluation. A single argument comes back unchanged.
TEST_F(NumericParts, VectorProductsAndAngles) {
  Expect({
      {"u|v", "real number: 32"},
      {"InnerProduct(u, 2)", "failure: An object of type vector was expected as argument 2, but an object of type "
                             "integer was given."},
      {"u×v", "real vector: (-3, 6, -3)"},
      {"cross(u, v, u)", "real vector: (24, 6, -12)"},
      {"CrossProduct(u)", "real vector: (1, 2, 3)"},
      {"CrossProduct(u, v)", "real vector: (-3, 6, -3)"},
      {"cross(u, 2)", "failure: An object of type vector was expected as argument 2, but an object of type integer "
                      "was given."},
      {"angle(u, u)", "real number: 0"},
      {"∠(a, a) = 0", "boolean: true"},
  });
}

// The first argument picks the meaning of cross: after an array the others must be arrays, after a
// set they must be sets. In the array result the first component runs fastest, so (2, 1) stands
// before (1, 2).
TEST_F(NumericParts, CartesianProductsOfCross) {
  Expect({
      {"S×T", "set: {'(1, 1), '(1, 2), '(2, 1), '(2, 2)}"},
      {"cross(L, L)", "array: '('(1, 1), '(2, 1), '(1, 2), '(2, 2))"},
      {"cross(S, S, S) = S^3", "boolean: true"},
      {"cross(L, S)", "failure: An object of type array was expected as argument 2, but an object of type set was "
                      "given."},
      {"cross(S, 2)", "failure: An object of type set was expected as argument 2, but an object of type integer was "
                      "given."},
  });
}

// The two functions refuse a string with different messages, so neither failure text can stand in
// for the other.
TEST_F(NumericParts, ConjugatesAndTransposes) {
  Expect({
      {"(1+2⋅i)*", "complex number: 1 - 2⋅i"},
      {"5*", "integer: 5"},
      {"C*", "complex matrix: ((1 - i), (-2⋅i))"},
      {"transpose(M)", "real matrix: ((1, 3), (2, 4))"},
      {"transpose(LL)", "array: '('(1, 3), '(2, 4))"},
      {"transpose(\"ab\")", "failure: Invalid function arguments."},
      {"ConjugateTranspose(\"ab\")", "failure: An object of type numeric entity was expected as argument 1, but an "
                                     "object of type string was given."},
  });
}

// abs keeps an exact type, while Re and Im give real numbers even for whole parts. For a vector,
// sqr is the product with itself: 1 + 4 + 9 = 14.
TEST_F(NumericParts, PartsOfNumbers) {
  Expect({
      {"abs(−3)", "integer: 3"},
      {"abs(−1/2)", "rational number: 1/2"},
      {"Re(3+4⋅i)", "real number: 3"},
      {"Im(3+4⋅i)", "real number: 4"},
      {"arg(i) = π/2", "boolean: true"},
      {"arg(u)", "failure: An object of type number was expected as argument 1, but an object of type real vector "
                 "was given."},
      {"square(3)", "integer: 9"},
      {"sqr(u)", "real number: 14"},
  });
}

// The root of an exact number is real, not integer or rational, and a negative one moves to the
// complex numbers. M = ((1, 2), (3, 4)) is refused because it is not symmetric.
TEST_F(NumericParts, SquareRoots) {
  Expect({
      {"√4", "real number: 2"},
      {"√(1/4)", "real number: 0.5"},
      {"√(−4)", "complex number: 2⋅i"},
      {"sqrt(−4+0⋅i)", "complex number: 2⋅i"},
      {"sqrt(P)", "real matrix: ((2, 0), (0, 3))"},
      {"sqrt(M)", "failure: Matrix square root only defined for positive semidefinite symmetric matrices."},
      {"sqrt(\"x\")", "failure: Invalid function arguments."},
  });
}

}  // namespace
