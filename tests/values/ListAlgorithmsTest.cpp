// The list algorithms: products, frequencies, runs, grouping, transposition, sorting, duplicates, rotation,
// matrix and table conversion and the side-by-side console output.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <limits>
#include <cstring>

#include "QBListAlgorithms.h"
#include "QBMatrixValues.h"
#include "QBNumberValues.h"
#include "QBRandom.h"
#include "QBVectorValues.h"
#include "QBSetValues.h"
#include "TestValues.h"

namespace {

// Tests list operations by building small lists, running one operation and comparing the result as
// one-line text, as numbers, or element by element. Sort, Group, Reverse and Shuffle change the
// list itself, while RemoveDuplicates, Transpose and the rotations return a new one. The
// specialised sorts are held against Sort with an explicit TQBOComparer, run on a clone of the
// unsorted list, and equal elements often carry differing display settings so that the order of
// ties can be checked as well. The generated lists come from fixed seeds and therefore repeat.
TQBObjectPtr Int(int64_t v) { return std::make_unique<TQuorbexInteger>(v); }
TQBObjectPtr Real(long double v) { return std::make_unique<TQuorbexRealNumber>(v); }
std::string Text(const TQuorbexObject& o) { return U8(o.GetAsSingleLineText(DefaultFormatOptions)); }
std::string Text(const TQBObjectPtr& o) { return Text(*o); }
// A named pointer to a list cannot convert to the TQBObjectPtr overload, because that would need a
// move. This template takes a pointer to any derived value instead and passes the object on as its
// base class.
template <class T>
std::string Text(const std::unique_ptr<T>& o) {
  return Text(static_cast<const TQuorbexObject&>(*o));
}

std::unique_ptr<TQuorbexArray> Ints(std::initializer_list<int64_t> values) {
  auto list = std::make_unique<TQuorbexArray>();
  for (int64_t v : values) list->Add(Int(v));
  return list;
}

}  // namespace

TEST(ListAlgorithms, CartesianProductTurnsTheFirstCounterFastest) {
  auto numbers = Ints({1, 2});
  auto letters = List(Txt(u"a"), Txt(u"b"));
  EXPECT_EQ(Text(TQuorbexArray::CartesianProduct({numbers.get(), letters.get()})),
            "((1, a), (2, a), (1, b), (2, b))");
  TQuorbexArray empty;
  EXPECT_EQ(TQuorbexArray::CartesianProduct({numbers.get(), &empty})->GetElementCount(), 0);
  // A product of no lists at all is empty here, not a list with one empty tuple as in the
  // mathematical convention.
  EXPECT_EQ(TQuorbexArray::CartesianProduct(std::vector<const TQuorbexArray*>{})->GetElementCount(), 0);

  auto three = Ints({1, 2, 3});
  auto square = three->CartesianProduct(2);
  // 3² = 9 tuples, with the first position changing fastest: the second tuple is (2, 1), and (1,
  // 2) comes fourth.
  ASSERT_EQ(square->GetElementCount(), 9);
  EXPECT_EQ(Text(*square->GetElement(1)), "(1, 1)");
  EXPECT_EQ(Text(*square->GetElement(2)), "(2, 1)");
  EXPECT_EQ(Text(*square->GetElement(9)), "(3, 3)");
  EXPECT_INVARGS_ERROR(three->CartesianProduct(0), "Invalid function arguments.");
  EXPECT_EQ(empty.CartesianProduct(3)->GetElementCount(), 0);
}

TEST(ListAlgorithms, CartesianPowerRefusesMoreThanOneHundredMillionTuples) {
  auto big = std::make_unique<TQuorbexArray>();
  // 10001² = 100 020 001 is just over the limit, and so is 101⁴ = 104 060 401 below. The refusal
  // has to come from the count alone, since building that many tuples first would cost gigabytes.
  for (int i = 0; i < 10001; ++i) big->Add(Int(i));
  EXPECT_INVARGS_ERROR(big->CartesianProduct(2), "Invalid function arguments.");
  auto hundredOne = std::make_unique<TQuorbexArray>();
  for (int i = 0; i < 101; ++i) hundredOne->Add(Int(i));
  EXPECT_INVARGS_ERROR(hundredOne->CartesianProduct(4), "Invalid function arguments.");
  EXPECT_EQ(hundredOne->CartesianProduct(1)->GetElementCount(), 101);
}

