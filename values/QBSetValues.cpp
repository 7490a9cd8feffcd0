// Set values: adding with numeric normalisation, membership, the set algebra, products and text forms;
// also the base class's conversion of any value to a set.
#include "QBSetValues.h"
#include "QBMessages.h"
#include "QBPollHook.h"

#include <algorithm>
#include <cmath>

#include "QBArgErrors.h"
#include "QBFormat.h"
#include "QBListAlgorithms.h"
#include "QBNumberValues.h"

QBO_REGISTER(TQuorbexSet, u"set", QBO_OBJECT, u"")

namespace {

// Above this size membership and insertion trust the hash alone.
constexpr int32_t LinearSearchLimit = 10000;

bool IsRealOrComplex(const TQuorbexObject& AObject) {
  return AObject.Is<TQuorbexRealNumber>() || AObject.Is<TQuorbexComplexNumber>();
}

// The index's hash of an integer: equal values, whatever their class, meet in one chain, and an arithmetic
// progression of integers is spread evenly over the places (Home below), so that a search mostly ends at its
// first place.
uint32_t IntegerKeyHash(int64_t AValue) {
  const uint64_t v = static_cast<uint64_t>(AValue);
  return static_cast<uint32_t>(v) ^ (static_cast<uint32_t>(v >> 32) * 0x85EBCA6Bu);
}

}  // namespace

// --- the elements' objects ---------------------------------------------------------------------------------

void TQuorbexSet::TObjects::Reserve(size_t ACapacity) {
  if (ACapacity <= FCapacity) return;
  auto items = std::make_unique<std::atomic<TQuorbexObject*>[]>(ACapacity);
  for (size_t i = 0; i < FSize; ++i) items[i].store(FItems[i].load(std::memory_order_relaxed), std::memory_order_relaxed);
  FItems = std::move(items);
  FCapacity = ACapacity;
}

TQuorbexObject* TQuorbexSet::TObjects::Make(size_t i, int64_t AValue) const {
  auto made = std::make_unique<TQuorbexInteger>(AValue);
  TQuorbexObject* expected = nullptr;
  if (!FItems[i].compare_exchange_strong(expected, made.get(), std::memory_order_acq_rel, std::memory_order_acquire))
    return expected;
  FAny.store(true, std::memory_order_relaxed);
  return made.release();
}

void TQuorbexSet::TObjects::Truncate(size_t ASize) {
  for (size_t i = ASize; i < FSize; ++i) delete FItems[i].load(std::memory_order_relaxed);
  FSize = std::min(FSize, ASize);
}

void TQuorbexSet::TObjects::Clear() {
  if (FAny.load(std::memory_order_relaxed))
    for (size_t i = 0; i < FSize; ++i) delete FItems[i].load(std::memory_order_relaxed);
  FSize = 0;
  FAny.store(false, std::memory_order_relaxed);
}

const TQuorbexObject& TQuorbexSet::At(size_t i) const {
  if (TQuorbexObject* e = FObjects.Get(i)) return *e;
  return *FObjects.Make(i, FKeys[i].Value);
}

template <class F>
decltype(auto) TQuorbexSet::Visit(size_t i, F&& AVisit) const {
  if (const TQuorbexObject* e = FObjects.Get(i)) return AVisit(*e);
  const TQuorbexInteger e(FKeys[i].Value);
  return AVisit(static_cast<const TQuorbexObject&>(e));
}

