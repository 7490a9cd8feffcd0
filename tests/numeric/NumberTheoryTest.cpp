// Number theory: factorials and binomials, gcd and lcm, the sieve and the prime functions, factorisation,
// divisors, Möbius and Mertens with their caches and poll point, and the Legendre, Jacobi and Kronecker symbols.
#include <gtest/gtest.h>

#include "QBTestSupport.h"

#include <atomic>
#include <bit>
#include <cmath>
#include <random>
#include <thread>
#include <vector>

#include "QBException.h"
#include "QBFpMode.h"
#include "QBNumErrors.h"
#include "QBNumberTheory.h"
#include "QBPollHook.h"
#include "QBSymbols.h"

namespace {


// Plain trial division, used as a reference for small n. The bound includes d * d == n, so squares
// of primes such as 9 are caught at d = 3.
bool NaivePrime(int64_t n) {
  if (n < 2) return false;
  for (int64_t d = 2; d * d <= n; ++d)
    if (n % d == 0) return false;
  return true;
}

// Baillie–PSW (a strong test to base 2 and the strong Lucas test with Selfridge's parameters), written
// independently of the routine under test so that the two can check each other on random 64-bit numbers.
using U128 = unsigned __int128;

// Square-and-multiply, reading e from its lowest bit. After the first reduction both factors stay
// below m < 2^64, so each product fits in 128 bits.
uint64_t TestPowMod(U128 a, uint64_t e, uint64_t m) {
  U128 r = 1;
  for (a %= m; e; e >>= 1, a = a * a % m)
    if (e & 1) r = r * a % m;
  return static_cast<uint64_t>(r);
}

// Jacobi symbol (a/n) for odd positive n by repeated reciprocity. For (5/7): the swap gives 7 mod
// 5 = 2, halving it with y = 5 flips the sign, and the final swap leaves x = 0, y = 1, so the
// result is -1.
int Jacobi(int64_t a, uint64_t n) {
  // The outer % n matters when a is a negative multiple of n: n - 0 would otherwise leave n
  // instead of 0.
  U128 an = a < 0 ? (U128(n) - U128(-a) % n) % n : U128(a) % n;
  uint64_t x = static_cast<uint64_t>(an), y = n;
  int t = 1;
  while (x != 0) {
    while ((x & 1) == 0) {
      x >>= 1;
      // Each factor 2 taken out of x contributes (2/y), which is -1 exactly when y is 3 or 5
      // modulo 8.
      if (y % 8 == 3 || y % 8 == 5) t = -t;
    }
    std::swap(x, y);
    // Both numbers are odd at this point. Reciprocity changes the sign of the swapped symbol only
    // when both are 3 modulo 4.
    if (x % 4 == 3 && y % 4 == 3) t = -t;
    x %= y;
  }
  // y has become the gcd of the two arguments. Anything above 1 means a common factor, for which
  // the symbol is 0.
  return y == 1 ? t : 0;
}

// Combines two tests that n must both pass: the strong test to base 2, working on n - 1, then the
// strong Lucas test, working on n + 1. The second part relies on the first lines having removed
// even and very small n.
bool BailliePSW(uint64_t n) {
  if (n < 2) return false;
  for (uint64_t p : {2, 3, 5, 7, 11, 13}) {
    if (n % p == 0) return n == p;
  }
  uint64_t d = n - 1;
  int s = 0;
  while ((d & 1) == 0) d >>= 1, ++s;
  uint64_t x = TestPowMod(2, d, n);
  // With n - 1 = d · 2^s, a prime n needs 2^d ≡ 1, or ≡ -1 after at most s - 1 squarings. The loop
  // below does those squarings and stops at the first -1.
  bool strong = x == 1 || x == n - 1;
  for (int r = 1; r < s && !strong; ++r) strong = (x = static_cast<uint64_t>(U128(x) * x % n)) == n - 1;
  if (!strong) return false;
  // Squares have to be rejected before D is searched: the symbol (D/n) is never -1 for a square n,
  // so that search would not end. The window of two on either side absorbs rounding of the root,
  // and the 128-bit product keeps (root + 2)² from wrapping.
  const uint64_t root = static_cast<uint64_t>(std::sqrt(static_cast<long double>(n)));
  for (uint64_t r = root > 2 ? root - 2 : 0; r <= root + 2; ++r)
    if (U128(r) * r == n) return false;
  // Tries 5, -7, 9, -11 and so on until (D/n) = -1. Every term is 1 modulo 4, so (1 - D) / 4 below
  // divides exactly.
  int64_t D = 5;
  while (Jacobi(D, n) != -1) D = D > 0 ? -(D + 2) : -D + 2;
  const U128 N = n;
  const U128 Dm = D < 0 ? N - U128(-D) % N : U128(D) % N;
  // The Lucas parameters are P = 1 and Q = (1 - D) / 4, for example Q = -1 for D = 5 and Q = 2 for
  // D = -7. Negative values are mapped to their residue because U128 is unsigned.
  const U128 Qm = (1 - D) / 4 < 0 ? N - U128(-((1 - D) / 4)) % N : U128((1 - D) / 4) % N;
  // Halving modulo odd N: adding N to an odd v makes it even without changing its residue class.
  auto half = [&](U128 v) { return (v & 1) ? (v + N) / 2 : v / 2; };
  // The 2^64 - 1 case, where n + 1 would wrap to 0, has already returned because that number is
  // divisible by 3.
  uint64_t e = n + 1;  // n is odd and below 2^64 - 1 here
  int t = 0;
  while ((e & 1) == 0) e >>= 1, ++t;
  // U, V, Q^k for k = the bits of e read from the top.
  U128 Uk = 1, Vk = 1, Qk = Qm;
  // The starting values stand for k = 1, the top bit of e, so the loop begins one bit lower. For e
  // = 1 it does not run at all.
  for (int b = 62 - std::countl_zero(e); b >= 0; --b) {
    // Doubles k: U(2k) = U·V and V(2k) = V² - 2Q^k. U must be updated before V changes, and adding
    // 2(N - Qk) replaces a subtraction that could go below zero.
    Uk = Uk * Vk % N;
    Vk = (Vk * Vk % N + 2 * (N - Qk)) % N;
    Qk = Qk * Qk % N;
    if ((e >> b) & 1) {
      // Moves from k to k + 1. Both results are computed from the old U and V before either is
      // overwritten.
      const U128 U2 = half((Uk + Vk) % N), V2 = half((Dm * Uk % N + Vk) % N);
      Uk = U2, Vk = V2, Qk = Qk * Qm % N;
    }
  }
  // First Lucas condition, U ≡ 0 or V ≡ 0 at index e. For n = 17, D is 5, Q is -1 and e is 9, so U
  // is the ninth Fibonacci number, 34 ≡ 0, and 17 passes.
  if (Uk == 0 || Vk == 0) return true;
  // Otherwise some V at index e · 2^r with r < t must vanish. U is no longer needed, so only V and
  // the power of Q are doubled.
  for (int r = 1; r < t; ++r) {
    Vk = (Vk * Vk % N + 2 * (N - Qk)) % N;
    Qk = Qk * Qk % N;
    if (Vk == 0) return true;
  }
  return false;
}

// Restores an empty poll slot however the test ends.
struct TPollHookScope {
  // Installs the hook in the shared slot. These scopes must not nest: the destructor empties the
  // slot rather than putting an earlier hook back, so the outer hook would be lost.
  explicit TPollHookScope(std::function<void()> hook) { NumericPollHook = std::move(hook); }
  ~TPollHookScope() { NumericPollHook = nullptr; }
};

// One text serves all four functions checked with it, whichever of the conditions on n and k is
// broken.
const String kBinomialMessage =
    u"Binomial coefficient C(n, k) only defined for integers n and k satisfying 0 \u2264 k \u2264 n.";

}  // namespace

