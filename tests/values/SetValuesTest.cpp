// Set values: numeric normalisation when adding, membership, the set algebra, products, texts and refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <set>
#include <thread>

#include "QBNumberValues.h"
#include "QBSetValues.h"
#include "TestValues.h"

namespace {

// The helpers return owning pointers, which AddElement takes over whether or not it keeps the
// element.
TQBObjectPtr Int(int64_t v) { return std::make_unique<TQuorbexInteger>(v); }
TQBObjectPtr Real(long double v) { return std::make_unique<TQuorbexRealNumber>(v); }
TQBObjectPtr Rat(int64_t n, int64_t d) { return std::make_unique<TQuorbexRationalNumber>(TRationalNumber(n, d)); }
std::string Text(const TQuorbexObject& o, const TFormatOptions& opt = DefaultFormatOptions) {
  return U8(o.GetAsSingleLineText(opt));
}

// Adds the values from left to right, so the first argument becomes element 1. The results of
// AddElement are dropped: a repeated value simply leaves the set smaller than the argument list.
template <class... T>
std::unique_ptr<TQuorbexSet> Set(T&&... values) {
  auto s = std::make_unique<TQuorbexSet>();
  (s->AddElement(std::forward<T>(values)), ...);
  return s;
}

// Counts destructions, to see that refused elements are freed.
struct TCounted : public TQuorbexInteger {
  // Shared by all instances, so a test that reads it must set it to zero first.
  static inline int Freed = 0;
  using TQuorbexInteger::TQuorbexInteger;
  ~TCounted() override { ++Freed; }
};

}  // namespace

TEST(SetValue, WholeRealsAndComplexNumbersBecomeIntegers) {
  auto s = Set(Int(2));
  // AddElement tells whether the element went in; 2.0 meets the integer 2 and is refused.
  EXPECT_FALSE(s->AddElement(Real(2.0L)));
  EXPECT_EQ(s->Cardinality(), 1);
  auto r = Set(Real(2.0L));
  // The real is stored as an integer object, not merely compared as one. Elements are numbered
  // from 1.
  EXPECT_TRUE(r->GetElement(1)->Is<TQuorbexInteger>());
  // A complex number is turned into an integer only if its imaginary part is zero, as in 3 + 0i
  // here; 5 + 1i is told apart from 5 further down.
  auto z = Set(std::make_unique<TQuorbexComplexNumber>(TQBC{3, 0}));
  EXPECT_TRUE(z->GetElement(1)->Is<TQuorbexInteger>());
  EXPECT_FALSE(z->AddElement(Int(3)));
  // Non-integral numbers meet across classes in the linear search.
  auto half = Set(Rat(1, 2));
  EXPECT_FALSE(half->AddElement(Real(0.5L)));
  EXPECT_TRUE(half->AddElement(Real(0.25L)));
  EXPECT_EQ(half->Cardinality(), 2);
}

TEST(SetValue, RefusedElementsAreFreed) {
  TCounted::Freed = 0;
  auto s = Set(Int(7));
  // The set already holds 7, so the duplicate is destroyed by the time the statement ends.
  EXPECT_FALSE(s->AddElement(std::make_unique<TCounted>(7)));
  EXPECT_EQ(TCounted::Freed, 1);
  // An element has to be hashed on its way in, and sets refuse to be hashed, so a set cannot hold
  // another set. The failed call leaves the one element as it was.
  EXPECT_OBJ_ERROR(s->AddElement(std::make_unique<TQuorbexSet>()), "Sets have no default hasher.");
  EXPECT_EQ(s->Cardinality(), 1);
}

TEST(SetValue, EqualityIgnoresOrder) {
  EXPECT_TRUE(Set(Int(1), Int(2))->Equals(Set(Int(2), Int(1)).get()));
  EXPECT_FALSE(Set(Int(1))->Equals(Set(Int(1), Int(2)).get()));
  // Both directions are tried, because a check that only looked for the left elements in the right
  // set would miss a surplus on one side.
  EXPECT_FALSE(Set(Int(1), Int(2))->Equals(Set(Int(1)).get()));
  EXPECT_FALSE(Set(Int(1))->Equals(List(Int(1)).get()));
  // The real became an integer when it was added, so both sets hold the same element.
  EXPECT_TRUE(Set(Real(1.0L))->Equals(Set(Int(1)).get()));
}

