// The list value's algorithms: sorting, shuffling, duplicates, frequencies, runs, rotation, grouping,
// transposition, zipping, concatenation, Cartesian products, matrix and table conversion, side-by-side output.
#include "QBListAlgorithms.h"
#include "QBMessages.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "GenHelpers.h"
#include "QBArgErrors.h"
#include "QBFormat.h"
#include "QBMatrixValues.h"
#include "QBNumberValues.h"
#include "QBObjectCompare.h"
#include "QBStringValues.h"
#include "QBVectorValues.h"

bool IsTwoDimensionalList(const TQuorbexArray& AList, int32_t& ARows, int32_t& ACols) {
  ARows = AList.GetElementCount();
  ACols = 0;
  if (ARows == 0) return true;
  for (int32_t i = 1; i <= ARows; ++i) {
    const TQuorbexArray* row = QBOCast<TQuorbexArray>(AList.GetElement(i));
    if (!row) return false;
    if (i == 1)
      ACols = row->GetElementCount();
    else if (row->GetElementCount() != ACols)
      return false;
  }
  return true;
}

namespace {

std::unique_ptr<TQuorbexArray> Pair(TQBObjectPtr AFirst, int64_t ACount) {
  std::vector<TQBObjectPtr> v;
  v.push_back(std::move(AFirst));
  v.push_back(std::make_unique<TQuorbexInteger>(ACount));
  return std::make_unique<TQuorbexArray>(std::move(v));
}

int64_t Mod64(int64_t a, int64_t m) {
  const int64_t r = a % m;
  return r < 0 ? r + m : r;
}

}  // namespace

// --- Reshaping ---

void TQuorbexArray::Group(int32_t AGroupSize) {
  if (AGroupSize <= 0) Raise(TMsg::InvalidGroupSize, AGroupSize);
  std::vector<TQBObjectPtr> groups;
  groups.reserve(FActualLength / AGroupSize + 1);
  // Build every group before touching this list, so that a failure leaves it unchanged.
  for (int32_t start = 0; start < FActualLength; start += AGroupSize) {
    auto group = std::make_unique<TQuorbexArray>();
    group->SetCapacity(AGroupSize);
    groups.push_back(std::move(group));
  }
  for (size_t g = 0; g < groups.size(); ++g) {
    TQuorbexArray& group = static_cast<TQuorbexArray&>(*groups[g]);
    for (int32_t k = 0; k < AGroupSize; ++k) {
      const int64_t i = static_cast<int64_t>(g) * AGroupSize + k;
      if (i < FActualLength)
        group.Add(std::move(FElements[i]));
      else
        group.Add(std::make_unique<TQuorbexNullObject>());
    }
  }
  FElements = std::move(groups);
  FActualLength = static_cast<int32_t>(FElements.size());
}

std::unique_ptr<TQuorbexArray> TQuorbexArray::Transpose() const {
  if (FActualLength == 0) return std::make_unique<TQuorbexArray>(*this);
  int32_t rows, cols;
  if (!IsTwoDimensionalList(*this, rows, cols))
    Raise(TMsg::TransposeArrayShapedMatrix);
  auto result = std::make_unique<TQuorbexArray>();
  result->SetCapacity(cols);
  for (int32_t j = 1; j <= cols; ++j) {
    auto line = std::make_unique<TQuorbexArray>();
    line->SetCapacity(rows);
    for (int32_t k = 0; k < rows; ++k) line->Add(FElements[k]->GetElement(j)->Clone());
    result->Add(std::move(line));
  }
  return result;
}

std::unique_ptr<TQuorbexArray> TQuorbexArray::Zip(std::vector<std::unique_ptr<TQuorbexArray>> AArrays) {
  TQuorbexArray lists;
  for (auto& a : AArrays)
    if (a) lists.Add(std::move(a));
  return lists.Transpose();
}

std::unique_ptr<TQuorbexArray> TQuorbexArray::Concat(const std::vector<TQuorbexArray*>& Args) {
  auto result = std::make_unique<TQuorbexArray>();
  for (TQuorbexArray* a : Args) {
    if (!a) continue;
    // Slots already emptied (the same list given twice) contribute nothing.
    for (int32_t i = 0; i < a->FActualLength; ++i)
      if (a->FElements[i]) result->Add(std::move(a->FElements[i]));
  }
  return result;
}

std::unique_ptr<TQuorbexArray> TQuorbexArray::CartesianProduct(const std::vector<const TQuorbexArray*>& ASets) {
  auto result = std::make_unique<TQuorbexArray>();
  std::vector<int32_t> sizes;
  for (const TQuorbexArray* a : ASets) sizes.push_back(a ? a->FActualLength : 0);
  ForEachCartesianTuple(sizes, [&](const std::vector<int32_t>& pos) {
    auto tuple = std::make_unique<TQuorbexArray>();
    tuple->SetCapacity(static_cast<int32_t>(pos.size()));
    for (size_t i = 0; i < pos.size(); ++i) tuple->Add(ASets[i]->FElements[pos[i]]->Clone());
    result->Add(std::move(tuple));
  });
  return result;
}

std::unique_ptr<TQuorbexArray> TQuorbexArray::CartesianProduct(int32_t N) const {
  if (N < 1) RaiseInvalidFcnArgs();
  if (std::pow(static_cast<long double>(FActualLength), static_cast<long double>(N)) > MaxCartesianPowerSize)
    RaiseInvalidFcnArgs();
  return CartesianProduct(std::vector<const TQuorbexArray*>(N, this));
}

// --- Sorting and reordering ---

