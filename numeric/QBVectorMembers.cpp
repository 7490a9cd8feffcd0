// The shared vector members, instantiated for the real and the complex vector.
#include "QBVectorMembers.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_set>

#include "GenHelpers.h"
#include "QBComplexVector.h"
#include "QBNumErrors.h"
#include "QBRealVector.h"

namespace {

[[noreturn]] void Raise(const char16_t* AMessage) { throw EMathException(String(AMessage)); }

// Hashes the value bits of the 80-bit parts; −0 and +0 are one value, as under exact equality.
struct TValueHash {
  // Folds the bytes into h one at a time by xor and multiply. The zero test replaces −0 by +0
  // first: the two compare equal but differ in the sign bit, and equal keys with different hashes
  // would break the set in Unique.
  static std::size_t Mix(std::size_t h, TQBR x) {
    if (x == 0) x = 0;
    unsigned char b[10];
    // Only ten bytes are taken because a long double is stored with padding after them, which may
    // differ between equal values.
    std::memcpy(b, &x, 10);
    for (unsigned char c : b) h = (h ^ c) * 1099511628211ull;
    return h;
  }
  std::size_t operator()(TQBR x) const noexcept { return Mix(1469598103934665603ull, x); }
  // The hash of Re seeds that of Im, so the order of the parts counts.
  std::size_t operator()(const TQBC& z) const noexcept { return Mix(Mix(1469598103934665603ull, z.Re), z.Im); }
};

template <typename T>
std::shared_ptr<TComponentArray<T>> NewStorage(std::size_t n, const T& AVal = T()) {
  return NewFilledArray(n, AVal);
}

TQBR Magnitude(TQBR x) { return std::fabs(x); }
TQBR Magnitude(const TQBC& z) { return ComplexModulus(z); }

}  // namespace

#define QB_VECTOR_TEMPLATE template <typename TVector, typename T>
#define QB_VECTOR TVectorMembers<TVector, T>

// ---- construction ----

QB_VECTOR_TEMPLATE
QB_VECTOR::TVectorMembers() : FComponents(NewStorage<T>(0)) {}

QB_VECTOR_TEMPLATE
QB_VECTOR::TVectorMembers(std::initializer_list<T> AComponents)
    : FComponents(std::make_shared<TStorage>(AComponents)) {}

QB_VECTOR_TEMPLATE
QB_VECTOR::TVectorMembers(TStorage AComponents) : FComponents(std::make_shared<TStorage>(std::move(AComponents))) {}

QB_VECTOR_TEMPLATE
QB_VECTOR::TVectorMembers(const std::vector<T>& AComponents)
    : FComponents(std::make_shared<TStorage>(AComponents.begin(), AComponents.end())) {}

QB_VECTOR_TEMPLATE
QB_VECTOR::TVectorMembers(int32_t ASize, TScalarArg AVal) {
  // Must come before the cast, which would turn −1 into a huge unsigned size.
  if (ASize < 0) Raise(u"Cannot create vector with negative dimension.");
  FComponents = NewStorage<T>(static_cast<std::size_t>(ASize), AVal);
}

QB_VECTOR_TEMPLATE
QB_VECTOR::TVectorMembers(TStorageRef AStorage) : FComponents(std::move(AStorage)) {
  // A null reference becomes an empty array, since the other members dereference FComponents
  // without a test.
  if (!FComponents) FComponents = NewStorage<T>(0);
}

// ---- norms and normalisation ----

QB_VECTOR_TEMPLATE
TQBR QB_VECTOR::pNorm(TQBR p) const {
  // The general formula fails for p = ∞: 1 / p is 0, so the closing root would no longer depend on
  // the components. For finite p, components 3 and −4 with p = 2 give 9 + 16 = 25 and then
  // 25^(1/2) = 5.
  if (p == 1) return SumNorm();
  if (std::isinf(p) && p > 0) return MaxNorm();
  TQBR s = 0;
  for (const T& c : *FComponents) s += RealGeneralPower(Magnitude(c), p);
  return RealGeneralPower(s, 1 / p);
}

QB_VECTOR_TEMPLATE
TQBR QB_VECTOR::MaxNorm() const { return MaxComponent(Self().Abs()); }

QB_VECTOR_TEMPLATE
TQBR QB_VECTOR::SumNorm() const { return sum(Self().Abs()); }

