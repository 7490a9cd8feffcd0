// The members the real and the complex vector records share, written once over the scalar: the shared
// component array, structure edits, parts and the duplicate filters. A record derives from
// TVectorMembers<itself, scalar>.
#pragma once

#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

#include "QBComponentArray.h"
#include "QBNumUtils.h"

template <typename TVector, typename T>
class TVectorMembers {
 public:
  using TStorage = TComponentArray<T>;
  using TStorageRef = std::shared_ptr<TStorage>;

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

  TVector Replace(const T& ANewValue) const;
  // Exact duplicates (−0 and +0 are one value), adjacent ones, and both within a tolerance.
  TVector Unique() const;
  TVector UniqueAdj() const;
  TVector UniqueEps(TQBR Epsilon = 0) const;
  TVector UniqueAdjEps(TQBR Epsilon = 0) const;

 protected:
  explicit TVectorMembers(TStorageRef AStorage) : FComponents(std::move(AStorage)) {}
  TStorageRef FComponents;

 private:
  TVector& Self() { return static_cast<TVector&>(*this); }
  // Replaces the storage by a copy of it changed by AEdit.
  template <typename F>
  TVector& EditCopy(F AEdit);
};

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
