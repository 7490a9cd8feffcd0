// Value equality, the cross-class order by sort class, tolerant sameness and the hashes that agree with them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "QBObjectBase.h"

// h := 17, then h := h·37 + x for each x, wrapping in 32 bits.
int32_t HashIntegers(const std::vector<int32_t>& A);
int32_t HashIntegers(std::initializer_list<int32_t> A);
// Bob Jenkins' lookup3 hash of bytes (little-endian variant).
uint32_t hashlittle(const void* AKey, size_t ALength, uint32_t AInitVal);
// lookup3 with initial value 0, as the value classes hash their raw bytes.
int32_t HashBytes(const void* AKey, size_t ALength);
// The first 10 bytes of the 80-bit real, with −0 hashed as 0 so that equal values hash alike.
int32_t HashReal(long double AValue);
// HashReal of the integer, whose 80-bit value is exact: its fields made from the count of leading zeros.
int32_t HashInteger(int64_t AValue);
int32_t HashDouble(double AValue);

// By sort class first, then by the order of Left's class.
int32_t CompareObjects(const TQuorbexObject* Left, const TQuorbexObject* Right);
// The same sort class and tolerant sameness by Left's class.
bool SameObjects(const TQuorbexObject* Left, const TQuorbexObject* Right, long double Epsilon);

// Packagings for collections.
bool QBOEqualityComparison(const TQuorbexObject* Left, const TQuorbexObject* Right);
int32_t QBOHasher(const TQuorbexObject* Value);

// The comparer whose comparison is CompareObjects.
class TQBOComparer : public IComparer<const TQuorbexObject*> {
 public:
  int32_t Compare(const TQuorbexObject* const& Left, const TQuorbexObject* const& Right) const override {
    return CompareObjects(Left, Right);
  }
};

// Value equality: hash and equality functors for unordered containers keyed by values.
struct TQBOValHash {
  size_t operator()(const TQuorbexObject* V) const { return static_cast<uint32_t>(QBOHasher(V)); }
};
struct TQBOValEqual {
  bool operator()(const TQuorbexObject* L, const TQuorbexObject* R) const { return QBOEqualityComparison(L, R); }
};
// Identity: distinct objects differ even when their values are equal.
struct TQBORefHash {
  size_t operator()(const TQuorbexObject* V) const { return reinterpret_cast<uintptr_t>(V); }
};
struct TQBORefEqual {
  bool operator()(const TQuorbexObject* L, const TQuorbexObject* R) const { return L == R; }
};
