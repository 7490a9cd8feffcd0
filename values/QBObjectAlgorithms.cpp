// The list algorithms of the value base class, written once against the container operations of the protocol.
#include <algorithm>

#include "QBArray.h"
#include "QBMessages.h"
#include "QBFailures.h"
#include "QBFormat.h"
#include "QBNumberValues.h"
#include "QBObjectBase.h"
#include "QBObjectCompare.h"

namespace {


// The refused object's type name goes along as the message's argument. Because this never returns,
// FindFirst and WalkMembers can end a branch with a refusal and need no value there.
[[noreturn]] void Refuse(const TQuorbexObject& AObj, TMsg ARefusal) { Raise(ARefusal, AObj.GetTypeName()); }

[[noreturn]] void RefuseNoContainer(const TQuorbexObject& AObj) {
  Refuse(AObj, TMsg::NotASuitableContainer);
}

// Calls AVisit (member, 1-based position) on the elements of an object container or the values of a value
// container, until it returns false; a value container's temporaries are freed also when AVisit raises.
// Anything else raises the refusal ARefusal before any callback runs.
template <class F>
void WalkMembers(const TQuorbexObject& AObj, TMsg ARefusal, F&& AVisit) {
  // Object containers are tested first, so a class that answers yes to both questions is walked by
  // its elements.
  if (AObj.IsObjectContainer()) {
    // The count is read once before the loop, so a callback must not add or remove members during
    // the walk.
    const int32_t n = AObj.GetElementCount();
    for (int32_t i = 1; i <= n; ++i)
      if (!AVisit(*AObj.GetElement(i), i)) return;
  } else if (AObj.IsValueContainer()) {
    const int32_t n = AObj.GetValueCount();
    for (int32_t i = 1; i <= n; ++i) {
      // The temporary lives for one round only, so a callback that wants to keep the value has to
      // copy it.
      const TQBObjectPtr v = AObj.GetValue(i);
      if (!AVisit(*v, i)) return;
    }
  } else {
    Refuse(AObj, ARefusal);
  }
}

// An empty predicate accepts every object; the Replace overload without a condition relies on
// this.
bool Holds(const TQBOPredicate& APredicate, const TQuorbexObject& AObj) { return !APredicate || APredicate(AObj); }

TQBObjectPtr NewPosition(int32_t AIndex) { return std::make_unique<TQuorbexInteger>(AIndex); }

// (row, column) of a planar container's point.
TQBObjectPtr NewPointPosition(TPoint APoint) {
  // Row before column, the reverse of the order inside TPoint: the point {3, 2} becomes the list
  // (2, 3).
  auto list = std::make_unique<TQuorbexArray>();
  list->Add(NewPosition(APoint.Y));
  list->Add(NewPosition(APoint.X));
  return list;
}

// The first member that satisfies AMatch, as a position or a point; null when none does.
template <class F>
TQBObjectPtr FindFirst(const TQuorbexObject& AObj, F&& AMatch) {
  if (AObj.IsObjectContainer()) {
    const int32_t n = AObj.GetElementCount();
    for (int32_t i = 1; i <= n; ++i)
      if (AMatch(*AObj.GetElement(i))) return NewPosition(i);
  } else if (AObj.IsValueContainer()) {
    if (AObj.IsPlanarContainer()) {
      // Points are tried row by row with x running fastest, so in an extent 3 wide and 2 high the
      // point (3, 1) is found before (1, 2).
      const TSize ext = AObj.GetPlanarExtent();
      for (int32_t y = 1; y <= ext.cy; ++y)
        for (int32_t x = 1; x <= ext.cx; ++x)
          if (AMatch(*AObj.GetValueFromPoint({x, y}))) return NewPointPosition({x, y});
    } else {
      const int32_t n = AObj.GetValueCount();
      for (int32_t i = 1; i <= n; ++i)
        if (AMatch(*AObj.GetValue(i))) return NewPosition(i);
    }
  } else {
    RefuseNoContainer(AObj);
  }
  // No match is answered with a null signal object rather than an empty pointer. Contains and
  // ContainsEps pass the answer to IsNonNull to tell the two outcomes apart.
  return CreateSignalObject(TSignalObjectKind::soNull, String());
}

// Every position (or point) whose member satisfies AMatch, in walking order; sets are refused.
template <class F>
std::unique_ptr<TQuorbexArray> FindAll(const TQuorbexObject& AObj, F&& AMatch) {
  // Positions need an order, so an object container must be ordered; value containers pass without
  // that test. FindFirst makes no such demand and also answers for unordered containers.
  if (!(AObj.IsObjectContainer() && AObj.IsOrderedContainer()) && !AObj.IsValueContainer()) RefuseNoContainer(AObj);
  auto list = std::make_unique<TQuorbexArray>();
  if (AObj.IsObjectContainer()) {
    const int32_t n = AObj.GetElementCount();
    // The reservation stops at 1024, so a search through a huge container with few hits does not
    // claim room for every member.
    list->SetCapacity(std::min(n, 1024));
    for (int32_t i = 1; i <= n; ++i)
      if (AMatch(*AObj.GetElement(i))) list->Add(NewPosition(i));
  } else if (AObj.IsPlanarContainer()) {
    const TSize ext = AObj.GetPlanarExtent();
    // The product is formed in 64 bits because 65536 by 65536 points already exceed 32 bits; once
    // capped at 1024 it fits the narrower type again.
    list->SetCapacity(static_cast<int32_t>(std::min<int64_t>(int64_t(ext.cx) * ext.cy, 1024)));
    for (int32_t y = 1; y <= ext.cy; ++y)
      for (int32_t x = 1; x <= ext.cx; ++x)
        if (AMatch(*AObj.GetValueFromPoint({x, y}))) list->Add(NewPointPosition({x, y}));
  } else {
    const int32_t n = AObj.GetValueCount();
    list->SetCapacity(std::min(n, 1024));
    for (int32_t i = 1; i <= n; ++i)
      if (AMatch(*AObj.GetValue(i))) list->Add(NewPosition(i));
  }
  list->TrimExcess();
  return list;
}

// The returned matcher holds AObj by reference, so it may be used only while AObj lives. The
// member under test is the receiver of Equals.
auto EqualTo(const TQuorbexObject& AObj) {
  return [&AObj](const TQuorbexObject& v) { return v.Equals(&AObj); };
}

// As with EqualTo the object is held by reference and must outlive the matcher, while the
// tolerance is copied into it.
auto SameAs(const TQuorbexObject& AObj, long double AEpsilon) {
  return [&AObj, AEpsilon](const TQuorbexObject& v) { return SameObjects(&v, &AObj, AEpsilon); };
}

// A new, empty value of the receiver's own class; a class without a parameterless constructor is refused.
TQBObjectPtr NewEmptyLike(const TQuorbexObject& AObj, TMsg ARefusal) {
  const TQuorbexObjectClass cls = AObj.QBOClassType();
  // The class is asked for its creator before anything is built, and the raw pointer it returns
  // gets an owner at once.
  if (!cls->PlainCreate) Refuse(AObj, ARefusal);
  return TQBObjectPtr(cls->PlainCreate());
}

// Strings are visited whole by the recursive walk, never character by character.
bool IsText(const TQuorbexObject& AObj) { return AObj.SortClass() == TSortClass::SORTCLASS_TEXT; }

// Each element is tested before its own members and is entered whether or not it matched, so a
// matching list and matching members inside it all land in AList, outermost first.
void PickRecursiveInto(const TQuorbexObject& AObj, const TQBOPredicate& APredicate, TQuorbexArray& AList) {
  if (AObj.IsObjectContainer()) {
    const int32_t n = AObj.GetElementCount();
    for (int32_t i = 1; i <= n; ++i) {
      const TQuorbexObject& e = *AObj.GetElement(i);
      // The element still belongs to its container, so the result gets a clone. The values of a
      // value container are temporaries and are moved instead.
      if (Holds(APredicate, e)) AList.Add(e.Clone());
      PickRecursiveInto(e, APredicate, AList);
    }
  } else if (AObj.IsValueContainer() && !IsText(AObj)) {
    const int32_t n = AObj.GetValueCount();
    for (int32_t i = 1; i <= n; ++i) {
      TQBObjectPtr v = AObj.GetValue(i);
      if (Holds(APredicate, *v)) AList.Add(std::move(v));
    }
  }
}

// ALevel counts the nesting depth to test: 1 means the members of AObj, 2 the members of its
// members. For ((1, 2), (3, (4, 5))) level 2 tests 1, 2, 3 and (4, 5). A level below 1 picks
// nothing, and an object that is not deep enough is passed over without a refusal. Text gets no
// exception here, unlike in the recursive walk.
void PickInto(const TQuorbexObject& AObj, const TQBOPredicate& APredicate, int32_t ALevel, TQuorbexArray& AList) {
  if (ALevel < 1) return;
  if (ALevel == 1) {
    if (AObj.IsObjectContainer()) {
      const int32_t n = AObj.GetElementCount();
      for (int32_t i = 1; i <= n; ++i)
        if (Holds(APredicate, *AObj.GetElement(i))) AList.Add(TQuorbexArray::CopyOfElement(*AObj.GetElement(i)));
    } else if (AObj.IsValueContainer()) {
      const int32_t n = AObj.GetValueCount();
      for (int32_t i = 1; i <= n; ++i) {
        TQBObjectPtr v = AObj.GetValue(i);
        if (Holds(APredicate, *v)) AList.Add(std::move(v));
      }
    }
  } else if (AObj.IsObjectContainer()) {
    const int32_t n = AObj.GetElementCount();
    for (int32_t i = 1; i <= n; ++i) PickInto(*AObj.GetElement(i), APredicate, ALevel - 1, AList);
  }
}

}  // namespace

