// Sums, products, means and extrema of containers: one generic pass over the members for every container class.
#include <cfloat>
#include <cmath>

#include "QBFormat.h"
#include "QBFpMode.h"
#include "QBMatrixValues.h"
#include "QBMessages.h"
#include "QBNumberValues.h"
#include "QBObjectBase.h"
#include "QBVectorValues.h"

namespace {

using TNumPtr = std::unique_ptr<TQuorbexNumber>;

TNumPtr NewInteger(int64_t AValue) { return std::make_unique<TQuorbexInteger>(AValue); }
TNumPtr NewRealNumber(long double AValue) { return std::make_unique<TQuorbexRealNumber>(AValue); }
TNumPtr NewComplexNumber(const TQBC& AValue) { return std::make_unique<TQuorbexComplexNumber>(AValue); }

[[noreturn]] void Raise(const char16_t* AText) { throw EQuorbexObjectException(AText); }
[[noreturn]] void Raise(TMsg AId) { ::Raise(AId); }

[[noreturn]] void RaiseNamed(const TQuorbexObject& AObj, const char16_t* AFormat) {
  throw EQuorbexObjectException(Format(AFormat, AObj.GetTypeName()));
}

// Calls AVisit on the elements of an object container or on the values of a value container (each temporary
// freed after use, also when AVisit raises).
template <class F>
void ForEachMember(const TQuorbexObject& AObj, F&& AVisit) {
  if (AObj.IsObjectContainer()) {
    const int32_t n = AObj.GetElementCount();
    for (int32_t i = 1; i <= n; ++i) AVisit(*AObj.GetElement(i));
  } else {
    const int32_t n = AObj.GetValueCount();
    for (int32_t i = 1; i <= n; ++i) AVisit(*AObj.GetValue(i));
  }
}

const TQuorbexNumber& AsNumber(const TQuorbexObject& AMember, const char16_t* AText) {
  const TQuorbexNumber* m = QBOCast<TQuorbexNumber>(&AMember);
  if (!m) Raise(AText);
  return *m;
}
const TQuorbexNumber& AsNumber(const TQuorbexObject& AMember, TMsg ARefusal) {
  const TQuorbexNumber* m = QBOCast<TQuorbexNumber>(&AMember);
  if (!m) Raise(ARefusal);
  return *m;
}

// The exact, real and complex accumulators side by side; the kind of the result is chosen at the end.
TNumPtr NumberFold(const TQuorbexObject& AObj, bool AProduct) {
  const TMsg refusal = AProduct ? TMsg::CannotMultiplyContainer : TMsg::CannotSumContainer;
  TNumberFold fold(AProduct);
  ForEachMember(AObj, [&](const TQuorbexObject& AMember) { fold.Add(AsNumber(AMember, refusal)); });
  return fold.Result();
}

// Real members add up apart from complex ones, so a list of real vectors stays real; complex members that
// cancel exactly give a real result too.
std::unique_ptr<TQuorbexNumericEntity> VectorSum(const TQuorbexObject& AObj) {
  const int32_t n = static_cast<const TQuorbexVector*>(AObj.GetElement(1))->GetDimension();
  TRealVector real(n, 0);
  TComplexVector complex(n, TQBC(0, 0));
  for (int32_t i = 1; i <= AObj.GetElementCount(); ++i) {
    const TQuorbexObject& e = *AObj.GetElement(i);
    if (!e.Is<TQuorbexVector>()) Raise(TMsg::CannotSumContainer);
    if (e.GetIsComplex())
      complex = complex + e.AsComplexVector();
    else
      real = real + e.AsRealVector();
  }
  if (complex == TComplexVector(n, TQBC(0, 0))) return NewRealVector(real);
  return NewComplexVector(TComplexVector(real) + complex);
}

std::unique_ptr<TQuorbexNumericEntity> MatrixSum(const TQuorbexObject& AObj) {
  const TMatrixSize size = static_cast<const TQuorbexMatrix*>(AObj.GetElement(1))->GetDimension();
  TRealMatrix real(size, 0);
  TComplexMatrix complex(size, TQBC(0, 0));
  for (int32_t i = 1; i <= AObj.GetElementCount(); ++i) {
    const TQuorbexObject& e = *AObj.GetElement(i);
    if (!e.Is<TQuorbexMatrix>()) Raise(TMsg::CannotSumContainer);
    if (e.GetIsComplex())
      complex = complex + e.AsComplexMatrix();
    else
      real = real + e.AsRealMatrix();
  }
  if (complex == TComplexMatrix(size, TQBC(0, 0))) return NewRealMatrix(real);
  return NewComplexMatrix(TComplexMatrix(real) + complex);
}

// In list order, real until the first complex factor.
std::unique_ptr<TQuorbexNumericEntity> MatrixProduct(const TQuorbexObject& AObj) {
  const TMatrixSize size = static_cast<const TQuorbexMatrix*>(AObj.GetElement(1))->GetDimension();
  if (!size.IsSquare()) Raise(TMsg::CannotMultiplyContainer);
  TRealMatrix P = IdentityMatrix(size.Rows());
  TComplexMatrix Pc;
  bool complex = false;
  for (int32_t i = 1; i <= AObj.GetElementCount(); ++i) {
    const TQuorbexObject& A = *AObj.GetElement(i);
    if (!A.Is<TQuorbexMatrix>()) Raise(TMsg::CannotMultiplyContainer);
    if (complex) {
      Pc = Pc * A.AsComplexMatrix();
    } else if (A.GetIsComplex()) {
      complex = true;
      Pc = TComplexMatrix(P) * A.AsComplexMatrix();
    } else {
      P = P * A.AsRealMatrix();
    }
  }
  if (!complex) return NewRealMatrix(P);
  return NewComplexMatrix(Pc);
}

std::unique_ptr<TQuorbexNumericEntity> AsEntity(TQBObjectPtr AValue) {
  return std::unique_ptr<TQuorbexNumericEntity>(static_cast<TQuorbexNumericEntity*>(AValue.release()));
}

// The mean's checks; returns n.
int32_t CheckMean(const TQuorbexObject& AObj) {
  if (!AObj.IsContainer()) RaiseNamed(AObj, u"Cannot compute mean of an object of type \"%s\".");
  const int32_t n = AObj.GetValueCount();
  if (n <= 0) Raise(u"Cannot compute the mean of an empty list.");
  return n;
}

// The largest (ALargest) or smallest number: exact while every member is an integer.
TNumPtr Extremum(const TQuorbexObject& AObj, bool ALargest) {
  if (!AObj.IsContainer())
    RaiseNamed(AObj, ALargest ? u"Cannot find the largest number in an object of type \"%s\"."
                              : u"Cannot find the smallest number in an object of type \"%s\".");
  if (AObj.GetValueCount() < 1)
    Raise(ALargest ? u"Cannot find the largest value in an empty list."
                   : u"Cannot find the smallest value in an empty list.");
  const char16_t* refusal =
      ALargest ? u"Cannot find the largest value in this list." : u"Cannot find the smallest value in this list.";
  // Takes x when it is at least as far along as r; a NaN on either side leaves r.
  const auto takes = [ALargest](long double x, long double r) { return ALargest ? x >= r : x <= r; };
  bool integerMode = AObj.IsObjectContainer();
  bool first = true;
  int64_t m = 0;
  long double r = 0;
  ForEachMember(AObj, [&](const TQuorbexObject& AMember) {
    const TQuorbexNumber& x = AsNumber(AMember, refusal);
    const TQuorbexInteger* i = QBOCast<TQuorbexInteger>(&x);
    if (first) {
      first = false;
      integerMode = integerMode && i;
      if (integerMode)
        m = i->Value();
      else
        r = x.ToQBR();
    } else if (integerMode && i) {
      m = ALargest ? std::max(m, i->Value()) : std::min(m, i->Value());
    } else if (integerMode) {
      integerMode = false;
      const long double v = x.ToQBR(), mr = static_cast<long double>(m);
      r = takes(v, mr) ? v : mr;
    } else {
      const long double v = x.ToQBR();
      if (takes(v, r)) r = v;
    }
  });
  return integerMode ? NewInteger(m) : NewRealNumber(r);
}

}  // namespace