TEST(ListAlgorithms, FrequenciesAndRunsKeepFirstAppearance) {
  EXPECT_EQ(Text(Ints({1, 2, 1, 3, 1})->Frequencies()), "((1, 3), (2, 1), (3, 1))");
  // Value equality: the integer 2 and the real 2 are one element, listed as it first appeared.
  EXPECT_EQ(Text(List(Real(2), Int(2), Int(5))->Frequencies()), "((2, 2), (5, 1))");
  EXPECT_EQ(Text(List(Real(1), Real(1.05L), Real(3))->FrequenciesEps(0.1L)), "((1, 2), (3, 1))");
  EXPECT_EQ(Text(Ints({1, 1, 2, 1})->CollapseSequences()), "((1, 2), (2, 1), (1, 1))");
  // Each element is measured against the first of its run, not its neighbour: 1.05 is within 0.06
  // of 1 and joins, but 1.1 is 0.1 away from 1 and opens a new run although it is 0.05 from 1.05.
  EXPECT_EQ(Text(List(Real(1), Real(1.05L), Real(1.1L), Real(3))->CollapseSequencesEps(0.06L)),
            "((1, 2), (1.1, 1), (3, 1))");
  EXPECT_EQ(TQuorbexArray().Frequencies()->GetElementCount(), 0);
}

TEST(ListAlgorithms, DuplicateRemovalGivesClonesAndLeavesTheListAlone) {
  // The real 2 and the integer 2 are equal in value, so the later integer goes. Removal over the
  // whole list drops the second 1 too; removal of adjacent duplicates keeps it, because a 2 stands
  // before it.
  auto list = List(Int(1), Real(2), Int(2), Int(1), Int(3), Int(3));
  EXPECT_EQ(Text(list->RemoveDuplicates()), "(1, 2, 3)");
  EXPECT_EQ(Text(list->RemoveAdjacentDuplicates()), "(1, 2, 1, 3)");
  EXPECT_EQ(list->GetElementCount(), 6);
  auto near = List(Real(1), Real(1.05L), Real(1), Real(2));
  EXPECT_EQ(Text(near->RemoveDuplicatesEps(0.1L)), "(1, 2)");
  EXPECT_EQ(Text(near->RemoveAdjacentDuplicatesEps(0.1L)), "(1, 2)");
  // At 0.01 the neighbours 1 and 1.05 differ, so nothing is dropped; the second 1 is not compared
  // with the first, which is two places back.
  EXPECT_EQ(Text(near->RemoveAdjacentDuplicatesEps(0.01L)), "(1, 1.05, 1, 2)");
}

TEST(ListAlgorithms, SetsInsideListsCannotBeHashedOrOrdered) {
  auto sets = List(std::make_unique<TQuorbexSet>(), std::make_unique<TQuorbexSet>());
  EXPECT_OBJ_ERROR(sets->RemoveDuplicates(), "Sets have no default hasher.");
  EXPECT_OBJ_ERROR(sets->Frequencies(), "Sets have no default hasher.");
  EXPECT_OBJ_ERROR(sets->Sort(), "Sets have no default order.");
  // The error came out of Sort as well, and both sets must still be in the list afterwards.
  EXPECT_EQ(sets->GetElementCount(), 2);
}

TEST(ListAlgorithms, GroupPadsTheLastGroupWithNulls) {
  auto list = Ints({1, 2, 3});
  list->Group(2);
  ASSERT_EQ(list->GetElementCount(), 2);
  EXPECT_EQ(Text(list), "((1, 2), (3, ))");
  EXPECT_TRUE(list->GetElement(2)->GetElement(2)->Is<TQuorbexNullObject>());
  auto seven = Ints({1, 2, 3, 4, 5, 6, 7});
  // Seven elements in threes need three groups, (1, 2, 3), (4, 5, 6) and (7, null, null); the
  // count is rounded up.
  seven->Group(3);
  EXPECT_EQ(seven->GetElementCount(), 3);
  try {
    seven->Group(0);
    ADD_FAILURE();
  } catch (const EArrayException& e) {
    EXPECT_EQ(U8(e.Message()), "Invalid group size 0.");
  }
  EXPECT_EQ(seven->GetElementCount(), 3);
}

TEST(ListAlgorithms, TransposeAndZip) {
  EXPECT_EQ(Text(List(Ints({1, 2}), Ints({3, 4}), Ints({5, 6}))->Transpose()), "((1, 3, 5), (2, 4, 6))");
  EXPECT_EQ(TQuorbexArray().Transpose()->GetElementCount(), 0);
  try {
    // Rows of 2 and 1 elements do not form a matrix, and neither does a row that is no list at
    // all; both raise the same exception class.
    List(Ints({1, 2}), Ints({3}))->Transpose();
    ADD_FAILURE();
  } catch (const EArrayException& e) {
    EXPECT_EQ(U8(e.Message()), "Cannot transpose an array that is not shaped as a matrix.");
  }
  EXPECT_THROW(List(Ints({1}), Int(2))->Transpose(), EArrayException);

  std::vector<std::unique_ptr<TQuorbexArray>> lists;
  lists.push_back(Ints({1, 2}));
  lists.push_back(List(Txt(u"a"), Txt(u"b")));
  EXPECT_EQ(Text(TQuorbexArray::Zip(std::move(lists))), "((1, a), (2, b))");
}