TEST(SetValue, NoOrderNoHashNoTolerance) {
  auto a = Set(Int(1));
  auto b = Set(Int(2));
  EXPECT_OBJ_ERROR(CompareObjects(a.get(), b.get()), "Sets have no default order.");
  EXPECT_OBJ_ERROR(a->GetHashCode(), "Sets have no default hasher.");
  // The refusal does not depend on the tolerance: even zero is turned down.
  EXPECT_OBJ_ERROR(SameObjects(a.get(), b.get(), 0), "Sets cannot be compared with epsilons.");
}

TEST(SetValue, SubsetsAndAlgebra) {
  auto a = Set(Int(1), Int(2), Int(3));
  auto b = Set(Int(2), Int(3), Int(4));
  auto c = Set(Int(3), Int(2));
  EXPECT_TRUE(c->Subset(*a));
  EXPECT_TRUE(c->ProperSubset(*a));
  // A set is a subset of itself, but a proper subset must lack at least one element of the other.
  EXPECT_TRUE(a->Subset(*a));
  EXPECT_FALSE(a->ProperSubset(*a));
  EXPECT_FALSE(a->Subset(*b));
  EXPECT_EQ(Text(*a->Union(*b)), "{1, 2, 3, 4}");
  EXPECT_EQ(Text(*a->Intersection(*b)), "{2, 3}");
  EXPECT_EQ(Text(*a->Difference(*b)), "{1}");
  // The left operand's own elements come first, then the right's: 1 from a, 4 from b.
  EXPECT_EQ(Text(*a->SymmetricDifference(*b)), "{1, 4}");
  // The operations build new sets and leave their operands alone.
  EXPECT_EQ(a->Cardinality(), 3);
}

TEST(SetValue, MembershipMatchesNumbersOfOtherClasses) {
  auto s = Set(Rat(1, 2), List(Int(1), Int(2)));
  EXPECT_TRUE(TQuorbexSet::ElementOf(*Real(0.5L), *s));
  // Equality across classes reaches into lists: the 1.0 of the sought list matches the integer 1
  // of the stored one.
  EXPECT_TRUE(TQuorbexSet::ElementOf(*List(Real(1.0L), Int(2)), *s));
  EXPECT_FALSE(TQuorbexSet::ElementOf(*Real(0.75L), *s));
}

// An integer against sets of integers alone (the hash answers) and beside other classes (the search answers).
TEST(SetValue, IntegerMembership) {
  // The 2.0 is normalised on entry, so this set still consists of integers alone.
  auto ints = Set(Int(7), Int(-3), Int(1), Real(2.0L));
  EXPECT_TRUE(TQuorbexSet::ElementOf(*Int(2), *ints));
  EXPECT_TRUE(TQuorbexSet::ElementOf(*Int(-3), *ints));
  EXPECT_FALSE(TQuorbexSet::ElementOf(*Int(3), *ints));
  EXPECT_TRUE(TQuorbexSet::ElementOf(*Real(7.0L), *ints));
  // The text 5, the fraction 5/2 and the list holding 5 all resemble the integer 5, yet none
  // equals it.
  auto mixed = Set(Txt(u"5"), Rat(5, 2), Int(4), List(Int(5)));
  EXPECT_TRUE(TQuorbexSet::ElementOf(*Int(4), *mixed));
  EXPECT_FALSE(TQuorbexSet::ElementOf(*Int(5), *mixed));
  auto two = Set(Rat(4, 2));
  EXPECT_TRUE(TQuorbexSet::ElementOf(*Int(2), *two));
  // Clearing must also empty the data used for lookups, or the old 2 would still be found after 9
  // is added.
  two->Clear();
  two->AddElement(Int(9));
  EXPECT_TRUE(TQuorbexSet::ElementOf(*Int(9), *two));
  EXPECT_FALSE(TQuorbexSet::ElementOf(*Int(2), *two));
  EXPECT_TRUE(TQuorbexSet::ElementOf(*Int(9), *ints->Union(*two)));
}

