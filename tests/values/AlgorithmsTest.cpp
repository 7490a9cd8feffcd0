// The base class's container algorithms on lists of numbers: search, quantifiers, filtering, picking, in-place
// changes, folds and parts by position, with their refusals.
#include <gtest/gtest.h>

#include <climits>

#include "TestValues.h"

namespace {

TQBObjectPtr I(int64_t n) { return std::make_unique<TQuorbexInteger>(n); }

// Each argument becomes its own integer object, in the order given; without arguments the list is
// empty.
template <class... T>
std::unique_ptr<TQuorbexArray> Ints(T... n) {
  return List(I(n)...);
}

// The list's text, e.g. "(1, (2, 3))", independent of the display presets.
std::string Show(const TQuorbexObject& AObj) {
  // Only containers of objects are taken apart. A packed text prints as one piece, so "ab" inside
  // a list differs from its separate letters "a, b".
  if (!AObj.IsObjectContainer()) return U8(AObj.ToString());
  std::string s = "(";
  // Elements count from 1. The recursion gives each nested list its own brackets.
  for (int32_t i = 1; i <= AObj.GetElementCount(); ++i) s += (i > 1 ? ", " : "") + Show(*AObj.GetElement(i));
  return s + ")";
}

// A failed search returns a null object, not a null pointer, so its result can be dereferenced
// before this test.
bool IsNull(const TQuorbexObject& AObj) { return AObj.Is<TQuorbexNullObject>(); }

// The casts are unchecked: both arguments must be numbers.
TQBObjectPtr AddNumbers(const TQuorbexObject& A, const TQuorbexObject& B) {
  return TQuorbexNumber::Add(static_cast<const TQuorbexNumber&>(A), static_cast<const TQuorbexNumber&>(B));
}

// Comparing with 0 rather than 1 also covers negative odd numbers, whose remainder in C++ is -1.
bool IsOdd(const TQuorbexObject& v) { return v.ToInteger() % 2 != 0; }

}  // namespace

TEST(Algorithms, SearchForValues) {
  auto list = Ints(1, 3, 3);
  // A position comes back as an object because it may be a number, a pair or a null object. Of the
  // two equal members the first is reported.
  TQBObjectPtr at = list->IndexOfValue(*I(3));
  EXPECT_TRUE(at->Is<TQuorbexInteger>());
  EXPECT_EQ(at->ToInteger(), 2);
  EXPECT_TRUE(IsNull(*Ints(1, 2)->IndexOfValue(*I(3))));
  EXPECT_TRUE(list->Contains(*I(1)));
  EXPECT_FALSE(list->Contains(*I(4)));
  EXPECT_EQ(Show(*list->IndicesOfValue(*I(3))), "(2, 3)");
  // Without a match this gives an empty list, unlike the single search with its null object.
  EXPECT_EQ(Show(*list->IndicesOfValue(*I(4))), "()");
  EXPECT_EQ(list->CountValue(*I(3)), 2);
  EXPECT_EQ(Show(*list->IndicesOf(IsOdd)), "(1, 2, 3)");

  // Value equality is by class; the tolerant forms compare across classes within epsilon.
  auto reals = List(Num(1), Num(2.0005L));
  EXPECT_TRUE(IsNull(*reals->IndexOfValue(*Num(2))));
  // 2.0005 is 0.0005 away from 2: within 0.001, but outside the 0.0001 used below.
  EXPECT_EQ(reals->IndexOfValueEps(*Num(2), 0.001L)->ToInteger(), 2);
  EXPECT_TRUE(reals->ContainsEps(*Num(2), 0.001L));
  EXPECT_FALSE(reals->ContainsEps(*Num(2), 0.0001L));
  // The distances from 1.5 are 0.5 and 0.5005, both below 0.6.
  EXPECT_EQ(reals->CountValueEps(*Num(1.5L), 0.6L), 2);
  EXPECT_EQ(Show(*reals->IndicesOfValueEps(*Num(1), 0.001L)), "(1)");

  // A planar container reports (row, column) in row order; a packed one the position of the value.
  TTestGrid grid(2, 3);
  EXPECT_EQ(Show(*grid.IndexOfValue(*Num(21))), "(2, 1)");
  // Values from 2 to 22 qualify. The 22 at (2, 2) is exactly 10 away and still counts, while the
  // 23 beside it does not.
  EXPECT_EQ(Show(*grid.IndicesOfValueEps(*Num(12), 10)), "((1, 1), (1, 2), (1, 3), (2, 1), (2, 2))");
  // A text is searched by its characters: "b" stands at places 2 and 4.
  EXPECT_EQ(TTestText(u"abcb").IndexOfValue(TTestText(u"b"))->ToInteger(), 2);
  EXPECT_EQ(Show(*TTestText(u"abcb").IndicesOfValue(TTestText(u"b"))), "(2, 4)");

  EXPECT_OBJ_ERROR(I(1)->IndexOfValue(*I(1)), "Object type \"integer\" is not a suitable container.");
  EXPECT_OBJ_ERROR(I(1)->IndicesOf(IsOdd), "Object type \"integer\" is not a suitable container.");
  EXPECT_OBJ_ERROR(I(1)->Contains(*I(1)), "Object type \"integer\" is not a suitable container.");
  EXPECT_OBJ_ERROR(I(1)->CountValue(*I(1)), "Cannot count elements in an object of type \"integer\".");
}

