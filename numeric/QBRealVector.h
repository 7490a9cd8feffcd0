// The real vector: a record over a shared, reference-counted component array, and its free routines.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

#include "QBComparer.h"
#include "QBNumFormat.h"
#include "QBNumUtils.h"
#include "QBPollHook.h"
#include "QBVectorMembers.h"

using TRealFunctionRef = std::function<TQBR(TQBR)>;
using TRealPredicate = std::function<bool(TQBR)>;
using TRealCompareFunc = std::function<int32_t(TQBR, TQBR)>;
using TRealStorage = TComponentArray<TQBR>;
using TRealStorageRef = std::shared_ptr<TRealStorage>;

// Copies share the component array; "in place" methods change it for every copy and return *this;
// everything else (constructors, operators, methods returning a new vector) gets storage of its own.
class TRealVector : public TVectorMembers<TRealVector, TQBR> {
 public:
  using TVectorMembers::TVectorMembers;

  std::vector<int32_t> ToIntegerArray() const;

  bool IsZeroVector(TQBR Epsilon = 0) const;
  bool IsPositive(TQBR Epsilon = 0) const;
  bool IsNonNegative(TQBR Epsilon = 0) const;
  bool IsNegative(TQBR Epsilon = 0) const;
  bool IsNonPositive(TQBR Epsilon = 0) const;

  TQBR Norm() const;
  TQBR NormSqr() const;  // u·u
  TQBR kNorm(int32_t k) const;

  TRealVector& Sort();
  TRealVector& Sort(const IComparer<TQBR>& AComparer);
  TRealVector& Sort(const TRealCompareFunc& AComparer);
  TRealVector& ReverseSort();
  TRealVector& SafeSort(const IComparer<TQBR>& AComparer);
  TRealVector& SafeSort(const TRealCompareFunc& AComparer);

  TRealVector Abs() const;
  TRealVector Apply(const TRealFunctionRef& AFunction) const;
  TRealVector Filter(const TRealPredicate& APredicate) const;
  TRealVector Replace(const TRealPredicate& APredicate, TQBR ANewValue) const;
  TRealVector Replace(TQBR AOldValue, TQBR ANewValue, TQBR Epsilon = 0) const;
  using TVectorMembers::Replace;
  TRealVector& Defuzz(double Eps);

  String str(const TFormatOptions& AOptions) const;
};

TRealVector operator-(const TRealVector& u);
TRealVector operator+(const TRealVector& u, const TRealVector& v);
TRealVector operator+(const TRealVector& u, TQBR x);
TRealVector operator-(const TRealVector& u, const TRealVector& v);
TRealVector operator-(const TRealVector& u, TQBR x);
TQBR operator*(const TRealVector& u, const TRealVector& v);
// The Euclidean norm of ACount components, as TRealVector::Norm takes it.
TQBR RealComponentsNorm(const TQBR* AComponents, int32_t ACount);
TRealVector operator*(TQBR x, const TRealVector& u);
TRealVector operator*(const TRealVector& u, TQBR x);
TRealVector operator/(const TRealVector& u, TQBR x);
bool operator==(const TRealVector& u, const TRealVector& v);
bool operator!=(const TRealVector& u, const TRealVector& v);
TRealVector operator<<(const TRealVector& u, int32_t Val);
TRealVector operator>>(const TRealVector& u, int32_t Val);
bool operator<(const TRealVector& u, const TRealVector& v);
bool operator<=(const TRealVector& u, const TRealVector& v);
bool operator>(const TRealVector& u, const TRealVector& v);
bool operator>=(const TRealVector& u, const TRealVector& v);
TRealVector Trunc(const TRealVector& u);
TRealVector Round(const TRealVector& u);

// A vector of n components AComponent(i), i from 0, written block by block with a poll between blocks into
// storage whose pages cost nothing until written, so building a large vector can be aborted.
template <class F>
TRealVector PolledRealVector(std::size_t n, F&& AComponent) {
  TRealStorageRef storage = NewZeroedArray<TQBR>(n);
  TQBR* d = storage->data();
  PolledLoop(n, [&](std::size_t i) { d[i] = AComponent(i); });
  return TRealVector(std::move(storage));
}

TRealVector RandomVector(int32_t n);
TRealVector RandomIntVector(int32_t n, int32_t a, int32_t b);
TRealVector RandomSignedVector(int32_t n);
TRealVector UnitVector(int32_t n, int32_t i);
QB_DECLARE_VECTOR_ROUTINES(TRealVector, TQBR)
TQBR MaxComponent(const TRealVector& u);
TQBR MinComponent(const TRealVector& u);

// The general real power x^y: 1 for y = 0, repeated multiplication for integral y, the library
// power otherwise; a negative base with a non-integral exponent is the platform's invalid operation.
TQBR RealGeneralPower(TQBR x, TQBR y);
// x^n by repeated squaring; a negative n takes the reciprocal (0^−n is the division-by-zero error).
TQBR RealIntPower(TQBR x, int32_t n);

// The in-place quicksort of the numeric records: Hoare partitions whose scans are bounded by
// positions, so a comparer that is not a strict order (tolerance orders) cannot run off the array.
void RealArraySort(TQBR* A, std::ptrdiff_t n, const TRealCompareFunc& ACompare);

// Rounding through a signed 64-bit integer: out of range (or NaN) is the platform's invalid
// operation, and in GUI mode gives the indefinite integer as the processor does.
TQBR TruncThrough64(TQBR x);
TQBR RoundThrough64(TQBR x);
// The clean-up rule shared by vectors and matrices: a component close to its rounded value becomes it.
void DefuzzArray(TQBR* A, std::size_t n, double Eps);