TQBObjectPtr TQuorbexObject::IndexOfValue(const TQuorbexObject& AObj) const { return FindFirst(*this, EqualTo(AObj)); }

TQBObjectPtr TQuorbexObject::IndexOfValueEps(const TQuorbexObject& AObj, long double AEpsilon) const {
  return FindFirst(*this, SameAs(AObj, AEpsilon));
}

std::unique_ptr<TQuorbexArray> TQuorbexObject::IndicesOfValue(const TQuorbexObject& AObj) const {
  return FindAll(*this, EqualTo(AObj));
}

std::unique_ptr<TQuorbexArray> TQuorbexObject::IndicesOfValueEps(const TQuorbexObject& AObj,
                                                                 long double AEpsilon) const {
  return FindAll(*this, SameAs(AObj, AEpsilon));
}

std::unique_ptr<TQuorbexArray> TQuorbexObject::IndicesOf(const TQBOPredicate& APredicate) const {
  return FindAll(*this, [&APredicate](const TQuorbexObject& v) { return Holds(APredicate, v); });
}

// The search ends at the first hit, and a receiver that is no container raises FindFirst's refusal
// instead of answering false.
bool TQuorbexObject::Contains(const TQuorbexObject& AObj) const { return IsNonNull(IndexOfValue(AObj).get()); }