TEST(Algorithms, Quantifiers) {
  int calls = 0;
  // Counts its calls through a captured reference, so the tests can see where a walk stops.
  const TQBOPredicate odd = [&calls](const TQuorbexObject& v) {
    ++calls;
    return IsOdd(v);
  };
  // On an empty list "all" holds, and both "some" and "exactly one" fail. For (2, 3) the unique
  // test has to see both members, as a single match does not settle the answer.
  const struct {
    std::unique_ptr<TQuorbexArray> List;
    int32_t Count;
    bool All, Some, One;
    int CallsOfUnique;
  } cases[] = {
      {Ints(), 0, true, false, false, 0},
      {Ints(2, 4), 0, false, false, false, 2},
      {Ints(2, 3), 1, false, true, true, 2},
      // The unique test stops at the second match.
      {Ints(1, 3, 5, 7), 4, true, true, false, 2},
  };
  for (const auto& c : cases) {
    const std::string name = Show(*c.List);
    EXPECT_EQ(c.List->Count(odd), c.Count) << name;
    EXPECT_EQ(c.List->ForAll(odd), c.All) << name;
    EXPECT_EQ(c.List->Exists(odd), c.Some) << name;
    // The three calls before used the same counting predicate, so the count has to start again
    // here.
    calls = 0;
    EXPECT_EQ(c.List->ExistsUnique(odd), c.One) << name;
    EXPECT_EQ(calls, c.CallsOfUnique) << name;
  }
  calls = 0;
  EXPECT_FALSE(Ints(1, 2, 3)->ForAll(odd));
  EXPECT_EQ(calls, 2);  // stops at the first false
  // The predicate receives one-character objects; "a" occurs at the first and last place.
  EXPECT_EQ(TTestText(u"abca").Count([](const TQuorbexObject& v) { return v.ToString() == u"a"; }), 2);
  // The temporary of a packed container is freed when the predicate raises (the leak check sees it).
  EXPECT_THROW(TTestText(u"ab").Exists([](const TQuorbexObject&) -> bool { throw EQuorbexObjectException(u"x"); }),
               EQuorbexObjectException);
  EXPECT_OBJ_ERROR(I(1)->Count(odd), "Cannot count elements in an object of type \"integer\".");
  EXPECT_OBJ_ERROR(I(1)->ForAll(odd), "Cannot count elements in an object of type \"integer\".");
  EXPECT_OBJ_ERROR(I(1)->Exists(odd), "Cannot count elements in an object of type \"integer\".");
  EXPECT_OBJ_ERROR(I(1)->ExistsUnique(odd), "Cannot count elements in an object of type \"integer\".");
}

TEST(Algorithms, FilterKeepsCopiesInTheReceiversClass) {
  auto list = Ints(1, 2, 3, 4, 5);
  TQBObjectPtr odd = list->Filter(IsOdd);
  // Stops the test here if the class is wrong, before the elements are examined.
  ASSERT_TRUE(odd->Is<TQuorbexArray>());
  EXPECT_EQ(Show(*odd), "(1, 3, 5)");
  // Different addresses show that the result holds copies, independent of the source.
  EXPECT_NE(odd->GetElement(1), list->GetElement(1));
  // The capacity matches the three kept members, not the five examined.
  EXPECT_EQ(odd->GetCapacity(), 3);
  TQuorbexAssignmentList assignment(*Ints(1, 2));
  EXPECT_EQ(assignment.Filter(IsOdd)->QBOClassType(), TQuorbexAssignmentList::StaticClass());
  EXPECT_OBJ_ERROR(I(1)->Filter(IsOdd), "Cannot filter elements in an object of type \"integer\".");
  // A packed text can be counted, as shown above, but not filtered.
  EXPECT_OBJ_ERROR(TTestText(u"ab").Filter(IsOdd), "Cannot filter elements in an object of type \"test text\".");
}

