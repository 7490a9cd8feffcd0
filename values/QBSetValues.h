// The set value TQuorbexSet: distinct values under value equality, with the set algebra of the language.
#pragma once

#include <unordered_set>
#include <vector>

#include "QBArray.h"
#include "QBObjectCompare.h"

class TQuorbexSet : public TQuorbexObject {
  QBO_CLASS(TQuorbexSet, TQuorbexObject)
 public:
  TQuorbexSet() = default;
  // The values of a container (copies), or a copy of any other value as the only element.
  explicit TQuorbexSet(const TQuorbexObject& AObject);
  // The elements' copies in their order: they are distinct and normalised already, so none is tested again.
  TQuorbexSet(const TQuorbexSet& ASet);
  ~TQuorbexSet() override = default;

  int32_t Cardinality() const { return static_cast<int32_t>(FElements.size()); }
  void Clear();

  // Takes AElement over; False (and AElement freed) when an equal element is already there.
  bool AddElement(TQBObjectPtr AElement) override;
  TQuorbexObject* GetElement(int32_t Index) const override;
  int32_t GetElementCount() const override { return Cardinality(); }
  // The elements in the set's enumeration order (the same objects).
  std::vector<TQuorbexObject*> ToArray() const;

  static bool ElementOf(const TQuorbexObject& x, const TQuorbexSet& U);
  bool ContainsKey(const TQuorbexObject& x) const { return FKeys.count(&x) > 0; }
  bool Subset(const TQuorbexSet& V) const;
  bool ProperSubset(const TQuorbexSet& V) const;
  std::unique_ptr<TQuorbexSet> Union(const TQuorbexSet& V) const;
  std::unique_ptr<TQuorbexSet> Intersection(const TQuorbexSet& V) const;
  std::unique_ptr<TQuorbexSet> Difference(const TQuorbexSet& V) const;
  std::unique_ptr<TQuorbexSet> SymmetricDifference(const TQuorbexSet& V) const;
  // Pairs (a, b) as lists: a from this set in the outer loop, b from V in the inner one.
  std::unique_ptr<TQuorbexSet> CartesianProduct(const TQuorbexSet& V) const;
  static std::unique_ptr<TQuorbexSet> CartesianProduct(const std::vector<const TQuorbexSet*>& ASets);
  std::unique_ptr<TQuorbexSet> CartesianProduct(int32_t N) const;

  uint64_t GetMemorySize() const override;
  String ToSpeech() const override;
  String GetAsSingleLineText(const TFormatOptions& AOptions) const override;
  String ToString() const override { return GetAsMultilineText(PlainFormatOptions); }
  bool Equals(const TQuorbexObject* Obj) const override;
  TSortClass SortClass() const override { return TSortClass::SORTCLASS_SET; }
  // Sets are neither ordered nor hashed nor compared with tolerance: these three raise.
  int32_t SortClassCompare(const TQuorbexObject& Left, const TQuorbexObject& Right) const override;
  bool SortClassSameObject(const TQuorbexObject& Left, const TQuorbexObject& Right,
                           long double AEpsilon) const override;
  int32_t SortClassGetHashCode() const override;

 private:
  // Enumeration order is the order of insertion; the hash set indexes the same objects by value.
  std::vector<TQBObjectPtr> FElements;
  std::unordered_set<const TQuorbexObject*, TQBOValHash, TQBOValEqual> FKeys;
  // Elements that are no integers: while there are none, an integer's membership is the hash's answer, since
  // only an integer of the same value is the same number as an integer.
  int32_t FNonIntegers = 0;

  void Store(TQBObjectPtr AElement);
};