TEST(Factorials, TableLoopAndErrors) {
  EXPECT_EQ(Factorial(0), 1);
  EXPECT_EQ(Factorial(20), 2432902008176640000.0L);
  EXPECT_EQ(Factorial(25), 15511210043330985984000000.0L);  // the nearest 80-bit value of 25!
  EXPECT_EQ(
      Factorial(100),
      93326215443944152681699238856266700490715968264381621468592963895217599993229915608941463976156518286253697920827223758251185210916864000000000000000000000000.0L);
  EXPECT_NEAR(static_cast<double>(Factorial(170) / 7.257415615307999e306L), 1, 1e-15);
  // The tolerance is finer than the spacing of doubles next to 1, so the ratio has to round to
  // exactly 1.
  EXPECT_NEAR(static_cast<double>(Factorial(101) / (Factorial(100) * 101)), 1, 1e-18);
  // 1754! is the last factorial that is still finite in 80-bit long double. 1755! overflows, which
  // worker mode turns into an exception and GUI mode into infinity.
  EXPECT_TRUE(std::isfinite(Factorial(1754)));
  EXPECT_EQ(MessageOf([] { Factorial(-1); }), u"Factorial of a negative number.");
  for (int n = 0; n <= 20; ++n) {
    EXPECT_EQ(static_cast<long double>(IntFactorials[n]), Factorial(n)) << n;
  }
  {
    TFpModeScope worker(TFpMode::fpWorker);
    EXPECT_THROW(Factorial(1755), EOverflow);
  }
  TFpModeScope gui(TFpMode::fpGui);
  EXPECT_TRUE(std::isinf(Factorial(2000000000)));  // stops at the overflow instead of running on
}

