// The set value TQuorbexSet: distinct values under value equality, with the set algebra of the language.
#pragma once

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
  bool ContainsKey(const TQuorbexObject& x) const { return Find(x, KeyOf(x)) >= 0; }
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
  // An element's hash (an integer's own, that of any number equal to one, else GetHashCode) and, for an element
  // of the integer class itself, its value: such integers meet by the value alone, without a call on either.
  struct TKey {
    int64_t Value;
    uint32_t Hash;
    bool IsInteger;
  };
  // One place of the open-addressing index: the hash and the element's position + 1 (0: free).
  struct TSlot {
    uint32_t Hash;
    uint32_t Position;
  };

  // Enumeration order is the order of insertion; FKeys[i] belongs to FElements[i]; FIndex (a power of two of
  // places, at most half of them taken, or none) finds an element by value with linear probing.
  std::vector<TQBObjectPtr> FElements;
  std::vector<TKey> FKeys;
  std::vector<TSlot> FIndex;
  // Elements that are no integers: while there are none, an integer's membership is the hash's answer, since
  // only an integer of the same value is the same number as an integer.
  int32_t FNonIntegers = 0;

  // The key of any value (its hash may raise, as a set's does).
  static TKey KeyOf(const TQuorbexObject& x);
  // The place where the search for a hash begins.
  size_t Home(uint32_t AHash) const;
  // The position of the element equal to x (whose key is AKey), or −1.
  int32_t Find(const TQuorbexObject& x, const TKey& AKey) const;
  // Room for ACount elements in all three, so that storing up to that many cannot fail half-way.
  void Reserve(size_t ACount);
  void Place(uint32_t AHash, uint32_t APosition);
  // Appends an element known to differ from every element here.
  void Store(TQBObjectPtr AElement, const TKey& AKey);
  // The elements' copies (and their keys and index) of ASet into this empty set, with room for AExtra more.
  void CopyFrom(const TQuorbexSet& ASet, size_t AExtra);
  // AElement's copy (its key is AKey).
  static TQBObjectPtr CopyOf(const TQuorbexObject& AElement, const TKey& AKey);
  // Adds a copy of the element at APosition of ASet, which differs from every element here when it is an
  // integer (the set algebra's results: the operands' elements are distinct already); any other is added as
  // AddElement adds it.
  void AddCopyOf(const TQuorbexSet& ASet, size_t APosition);
};