namespace {

// Sorts the list's elements by a comparison of raw pointers; the list is changed only when the sort ends.
template <typename Compare>
void SortElements(std::vector<TQBObjectPtr>& AElements, Compare&& ACmp) {
  std::vector<TQuorbexObject*> order;
  order.reserve(AElements.size());
  for (auto& e : AElements) order.push_back(e.get());
  QuickSortBounded(order, ACmp);
  for (size_t i = 0; i < AElements.size(); ++i) {
    AElements[i].release();
    AElements[i].reset(order[i]);
  }
}

// Sorts by converted keys; a key that does not convert raises before anything moves.
template <typename K, typename Convert>
void SortByKey(std::vector<TQBObjectPtr>& AElements, const IComparer<K>& AComparer, Convert AConvert) {
  if (AElements.size() < 2) return;
  std::vector<std::pair<K, TQuorbexObject*>> keyed;
  keyed.reserve(AElements.size());
  for (auto& e : AElements) keyed.emplace_back(AConvert(*e), e.get());
  QuickSortBounded(keyed, [&AComparer](const std::pair<K, TQuorbexObject*>& l,
                                      const std::pair<K, TQuorbexObject*>& r) {
    return AComparer.Compare(l.first, r.first);
  });
  for (size_t i = 0; i < AElements.size(); ++i) {
    AElements[i].release();
    AElements[i].reset(keyed[i].second);
  }
}

// CompareNear(A, B, 0) inline: equal within its relative tolerance, else by order.
inline int32_t CompareNumbers(long double A, long double B) {
  if (std::fabs(A - B) <= std::max(std::min(std::fabs(A), std::fabs(B)) * 1e-16L, 1e-16L)) return 0;
  return std::isgreater(A, B) ? 1 : -1;
}

// The exact value of an integer or real of those classes, which hold no more than it and a format code; AInteger
// is the integer then, nullptr for a real. False for any other element.
inline bool PlainNumberKey(const TQuorbexObject& AElement, long double& AKey, const TQuorbexInteger*& AInteger) {
  const TQuorbexObjectClass c = AElement.QBOClassType();
  if (c == TQuorbexRealNumber::StaticClass()) {
    AKey = static_cast<const TQuorbexRealNumber&>(AElement).Value();
    AInteger = nullptr;
    return true;
  }
  if (c == TQuorbexInteger::StaticClass()) {
    AInteger = &static_cast<const TQuorbexInteger&>(AElement);
    AKey = static_cast<long double>(AInteger->Value());
    return true;
  }
  return false;
}

// A value's nearest double and its place in the list (a list's count is an int32_t); Bucket is SortNearValues'.
struct TNear {
  double Value;
  uint32_t Place;
  uint32_t Bucket;
  // Left unset, so that a vector of them is made without clearing what is written next.
  TNear() {}
  TNear(double AValue, uint32_t APlace) : Value(AValue), Place(APlace), Bucket(0) {}
};

// An exact value, left unset when made, as TNear.
struct TExactKey {
  long double Value;
  TExactKey() {}
};

// Plain numbers as a sort reads them: each one's exact value and nearest double, in the list's order.
struct TPlainKeys {
  std::vector<TExactKey> Keys;
  std::vector<TNear> Near;
  // Whether every double is finite. The doubles are made in order up to the first that is not, and none after it:
  // making one of a value beyond their range flags an overflow, which a worker's call raises.
  bool Finite = true;

