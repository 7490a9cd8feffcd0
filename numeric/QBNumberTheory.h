// Integer number theory: factorials and binomials, gcd/lcm, primes over a shared sieve, factorisation,
// divisors, the Möbius and Mertens functions and the small integer predicates.
//
// The prime sieve and the Möbius and Mertens caches are process-wide. Each is replaced or extended under
// its own lock, and readers keep the sieve they started with, so the routines may run on several
// threads at once (the first thread that needs a cache fills it).
#pragma once

#include <cstdint>
#include <vector>

#include "QBNumUtils.h"
#include "QBString.h"

struct TIntWithMultiplicity {
  int64_t Factor = 0;
  int32_t Multiplicity = 0;
  friend bool operator==(const TIntWithMultiplicity&, const TIntWithMultiplicity&) = default;
};

// n! for n = 0 … 20, exact (the integer factorial of the function library).
extern const int64_t IntFactorials[21];

TQBR Factorial(int32_t n);
TQBR Binomial(int32_t n, int32_t k);
// 0 when the coefficient does not fit into 64 bits.
int64_t BinomialInt64(int32_t n, int32_t k);
TQBR Permutations(int32_t n, int32_t k);
// 0 when the product does not fit into 64 bits.
int64_t PermutationsInt64(int32_t n, int32_t k);

// gcd(0, 0) = 0. A result of 2^63 is not representable and raises EIntOverflow.
int64_t GCD(int64_t a, int64_t b);
int64_t GCD(const std::vector<int64_t>& A);
int64_t LCM(const std::vector<int64_t>& A);
int32_t Totient(int32_t n);

// Exact for 0 … 10^18; larger arguments raise EMathException.
bool IsPrime(int64_t n);
// Deterministic for every 64-bit n (Miller–Rabin with bases proven sufficient); uses no sieve.
bool IsPrime64(uint64_t n);
int32_t NthPrime(int32_t N);
int64_t NextPrime(int64_t n);
int64_t PrevPrime(int64_t n);
int32_t PrimePi(int32_t n);
TQBR Primorial(int32_t n);
TQBR Fibonacci(int32_t n);
TQBR Lucas(int32_t n);

// Ascending prime factors of a positive n, each occurrence or (ADistinct) each prime once.
std::vector<int64_t> PrimeFactors(bool ADistinct, int64_t n);
std::vector<TIntWithMultiplicity> PrimeFactorsWithMultiplicity(int64_t n);
int64_t Radical(int64_t n);
bool IsSquareFree(int64_t n);
// −1, 0 and 1 give themselves; otherwise the factors of |n| with the first one negated for n < 0.
std::vector<int64_t> Factorize(int64_t n);
// The factors of Factorize joined by "⋅" with a "−" sign (APretty) or by "*" with "-".
String FactorizedExpressionStr(int64_t n, bool APretty);
// The positive divisors of |n| in ascending order.
std::vector<int64_t> Divisors(int64_t n);
int32_t MoebiusMu(int64_t n);
// M(n) from a growing table of partial sums; polls NumericPollHook while it extends the table.
int32_t Mertens(int64_t n);
bool IsCarolNumber(int64_t n);
// Decimal digits of |n|, least significant first.
std::vector<int32_t> IntToDigits(int64_t n);

// Makes the sieve cover 0 … n (built 25 % beyond, within 1000 … 10^9); true when it was rebuilt.
bool EnsurePrimeSieve(int32_t n);
void FreePrimeSieve();
// Drop the Möbius and Mertens caches; they are rebuilt on their next use.
void FreeMoebiusCache();
void FreeMertensCache();