TEST(Algorithms, PickingParts) {
  // Pre-order, parents before children; the receiver itself is never visited.
  auto nested = List(Ints(1, 2), I(3));
  EXPECT_EQ(Show(*nested->PickRecursive(nullptr)), "((1, 2), 1, 2, 3)");
  const TQBOPredicate numbers = [](const TQuorbexObject& v) { return v.Is<TQuorbexNumber>(); };
  EXPECT_EQ(Show(*nested->PickRecursive(numbers)), "(1, 2, 3)");
  // A receiver without elements gives an empty list here instead of raising.
  EXPECT_EQ(Show(*I(1)->PickRecursive(nullptr)), "()");

  // A string is taken apart at the picking level, never by the recursive walk.
  auto mixed = List(Ints(1, 2), Txt(u"ab"));
  // Level 2 means the members of the receiver's members: 1 and 2 from the inner list, a and b from
  // the text.
  EXPECT_EQ(Show(*mixed->Pick(nullptr, 2)), "(1, 2, a, b)");
  EXPECT_EQ(Show(*mixed->PickRecursive(nullptr)), "((1, 2), 1, 2, ab)");
  EXPECT_EQ(Show(*mixed->Pick(nullptr, 1)), "((1, 2), ab)");
  EXPECT_EQ(Show(*mixed->Pick(numbers, 2)), "(1, 2)");
  // A level deeper than the nesting, like level 0 below, picks nothing and does not raise.
  EXPECT_EQ(Show(*mixed->Pick(nullptr, 3)), "()");
  EXPECT_EQ(Show(*mixed->Pick(nullptr, 0)), "()");
  EXPECT_EQ(Show(*TTestGrid(1, 2).PickRecursive(nullptr)), "(11, 12)");
}

TEST(Algorithms, ApplyAndReplaceInPlace) {
  // The function returns a new object, which takes the place of the element it was given.
  const TQBOFunction twice = [](const TQuorbexObject& v) { return I(v.ToInteger() * 2); };
  // Level 0 acts like level 1; the condition selects.
  auto list = Ints(1, 2, 3);
  list->Apply(twice, IsOdd, 0);
  EXPECT_EQ(Show(*list), "(2, 2, 6)");
  auto nested = List(Ints(1, 2), Ints(3));
  // At level 2 the inner members change while the nesting stays.
  nested->Apply(twice, nullptr, 2);
  EXPECT_EQ(Show(*nested), "((2, 4), (6))");
  // The second member is a plain integer and has no level below it, so it is the type named in the
  // message.
  EXPECT_OBJ_ERROR(List(Ints(1), I(2))->Apply(twice, nullptr, 2),
                   "Cannot apply function to elements in an object of type \"integer\".");
  EXPECT_OBJ_ERROR(I(1)->Apply(twice, nullptr, 1),
                   "Cannot apply function to elements in an object of type \"integer\".");

  // No rollback: the elements before the one that raised stay changed.
  auto partial = Ints(1, 2, 3);
  const TQBOFunction failAtTwo = [&](const TQuorbexObject& v) {
    if (v.ToInteger() == 2) throw EQuorbexObjectException(u"stop");
    return twice(v);
  };
  EXPECT_THROW(partial->Apply(failAtTwo, nullptr, 1), EQuorbexObjectException);
  EXPECT_EQ(Show(*partial), "(2, 2, 3)");

  auto values = List(Ints(1, 2, 1), Ints(1));
  const TQBObjectPtr zero = I(0);
  // Only members equal to 1 change; the 2 is left alone.
  values->Replace(*I(1), *zero, 2);
  EXPECT_EQ(Show(*values), "((0, 2, 0), (0))");
  // At level 1 whole members are compared: the inner list (0) equals the one searched for and is
  // replaced as a unit.
  values->Replace(*Ints(0), *zero, 1);
  EXPECT_EQ(Show(*values), "((0, 2, 0), 0)");
  // The form without a search value replaces every element. The previous step left a plain 0 as
  // second member, which has no elements at level 2.
  EXPECT_OBJ_ERROR(values->Replace(*zero, 2), "Cannot replace elements in an object of type \"integer\".");
  auto all = Ints(5, 6);
  // Level 0 works on the receiver's own members here too, as it does for Apply.
  all->Replace(*zero, 0);
  EXPECT_EQ(Show(*all), "(0, 0)");
  // Each place gets its own copy: neither the object passed in nor one shared between the two
  // places.
  EXPECT_NE(all->GetElement(1), zero.get());
  EXPECT_NE(all->GetElement(1), all->GetElement(2));
  EXPECT_OBJ_ERROR(I(1)->Replace(*zero, 1), "Cannot replace elements in an object of type \"integer\".");
}