TEST(ListAlgorithms, ConcatMovesElementsOutOfItsArguments) {
  auto a = Ints({1, 2});
  auto b = Ints({3});
  const TQuorbexObject* first = a->GetElement(1);
  // The list a is passed twice. Its first pass empties the slots, so the second finds only nulls
  // and adds nothing: 2 + 1 + 0 = 3 elements. The slots themselves remain, which is why a still
  // counts 2 and shows null.
  auto c = TQuorbexArray::Concat({a.get(), b.get(), a.get()});
  EXPECT_EQ(Text(c), "(1, 2, 3)");
  EXPECT_EQ(c->GetElement(1), first);
  EXPECT_EQ(a->GetElementCount(), 2);
  EXPECT_EQ(a->GetElement(1), nullptr);
}

TEST(ListAlgorithms, RotationWrapsForAnyShift) {
  // A shift n acts as n mod 5: 7 gives 2, and -1 to the left is 4 to the left or 1 to the right.
  // The remainder operator in C++ gives a negative or zero result for a negative n, and negating
  // INT32_MIN overflows, so right rotation cannot simply be left rotation by -n in 32 bits.
  auto list = Ints({1, 2, 3, 4, 5});
  const struct {
    int32_t N;
    const char* Left;
    const char* Right;
  } cases[] = {{0, "(1, 2, 3, 4, 5)", "(1, 2, 3, 4, 5)"},
               {2, "(3, 4, 5, 1, 2)", "(4, 5, 1, 2, 3)"},
               {-1, "(5, 1, 2, 3, 4)", "(2, 3, 4, 5, 1)"},
               {7, "(3, 4, 5, 1, 2)", "(4, 5, 1, 2, 3)"},
               // −2³¹ ≡ 2 (mod 5) and 2³¹ − 1 ≡ 2 (mod 5): rotated by their true values.
               {INT32_MIN, "(3, 4, 5, 1, 2)", "(4, 5, 1, 2, 3)"},
               {INT32_MAX, "(3, 4, 5, 1, 2)", "(4, 5, 1, 2, 3)"}};
  for (const auto& c : cases) {
    EXPECT_EQ(Text(list->RotLeft(c.N)), c.Left) << c.N;
    EXPECT_EQ(Text(list->RotRight(c.N)), c.Right) << c.N;
  }
  // With no elements there is no length to reduce the shift by; a plain remainder would divide by
  // zero.
  EXPECT_EQ(TQuorbexArray().RotLeft(3)->GetElementCount(), 0);
}

namespace {

// Returns -1 when the left value is the larger, which puts large values first.
struct TRealDescending : IComparer<long double> {
  int32_t Compare(const long double& l, const long double& r) const override { return l > r ? -1 : l < r ? 1 : 0; }
};
struct TComplexByImaginary : IComparer<TQBC> {
  int32_t Compare(const TQBC& l, const TQBC& r) const override { return l.Im < r.Im ? -1 : l.Im > r.Im ? 1 : 0; }
};
// Answers at random: a comparer no sort may trust.
struct TCoinFlip : IComparer<const TQuorbexObject*> {
  int32_t Compare(const TQuorbexObject* const&, const TQuorbexObject* const&) const override {
    return RandomInt(3) - 1;
  }
};

std::vector<int64_t> Values(const TQuorbexArray& a) {
  std::vector<int64_t> v;
  for (int32_t i = 1; i <= a.GetElementCount(); ++i) v.push_back(a.GetElement(i)->ToInteger());
  return v;
}

}  // namespace

TEST(ListAlgorithms, SortingInItsFourForms) {
  // Null sorts before numbers and numbers before texts, by sort class; within the numbers the
  // integer 3 and the real 1.5 compare by value.
  auto mixed = List(Txt(u"b"), Int(3), Real(1.5L), std::make_unique<TQuorbexNullObject>(), Txt(u"a"));
  mixed->Sort();
  EXPECT_EQ(Text(mixed), "(, 1.5, 3, a, b)");
  EXPECT_EQ(mixed->GetCapacity(), 5);

  auto reals = List(Int(2), Real(3.5L), Int(-1));
  reals->Sort(TRealDescending());
  EXPECT_EQ(Text(reals), "(3.5, 2, \u22121)");
  // (Test texts of one character would convert like their only character, endlessly: use two.)
  auto withText = List(Int(2), Txt(u"xy"));
  // The text has no real value, so the sort fails. The next line holds it to leaving the list as
  // it was, which converting every element before moving one achieves.
  EXPECT_OBJ_ERROR(withText->Sort(TRealDescending()), "Object isn't a real number.");
  EXPECT_EQ(Text(withText), "(2, xy)");

  auto complexes = List(std::make_unique<TQuorbexComplexNumber>(TQBC{0, 2}), Int(5),
                        std::make_unique<TQuorbexComplexNumber>(TQBC{1, -1}));
  complexes->Sort(TComplexByImaginary());
  EXPECT_EQ(complexes->GetElement(1)->ToComplexNumber().Im, -1);
  EXPECT_EQ(complexes->GetElement(2)->ToInteger(), 5);
  EXPECT_OBJ_ERROR(List(Int(1), Txt(u"xy"))->Sort(TComplexByImaginary()), "Object isn't a complex number.");

  TQBOComparer byValue;
  auto ints = Ints({5, 3, 9, 1});
  ints->Sort(byValue);
  EXPECT_EQ(Values(*ints), (std::vector<int64_t>{1, 3, 5, 9}));
}

