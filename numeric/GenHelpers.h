// Generic in-place array routines: reverse, shuffle, bounds-safe sorts, removal by position and prefix.
#pragma once

#include <cstdint>
#include <type_traits>
#include <utility>
#include <vector>

#include "QBComparer.h"
#include "QBPollHook.h"
#include "QBRandom.h"

template <typename T, typename TAlloc>
void ArrayReverse(std::vector<T, TAlloc>& A) {
  const std::ptrdiff_t n = static_cast<std::ptrdiff_t>(A.size());
  for (std::ptrdiff_t i = 0; i < n - 1 - i; ++i) std::swap(A[i], A[n - 1 - i]);
}

// Fisher–Yates from the end: exactly n − 1 draws from the shared generator, largest range first.
template <typename T, typename TAlloc>
void ArrayShuffle(std::vector<T, TAlloc>& A) {
  for (std::size_t k = A.size(); k >= 2; --k) {
    const auto j = static_cast<std::size_t>(RandomInt64(static_cast<int64_t>(k)));
    std::swap(A[k - 1], A[j]);
  }
}

namespace GenHelpersDetail {
template <typename T, typename Compare>
void BoundedQuickSortRange(T* a, std::ptrdiff_t lo, std::ptrdiff_t hi, const Compare& cmp) {
  while (lo < hi) {
    std::ptrdiff_t i = lo, j = hi;
    const T pivot = a[lo + (hi - lo) / 2];
    while (i <= j) {
      while (i < hi && cmp(a[i], pivot) < 0) ++i;
      while (j > lo && cmp(a[j], pivot) > 0) --j;
      if (i <= j) {
        std::swap(a[i], a[j]);
        ++i;
        --j;
      }
    }
    if (j - lo < hi - i) {
      BoundedQuickSortRange(a, lo, j, cmp);
      lo = i;
    } else {
      BoundedQuickSortRange(a, i, hi, cmp);
      hi = j;
    }
  }
}
}  // namespace GenHelpersDetail

// Hoare quicksort of a[lo … hi] whose scans are bounded by positions, so a comparer that is not a
// strict order (tolerance orders) cannot run off the array. The first pass always swaps once, so both
// sides are strictly smaller than the range; the smaller side recurses. The comparisons poll, so a large
// sort can be aborted.
template <typename T, typename Compare>
void BoundedQuickSort(T* a, std::ptrdiff_t lo, std::ptrdiff_t hi, const Compare& cmp) {
  GenHelpersDetail::BoundedQuickSortRange(a, lo, hi, TPollingCompare<const Compare>{cmp});
}

// Lomuto quicksort whose loops are bounded by positions only, so an inconsistent comparer (a user's
// ordering) yields some permutation but never an access outside the array. The smaller side recurses
// and the larger one loops, so the stack depth stays logarithmic even on sorted input.
template <typename T, typename TAlloc, typename Compare>
void ArraySafeSort(std::vector<T, TAlloc>& A, Compare&& Cmp) {
  const std::ptrdiff_t n = static_cast<std::ptrdiff_t>(A.size());
  struct Sorter {
    std::vector<T, TAlloc>& a;
    TPollingCompare<std::remove_reference_t<Compare>> cmp;
    std::ptrdiff_t n;
    void Range(std::ptrdiff_t lo, std::ptrdiff_t hi) {
      while (lo >= 0 && hi >= 0 && lo <= n - 1 && hi <= n - 1 && lo < hi) {
        const T pivot = a[hi];
        std::ptrdiff_t i = lo - 1;
        for (std::ptrdiff_t j = lo; j < hi; ++j) {
          if (cmp(a[j], pivot) <= 0) {
            ++i;
            std::swap(a[i], a[j]);
          }
        }
        ++i;
        std::swap(a[i], a[hi]);
        const std::ptrdiff_t p = i;
        if (p - lo < hi - p) {
          Range(lo, p - 1);
          lo = p + 1;
        } else {
          Range(p + 1, hi);
          hi = p - 1;
        }
      }
    }
  } sorter{A, {Cmp}, n};
  sorter.Range(0, n - 1);
}

template <typename T, typename TAlloc>
void ArraySafeSort(std::vector<T, TAlloc>& A, const IComparer<T>& Cmp) {
  ArraySafeSort(A, [&Cmp](const T& l, const T& r) { return Cmp.Compare(l, r); });
}

namespace GenHelpersDetail {
template <typename T>
void FreeElement(T& e) {
  if constexpr (std::is_pointer_v<T>) {
    delete e;
    e = nullptr;
  }
}
}  // namespace GenHelpersDetail

// Removes the elements at the listed positions (out-of-range ignored, duplicates count once).
template <typename T, typename TAlloc>
void ArrayRemoveAt(std::vector<T, TAlloc>& A, const std::vector<int32_t>& Positions, bool FreeObjects) {
  const std::size_t n = A.size();
  std::vector<bool> flagged(n, false);
  for (int32_t p : Positions)
    if (p >= 0 && static_cast<std::size_t>(p) < n) flagged[p] = true;
  std::vector<T, TAlloc> kept;
  kept.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    if (!flagged[i]) {
      kept.push_back(std::move(A[i]));
    } else if (FreeObjects) {
      GenHelpersDetail::FreeElement(A[i]);
    }
  }
  A = std::move(kept);
}

// Removes the first N elements (all when N ≥ n, none when N ≤ 0).
template <typename T, typename TAlloc>
void ArrayRemoveFirst(std::vector<T, TAlloc>& A, int32_t N, bool FreeObjects) {
  if (N <= 0) return;
  const std::size_t k = std::min(static_cast<std::size_t>(N), A.size());
  if (FreeObjects)
    for (std::size_t i = 0; i < k; ++i) GenHelpersDetail::FreeElement(A[i]);
  A.erase(A.begin(), A.begin() + static_cast<std::ptrdiff_t>(k));
}

// Appends unless the array's last element equals the value.
template <typename T, typename TAlloc>
void ArrayAppendIfNew(std::vector<T, TAlloc>& A, const T& Value) {
  if (A.empty() || !(A.back() == Value)) A.push_back(Value);
}