TEST(Factorials, BinomialsAndPermutations) {
  EXPECT_EQ(Binomial(10, 3), 120);
  EXPECT_EQ(Binomial(10, 0), 1);
  // Doubles are 1024 apart at this size, so the floating version is checked only to 1e4. The
  // integer version on the next line must be exact.
  EXPECT_NEAR(static_cast<double>(Binomial(66, 33)), 7219428434016265740.0, 1e4);
  EXPECT_EQ(BinomialInt64(66, 33), 7219428434016265740);
  // 0 reports that the value does not fit. It cannot be mistaken for a result, since every
  // coefficient with 0 ≤ k ≤ n is at least 1.
  EXPECT_EQ(BinomialInt64(67, 33), 0);  // 14226520737620288370 does not fit
  EXPECT_EQ(BinomialInt64(62, 31), 465428353255261088);
  EXPECT_EQ(BinomialInt64(2000000000, 1), 2000000000);
  EXPECT_EQ(BinomialInt64(5, 5), 1);
  // Every coefficient of the first rows, looked up, against exact 128-bit sums: 0 where one passes 64 bits, on
  // both sides of the rows the lookup holds.
  std::vector<unsigned __int128> row{1};
  // Goes up to row 75 because row 67 is the first with a coefficient too large for int64_t, so
  // both outcomes occur within single rows.
  for (int32_t n = 0; n <= 75; ++n) {
    for (int32_t k = 0; k <= n; ++k) {
      const unsigned __int128 exact = row[static_cast<size_t>(k)];
      EXPECT_EQ(BinomialInt64(n, k), exact > INT64_MAX ? 0 : static_cast<int64_t>(exact)) << n << " " << k;
    }
    // Builds row n + 1 of Pascal's triangle. Filling with 1 already sets both ends, so only the
    // inner entries are summed.
    std::vector<unsigned __int128> next(row.size() + 1, 1);
    for (size_t k = 1; k < row.size(); ++k) next[k] = row[k - 1] + row[k];
    row = std::move(next);
  }
  EXPECT_EQ(PermutationsInt64(20, 20), 2432902008176640000);
  // 20! is the last factorial that fits in int64_t. 21! is reported as 0, as with the binomials.
  EXPECT_EQ(PermutationsInt64(21, 21), 0);
  EXPECT_EQ(PermutationsInt64(0, 0), 1);
  EXPECT_EQ(Permutations(5, 2), 20);
  EXPECT_EQ(Permutations(5, 0), 1);
  // The unary plus turns each lambda into a plain function pointer, giving the list a single
  // element type to loop over.
  for (auto f : {+[] { Binomial(5, 6); }, +[] { BinomialInt64(5, -1); }, +[] { Permutations(3, 4); },
                 +[] { PermutationsInt64(-1, 0); }})
    EXPECT_EQ(MessageOf(f), kBinomialMessage);
}

TEST(GcdLcm, Values) {
  EXPECT_EQ(GCD(-12, 18), 6);
  EXPECT_EQ(GCD(0, 0), 0);
  EXPECT_EQ(GCD(0, -7), 7);
  EXPECT_EQ(GCD(INT64_MIN, -1), 1);  // no trapping INT64_MIN % -1
  // The magnitude 2^63 is used although it does not fit in int64_t. Only the result has to fit,
  // and here it is 2.
  EXPECT_EQ(GCD(INT64_MIN, 6), 2);
  EXPECT_THROW(GCD(INT64_MIN, 0), EIntOverflow);  // 2^63 is not representable
  EXPECT_EQ(GCD({12, -18, 30}), 6);
  EXPECT_EQ(GCD({-5}), 5);
  EXPECT_EQ(MessageOf([] { GCD(std::vector<int64_t>{}); }), u"Cannot compute the GCD of an empty list.");
  EXPECT_EQ(LCM({4, 6}), 12);
  EXPECT_EQ(LCM({0, 5}), 0);
  // The zero wins although the product of the others leaves the 64-bit range.
  EXPECT_EQ(LCM({1099511627776, 1099511627777, 3, 0}), 0);
  EXPECT_EQ(LCM({INT64_MIN, 0}), 0);
  EXPECT_EQ(LCM({-4, 6, 10}), 60);
  EXPECT_EQ(LCM({INT64_MAX, 1}), INT64_MAX);
  EXPECT_EQ(MessageOf([] { LCM(std::vector<int64_t>{}); }), u"Cannot compute the LCM of an empty list.");
  // Too large: a general error, not a math exception.
  for (const std::vector<int64_t>& list :
       {std::vector<int64_t>{int64_t(1) << 40, (int64_t(1) << 40) + 1, 3}, std::vector<int64_t>{INT64_MIN},
        std::vector<int64_t>{1, INT64_MIN}, std::vector<int64_t>{4294967311, 4294967291}}) {
    // The math exception is caught first, so that the general handler below cannot accept it
    // unnoticed. In the last list the two numbers are 2^32 + 15 and 2^32 - 5: they are coprime,
    // and their product wraps modulo 2^64 to the small positive 42949672885, which a check of the
    // sign alone would miss.
    try {
      LCM(list);
      ADD_FAILURE() << "no exception";
    } catch (const EMathException&) {
      ADD_FAILURE() << "must not be a math exception";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), u"LCM too large for the integer type.");
    }
  }
}

TEST(Primes, SieveMatchesTrialDivisionAcrossSegments) {
  // Starts from no sieve, because the results below depend on its size. A true result means that a
  // sieve was built, false that the present one already reaches far enough. A new one gets a
  // quarter more than asked for and at least 1000: 1001 gives 1251.
  FreePrimeSieve();
  EXPECT_TRUE(EnsurePrimeSieve(100));    // built for 1000
  EXPECT_FALSE(EnsurePrimeSieve(1000));  // covered
  EXPECT_TRUE(EnsurePrimeSieve(1001));   // rebuilt for 1251
  EXPECT_FALSE(EnsurePrimeSieve(1251));
  EXPECT_TRUE(EnsurePrimeSieve(2400000));  // 3,000,000: several segments of the sieve
  std::vector<bool> composite(3000001, false);
  int32_t count = 0;
  for (int64_t n = 2; n <= 3000000; ++n) {
    if (!composite[n]) {
      ++count;
      // n must be 64-bit here: for n near 3,000,000 the starting square is about 9·10^12.
      for (int64_t m = n * n; m <= 3000000; m += n) composite[m] = true;
    }
    // PrimePi is compared for every n below 3000 and then at each thousandth, which keeps the
    // number of calls down.
    if (n % 1000 == 0 || n < 3000) {
      ASSERT_EQ(PrimePi(static_cast<int32_t>(n)), count) << n;
    }
  }
  for (int64_t n = 0; n <= 3000000; ++n) ASSERT_EQ(IsPrime(n), n >= 2 && !composite[n]) << n;
}

