// Set values: adding with numeric normalisation, membership, the set algebra, products and text forms;
// also the base class's conversion of any value to a set.
#include "QBSetValues.h"
#include "QBMessages.h"
#include "QBPollHook.h"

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

// A number of the set that is the same quantity as x (epsilon 0).
bool HasSameNumber(const std::vector<TQBObjectPtr>& AElements, const TQuorbexObject& x) {
  for (const TQBObjectPtr& e : AElements)
    if (e->Is<TQuorbexNumber>() && SameObjects(e.get(), &x, 0)) return true;
  return false;
}

}  // namespace

TQuorbexSet::TQuorbexSet(const TQuorbexObject& AObject) {
  if (AObject.IsContainer()) {
    const int32_t n = AObject.GetValueCount();
    for (int32_t i = 1; i <= n; ++i) AddElement(AObject.GetValue(i));
  } else {
    AddElement(AObject.Clone());
  }
}

TQuorbexSet::TQuorbexSet(const TQuorbexSet& ASet) {
  FElements.reserve(ASet.FElements.size());
  FKeys.reserve(ASet.FElements.size());
  for (size_t i = 0; i < ASet.FElements.size(); ++i) {
    NumericPollEvery(i + 1, 0xFFF);
    Store(ASet.FElements[i]->Clone());
  }
}

void TQuorbexSet::Clear() {
  FKeys.clear();
  FElements.clear();
  FNonIntegers = 0;
}

void TQuorbexSet::Store(TQBObjectPtr AElement) {
  // Room first, so that nothing can fail once the key is in the index.
  if (FElements.size() == FElements.capacity()) FElements.reserve(std::max<size_t>(8, FElements.capacity() * 2));
  FKeys.insert(AElement.get());
  if (!AElement->Is<TQuorbexInteger>()) ++FNonIntegers;
  FElements.push_back(std::move(AElement));
}

bool TQuorbexSet::AddElement(TQBObjectPtr AElement) {
  if (!AElement) return false;
  // Every set that is built grows here: a long build stays abortable.
  NumericPollEvery(FElements.size() + 1, 0xFFF);
  if (IsRealOrComplex(*AElement)) {
    int64_t n;
    if (AElement->TryToQBI(n)) {
      // Whole numbers are stored as integers, so 2.0 and 2 are one element.
      AElement = std::make_unique<TQuorbexInteger>(n);
    } else if (Cardinality() <= LinearSearchLimit) {
      if (HasSameNumber(FElements, *AElement) || ContainsKey(*AElement)) return false;
      Store(std::move(AElement));
      return true;
    }
  }
  if (ContainsKey(*AElement)) return false;
  Store(std::move(AElement));
  return true;
}

TQuorbexObject* TQuorbexSet::GetElement(int32_t Index) const {
  return FElements[IndexToOffset(Index, Cardinality())].get();
}

std::vector<TQuorbexObject*> TQuorbexSet::ToArray() const {
  std::vector<TQuorbexObject*> a;
  a.reserve(FElements.size());
  for (const TQBObjectPtr& e : FElements) a.push_back(e.get());
  return a;
}

bool TQuorbexSet::ElementOf(const TQuorbexObject& x, const TQuorbexSet& U) {
  if (U.Cardinality() > LinearSearchLimit || (U.FNonIntegers == 0 && x.Is<TQuorbexInteger>()))
    return U.ContainsKey(x);
  for (const TQBObjectPtr& e : U.FElements)
    if (SameObjects(e.get(), &x, 0)) return true;
  return false;
}

bool TQuorbexSet::Subset(const TQuorbexSet& V) const {
  if (Cardinality() > V.Cardinality()) return false;
  for (size_t i = 0; i < FElements.size(); ++i) {
    NumericPollEvery(i + 1, 0xFFF);
    if (!V.ContainsKey(*FElements[i])) return false;
  }
  return true;
}

bool TQuorbexSet::ProperSubset(const TQuorbexSet& V) const { return Cardinality() < V.Cardinality() && Subset(V); }

