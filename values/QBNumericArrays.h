// What vectors and matrices share over their packed numbers: scratch views, positions, searches, folds, counts.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>
#include <vector>

#include "QBArray.h"
#include "QBFailures.h"
#include "QBMessages.h"
#include "QBNumberValues.h"
#include "QBObjectCompare.h"

namespace QBNumericArrays {

template <class T>
struct TTraits;

template <>
struct TTraits<TQBR> {
  using TNumber = TQuorbexRealNumber;
  static constexpr const char16_t* NotApplied = u"Real number application function must return a real number.";
  static bool Convert(const TQuorbexObject& AObj, TQBR& AValue) { return AObj.TryToQBR(AValue); }
  static std::unique_ptr<TNumber> New(TQBR AValue) { return std::make_unique<TNumber>(AValue); }
  // The number classes keep their field private; their binary form writes it exactly.
  static void Set(TNumber& ANumber, TQBR AValue) {
    ANumber.SetBinaryData(reinterpret_cast<const uint8_t*>(&AValue), 10);
  }
  static bool Exact(TQBR a, TQBR b) { return a == b; }
  static bool Near(TQBR a, TQBR b, TQBR AEpsilon) { return NearlyEqual(a, b, AEpsilon); }
  static bool HasNaN(TQBR a) { return std::isnan(a); }
};

template <>
struct TTraits<TQBC> {
  using TNumber = TQuorbexComplexNumber;
  static constexpr const char16_t* NotApplied =
      u"Complex number application function must return a complex number.";
  static bool Convert(const TQuorbexObject& AObj, TQBC& AValue) { return AObj.TryToQBC(AValue); }
  static std::unique_ptr<TNumber> New(const TQBC& AValue) { return std::make_unique<TNumber>(AValue); }
  static void Set(TNumber& ANumber, const TQBC& AValue) {
    uint8_t b[20];
    std::memcpy(b, &AValue.Re, 10);
    std::memcpy(b + 10, &AValue.Im, 10);
    ANumber.SetBinaryData(b, 20);
  }
  static bool Exact(const TQBC& a, const TQBC& b) { return a.Re == b.Re && a.Im == b.Im; }
  static bool Near(const TQBC& a, const TQBC& b, TQBR AEpsilon) {
    return NearlyEqual(a.Re, b.Re, AEpsilon) && NearlyEqual(a.Im, b.Im, AEpsilon);
  }
  static bool HasNaN(const TQBC& a) { return std::isnan(a.Re) || std::isnan(a.Im); }
};

// One number value handed to every callback of a walk, overwritten for each element.
template <class T>
class TScratch {
 public:
  TScratch() : FNumber(TTraits<T>::New(T())) {}
  const TQuorbexObject& operator()(const T& AValue) {
    TTraits<T>::Set(*FNumber, AValue);
    return *FNumber;
  }

