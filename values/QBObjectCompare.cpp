// Sort classes, cross-class comparison, hash combining and the lookup3 byte hash.
#include "QBObjectCompare.h"

#include <cstring>
#include <limits>

int32_t HashIntegers(const std::vector<int32_t>& A) {
  uint32_t h = 17;
  for (int32_t x : A) h = h * 37u + static_cast<uint32_t>(x);
  return static_cast<int32_t>(h);
}

int32_t HashIntegers(std::initializer_list<int32_t> A) {
  uint32_t h = 17;
  for (int32_t x : A) h = h * 37u + static_cast<uint32_t>(x);
  return static_cast<int32_t>(h);
}

// lookup3 (Bob Jenkins, public domain): the byte-wise form, which reads the key as little-endian 32-bit
// words and so gives the same result as the aligned fast paths on a little-endian machine.
namespace {

constexpr uint32_t Rot(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

inline void Mix(uint32_t& a, uint32_t& b, uint32_t& c) {
  a -= c; a ^= Rot(c, 4);  c += b;
  b -= a; b ^= Rot(a, 6);  a += c;
  c -= b; c ^= Rot(b, 8);  b += a;
  a -= c; a ^= Rot(c, 16); c += b;
  b -= a; b ^= Rot(a, 19); a += c;
  c -= b; c ^= Rot(b, 4);  b += a;
}

inline void Final(uint32_t& a, uint32_t& b, uint32_t& c) {
  c ^= b; c -= Rot(b, 14);
  a ^= c; a -= Rot(c, 11);
  b ^= a; b -= Rot(a, 25);
  c ^= b; c -= Rot(b, 16);
  a ^= c; a -= Rot(c, 4);
  b ^= a; b -= Rot(a, 14);
  c ^= b; c -= Rot(b, 24);
}

}  // namespace

uint32_t hashlittle(const void* AKey, size_t ALength, uint32_t AInitVal) {
  const uint8_t* k = static_cast<const uint8_t*>(AKey);
  uint32_t a, b, c;
  a = b = c = 0xdeadbeefu + static_cast<uint32_t>(ALength) + AInitVal;
  while (ALength > 12) {
    a += k[0] + (uint32_t(k[1]) << 8) + (uint32_t(k[2]) << 16) + (uint32_t(k[3]) << 24);
    b += k[4] + (uint32_t(k[5]) << 8) + (uint32_t(k[6]) << 16) + (uint32_t(k[7]) << 24);
    c += k[8] + (uint32_t(k[9]) << 8) + (uint32_t(k[10]) << 16) + (uint32_t(k[11]) << 24);
    Mix(a, b, c);
    ALength -= 12;
    k += 12;
  }
  // The last block of 1 to 12 bytes; a zero-length key returns c untouched.
  switch (ALength) {
    case 12: c += uint32_t(k[11]) << 24; [[fallthrough]];
    case 11: c += uint32_t(k[10]) << 16; [[fallthrough]];
    case 10: c += uint32_t(k[9]) << 8; [[fallthrough]];
    case 9: c += k[8]; [[fallthrough]];
    case 8: b += uint32_t(k[7]) << 24; [[fallthrough]];
    case 7: b += uint32_t(k[6]) << 16; [[fallthrough]];
    case 6: b += uint32_t(k[5]) << 8; [[fallthrough]];
    case 5: b += k[4]; [[fallthrough]];
    case 4: a += uint32_t(k[3]) << 24; [[fallthrough]];
    case 3: a += uint32_t(k[2]) << 16; [[fallthrough]];
    case 2: a += uint32_t(k[1]) << 8; [[fallthrough]];
    case 1: a += k[0]; break;
    case 0: return c;
  }
  Final(a, b, c);
  return c;
}

int32_t HashBytes(const void* AKey, size_t ALength) { return static_cast<int32_t>(hashlittle(AKey, ALength, 0)); }

// HashBytes of the value's 10 bytes, its one block taken as the three words lookup3 reads: every number's hash
// (a set's or a dictionary's look-up of one) is this.
namespace {

int32_t HashRealFields(uint64_t ASignificand, uint16_t AExponent) {
  uint32_t a, b, c;
  a = b = c = 0xdeadbeefu + 10u;
  a += static_cast<uint32_t>(ASignificand);
  b += static_cast<uint32_t>(ASignificand >> 32);
  c += AExponent;
  Final(a, b, c);
  return static_cast<int32_t>(c);
}

}  // namespace

int32_t HashReal(long double AValue) {
  if (AValue == 0) AValue = 0;  // −0 equals 0 and must hash alike
  uint64_t significand;
  uint16_t exponent;
  std::memcpy(&significand, &AValue, sizeof significand);
  std::memcpy(&exponent, reinterpret_cast<const char*>(&AValue) + sizeof significand, sizeof exponent);
  return HashRealFields(significand, exponent);
}

int32_t HashInteger(int64_t AValue) {
  if constexpr (std::numeric_limits<long double>::digits != 64) {
    return HashReal(static_cast<long double>(AValue));
  } else {
    if (AValue == 0) return HashRealFields(0, 0);
    // The magnitude (2^63 for the least integer) shifted up to its explicit leading bit; the exponent is biased
    // by 16383, the sign in its top bit.
    const uint64_t magnitude = AValue < 0 ? 0 - static_cast<uint64_t>(AValue) : static_cast<uint64_t>(AValue);
    const int zeros = __builtin_clzll(magnitude);
    const uint16_t exponent = static_cast<uint16_t>((16383 + 63 - zeros) | (AValue < 0 ? 0x8000 : 0));
    return HashRealFields(magnitude << zeros, exponent);
  }
}

int32_t HashDouble(double AValue) {
  if (AValue == 0) AValue = 0;
  return HashBytes(&AValue, sizeof AValue);
}

int32_t CompareObjects(const TQuorbexObject* Left, const TQuorbexObject* Right) {
  const int l = static_cast<int>(Left->SortClass()), r = static_cast<int>(Right->SortClass());
  if (l != r) return l < r ? -1 : 1;
  return Left->SortClassCompare(*Left, *Right);
}

bool SameObjects(const TQuorbexObject* Left, const TQuorbexObject* Right, long double Epsilon) {
  return Left->SortClass() == Right->SortClass() && Left->SortClassSameObject(*Left, *Right, Epsilon);
}

bool QBOEqualityComparison(const TQuorbexObject* Left, const TQuorbexObject* Right) { return Left->Equals(Right); }
int32_t QBOHasher(const TQuorbexObject* Value) { return Value->GetHashCode(); }

int32_t TQuorbexObject::GetHashCode() const {
  return HashIntegers({static_cast<int32_t>(SortClass()), SortClassGetHashCode()});
}