std::unique_ptr<TQuorbexSet> TQuorbexSet::Union(const TQuorbexSet& V) const {
  auto result = std::make_unique<TQuorbexSet>(*this);
  for (size_t i = 0; i < V.FElements.size(); ++i) {
    const TQBObjectPtr& e = V.FElements[i];
    // The operands are read where they are stored, uncopied: the walk itself stays abortable.
    NumericPollEvery(i + 1, 0xFFF);
    // An integer already there is refused by AddElement alike: no copy is made of it.
    if (e->QBOClassType() == TQuorbexInteger::StaticClass() && result->ContainsKey(*e)) continue;
    result->AddElement(e->Clone());
  }
  return result;
}

std::unique_ptr<TQuorbexSet> TQuorbexSet::Intersection(const TQuorbexSet& V) const {
  auto result = std::make_unique<TQuorbexSet>();
  for (size_t i = 0; i < FElements.size(); ++i) {
    NumericPollEvery(i + 1, 0xFFF);
    if (V.ContainsKey(*FElements[i])) result->AddElement(FElements[i]->Clone());
  }
  return result;
}

std::unique_ptr<TQuorbexSet> TQuorbexSet::Difference(const TQuorbexSet& V) const {
  auto result = std::make_unique<TQuorbexSet>();
  for (size_t i = 0; i < FElements.size(); ++i) {
    NumericPollEvery(i + 1, 0xFFF);
    if (!V.ContainsKey(*FElements[i])) result->AddElement(FElements[i]->Clone());
  }
  return result;
}

std::unique_ptr<TQuorbexSet> TQuorbexSet::SymmetricDifference(const TQuorbexSet& V) const {
  auto result = std::make_unique<TQuorbexSet>();
  for (size_t i = 0; i < FElements.size(); ++i) {
    NumericPollEvery(i + 1, 0xFFF);
    if (!V.ContainsKey(*FElements[i])) result->AddElement(FElements[i]->Clone());
  }
  for (size_t i = 0; i < V.FElements.size(); ++i) {
    NumericPollEvery(i + 1, 0xFFF);
    if (!ContainsKey(*V.FElements[i])) result->AddElement(V.FElements[i]->Clone());
  }
  return result;
}

std::unique_ptr<TQuorbexSet> TQuorbexSet::CartesianProduct(const TQuorbexSet& V) const {
  auto result = std::make_unique<TQuorbexSet>();
  for (const TQBObjectPtr& a : FElements)
    for (const TQBObjectPtr& b : V.FElements) {
      std::vector<TQBObjectPtr> pair;
      pair.push_back(a->Clone());
      pair.push_back(b->Clone());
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
    for (size_t i = 0; i < pos.size(); ++i) tuple->Add(ASets[i]->FElements[pos[i]]->Clone());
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

uint64_t TQuorbexSet::GetMemorySize() const {
  uint64_t size = 0;
  for (const TQBObjectPtr& e : FElements) size += e->GetMemorySize();
  return size;
}

String TQuorbexSet::ToSpeech() const {
  if (FElements.empty()) return u"Empty set.";
  if (FElements.size() == 1) return u"Singleton set: " + FElements[0]->ToSpeech() + u".";
  String s = u"Begin set of size " + IntToStr(Cardinality()) + u".\r\n";
  for (const TQBObjectPtr& e : FElements) s += u"Element: " + e->ToSpeech() + u".\r\n";
  return s + u"End set.";
}

String TQuorbexSet::GetAsSingleLineText(const TFormatOptions& AOptions) const {
  if (FElements.empty() && !AOptions.Sets.EmptySetSymbol.empty()) return AOptions.Sets.EmptySetSymbol;
  const int32_t shown = std::max(0, std::min(Cardinality(), AOptions.Sets.MaxLen));
  String s = AOptions.Sets.LeftDelim;
  for (int32_t i = 0; i < shown; ++i) {
    NumericPollEvery(static_cast<size_t>(i) + 1, 0xFFF);  // the text of a large set (a file's) takes long
    if (i > 0) s += AOptions.Sets.ElementSep;
    s += FElements[i]->GetAsSingleLineText(AOptions);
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