TEST(SetValue, CartesianProducts) {
  auto numbers = Set(Int(1), Int(2));
  auto letter = Set(Txt(u"a"));
  // Each element of a product is a tuple with one component from each factor. With several factors
  // the first varies fastest, as the next text shows.
  EXPECT_EQ(Text(*numbers->CartesianProduct(*letter)), "{(1, a), (2, a)}");
  EXPECT_EQ(numbers->CartesianProduct(TQuorbexSet())->Cardinality(), 0);
  auto letters = Set(Txt(u"a"), Txt(u"b"));
  EXPECT_EQ(Text(*TQuorbexSet::CartesianProduct({numbers.get(), letters.get()})),
            "{(1, a), (2, a), (1, b), (2, b)}");
  // The product of no sets is the empty set here, not a set holding one empty tuple. The vector
  // type is spelled out because a bare pair of braces would fit other overloads too.
  EXPECT_EQ(TQuorbexSet::CartesianProduct(std::vector<const TQuorbexSet*>{})->Cardinality(), 0);
  // A number asks for the power of the set: 2 elements in 3 places give 2 * 2 * 2 = 8 triples. A
  // power of zero is refused.
  EXPECT_EQ(numbers->CartesianProduct(3)->Cardinality(), 8);
  EXPECT_INVARGS_ERROR(numbers->CartesianProduct(0), "Invalid function arguments.");
  auto big = std::make_unique<TQuorbexSet>();
  // 10001 elements squared would be 100,020,001 pairs, which the product refuses to build.
  for (int i = 0; i < 10001; ++i) big->AddElement(Int(i));
  EXPECT_INVARGS_ERROR(big->CartesianProduct(2), "Invalid function arguments.");
}

TEST(SetValue, Texts) {
  TQuorbexSet empty;
  EXPECT_EQ(Text(empty), "\u2205");
  TFormatOptions noSymbol = DefaultFormatOptions;
  // Without a symbol the text falls back on a pair of braces.
  noSymbol.Sets.EmptySetSymbol.clear();
  EXPECT_EQ(Text(empty, noSymbol), "{}");
  auto s = Set(Int(1), Int(2), Int(3));
  TFormatOptions two = DefaultFormatOptions;
  // The limit counts elements, not characters: two are written, and the ellipsis stands for the
  // rest.
  two.Sets.MaxLen = 2;
  EXPECT_EQ(Text(*s, two), "{1, 2, \u2026}");
  EXPECT_EQ(U8(s->ToString()), "{1, 2, 3}");
  EXPECT_EQ(U8(empty.ToSpeech()), "Empty set.");
  EXPECT_EQ(U8(Set(Int(5))->ToSpeech()), "Singleton set: 5.");
  EXPECT_EQ(U8(Set(Int(5), Int(6))->ToSpeech()), "Begin set of size 2.\r\nElement: 5.\r\nElement: 6.\r\nEnd set.");
}

