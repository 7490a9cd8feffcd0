// Shared pieces of the list algorithms: the two-dimensional test, a bounds-safe sort and the product odometer.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "QBArray.h"
#include "QBPollHook.h"

// The empty list is 0 × 0; otherwise every element a list, all of the first one's count.
bool IsTwoDimensionalList(const TQuorbexArray& AList, int32_t& ARows, int32_t& ACols);

// countᴺ computed as a real; the power products refuse above this.
constexpr long double MaxCartesianPowerSize = 100000000.0L;

// Visits every tuple of positions (0-based) into lists of the given sizes, the first position turning
// fastest. Nothing is visited when there are no lists or one is empty.
inline void ForEachCartesianTuple(const std::vector<int32_t>& ASizes,
                                  const std::function<void(const std::vector<int32_t>&)>& AVisit) {
  if (ASizes.empty()) return;
  for (int32_t n : ASizes)
    if (n <= 0) return;
  std::vector<int32_t> counters(ASizes.size(), 0);
  for (;;) {
    AVisit(counters);
    size_t i = 0;
    while (i < counters.size() && ++counters[i] == ASizes[i]) counters[i++] = 0;
    if (i == counters.size()) return;
  }
}

// Three-way quicksort whose loops are bounded by positions, so that even an inconsistent comparer
// ends inside the array; median-of-three pivots keep sorted input fast.
template <typename T, typename Compare>
void QuickSortBounded(std::vector<T>& A, Compare&& Cmp) {
  struct Sorter {
    std::vector<T>& a;
    TPollingCompare<std::remove_reference_t<Compare>> cmp;  // polls, so a large sort can be aborted
    void Range(std::ptrdiff_t lo, std::ptrdiff_t hi) {
      while (lo < hi) {
        // The median of three becomes the pivot at lo; the rest is split into <, = and > blocks, and the
        // pivot joins the = block, so each side left to sort is strictly smaller than the range.
        const std::ptrdiff_t mid = lo + (hi - lo) / 2;
        if (cmp(a[mid], a[lo]) < 0) std::swap(a[mid], a[lo]);
        if (cmp(a[hi], a[lo]) < 0) std::swap(a[hi], a[lo]);
        if (cmp(a[hi], a[mid]) < 0) std::swap(a[hi], a[mid]);
        std::swap(a[lo], a[mid]);
        const T pivot = a[lo];
        std::ptrdiff_t lt = lo + 1, i = lo + 1, gt = hi;
        while (i <= gt) {
          const int32_t c = cmp(a[i], pivot);
          if (c < 0)
            std::swap(a[lt++], a[i++]);
          else if (c > 0)
            std::swap(a[i], a[gt--]);
          else
            ++i;
        }
        std::swap(a[lo], a[lt - 1]);
        const std::ptrdiff_t lessEnd = lt - 2, greaterBegin = gt + 1;
        if (lessEnd - lo < hi - greaterBegin) {
          Range(lo, lessEnd);
          lo = greaterBegin;
        } else {
          Range(greaterBegin, hi);
          hi = lessEnd;
        }
      }
    }
  } sorter{A, {Cmp}};
  sorter.Range(0, static_cast<std::ptrdiff_t>(A.size()) - 1);
}
