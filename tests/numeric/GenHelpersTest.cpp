// Generic array routines: reverse, shuffle, bounds-safe sort and removals.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include <pthread.h>

#include "GenHelpers.h"

TEST(GenHelpers, Reverse) {
  std::vector<int> even = {1, 2, 3, 4}, odd = {1, 2, 3}, empty;
  ArrayReverse(even);
  ArrayReverse(odd);
  ArrayReverse(empty);
  EXPECT_EQ(even, (std::vector<int>{4, 3, 2, 1}));
  EXPECT_EQ(odd, (std::vector<int>{3, 2, 1}));
  EXPECT_TRUE(empty.empty());
}

TEST(GenHelpers, SafeSortOrdersAndSurvivesBadComparers) {
  std::vector<int> v = {3, 1, 2};
  ArraySafeSort(v, [](int a, int b) { return a - b; });
  EXPECT_EQ(v, (std::vector<int>{1, 2, 3}));

  std::vector<char> letters = {'a', 'b', 'c', 'd'};
  ArraySafeSort(letters, [](char, char) { return 1; });
  EXPECT_EQ(letters, (std::vector<char>{'d', 'a', 'b', 'c'}));

  // A random, inconsistent comparer still yields a permutation.
  std::vector<int> p(200);
  std::iota(p.begin(), p.end(), 0);
  SetRandomSeed(7);
  ArraySafeSort(p, [](int, int) { return RandomInt(3) - 1; });
  std::vector<int> check = p;
  std::sort(check.begin(), check.end());
  for (int i = 0; i < 200; ++i) ASSERT_EQ(check[i], i);

}

// Sorted input is the worst case (the pivot is always the last element). Recursing on the smaller side
// keeps the depth logarithmic: the sort must fit in a thread with a 128 KiB stack, where a recursion
// as deep as the array would overflow.
TEST(GenHelpers, SafeSortOfSortedInputNeedsLittleStack) {
  static std::vector<long> big;
  big.resize(20000);
  std::iota(big.begin(), big.end(), 0L);
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstacksize(&attr, 128 * 1024);
  pthread_t thread;
  auto body = [](void*) -> void* {
    ArraySafeSort(big, [](long a, long b) { return a < b ? -1 : (a > b ? 1 : 0); });
    return nullptr;
  };
  ASSERT_EQ(pthread_create(&thread, &attr, body, nullptr), 0);
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attr);
  EXPECT_TRUE(std::is_sorted(big.begin(), big.end()));
}

TEST(GenHelpers, RemoveAtAndRemoveFirst) {
  std::vector<char> v = {'a', 'b', 'c', 'd'};
  ArrayRemoveAt(v, {3, -1, 1, 1, 9}, false);
  EXPECT_EQ(v, (std::vector<char>{'a', 'c'}));

  std::vector<char> w = {'a', 'b', 'c'};
  ArrayRemoveFirst(w, 0, false);
  EXPECT_EQ(w.size(), 3u);
  ArrayRemoveFirst(w, 1, false);
  EXPECT_EQ(w, (std::vector<char>{'b', 'c'}));
  ArrayRemoveFirst(w, 5, false);
  EXPECT_TRUE(w.empty());

  // Owned objects are freed exactly once (the sanitizer run catches leaks and double frees).
  struct Counted {
    int* alive;
    explicit Counted(int* a) : alive(a) { ++*alive; }
    ~Counted() { --*alive; }
  };
  int alive = 0;
  std::vector<Counted*> objects;
  for (int i = 0; i < 5; ++i) objects.push_back(new Counted(&alive));
  ArrayRemoveAt(objects, {0, 0, 4}, true);
  EXPECT_EQ(alive, 3);
  ArrayRemoveFirst(objects, 2, true);
  EXPECT_EQ(alive, 1);
  ArrayRemoveFirst(objects, 9, true);
  EXPECT_EQ(alive, 0);
}

TEST(GenHelpers, AppendIfNew) {
  std::vector<int> v = {5, 7};
  ArrayAppendIfNew(v, 7);
  EXPECT_EQ(v, (std::vector<int>{5, 7}));
  ArrayAppendIfNew(v, 5);
  EXPECT_EQ(v, (std::vector<int>{5, 7, 5}));
  std::vector<int> empty;
  ArrayAppendIfNew(empty, 1);
  EXPECT_EQ(empty, (std::vector<int>{1}));
}

TEST(GenHelpers, ShuffleDrawsOncePerElementAfterTheFirst) {
  std::vector<int> one = {42};
  SetRandomSeed(99);
  ArrayShuffle(one);
  const int32_t next = RandomInt(1000000);
  SetRandomSeed(99);
  EXPECT_EQ(RandomInt(1000000), next);  // no draw was made for the single element

  std::vector<int> v(50);
  std::iota(v.begin(), v.end(), 0);
  SetRandomSeed(5);
  ArrayShuffle(v);
  std::vector<int> again(50);
  std::iota(again.begin(), again.end(), 0);
  SetRandomSeed(5);
  ArrayShuffle(again);
  EXPECT_EQ(v, again);  // reproducible from the seed
  std::vector<int> sorted = v;
  std::sort(sorted.begin(), sorted.end());
  for (int i = 0; i < 50; ++i) ASSERT_EQ(sorted[i], i);
  EXPECT_FALSE(std::is_sorted(v.begin(), v.end()));
}
