// Complex numbers in compiled loop bodies: the numbers a complex slot holds and the tree's arithmetic on them.
#pragma once

#include <cstdint>

#include "QBComplex.h"
#include "QBObjectBase.h"

// A number of a complex slot or operation. A complex slot's variable may be given an integer or a real by one
// step and a complex by the next (z ≔ 0, then z ≔ z^2 + w), so each number keeps the kind the tree's value would
// have; the arithmetic follows the value classes' routines for each pair of kinds.
struct TLoopComplex {
  enum TKind : uint8_t { lcInteger, lcReal, lcComplex };
  // An integer is exact in Re (every 64-bit integer is an 80-bit real); an integer's or a real's Im is 0. Left
  // unset when made: a step's numbers are mostly made where an operation writes them.
  long double Re, Im;
  TKind Kind;
  TQBC Value() const { return TQBC(Re, Im); }
};

namespace LoopComplex {

enum TOperation : uint8_t { coSum, coDifference, coProduct, coQuotient, coPower, coNegation };

// The tree's value of A op B in AResult (B unused by a negation; a power's exponent is AExponent, from 2 to 12).
// False where the tree gives no number a complex slot holds, or fails: a division by zero, a rational quotient,
// an integer leaving its exact range, a result that is not finite, a floating-point fault in worker mode.
bool Arithmetic(TOperation AOperation, const TLoopComplex& A, const TLoopComplex& B, int32_t AExponent,
                bool AWorkerMode, TLoopComplex& AResult);
// abs as the value classes give it: a complex's modulus is a real, an integer's absolute value an integer.
bool Absolute(const TLoopComplex& A, TLoopComplex& AResult);
// = ≠ < ≤ > ≥ (ARelation 0 to 5) as the tree tests two numbers; False for an order of a complex, which the tree
// refuses.
bool Relation(uint8_t ARelation, const TLoopComplex& A, const TLoopComplex& B, bool& AHolds);
// A complex number of the default format with finite parts; False for any other value.
bool FromValue(const TQuorbexObject* AValue, TLoopComplex& ANumber);
// The value the tree would hold: an integer, a real or a complex number.
TQBObjectPtr ToValue(const TLoopComplex& ANumber);

}  // namespace LoopComplex