TEST(Primes, PrimeFunctions) {
  EXPECT_FALSE(IsPrime(1));
  EXPECT_FALSE(IsPrime(-7));
  EXPECT_TRUE(IsPrime(1000000007));
  EXPECT_TRUE(IsPrime(2147483647));
  EXPECT_FALSE(IsPrime(1000000000000000000));
  // The cast makes the product 64-bit. As plain int it would overflow.
  EXPECT_FALSE(IsPrime(int64_t(1000003) * 1000033));  // beyond the first sieve: it is extended
  // 10^18 is the largest value accepted, so the first one beyond it is refused.
  EXPECT_EQ(MessageOf([] { IsPrime(1000000000000000001); }), u"Cannot test integers this large for primality.");
  EXPECT_EQ(NthPrime(1), 2);
  EXPECT_EQ(NthPrime(6), 13);
  EXPECT_EQ(NthPrime(7), 17);
  EXPECT_EQ(NthPrime(1000000), 15485863);
  EXPECT_EQ(MessageOf([] { NthPrime(0); }), u"To obtain the Nth prime number, N must be a positive integer.");
  // There are 50847534 primes up to 10^9, so this index asks for the first prime beyond that
  // bound.
  EXPECT_EQ(MessageOf([] { NthPrime(50847535); }), u"Cannot test integers this large for primality.");
  EXPECT_EQ(PrimePi(10), 4);
  EXPECT_EQ(PrimePi(2), 1);
  EXPECT_EQ(PrimePi(1), 0);
  EXPECT_EQ(PrimePi(-5), 0);
  EXPECT_EQ(PrimePi(10000000), 664579);
  EXPECT_EQ(MessageOf([] { PrimePi(1000000001); }), u"Cannot test integers this large for primality.");
  // Below 2 the answer is 2. From 2 on the result is strictly greater than the argument, as 2 → 3
  // shows.
  EXPECT_EQ(NextPrime(-5), 2);
  EXPECT_EQ(NextPrime(2), 3);
  EXPECT_EQ(NextPrime(1000000000), 1000000007);
  EXPECT_EQ(PrevPrime(3), 2);
  EXPECT_EQ(PrevPrime(1000000007), 999999937);
  EXPECT_EQ(MessageOf([] { PrevPrime(2); }), u"There are no prime numbers smaller than 2.");
  // The product runs over the primes up to and including n. For 52 it ends at 47, and 53 adds its
  // own factor. Below 2 it is the empty product, 1.
  EXPECT_EQ(Primorial(52), 614889782588491410.0L);
  EXPECT_EQ(Primorial(53), 614889782588491410.0L * 53);
  EXPECT_EQ(Primorial(60), 614889782588491410.0L * 53 * 59);
  EXPECT_EQ(Primorial(10), 210);
  EXPECT_EQ(Primorial(-1), 1);
  EXPECT_EQ(Primorial(1), 1);
}

TEST(Primes, DeterministicTestAgreesWithTheSieveAndBailliePSW) {
  constexpr int64_t kLimit = 10000000;
  std::vector<bool> composite(kLimit, false);
  for (int64_t n = 2; n * n < kLimit; ++n)
    if (!composite[n])
      for (int64_t m = n * n; m < kLimit; m += n) composite[m] = true;
  for (int64_t n = 0; n < kLimit; ++n) ASSERT_EQ(IsPrime64(n), n >= 2 && !composite[n]) << n;

  // The seed differs on every run, so the trace prints it with a failure. Putting that value in
  // place of the random one repeats the case.
  const uint64_t seed = std::random_device{}();
  std::mt19937_64 rng(seed);
  SCOPED_TRACE(testing::Message() << "seed " << seed);
  for (int k = 0; k < 100000; ++k) {
    // Odd numbers of every size, so that primes and hard composites are common.
    const uint64_t n = (rng() >> (k % 60)) | 1;
    ASSERT_EQ(IsPrime64(n), BailliePSW(n)) << n;
  }
  // Strong pseudoprimes to the first several prime bases, and the largest primes of the range.
  for (const uint64_t n : {3215031751ull, 2152302898747ull, 3474749660383ull, 341550071728321ull,
                           3825123056546413051ull, 4759123141ull})
    EXPECT_FALSE(IsPrime64(n)) << n;
  EXPECT_TRUE(IsPrime64(18446744073709551557ull));
  EXPECT_TRUE(IsPrime64(9223372036854775783ull));
  EXPECT_FALSE(IsPrime64(18446744073709551615ull));
  // Both factors lie just below 2^32, so the product still fits in uint64_t and has no small
  // divisor to give it away.
  EXPECT_FALSE(IsPrime64(uint64_t(4294967291) * 4294967279));
  // Checks the reference test itself at the top of the range, where n + 1 and the 128-bit sums are
  // largest.
  EXPECT_TRUE(BailliePSW(18446744073709551557ull));
}