TEST(SetValue, ConversionsAndAccess) {
  // Any value converts to a set: containers by their values, scalars as the only element.
  auto fromList = List(Int(1), Real(1.0L), Int(2))->ToSet();
  EXPECT_EQ(fromList->Cardinality(), 2);
  // A text is a container of characters, and its second a is dropped as a duplicate.
  EXPECT_EQ(Txt(u"abca")->ToSet()->Cardinality(), 3);
  EXPECT_EQ(Int(4)->ToSet()->Cardinality(), 1);
  // The constructor follows the same rule as ToSet, for a list and for a scalar.
  EXPECT_EQ(TQuorbexSet(*List(Int(1), Int(1))).Cardinality(), 1);
  EXPECT_EQ(TQuorbexSet(*Int(9)).Cardinality(), 1);

  auto s = Set(Int(1), Int(2));
  // Negative indices count from the end, so -1 is the last element.
  EXPECT_EQ(s->GetElement(-1)->ToInteger(), 2);
  EXPECT_OBJ_ERROR(s->GetElement(3), "Index 3 out of bounds.");
  EXPECT_EQ(s->ToArray().size(), 2u);
  // The array holds the set's own objects rather than copies. It counts from 0 where GetElement
  // counts from 1.
  EXPECT_EQ(s->ToArray()[0], s->GetElement(1));
  // The size is the sum over the elements, with nothing added for the set itself.
  EXPECT_EQ(s->GetMemorySize(), Int(1)->GetMemorySize() * 2);
  EXPECT_FALSE(TQuorbexSet().ToBoolean());
  EXPECT_EQ(U8(s->GetTypeName()), "set");
  EXPECT_TRUE(s->IsObjectContainer());
  EXPECT_FALSE(s->IsOrderedContainer());
  auto copy = s->Clone();
  EXPECT_TRUE(copy->Equals(s.get()));
}

TEST(SetValue, GenericAlgorithmsSeeAnUnorderedContainer) {
  auto s = Set(Int(1), Int(2), Int(3));
  // Positions of a value make sense only in an ordered container, so this is refused, while Filter
  // works and gives back a set.
  EXPECT_OBJ_ERROR(s->IndicesOfValue(*Int(1)), "Object type \"set\" is not a suitable container.");
  const TQBObjectPtr odd = s->Filter([](const TQuorbexObject& v) { return v.ToInteger() % 2 == 1; });
  ASSERT_TRUE(odd->Is<TQuorbexSet>());
  EXPECT_EQ(Text(*odd), "{1, 3}");
}

namespace {

// Equal in value to a plain integer but different in its text, so a test can see whether the
// format survived.
TQBObjectPtr Hex(int64_t v) {
  auto i = std::make_unique<TQuorbexInteger>(v);
  i->SetNumberBase(16);
  return i;
}

}  // namespace

// Integers are kept as their values until an element is asked for; one with a format of its own keeps it through
// the algebra and copies, and the objects handed out stay the same.
TEST(SetValue, IntegersKeepTheirFormatsAndObjects) {
  auto a = Set(Hex(255), Int(1), Int(2));
  auto b = Set(Int(2), Hex(255), Int(3));
  // Taken from a lone value, so the test does not depend on how base 16 is written.
  const std::string hex = Text(*Hex(255));
  EXPECT_EQ(Text(*a->Union(*b)), "{" + hex + ", 1, 2, 3}");
  // The left operand sets the order: b's 2, 255 and 3 come first, then the 1 that only a has.
  EXPECT_EQ(Text(*b->Union(*a)), "{2, " + hex + ", 3, 1}");
  EXPECT_EQ(Text(*b->Intersection(*a)), "{2, " + hex + "}");
  EXPECT_EQ(Text(*a->Difference(*b)), "{1}");
  EXPECT_EQ(Text(*a->Clone()), Text(*a));
  // The object made for a plain integer is kept, so asking twice gives the same pointer.
  EXPECT_EQ(a->GetElement(2), a->GetElement(2));
  EXPECT_EQ(a->GetElement(2)->ToInteger(), 1);
  EXPECT_TRUE(a->GetElement(2)->Is<TQuorbexInteger>());
  EXPECT_EQ(a->ToArray()[2], a->GetElement(3));
}