void TNumberFold::Add(const TQuorbexNumber& AMember) {
  if (FAllIntegers) {
    if (const TQuorbexInteger* i = QBOCast<TQuorbexInteger>(&AMember)) {
      const uint64_t v = static_cast<uint64_t>(i->Value());
      FExact = FProduct ? FExact * v : FExact + v;
    } else {
      FAllIntegers = false;
    }
  }
  if (AMember.GetIsComplex())
    FComplex = FProduct ? FComplex * AMember.ToQBC() : FComplex + AMember.ToQBC();
  else
    FReal = FProduct ? FReal * AMember.ToQBR() : FReal + AMember.ToQBR();
}

std::unique_ptr<TQuorbexNumber> TNumberFold::Result() const {
  const int64_t exactValue = static_cast<int64_t>(FExact);
  // A wrapped exact result no longer agrees with the real one and gives way to it.
  if (FAllIntegers && NearlyEqual(static_cast<long double>(exactValue), FReal, 0)) return NewInteger(exactValue);
  // A NaN part compares unequal, so it keeps the complex result.
  if (FComplex.Re == (FProduct ? 1 : 0) && FComplex.Im == 0) return NewRealNumber(FReal);
  return NewComplexNumber(FProduct ? TQBC(FReal, 0) * FComplex : TQBC(FReal, 0) + FComplex);
}