namespace {

// A copy of a vector of plain records by 32-byte moves: the string move of the C library, which a copy would call,
// is many times slower on some processors for blocks of a few kilobytes at some distances apart.
#if defined(__GNUC__) && !defined(__clang__)
#define QB_NO_MEMCPY_IDIOM __attribute__((optimize("no-tree-loop-distribute-patterns")))
#else
#define QB_NO_MEMCPY_IDIOM
#endif
// Grown and copied a block at a time with a poll between blocks: the keys and index of a set of millions are tens
// of megabytes, whose zeroing and copy in one go kept an abort waiting for tens of milliseconds.
template <class T>
QB_NO_MEMCPY_IDIOM void CopyWhole(const std::vector<T>& AFrom, std::vector<T>& ATo) {
  static_assert(std::is_trivially_copyable_v<T>);
  constexpr size_t BlockBytes = size_t{1} << 20;
  constexpr size_t Block = BlockBytes / sizeof(T) > 0 ? BlockBytes / sizeof(T) : 1;
  ATo.clear();
  ATo.reserve(AFrom.size());
  for (size_t start = 0; start < AFrom.size(); start += Block) {
    const size_t end = std::min(AFrom.size(), start + Block);
    ATo.resize(end);
    const auto* from = reinterpret_cast<const unsigned char*>(AFrom.data() + start);
    auto* to = reinterpret_cast<unsigned char*>(ATo.data() + start);
    const size_t bytes = (end - start) * sizeof(T);
    size_t i = 0;
    for (; i + 32 <= bytes; i += 32) {
      unsigned char block[32];
      __builtin_memcpy(block, from + i, 32);
      __builtin_memcpy(to + i, block, 32);
    }
    for (; i < bytes; ++i) to[i] = from[i];
    NumericPoll();
  }
}

}  // namespace

// --- construction, keys and the index ----------------------------------------------------------------------

TQuorbexSet::TQuorbexSet(const TQuorbexObject& AObject) {
  // A set's copy (Clone comes here): its elements are distinct and normalised already.
  if (const auto* set = QBOCast<TQuorbexSet>(&AObject)) {
    CopyFrom(*set, 0);
  } else if (AObject.IsContainer()) {
    const int32_t n = AObject.GetValueCount();
    for (int32_t i = 1; i <= n; ++i) AddElement(AObject.GetValue(i));
  } else {
    AddElement(AObject.Clone());
  }
}

TQuorbexSet::TQuorbexSet(const TQuorbexSet& ASet) { CopyFrom(ASet, 0); }

void TQuorbexSet::Clear() {
  FIndex.clear();
  FKeys.clear();
  FObjects.Clear();
  FNonIntegers = 0;
}

TQuorbexSet::TKey TQuorbexSet::KeyOf(const TQuorbexObject& x) {
  if (x.QBOClassType() == TQuorbexInteger::StaticClass()) {
    const auto& i = static_cast<const TQuorbexInteger&>(x);
    return {i.Value(), IntegerKeyHash(i.Value()), i.GetFormatCode() == 0 ? TKind::Plain : TKind::Integer};
  }
  // Any other number equal to an integer (equality of numbers is of their values) takes the integer's hash.
  if (x.Is<TQuorbexNumber>()) {
    long double r;
    bool real;
    if (x.GetIsComplex()) {
      TQBC z;
      real = x.TryToQBC(z) && z.Im == 0;
      r = z.Re;
    } else {
      real = x.TryToQBR(r);
    }
    // Quiet comparisons: a NaN leaves no invalid-operation flag behind for the worker's next check.
    if (real && std::trunc(r) == r && std::isgreaterequal(r, -0x1p63L) && std::isless(r, 0x1p63L))
      return {0, IntegerKeyHash(static_cast<int64_t>(r)), TKind::Other};
  }
  return {0, static_cast<uint32_t>(x.GetHashCode()), TKind::Other};
}

inline size_t TQuorbexSet::Home(uint32_t AHash) const {
  // The top bits of the product (Fibonacci hashing): the places of values a constant apart are far apart.
  return (AHash * 0x9E3779B9u) >> (32 - __builtin_ctzll(FIndex.size()));
}