  explicit TPlainKeys(size_t ACount) : Keys(ACount), Near(ACount) {}
  void Set(size_t AIndex, long double AKey) {
    Keys[AIndex].Value = AKey;
    if (!Finite) return;
    Near[AIndex] = TNear(static_cast<double>(AKey), static_cast<uint32_t>(AIndex));
    Finite = std::isfinite(Near[AIndex].Value);
  }
};

// Sorts by insertion where few are out of place, and a short run of them.
void InsertNear(TNear* AFirst, TNear* ALast) {
  // An empty list's data may be no pointer at all, and a step past it undefined.
  if (ALast - AFirst < 2) return;
  for (TNear* i = AFirst + 1; i < ALast; ++i) {
    const TNear e = *i;
    TNear* j = i;
    for (; j > AFirst && e.Value < (j - 1)->Value; --j) *j = *(j - 1);
    *j = e;
  }
}

// The least and the greatest of ACount values; out of line, so that both stay in registers.
[[gnu::noinline]] void Bounds(const TNear* AValues, size_t ACount, double& ALeast, double& AGreatest) {
  double lo = AValues[0].Value, hi = lo;
  for (size_t i = 1; i < ACount; ++i) {
    const double v = AValues[i].Value;
    lo = v < lo ? v : lo;
    hi = v > hi ? v : hi;
  }
  ALeast = lo;
  AGreatest = hi;
}

// Finite doubles in ascending order, for a list whose order is unique once they all differ. Spread over as many
// buckets as there are values by where each lies between the least and the greatest (a rank that never decreases
// as the value grows), then each bucket sorted: by insertion where it holds a few, as most do, else by comparisons;
// a short list by insertion alone. Equal values (−0 and 0 too) may come in any order, as the caller sorts those
// otherwise. Polled between blocks of values and in long buckets, so that a large sort can be aborted.
void SortNearValues(std::vector<TNear>& ANear) {
  constexpr size_t FewValues = 32;
  const size_t n = ANear.size();
  size_t count = 0;
  const auto byValue = [&count](const TNear& l, const TNear& r) {
    NumericPollEvery(++count, 0xFFF);
    return l.Value < r.Value;
  };
  if (n <= FewValues) return InsertNear(ANear.data(), ANear.data() + n);
  // Halves, whose differences stay within range, and a scale that does too: nothing here may flag an overflow or
  // an invalid operation (a worker's call raises those), which the comparisons alone never do.
  double least, greatest;
  Bounds(ANear.data(), n, least, greatest);
  const double half = least / 2, span = greatest / 2 - half;
  if (!(span >= static_cast<double>(n - 1) / std::numeric_limits<double>::max()) || span == 0)
    return std::sort(ANear.begin(), ANear.end(), byValue);
  const double scale = static_cast<double>(n - 1) / span;
  // Each bucket's count, then its first place, then the next free place in it.
  std::vector<uint32_t> starts(n + 1, 0), next(n);
  TNear* values = ANear.data();
  PolledLoop(n, [values, half, scale, n, &starts](size_t i) {
    const size_t b = std::min(static_cast<size_t>((values[i].Value / 2 - half) * scale), n - 1);
    values[i].Bucket = static_cast<uint32_t>(b);
    ++starts[b + 1];
  });
  for (size_t b = 0; b < n; ++b) {
    next[b] = starts[b];
    starts[b + 1] += starts[b];
  }
  std::vector<TNear> spread(n);
  PolledLoop(n, [&](size_t i) { spread[next[values[i].Bucket]++] = values[i]; });
  for (size_t b = 0; b < n; ++b) {
    TNear* first = spread.data() + starts[b];
    TNear* last = spread.data() + starts[b + 1];
    if (last - first <= static_cast<std::ptrdiff_t>(FewValues))
      InsertNear(first, last);
    else
      std::sort(first, last, byValue);
  }
  ANear.swap(spread);
}

// Plain numbers in their sorted order, AKeys.Near's places then giving it. Where no two values are equal within the
// comparison's tolerance, that comparison is the plain order of the values and one order alone is sorted, which any
// sort finds: the values are sorted by their nearest doubles (which keep the order of any two values they tell
// apart) and the result kept where every neighbour's double differs and no two neighbours are equal within the
// tolerance. Otherwise the sort makes the moves CompareObjects makes it make, the pairs compared as it compares two
// such numbers, so that nearly equal elements keep the order they get there.
void OrderPlainNumbers(TPlainKeys& AKeys) {
  const size_t n = AKeys.Keys.size();
  std::vector<TNear>& near = AKeys.Near;
  bool separate = AKeys.Finite;
  if (separate) {
    SortNearValues(near);
    for (size_t i = 1; i < n && separate; ++i) {
      const double a = near[i - 1].Value, b = near[i].Value;
      // Doubles this far apart are values the tolerance tells apart; nearer ones are compared exactly. In halves,
      // whose difference cannot overflow.
      separate = a < b && (b / 2 - a / 2 > std::max(std::fabs(a), std::fabs(b)) * 5e-16 + 5e-16 ||
                           CompareNumbers(AKeys.Keys[near[i - 1].Place].Value, AKeys.Keys[near[i].Place].Value) != 0);
    }
  }
  if (separate) return;
  using TKeyed = std::pair<long double, uint32_t>;
  std::vector<TKeyed> keyed(n);
  for (size_t i = 0; i < n; ++i) keyed[i] = {AKeys.Keys[i].Value, static_cast<uint32_t>(i)};
  QuickSortBounded(keyed, [](const TKeyed& l, const TKeyed& r) { return CompareNumbers(l.first, r.first); });
  for (size_t i = 0; i < n; ++i) near[i].Place = keyed[i].second;
}

// A list of integers and reals alone, as most lists sorted are, each value read once, in OrderPlainNumbers' order.
// False, and nothing moved, for a list with any other element.
bool SortPlainNumbers(std::vector<TQBObjectPtr>& AElements) {
  const size_t n = AElements.size();
  long double first;
  const TQuorbexInteger* firstInteger;
  if (n > 0 && !PlainNumberKey(*AElements[0], first, firstInteger)) return false;
  TPlainKeys keys(n);
  for (size_t i = 0; i < n; ++i) {
    NumericPollEvery(i);
    long double key;
    const TQuorbexInteger* integer;
    if (!PlainNumberKey(*AElements[i], key, integer)) return false;
    keys.Set(i, key);
  }
  OrderPlainNumbers(keys);
  std::vector<TQuorbexObject*> elements(n);
  for (size_t i = 0; i < n; ++i) elements[i] = AElements[i].release();
  for (size_t i = 0; i < n; ++i) AElements[i].reset(elements[keys.Near[i].Place]);
  return true;
}

// A list of texts of the plain class alone: the same moves, each pair compared as SortClassCompare compares two
// such texts, without the classes' dispatch. Two texts compare equal only when their code units are the same, so
// where all have one display limit equal ones cannot be told apart and any sort gives the one order: a few are
// sorted by insertion where they are, without the list of pointers.
bool SortPlainTexts(std::vector<TQBObjectPtr>& AElements) {
  constexpr size_t FewTexts = 16;
  bool alike = true, characters = true;
  for (const auto& e : AElements) {
    if (e->QBOClassType() != TQuorbexString::StaticClass()) return false;
    const auto& text = static_cast<const TQuorbexString&>(*e);
    // The first element is a plain text by the time it is read here.
    alike = alike && text.TQuorbexString::GetMaxLen() ==
                         static_cast<const TQuorbexString&>(*AElements[0]).TQuorbexString::GetMaxLen();
    characters = characters && text.Value().size() == 1;
  }
  const auto texts = [](const TQuorbexObject* l, const TQuorbexObject* r) {
    return TQuorbexString::CompareValues(static_cast<const TQuorbexString*>(l)->Value(),
                                         static_cast<const TQuorbexString*>(r)->Value());
  };
  const size_t n = AElements.size();
  if (alike && characters) {
    // Texts of one character each, as a text's characters are: the order of two is their characters' folded, then
    // as they are, one key of both read once.
    uint32_t few[FewTexts];
    std::vector<uint32_t> many(n > FewTexts ? n : 0);
    uint32_t* keys = n > FewTexts ? many.data() : few;
    for (size_t i = 0; i < n; ++i) {
      const char16_t c = static_cast<const TQuorbexString&>(*AElements[i]).Value()[0];
      const char16_t folded = c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c;
      keys[i] = static_cast<uint32_t>(folded) << 16 | c;
    }
    if (n <= FewTexts) {
      // A few, as most words' characters are: each one's place is the count of those before it, found without
      // branches (a comparison sort of random characters mispredicts about one branch a move).
      TQuorbexObject* placed[FewTexts];
      for (size_t i = 0; i < n; ++i) {
        size_t place = 0;
        for (size_t j = 0; j < n; ++j) place += (keys[j] < keys[i]) | ((keys[j] == keys[i]) & (j < i));
        placed[place] = AElements[i].get();
      }
      for (size_t i = 0; i < n; ++i) AElements[i].release();
      for (size_t i = 0; i < n; ++i) AElements[i].reset(placed[i]);
      return true;
    }
    using TKeyed = std::pair<uint32_t, TQuorbexObject*>;
    std::vector<TKeyed> keyed(n);
    for (size_t i = 0; i < n; ++i) keyed[i] = {keys[i], AElements[i].get()};
    QuickSortBounded(keyed, [](const TKeyed& l, const TKeyed& r) { return l.first < r.first ? -1 : l.first > r.first; });
    // Moved once the sort ends, so that an abort while sorting leaves the list as it was.
    for (size_t i = 0; i < n; ++i) AElements[i].release();
    for (size_t i = 0; i < n; ++i) AElements[i].reset(keyed[i].second);
    return true;
  }
  if (alike && n <= FewTexts) {
    TQuorbexObject* few[FewTexts];
    for (size_t i = 0; i < n; ++i) few[i] = AElements[i].release();
    for (size_t i = 1; i < n; ++i) {
      TQuorbexObject* e = few[i];
      size_t j = i;
      for (; j > 0 && texts(e, few[j - 1]) < 0; --j) few[j] = few[j - 1];
      few[j] = e;
    }
    for (size_t i = 0; i < n; ++i) AElements[i].reset(few[i]);
    return true;
  }
  // Each text's first four units folded, packed as one key: two keys that differ order their texts as the full
  // comparison does (a text that ends there packs zeros, below any unit the other has), so the texts themselves are
  // read only where the keys are equal.
  using TKeyed = std::pair<uint64_t, TQuorbexObject*>;
  std::vector<TKeyed> keyed(n);
  for (size_t i = 0; i < n; ++i) {
    const String& text = static_cast<const TQuorbexString&>(*AElements[i]).Value();
    uint64_t key = 0;
    for (size_t j = 0; j < 4; ++j) {
      const char16_t c = j < text.size() ? text[j] : u'\0';
      key = key << 16 | (c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c);
    }
    keyed[i] = {key, AElements[i].get()};
  }
  if (alike) {
    // Equal texts cannot be told apart, and the keys with the texts behind them are one consistent order: any sort
    // gives the same list, the library's (which sorts short runs by insertion) among them, polled as the others are.
    size_t count = 0;
    std::sort(keyed.begin(), keyed.end(), [&texts, &count](const TKeyed& l, const TKeyed& r) {
      NumericPollEvery(++count, 0xFFF);
      return l.first != r.first ? l.first < r.first : texts(l.second, r.second) < 0;
    });
  } else {
    QuickSortBounded(keyed, [&texts](const TKeyed& l, const TKeyed& r) {
      return l.first != r.first ? (l.first < r.first ? -1 : 1) : texts(l.second, r.second);
    });
  }
  for (size_t i = 0; i < n; ++i) AElements[i].release();
  for (size_t i = 0; i < n; ++i) AElements[i].reset(keyed[i].second);
  return true;
}

// A list of lists of up to four integers each, as pairs and tuples of indices are: each one's integers read once
// into a key, and the keys sorted by the same moves CompareObjects makes, each pair compared as it compares two
// such lists (the element count first, then the elements in turn, as integers below CompareSmallIntegers' bound).
constexpr int32_t MostTupleElements = 4;
struct TTupleKey {
  int64_t Values[MostTupleElements];
  uint64_t Formats[MostTupleElements];
  int32_t Count;
  TQuorbexObject* Element;
};

// The keys of the elements, in their order; False for any other list.
bool TupleKeys(std::span<const TQBObjectPtr> AElements, std::vector<TTupleKey>& AKeys) {
  constexpr int64_t Exact = 10'000'000'000'000'000;
  const size_t n = AElements.size();
  if (n < 2 || AElements[0]->QBOClassType() != TQuorbexArray::StaticClass()) return false;
  AKeys.resize(n);
  for (size_t i = 0; i < n; ++i) {
    TQuorbexObject* e = AElements[i].get();
    if (e->QBOClassType() != TQuorbexArray::StaticClass()) return false;
    TTupleKey& k = AKeys[i];
    k.Count = e->GetElementCount();
    k.Element = e;
    if (k.Count > MostTupleElements) return false;
    for (int32_t j = 0; j < k.Count; ++j) {
      const TQuorbexObject* v = e->GetElement(j + 1);
      if (v->QBOClassType() != TQuorbexInteger::StaticClass()) return false;
      k.Values[j] = static_cast<const TQuorbexInteger*>(v)->Value();
      k.Formats[j] = static_cast<const TQuorbexInteger*>(v)->GetFormatCode();
      if (k.Values[j] >= Exact || k.Values[j] <= -Exact) return false;
    }
  }
  return true;
}

// Tuples of one length, with no format and one maximal length, are alike where their keys are equal, so that any
// order of equal keys gives the same list: where the ranges of their values fit 64 bits together, each key packed
// into one integer, whose order is the tuples' order, and those sorted. Up to MostPacked, which sorts within a
// few milliseconds without a poll. False for any other keys.
bool SortPackedTupleKeys(const std::vector<TTupleKey>& AKeys, std::vector<const TTupleKey*>& AOrder) {
  constexpr size_t MostPacked = size_t(1) << 16;
  const size_t n = AKeys.size();
  if (n > MostPacked || n == 0) return false;
  const int32_t count = AKeys[0].Count;
  const int32_t maxLen = static_cast<const TQuorbexArray*>(AKeys[0].Element)->GetMaxLen();
  int64_t least[MostTupleElements], most[MostTupleElements];
  for (int32_t j = 0; j < count; ++j) least[j] = most[j] = AKeys[0].Values[j];
  for (const TTupleKey& k : AKeys) {
    if (k.Count != count || static_cast<const TQuorbexArray*>(k.Element)->GetMaxLen() != maxLen) return false;
    for (int32_t j = 0; j < count; ++j) {
      if (k.Formats[j] != 0) return false;
      least[j] = std::min(least[j], k.Values[j]);
      most[j] = std::max(most[j], k.Values[j]);
    }
  }
  // The values lie within ±10^16, so each range fits 55 bits.
  int32_t widths[MostTupleElements], total = 0;
  for (int32_t j = 0; j < count; ++j) {
    widths[j] = static_cast<int32_t>(std::bit_width(static_cast<uint64_t>(most[j] - least[j])));
    total += widths[j];
  }
  if (total > 64) return false;
  std::vector<std::pair<uint64_t, uint32_t>> packed(n);
  for (size_t i = 0; i < n; ++i) {
    uint64_t key = 0;
    for (int32_t j = 0; j < count; ++j)
      key = (widths[j] == 64 ? 0 : key << widths[j]) | static_cast<uint64_t>(AKeys[i].Values[j] - least[j]);
    packed[i] = {key, static_cast<uint32_t>(i)};
  }
  // Keys of a few digits: sorted a digit at a time from the lowest, each pass keeping the order of equal digits,
  // so that equal keys keep their places' order as the comparison of key and place keeps it.
  constexpr int32_t Digit = 11, MostDigits = 4;
  constexpr size_t Buckets = size_t(1) << Digit, FewestForDigits = 256;
  if (n < FewestForDigits || total > Digit * MostDigits) {
    std::sort(packed.begin(), packed.end());
  } else {
    std::vector<std::pair<uint64_t, uint32_t>> moved(n);
    std::vector<uint32_t> places(Buckets);
    for (int32_t shift = 0; shift < total; shift += Digit) {
      std::fill(places.begin(), places.end(), 0);
      for (const auto& p : packed) ++places[(p.first >> shift) & (Buckets - 1)];
      uint32_t sum = 0;
      for (uint32_t& place : places) sum += std::exchange(place, sum);
      for (const auto& p : packed) moved[places[(p.first >> shift) & (Buckets - 1)]++] = p;
      packed.swap(moved);
    }
  }
  AOrder.resize(n);
  for (size_t i = 0; i < n; ++i) AOrder[i] = &AKeys[packed[i].second];
  return true;
}

// The keys stay where they are; the sort moves pointers to them.
std::vector<const TTupleKey*> SortedTupleKeys(const std::vector<TTupleKey>& AKeys) {
  const size_t n = AKeys.size();
  std::vector<const TTupleKey*> order(n);
  if (SortPackedTupleKeys(AKeys, order)) return order;
  for (size_t i = 0; i < n; ++i) order[i] = &AKeys[i];
  QuickSortBounded(order, [](const TTupleKey* l, const TTupleKey* r) -> int32_t {
    if (l->Count != r->Count) return l->Count < r->Count ? -1 : 1;
    for (int32_t j = 0; j < l->Count; ++j)
      if (l->Values[j] != r->Values[j]) return l->Values[j] < r->Values[j] ? -1 : 1;
    return 0;
  });
  return order;
}

bool SortSmallIntegerTuples(std::vector<TQBObjectPtr>& AElements) {
  std::vector<TTupleKey> keyed;
  if (!TupleKeys(AElements, keyed)) return false;
  const std::vector<const TTupleKey*> order = SortedTupleKeys(keyed);
  // Moved once the sort ends, so that an abort while sorting leaves the list as it was.
  const size_t n = AElements.size();
  for (size_t i = 0; i < n; ++i) AElements[i].release();
  for (size_t i = 0; i < n; ++i) AElements[i].reset(order[i]->Element);
  return true;
}

}  // namespace

