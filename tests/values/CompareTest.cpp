// Cross-class order by sort class, tolerant sameness, hash combining and the lookup3 byte hash.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <unordered_set>

#include "TestValues.h"

TEST(Hashing, HashIntegers) {
  EXPECT_EQ(HashIntegers({2, 5}), 23352);
  EXPECT_EQ(HashIntegers(std::vector<int32_t>{}), 17);
  // Wraps around in 32 bits instead of overflowing.
  EXPECT_EQ(HashIntegers({INT32_MAX, INT32_MAX}),
            static_cast<int32_t>((17u * 37u + uint32_t(INT32_MAX)) * 37u + uint32_t(INT32_MAX)));
}

TEST(Hashing, Lookup3Vectors) {
  EXPECT_EQ(hashlittle("", 0, 0), 0xdeadbeefu);
  EXPECT_EQ(hashlittle("", 0, 0xdeadbeef), 0xbd5b7ddeu);
  EXPECT_EQ(hashlittle("Four score and seven years ago", 30, 0), 0x17770551u);
  EXPECT_EQ(hashlittle("Four score and seven years ago", 30, 1), 0xcd628161u);
  // Every tail length hashes differently from its neighbours.
  const char text[] = "abcdefghijklmnopqrstuvwxyz";
  std::unordered_set<uint32_t> seen;
  for (size_t n = 0; n <= 26; ++n) seen.insert(hashlittle(text, n, 0));
  EXPECT_EQ(seen.size(), 27u);
}

TEST(Hashing, RealsHashTheirValue) {
  EXPECT_EQ(HashReal(-0.0L), HashReal(0.0L));
  EXPECT_EQ(HashDouble(-0.0), HashDouble(0.0));
  EXPECT_NE(HashReal(1.0L), HashReal(2.0L));
  // Only the 10 value bytes count, never the padding behind them.
  long double a = 1.5L, b;
  std::memset(&b, 0xFF, sizeof b);
  b = 1.5L;
  EXPECT_EQ(HashReal(a), HashReal(b));
  // The hash of the 10 bytes, whatever the sign, exponent and significand.
  for (const long double x : {1.5L, -7.0L, 12345678901234567.0L, 0x1p-16440L, -0x1.fffp16000L, 1e-300L}) {
    uint8_t bytes[10];
    std::memcpy(bytes, &x, 10);
    EXPECT_EQ(HashReal(x), HashBytes(bytes, 10)) << static_cast<double>(x);
  }
  TTestNumber z(0.0L), nz(-0.0L);
  EXPECT_TRUE(z.Equals(&nz));
  EXPECT_EQ(z.GetHashCode(), nz.GetHashCode());
  EXPECT_EQ(z.GetHashCode(), HashIntegers({static_cast<int32_t>(TSortClass::SORTCLASS_NUMBER), HashReal(0)}));
}

// An integer's hash is made from its fields without the floating-point unit: the same bits as the real's.
TEST(Hashing, IntegersHashAsTheirExactReal) {
  std::vector<int64_t> values = {0, 1, -1, 2, -2, 3, 1000, -1000, INT64_MAX, INT64_MIN, INT64_MIN + 1, INT64_MAX - 1};
  for (int k = 1; k < 63; ++k) {
    const int64_t p = int64_t{1} << k;
    for (const int64_t v : {p, p - 1, p + 1, -p, -p + 1, -p - 1}) values.push_back(v);
  }
  for (const int64_t v : values) EXPECT_EQ(HashInteger(v), HashReal(static_cast<long double>(v))) << v;
}

TEST(Ordering, CrossClassOrder) {
  TQuorbexNullObject null;
  TTestNumber one(1);
  TTestText s(u"a");
  TQuorbexArray list;
  TQuorbexSuccessIndication ok;
  TQuorbexFailure f;
  TQuorbexBreak br;
  EXPECT_EQ(CompareObjects(&s, &one), 1);
  EXPECT_EQ(CompareObjects(&one, &s), -1);
  EXPECT_EQ(CompareObjects(&null, &one), -1);
  EXPECT_EQ(CompareObjects(&list, &ok), -1);
  EXPECT_EQ(CompareObjects(&ok, &f), -1);
  EXPECT_EQ(CompareObjects(&f, &br), 0);  // control-flow values share the base order
  TQuorbexObject plain;
  EXPECT_EQ(CompareObjects(&plain, &null), 0);

  // A mixed list sorted with the comparer: null, numbers, texts, lists, success, control flow.
  std::vector<const TQuorbexObject*> v{&f, &list, &s, &ok, &one, &null};
  const TQBOComparer cmp;
  std::stable_sort(v.begin(), v.end(), [&](auto a, auto b) { return cmp.Compare(a, b) < 0; });
  EXPECT_EQ(v, (std::vector<const TQuorbexObject*>{&null, &one, &s, &list, &ok, &f}));
}

TEST(Ordering, SameObjects) {
  TQuorbexNullObject a, b;
  TTestNumber one(1), nearOne(1.05L);
  TTestText s(u"1");
  EXPECT_TRUE(SameObjects(&a, &b, 0));
  EXPECT_TRUE(SameObjects(&one, &nearOne, 0.1L));
  EXPECT_FALSE(SameObjects(&one, &nearOne, 0.01L));
  EXPECT_FALSE(SameObjects(&one, &s, 1e9L));  // different sort classes: the classes are not asked
  TQuorbexObject plain;
  EXPECT_FALSE(SameObjects(&plain, &plain, 0));
}

TEST(Ordering, ValueAndReferenceEquality) {
  auto a = List(Num(1), Txt(u"x")), b = List(Num(1), Txt(u"x"));
  std::unordered_set<const TQuorbexObject*, TQBOValHash, TQBOValEqual> byValue{a.get(), b.get()};
  std::unordered_set<const TQuorbexObject*, TQBORefHash, TQBORefEqual> byRef{a.get(), b.get()};
  EXPECT_EQ(byValue.size(), 1u);
  EXPECT_EQ(byRef.size(), 2u);
  EXPECT_TRUE(QBOEqualityComparison(a.get(), b.get()));
  EXPECT_EQ(QBOHasher(a.get()), QBOHasher(b.get()));
}