// The places a walk over the keys AKeys of another set will search a few steps ahead, asked of the memory early:
// the searches of a walk are independent, and a large index is read at random.
inline void TQuorbexSet::PrefetchFor(const std::vector<TKey>& AKeys, size_t i) const {
  constexpr size_t Ahead = 8;
  if (i + Ahead < AKeys.size() && !FIndex.empty()) __builtin_prefetch(&FIndex[Home(AKeys[i + Ahead].Hash)]);
}

// The hot search inline; the equality of anything but two integers is asked out of line.
[[gnu::always_inline]] inline int32_t TQuorbexSet::Find(const TQuorbexObject* x, const TKey& AKey) const {
  if (FIndex.empty()) return -1;
  const size_t mask = FIndex.size() - 1;
  const TSlot* index = FIndex.data();
  const TKey* keys = FKeys.data();
  for (size_t i = Home(AKey.Hash);; i = (i + 1) & mask) {
    const TSlot slot = index[i];
    if (slot.Position == 0) return -1;
    if (slot.Hash != AKey.Hash) continue;
    const size_t at = slot.Position - 1;
    if (AKey.IsInteger() && keys[at].IsInteger()) {
      if (keys[at].Value == AKey.Value) return static_cast<int32_t>(at);
    } else if (EqualAt(x, AKey, at)) {
      return static_cast<int32_t>(at);
    }
  }
}

bool TQuorbexSet::EqualAt(const TQuorbexObject* x, const TKey& AKey, size_t APosition) const {
  // Asked by x's own equality, a plain integer as a temporary object.
  return Visit(APosition, [&](const TQuorbexObject& e) {
    if (x) return x->Equals(&e);
    const TQuorbexInteger plain(AKey.Value);
    return plain.Equals(&e);
  });
}

bool TQuorbexSet::ContainsKey(const TQuorbexObject& x) const { return Find(&x, KeyOf(x)) >= 0; }

inline void TQuorbexSet::Place(uint32_t AHash, uint32_t APosition) {
  const size_t mask = FIndex.size() - 1;
  size_t i = Home(AHash);
  while (FIndex[i].Position != 0) i = (i + 1) & mask;
  FIndex[i] = {AHash, APosition};
}

void TQuorbexSet::Reserve(size_t ACount) {
  if (FObjects.Capacity() < ACount) FObjects.Reserve(std::max(ACount, FObjects.Capacity() * 2));
  if (FKeys.capacity() < ACount) FKeys.reserve(std::max(ACount, FKeys.capacity() * 2));
  if (ACount * 2 <= FIndex.size()) return;
  size_t places = 16;
  while (places < ACount * 2) places *= 2;
  // A large set's index made again stays abortable, as its build does: the old index comes back whole if the
  // request ends the work, so that the set stays as it was.
  std::vector<TSlot> kept(places, TSlot{0, 0});
  FIndex.swap(kept);
  try {
    // Place's walk with the index's size read once: the stores into the index could be the vector's own fields.
    TSlot* index = FIndex.data();
    const size_t mask = places - 1;
    const int shift = 32 - __builtin_ctzll(places);
    for (size_t i = 0; i < FKeys.size(); ++i) {
      NumericPollEvery(i + 1, 0xFFF);
      PrefetchFor(FKeys, i);
      const uint32_t hash = FKeys[i].Hash;
      size_t at = (hash * 0x9E3779B9u) >> shift;
      while (index[at].Position != 0) at = (at + 1) & mask;
      index[at] = {hash, static_cast<uint32_t>(i + 1)};
    }
  } catch (...) {
    FIndex.swap(kept);
    throw;
  }
}