void TQuorbexArray::Sort() {
  TrimExcess();
  if (SortPlainNumbers(FElements) || SortPlainTexts(FElements) || SortSmallIntegerTuples(FElements)) return;
  SortElements(FElements, [](const TQuorbexObject* l, const TQuorbexObject* r) { return CompareObjects(l, r); });
}

std::unique_ptr<TQuorbexArray> TQuorbexArray::SortedPlainNumbers() const {
  const size_t n = static_cast<size_t>(FActualLength);
  // A long list is left to its copy and that copy's sort, which poll as they go: the kept list is read here without
  // a poll (a pause would let other threads at it), which for a million numbers would hold a request off for tens
  // of milliseconds.
  constexpr size_t MostKept = size_t(1) << 16;
  if (n > MostKept) return nullptr;
  // A short list of integers of the default format, none so large that the tolerance takes two apart by one as
  // equal (counts, residues, digits): sorted by insertion on the stack, equal ones being alike whatever their order.
  constexpr size_t MostShort = 16;
  constexpr int64_t ShortBound = int64_t(1) << 40;
  if (n >= 1 && n <= MostShort) {
    int64_t sorted[MostShort];
    size_t read = 0;
    for (; read < n; ++read) {
      const TQuorbexObject& e = *FElements[read];
      if (e.QBOClassType() != TQuorbexInteger::StaticClass()) break;
      const auto& integer = static_cast<const TQuorbexInteger&>(e);
      const int64_t x = integer.Value();
      if (integer.GetFormatCode() != 0 || x >= ShortBound || x <= -ShortBound) break;
      size_t j = read;
      for (; j > 0 && x < sorted[j - 1]; --j) sorted[j] = sorted[j - 1];
      sorted[j] = x;
    }
    if (read == n) {
      std::unique_ptr<TQuorbexArray> list = CreateUninitialized(FActualLength);
      list->FMaxLen = FMaxLen;
      for (size_t i = 0; i < n; ++i) list->FElements[i] = std::make_unique<TQuorbexInteger>(sorted[i]);
      return list;
    }
  }
  // A list of other values, as a text's characters, is told by its first element before anything is made.
  long double first;
  const TQuorbexInteger* firstInteger;
  if (n > 0 && !PlainNumberKey(*FElements[0], first, firstInteger)) return nullptr;
  TPlainKeys keys(n);
  // What a copy of each keeps beside a real's value: its class, an integer's value and the format code.
  struct TCopied {
    uint64_t Format;
    int64_t Integer;
    bool IsInteger;
    TCopied() {}
    TCopied(uint64_t AFormat, int64_t AInteger, bool AIsInteger)
        : Format(AFormat), Integer(AInteger), IsInteger(AIsInteger) {}
  };
  std::vector<TCopied> copied(n);
  for (size_t i = 0; i < n; ++i) {
    const TQuorbexObject& e = *FElements[i];
    long double key;
    const TQuorbexInteger* integer;
    if (!PlainNumberKey(e, key, integer)) return nullptr;
    keys.Set(i, key);
    copied[i] = TCopied(static_cast<const TQuorbexNumericEntity&>(e).GetFormatCode(), integer ? integer->Value() : 0,
                        integer != nullptr);
  }
  OrderPlainNumbers(keys);
  std::unique_ptr<TQuorbexArray> list = CreateUninitialized(FActualLength);
  list->FMaxLen = FMaxLen;
  // Made from what was read, so that a request answered on the way (a pause lets other threads at the list) finds
  // nothing borrowed; in the list's order, each read and made where the last one was, then put in their places.
  std::vector<TQBObjectPtr> made(n);
  PolledLoop(n, [&](size_t i) {
    TQuorbexNumericEntity* e;
    if (copied[i].IsInteger)
      e = new TQuorbexInteger(copied[i].Integer);
    else
      e = new TQuorbexRealNumber(keys.Keys[i].Value);
    made[i].reset(e);
    e->SetFormatCode(copied[i].Format);
  });
  PolledLoop(n, [&](size_t i) { list->FElements[i] = std::move(made[keys.Near[i].Place]); });
  return list;
}