 private:
  std::unique_ptr<typename TTraits<T>::TNumber> FNumber;
};

// A position as the user sees it: the integer 1 + AOffset, or for ACols > 0 the list [row, column].
TQBObjectPtr PositionValue(int32_t AOffset, int32_t ACols);
TQBObjectPtr NullValue();
std::unique_ptr<TQuorbexArray> PairValue(TQBObjectPtr AFirst, int64_t ACount);

// The hashes of packed entries: −0 counts as 0, and complex entries with zero imaginary parts hash as reals.
int32_t HashReals(const TQBR* A, size_t n);
int32_t HashComplexes(const TQBC* A, size_t n);
// The 10-byte (20-byte) binary forms, back to back.
void PackReals(const TQBR* A, size_t n, std::vector<uint8_t>& ABuf);
void PackComplexes(const TQBC* A, size_t n, std::vector<uint8_t>& ABuf);

template <class T>
int32_t Count(const T* A, int32_t n, const TQBOPredicate& APredicate) {
  TScratch<T> s;
  int32_t c = 0;
  for (int32_t i = 0; i < n; ++i)
    if (APredicate(s(A[i]))) ++c;
  return c;
}

template <class T>
bool Exists(const T* A, int32_t n, const TQBOPredicate& APredicate) {
  TScratch<T> s;
  for (int32_t i = 0; i < n; ++i)
    if (APredicate(s(A[i]))) return true;
  return false;
}

template <class T>
bool ForAll(const T* A, int32_t n, const TQBOPredicate& APredicate) {
  TScratch<T> s;
  for (int32_t i = 0; i < n; ++i)
    if (!APredicate(s(A[i]))) return false;
  return true;
}

template <class T, class TMatch>
std::unique_ptr<TQuorbexArray> Positions(const T* A, int32_t n, int32_t ACols, TMatch AMatch) {
  auto list = std::make_unique<TQuorbexArray>();
  list->SetCapacity(std::min(n, 1024));
  for (int32_t i = 0; i < n; ++i)
    if (AMatch(A[i])) list->Add(PositionValue(i, ACols));
  list->TrimExcess();
  return list;
}

template <class T>
std::unique_ptr<TQuorbexArray> IndicesOf(const T* A, int32_t n, int32_t ACols, const TQBOPredicate& APredicate) {
  TScratch<T> s;
  return Positions(A, n, ACols, [&](const T& v) { return APredicate(s(v)); });
}

// AObj must be a number value that converts.
template <class T>
bool SearchValue(const TQuorbexObject* AObj, T& AValue) {
  return AObj && AObj->Is<TQuorbexNumber>() && TTraits<T>::Convert(*AObj, AValue);
}

// AExact: exact equality, else the same within AEpsilon.
template <class T>
bool Matches(const T& a, const T& b, bool AExact, TQBR AEpsilon) {
  return AExact ? TTraits<T>::Exact(a, b) : TTraits<T>::Near(a, b, AEpsilon);
}

template <class T>
TQBObjectPtr IndexOfValue(const T* A, int32_t n, int32_t ACols, const TQuorbexObject* AObj, bool AExact,
                          TQBR AEpsilon) {
  T x;
  if (!SearchValue(AObj, x)) return NullValue();
  for (int32_t i = 0; i < n; ++i)
    if (Matches(A[i], x, AExact, AEpsilon)) return PositionValue(i, ACols);
  return NullValue();
}

template <class T>
std::unique_ptr<TQuorbexArray> IndicesOfValue(const T* A, int32_t n, int32_t ACols, const TQuorbexObject* AObj,
                                              bool AExact, TQBR AEpsilon) {
  T x;
  if (!SearchValue(AObj, x)) return std::make_unique<TQuorbexArray>();
  return Positions(A, n, ACols, [&](const T& v) { return Matches(v, x, AExact, AEpsilon); });
}

template <class T>
TQBObjectPtr Accumulate(const T* A, int32_t n, const TQuorbexObject& AInitialValue, const TQBOAccumulator& AFunction) {
  TScratch<T> s;
  TQBObjectPtr r = AInitialValue.Clone();
  for (int32_t i = 0; i < n; ++i) r = AFunction(*r, s(A[i]));
  return r;
}

template <class T>
std::unique_ptr<TQuorbexArray> AccumulateStepsList(const T* A, int32_t n, const TQuorbexObject& AInitialValue,
                                                   const TQBOAccumulator& AFunction) {
  TScratch<T> s;
  auto list = std::make_unique<TQuorbexArray>();
  list->SetCapacity(n);
  const TQuorbexObject* a = &AInitialValue;
  for (int32_t i = 0; i < n; ++i) {
    list->Add(AFunction(*a, s(A[i])));
    a = list->GetElement(list->GetElementCount());
  }
  return list;
}

// In place; entries before a failing call keep their new values.
template <class T>
void Apply(T* A, int32_t n, const TQBOFunction& AFunction, const TQBOPredicate& ACondition, int32_t ALevel) {
  if (ALevel > 1) return;
  TScratch<T> s;
  for (int32_t i = 0; i < n; ++i) {
    if (ACondition && !ACondition(s(A[i]))) continue;
    const TQBObjectPtr r = AFunction(s(A[i]));
    T v;
    if (!r || !TTraits<T>::Convert(*r, v)) throw EQuorbexObjectException(TTraits<T>::NotApplied);
    A[i] = v;
  }
}

template <class T>
void Replace(T* A, int32_t n, const TQBOPredicate& APredicate, const TQuorbexObject& ANewValue, int32_t ALevel) {
  if (ALevel > 1) return;
  T v;
  if (!TTraits<T>::Convert(ANewValue, v)) {
    if constexpr (std::is_same_v<T, TQBR>)
      RaiseAs<EQuorbexObjectException, TMsg::NotARealNumber>();
    else
      Raise(TMsg::NotAComplexNumber);
  }
  TScratch<T> s;
  for (int32_t i = 0; i < n; ++i)
    if (!APredicate || APredicate(s(A[i]))) A[i] = v;
}

template <class T>
std::unique_ptr<TQuorbexArray> PairList(const std::vector<std::pair<T, int64_t>>& APairs) {
  auto list = std::make_unique<TQuorbexArray>();
  list->SetCapacity(static_cast<int32_t>(APairs.size()));
  for (const auto& p : APairs) list->Add(PairValue(TTraits<T>::New(p.first), p.second));
  return list;
}

// A total order for grouping only: NaN after everything, complex by real then imaginary part.
inline int32_t CompareKey(TQBR a, TQBR b) {
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) ? (std::isnan(b) ? 0 : 1) : -1;
  return a < b ? -1 : a > b ? 1 : 0;
}
inline int32_t CompareKey(const TQBC& a, const TQBC& b) {
  const int32_t c = CompareKey(a.Re, b.Re);
  return c != 0 ? c : CompareKey(a.Im, b.Im);
}