// Lists of integers and reals sort as the general comparison of values sorts them, element for element: values
// apart, values equal within the comparison's tolerance (whose order the moves decide), duplicates, an integer
// equal to a real, values no double holds apart or at all, infinities and −0.
TEST(ListAlgorithms, NumbersSortAsTheGeneralComparisonSortsThem) {
  // The generator's sequence is fixed by the standard, so a failure reported for a round can be
  // repeated.
  std::mt19937_64 random(7);
  const auto pick = [&](uint64_t n) { return random() % n; };
  const auto value = [&]() -> TQBObjectPtr {
    const long double base = static_cast<long double>(pick(2000)) / 7 - 100;
    switch (pick(9)) {
      case 0: return Int(static_cast<int64_t>(pick(50)) - 25);
      // Steps of 1e-17 are far below a double's relative precision of about 2e-16 but above that
      // of an 80-bit long double, about 1e-19. Such values differ, yet a shortcut through double
      // would merge them.
      case 1: return Real(base * (1 + static_cast<long double>(pick(5)) * 1e-17L));
      case 2: return Real(static_cast<long double>(pick(20)));
      // 1e4000 is beyond a double's largest value near 1.8e308, and 1e-4000 in the next case is
      // beneath its smallest; narrowed to double, these would become infinity and zero.
      case 3: return Real(base * 1e4000L);
      case 4: return Real(base * 1e-4000L);
      case 5: return Real(pick(2) ? -0.0L : std::numeric_limits<long double>::infinity());
      case 6: return Real(1 + static_cast<long double>(pick(4)) * 0x1p-60L);
      default: return Real(base);
    }
  };
  // Values apart spread evenly, or crowded at one end with a few far off (most in a few of the sort's buckets).
  const auto apartValue = [&](bool ACrowded) -> TQBObjectPtr {
    if (!ACrowded) return Real(static_cast<long double>(random()) / 3 - 1e18L);
    if (pick(50) == 0) return Int(static_cast<int64_t>(random() >> 1));
    // The powers run from 1 to about 1e43, but half lie below about 5e21. Buckets of equal width
    // over the whole range would put most of them in the first few.
    return Real(std::pow(1.001L, static_cast<long double>(pick(100000))));
  };
  for (int round = 0; round < 600; ++round) {
    // Mostly lists with no two nearly equal values, which sort by the plain order.
    const bool apart = round % 3 != 0;
    auto list = std::make_unique<TQuorbexArray>();
    const int n = 1 + static_cast<int>(pick(apart ? 300 : 60));
    for (int i = 0; i < n; ++i) {
      list->Add(apart ? apartValue(round % 3 == 2) : value());
      // A display format of its own, which a copy keeps.
      static_cast<TQuorbexNumericEntity&>(*list->GetElement(-1)).SetNumDigits(static_cast<int32_t>(pick(3)));
    }
    // The clone must be made first, while all three sorts still start from the same order;
    // otherwise ties could end up different for no fault of the sort. SortedPlainNumbers comes
    // next, as it reads the list that Sort then rearranges. Clone returns the base pointer, so
    // ownership is released and taken up at once under the list type.
    auto general = std::unique_ptr<TQuorbexArray>(static_cast<TQuorbexArray*>(list->Clone().release()));
    const std::unique_ptr<TQuorbexArray> copied = list->SortedPlainNumbers();
    list->Sort();
    general->Sort(TQBOComparer());
    ASSERT_EQ(list->GetElementCount(), general->GetElementCount());
    ASSERT_TRUE(copied);
    ASSERT_EQ(copied->GetElementCount(), n);
    for (int i = 1; i <= n; ++i) {
      const TQuorbexObject* a = list->GetElement(i);
      const TQuorbexObject* b = general->GetElement(i);
      const TQuorbexObject* c = copied->GetElement(i);
      ASSERT_EQ(a->QBOClassType(), b->QBOClassType()) << "round " << round << ", element " << i;
      ASSERT_EQ(c->QBOClassType(), b->QBOClassType()) << "round " << round << ", element " << i;
      const long double x = a->ToRealNumber(), y = b->ToRealNumber(), z = c->ToRealNumber();
      // Ten bytes hold the value of an 80-bit long double; the rest is padding with no fixed
      // content. Comparing bytes rather than using == also tells -0 from 0.
      ASSERT_EQ(std::memcmp(&x, &y, 10), 0) << "round " << round << ", element " << i << ": " << Text(*a)
                                             << " against " << Text(*b);
      ASSERT_EQ(std::memcmp(&z, &y, 10), 0) << "round " << round << ", element " << i << ": copied " << Text(*c)
                                             << " against " << Text(*b);
      // Format codes can tell equal numbers apart, so this checks the order of ties and not just
      // the order of values.
      ASSERT_EQ(static_cast<const TQuorbexNumericEntity&>(*c).GetFormatCode(),
                static_cast<const TQuorbexNumericEntity&>(*b).GetFormatCode());
    }
  }
  // Any other element leaves the copy to the caller.
  EXPECT_FALSE(List(Int(2), Txt(u"a"), Real(1))->SortedPlainNumbers());
  // An empty list gives an empty list, not the null pointer that leaves the sorting to the caller.
  EXPECT_EQ(Text(*std::make_unique<TQuorbexArray>()->SortedPlainNumbers()), "()");
}