TEST(Primes, LargeCandidatesNeedNoLargeSieve) {
  // Drops any sieve left by an earlier test, so that these calls cannot lean on one that happens
  // to be large.
  FreePrimeSieve();
  EXPECT_TRUE(IsPrime(999999999999999989));
  EXPECT_FALSE(IsPrime(999999999999999999));
  EXPECT_EQ(PrevPrime(1000000000000000000), 999999999999999989);
  // The next prime lies above 10^18, so the search passes the accepted limit and is refused
  // instead of returning a value.
  EXPECT_EQ(MessageOf([] { NextPrime(999999999999999989); }), u"Cannot test integers this large for primality.");
  EXPECT_TRUE(IsSquareFree(999999999999999989));
  EXPECT_FALSE(IsSquareFree(999999874000003969));  // 999999937²
  EXPECT_FALSE(IsSquareFree(int64_t(3) * 3 * 111111111111111111));
  EXPECT_TRUE(IsSquareFree(int64_t(2) * 999999937 * 1000003));
  // The cube-root test against the factorisation, with squares of large primes among the candidates.
  const uint64_t seed = std::random_device{}();
  std::mt19937_64 rng(seed);
  SCOPED_TRACE(testing::Message() << "seed " << seed);
  for (int k = 0; k < 3000; ++k) {
    int64_t n = static_cast<int64_t>(rng() % 1000000000000);
    // Every third candidate is a multiple of 1000003², so it is not square-free by construction.
    // The multiplier stays below 1000, which keeps n near 10^15 at most.
    if (k % 3 == 0) n = static_cast<int64_t>(rng() % 1000) * 1000003 * 1000003;
    // A zero multiplier gives n = 0, for which the factorisation throws.
    if (n == 0) continue;
    bool squareFree = true;
    // A number is square-free exactly when each prime in its factorisation has multiplicity 1.
    for (const TIntWithMultiplicity& f : PrimeFactorsWithMultiplicity(n)) squareFree = squareFree && f.Multiplicity == 1;
    ASSERT_EQ(IsSquareFree(n), squareFree) << n;
  }
  FreePrimeSieve();
}

TEST(Primes, FibonacciAndLucas) {
  EXPECT_EQ(Fibonacci(0), 0);
  EXPECT_EQ(Fibonacci(1), 1);
  EXPECT_EQ(Fibonacci(10), 55);
  EXPECT_EQ(Fibonacci(90), 2880067194370816120.0L);
  EXPECT_EQ(Lucas(0), 2);
  EXPECT_EQ(Lucas(1), 1);
  EXPECT_EQ(Lucas(10), 123);
  // The handler for EMathException comes first to show that the argument error is not of that
  // family, although other errors in number theory are.
  try {
    Fibonacci(-1);
    ADD_FAILURE();
  } catch (const EMathException&) {
    ADD_FAILURE() << "must be the platform's invalid-argument error";
  } catch (const EInvalidArgument& e) {
    EXPECT_EQ(e.Message(), u"To obtain the Nth Fibonacci number, N must be zero or a positive integer.");
  }
  EXPECT_EQ(MessageOf([] { Lucas(-3); }), u"To obtain the Nth Lucas number, N must be zero or a positive integer.");
  TFpModeScope worker(TFpMode::fpWorker);
  // The index is far past the point where the value leaves the long double range, so the overflow
  // has to end the calculation early.
  EXPECT_THROW(Fibonacci(2000000000), EOverflow);
}

