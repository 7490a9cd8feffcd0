// Scalar tests with exact bounds, comparers, integer sequences, index ranges and small helpers.
#pragma once

#include <cstdint>
#include <vector>

#include "QBComparer.h"
#include "QBComplex.h"
#include "QBGeometry.h"
#include "QBString.h"

using TQBR = long double;

// An index range built by the argument readers; negative bounds count from the end.
struct TRange {
  int32_t From = 0;
  int32_t To = 0;
  int32_t Step = 1;
  constexpr TRange() = default;
  constexpr TRange(int32_t AFrom, int32_t ATo, int32_t AStep) : From(AFrom), To(ATo), Step(AStep) {}
  constexpr explicit TRange(int32_t ASinglePoint) : From(ASinglePoint), To(ASinglePoint), Step(1) {}
};

struct TQBR2 {
  TQBR X = 0, Y = 0;
  constexpr TQBR2() = default;
  constexpr TQBR2(TQBR AX, TQBR AY) : X(AX), Y(AY) {}
};

struct TQBR3 {
  union {
    struct {
      TQBR X, Y, Z;
    };
    TQBR Elems[3];
  };
  constexpr TQBR3() : X(0), Y(0), Z(0) {}
  constexpr TQBR3(TQBR AX, TQBR AY, TQBR AZ) : X(AX), Y(AY), Z(AZ) {}
};

struct TQBR4 {
  union {
    struct {
      TQBR X, Y, Z, W;
    };
    TQBR Elems[4];
  };
  constexpr TQBR4() : X(0), Y(0), Z(0), W(0) {}
  constexpr TQBR4(TQBR AX, TQBR AY, TQBR AZ, TQBR AW) : X(AX), Y(AY), Z(AZ), W(AW) {}
};

// The processor's extended square root; a negative argument is the platform's invalid operation.
TQBR SqrtExt(TQBR x);

// Tolerance tests. ε = 0 selects the default margin 1e-16. An unordered comparison (a NaN operand)
// counts as passing, so under these tests a NaN is zero and equals everything.
bool IsZero(TQBR x, TQBR eps = 0);
bool SameValue(TQBR a, TQBR b, TQBR eps = 0);
bool SameValueScaled(TQBR a, TQBR b, TQBR eps);
bool SameValueEps(TQBR a, TQBR b);
int32_t CompareValue(TQBR a, TQBR b, TQBR eps = 0);
int32_t CompareComplexEps(const TQBC& z1, const TQBC& z2, TQBR eps);

// The hypotenuse √(Re² + Im²) without intermediate overflow.
TQBR ComplexModulus(const TQBC& z);
// atan2(Im, Re) in (−π, π], with −π (negative zero imaginary part) moved to +π.
TQBR ComparerArgument(const TQBC& z);

#define QB_DECLARE_COMPARER(Name, T)                                       \
  class Name final : public IComparer<T> {                                 \
   public:                                                                 \
    int32_t Compare(const T& Left, const T& Right) const override;         \
  };                                                                       \
  extern const Name Name##Instance;

QB_DECLARE_COMPARER(TStandardOrderQBRComparer, TQBR)
QB_DECLARE_COMPARER(TDescendingStandardOrderQBRComparer, TQBR)
QB_DECLARE_COMPARER(TAbsoluteValueQBRComparer, TQBR)
QB_DECLARE_COMPARER(TDescendingAbsoluteValueQBRComparer, TQBR)
QB_DECLARE_COMPARER(TReImQBCComparer, TQBC)
QB_DECLARE_COMPARER(TDescendingReImQBCComparer, TQBC)
QB_DECLARE_COMPARER(TModulusQBCComparer, TQBC)
QB_DECLARE_COMPARER(TDescendingModulusQBCComparer, TQBC)
QB_DECLARE_COMPARER(TArgQBCComparer, TQBC)
QB_DECLARE_COMPARER(TDescendingArgQBCComparer, TQBC)
QB_DECLARE_COMPARER(TModulusArgumentQBCComparer, TQBC)
QB_DECLARE_COMPARER(TDescendingModulusArgumentQBCComparer, TQBC)

#undef QB_DECLARE_COMPARER

std::vector<int32_t> IntSequence(int32_t AFrom, int32_t ATo);
std::vector<int64_t> IntSequence(int64_t AFrom, int64_t ATo);
// The sign of AStep is ignored; step 0 raises EMathException.
std::vector<int64_t> IntSequence(int64_t AFrom, int64_t ATo, int64_t AStep);

// 1-based indices into ACount elements selected by the ranges, in order, clipped to 1 … ACount.
// A range that would have to step (From ≠ To) with a step ≤ 0 raises EMathException.
std::vector<int32_t> ExpandIndexRanges(const std::vector<TRange>& ARanges, int32_t ACount);

std::vector<int32_t> OffsetIntArray(const std::vector<int32_t>& A, int32_t AOffset);
TPoint OffsetPoint(TPoint P, int32_t AOffset);
std::vector<TQBR> IntArrayToRealArray(const std::vector<int64_t>& A);
std::vector<String> Int64ArrayToStrArray(const std::vector<int64_t>& A);
std::vector<TQBR2> DoublesToQBR2Array(const std::vector<double>& A);
std::vector<TQBR3> DoublesToQBR3Array(const std::vector<double>& A);

// Out-of-range values and NaN are the platform's invalid operation.
int64_t FloorInt64(TQBR x);
int64_t CeilInt64(TQBR x);
// a mod m in 0 … m − 1 for positive m.
int32_t PosMod(int32_t a, int32_t m);
// Wrapping 64-bit power; a negative exponent raises EMathException.
int64_t IntPower64(int64_t ABase, int64_t AExponent);

TQBR sech(TQBR x);
TQBR csch(TQBR x);
TQBR arcsinh(TQBR x);
TQBR arccsch(TQBR x);
TQBR sinc(TQBR x);

// Clears the variable first, then frees what it held.
template <typename T>
void FreeObjectRef(T*& AObject) {
  T* old = AObject;
  AObject = nullptr;
  delete old;
}
