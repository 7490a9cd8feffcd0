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

using TComplexFunctionRef = std::function<TQBC(const TQBC &)>;
using TComplexPredicate = std::function<bool(const TQBC &)>;
using TComplexCompareFunc = std::function<int32_t(const TQBC &, const TQBC &)>;
using TComplexStorage = std::vector<TQBC>;
using TComplexStorageRef = std::shared_ptr<TComplexStorage>;

// The scalar tolerance tests applied part by part, the real part first.
bool IsZero(const TQBC &z, TQBR eps = 0);
bool SameValue(const TQBC &a, const TQBC &b, TQBR eps = 0);
bool SameValueScaled(const TQBC &a, const TQBC &b, TQBR eps);

// Copies share the component array; "in place" methods change it for every copy
// and return *this; everything else (constructors, operators, methods returning
// a new vector) gets storage of its own.
class TComplexVector {
 public:
  TComplexVector();
  TComplexVector(std::initializer_list<TQBC> AComponents);
  explicit TComplexVector(std::vector<TQBC> AComponents);
  TComplexVector(int32_t ASize, const TQBC &AVal);
  // Takes over existing storage (shared, not copied): the matrix's
  // column-vector view.
  explicit TComplexVector(TComplexStorageRef AStorage);
  // The implicit widening of a real vector: components (uᵢ, 0).
  TComplexVector(const TRealVector &u);

  TComplexVector Clone() const;
  TRealVector RealPart() const;
  TRealVector ImaginaryPart() const;
  TRealVector Abs() const;

  int32_t Dimension() const { return static_cast<int32_t>(FComponents->size()); }
  int32_t Length() const { return Dimension(); }
  bool IsEmpty() const { return FComponents->empty(); }
  // Element access goes to the shared storage (unchecked, like an array).
  TQBC &operator[](int32_t i) const { return (*FComponents)[static_cast<std::size_t>(i)]; }
  TQBC *Data() const { return FComponents->data(); }
  const std::vector<TQBC> &Components() const { return *FComponents; }
  const TComplexStorageRef &Storage() const { return FComponents; }
  bool SharesStorageWith(const TComplexVector &AOther) const { return FComponents == AOther.FComponents; }

  bool IsReal() const;
  bool IsZeroVector(TQBR Epsilon = 0) const;

  TQBR NormSqr() const;
  TQBR Norm() const;
  TQBR MaxNorm() const;
  TQBR SumNorm() const;
  TQBR pNorm(TQBR p) const;
  TQBR kNorm(int32_t k) const;

  TComplexVector &Normalize();
  TComplexVector Normalized() const;
  TComplexVector &NormalizeIfNonzero();
  TComplexVector NormalizedIfNonzero() const;

  // These change the dimension: the vector gets storage of its own, other
  // copies keep the old one.
  TComplexVector &Insert(int32_t AIndex, const TQBC &AValue);
  TComplexVector &Append(const TQBC &AValue);
  TComplexVector &ExtendWith(const TComplexVector &AValue);
  TComplexVector &Remove(const std::vector<int32_t> &AIndices);
  TComplexVector &RemoveFirst(int32_t N);

  TComplexVector &Swap(int32_t AIndex1, int32_t AIndex2);
  TComplexVector TruncateAt(int32_t ALength) const;
  TComplexVector Reduce(int32_t AStep) const;
  TComplexVector Subvector(int32_t AFrom, int32_t ATo) const;
  TComplexVector Subvector(const std::vector<int32_t> &AIndices) const;

  TComplexVector &Sort(const IComparer<TQBC> &AComparer);
  TComplexVector &Sort(const TComplexCompareFunc &AComparer);
  TComplexVector &SafeSort(const IComparer<TQBC> &AComparer);
  TComplexVector &SafeSort(const TComplexCompareFunc &AComparer);
  TComplexVector &Shuffle();
  TComplexVector &Reverse();

  TComplexVector Apply(const TComplexFunctionRef &AFunction) const;
  TComplexVector Filter(const TComplexPredicate &APredicate) const;
  TComplexVector Replace(const TComplexPredicate &APredicate, const TQBC &ANewValue) const;
  TComplexVector Replace(const TQBC &AOldValue, const TQBC &ANewValue, TQBR Epsilon = 0) const;
  TComplexVector Replace(const TQBC &ANewValue) const;
  TComplexVector &Defuzz(double Eps);
  TComplexVector Unique() const;
  TComplexVector UniqueAdj() const;
  TComplexVector UniqueEps(TQBR Epsilon = 0) const;
  TComplexVector UniqueAdjEps(TQBR Epsilon = 0) const;

  String str(const TFormatOptions &AOptions) const;

 private:
  TComplexStorageRef FComponents;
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

bool SameVectorEps(const TComplexVector &u, const TComplexVector &v, TQBR Epsilon = 0);
bool AreParallel(const TComplexVector &u, const TComplexVector &v, TQBR Epsilon = 0);
TQBC sum(const TComplexVector &u);
TQBC product(const TComplexVector &u);
TQBC GeometricMean(const TComplexVector &u);
TQBC HarmonicMean(const TComplexVector &u);
TComplexVector CrossProduct(const TComplexVector &u, const TComplexVector &v);
TQBR AngleBetween(const TComplexVector &u, const TComplexVector &v);
TComplexVector ConcatComplexVectors(const TComplexVector &u, const TComplexVector &v);