TEST(Factorisation, FactorsRadicalsAndSquareFreeness) {
  using V = std::vector<int64_t>;
  EXPECT_EQ(PrimeFactors(false, 360), (V{2, 2, 2, 3, 3, 5}));
  // With true each prime is listed once, with false as often as it divides. Both lists ascend.
  EXPECT_EQ(PrimeFactors(true, 360), (V{2, 3, 5}));
  EXPECT_EQ(PrimeFactors(false, 1), V{});
  EXPECT_EQ(PrimeFactors(false, 97), V{97});
  EXPECT_EQ(PrimeFactors(false, int64_t(1) << 62), V(62, 2));
  EXPECT_EQ(PrimeFactors(false, int64_t(1000003) * 1000033), (V{1000003, 1000033}));
  // 2^63 - 1 contains 7², yet 7 appears once because only distinct primes are requested.
  EXPECT_EQ(PrimeFactors(true, INT64_MAX), (V{7, 73, 127, 337, 92737, 649657}));
  EXPECT_EQ(PrimeFactors(false, 3 * int64_t(1000000000039)), (V{3, 1000000000039}));
  for (const int64_t n : {int64_t(0), int64_t(-5), INT64_MIN})
    EXPECT_EQ(MessageOf([n] { PrimeFactors(false, n); }), u"Cannot find the prime factors of a non-positive integer.");
  EXPECT_EQ(PrimeFactorsWithMultiplicity(360), (std::vector<TIntWithMultiplicity>{{2, 3}, {3, 2}, {5, 1}}));
  EXPECT_TRUE(PrimeFactorsWithMultiplicity(1).empty());
  EXPECT_EQ(Radical(360), 30);
  EXPECT_EQ(Radical(1), 1);
  // The sign is ignored. Zero counts as not square-free, since every square divides it.
  EXPECT_TRUE(IsSquareFree(-30));
  EXPECT_TRUE(IsSquareFree(1));
  EXPECT_TRUE(IsSquareFree(int64_t(1000003) * 1000033));
  EXPECT_FALSE(IsSquareFree(12));
  EXPECT_FALSE(IsSquareFree(0));
  EXPECT_FALSE(IsSquareFree(49));
  EXPECT_FALSE(IsSquareFree(int64_t(1000003) * 1000003));
  EXPECT_FALSE(IsSquareFree(INT64_MIN));
  // The sign goes onto the first factor instead of being a separate -1, so the product of the list
  // is still n: -2 · 2 · 3 = -12.
  EXPECT_EQ(Factorize(-12), (V{-2, 2, 3}));
  EXPECT_EQ(Factorize(-7), V{-7});
  // These three have no prime factors, so the number itself is the only entry.
  for (const int64_t n : {-1, 0, 1}) EXPECT_EQ(Factorize(n), V{n});
  EXPECT_THROW(Factorize(INT64_MIN), EMathException);
  // The flag chooses the symbols: true gives the Unicode minus and dot operator, false the ASCII -
  // and *.
  EXPECT_EQ(FactorizedExpressionStr(-12, true), u"\u22122\u22C52\u22C53");
  EXPECT_EQ(FactorizedExpressionStr(-12, false), u"-2*2*3");
  EXPECT_EQ(FactorizedExpressionStr(1, true), u"1");
  EXPECT_EQ(FactorizedExpressionStr(-1, true), u"\u22121");
  EXPECT_EQ(FactorizedExpressionStr(360, true), u"2\u22C52\u22C52\u22C53\u22C53\u22C55");
}

TEST(Factorisation, Divisors) {
  using V = std::vector<int64_t>;
  // The divisors are those of the absolute value: all positive, in ascending order, with 1 and the
  // number included.
  EXPECT_EQ(Divisors(-12), (V{1, 2, 3, 4, 6, 12}));
  EXPECT_EQ(Divisors(1), V{1});
  EXPECT_EQ(Divisors(-1), V{1});
  EXPECT_EQ(Divisors(97), (V{1, 97}));
  const V d = Divisors(720720);  // 2^4·3^2·5·7·11·13
  // The exponents 4, 2, 1, 1, 1, 1 give (4+1)·(2+1)·2^4 = 240 divisors.
  EXPECT_EQ(d.size(), 240u);
  EXPECT_TRUE(std::is_sorted(d.begin(), d.end()));
  for (const int64_t x : d) EXPECT_EQ(720720 % x, 0);
  EXPECT_EQ(MessageOf([] { Divisors(0); }),
            u"Cannot compute divisors of zero (all non-zero integers are divisors of zero).");
}

TEST(Primes, LargestSieve) {
  FreePrimeSieve();
  EXPECT_EQ(NthPrime(50847534), 999999937);
  EXPECT_EQ(PrimePi(1000000000), 50847534);
  // The sieve already ends at its cap of 10^9, so asking for that bound again must not trigger a
  // rebuild for headroom.
  EXPECT_FALSE(EnsurePrimeSieve(1000000000));
  // Every prime up to the cap has been tried for these, so a remaining cofactor is prime.
  EXPECT_TRUE(IsPrime(999999999999999989));
  EXPECT_EQ(PrimeFactors(false, 999999999999999989), std::vector<int64_t>{999999999999999989});
  EXPECT_EQ(PrimeFactors(false, 999999866000004473), (std::vector<int64_t>{999999929, 999999937}));
  EXPECT_TRUE(IsSquareFree(999999866000004473));
  // Beyond the square of the largest sieve a prime cofactor cannot be told from a composite one.
  EXPECT_EQ(MessageOf([] { PrimeFactors(false, int64_t(2305843009213693951)); }), u"Couldn't factor integer.");
  EXPECT_EQ(MessageOf([] { IsSquareFree(int64_t(2305843009213693951)); }), u"Couldn't factor integer.");
  // Releases the sieve up to 10^9, so that it neither occupies memory nor influences the tests
  // that follow.
  FreePrimeSieve();
}

TEST(Primes, ConcurrentUseWhileTheSieveIsReplaced) {
  FreePrimeSieve();
  std::atomic<int> wrong{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 3; ++t) {
    // t is captured by value because the loop variable changes while the threads run. Failures are
    // counted in the atomic and checked once, after the threads are joined.
    threads.emplace_back([t, &wrong] {
      for (int32_t k = 1; k <= 40; ++k) {
        // The offset by t makes the threads ask for different sizes at the same time. The two
        // lookups may use different sieves, yet the Nth prime must still exceed the one before it.
        const int32_t N = 2000 * k + 997 * t;
        if (NthPrime(N) <= NthPrime(N - 1)) ++wrong;
        const int64_t n = 1000000 + 77777 * k + t;
        if (IsPrime(n) != NaivePrime(n)) ++wrong;
        // The two calls may take different routes, one computing the value and the other finding
        // it stored, but must agree.
        if (MoebiusMu(30 * k + t + 1) != MoebiusMu(30 * k + t + 1)) ++wrong;
      }
    });
  }
  // Keeps removing the sieve while the other threads read or extend it, so they must cope with
  // losing it between any two calls.
  threads.emplace_back([] {
    for (int k = 0; k < 200; ++k) {
      FreePrimeSieve();
      std::this_thread::yield();
    }
  });
  for (auto& th : threads) th.join();
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(NthPrime(10000), 104729);
}