// A plain integer not in the set yet goes to the free place its search ended at, the one Place would take; any other
// element goes the usual way. The room must be there.
[[gnu::always_inline]] inline void TQuorbexSet::AddPlainInteger(const TKey& AKey) {
  const size_t mask = FIndex.size() - 1;
  TSlot* index = FIndex.data();
  const TKey* keys = FKeys.data();
  size_t i = Home(AKey.Hash);
  for (;; i = (i + 1) & mask) {
    const TSlot slot = index[i];
    if (slot.Position == 0) break;
    if (slot.Hash != AKey.Hash) continue;
    const size_t at = slot.Position - 1;
    if (keys[at].IsInteger() ? keys[at].Value == AKey.Value : EqualAt(nullptr, AKey, at)) return;
  }
  index[i] = {AKey.Hash, static_cast<uint32_t>(FKeys.size() + 1)};
  FKeys.push_back(AKey);
  FObjects.Append(nullptr);
}

// Store of a plain integer, which has no object to count or take over.
[[gnu::always_inline]] inline void TQuorbexSet::StorePlainInteger(const TKey& AKey) {
  const size_t n = FKeys.size();
  if (FKeys.capacity() == n || FObjects.Capacity() == n || (n + 1) * 2 > FIndex.size()) Reserve(n + 1);
  Place(AKey.Hash, static_cast<uint32_t>(n + 1));
  FKeys.push_back(AKey);
  FObjects.Append(nullptr);
}

inline void TQuorbexSet::Store(TQBObjectPtr AElement, TKey AKey) {
  // Room first, so that nothing can fail once the key is in the index.
  const size_t n = FKeys.size();
  if (FKeys.capacity() == n || FObjects.Capacity() == n || (n + 1) * 2 > FIndex.size()) Reserve(n + 1);
  // An integer of no format of its own is its value alone.
  if (AKey.Kind == TKind::Plain) AElement.reset();
  if (!AKey.IsInteger() && !AElement->Is<TQuorbexInteger>()) ++FNonIntegers;
  Place(AKey.Hash, static_cast<uint32_t>(n + 1));
  FKeys.push_back(AKey);
  FObjects.Append(AElement.release());
}

TQBObjectPtr TQuorbexSet::CopyOf(const TQuorbexSet& ASet, size_t APosition) {
  const TKey& key = ASet.FKeys[APosition];
  if (key.Kind == TKind::Plain) return nullptr;
  const TQuorbexObject& e = *ASet.FObjects.Get(APosition);
  if (key.Kind == TKind::Other) return e.Clone();
  // What Clone makes of an integer (its value and format code), without the calls.
  auto copy = std::make_unique<TQuorbexInteger>(key.Value);
  copy->SetFormatCode(static_cast<const TQuorbexInteger&>(e).GetFormatCode());
  return copy;
}

void TQuorbexSet::CopyFrom(const TQuorbexSet& ASet, size_t AExtra) {
  const size_t n = ASet.FKeys.size();
  FObjects.Reserve(n + AExtra);
  for (size_t i = 0; i < n; ++i) {
    NumericPollEvery(i + 1, 0xFFF);
    FObjects.Append(ASet.FKeys[i].Kind == TKind::Plain ? nullptr : CopyOf(ASet, i).release());
  }
  // The copies are distinct already: their keys and the index are taken over whole.
  FKeys.reserve(n + AExtra);
  CopyWhole(ASet.FKeys, FKeys);
  FNonIntegers = ASet.FNonIntegers;
  if ((n + AExtra) * 2 <= ASet.FIndex.size())
    CopyWhole(ASet.FIndex, FIndex);
  else
    Reserve(n + AExtra);
}

void TQuorbexSet::AddCopyOf(const TQuorbexSet& ASet, size_t APosition) {
  const TKey& key = ASet.FKeys[APosition];
  if (key.IsInteger())
    Store(CopyOf(ASet, APosition), key);
  else
    AddElement(ASet.FObjects.Get(APosition)->Clone());
}

// --- adding, reading, membership -----------------------------------------------------------------------------