// Pairs [value, count] in the order of first appearance; equal by exact value (a NaN equals nothing).
template <class T>
std::unique_ptr<TQuorbexArray> Frequencies(const T* A, int32_t n) {
  std::vector<std::pair<T, int64_t>> pairs;
  std::vector<int32_t> order(n);
  for (int32_t i = 0; i < n; ++i) order[i] = i;
  // Group by a sort of the positions: equal values end up next to each other, first position first.
  auto less = [&](int32_t a, int32_t b) {
    const int32_t c = CompareKey(A[a], A[b]);
    return c != 0 ? c < 0 : a < b;
  };
  std::sort(order.begin(), order.end(), less);
  std::vector<int32_t> firstOf(n, -1);
  for (int32_t k = 0; k < n; ++k) {
    const int32_t i = order[k];
    if (k > 0 && !TTraits<T>::HasNaN(A[i]) && TTraits<T>::Exact(A[order[k - 1]], A[i]))
      firstOf[i] = firstOf[order[k - 1]];
    else
      firstOf[i] = i;
  }
  std::vector<int32_t> pairOf(n, -1);
  for (int32_t i = 0; i < n; ++i) {
    const int32_t f = firstOf[i];
    if (pairOf[f] < 0) {
      pairOf[f] = static_cast<int32_t>(pairs.size());
      pairs.emplace_back(A[i], 0);
    }
    ++pairs[pairOf[f]].second;
  }
  return PairList(pairs);
}

// Each entry joins the first pair whose representative is the same within AEpsilon.
template <class T>
std::unique_ptr<TQuorbexArray> FrequenciesEps(const T* A, int32_t n, TQBR AEpsilon) {
  std::vector<std::pair<T, int64_t>> pairs;
  for (int32_t i = 0; i < n; ++i) {
    auto it = std::find_if(pairs.begin(), pairs.end(),
                           [&](const std::pair<T, int64_t>& p) { return TTraits<T>::Near(p.first, A[i], AEpsilon); });
    if (it != pairs.end())
      ++it->second;
    else
      pairs.emplace_back(A[i], 1);
  }
  return PairList(pairs);
}

// Runs compared with their first member.
template <class T>
std::unique_ptr<TQuorbexArray> CollapseSequences(const T* A, int32_t n, bool AExact, TQBR AEpsilon) {
  std::vector<std::pair<T, int64_t>> pairs;
  for (int32_t i = 0; i < n; ++i) {
    const bool same = !pairs.empty() && Matches(pairs.back().first, A[i], AExact, AEpsilon);
    if (same)
      ++pairs.back().second;
    else
      pairs.emplace_back(A[i], 1);
  }
  return PairList(pairs);
}

// The comparison of two entries through an object comparer and two scratch values.
template <class T>
struct TObjectOrder {
  const IComparer<const TQuorbexObject*>& Comparer;
  TScratch<T> Left, Right;
  explicit TObjectOrder(const IComparer<const TQuorbexObject*>& AComparer) : Comparer(AComparer) {}
  int32_t operator()(const T& a, const T& b) {
    const TQuorbexObject* l = &Left(a);
    const TQuorbexObject* r = &Right(b);
    return Comparer.Compare(l, r);
  }
};

}  // namespace QBNumericArrays
