// Tolerances of the linear-algebra tests, derived from the unit roundoff of the 80-bit format, so that a
// result computed in double precision (or any loss of the last bits) fails them.
#pragma once

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>

#include "QBNumUtils.h"

static_assert(LDBL_MANT_DIG == 64, "the tests assume the x87 80-bit format");

namespace QBTestTolerance {

// u = 2⁻⁶⁴ ≈ 5.42e-20: half the distance from 1 to the next real.
constexpr TQBR kUnitRoundoff = LDBL_EPSILON / 2;

// k units of roundoff.
constexpr TQBR Units(TQBR k) { return k * kUnitRoundoff; }

// γₙ = n·u / (1 − n·u), the bound of the rounding error of a sum of n products relative to the sum of
// their magnitudes.
constexpr TQBR Gamma(int32_t n) { return n * kUnitRoundoff / (1 - n * kUnitRoundoff); }

// The backward-error bound of a computed product or solve with inner dimension n: the residual may reach
// AFactor·γₙ·‖A‖·‖x‖ (AFactor covers the few elimination steps each element passes through).
constexpr TQBR BackwardErrorBound(int32_t n, TQBR ANormA, TQBR ANormX, TQBR AFactor = 2) {
  return AFactor * Gamma(n) * ANormA * ANormX;
}

// The forward-error bound that follows from it for a problem of condition number ACondition.
constexpr TQBR ForwardErrorBound(int32_t n, TQBR ACondition, TQBR ANormX, TQBR AFactor = 2) {
  return AFactor * Gamma(n) * ACondition * ANormX;
}

}  // namespace QBTestTolerance

// |a − b| ≤ tol in 80-bit arithmetic (gtest's EXPECT_NEAR would round both values to double first).
#define EXPECT_NEAR_LD(a, b, tol)                                                                           \
  EXPECT_LE(std::fabs(static_cast<TQBR>(a) - static_cast<TQBR>(b)), static_cast<TQBR>(tol))                \
      << "between " << static_cast<TQBR>(a) << " and " << static_cast<TQBR>(b)
