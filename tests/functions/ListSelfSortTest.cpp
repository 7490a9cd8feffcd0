// L ≔ SortBy(L, f) moves L's elements into the sorted list where every image is the compiled form's: every
// program gives what the same program gives with L read through identity(), which takes the general path (a copy
// of each element), and another variable holding the old list keeps it.
#include <gtest/gtest.h>

#include "SelfAssignCase.h"

namespace {

const TSelfAssignCase SelfSortCases[] = {
    {"L ≔ compute(struct(\"n\": k, \"s\": mod(k⋅37, 11)), k, 1, 50); u ≔ L",
     "for(r, 1, 3, (L ≔ SortBy(LEFT, p ↦ p.s)))", {"L", "u", "L[1].n + L[50].n"}},
    {"L ≔ compute(mod(k⋅7, 13), k, 1, 40)", "L ≔ SortBy(LEFT, x ↦ −x)", {"L"}},
    {"L ≔ '()", "L ≔ SortBy(LEFT, x ↦ x)", {"L"}},
    {"L ≔ '(3, 1, 2)", "t ≔ (L ≔ SortBy(LEFT, x ↦ −x))", {"L", "t"}},
    // Keys that read L, assign L or another variable, fail part-way, fault, or mix truths and numbers.
    {"L ≔ compute(k, k, 1, 20)", "L ≔ SortBy(LEFT, x ↦ mod(x, 3) + length(L))", {"L"}},
    {"L ≔ compute(k, k, 1, 10)", "L ≔ SortBy(LEFT, x ↦ (L ≔ '(0); −x))", {"L"}},
    {"L ≔ compute(k, k, 1, 10); c ≔ 0", "L ≔ SortBy(LEFT, x ↦ (c ≔ c + 1; −x))", {"L", "c"}},
    {"L ≔ '(3, 1, 2, 5)", "L ≔ SortBy(LEFT, x ↦ 1/(x − 2))", {"L"}},
    {"L ≔ '(1.5, 2.5)", "L ≔ SortBy(LEFT, x ↦ x ⋅ 1E300 ⋅ 1E300)", {"L"}},
    {"L ≔ '(1, 2, 3)", "L ≔ SortBy(LEFT, x ↦ if(x > 1, true, 0))", {"L"}},
    {"L ≔ '(\"b\", \"a\", 3)", "L ≔ SortBy(LEFT, x ↦ x)", {"L"}},
    // A protected variable and a parameter of the same name.
    {"L ≔ '(2, 1); protect(L)", "L ≔ SortBy(LEFT, x ↦ x)", {"L"}},
    {"L ≔ '(1, 2, 3); f ≔ L ↦ (L ≔ SortBy(LEFT, x ↦ −x); L)", "v ≔ f(L)", {"v", "L"}},
};

class ListSelfSort : public ::testing::TestWithParam<TSelfAssignCase> {};

TEST_P(ListSelfSort, GivesWhatTheGeneralPathGives) {
  EXPECT_EQ(RunWithLeft(GetParam(), "L"), RunWithLeft(GetParam(), "identity(L)"));
}

INSTANTIATE_TEST_SUITE_P(Cases, ListSelfSort, ::testing::ValuesIn(SelfSortCases));

}  // namespace