std::unique_ptr<TQuorbexArray> TQuorbexArray::SortedSmallIntegerTuples() const {
  // Read without a poll, as SortedPlainNumbers reads: a long list is left to its copy's sort.
  constexpr size_t MostKept = size_t(1) << 16;
  const size_t n = static_cast<size_t>(FActualLength);
  if (n > MostKept) return nullptr;
  std::vector<TTupleKey> keyed;
  if (!TupleKeys(Elements(), keyed)) return nullptr;
  // All read before the sort, which may poll.
  std::vector<int32_t> maxLens(n);
  for (size_t i = 0; i < n; ++i) maxLens[i] = static_cast<const TQuorbexArray*>(keyed[i].Element)->FMaxLen;
  const std::vector<const TTupleKey*> order = SortedTupleKeys(keyed);
  // Made from what was read, as a copy of each tuple is, in the sorted order, so that a request answered on the
  // way finds nothing borrowed.
  std::unique_ptr<TQuorbexArray> list = CreateUninitialized(FActualLength);
  list->FMaxLen = FMaxLen;
  PolledLoop(n, [&](size_t i) {
    const TTupleKey& key = *order[i];
    auto tuple = std::make_unique<TQuorbexArray>();
    tuple->FElements.reserve(static_cast<size_t>(key.Count));
    for (int32_t j = 0; j < key.Count; ++j) {
      auto* integer = new TQuorbexInteger(key.Values[j]);
      tuple->FElements.emplace_back(integer);
      integer->SetFormatCode(key.Formats[j]);
    }
    tuple->FActualLength = key.Count;
    tuple->FMaxLen = maxLens[static_cast<size_t>(&key - keyed.data())];
    list->FElements[i] = std::move(tuple);
  });
  return list;
}