TEST(Moebius, ValuesAndCache) {
  // The value is 0 when a square divides n, otherwise 1 or -1 for an even or odd number of primes:
  // 6 gives 1, 30 gives -1, 12 gives 0.
  struct Case {
    int64_t n;
    int32_t mu;
  } cases[] = {{1, 1},
               {6, 1},
               {30, -1},
               {12, 0},
               {2, -1},
               {10485759, 1},
               {10485757, 1},
               {10485761, -1},
               {10485763, -1},
               {int64_t(1000003) * 1000033, 1},
               {int64_t(1) << 62, 0}};
  // The cache is emptied after the first pass, so the second must compute the same values again
  // from nothing.
  for (int pass = 0; pass < 2; ++pass) {
    for (const auto& c : cases) EXPECT_EQ(MoebiusMu(c.n), c.mu) << c.n << " pass " << pass;
    FreeMoebiusCache();
  }
  // The text is that of the factorisation, whose rejection of non-positive numbers reaches the
  // caller unchanged.
  EXPECT_EQ(MessageOf([] { MoebiusMu(0); }), u"Cannot find the prime factors of a non-positive integer.");
  EXPECT_THROW(MoebiusMu(-6), EMathException);
}

TEST(Mertens, ValuesErrorsAndTableLimit) {
  FreeMertensCache();
  EXPECT_EQ(Mertens(10), -1);
  EXPECT_EQ(Mertens(1), 1);
  EXPECT_EQ(Mertens(1000), 2);
  // Asks for a smaller index after a larger one: each entry must hold its own running sum, not
  // just the latest total.
  EXPECT_EQ(Mertens(100), 1);
  EXPECT_EQ(Mertens(100000), -48);
  // Both caches are dropped so that 10000 is computed afresh and not read from the table built for
  // 100000.
  FreeMertensCache();
  FreeMoebiusCache();
  EXPECT_EQ(Mertens(10000), -23);
  EXPECT_EQ(MessageOf([] { Mertens(0); }), u"Cannot compute Mertens number for a non-positive index.");
  const String tooLarge =
      u"Cannot compute Mertens number for an index this large (its table of values would not fit into memory).";
  for (const int64_t n : {int64_t(1) << 31, int64_t(1) << 40, INT64_MAX})
    EXPECT_EQ(MessageOf([n] { Mertens(n); }), tooLarge);
}

TEST(Mertens, PollsWhileExtendingAndKeepsWhatItComputed) {
  FreeMertensCache();
  // A local type, so the expectation below is met only by the exception that the hook itself
  // throws.
  struct TAborted {};
  int calls = 0;
  {
    TPollHookScope hook([&calls] {
      if (++calls == 5000) throw TAborted();
    });
    EXPECT_THROW(Mertens(1000000), TAborted);
  }
  // The count stops at 5000, so nothing was polled after the hook threw.
  EXPECT_EQ(calls, 5000);
  EXPECT_EQ(Mertens(1000), 2);  // from the part of the table built before the abort
  calls = 0;
  {
    TPollHookScope hook([&calls] { ++calls; });
    EXPECT_EQ(Mertens(100000), -48);
    // The poll comes before its entry is stored. The 5000th poll threw, so 4999 entries survived
    // and the remaining 95001 are polled once each.
    EXPECT_EQ(calls, 100000 - 4999);  // one poll per new entry
    EXPECT_EQ(Mertens(50000), 23);    // stored values need no poll
    EXPECT_EQ(calls, 100000 - 4999);
  }
  FreeMertensCache();
}

TEST(SmallPredicates, CarolNumbersAndDigits) {
  for (const int64_t n : {-1, 7, 47, 223, 959}) EXPECT_TRUE(IsCarolNumber(n)) << n;
  // Carol numbers are (2^k - 1)² - 2, for example 7² - 2 = 47 for k = 3. At k = 31 the square is
  // just under 2^62, so it still fits, and both neighbours must be rejected.
  for (int k = 3; k <= 31; ++k) {
    const int64_t m = (int64_t(1) << k) - 1;
    EXPECT_TRUE(IsCarolNumber(m * m - 2)) << k;
    EXPECT_FALSE(IsCarolNumber(m * m - 1)) << k;
    EXPECT_FALSE(IsCarolNumber(m * m - 3)) << k;
  }
  for (const int64_t n : {int64_t(-2), int64_t(0), int64_t(6), int64_t(8), int64_t(46), int64_t(48), int64_t(15),
                          int64_t(31), INT64_MAX, INT64_MIN})
    EXPECT_FALSE(IsCarolNumber(n)) << n;
  // Digits come lowest first and the sign is dropped, so -120 gives 0, 2, 1.
  EXPECT_EQ(IntToDigits(-120), (std::vector<int32_t>{0, 2, 1}));
  EXPECT_EQ(IntToDigits(0), std::vector<int32_t>{0});
  EXPECT_EQ(IntToDigits(INT64_MIN), (std::vector<int32_t>{8, 0, 8, 5, 7, 7, 4, 5, 8, 6, 3, 0, 2, 7, 3, 3, 2, 2, 9}));
}