bool TQuorbexObject::ContainsEps(const TQuorbexObject& AObj, long double AEpsilon) const {
  return IsNonNull(IndexOfValueEps(AObj, AEpsilon).get());
}

int32_t TQuorbexObject::CountValue(const TQuorbexObject& AObj) const { return Count(EqualTo(AObj)); }

int32_t TQuorbexObject::CountValueEps(const TQuorbexObject& AObj, long double AEpsilon) const {
  return Count(SameAs(AObj, AEpsilon));
}

// The predicate is called directly and not through Holds, so it must not be empty; the same goes
// for ForAll, Exists and ExistsUnique.
int32_t TQuorbexObject::Count(const TQBOPredicate& APredicate) const {
  int32_t count = 0;
  WalkMembers(*this, TMsg::CannotCountElements, [&](const TQuorbexObject& v, int32_t) {
    if (APredicate(v)) ++count;
    return true;
  });
  return count;
}

bool TQuorbexObject::ForAll(const TQBOPredicate& APredicate) const {
  bool all = true;
  // The assignment doubles as the callback's answer, so the walk stops at the first member that
  // fails. An empty container yields true.
  WalkMembers(*this, TMsg::CannotCountElements, [&](const TQuorbexObject& v, int32_t) { return all = APredicate(v); });
  return all;
}

