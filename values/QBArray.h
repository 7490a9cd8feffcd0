// The list value TQuorbexArray: an ordered, heterogeneous sequence that owns its elements.
#pragma once

#include <span>
#include <vector>

#include "QBComplexMatrix.h"
#include "QBObjectBase.h"

class TQuorbexArray : public TQuorbexObject {
  QBO_CLASS(TQuorbexArray, TQuorbexObject)
 public:
  TQuorbexArray() = default;
  // Clones of an object container's elements, or a one-element list of a clone of AObject.
  explicit TQuorbexArray(const TQuorbexObject& AObject);
  TQuorbexArray(const TQuorbexArray& AList) : TQuorbexArray(static_cast<const TQuorbexObject&>(AList)) {}
  // Takes the values over; a nil raises "Element with index %d is nil." (0-based) and frees them all.
  explicit TQuorbexArray(std::vector<TQBObjectPtr> AValues);
  ~TQuorbexArray() override;
  // Count and capacity Size, every slot empty, for callers that fill all slots at once.
  static std::unique_ptr<TQuorbexArray> CreateUninitialized(int32_t Size);
  // A copy of the first ACount elements (all when fewer), as a clone copies them; APolled: a long copy stays
  // abortable.
  std::unique_ptr<TQuorbexArray> ClonePrefix(int32_t ACount, bool APolled = true) const;
  // A new list of this one's elements, with its element limit and ownership, this one left empty: for a caller
  // that replaces this list by the new one at once.
  std::unique_ptr<TQuorbexArray> TakeElements();
  // This list made the copy of another list, ASource, in reverse order that reverse makes (its capacity its
  // length, the source's element limit): integers and reals written into this list's own elements of the same
  // class where it has them, every other element copied.
  void AssignReversed(const TQuorbexArray& ASource);

  bool OwnsObjects() const { return FOwnsObjects; }
  void SetOwnsObjects(bool AValue) { FOwnsObjects = AValue; }

  TQuorbexObject* GetElement(int32_t Index) const override;
  int32_t GetElementCount() const override { return FActualLength; }
  // The elements in order, borrowed, for a reader walking them all; valid while the list is not changed.
  std::span<const TQBObjectPtr> Elements() const { return {FElements.data(), static_cast<size_t>(FActualLength)}; }
  // Nil is ignored; the replaced element is freed.
  void SetElement(int32_t Index, TQBObjectPtr AValue) override;
  // Count and capacity become AValue; the slots beyond are dropped without being freed.
  void SetElementCount(int32_t AValue);
  int32_t GetCapacity() const override { return static_cast<int32_t>(FElements.size()); }
  void SetCapacity(int32_t AValue) override;
  void TrimExcess() override { SetCapacity(FActualLength); }
  int32_t GetMaxLen() const override { return FMaxLen; }
  void SetMaxLen(int32_t AValue) override { FMaxLen = AValue; }
  uint64_t GetMemorySize() const override;

  // Returns the 0-based position of the new element.
  int32_t Add(TQBObjectPtr AElement);
  // Room for ACount elements in all, as adding them one by one would leave it (the same capacity, without the
  // copies of each growth on the way), for a caller that then adds that many.
  void ReserveAsAdded(int32_t ACount);
  // Add for a caller that polls itself (a compiled loop between its steps) and never hands a nil.
  void Push(TQBObjectPtr AElement) {
    if (static_cast<size_t>(FActualLength) == FElements.size()) Grow();
    FElements[static_cast<size_t>(FActualLength++)] = std::move(AElement);
  }
  bool AddElement(TQBObjectPtr AElement) override;
  // Copies of ASource's elements from offset AFrom up to ATo (0-based, ATo excluded) behind this list's, for a
  // caller that polls between such runs itself; ASource may be this list.
  void PushCopies(const TQuorbexArray& ASource, int32_t AFrom, int32_t ATo);
  // The copy a list's copy holds of one of its elements: numbers and plain texts made directly, the rest cloned.
  static TQBObjectPtr CopyOfElement(const TQuorbexObject& AElement);
  void Append(TQBObjectPtr AElement) override { Add(std::move(AElement)); }
  void Insert(int32_t AIndex, TQBObjectPtr AElement) override;
  // Hands the element to the caller and leaves its slot empty; the count stays.
  TQBObjectPtr Release(int32_t Index);
  // The element at the position from 1 (within the count) handed to the caller, those behind moving up by one
  // in a single shift of their pointers; and an element put at such a position (up to the count + 1) the same
  // way round, for a caller that checked the position and never hands a nil.
  TQBObjectPtr TakeOut(int32_t APosition);
  void PutIn(int32_t APosition, TQBObjectPtr AElement);
  void Swap(int32_t Index1, int32_t Index2) override;
  void Truncate(int32_t ANewLength) override;
  // 1-based positions; out-of-range ones are ignored, repeated ones count once.
  void Remove(const std::vector<int32_t>& AIndices) override;
  void RemoveFirst(int32_t N) override;
  // AElement must be a list: its elements move to the end; AElement is freed in every case.
  void ExtendWith(TQBObjectPtr AElement) override;
  void Clear();
  std::vector<TQuorbexObject*> AsArray() const;
  std::vector<String> ToStringArray() const;