void TQuorbexArray::Sort(const IComparer<const TQuorbexObject*>& AComparer) {
  TrimExcess();
  SortElements(FElements, [&AComparer](const TQuorbexObject* l, const TQuorbexObject* r) {
    return AComparer.Compare(l, r);
  });
}

void TQuorbexArray::Sort(const IComparer<long double>& AComparer) {
  TrimExcess();
  SortByKey<long double>(FElements, AComparer, [](const TQuorbexObject& o) {
    long double v;
    if (!o.TryToQBR(v)) RaiseAs<EQuorbexObjectException, TMsg::NotARealNumber>();
    return v;
  });
}

void TQuorbexArray::Sort(const IComparer<TQBC>& AComparer) {
  TrimExcess();
  SortByKey<TQBC>(FElements, AComparer, [](const TQuorbexObject& o) {
    TQBC v;
    if (!o.TryToQBC(v)) Raise(TMsg::NotAComplexNumber);
    return v;
  });
}

void TQuorbexArray::SafeSort(const IComparer<const TQuorbexObject*>& AComparer) {
  TrimExcess();
  std::vector<TQuorbexObject*> order;
  order.reserve(FElements.size());
  for (auto& e : FElements) order.push_back(e.get());
  ArraySafeSort(order, [&AComparer](TQuorbexObject* l, TQuorbexObject* r) { return AComparer.Compare(l, r); });
  for (size_t i = 0; i < FElements.size(); ++i) {
    FElements[i].release();
    FElements[i].reset(order[i]);
  }
}