// Short lists of integers, which the sorted copy takes apart from the others: duplicates, negatives, integers at
// the bound below which two apart by one are never equal and beyond it, a format of an element's own, a real among
// them; each as the general comparison sorts it.
TEST(ListAlgorithms, ShortIntegerListsSortAsTheGeneralComparisonSortsThem) {
  std::mt19937_64 random(11);
  const auto pick = [&](uint64_t n) { return random() % n; };
  const int64_t bound = int64_t(1) << 40;
  for (int round = 0; round < 400; ++round) {
    auto list = std::make_unique<TQuorbexArray>();
    const int n = 1 + static_cast<int>(pick(18));
    for (int i = 0; i < n; ++i) {
      switch (pick(12)) {
        case 0: list->Add(Int(bound - static_cast<int64_t>(pick(3)))); break;
        case 1: list->Add(Int(-bound + static_cast<int64_t>(pick(3)))); break;
        case 2: list->Add(Int(INT64_MAX - static_cast<int64_t>(pick(2)))); break;
        case 3: list->Add(Real(static_cast<long double>(pick(7)))); break;
        case 4:
          list->Add(Int(static_cast<int64_t>(pick(5))));
          static_cast<TQuorbexNumericEntity&>(*list->GetElement(-1)).SetNumDigits(2);
          break;
        default: list->Add(Int(static_cast<int64_t>(pick(9)) - 4));
      }
    }
    auto general = std::unique_ptr<TQuorbexArray>(static_cast<TQuorbexArray*>(list->Clone().release()));
    general->Sort(TQBOComparer());
    const std::unique_ptr<TQuorbexArray> copied = list->SortedPlainNumbers();
    ASSERT_TRUE(copied);
    ASSERT_EQ(copied->GetElementCount(), n);
    for (int i = 1; i <= n; ++i) {
      const TQuorbexObject* b = general->GetElement(i);
      const TQuorbexObject* c = copied->GetElement(i);
      ASSERT_EQ(c->QBOClassType(), b->QBOClassType()) << "round " << round << ", element " << i;
      ASSERT_TRUE(c->Equals(b)) << "round " << round << ", element " << i << ": " << Text(*c) << " against "
                                << Text(*b);
      ASSERT_EQ(static_cast<const TQuorbexNumericEntity&>(*c).GetFormatCode(),
                static_cast<const TQuorbexNumericEntity&>(*b).GetFormatCode());
    }
  }
}

// Lists of texts likewise: letters that differ in case only, prefixes, units beyond ASCII, texts alike in their
// first four units.
TEST(ListAlgorithms, TextsSortAsTheGeneralComparisonSortsThem) {
  std::mt19937_64 random(11);
  const char16_t units[] = u"aAbBzZ0é\u00C9ß";
  for (int round = 0; round < 200; ++round) {
    auto list = std::make_unique<TQuorbexArray>();
    const int n = 1 + static_cast<int>(random() % 80);
    for (int i = 0; i < n; ++i) {
      String text;
      // The array includes the terminating zero, hence size minus one. Lengths run from 0 to 6, so
      // empty texts and texts that share their first four units can both occur.
      for (uint64_t k = random() % 7; k > 0; --k) text += units[random() % (std::size(units) - 1)];
      list->Add(std::make_unique<TQuorbexString>(text));
    }
    auto general = std::unique_ptr<TQuorbexArray>(static_cast<TQuorbexArray*>(list->Clone().release()));
    list->Sort();
    general->Sort(TQBOComparer());
    for (int i = 1; i <= n; ++i)
      ASSERT_EQ(list->GetElement(i)->ToString(), general->GetElement(i)->ToString()) << "round " << round;
  }
  // Equal texts that show differently (display limits of their own) come in the order the general sort's moves
  // give them.
  const auto limited = [] {
    auto list = std::make_unique<TQuorbexArray>();
    // The three texts a are equal, and their limits 1, 2 and 3 serve as name tags; the loop above
    // compares text alone and could not see them swapped.
    const std::pair<const char16_t*, int32_t> texts[] = {{u"b", 0}, {u"a", 1}, {u"a", 2}, {u"a", 3}};
    for (const auto& [text, limit] : texts) {
      list->Add(std::make_unique<TQuorbexString>(String(text)));
      list->GetElement(-1)->SetMaxLen(limit);
    }
    return list;
  };
  const auto limits = [](const TQuorbexArray& AList) {
    std::vector<int32_t> v;
    for (int i = 1; i <= AList.GetElementCount(); ++i) v.push_back(AList.GetElement(i)->GetMaxLen());
    return v;
  };
  auto plain = limited(), general = limited();
  plain->Sort();
  general->Sort(TQBOComparer());
  EXPECT_EQ(limits(*plain), limits(*general));
}