QB_VECTOR_TEMPLATE
TVector& QB_VECTOR::Normalize() {
  const TQBR n = Self().Norm();
  if (::IsZero(n)) Raise(u"Cannot normalize the zero vector.");
  // Divides in place, so vectors sharing this storage change too. The norm is taken once
  // beforehand, as it would shift while components are overwritten.
  for (T& c : *FComponents) c = c / T(n);
  return Self();
}

QB_VECTOR_TEMPLATE
TVector QB_VECTOR::Normalized() const {
  const TQBR n = Self().Norm();
  if (::IsZero(n)) Raise(u"Cannot normalize the zero vector.");
  return Self() / T(n);
}

QB_VECTOR_TEMPLATE
TVector& QB_VECTOR::NormalizeIfNonzero() {
  const TQBR n = Self().Norm();
  if (!::IsZero(n))
    for (T& c : *FComponents) c = c / T(n);
  return Self();
}

QB_VECTOR_TEMPLATE
TVector QB_VECTOR::NormalizedIfNonzero() const {
  const TQBR n = Self().Norm();
  // Clone is used for the zero vector because a plain copy of this object would share its storage.
  return ::IsZero(n) ? Clone() : Self() / T(n);
}

// The edit runs on a private copy that is installed only afterwards. If AEdit throws, the vector
// is unchanged, and an AValue that refers to one of its own components stays valid throughout the
// edit.
QB_VECTOR_TEMPLATE
template <typename F>
TVector& QB_VECTOR::EditCopy(F AEdit) {
  auto s = std::make_shared<TStorage>(*FComponents);
  AEdit(*s);
  FComponents = std::move(s);
  return Self();
}

QB_VECTOR_TEMPLATE
TVector QB_VECTOR::Clone() const { return TVector(PolledCopy(*FComponents)); }

QB_VECTOR_TEMPLATE
TVector& QB_VECTOR::Insert(int32_t AIndex, const T& AValue) {
  // AIndex equal to the dimension is allowed and appends.
  if (AIndex < 0 || AIndex > Dimension()) throw Exception(u"Index out of range.");
  return EditCopy([&](TStorage& s) { s.insert(s.begin() + AIndex, AValue); });
}

QB_VECTOR_TEMPLATE
TVector& QB_VECTOR::Append(const T& AValue) {
  return EditCopy([&](TStorage& s) { s.push_back(AValue); });
}

QB_VECTOR_TEMPLATE
TVector& QB_VECTOR::ExtendWith(const TVector& AValue) {
  const TStorageRef other = AValue.Storage();  // AValue may be this vector
  return EditCopy([&](TStorage& s) { s.insert(s.end(), other->begin(), other->end()); });
}

QB_VECTOR_TEMPLATE
TVector& QB_VECTOR::Remove(const std::vector<int32_t>& AIndices) {
  return EditCopy([&](TStorage& s) { ArrayRemoveAt(s, AIndices, false); });
}

QB_VECTOR_TEMPLATE
TVector& QB_VECTOR::RemoveFirst(int32_t N) {
  return EditCopy([&](TStorage& s) { ArrayRemoveFirst(s, N, false); });
}

QB_VECTOR_TEMPLATE
TVector& QB_VECTOR::Swap(int32_t AIndex1, int32_t AIndex2) {
  // Checked although callers validate: a wrong index must not write outside the array.
  if (AIndex1 < 0 || AIndex1 >= Dimension() || AIndex2 < 0 || AIndex2 >= Dimension())
    throw Exception(u"Index out of range.");
  // Works in the shared storage, unlike the edits through EditCopy, so other vectors on it see the
  // exchange.
  std::swap((*FComponents)[AIndex1], (*FComponents)[AIndex2]);
  return Self();
}

QB_VECTOR_TEMPLATE
TVector QB_VECTOR::TruncateAt(int32_t ALength) const {
  // A length of 0 raises, hence an empty vector can never be truncated; the full dimension gives a
  // complete copy.
  if (ALength <= 0 || ALength > Dimension()) Raise(u"Cannot truncate vector at this index.");
  return TVector(std::vector<T>(FComponents->begin(), FComponents->begin() + ALength));
}

QB_VECTOR_TEMPLATE
TVector QB_VECTOR::Reduce(int32_t AStep) const {
  if (AStep <= 0) Raise(u"Cannot reduce vector using a non-positive step.");
  std::vector<T> r;
  // Enough for each step: 7 components with step 3 reserve 2 + 1 = 3 places, for indices 0, 3 and
  // 6.
  r.reserve(FComponents->size() / static_cast<std::size_t>(AStep) + 1);
  for (std::size_t i = 0; i < FComponents->size(); i += static_cast<std::size_t>(AStep)) r.push_back((*FComponents)[i]);
  return TVector(std::move(r));
}