  String ToSpeech() const override;
  String GetAsSingleLineText(const TFormatOptions& AOptions) const override;
  String GetAsMultilineText(const TFormatOptions& AOptions) const override;

  TSortClass SortClass() const override { return TSortClass::SORTCLASS_ARRAY; }
  int32_t SortClassCompare(const TQuorbexObject& Left, const TQuorbexObject& Right) const override;
  bool SortClassSameObject(const TQuorbexObject& Left, const TQuorbexObject& Right,
                           long double AEpsilon) const override;
  int32_t SortClassGetHashCode() const override;
  String ToString() const override;
  bool Equals(const TQuorbexObject* Obj) const override;

  // List algorithms (QBListAlgorithms.cpp).
  void Group(int32_t AGroupSize);
  std::unique_ptr<TQuorbexArray> Transpose() const;
  static std::unique_ptr<TQuorbexArray> Zip(std::vector<std::unique_ptr<TQuorbexArray>> AArrays);
  // Moves the elements out of the given lists, which keep empty slots.
  static std::unique_ptr<TQuorbexArray> Concat(const std::vector<TQuorbexArray*>& Args);
  static std::unique_ptr<TQuorbexArray> CartesianProduct(const std::vector<const TQuorbexArray*>& ASets);
  std::unique_ptr<TQuorbexArray> CartesianProduct(int32_t N) const;
  String ExplainedOutput(const TFormatOptions& AOptions) const override;
  void Sort() override;
  // A list of integers and reals alone: a new list of copies of its elements in the order Sort gives a copy of it,
  // the elements read once, without that copy, and before anything that polls (a list kept in a variable may be
  // read); nullptr for a list with any other element.
  std::unique_ptr<TQuorbexArray> SortedPlainNumbers() const;
  // The same for a list of lists of up to four integers each (pairs, index tuples): new lists of copies of the
  // integers in the order Sort gives a copy; nullptr for any other list, or one too long to read without a poll.
  std::unique_ptr<TQuorbexArray> SortedSmallIntegerTuples() const;
  void Sort(const IComparer<const TQuorbexObject*>& AComparer) override;
  void Sort(const IComparer<long double>& AComparer) override;
  void Sort(const IComparer<TQBC>& AComparer) override;
  void SafeSort(const IComparer<const TQuorbexObject*>& AComparer) override;
  void Shuffle() override;
  void Reverse() override;
  TQBObjectPtr RemoveDuplicates() const override;
  TQBObjectPtr RemoveDuplicatesEps(long double Epsilon) const override;
  TQBObjectPtr RemoveAdjacentDuplicates() const override;
  TQBObjectPtr RemoveAdjacentDuplicatesEps(long double Epsilon) const override;
  std::unique_ptr<TQuorbexArray> Frequencies() const override;
  std::unique_ptr<TQuorbexArray> FrequenciesEps(long double Epsilon) const override;
  std::unique_ptr<TQuorbexArray> CollapseSequences() const override;
  std::unique_ptr<TQuorbexArray> CollapseSequencesEps(long double Epsilon) const override;
  TQBObjectPtr RotLeft(int32_t N) const override;
  TQBObjectPtr RotRight(int32_t N) const override;
  TRealMatrix ToRealMatrix() const override;
  TComplexMatrix ToComplexMatrix() const override;
  TQBTable ToTable() const override;

 private:
  // The vector's length is the capacity; slots from FActualLength on are empty.
  std::vector<TQBObjectPtr> FElements;
  int32_t FActualLength = 0;
  bool FOwnsObjects = true;
  int32_t FMaxLen = 0;

  int32_t CheckedOffset(int32_t Index) const;
  void Grow();
  // The ACount elements from AOffset + 1 moved down to AOffset, whose slot is empty, as their pointers' bits; and
  // the ACount elements from AOffset moved up by one into the empty slot behind them.
  void ShiftDown(size_t AOffset, size_t ACount);
  void ShiftUp(size_t AOffset, size_t ACount);
  // How many elements the texts show under AOptions.
  int32_t ShownCount(const TFormatOptions& AOptions) const;
};

// Carries the several results of a multiple assignment.
class TQuorbexAssignmentList : public TQuorbexArray {
  QBO_CLASS(TQuorbexAssignmentList, TQuorbexArray)
 public:
  using TQuorbexArray::TQuorbexArray;
  TQuorbexAssignmentList() = default;
};