bool TQuorbexSet::AddElement(TQBObjectPtr AElement) {
  if (!AElement) return false;
  // Every set that is built grows here: a long build stays abortable.
  NumericPollEvery(FKeys.size() + 1, 0xFFF);
  if (IsRealOrComplex(*AElement)) {
    int64_t n;
    if (AElement->TryToQBI(n)) {
      // Whole numbers are stored as integers, so 2.0 and 2 are one element.
      AElement = std::make_unique<TQuorbexInteger>(n);
    } else if (Cardinality() <= LinearSearchLimit) {
      // A number of the set that is the same quantity (epsilon 0).
      for (size_t i = 0; i < FKeys.size(); ++i) {
        const bool same = Visit(i, [&](const TQuorbexObject& e) {
          return e.Is<TQuorbexNumber>() && SameObjects(&e, AElement.get(), 0);
        });
        if (same) return false;
      }
      const TKey key = KeyOf(*AElement);
      if (Find(AElement.get(), key) >= 0) return false;
      Store(std::move(AElement), key);
      return true;
    }
  }
  const TKey key = KeyOf(*AElement);
  if (Find(AElement.get(), key) >= 0) return false;
  Store(std::move(AElement), key);
  return true;
}

TQuorbexObject* TQuorbexSet::GetElement(int32_t Index) const {
  return const_cast<TQuorbexObject*>(&At(IndexToOffset(Index, Cardinality())));
}

std::vector<TQuorbexObject*> TQuorbexSet::ToArray() const {
  std::vector<TQuorbexObject*> a;
  a.reserve(FKeys.size());
  for (size_t i = 0; i < FKeys.size(); ++i) a.push_back(const_cast<TQuorbexObject*>(&At(i)));
  return a;
}

bool TQuorbexSet::ElementOf(const TQuorbexObject& x, const TQuorbexSet& U) {
  if (U.Cardinality() > LinearSearchLimit || (U.FNonIntegers == 0 && x.Is<TQuorbexInteger>()))
    return U.ContainsKey(x);
  for (size_t i = 0; i < U.FKeys.size(); ++i)
    if (U.Visit(i, [&](const TQuorbexObject& e) { return SameObjects(&e, &x, 0); })) return true;
  return false;
}

bool TQuorbexSet::Subset(const TQuorbexSet& V) const {
  if (Cardinality() > V.Cardinality()) return false;
  for (size_t i = 0; i < FKeys.size(); ++i) {
    NumericPollEvery(i + 1, 0xFFF);
    V.PrefetchFor(FKeys, i);
    if (V.Find(FObjects.Get(i), FKeys[i]) < 0) return false;
  }
  return true;
}

bool TQuorbexSet::ProperSubset(const TQuorbexSet& V) const { return Cardinality() < V.Cardinality() && Subset(V); }

// --- the set algebra -----------------------------------------------------------------------------------------

// The results start empty or as a copy and take the operands' elements with the keys they have there: an
// integer is tested by the index alone, and nothing is hashed again.
std::unique_ptr<TQuorbexSet> TQuorbexSet::Union(const TQuorbexSet& V) const {
  auto result = std::make_unique<TQuorbexSet>();
  result->CopyFrom(*this, V.FKeys.size());
  result->UniteWith(V);
  return result;
}

void TQuorbexSet::UniteWith(const TQuorbexSet& V) {
  // Room for all of V first: a plain integer goes where its search ended, which needs it.
  Reserve(FKeys.size() + V.FKeys.size());
  for (size_t i = 0; i < V.FKeys.size(); ++i) {
    // The operands are read where they are stored, uncopied: the walk itself stays abortable.
    NumericPollEvery(i + 1, 0xFFF);
    PrefetchFor(V.FKeys, i);
    if (V.FKeys[i].Kind == TKind::Plain) {
      AddPlainInteger(V.FKeys[i]);
      continue;
    }
    // An integer already there is refused by AddElement alike: no copy is made of it.
    if (V.FKeys[i].IsInteger() && Find(V.FObjects.Get(i), V.FKeys[i]) >= 0) continue;
    AddCopyOf(V, i);
  }
}

