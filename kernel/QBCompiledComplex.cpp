// Complex numbers in compiled loop bodies: each pair of kinds by the routine the value classes run for it.
#include "QBCompiledComplex.h"

#include <cmath>

#include "QBComplex.h"
#include "QBFpMode.h"
#include "QBNumberValues.h"
#include "QBValueFactories.h"

namespace LoopComplex {

namespace {

using K = TLoopComplex;

bool Finite(long double x) { return std::isfinite(x); }

bool SetComplex(const TQBC& z, TLoopComplex& AResult) {
  if (!Finite(z.Re) || !Finite(z.Im)) return false;
  AResult.Re = z.Re;
  AResult.Im = z.Im;
  AResult.Kind = K::lcComplex;
  return true;
}

bool SetReal(long double x, TLoopComplex& AResult) {
  if (!Finite(x)) return false;
  AResult.Re = x;
  AResult.Im = 0;
  AResult.Kind = K::lcReal;
  return true;
}

bool SetInteger(int64_t n, TLoopComplex& AResult) {
  AResult.Re = static_cast<long double>(n);
  AResult.Im = 0;
  AResult.Kind = K::lcInteger;
  return true;
}

int64_t IntegerOf(const TLoopComplex& A) { return static_cast<int64_t>(A.Re); }

// Two integers: exact within the routines' guards; beyond them the tree gives a real or a rational, or fails.
bool IntegerArithmetic(TOperation AOperation, int64_t a, int64_t b, int32_t AExponent, TLoopComplex& AResult) {
  switch (AOperation) {
    case coSum: return IntegerSumIsExact(a, b) && SetInteger(a + b, AResult);
    case coDifference: return IntegerSumIsExact(a, b) && SetInteger(a - b, AResult);
    case coProduct:
      return IntegerProductIsExact(static_cast<long double>(a) * static_cast<long double>(b)) &&
             SetInteger(a * b, AResult);
    case coQuotient:
      if (b == 0 || (a == INT64_MIN && b == -1) || a % b != 0) return false;
      return SetInteger(a / b, AResult);
    case coPower: {
      int64_t p;
      return ExactIntegerPower(a, static_cast<uint64_t>(AExponent), p) && SetInteger(p, AResult);
    }
    case coNegation: return a != INT64_MIN && SetInteger(-a, AResult);
  }
  return false;
}

// An integer or a real with an integer or a real, one of them a real: the reals' routines, integers taken
// exactly.
bool RealArithmetic(TOperation AOperation, const TLoopComplex& A, const TLoopComplex& B, int32_t AExponent,
                    bool AWorkerMode, TLoopComplex& AResult) {
  const long double x = A.Re, y = AOperation == coNegation || AOperation == coPower ? 0 : B.Re;
  switch (AOperation) {
    case coSum: return SetReal(x + y, AResult);
    case coDifference: return SetReal(x - y, AResult);
    case coProduct: return SetReal(x * y, AResult);
    case coQuotient: return y != 0 && SetReal(x / y, AResult);
    case coPower: {
      const long double r = RealPower(x, static_cast<long double>(AExponent));
      return !(AWorkerMode && FpFaultPending()) && SetReal(r, AResult);
    }
    case coNegation: return SetReal(-x, AResult);
  }
  return false;
}

}  // namespace

bool Arithmetic(TOperation AOperation, const TLoopComplex& A, const TLoopComplex& B, int32_t AExponent,
                bool AWorkerMode, TLoopComplex& AResult) {
  const bool unary = AOperation == coNegation || AOperation == coPower;
  if (A.Kind != K::lcComplex && (unary || B.Kind != K::lcComplex)) {
    if (A.Kind == K::lcInteger && (unary || B.Kind == K::lcInteger))
      return IntegerArithmetic(AOperation, IntegerOf(A), unary ? 0 : IntegerOf(B), AExponent, AResult);
    return RealArithmetic(AOperation, A, B, AExponent, AWorkerMode, AResult);
  }
  // A complex with any number: the other taken as a complex of imaginary part 0, as the classes' routines take it.
  const TQBC a = A.Value(), b = unary ? TQBC() : B.Value();
  switch (AOperation) {
    case coSum: return SetComplex(a + b, AResult);
    case coDifference: return SetComplex(a - b, AResult);
    case coProduct: return SetComplex(a * b, AResult);
    case coQuotient: {
      // Smith's branch may overflow on its way to a finite quotient: the tree fails on the flag.
      if (b.Re == 0 && b.Im == 0) return false;
      const TQBC q = a / b;
      return !(AWorkerMode && FpFaultPending()) && SetComplex(q, AResult);
    }
    case coPower: {
      const TQBC p = cpow(a, TQBC(static_cast<long double>(AExponent), 0));
      return !(AWorkerMode && FpFaultPending()) && SetComplex(p, AResult);
    }
    case coNegation: return SetComplex(-a, AResult);
  }
  return false;
}

bool Absolute(const TLoopComplex& A, TLoopComplex& AResult) {
  switch (A.Kind) {
    case K::lcInteger: {
      // The most negative integer's absolute value is a real.
      const int64_t n = IntegerOf(A);
      return n != INT64_MIN && SetInteger(n < 0 ? -n : n, AResult);
    }
    case K::lcReal: return SetReal(std::fabs(A.Re), AResult);
    case K::lcComplex: return SetReal(ScaledModulus(A.Value()), AResult);
  }
  return false;
}

bool Relation(uint8_t ARelation, const TLoopComplex& A, const TLoopComplex& B, bool& AHolds) {
  // Equality compares both parts of two complex numbers, or of one and the other number as a complex; an
  // integer is exact as a real, so the reals' relations are the integers' too. Every number held is finite.
  if (ARelation <= 1) {
    AHolds = (A.Re == B.Re && A.Im == B.Im) == (ARelation == 0);
    return true;
  }
  if (A.Kind == K::lcComplex || B.Kind == K::lcComplex) return false;
  switch (ARelation) {
    case 2: AHolds = A.Re < B.Re; break;
    case 3: AHolds = A.Re <= B.Re; break;
    case 4: AHolds = A.Re > B.Re; break;
    default: AHolds = A.Re >= B.Re; break;
  }
  return true;
}

bool FromValue(const TQuorbexObject* AValue, TLoopComplex& ANumber) {
  if (!AValue || AValue->QBOClassType() != TQuorbexComplexNumber::StaticClass()) return false;
  const auto* z = static_cast<const TQuorbexComplexNumber*>(AValue);
  if (z->GetFormatCode() != 0 || !Finite(z->Value().Re) || !Finite(z->Value().Im)) return false;
  ANumber.Re = z->Value().Re;
  ANumber.Im = z->Value().Im;
  ANumber.Kind = K::lcComplex;
  return true;
}

TQBObjectPtr ToValue(const TLoopComplex& ANumber) {
  switch (ANumber.Kind) {
    case K::lcInteger: return NewInteger(IntegerOf(ANumber));
    case K::lcReal: return NewRealNumber(ANumber.Re);
    case K::lcComplex: break;
  }
  return NewComplexNumber(ANumber.Value());
}

}  // namespace LoopComplex
