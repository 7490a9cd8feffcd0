// Continued fractions of reals and rationals, and the recognition of a real as a simple closed form.
#pragma once

#include <cstdint>
#include <vector>

#include "QBRational.h"

// Appends at most MaxTerms terms [t₀; t₁, …] of x to Terms. The stopping tolerance grows with the
// cube of the term count; a value outside the 64-bit range gives no terms. A NaN is the
// platform's invalid operation.
void ContinuedFraction(long double x, int32_t MaxTerms, std::vector<int64_t>& Terms);
// Appends the exact terms of q to Terms.
void RationalToContinuedFraction(const TRationalNumber& q, std::vector<int64_t>& Terms);
// The value of the terms; 0/0 (invalid) for none. Overflow raises "Rational number cannot be
// represented.", a zero term after the first "Division by zero.".
TRationalNumber ContinuedFractionToRational(const std::vector<int64_t>& Terms);

// X as p/q, (p/q)·c for one of fifteen constants of π and e, or (p/q)·√n for square-free n up to
// 97. Preference 0: smallest denominator first; 1: nearest first; other: discovery order. No
// match gives the invalid form carrying X.
TSimpleSymbolicForm ToSymbolicForm(long double X, int32_t Preference);