// Lists of small integer tuples likewise: counts that differ, equal tuples told apart by their format codes,
// integers at the bound where the general comparison takes over, and a tuple of some other element.
TEST(ListAlgorithms, IntegerTuplesSortAsTheGeneralComparisonSortsThem) {
  std::mt19937_64 random(13);
  // The first two have an absolute value of 10¹⁶ − 1 and the last two lie beyond it, so the rounds
  // that draw from here can meet both sides of the bound.
  const int64_t bounds[] = {9'999'999'999'999'999, -9'999'999'999'999'999, 10'000'000'000'000'000, INT64_MIN};
  for (int round = 0; round < 300; ++round) {
    auto list = std::make_unique<TQuorbexArray>();
    const int n = 2 + static_cast<int>(random() % 60);
    for (int i = 0; i < n; ++i) {
      auto tuple = std::make_unique<TQuorbexArray>();
      // One round in four mixes lengths from 1 to 5, so the number of elements takes part in the
      // comparison; the other rounds use pairs.
      const int count = round % 4 == 0 ? 1 + static_cast<int>(random() % 5) : 2;
      for (int j = 0; j < count; ++j) {
        const uint64_t r = random() % 40;
        if (round % 10 == 1 && r == 0)
          tuple->Add(Int(bounds[random() % 4]));
        else if (round % 10 == 2 && r == 0)
          tuple->Add(Real(static_cast<long double>(random() % 4)));
        else
          tuple->Add(Int(static_cast<int64_t>(random() % 6) - 2));
      }
      // The original place, shown by a display code the comparison does not read; an element limit a copy keeps.
      if (count > 0) static_cast<TQuorbexNumericEntity&>(*tuple->GetElement(1)).SetMinLength(i);
      if (count > 1) static_cast<TQuorbexNumericEntity&>(*tuple->GetElement(2)).SetNumDigits(i % 3);
      tuple->SetMaxLen(i % 2 == 0 ? 0 : 100 + i);
      list->Add(std::move(tuple));
    }
    list->SetMaxLen(round % 2 == 0 ? 0 : 1000);
    // The sorted list made from the kept one without its copy (for tuples of small integers alone) is the copy's.
    const std::unique_ptr<TQuorbexArray> made = list->SortedSmallIntegerTuples();
    // A result is required where every tuple is a pair of integers between -2 and 3; in the other
    // rounds null is a valid answer, and the checks on made are then skipped.
    if (round % 4 != 0 && round % 10 != 1 && round % 10 != 2) {
      ASSERT_TRUE(made) << "round " << round;
    }
    auto general = std::unique_ptr<TQuorbexArray>(static_cast<TQuorbexArray*>(list->Clone().release()));
    list->Sort();
    general->Sort(TQBOComparer());
    if (made) {
      ASSERT_EQ(made->GetMaxLen(), general->GetMaxLen());
    }
    for (int i = 1; i <= n; ++i) {
      const TQuorbexObject* a = list->GetElement(i)->GetElement(1);
      const TQuorbexObject* b = general->GetElement(i)->GetElement(1);
      ASSERT_EQ(Text(*list->GetElement(i)), Text(*general->GetElement(i))) << "round " << round << ", element " << i;
      // The text above shows the values; the format code of the first element shows the original
      // place i set by SetMinLength, so two equal tuples in swapped order would fail here.
      ASSERT_EQ(static_cast<const TQuorbexNumericEntity&>(*a).GetFormatCode(),
                static_cast<const TQuorbexNumericEntity&>(*b).GetFormatCode()) << "round " << round;
      if (!made) continue;
      const TQuorbexObject* tuple = made->GetElement(i);
      ASSERT_EQ(Text(*tuple), Text(*general->GetElement(i))) << "round " << round << ", element " << i;
      ASSERT_EQ(tuple->GetMaxLen(), general->GetElement(i)->GetMaxLen());
      for (int j = 1; j <= tuple->GetElementCount(); ++j)
        ASSERT_EQ(static_cast<const TQuorbexNumericEntity&>(*tuple->GetElement(j)).GetFormatCode(),
                  static_cast<const TQuorbexNumericEntity&>(*general->GetElement(i)->GetElement(j)).GetFormatCode())
            << "round " << round << ", element " << i;
    }
  }
  // Any other list leaves the copy to the caller.
  EXPECT_FALSE(List(List(Int(1), Int(2)), Int(3))->SortedSmallIntegerTuples());
  // Refused for its inner text, while the list on the line above is refused for an element that is
  // no tuple.
  EXPECT_FALSE(List(List(Int(1), Txt(u"a")), List(Int(3)))->SortedSmallIntegerTuples());
}

// Tuples of one length with no format, whose equal ones are alike: of one to four integers, in ranges small
// enough to sort by one packed key, ranges that together pass 64 bits, negative values and many ties; the list and
// its sorted copy as the general comparison sorts them.
TEST(ListAlgorithms, PlainIntegerTuplesSortAsTheGeneralComparisonSortsThem) {
  std::mt19937_64 random(29);
  // A span s covers 2s + 1 values. For 3 that is 7 values or 3 bits, so four fields take 12 bits;
  // for 2³¹ it is 33 bits, so two fields already need 66 and no longer fit one 64-bit key.
  const int64_t spans[] = {3, 1000, int64_t(1) << 31, 9'999'999'999'999'999};
  for (int round = 0; round < 200; ++round) {
    const int count = 1 + round % 4;
    const int64_t span = spans[(round / 4) % 4];
    const int n = 2 + static_cast<int>(random() % 300);
    auto list = std::make_unique<TQuorbexArray>();
    for (int i = 0; i < n; ++i) {
      auto tuple = std::make_unique<TQuorbexArray>();
      for (int j = 0; j < count; ++j)
        tuple->Add(Int(static_cast<int64_t>(random() % static_cast<uint64_t>(2 * span + 1)) - span));
      list->Add(std::move(tuple));
    }
    const std::unique_ptr<TQuorbexArray> made = list->SortedSmallIntegerTuples();
    ASSERT_TRUE(made) << "round " << round;
    auto general = std::unique_ptr<TQuorbexArray>(static_cast<TQuorbexArray*>(list->Clone().release()));
    list->Sort();
    general->Sort(TQBOComparer());
    EXPECT_EQ(Text(*list), Text(*general)) << "round " << round;
    // Text is enough here: tuples that print alike also have the same default formats, so swapping
    // them changes nothing.
    EXPECT_EQ(Text(*made), Text(*general)) << "round " << round;
  }
}

TEST(ListAlgorithms, SortsStayInsideTheListWhateverTheComparerAnswers) {
  for (int round = 0; round < 20; ++round) {
    auto list = std::make_unique<TQuorbexArray>();
    // A random comparer gives no order to check, so what is left is that no element is lost or
    // doubled: 200 elements over 17 values must come back as the same multiset after both sorts
    // have run.
    for (int i = 0; i < 200; ++i) list->Add(Int(i % 17));
    list->SafeSort(TCoinFlip());
    list->Sort(TCoinFlip());
    std::vector<int64_t> v = Values(*list);
    std::sort(v.begin(), v.end());
    std::vector<int64_t> expected;
    for (int i = 0; i < 200; ++i) expected.push_back(i % 17);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(v, expected);
  }
}

TEST(ListAlgorithms, SortingSortedAndConstantListsStaysFast) {
  auto sorted = std::make_unique<TQuorbexArray>();
  auto constant = std::make_unique<TQuorbexArray>();
  for (int i = 0; i < 50000; ++i) {
    sorted->Add(Int(i));
    constant->Add(Int(7));
  }
  sorted->Sort();
  // A sort that picks its pivot badly compares nearly every pair on such input, about 50000² / 2 =
  // 1.25 billion comparisons. No time is measured, so a regression would show as a slow test, not
  // a failed one.
  constant->Sort();
  EXPECT_EQ(sorted->GetElement(-1)->ToInteger(), 49999);
  auto safe = Ints({4, 2, 3, 1});
  safe->SafeSort(TQBOComparer());
  EXPECT_EQ(Values(*safe), (std::vector<int64_t>{1, 2, 3, 4}));
}

TEST(ListAlgorithms, ShuffleAndReverse) {
  auto list = Ints({1, 2, 3, 4, 5, 6, 7, 8});
  list->Reverse();
  EXPECT_EQ(Values(*list), (std::vector<int64_t>{8, 7, 6, 5, 4, 3, 2, 1}));
  // The new order is random, so the test sorts the values again and checks that the same eight are
  // there.
  list->Shuffle();
  std::vector<int64_t> v = Values(*list);
  std::sort(v.begin(), v.end());
  EXPECT_EQ(v, (std::vector<int64_t>{1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(list->GetCapacity(), 8);
}

TEST(ListAlgorithms, MatrixConversions) {
  const TRealMatrix m = List(Ints({1, 2}), Ints({3, 4}))->ToRealMatrix();
  ASSERT_EQ(m.Rows(), 2);
  ASSERT_EQ(m.Cols(), 2);
  EXPECT_EQ(m(0, 1), 2);
  EXPECT_EQ(m(1, 0), 3);
  EXPECT_EQ(TQuorbexArray().ToRealMatrix().Rows(), 0);
  try {
    List(Ints({1, 2}), Ints({3}))->ToRealMatrix();
    ADD_FAILURE();
  } catch (const EQuorbexObjectException&) {
    ADD_FAILURE() << "a plain Exception was expected";
  } catch (const Exception& e) {
    EXPECT_EQ(U8(e.Message()), "Cannot convert a list which is not 2D to a matrix.");
  }
  EXPECT_OBJ_ERROR(List(List(Int(1), Txt(u"xy")))->ToRealMatrix(), "Object isn't a real number.");

  auto z = List(List(std::make_unique<TQuorbexComplexNumber>(TQBC{1, 1}), Int(2)));
  const TComplexMatrix c = z->ToComplexMatrix();
  EXPECT_EQ(c(0, 0).Im, 1);
  EXPECT_EQ(c(0, 1).Re, 2);
  EXPECT_OBJ_ERROR(z->ToRealMatrix(), "Object isn't a real number.");
  EXPECT_OBJ_ERROR(List(List(Txt(u"xy")))->ToComplexMatrix(), "Object isn't a complex number.");
}

TEST(ListAlgorithms, TablesFromTwoDimensionalLists) {
  const TQBTable t = List(List(Int(1), Txt(u"a")), List(Real(2.5L), Int(-3)))->ToTable();
  ASSERT_EQ(t.GetWidth(), 2);
  ASSERT_EQ(t.GetHeight(), 2);
  EXPECT_EQ(U8(t.GetString({1, 0})), "a");
  EXPECT_EQ(U8(t.GetString({0, 1})), "2.5");
  EXPECT_EQ(U8(t.GetString({1, 1})), "\u22123");  // the display options' minus sign
  // The empty list is 0 × 0, which no table can be.
  try {
    TQuorbexArray().ToTable();
    ADD_FAILURE();
  } catch (const ETableException& e) {
    EXPECT_EQ(U8(e.Message()), "Invalid table size 0\u00D70.");
  }
  // Not two-dimensional: the protocol's one column of plain texts.
  const TQBTable column = List(Int(1), Ints({2, 3}))->ToTable();
  // The number 1 is no row, so each element becomes one cell and the inner list is written as a
  // single text.
  EXPECT_EQ(column.GetWidth(), 1);
  EXPECT_EQ(column.GetHeight(), 2);
}

TEST(ListAlgorithms, IntegerListsPrintSideBySide) {
  // Two blanks separate the columns; a single real in the list, as in the next case, switches to
  // one element per line.
  EXPECT_EQ(U8(Ints({1, 22, 3})->ExplainedOutput(DefaultFormatOptions)), "1  22  3\r\n\r\n");
  EXPECT_EQ(U8(List(Int(1), Real(2.5L))->ExplainedOutput(DefaultFormatOptions)), "1\r\n2.5");
  auto many = std::make_unique<TQuorbexArray>();
  for (int i = 0; i < 150; ++i) many->Add(Int(i));
  const String out = many->ExplainedOutput(DefaultFormatOptions);
  EXPECT_EQ(out.back(), u'\u2026');
  EXPECT_NE(out.find(u"\r\n"), String::npos);  // wider than 80 columns: several bands
}

TEST(ListAlgorithms, SmallVectorsAndMatricesPrintSideBySide) {
  // Both blocks are two lines high, so neither needs centring and their lines pair up directly.
  auto pair = List(NewRealVector({1, 2}), NewRealMatrix({{3, 4}, {5, 6}}));
  EXPECT_EQ(U8(pair->ExplainedOutput(DefaultFormatOptions)),
            " \u239B1\u239E  \u239B3  4\u239E\r\ne\u239D2\u23A0  \u239D5  6\u23A0\r\n\r\n");
  // A matrix wider than 18 columns, or a vector and a number, fall back to the list's own lines.
  auto wide = List(NewRealMatrix(TRealMatrix(TMatrixSize(1, 19), 0)));
  EXPECT_EQ(wide->ExplainedOutput(DefaultFormatOptions), wide->GetAsMultilineText(DefaultFormatOptions));
  auto mixed = List(NewRealVector({1, 2}), Int(3));
  EXPECT_EQ(mixed->ExplainedOutput(DefaultFormatOptions), mixed->GetAsMultilineText(DefaultFormatOptions));
}