void TQuorbexArray::Shuffle() {
  TrimExcess();
  ArrayShuffle(FElements);
}

void TQuorbexArray::Reverse() {
  TrimExcess();
  ArrayReverse(FElements);
}

// --- Duplicates, frequencies and runs (new lists of clones) ---

TQBObjectPtr TQuorbexArray::RemoveDuplicates() const {
  auto result = std::make_unique<TQuorbexArray>();
  // Integers equal one another only when they are the same integer: a set of the integers themselves gives the
  // same first occurrences without hashing objects.
  bool integers = true;
  for (int32_t i = 0; i < FActualLength && integers; ++i)
    integers = FElements[i]->QBOClassType() == TQuorbexInteger::StaticClass();
  if (integers) {
    // An open table of at least twice the count's slots, probed in turn: no allocation per element.
    size_t size = 16;
    while (size < 2 * static_cast<size_t>(FActualLength)) size *= 2;
    std::vector<int64_t> table(size);
    std::vector<uint8_t> used(size);
    for (int32_t i = 0; i < FActualLength; ++i, NumericPollEvery(size_t(i))) {
      const int64_t v = static_cast<const TQuorbexInteger*>(FElements[i].get())->Value();
      size_t at = static_cast<size_t>((static_cast<uint64_t>(v) * 0x9E3779B97F4A7C15ull) >> 20) & (size - 1);
      while (used[at] && table[at] != v) at = (at + 1) & (size - 1);
      if (used[at]) continue;
      used[at] = 1;
      table[at] = v;
      result->Add(CopyOfElement(*FElements[i]));
    }
    return result;
  }
  std::unordered_set<const TQuorbexObject*, TQBOValHash, TQBOValEqual> seen;
  for (int32_t i = 0; i < FActualLength; ++i, NumericPollEvery(size_t(i)))
    if (seen.insert(FElements[i].get()).second) result->Add(CopyOfElement(*FElements[i]));
  return result;
}

TQBObjectPtr TQuorbexArray::RemoveDuplicatesEps(long double Epsilon) const {
  auto result = std::make_unique<TQuorbexArray>();
  for (int32_t i = 0; i < FActualLength; ++i, NumericPollEvery(size_t(i), 0)) {
    const TQuorbexObject* e = FElements[i].get();
    bool found = false;
    for (int32_t j = 0; j < result->FActualLength && !found; ++j)
      found = SameObjects(result->FElements[j].get(), e, Epsilon);
    if (!found) result->Add(e->Clone());
  }
  return result;
}

TQBObjectPtr TQuorbexArray::RemoveAdjacentDuplicates() const {
  auto result = std::make_unique<TQuorbexArray>();
  for (int32_t i = 0; i < FActualLength; ++i, NumericPollEvery(size_t(i)))
    if (i == 0 || !FElements[i]->Equals(FElements[i - 1].get())) result->Add(CopyOfElement(*FElements[i]));
  return result;
}

TQBObjectPtr TQuorbexArray::RemoveAdjacentDuplicatesEps(long double Epsilon) const {
  auto result = std::make_unique<TQuorbexArray>();
  for (int32_t i = 0; i < FActualLength; ++i, NumericPollEvery(size_t(i))) {
    const TQuorbexObject* e = FElements[i].get();
    if (i == 0 || !SameObjects(result->FElements[result->FActualLength - 1].get(), e, Epsilon))
      result->Add(e->Clone());
  }
  return result;
}

std::unique_ptr<TQuorbexArray> TQuorbexArray::Frequencies() const {
  std::unordered_map<const TQuorbexObject*, size_t, TQBOValHash, TQBOValEqual> index;
  std::vector<std::pair<const TQuorbexObject*, int64_t>> counts;
  for (int32_t i = 0; i < FActualLength; ++i, NumericPollEvery(size_t(i))) {
    const auto [it, added] = index.emplace(FElements[i].get(), counts.size());
    if (added)
      counts.emplace_back(FElements[i].get(), 1);
    else
      ++counts[it->second].second;
  }
  auto result = std::make_unique<TQuorbexArray>();
  result->SetCapacity(static_cast<int32_t>(counts.size()));
  for (const auto& [e, n] : counts) result->Add(Pair(e->Clone(), n));
  return result;
}