bool TQuorbexObject::Exists(const TQBOPredicate& APredicate) const {
  bool found = false;
  // The negation stops the walk at the first member that satisfies the predicate; an empty
  // container yields false.
  WalkMembers(*this, TMsg::CannotCountElements, [&](const TQuorbexObject& v, int32_t) { return !(found = APredicate(v)); });
  return found;
}

bool TQuorbexObject::ExistsUnique(const TQBOPredicate& APredicate) const {
  int32_t found = 0;
  WalkMembers(*this, TMsg::CannotCountElements, [&](const TQuorbexObject& v, int32_t) {
    if (APredicate(v)) ++found;
    // A second hit settles the answer, so the walk stops there: looking for 5 in (5, 1, 5, 5) it
    // ends at the third member with found at 2.
    return found < 2;
  });
  return found == 1;
}

TQBObjectPtr TQuorbexObject::Filter(const TQBOPredicate& APredicate) const {
  if (!IsObjectContainer()) Refuse(*this, TMsg::CannotFilterElements);
  // The result has the receiver's own class, so the class must be able to create an empty instance
  // even when nothing would match.
  TQBObjectPtr result = NewEmptyLike(*this, TMsg::CannotFilterElements);
  const int32_t n = GetElementCount();
  // The receiver's count is an upper bound for the matches; TrimExcess gives back what the filter
  // left unused.
  result->SetCapacity(n);
  for (int32_t i = 1; i <= n; ++i) {
    const TQuorbexObject& e = *GetElement(i);
    if (Holds(APredicate, e)) result->AddElement(TQuorbexArray::CopyOfElement(e));
  }
  result->TrimExcess();
  return result;
}

std::unique_ptr<TQuorbexArray> TQuorbexObject::PickRecursive(const TQBOPredicate& APredicate) const {
  auto list = std::make_unique<TQuorbexArray>();
  PickRecursiveInto(*this, APredicate, *list);
  return list;
}

std::unique_ptr<TQuorbexArray> TQuorbexObject::Pick(const TQBOPredicate& APredicate, int32_t ALevel) const {
  auto list = std::make_unique<TQuorbexArray>();
  PickInto(*this, APredicate, ALevel, *list);
  return list;
}

// At level 2 and above the elements themselves are only descended into, and one that is no object
// container raises the refusal. Changes made before that stay: level 2 on ((1, 2), 3) treats 1 and
// 2, then refuses at 3. Levels below 1 act like level 1.
void TQuorbexObject::Apply(const TQBOFunction& AFunction, const TQBOPredicate& ACondition, int32_t ALevel) {
  if (!IsObjectContainer()) Refuse(*this, TMsg::CannotApplyToElements);
  const int32_t n = GetElementCount();
  for (int32_t i = 1; i <= n; ++i) {
    // The pointer leads into this container, so it must not be used after SetElement has put the
    // new value in its place.
    TQuorbexObject* e = GetElement(i);
    if (ALevel >= 2)
      e->Apply(AFunction, ACondition, ALevel - 1);
    else if (Holds(ACondition, *e))
      SetElement(i, AFunction(*e));
  }
}

// Levels work as in Apply, including changes that stay when a later element is refused. Every
// match receives its own clone, so the replaced places never share one object.
void TQuorbexObject::Replace(const TQBOPredicate& APredicate, const TQuorbexObject& ANewValue, int32_t ALevel) {
  if (!IsObjectContainer()) Refuse(*this, TMsg::CannotReplaceElements);
  const int32_t n = GetElementCount();
  for (int32_t i = 1; i <= n; ++i) {
    TQuorbexObject* e = GetElement(i);
    if (ALevel >= 2)
      e->Replace(APredicate, ANewValue, ALevel - 1);
    else if (Holds(APredicate, *e))
      SetElement(i, ANewValue.Clone());
  }
}

