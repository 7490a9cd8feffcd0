// The complex vector: a record over a shared, reference-counted component
// array, and its free routines.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

#include "QBComparer.h"
#include "QBComplex.h"
#include "QBNumFormat.h"
#include "QBNumUtils.h"
#include "QBRealVector.h"
#include "QBVectorMembers.h"

using TComplexFunctionRef = std::function<TQBC(const TQBC &)>;
using TComplexPredicate = std::function<bool(const TQBC &)>;
using TComplexCompareFunc = std::function<int32_t(const TQBC &, const TQBC &)>;
using TComplexStorage = TComponentArray<TQBC>;
using TComplexStorageRef = std::shared_ptr<TComplexStorage>;

// The scalar tolerance tests applied part by part, the real part first.
bool IsZero(const TQBC &z, TQBR eps = 0);
bool SameValue(const TQBC &a, const TQBC &b, TQBR eps = 0);
bool SameValueScaled(const TQBC &a, const TQBC &b, TQBR eps);

// Copies share the component array; "in place" methods change it for every copy
// and return *this; everything else (constructors, operators, methods returning
// a new vector) gets storage of its own.
class TComplexVector : public TVectorMembers<TComplexVector, TQBC> {
 public:
  using TVectorMembers::TVectorMembers;
  // The implicit widening of a real vector: components (uᵢ, 0).
  TComplexVector(const TRealVector &u);

  TRealVector RealPart() const;
  TRealVector ImaginaryPart() const;
  TRealVector Abs() const;

  bool IsReal() const;
  bool IsZeroVector(TQBR Epsilon = 0) const;

  TQBR NormSqr() const;  // the real part of u·u
  TQBR Norm() const;
  TQBR kNorm(int32_t k) const;

  TComplexVector &Sort(const IComparer<TQBC> &AComparer);
  TComplexVector &Sort(const TComplexCompareFunc &AComparer);
  TComplexVector &SafeSort(const IComparer<TQBC> &AComparer);
  TComplexVector &SafeSort(const TComplexCompareFunc &AComparer);

  TComplexVector Apply(const TComplexFunctionRef &AFunction) const;
  TComplexVector Filter(const TComplexPredicate &APredicate) const;
  TComplexVector Replace(const TComplexPredicate &APredicate, const TQBC &ANewValue) const;
  TComplexVector Replace(const TQBC &AOldValue, const TQBC &ANewValue, TQBR Epsilon = 0) const;
  using TVectorMembers::Replace;
  TComplexVector &Defuzz(double Eps);

  String str(const TFormatOptions &AOptions) const;
};

TComplexVector operator-(const TComplexVector &u);
TComplexVector operator+(const TComplexVector &u, const TComplexVector &v);
TComplexVector operator+(const TComplexVector &u, const TQBC &z);
TComplexVector operator-(const TComplexVector &u, const TComplexVector &v);
TComplexVector operator-(const TComplexVector &u, const TQBC &z);
// The Hermitian inner product Σ uᵢ·conj(vᵢ): linear in the left operand.
TQBC operator*(const TComplexVector &u, const TComplexVector &v);
TComplexVector operator*(const TQBC &z, const TComplexVector &u);
TComplexVector operator*(const TComplexVector &u, const TQBC &z);
TComplexVector operator/(const TComplexVector &u, const TQBC &z);
bool operator==(const TComplexVector &u, const TComplexVector &v);
bool operator!=(const TComplexVector &u, const TComplexVector &v);
TComplexVector operator<<(const TComplexVector &u, int32_t Val);
TComplexVector operator>>(const TComplexVector &u, int32_t Val);
TComplexVector Round(const TComplexVector &u);

QB_DECLARE_VECTOR_ROUTINES(TComplexVector, TQBC)
TComplexVector ConcatComplexVectors(const TComplexVector &u, const TComplexVector &v);