TEST(Algorithms, RemoveByPredicate) {
  auto list = Ints(1, 2, 3, 4);
  // Level 0 again means the receiver's own members.
  list->RemoveIf(IsOdd, 0);
  EXPECT_EQ(Show(*list), "(2, 4)");
  auto nested = List(Ints(1, 2, 3), Ints(5, 6));
  // The inner lists shrink, but both stay in the outer one.
  nested->RemoveIf(IsOdd, 2);
  EXPECT_EQ(Show(*nested), "((2), (6))");
  auto values = Ints(3, 1, 3);
  // Both occurrences of 3 go, not just the first.
  values->RemoveAll(*I(3), 1);
  EXPECT_EQ(Show(*values), "(1)");

  // The walk comes first: a predicate that raises removes nothing.
  auto kept = Ints(1, 2, 3);
  EXPECT_THROW(kept->RemoveIf(
                   [](const TQuorbexObject& v) {
                     // By now the predicate has accepted 1 and 2, yet both are still in the list
                     // afterwards.
                     if (v.ToInteger() == 3) throw EQuorbexObjectException(u"stop");
                     return true;
                   },
                   1),
               EQuorbexObjectException);
  EXPECT_EQ(Show(*kept), "(1, 2, 3)");

  EXPECT_OBJ_ERROR(TTestText(u"ab").RemoveIf(nullptr, 0),
                   "Cannot remove elements from an object of type \"test text\".");
  EXPECT_OBJ_ERROR(I(1)->RemoveIf(nullptr, 1), "Cannot remove elements from an object of type \"integer\".");
}

TEST(Algorithms, Folds) {
  auto list = Ints(1, 2, 3);
  const TQBObjectPtr zero = I(0);
  // The fold starts from zero and adds 1, 2 and 3 in turn; integers stay an integer.
  TQBObjectPtr sum = list->Accumulate(*zero, AddNumbers);
  EXPECT_TRUE(sum->Is<TQuorbexInteger>());
  EXPECT_EQ(sum->ToInteger(), 6);
  // The start value is only read, so the caller can use it again.
  EXPECT_EQ(zero->ToInteger(), 0);
  // With nothing to add, the start value itself is the result.
  TQBObjectPtr start = Ints()->Accumulate(*I(7), AddNumbers);
  EXPECT_EQ(start->ToInteger(), 7);
  // One entry for each member, holding the running total: 1, 1 + 2, 3 + 3. The start value is not
  // listed.
  EXPECT_EQ(Show(*list->AccumulateStepsList(*zero, AddNumbers)), "(1, 3, 6)");
  // Starting at 10 gives 10 + 1, 11 + 2 and 13 + 3.
  TQBObjectPtr steps = list->AccumulateSteps(*I(10), AddNumbers);
  EXPECT_TRUE(steps->Is<TQuorbexArray>());
  EXPECT_EQ(Show(*steps), "(11, 13, 16)");
  // Value containers fold over their values.
  const TQBOAccumulator addReals = [](const TQuorbexObject& a, const TQuorbexObject& e) {
    return Num(a.ToRealNumber() + e.ToRealNumber());
  };
  // 11 + 12 + 13.
  EXPECT_EQ(TTestGrid(1, 3).Accumulate(*zero, addReals)->ToRealNumber(), 36);

  // Each step sees the value the previous one stored.
  std::vector<const TQuorbexObject*> seen;
  // Records the address of the running value in each call, not its number, to show which object
  // was passed.
  auto track = [&seen](const TQuorbexObject& a, const TQuorbexObject& e) {
    seen.push_back(&a);
    return AddNumbers(a, e);
  };
  auto stepList = list->AccumulateStepsList(*zero, track);
  // The first call gets the caller's start value, the next two the first and second stored step.
  // The third step is the last result and is never passed back.
  EXPECT_EQ(seen, (std::vector<const TQuorbexObject*>{zero.get(), stepList->GetElement(1), stepList->GetElement(2)}));

  EXPECT_OBJ_ERROR(I(1)->Accumulate(*zero, AddNumbers), "Cannot accumulate elements in an object of type \"integer\".");
  EXPECT_OBJ_ERROR(I(1)->AccumulateStepsList(*zero, AddNumbers),
                   "Cannot accumulate elements in an object of type \"integer\".");
}