void TQuorbexObject::Replace(const TQuorbexObject& AOldValue, const TQuorbexObject& ANewValue, int32_t ALevel) {
  Replace(TQBOPredicate(EqualTo(AOldValue)), ANewValue, ALevel);
}

void TQuorbexObject::Replace(const TQuorbexObject& ANewValue, int32_t ALevel) {
  // With an empty predicate Holds accepts every element, so everything at the chosen level is
  // replaced.
  Replace(TQBOPredicate(), ANewValue, ALevel);
}

void TQuorbexObject::RemoveIf(const TQBOPredicate& APredicate, int32_t ALevel) {
  // Positions are collected first and removed at once, so a raising predicate changes nothing.
  std::vector<int32_t> positions;
  if (IsObjectContainer()) {
    const int32_t n = GetElementCount();
    if (ALevel >= 2) {
      // Each nested list collects and removes its own positions, so the promise that a raising
      // predicate changes nothing holds per list: lists handled earlier keep their removals.
      for (int32_t i = 1; i <= n; ++i) GetElement(i)->RemoveIf(APredicate, ALevel - 1);
      return;
    }
    for (int32_t i = 1; i <= n; ++i)
      if (Holds(APredicate, *GetElement(i))) positions.push_back(i);
  } else if (IsValueContainer() && ALevel == 1) {
    // A value container is accepted at exactly level 1, so level 2 on a list of strings removes
    // characters from each string. For object containers a level below 1 counts as 1, but here it
    // is refused.
    const int32_t n = GetValueCount();
    for (int32_t i = 1; i <= n; ++i)
      if (Holds(APredicate, *GetValue(i))) positions.push_back(i);
  } else {
    Refuse(*this, TMsg::CannotRemoveElements);
  }
  // The positions are ascending, free of duplicates and refer to the container before any removal;
  // the vector is empty when nothing matched.
  Remove(positions);
}

void TQuorbexObject::RemoveAll(const TQuorbexObject& AOldValue, int32_t ALevel) {
  RemoveIf(TQBOPredicate(EqualTo(AOldValue)), ALevel);
}

TQBObjectPtr TQuorbexObject::Accumulate(const TQuorbexObject& AInitialValue, const TQBOAccumulator& AFunction) const {
  // The clone leaves the caller's initial value untouched and is itself the result for an empty
  // container.
  TQBObjectPtr r = AInitialValue.Clone();
  WalkMembers(*this, TMsg::CannotAccumulateElements, [&](const TQuorbexObject& e, int32_t) {
    // The function has finished reading the old r before the assignment frees it. Members are the
    // right operand: starting from 0 and adding 1, 2, 3, r becomes 1, 3, 6.
    r = AFunction(*r, e);
    return true;
  });
  return r;
}

// Collects each intermediate result but not the initial value: from 0, adding the members 1, 2, 3
// gives (1, 3, 6), and an empty container gives an empty list.
std::unique_ptr<TQuorbexArray> TQuorbexObject::AccumulateStepsList(const TQuorbexObject& AInitialValue,
                                                                   const TQBOAccumulator& AFunction) const {
  auto list = std::make_unique<TQuorbexArray>();
  const TQuorbexObject* a = &AInitialValue;
  WalkMembers(*this, TMsg::CannotAccumulateElements, [&](const TQuorbexObject& e, int32_t i) {
    // The reservation waits for the first member, when WalkMembers has already accepted the
    // receiver; one step per member makes the count exact.
    if (i == 1) list->SetCapacity(IsObjectContainer() ? GetElementCount() : GetValueCount());
    list->Add(AFunction(*a, e));
    // The step just added serves as the next left operand without a copy, so the list must keep
    // owning it while the walk goes on.
    a = list->GetElement(-1);
    return true;
  });
  return list;
}

