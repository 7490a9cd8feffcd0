// The Legendre, Jacobi and Kronecker symbols by reciprocity and the prime-power factorisation.
#include "QBSymbols.h"

#include "QBFormat.h"
#include "QBNumErrors.h"
#include "QBNumUtils.h"
#include "QBNumberTheory.h"

// Computes three related symbols, with the Jacobi symbol as the shared core. The Legendre symbol
// adds only a primality test to it. The Kronecker symbol factors |n|, takes the Jacobi symbol for
// the odd primes, and treats 2 and the sign of n itself.
int32_t LegendreSymbol(int64_t a, int64_t p) {
  if (!IsPrime(p)) throw EMathException(Format(u"Non-prime modulus for Legendre symbol: %d", p));
  return JacobiSymbol(a, p);
}

int32_t JacobiSymbol(int64_t a, int64_t n) {
  if (n % 2 == 0 || n <= 0)
    throw EMathException(Format(u"Invalid modulus (not an odd positive integer) for Jacobi symbol: %d", n));
  if (GCD(a, n) != 1) return 0;
  if (n == 1) return 1;
  // The modulus exceeds 1 and shares no factor with a, so the remainder is not zero and the
  // halving loop below ends.
  a %= n;
  if (a < 0) a += n;
  if (a == 1) return 1;
  int halvings = 0;
  while (a % 2 == 0) {
    a /= 2;
    ++halvings;
  }
  if (halvings == 0) return (n % 4 == 3 && a % 4 == 3) ? -JacobiSymbol(n, a) : JacobiSymbol(n, a);
  if (halvings % 2 == 0) return JacobiSymbol(a, n);
  // An odd number of factors 2 leaves one (2/n), which is −1 for n ≡ 3 or 5 mod 8: (2/3) halves a
  // to 1 and returns −1.
  return (n % 8 == 3 || n % 8 == 5) ? -JacobiSymbol(a, n) : JacobiSymbol(a, n);
}

int32_t KroneckerSymbol(int64_t a, int64_t n) {
  if (n == 0) return (a == 1 || a == -1) ? 1 : 0;
  // |n| wraps for the most negative n, which the factorisation then refuses.
  const int64_t m = n < 0 ? static_cast<int64_t>(0 - static_cast<uint64_t>(n)) : n;
  int32_t product = 1;
  for (const TIntWithMultiplicity& pk : PrimeFactorsWithMultiplicity(m)) {
    int32_t factor;
    if (pk.Factor != 2) {
      factor = static_cast<int32_t>(IntPower64(JacobiSymbol(a, pk.Factor), pk.Multiplicity));
    } else {
      // C++ remainders take the sign of a, so this shifts them into 0…7: a = −3 gives 5, hence −1.
      const int64_t r = ((a % 8) + 8) % 8;
      const int64_t s = (a % 2 == 0) ? 0 : (r == 1 || r == 7) ? 1 : -1;
      factor = static_cast<int32_t>(IntPower64(s, pk.Multiplicity));
    }
    product *= factor;
  }
  if (n < 0 && a < 0) product = -product;
  return product;
}
