// The members the real and the complex vector records share, written once over the scalar: construction over
// the shared component array, structure edits, parts, the duplicate filters, the norms of the magnitudes and
// normalisation. A record derives from TVectorMembers<itself, scalar>.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <type_traits>
#include <vector>

#include "QBComponentArray.h"
#include "QBNumUtils.h"

class TRealVector;

template <typename TVector, typename T>
class TVectorMembers {
 public:
  using TStorage = TComponentArray<T>;
  using TStorageRef = std::shared_ptr<TStorage>;
  // A scalar argument: a real by value, a complex number by reference.
  using TScalarArg = std::conditional_t<std::is_same_v<T, TQBR>, TQBR, const T&>;

  TVectorMembers();
  TVectorMembers(std::initializer_list<T> AComponents);
  explicit TVectorMembers(TStorage AComponents);
  explicit TVectorMembers(const std::vector<T>& AComponents);
  TVectorMembers(int32_t ASize, TScalarArg AVal);
  // Takes over existing storage (shared, not copied): the matrix's column-vector view.
  explicit TVectorMembers(TStorageRef AStorage);

  int32_t Dimension() const { return static_cast<int32_t>(FComponents->size()); }
  int32_t Length() const { return Dimension(); }
  bool IsEmpty() const { return FComponents->empty(); }
  // Element access goes to the shared storage (unchecked, like an array).
  T& operator[](int32_t i) const { return (*FComponents)[static_cast<std::size_t>(i)]; }
  T* Data() const { return FComponents->data(); }
  const TStorage& Components() const { return *FComponents; }
  const TStorageRef& Storage() const { return FComponents; }
  bool SharesStorageWith(const TVector& AOther) const { return FComponents == AOther.Storage(); }

  TVector Clone() const;

  // These change the dimension: the vector gets storage of its own, other copies keep the old one.
  TVector& Insert(int32_t AIndex, const T& AValue);
  TVector& Append(const T& AValue);
  TVector& ExtendWith(const TVector& AValue);
  TVector& Remove(const std::vector<int32_t>& AIndices);
  TVector& RemoveFirst(int32_t N);

  TVector& Swap(int32_t AIndex1, int32_t AIndex2);
  TVector TruncateAt(int32_t ALength) const;
  TVector Reduce(int32_t AStep) const;
  TVector Subvector(int32_t AFrom, int32_t ATo) const;
  TVector Subvector(const std::vector<int32_t>& AIndices) const;

  TVector& Shuffle();
  TVector& Reverse();

  // The p-norm of the magnitudes (p = 1 the sum, p = ∞ the largest), the largest magnitude and their sum.
  TQBR pNorm(TQBR p) const;
  TQBR MaxNorm() const;
  TQBR SumNorm() const;
  // Division by the Euclidean norm; the zero vector raises, or stays as it is with IfNonzero.
  TVector& Normalize();
  TVector Normalized() const;
  TVector& NormalizeIfNonzero();
  TVector NormalizedIfNonzero() const;

  TVector Replace(const T& ANewValue) const;
  // Exact duplicates (−0 and +0 are one value), adjacent ones, and both within a tolerance.
  TVector Unique() const;
  TVector UniqueAdj() const;
  TVector UniqueEps(TQBR Epsilon = 0) const;
  TVector UniqueAdjEps(TQBR Epsilon = 0) const;

 protected:
  TStorageRef FComponents;

 private:
  TVector& Self() { return static_cast<TVector&>(*this); }
  const TVector& Self() const { return static_cast<const TVector&>(*this); }
  // Replaces the storage by a copy of it changed by AEdit.
  template <typename F>
  TVector& EditCopy(F AEdit);
};

// The free routines both vector records have, declared for record TVector with components T.
#define QB_DECLARE_VECTOR_ROUTINES(TVector, T)                                             \
  bool SameVectorEps(const TVector& u, const TVector& v, TQBR Epsilon = 0);                \
  bool AreParallel(const TVector& u, const TVector& v, TQBR Epsilon = 0);                  \
  T sum(const TVector& u);                                                                 \
  T product(const TVector& u);                                                             \
  T GeometricMean(const TVector& u);                                                       \
  T HarmonicMean(const TVector& u);                                                        \
  TVector CrossProduct(const TVector& u, const TVector& v);                                \
  /* The angle in [0, π] between u and v (for complex vectors from the real part of uᴴv). */ \
  TQBR AngleBetween(const TVector& u, const TVector& v);

namespace QBVectorCore {

// A new vector of type TResult of f applied to each component of u.
template <typename TResult, typename TVector, typename F>
TResult Map(const TVector& u, F f) {
  using R = std::remove_cvref_t<decltype(f(*u.Data()))>;
  TComponentArray<R> r(u.Components().size());
  const auto* a = u.Data();
  for (std::size_t i = 0; i < r.size(); ++i) r[i] = f(a[i]);
  return TResult(std::move(r));
}

// A new vector of f applied to the pairs of components of u and v (of one dimension).
template <typename TVector, typename F>
TVector Zip(const TVector& u, const TVector& v, F f) {
  using R = std::remove_cvref_t<decltype(f(*u.Data(), *v.Data()))>;
  TComponentArray<R> r(u.Components().size());
  const auto *a = u.Data(), *b = v.Data();
  for (std::size_t i = 0; i < r.size(); ++i) r[i] = f(a[i], b[i]);
  return TVector(std::move(r));
}

// Every component the same (== of the scalar, so a NaN is never equal), in the same dimension.
template <typename TVector>
bool SameComponents(const TVector& u, const TVector& v) {
  if (u.Dimension() != v.Dimension()) return false;
  for (int32_t i = 0; i < u.Dimension(); ++i)
    if (!(u[i] == v[i])) return false;
  return true;
}

// u rotated by Val places: component i takes component i + Val when ALeft, else gives it to i + Val.
template <typename TVector>
TVector Rotated(const TVector& u, int32_t Val, bool ALeft) {
  const int64_t n = u.Dimension();
  if (n == 0) return TVector();
  const int64_t k = ((static_cast<int64_t>(Val) % n) + n) % n;
  std::vector<std::remove_cvref_t<decltype(u[0])>> r(static_cast<std::size_t>(n));
  for (int64_t i = 0; i < n; ++i) {
    if (ALeft)
      r[i] = u[static_cast<int32_t>((i + k) % n)];
    else
      r[(i + k) % n] = u[static_cast<int32_t>(i)];
  }
  return TVector(std::move(r));
}

}  // namespace QBVectorCore