std::unique_ptr<TQuorbexNumericEntity> TQuorbexObject::N_sum() const {
  if (IsObjectContainer()) {
    if (GetElementCount() == 0) return NewInteger(0);
    const TQuorbexObject& first = *GetElement(1);
    if (first.Is<TQuorbexVector>()) return VectorSum(*this);
    if (first.Is<TQuorbexMatrix>()) return MatrixSum(*this);
    if (!first.Is<TQuorbexNumber>()) Raise(TMsg::CannotSumContainer);
    return NumberFold(*this, false);
  }
  if (IsValueContainer()) return NumberFold(*this, false);
  Raise(u"Cannot compute sum of this object.");
}

std::unique_ptr<TQuorbexNumericEntity> TQuorbexObject::N_product() const {
  if (IsObjectContainer()) {
    if (GetElementCount() == 0) return NewInteger(1);
    if (GetElement(1)->Is<TQuorbexMatrix>() && IsOrderedContainer()) return MatrixProduct(*this);
    if (!GetElement(1)->Is<TQuorbexNumber>()) Raise(TMsg::CannotMultiplyContainer);
    return NumberFold(*this, true);
  }
  if (IsValueContainer()) return NumberFold(*this, true);
  Raise(u"Cannot compute product of this object.");
}

// The mean of numbers so large that their sum would overflow: the sum of the members divided by n first.
// Null when some member is no number or none is that large (the plain sum then holds).
static TNumPtr MeanOfLargeNumbers(const TQuorbexObject& AObj, int32_t n) {
  bool numbers = true, large = false;
  ForEachMember(AObj, [&](const TQuorbexObject& AMember) {
    const TQuorbexNumber* m = QBOCast<TQuorbexNumber>(&AMember);
    if (!m) {
      numbers = false;
      return;
    }
    TQBC z;
    if (!m->TryToQBC(z)) {
      numbers = false;
      return;
    }
    large = large || std::fmax(std::fabs(z.Re), std::fabs(z.Im)) > LDBL_MAX / (2 * static_cast<long double>(n));
  });
  if (!numbers || !large) return nullptr;
  TQBC S(0, 0);
  bool complex = false;
  ForEachMember(AObj, [&](const TQuorbexObject& AMember) {
    const TQuorbexNumber& m = static_cast<const TQuorbexNumber&>(AMember);
    complex = complex || m.GetIsComplex();
    TQBC z;
    m.TryToQBC(z);
    S = S + TQBC(z.Re / n, z.Im / n);
  });
  if (complex) return NewComplexNumber(S);
  return NewRealNumber(S.Re);
}

std::unique_ptr<TQuorbexNumericEntity> TQuorbexObject::N_ArithmeticMean() const {
  const int32_t n = CheckMean(*this);
  if (TNumPtr large = MeanOfLargeNumbers(*this, n)) return large;
  return AsEntity(N_sum()->ScaledBy(1.0L / n));
}

std::unique_ptr<TQuorbexNumber> TQuorbexObject::N_GeometricMean() const {
  const long double s = 1.0L / CheckMean(*this);
  long double R = 1;
  TQBC Z(1, 0);
  ForEachMember(*this, [&](const TQuorbexObject& AMember) {
    const TQuorbexNumber& m = AsNumber(AMember, TMsg::CannotComputeMean);
    if (m.GetIsComplex()) {
      Z = Z * cpow(m.ToQBC(), TQBC(s, 0));
    } else {
      const long double x = m.ToQBR();
      const long double p = std::pow(x, s);
      // A negative base with a fractional exponent is the platform's invalid operation.
      if (std::isnan(p) && !std::isnan(x)) FpRaiseInvalid();
      R *= p;
    }
  });
  if (Z.Re == 1 && Z.Im == 0) return NewRealNumber(R);
  return NewComplexNumber(TQBC(R, 0) * Z);
}

std::unique_ptr<TQuorbexNumber> TQuorbexObject::N_HarmonicMean() const {
  const int32_t n = CheckMean(*this);
  long double S = 0;
  TQBC C(0, 0);
  ForEachMember(*this, [&](const TQuorbexObject& AMember) {
    const TQuorbexNumber& m = AsNumber(AMember, TMsg::CannotComputeMean);
    if (m.GetIsComplex()) {
      const TQBC z = m.ToQBC();
      const long double d = z.Re * z.Re + z.Im * z.Im;
      C = C + TQBC(z.Re / d, -z.Im / d);
    } else {
      const long double x = m.ToQBR();
      if (x == 0) FpRaiseZeroDivide();
      S += 1 / x;
    }
  });
  if (C.Re == 0 && C.Im == 0) return NewRealNumber(n / S);
  return NewComplexNumber(TQBC(n, 0) / (TQBC(S, 0) + C));
}

std::unique_ptr<TQuorbexNumber> TQuorbexObject::N_max() const { return Extremum(*this, true); }
std::unique_ptr<TQuorbexNumber> TQuorbexObject::N_min() const { return Extremum(*this, false); }