void TQuorbexSet::TruncateTo(int32_t ACardinality) {
  const size_t n = static_cast<size_t>(std::max(ACardinality, 0));
  if (n >= FKeys.size()) return;
  for (size_t i = n; i < FKeys.size(); ++i) {
    TQuorbexObject* e = FObjects.Get(i);
    if (!FKeys[i].IsInteger() && e && !e->Is<TQuorbexInteger>()) --FNonIntegers;
  }
  FObjects.Truncate(n);
  FKeys.resize(n);
  // The index placed again from the kept keys; it keeps its size, so nothing here can fail.
  std::fill(FIndex.begin(), FIndex.end(), TSlot{0, 0});
  for (size_t i = 0; i < n; ++i) Place(FKeys[i].Hash, static_cast<uint32_t>(i + 1));
}

std::unique_ptr<TQuorbexSet> TQuorbexSet::Intersection(const TQuorbexSet& V) const {
  auto result = std::make_unique<TQuorbexSet>();
  // Room for the smaller operand's count, up to a bound: a small result of two large sets stays small.
  result->Reserve(std::min<size_t>(std::min(FKeys.size(), V.FKeys.size()), 4096));
  for (size_t i = 0; i < FKeys.size(); ++i) {
    NumericPollEvery(i + 1, 0xFFF);
    V.PrefetchFor(FKeys, i);
    if (V.Find(FObjects.Get(i), FKeys[i]) < 0) continue;
    if (FKeys[i].Kind == TKind::Plain)
      result->StorePlainInteger(FKeys[i]);
    else
      result->AddCopyOf(*this, i);
  }
  return result;
}

std::unique_ptr<TQuorbexSet> TQuorbexSet::Difference(const TQuorbexSet& V) const {
  auto result = std::make_unique<TQuorbexSet>();
  for (size_t i = 0; i < FKeys.size(); ++i) {
    NumericPollEvery(i + 1, 0xFFF);
    V.PrefetchFor(FKeys, i);
    if (V.Find(FObjects.Get(i), FKeys[i]) < 0) result->AddCopyOf(*this, i);
  }
  return result;
}

std::unique_ptr<TQuorbexSet> TQuorbexSet::SymmetricDifference(const TQuorbexSet& V) const {
  auto result = std::make_unique<TQuorbexSet>();
  for (size_t i = 0; i < FKeys.size(); ++i) {
    NumericPollEvery(i + 1, 0xFFF);
    V.PrefetchFor(FKeys, i);
    if (V.Find(FObjects.Get(i), FKeys[i]) < 0) result->AddCopyOf(*this, i);
  }
  for (size_t i = 0; i < V.FKeys.size(); ++i) {
    NumericPollEvery(i + 1, 0xFFF);
    PrefetchFor(V.FKeys, i);
    if (Find(V.FObjects.Get(i), V.FKeys[i]) < 0) result->AddCopyOf(V, i);
  }
  return result;
}

std::unique_ptr<TQuorbexSet> TQuorbexSet::CartesianProduct(const TQuorbexSet& V) const {
  auto result = std::make_unique<TQuorbexSet>();
  for (size_t i = 0; i < FKeys.size(); ++i)
    for (size_t j = 0; j < V.FKeys.size(); ++j) {
      std::vector<TQBObjectPtr> pair;
      pair.push_back(At(i).Clone());
      pair.push_back(V.At(j).Clone());
      result->AddElement(std::make_unique<TQuorbexArray>(std::move(pair)));
    }
  return result;
}