TEST(Totient, Values) {
  EXPECT_EQ(Totient(1), 1);
  // 36 = 2²·3² gives 36 · 1/2 · 2/3 = 12.
  EXPECT_EQ(Totient(36), 12);
  EXPECT_EQ(Totient(97), 96);
  EXPECT_EQ(Totient(2147483647), 2147483646);
  EXPECT_EQ(Totient(1073741824), 536870912);
  EXPECT_EQ(MessageOf([] { Totient(0); }), u"Totient only defined for positive integers.");
}

TEST(Symbols, JacobiAndLegendre) {
  // A common factor gives 0, as for 6 and 9, and modulus 1 gives the empty product 1. For 19/45
  // the factor 3 counts twice and cancels, which leaves (19/5) = (4/5) = 1.
  struct Case {
    int64_t a, n;
    int32_t j;
  } cases[] = {{2, 7, 1}, {3, 7, -1}, {0, 7, 0}, {5, 1, 1}, {6, 9, 0}, {-1, 7, -1}, {1001, 9907, -1}, {19, 45, 1}};
  for (const auto& c : cases) EXPECT_EQ(JacobiSymbol(c.a, c.n), c.j) << c.a << "/" << c.n;
  EXPECT_EQ(MessageOf([] { JacobiSymbol(3, 8); }),
            u"Invalid modulus (not an odd positive integer) for Jacobi symbol: 8");
  EXPECT_EQ(MessageOf([] { JacobiSymbol(3, -7); }),
            u"Invalid modulus (not an odd positive integer) for Jacobi symbol: -7");
  EXPECT_EQ(MessageOf([] { JacobiSymbol(3, 0); }),
            u"Invalid modulus (not an odd positive integer) for Jacobi symbol: 0");
  EXPECT_EQ(MessageOf([] { LegendreSymbol(3, 9); }), u"Non-prime modulus for Legendre symbol: 9");
  EXPECT_EQ(MessageOf([] { LegendreSymbol(3, 1); }), u"Non-prime modulus for Legendre symbol: 1");
  // 2 is prime, so it passes the primality condition and is refused by the odd-modulus rule of the
  // Jacobi symbol instead.
  EXPECT_EQ(MessageOf([] { LegendreSymbol(1, 2); }),
            u"Invalid modulus (not an odd positive integer) for Jacobi symbol: 2");
  // Euler's criterion: (a/p) ≡ a^((p−1)/2) mod p.
  for (int64_t p = 3; p < 200; p += 2) {
    if (!NaivePrime(p)) continue;
    for (int64_t a = -60; a <= 60; ++a) {
      // C++ remainders take the sign of a, so p is added and the result reduced again to get a
      // base from 0 to p - 1.
      int64_t r = 1, base = ((a % p) + p) % p;
      for (int64_t e = (p - 1) / 2; e > 0; e >>= 1, base = base * base % p)
        if (e & 1) r = r * base % p;
      // r can only be 0, 1 or p - 1, and the last stands for -1. For a = -1 and p = 7: 6³ = 216 ≡
      // 6, so the symbol is -1.
      const int32_t expected = r == 0 ? 0 : (r == 1 ? 1 : -1);
      ASSERT_EQ(LegendreSymbol(a, p), expected) << a << "/" << p;
    }
  }
  // The Jacobi symbol is multiplicative in the modulus.
  for (int64_t a = -30; a <= 30; ++a)
    EXPECT_EQ(JacobiSymbol(a, 3 * 5 * 5 * 11),
              JacobiSymbol(a, 3) * JacobiSymbol(a, 5) * JacobiSymbol(a, 5) * JacobiSymbol(a, 11));
}

TEST(Symbols, Kronecker) {
  // Extends the Jacobi symbol to every n. For n = 0 it is 1 only if a is ±1, and for n = -1 it is
  // the sign of a. For n = 2 it is 0 for even a, 1 for a ≡ ±1 and -1 for a ≡ ±3 modulo 8. The rest
  // follows by multiplying: (5/12) = (5/2)² · (5/3) = -1.
  struct Case {
    int64_t a, n;
    int32_t k;
  } cases[] = {{5, 0, 0}, {-1, 0, 1},  {1, 0, 1},   {3, 2, -1}, {7, 2, 1},   {4, 2, 0},    {-3, -1, -1}, {3, -1, 1},
               {2, 1, 1}, {5, 12, -1}, {-5, 8, -1}, {-1, 8, 1}, {3, -7, -1}, {-3, -7, -1}, {6, 9, 0}};
  for (const auto& c : cases) EXPECT_EQ(KroneckerSymbol(c.a, c.n), c.k) << c.a << "/" << c.n;
  // INT64_MIN has no positive counterpart in int64_t, so the modulus is still negative when it
  // reaches the factorisation, which rejects it.
  EXPECT_EQ(MessageOf([] { KroneckerSymbol(3, INT64_MIN); }),
            u"Cannot find the prime factors of a non-positive integer.");
}
