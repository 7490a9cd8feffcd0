// The component arrays of vectors and matrices: their zeros come from the system, so a large array of zeros
// is not written element by element and the pages nobody touches cost nothing.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

#include "QBPollHook.h"

namespace QBComponentArrayDetail {
// Set while NewZeroedArray builds an array: its memory comes from calloc and needs no zeros written.
inline thread_local bool GZeroing = false;
}  // namespace QBComponentArrayDetail

// Plain malloc memory, except inside NewZeroedArray, where memory comes zeroed and value-initialising a
// component writes nothing (the scalars are IEEE numbers, whose +0 is all zero bits).
template <typename T>
struct TComponentAllocator {
  static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);
  using value_type = T;

  TComponentAllocator() = default;
  template <typename U>
  TComponentAllocator(const TComponentAllocator<U>&) noexcept {}

  T* allocate(std::size_t n) {
    if (n > std::size_t(-1) / sizeof(T)) throw std::bad_alloc();
    void* p = QBComponentArrayDetail::GZeroing ? std::calloc(n ? n : 1, sizeof(T)) : std::malloc(n ? n * sizeof(T) : 1);
    if (!p) throw std::bad_alloc();
    return static_cast<T*>(p);
  }
  void deallocate(T* p, std::size_t) noexcept { std::free(p); }

  template <typename U>
  void construct(U* p) {
    if (!QBComponentArrayDetail::GZeroing) ::new (static_cast<void*>(p)) U();
  }
  template <typename U, typename... A>
  void construct(U* p, A&&... a) {
    ::new (static_cast<void*>(p)) U(std::forward<A>(a)...);
  }

  template <typename U>
  bool operator==(const TComponentAllocator<U>&) const noexcept {
    return true;
  }
};

template <typename T>
using TComponentArray = std::vector<T, TComponentAllocator<T>>;

// Whether a component is +0, the value NewZeroedArray fills in (−0 has a bit of its own).
inline bool IsPositiveZero(long double x) { return x == 0 && !std::signbit(x); }
template <typename TComplex>
  requires requires(TComplex z) { z.Re; z.Im; }
bool IsPositiveZero(const TComplex& z) {
  return IsPositiveZero(z.Re) && IsPositiveZero(z.Im);
}

// A shared array of n components, each +0.
template <typename T>
std::shared_ptr<TComponentArray<T>> NewZeroedArray(std::size_t n) {
  struct TZeroing {
    TZeroing() { QBComponentArrayDetail::GZeroing = true; }
    ~TZeroing() { QBComponentArrayDetail::GZeroing = false; }
  };
  auto array = std::make_shared<TComponentArray<T>>();
  TZeroing zeroing;
  array->reserve(n);
  // Grown a block at a time with a poll between blocks: value-initialising writes nothing, but its loop over a
  // large array's components still takes tens of milliseconds, and a request must not wait for it.
  constexpr std::size_t Block = std::size_t(1) << 16;
  for (std::size_t size = 0; size < n;) {
    if (size > 0) NumericPoll();
    size = std::min(n, size + Block);
    array->resize(size);
  }
  return array;
}

// A copy of AArray made a block at a time with a poll between blocks, so that copying a large array (a variable
// being read) stays abortable; a small one never polls.
template <typename T>
std::shared_ptr<TComponentArray<T>> PolledCopy(const TComponentArray<T>& AArray) {
  constexpr std::size_t kBlock = std::size_t(1) << 16;
  auto copy = std::make_shared<TComponentArray<T>>();
  copy->reserve(AArray.size());
  for (std::size_t lo = 0; lo < AArray.size(); lo += kBlock) {
    if (lo > 0) NumericPoll();
    copy->insert(copy->end(), AArray.begin() + lo, AArray.begin() + std::min(AArray.size(), lo + kBlock));
  }
  return copy;
}

// A shared array of n copies of AValue; an array of +0 comes from NewZeroedArray.
template <typename T>
std::shared_ptr<TComponentArray<T>> NewFilledArray(std::size_t n, const T& AValue) {
  if (IsPositiveZero(AValue)) return NewZeroedArray<T>(n);
  return std::make_shared<TComponentArray<T>>(n, AValue);
}
