// The abstract comparer of the run-time library: a three-way order handed to sort routines.
#pragma once

#include <cstdint>

template <typename T>
class IComparer {
 public:
  virtual ~IComparer() = default;
  // Negative when Left comes first, zero when equal in this order, positive otherwise.
  virtual int32_t Compare(const T& Left, const T& Right) const = 0;
  int32_t operator()(const T& Left, const T& Right) const { return Compare(Left, Right); }
};