std::unique_ptr<TQuorbexSet> TQuorbexSet::CartesianProduct(const std::vector<const TQuorbexSet*>& ASets) {
  auto result = std::make_unique<TQuorbexSet>();
  std::vector<int32_t> sizes;
  for (const TQuorbexSet* s : ASets) sizes.push_back(s ? s->Cardinality() : 0);
  ForEachCartesianTuple(sizes, [&](const std::vector<int32_t>& pos) {
    auto tuple = std::make_unique<TQuorbexArray>();
    tuple->SetCapacity(static_cast<int32_t>(pos.size()));
    for (size_t i = 0; i < pos.size(); ++i) tuple->Add(ASets[i]->At(static_cast<size_t>(pos[i])).Clone());
    result->AddElement(std::move(tuple));
  });
  return result;
}

std::unique_ptr<TQuorbexSet> TQuorbexSet::CartesianProduct(int32_t N) const {
  if (N <= 0 ||
      std::pow(static_cast<long double>(Cardinality()), static_cast<long double>(N)) > MaxCartesianPowerSize)
    RaiseInvalidFcnArgs();
  return CartesianProduct(std::vector<const TQuorbexSet*>(N, this));
}

// --- measures and texts --------------------------------------------------------------------------------------

uint64_t TQuorbexSet::GetMemorySize() const {
  uint64_t size = 0;
  for (size_t i = 0; i < FKeys.size(); ++i) size += Visit(i, [](const TQuorbexObject& e) { return e.GetMemorySize(); });
  return size;
}

String TQuorbexSet::ToSpeech() const {
  if (FKeys.empty()) return u"Empty set.";
  if (FKeys.size() == 1) return u"Singleton set: " + At(0).ToSpeech() + u".";
  String s = u"Begin set of size " + IntToStr(Cardinality()) + u".\r\n";
  for (size_t i = 0; i < FKeys.size(); ++i) s += u"Element: " + At(i).ToSpeech() + u".\r\n";
  return s + u"End set.";
}

String TQuorbexSet::GetAsSingleLineText(const TFormatOptions& AOptions) const {
  if (FKeys.empty() && !AOptions.Sets.EmptySetSymbol.empty()) return AOptions.Sets.EmptySetSymbol;
  const int32_t shown = std::max(0, std::min(Cardinality(), AOptions.Sets.MaxLen));
  String s = AOptions.Sets.LeftDelim;
  for (int32_t i = 0; i < shown; ++i) {
    NumericPollEvery(static_cast<size_t>(i) + 1, 0xFFF);  // the text of a large set (a file's) takes long
    if (i > 0) s += AOptions.Sets.ElementSep;
    s += At(static_cast<size_t>(i)).GetAsSingleLineText(AOptions);
  }
  if (shown < Cardinality()) {
    if (shown > 0) s += AOptions.Sets.ElementSep;
    s += u'\u2026';
  }
  return s + AOptions.Sets.RightDelim;
}

bool TQuorbexSet::Equals(const TQuorbexObject* Obj) const {
  const TQuorbexSet* other = QBOCast<TQuorbexSet>(Obj);
  return other && other->Cardinality() == Cardinality() && other->Subset(*this);
}

int32_t TQuorbexSet::SortClassCompare(const TQuorbexObject&, const TQuorbexObject&) const {
  Raise(TMsg::SetsHaveNoOrder);
}

bool TQuorbexSet::SortClassSameObject(const TQuorbexObject&, const TQuorbexObject&, long double) const {
  Raise(TMsg::SetsComparedEpsilons);
}

int32_t TQuorbexSet::SortClassGetHashCode() const { Raise(TMsg::SetsHaveNoHasher); }

std::unique_ptr<TQuorbexSet> TQuorbexObject::ToSet() const {
  auto set = std::make_unique<TQuorbexSet>();
  if (IsObjectContainer()) {
    const int32_t n = GetElementCount();
    for (int32_t i = 1; i <= n; ++i) set->AddElement(GetElement(i)->Clone());
  } else if (IsValueContainer()) {
    const int32_t n = GetValueCount();
    for (int32_t i = 1; i <= n; ++i) set->AddElement(GetValue(i));
  } else {
    set->AddElement(Clone());
  }
  return set;
}