std::unique_ptr<TQuorbexArray> TQuorbexArray::FrequenciesEps(long double Epsilon) const {
  std::vector<std::pair<const TQuorbexObject*, int64_t>> counts;
  for (int32_t i = 0; i < FActualLength; ++i, NumericPollEvery(size_t(i), 0)) {
    const TQuorbexObject* e = FElements[i].get();
    bool found = false;
    for (auto& c : counts)
      if (SameObjects(c.first, e, Epsilon)) {
        ++c.second;
        found = true;
        break;
      }
    if (!found) counts.emplace_back(e, 1);
  }
  auto result = std::make_unique<TQuorbexArray>();
  for (const auto& [e, n] : counts) result->Add(Pair(e->Clone(), n));
  return result;
}

std::unique_ptr<TQuorbexArray> TQuorbexArray::CollapseSequences() const {
  auto result = std::make_unique<TQuorbexArray>();
  int32_t i = 0;
  while (i < FActualLength) {
    const TQuorbexObject* first = FElements[i].get();
    int32_t j = i + 1;
    while (j < FActualLength && first->Equals(FElements[j].get())) ++j;
    result->Add(Pair(first->Clone(), j - i));
    i = j;
  }
  return result;
}

std::unique_ptr<TQuorbexArray> TQuorbexArray::CollapseSequencesEps(long double Epsilon) const {
  auto result = std::make_unique<TQuorbexArray>();
  int32_t i = 0;
  while (i < FActualLength) {
    const TQuorbexObject* first = FElements[i].get();
    int32_t j = i + 1;
    while (j < FActualLength && SameObjects(first, FElements[j].get(), Epsilon)) ++j;
    result->Add(Pair(first->Clone(), j - i));
    i = j;
  }
  return result;
}

// Rotation in 64-bit arithmetic, so no 32-bit N overflows (−2³¹ rotates by its true value).
TQBObjectPtr TQuorbexArray::RotLeft(int32_t N) const {
  auto result = std::make_unique<TQuorbexArray>();
  const int64_t n = FActualLength;
  result->SetCapacity(FActualLength);
  for (int64_t i = 0; i < n; ++i) result->Add(CopyOfElement(*FElements[Mod64(i + static_cast<int64_t>(N), n)]));
  return result;
}

TQBObjectPtr TQuorbexArray::RotRight(int32_t N) const {
  auto result = std::make_unique<TQuorbexArray>();
  const int64_t n = FActualLength;
  result->SetCapacity(FActualLength);
  for (int64_t i = 0; i < n; ++i) result->Add(CopyOfElement(*FElements[Mod64(i - static_cast<int64_t>(N), n)]));
  return result;
}

// --- Conversions ---

TRealMatrix TQuorbexArray::ToRealMatrix() const {
  int32_t rows, cols;
  if (!IsTwoDimensionalList(*this, rows, cols)) Raise(TMsg::ConvertList2DMatrix);
  std::vector<std::vector<TQBR>> entries(rows, std::vector<TQBR>(cols));
  for (int32_t i = 0; i < rows; ++i)
    for (int32_t j = 0; j < cols; ++j)
      if (!FElements[i]->GetElement(j + 1)->TryToQBR(entries[i][j]))
        RaiseAs<EQuorbexObjectException, TMsg::NotARealNumber>();
  return rows == 0 || cols == 0 ? TRealMatrix() : TRealMatrix(entries);
}

TComplexMatrix TQuorbexArray::ToComplexMatrix() const {
  int32_t rows, cols;
  if (!IsTwoDimensionalList(*this, rows, cols)) Raise(TMsg::ConvertList2DMatrix);
  std::vector<std::vector<TQBC>> entries(rows, std::vector<TQBC>(cols));
  for (int32_t i = 0; i < rows; ++i)
    for (int32_t j = 0; j < cols; ++j)
      if (!FElements[i]->GetElement(j + 1)->TryToQBC(entries[i][j]))
        Raise(TMsg::NotAComplexNumber);
  return rows == 0 || cols == 0 ? TComplexMatrix() : TComplexMatrix(entries);
}

TQBTable TQuorbexArray::ToTable() const {
  int32_t rows, cols;
  if (!IsTwoDimensionalList(*this, rows, cols)) return TQuorbexObject::ToTable();
  TQBTable table;
  table.SetSize(cols, rows);
  for (int32_t i = 0; i < rows; ++i)
    for (int32_t j = 0; j < cols; ++j)
      table.SetString({j, i}, FElements[i]->GetElement(j + 1)->GetAsSingleLineText(DefaultFormatOptions));
  return table;
}

// --- Console output ---

String TQuorbexArray::ExplainedOutput(const TFormatOptions& AOptions) const {
  // Integers, or a few small vectors and matrices, print side by side.
  bool integers = FActualLength <= 10000;
  for (int32_t i = 0; i < FActualLength && integers; ++i) integers = FElements[i]->Is<TQuorbexInteger>();
  bool arrays = !integers && FActualLength <= 50;
  for (int32_t i = 0; i < FActualLength && arrays; ++i) {
    const TQuorbexObject& e = *FElements[i];
    const TSize extent = e.GetPlanarExtent();
    arrays = (e.Is<TQuorbexVector>() || e.Is<TQuorbexMatrix>()) && extent.cx <= 18 && extent.cy <= 18 &&
             !(e.Is<TQuorbexVector>() && e.GetValueCount() > AOptions.Vectors.VerticalUntil);
  }
  if (!integers && !arrays) return GetAsMultilineText(AOptions);
  const int32_t shown = ShownCount(AOptions);
  std::vector<String> texts;
  texts.reserve(shown);
  for (int32_t i = 0; i < shown; ++i) texts.push_back(FElements[i]->GetAsMultilineText(AOptions));
  String s = ArrangeSideBySide(texts, integers ? 80 : 100, 2);
  if (shown < FActualLength) s += u'\u2026';
  return s;
}
