// The set value TQuorbexSet: distinct values under value equality, with the set algebra of the language.
#pragma once

#include <atomic>
#include <memory>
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

  int32_t Cardinality() const { return static_cast<int32_t>(FKeys.size()); }
  void Clear();

  // Takes AElement over; False (and AElement freed) when an equal element is already there.
  bool AddElement(TQBObjectPtr AElement) override;
  TQuorbexObject* GetElement(int32_t Index) const override;
  int32_t GetElementCount() const override { return Cardinality(); }
  // The elements in the set's enumeration order (the same objects).
  std::vector<TQuorbexObject*> ToArray() const;

  static bool ElementOf(const TQuorbexObject& x, const TQuorbexSet& U);
  bool ContainsKey(const TQuorbexObject& x) const;
  bool Subset(const TQuorbexSet& V) const;
  bool ProperSubset(const TQuorbexSet& V) const;
  std::unique_ptr<TQuorbexSet> Union(const TQuorbexSet& V) const;
  // This set made the union with V in place, V's new elements behind its own in V's order, as Union orders them.
  void UniteWith(const TQuorbexSet& V);
  // The first ACardinality elements kept, the rest dropped: a union in place taken back.
  void TruncateTo(int32_t ACardinality);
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
  // What an element's key says of it.
  enum class TKind : uint8_t {
    Other,    // anything but an integer of the integer class itself
    Integer,  // an integer of the integer class with a format code of its own
    Plain,    // an integer of the integer class without one: the key's value is the element, its object is made
              // only when one is asked for (the set algebra and membership never ask)
  };
  // An element's hash (an integer's own, that of any number equal to one, else GetHashCode) and, for an integer
  // of the integer class itself, its value: such integers meet by the value alone, without a call on either.
  struct TKey {
    int64_t Value;
    uint32_t Hash;
    TKind Kind;
    bool IsInteger() const { return Kind != TKind::Other; }
  };
  // One place of the open-addressing index: the hash and the element's position + 1 (0: free).
  struct TSlot {
    uint32_t Hash;
    uint32_t Position;
  };
  // The elements' objects in order, owned; a plain integer's is null until a reader asks for it, and the first
  // reader's object is kept (several threads may read one set).
  class TObjects {
   public:
    TObjects() = default;
    TObjects(const TObjects&) = delete;
    TObjects& operator=(const TObjects&) = delete;
    ~TObjects() { Clear(); }
    size_t Size() const { return FSize; }
    size_t Capacity() const { return FCapacity; }
    void Reserve(size_t ACapacity);
    // Takes AObject (null for a plain integer) over; the room must be there.
    void Append(TQuorbexObject* AObject) {
      if (AObject) FAny.store(true, std::memory_order_relaxed);
      FItems[FSize++].store(AObject, std::memory_order_relaxed);
    }
    TQuorbexObject* Get(size_t i) const { return FItems[i].load(std::memory_order_acquire); }
    // The object of the plain integer AValue at i, made now unless a reader made it first.
    TQuorbexObject* Make(size_t i, int64_t AValue) const;
    // The items from ASize on freed.
    void Truncate(size_t ASize);
    void Clear();

   private:
    std::unique_ptr<std::atomic<TQuorbexObject*>[]> FItems;
    size_t FSize = 0, FCapacity = 0;
    // Whether any item is an object (a set of plain integers alone frees none).
    mutable std::atomic<bool> FAny{false};
  };

  // Enumeration order is the order of insertion; FKeys[i] belongs to FObjects' i-th; FIndex (a power of two of
  // places, at most half of them taken, or none) finds an element by value with linear probing.
  TObjects FObjects;
  std::vector<TKey> FKeys;
  std::vector<TSlot> FIndex;
  // Elements that are no integers: while there are none, an integer's membership is the hash's answer, since
  // only an integer of the same value is the same number as an integer.
  int32_t FNonIntegers = 0;

  // The element at i (made now when it is a plain integer's).
  const TQuorbexObject& At(size_t i) const;
  // AVisit(element at i), a plain integer given as a temporary object.
  template <class F>
  decltype(auto) Visit(size_t i, F&& AVisit) const;
  // The key of any value (its hash may raise, as a set's does).
  static TKey KeyOf(const TQuorbexObject& x);
  // The place where the search for a hash begins.
  size_t Home(uint32_t AHash) const;
  void PrefetchFor(const std::vector<TKey>& AKeys, size_t i) const;
  // The position of the element equal to x (whose key is AKey; x may be null for a plain integer), or −1.
  int32_t Find(const TQuorbexObject* x, const TKey& AKey) const;
  // Whether x (or the plain integer of AKey when x is null) equals the element at APosition.
  bool EqualAt(const TQuorbexObject* x, const TKey& AKey, size_t APosition) const;
  // Room for ACount elements in all three, so that storing up to that many cannot fail half-way.
  void Reserve(size_t ACount);
  void Place(uint32_t AHash, uint32_t APosition);
  // Appends an element known to differ from every element here (null for a plain integer, whose key says so).
  void Store(TQBObjectPtr AElement, TKey AKey);
  // The copies of ASet's elements, keys and index into this empty set, with room for AExtra more.
  void CopyFrom(const TQuorbexSet& ASet, size_t AExtra);
  // The copy of ASet's element at APosition for a new set: null for a plain integer.
  static TQBObjectPtr CopyOf(const TQuorbexSet& ASet, size_t APosition);
  // Adds a copy of ASet's element at APosition, which differs from every element here when it is an integer
  // (the set algebra's results: the operands' elements are distinct already); any other is added as
  // AddElement adds it.
  void AddCopyOf(const TQuorbexSet& ASet, size_t APosition);
  // The union's plain integer of another set: found, or stored where the search ended; the room must be there.
  void AddPlainInteger(const TKey& AKey);
  // Store of a plain integer known to differ from every element here.
  void StorePlainInteger(const TKey& AKey);
};