// Both ends are inclusive and clamped before they are compared. With 5 components, (3, 9) gives
// components 3 and 4, (7, 9) gives just the last one, (3, 2) is empty and (3, 1) raises. The empty
// vector returns early because clamping to 0..n − 1 needs n ≥ 1.
QB_VECTOR_TEMPLATE
TVector QB_VECTOR::Subvector(int32_t AFrom, int32_t ATo) const {
  if (IsEmpty()) return TVector();
  const int32_t n = Dimension();
  AFrom = std::clamp(AFrom, 0, n - 1);
  ATo = std::clamp(ATo, 0, n - 1);
  if (ATo < AFrom - 1) Raise(u"Cannot create vector with negative dimension.");
  if (ATo == AFrom - 1) return TVector();
  return TVector(std::vector<T>(FComponents->begin() + AFrom, FComponents->begin() + ATo + 1));
}

QB_VECTOR_TEMPLATE
TVector QB_VECTOR::Subvector(const std::vector<int32_t>& AIndices) const {
  std::vector<T> r(AIndices.size());
  for (std::size_t i = 0; i < AIndices.size(); ++i) {
    // Indices may repeat and come in any order; each is checked before it is read.
    if (AIndices[i] < 0 || AIndices[i] >= Dimension()) Raise(u"Invalid subvector specification.");
    r[i] = (*FComponents)[AIndices[i]];
  }
  return TVector(std::move(r));
}

QB_VECTOR_TEMPLATE
TVector& QB_VECTOR::Shuffle() {
  ArrayShuffle(*FComponents);
  return Self();
}

QB_VECTOR_TEMPLATE
TVector& QB_VECTOR::Reverse() {
  ArrayReverse(*FComponents);
  return Self();
}

// Builds a new vector of the same dimension with every component ANewValue; it doesn't search for
// an old value.
QB_VECTOR_TEMPLATE
TVector QB_VECTOR::Replace(const T& ANewValue) const { return TVector(Dimension(), ANewValue); }

QB_VECTOR_TEMPLATE
TVector QB_VECTOR::Unique() const {
  std::unordered_set<T, TValueHash> seen;
  std::vector<T> r;
  // insert reports whether the value was new, so first occurrences stay in their order: 2, 1, 2, 3
  // becomes 2, 1, 3.
  for (const T& c : *FComponents)
    if (seen.insert(c).second) r.push_back(c);
  return TVector(std::move(r));
}

QB_VECTOR_TEMPLATE
TVector QB_VECTOR::UniqueAdj() const {
  std::vector<T> r;
  // Only runs collapse: 1, 1, 2, 1 becomes 1, 2, 1.
  for (const T& c : *FComponents)
    if (r.empty() || !(r.back() == c)) r.push_back(c);
  return TVector(std::move(r));
}

QB_VECTOR_TEMPLATE
TVector QB_VECTOR::UniqueEps(TQBR Epsilon) const {
  std::vector<T> r;
  // Compares with each kept value, so time can grow with the square of the dimension. Closeness is
  // not transitive, and order matters: with tolerance 1, 0, 0.8, 1.6 keeps 0 and 1.6, but 0.8, 0,
  // 1.6 keeps only 0.8.
  for (const T& c : *FComponents)
    if (std::none_of(r.begin(), r.end(), [&](const T& k) { return SameValue(c, k, Epsilon); })) r.push_back(c);
  return TVector(std::move(r));
}

QB_VECTOR_TEMPLATE
TVector QB_VECTOR::UniqueAdjEps(TQBR Epsilon) const {
  std::vector<T> r;
  // The comparison is with the last kept value, not the preceding component, so slow drift still
  // registers: 0, 0.6, 1.2 with tolerance 1 keeps 0 and 1.2.
  for (const T& c : *FComponents)
    if (r.empty() || !SameValue(r.back(), c, Epsilon)) r.push_back(c);
  return TVector(std::move(r));
}

// The member bodies are defined in this source file, so other units link against these two
// instantiations; a further scalar type would need its own line here, plus Magnitude and
// TValueHash overloads.
template class TVectorMembers<TRealVector, TQBR>;
template class TVectorMembers<TComplexVector, TQBC>;