TEST(Algorithms, PartsByPosition) {
  auto list = Ints(1, 2, 3, 4);
  // Positions count from 1, with both ends included, and are cut to the list: 3 to 10 gives places
  // 3 and 4, and 0 to 2 starts at place 1. A span beyond the end or with crossed ends is empty,
  // not an error.
  const struct {
    int32_t A, B;
    const char* Expected;
  } spans[] = {{3, 10, "(3, 4)"}, {5, 9, "()"}, {0, 2, "(1, 2)"}, {-5, 1, "(1)"}, {3, 2, "()"}, {1, 0, "()"}};
  for (const auto& c : spans) EXPECT_EQ(Show(*list->Part(c.A, c.B)), c.Expected) << c.A << ".." << c.B;
  EXPECT_EQ(Show(*list->Part(2)), "(2, 3, 4)");
  EXPECT_EQ(Show(*list->First(2)), "(1, 2)");
  EXPECT_EQ(Show(*list->Last(0)), "()");
  EXPECT_EQ(Show(*list->Last(3)), "(2, 3, 4)");
  // Asking for more members than there are gives them all.
  EXPECT_EQ(Show(*Ints(1, 2)->Last(3)), "(1, 2)");
  // The smallest 32-bit number also counts as "none"; subtracting it from the length of 4 would
  // not fit in 32 bits.
  EXPECT_EQ(Show(*list->Last(INT32_MIN)), "()");
  // Single positions are taken in the order given, and a repeated one appears twice.
  EXPECT_EQ(Show(*list->Part(std::vector<int32_t>{4, 1, 4})), "(4, 1, 4)");
  // Ranges keep their order as well: places 3 to 4, then place 1.
  EXPECT_EQ(Show(*list->Part(std::vector<TRange>{{3, 4, 1}, {1, 1, 1}})), "(3, 4, 1)");
  // A position named singly must exist; it is not cut to the list as the ends of a span are.
  EXPECT_OBJ_ERROR(list->Part(std::vector<int32_t>{5}), "Index 5 out of bounds.");
  EXPECT_OBJ_ERROR(list->Part(std::vector<int32_t>{-1}), "Index -1 out of bounds.");
  // The entries are copies, or value objects of a packed container.
  EXPECT_NE(list->Part(1, 1)->GetElement(1), list->GetElement(1));
  // The packed text has no element objects of its own to copy, so its part is a list of
  // one-character values.
  EXPECT_EQ(Show(*TTestText(u"abc").Part(2, 3)), "(b, c)");

  // Through a base-class reference, the overload taking ranges is looked up in the base class.
  TQuorbexObject& base = *list;
  base.Remove(std::vector<TRange>{{2, 3, 1}});
  EXPECT_EQ(Show(*list), "(1, 4)");
}

TEST(Algorithms, ValuesOfTheReceiversKindAndElementClasses) {
  auto source = List(I(1), Txt(u"x"));
  TQuorbexAssignmentList target;
  // The receiver lends just its class: it is empty itself, and the members come from the source.
  TQBObjectPtr made = target.WithSpecificValues(*source);
  EXPECT_EQ(made->QBOClassType(), TQuorbexAssignmentList::StaticClass());
  EXPECT_EQ(Show(*made), "(1, x)");
  // The members are copies, so the source keeps its own.
  EXPECT_NE(made->GetElement(1), source->GetElement(1));
  EXPECT_OBJ_ERROR(I(1)->WithSpecificValues(*source), "Object type \"integer\" is not a suitable container.");

  // A derived class counts: integers are numbers.
  EXPECT_TRUE(Ints(1, 2)->ElementsAre(TQuorbexNumber::StaticClass()));
  EXPECT_FALSE(source->ElementsAre(TQuorbexNumber::StaticClass()));
  // With no elements the test holds for any class, while the search for one member of a class,
  // below, fails even for the base class.
  EXPECT_TRUE(Ints()->ElementsAre(TQuorbexInteger::StaticClass()));
  EXPECT_TRUE(source->HasElementOfClass(TTestText::StaticClass()));
  EXPECT_FALSE(Ints()->HasElementOfClass(TQuorbexObject::StaticClass()));
  EXPECT_OBJ_ERROR(I(1)->ElementsAre(TQuorbexNumber::StaticClass()),
                   "Object type \"integer\" is not a suitable container.");
}