// Numbers of other classes equal to an integer meet it in the index: in the algebra, in equality and, above the
// size where membership trusts the index alone, in membership.
TEST(SetValue, IntegralNumbersOfOtherClassesMeetIntegers) {
  auto two = Set(Rat(4, 2));
  // The fraction 4/2 has the value 2 and must merge with the integer from either side of the
  // operation.
  EXPECT_EQ(two->Union(*Set(Int(2)))->Cardinality(), 1);
  EXPECT_EQ(Set(Int(2))->Union(*two)->Cardinality(), 1);
  EXPECT_EQ(Set(Int(2))->Intersection(*two)->Cardinality(), 1);
  EXPECT_EQ(Set(Int(2), Int(3))->Difference(*two)->Cardinality(), 1);
  EXPECT_TRUE(two->Equals(Set(Int(2)).get()));
  TCounted::Freed = 0;
  // The class derived from the integer class stands for an element that is not a plain integer,
  // though its value is 7.
  auto counted = Set(std::make_unique<TCounted>(7));
  EXPECT_EQ(counted->Union(*Set(Int(7)))->Cardinality(), 1);
  EXPECT_EQ(Set(Int(7))->Union(*counted)->Cardinality(), 1);
  auto big = std::make_unique<TQuorbexSet>();
  for (int i = 0; i < 10001; ++i) big->AddElement(Int(i));
  EXPECT_TRUE(TQuorbexSet::ElementOf(*Real(5000.0L), *big));
  // Negative zero must find the integer 0.
  EXPECT_TRUE(TQuorbexSet::ElementOf(*std::make_unique<TQuorbexComplexNumber>(TQBC{-0.0L, 0}), *big));
  EXPECT_TRUE(TQuorbexSet::ElementOf(*Rat(10000, 1), *big));
  EXPECT_FALSE(TQuorbexSet::ElementOf(*Real(5000.5L), *big));
  // The real part 5 is in the set, but the imaginary part 1 rules out a match.
  EXPECT_FALSE(TQuorbexSet::ElementOf(*std::make_unique<TQuorbexComplexNumber>(TQBC{5, 1}), *big));
  // Far beyond the 64-bit range, so it must be answered without being converted to an integer.
  EXPECT_FALSE(TQuorbexSet::ElementOf(*Real(1e30L), *big));
  EXPECT_FALSE(big->AddElement(Real(77.0L)));
}

// Integers in strides of powers of two and at the ends of the range, present and absent, and a NaN beside them.
TEST(SetValue, MembershipOfStridesAndExtremes) {
  // With a shift of n the lowest n bits of each value are zero, so a table that placed values by
  // their low bits alone would pile them up. At 40 the largest magnitude is 1500 * 2^40, still
  // well inside 64 bits.
  for (const int shift : {0, 1, 11, 12, 31, 32, 40}) {
    auto s = std::make_unique<TQuorbexSet>();
    for (int64_t k = -1500; k < 1500; ++k) s->AddElement(Int(k * (int64_t{1} << shift)));
    EXPECT_EQ(s->Cardinality(), 3000);
    // The probes start below the stored range and run past its end, so absent values are tried on
    // both sides.
    for (int64_t k = -1600; k < 1600; k += 7)
      EXPECT_EQ(TQuorbexSet::ElementOf(*Int(k * (int64_t{1} << shift)), *s), k >= -1500 && k < 1500) << shift;
    if (shift > 0) {
      // One off a multiple of the stride, hence absent.
      EXPECT_FALSE(TQuorbexSet::ElementOf(*Int((int64_t{1} << shift) + 1), *s));
    }
  }
  auto ends = Set(Int(INT64_MIN), Int(INT64_MAX), Int(0), Int(-1));
  // INT64_MAX is shared and INT64_MIN + 1 is new, so four elements become five; neighbours at the
  // end of the range must not be confused.
  EXPECT_EQ(ends->Union(*Set(Int(INT64_MAX), Int(INT64_MIN + 1)))->Cardinality(), 5);
  EXPECT_TRUE(TQuorbexSet::ElementOf(*Int(INT64_MIN), *ends));
  EXPECT_FALSE(TQuorbexSet::ElementOf(*Int(1), *ends));
  // A NaN equals nothing and is no integer. It is stored as it is, must not disturb the search for
  // integers, and is carried into the union once.
  auto withNaN = Set(Int(1), Real(std::numeric_limits<long double>::quiet_NaN()));
  EXPECT_EQ(withNaN->Cardinality(), 2);
  EXPECT_FALSE(TQuorbexSet::ElementOf(*Int(2), *withNaN));
  EXPECT_EQ(withNaN->Union(*Set(Int(1)))->Cardinality(), 2);
}