TQBObjectPtr TQuorbexObject::AccumulateSteps(const TQuorbexObject& AInitialValue,
                                             const TQBOAccumulator& AFunction) const {
  // The temporary list lives until the call returns, which is enough because WithSpecificValues
  // clones what it takes.
  return WithSpecificValues(*AccumulateStepsList(AInitialValue, AFunction));
}

TQBObjectPtr TQuorbexObject::WithSpecificValues(const TQuorbexArray& AValues) const {
  if (!IsContainer()) RefuseNoContainer(*this);
  TQBObjectPtr result = NewEmptyLike(*this, TMsg::NotASuitableContainer);
  const int32_t n = AValues.GetElementCount();
  for (int32_t i = 1; i <= n; ++i) result->Append(AValues.GetElement(i)->Clone());
  return result;
}

// With no elements the answer is true, while HasElementOfClass answers false.
bool TQuorbexObject::ElementsAre(TQuorbexObjectClass AQBOMetaclass) const {
  const int32_t n = GetElementCount();
  for (int32_t i = 1; i <= n; ++i)
    if (!GetElement(i)->InheritsFrom(AQBOMetaclass)) return false;
  return true;
}

bool TQuorbexObject::HasElementOfClass(TQuorbexObjectClass AQBOMetaclass) const {
  const int32_t n = GetElementCount();
  for (int32_t i = 1; i <= n; ++i)
    if (GetElement(i)->InheritsFrom(AQBOMetaclass)) return true;
  return false;
}

TQBObjectPtr TQuorbexObject::Part(int32_t A, int32_t B) const {
  auto list = std::make_unique<TQuorbexArray>();
  const int32_t n = GetValueCount();
  // A range that misses the values altogether gives an empty list, not an error.
  if (B < A || n < A || B <= 0) return list;
  // A range that overlaps is clipped: with 5 values, A = -2 and B = 3 give positions 1 to 3. With
  // no values, A = 0 and B = 3 pass the test above, but from = 1 and to = 0 reserve nothing and
  // the loop does not run.
  const int32_t from = std::max(A, 1), to = std::min(B, n);
  list->SetCapacity(to - from + 1);
  for (int32_t i = from; i <= to; ++i) list->Add(GetValue(i));
  return list;
}

TQBObjectPtr TQuorbexObject::Part(int32_t A) const { return Part(A, GetValueCount()); }
// Clipping in Part makes a too large N return all the values, and N of 0 or less gives an empty
// list.
TQBObjectPtr TQuorbexObject::First(int32_t N) const { return Part(1, N); }

TQBObjectPtr TQuorbexObject::Last(int32_t N) const {
  // With 5 values, N = 2 starts at 4, N = 8 starts at -2 and is clipped to the whole, and N = 0
  // starts at 6, past the end, for an empty list.
  const int32_t n = GetValueCount();
  // In 64 bits: an extreme N must not wrap the start round to the other end of the range.
  return Part(static_cast<int32_t>(std::clamp<int64_t>(int64_t(n) - N + 1, INT32_MIN, INT32_MAX)), n);
}

TQBObjectPtr TQuorbexObject::Part(const std::vector<int32_t>& AIndices) const {
  auto list = std::make_unique<TQuorbexArray>();
  const int32_t n = GetValueCount();
  list->SetCapacity(static_cast<int32_t>(AIndices.size()));
  for (int32_t index : AIndices) {
    // Unlike the two-bound Part, single indices are not clipped: one outside 1 to n raises and no
    // partial list is returned. The given order is kept, and a repeated index repeats its value.
    if (index < 1 || index > n) RaiseAs<EQuorbexObjectException, TMsg::IndexOutOfBounds>(index);
    list->Add(GetValue(index));
  }
  return list;
}

TQBObjectPtr TQuorbexObject::Part(const std::vector<TRange>& ARanges) const {
  return Part(ExpandIndexRanges(ARanges, GetValueCount()));
}

// Ranges are expanded against the current count just as in Part, so the same ranges name the same
// positions in both.
void TQuorbexObject::Remove(const std::vector<TRange>& ARanges) { Remove(ExpandIndexRanges(ARanges, GetValueCount())); }
