// The shared pieces of the vector and matrix values: positions, pairs, hashes and binary forms of packed numbers.
#include "QBNumericArrays.h"

namespace QBNumericArrays {

// Offsets run row by row and count from 0, while the position shown counts from 1. With ACols = 3,
// offset 5 gives row 5 / 3 + 1 = 2 and column 5 % 3 + 1 = 3.
TQBObjectPtr PositionValue(int32_t AOffset, int32_t ACols) {
  if (ACols <= 0) return std::make_unique<TQuorbexInteger>(AOffset + 1);
  std::vector<TQBObjectPtr> rc;
  rc.push_back(std::make_unique<TQuorbexInteger>(AOffset / ACols + 1));
  rc.push_back(std::make_unique<TQuorbexInteger>(AOffset % ACols + 1));
  return std::make_unique<TQuorbexArray>(std::move(rc));
}

TQBObjectPtr NullValue() { return std::make_unique<TQuorbexNullObject>(); }

std::unique_ptr<TQuorbexArray> PairValue(TQBObjectPtr AFirst, int64_t ACount) {
  std::vector<TQBObjectPtr> pair;
  pair.push_back(std::move(AFirst));
  pair.push_back(std::make_unique<TQuorbexInteger>(ACount));
  return std::make_unique<TQuorbexArray>(std::move(pair));
}

namespace {

// −0 is written as +0, so that equal entries give equal bytes.
void PutReal(uint8_t* AAt, TQBR x, bool ANormalize) {
  // −0 compares equal to 0, so this assignment drops its sign. The packed forms pass false and
  // keep the sign.
  if (ANormalize && x == 0) x = 0;
  // Ten bytes are copied whatever sizeof(TQBR) is, so padding bytes cannot reach a hash or a
  // packed form.
  std::memcpy(AAt, &x, 10);
}

}  // namespace

int32_t HashReals(const TQBR* A, size_t n) {
  if (n == 0) return 0;
  std::vector<uint8_t> b(10 * n);
  for (size_t i = 0; i < n; ++i) PutReal(&b[10 * i], A[i], true);
  return HashBytes(b.data(), b.size());
}

int32_t HashComplexes(const TQBC* A, size_t n) {
  if (n == 0) return 0;
  // One nonzero or NaN imaginary part moves the whole array to the 20-byte form. An imaginary −0
  // still counts as zero.
  if (std::all_of(A, A + n, [](const TQBC& z) { return z.Im == 0; })) {
    std::vector<TQBR> re(n);
    for (size_t i = 0; i < n; ++i) re[i] = A[i].Re;
    return HashReals(re.data(), n);
  }
  std::vector<uint8_t> b(20 * n);
  for (size_t i = 0; i < n; ++i) {
    PutReal(&b[20 * i], A[i].Re, true);
    PutReal(&b[20 * i + 10], A[i].Im, true);
  }
  return HashBytes(b.data(), b.size());
}

void PackReals(const TQBR* A, size_t n, std::vector<uint8_t>& ABuf) {
  // Old contents of ABuf are discarded, and n = 0 leaves it empty.
  ABuf.assign(10 * n, 0);
  for (size_t i = 0; i < n; ++i) PutReal(&ABuf[10 * i], A[i], false);
}

void PackComplexes(const TQBC* A, size_t n, std::vector<uint8_t>& ABuf) {
  ABuf.assign(20 * n, 0);
  for (size_t i = 0; i < n; ++i) {
    PutReal(&ABuf[20 * i], A[i].Re, false);
    PutReal(&ABuf[20 * i + 10], A[i].Im, false);
  }
}

}  // namespace QBNumericArrays