// The algebra of sets large enough for their searches to meet collisions: the union's elements are the first
// operand's, then the second's new ones in their order, the intersection's in the first's order, an element of
// another kind equal to an integer among them.
TEST(SetValue, LargeUnionsAndIntersectionsKeepOrderAndDistinctness) {
  auto a = std::make_unique<TQuorbexSet>(), b = std::make_unique<TQuorbexSet>();
  // The first operand holds the even numbers from 2 to 2000.
  for (int64_t k = 1; k <= 1000; ++k) a->AddElement(Int(2 * k));
  // Added ahead of the multiples of 3, so the plain 9 is refused when the loop reaches k = 3, and
  // b ends with 1000 elements.
  b->AddElement(std::make_unique<TCounted>(9));
  for (int64_t k = 1; k <= 1000; ++k) b->AddElement(Int(3 * k));
  std::vector<int64_t> unionExpected, intersectionExpected;
  for (int64_t k = 1; k <= 1000; ++k) unionExpected.push_back(2 * k);
  // New in b are its 500 odd multiples of 3 and the 167 even ones from 2004 to 3000. With the 1000
  // elements of a that makes 1667.
  for (int64_t k = 1; k <= 1000; ++k)
    if ((3 * k) % 2 != 0 || 3 * k > 2000) unionExpected.push_back(3 * k);
  // The common values are the multiples of 6 up to 2000, 333 of them.
  for (int64_t k = 1; k <= 1000; ++k)
    if ((2 * k) % 3 == 0) intersectionExpected.push_back(2 * k);
  const auto values = [](const TQuorbexSet& S) {
    std::vector<int64_t> v;
    for (int32_t i = 1; i <= S.Cardinality(); ++i) v.push_back(S.GetElement(i)->ToInteger());
    return v;
  };
  const auto u = a->Union(*b);
  ASSERT_EQ(u->Cardinality(), 1667);
  // The 9 of another class is the second operand's first element, its value met again later by 9 itself.
  std::vector<int64_t> got = values(*u);
  // Only the first operand's part is compared in order. In b the 9 stands before 3, unlike in the
  // expected list, so the rest is compared as a set below.
  EXPECT_EQ(std::vector<int64_t>(got.begin(), got.begin() + 1000),
            std::vector<int64_t>(unionExpected.begin(), unionExpected.begin() + 1000));
  EXPECT_EQ(got[1000], 9);
  EXPECT_EQ(std::count(got.begin(), got.end(), 9), 1);
  EXPECT_EQ(std::set<int64_t>(got.begin(), got.end()), std::set<int64_t>(unionExpected.begin(), unionExpected.end()));
  EXPECT_EQ(values(*a->Intersection(*b)), intersectionExpected);
  EXPECT_EQ(b->Intersection(*a)->Cardinality(), 333);
  // Present are values from a alone, from b alone and from both, such as 1998 = 6 * 333; the
  // absent ones next are divisible by neither 2 nor 3.
  for (const int64_t x : {2, 3, 9, 1998, 2997, 3000})
    EXPECT_TRUE(TQuorbexSet::ElementOf(*Int(x), *u)) << x;
  for (const int64_t x : {1, 5, 2999, 3001})
    EXPECT_FALSE(TQuorbexSet::ElementOf(*Int(x), *u)) << x;
}

// Several threads asking for the elements of one set of plain integers get the same objects.
TEST(SetValue, ElementsAskedForByThreadsAtOnce) {
  auto s = std::make_unique<TQuorbexSet>();
  for (int i = 0; i < 20000; ++i) s->AddElement(Int(i));
  std::vector<TQuorbexObject*> seen[4];
  std::vector<std::thread> threads;
  // No element has been asked for before, so the threads compete over the first request. Each
  // writes to its own vector and shares only the set.
  for (auto& v : seen) threads.emplace_back([&s, &v] { v = s->ToArray(); });
  for (auto& t : threads) t.join();
  // This compares pointers, so equal values in separately made objects would fail.
  for (const auto& v : seen) EXPECT_EQ(v, seen[0]);
  EXPECT_EQ(seen[0][19999]->ToInteger(), 19999);
}
