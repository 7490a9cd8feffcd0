// Number theory over the process-wide prime sieve and the Möbius and Mertens caches.
#include "QBNumberTheory.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <memory>
#include <mutex>
#include <new>

#include "GenHelpers.h"
#include "QBException.h"
#include "QBFpMode.h"
#include "QBNumErrors.h"
#include "QBPollHook.h"

namespace {

// n! for n = 0 … 100, each the 80-bit value nearest to the exact factorial.
// clang-format off
constexpr TQBR kFactorials[101] = {
    0x1p+0L, 0x1p+0L, 0x2p+0L, 0x6p+0L, 0x18p+0L, 0x78p+0L, 0x2D0p+0L, 0x13B0p+0L, 0x9D80p+0L, 0x58980p+0L,
    0x375F00p+0L, 0x2611500p+0L, 0x1C8CFC00p+0L, 0x17328CC00p+0L, 0x144C3B2800p+0L, 0x13077775800p+0L,
    0x130777758000p+0L, 0x1437EEECD8000p+0L, 0x16BEECCA730000p+0L, 0x1B02B9306890000p+0L, 0x21C3677C82B40000p+0L,
    0xB141DF4DAE310000p+2L, 0xF3BA930ACF836000p+6L, 0xAF2E19AFC5266D00p+11L, 0x83629343D3DCD1C0p+16L,
    0xCD4A0619FB0907BCp+20L, 0xA6CC24F51BF75649p+25L, 0x8CBC3F2ECF98B0CDp+30L, 0xF6496E91EB4B3567p+34L,
    0xDF328C343D3C2866p+39L, 0xD13F6370F96865DFp+44L, 0xCAB56855719D22B0p+49L, 0xCAB56855719D22B0p+54L,
    0xD10B13981D2A0BC6p+59L, 0xDE1BC4D19EFCAC82p+64L, 0xF2EE5F4545E45CAEp+69L, 0x88A61596F7507422p+75L,
    0x9E0008F68DF50647p+80L, 0xBBA00AA4C892F775p+85L, 0xE4AB0CF8D4731D96p+90L, 0x8EEAE81B84C7F27Ep+96L,
    0xB71CF96342202EB1p+101L, 0xF056075246CA3D49p+106L, 0xA179CCEB478FE12Dp+112L, 0xDE0779C38265D59Ep+117L,
    0x9C1D419D77AF9A33p+123L, 0xE06A0E525C0C6DA9p+128L, 0xA4CDE2847B992088p+134L, 0xF734D3C6B965B0CDp+139L,
    0xBD44722425F1DB5Dp+145L, 0x93DD792C3DA4F360p+151L, 0xEBA8F91E823EE3E2p+156L, 0xBF794A68C9D31927p+162L,
    0x9E90719EC722D0D5p+168L, 0x85C9DFDDF8056033p+174L, 0xE5F2F8C582493D58p+179L, 0xC93499ACD20015ADp+185L,
    0xB332D8DDEB08134Ep+191L, 0xA26614891CFF517Fp+197L, 0x95B61AEE66BB5F21p+203L, 0x8C5AB93F804FA92Fp+209L,
    0x85C67890864BED41p+215L, 0x819844CC02198DD7p+221L, 0xFF23C771A4224F3Fp+226L, 0xFF23C771A4224F3Fp+232L,
    0x81902B47B5596C3Ep+239L, 0x859CACA1F30437A0p+245L, 0x8BE004B98A686A3Bp+251L, 0x949E0505230EF0DFp+257L,
    0xA03A5D6989CC1BB0p+263L, 0xAF3FD62B6EB73E49p+269L, 0xC26AD1982ED34919p+275L, 0xDAB82BCB34ADB23Cp+281L,
    0xF97A11F3C8161F4Cp+287L, 0x903A9260EFACCA18p+294L, 0xA904A38998DE7CD4p+300L, 0xC8B582336588343Cp+306L,
    0xF17A60A5D627DED8p+312L, 0x932692E50E804BCCp+319L, 0xB5A39D52BDE65D90p+325L, 0xE30C84A76D5FF4F4p+331L,
    0x8FADEBF1F336B902p+338L, 0xB816D64DFF9E1D0Bp+344L, 0xEEBD9DED27810DAAp+350L, 0x9CAC6FA3A1ECB0F7p+357L,
    0xD0150445530E5B09p+363L, 0x8BCE1EDE93CDA52Ap+370L, 0xBE0C31F690EB8C85p+376L, 0x82A8625983A1F09Bp+383L,
    0xB5B228C47B0D3298p+389L, 0xFF8289544D0A8F26p+395L, 0xB5A6CDA1EEC581C5p+402L, 0x828FE3CC639DF545p+409L,
    0xBDB9170500C18869p+415L, 0x8B53ECE7AC8E202Dp+422L, 0xCED093A7E422F7C3p+428L, 0x9B1C6EBDEB1A39D2p+435L,
    0xEB1717D7D853BFA3p+441L, 0xB3FDAE4141A01EB8p+448L, 0x8B3634C678C1D7C3p+455L, 0xD984B2761CAEE120p+461L};
// clang-format on

// n# for n = 0 … 52; 53# no longer fits into 64 bits.
// clang-format off
constexpr int64_t kPrimorials[53] = {
    1, 1, 2, 6, 6, 30, 30, 210, 210, 210, 210, 2310, 2310, 30030, 30030, 30030, 30030, 510510, 510510, 9699690,
    9699690, 9699690, 9699690, 223092870, 223092870, 223092870, 223092870, 223092870, 223092870, 6469693230,
    6469693230, 200560490130, 200560490130, 200560490130, 200560490130, 200560490130, 200560490130,
    7420738134810, 7420738134810, 7420738134810, 7420738134810, 304250263527210, 304250263527210,
    13082761331670030, 13082761331670030, 13082761331670030, 13082761331670030, 614889782588491410,
    614889782588491410, 614889782588491410, 614889782588491410, 614889782588491410, 614889782588491410};
// clang-format on

constexpr int64_t kSieveCap = 1000000000;
constexpr int32_t kMoebiusCacheSize = 10485760;

[[noreturn]] void RaiseTooLargeForPrimality() {
  throw EMathException(u"Cannot test integers this large for primality.");
}

[[noreturn]] void RaiseCannotFactor() { throw EMathException(u"Couldn't factor integer."); }

void CheckCombinatorial(int32_t n, int32_t k) {
  if (k < 0 || k > n)
    throw EMathException(
        u"Binomial coefficient C(n, k) only defined for integers n and k satisfying 0 \u2264 k \u2264 n.");
}

// Multiplies and reports whether the product became infinite (the platform's overflow in worker mode).
bool MulOverflows(TQBR& r, TQBR factor) {
  r *= factor;
  if (!std::isinf(r)) return false;
  FpRaiseOverflow();
  return true;
}

int32_t ClampToInt32(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

// The sieve -----------------------------------------------------------------------------------------

// Bits for the odd numbers only (bit j stands for 2j + 1) and the list of all primes ≤ Limit.
struct TPrimeSieve {
  int64_t Limit = 0;
  std::vector<uint64_t> OddBits;
  std::vector<int32_t> Primes;

  bool Test(int64_t n) const {
    if (n < 2) return false;
    if ((n & 1) == 0) return n == 2;
    const uint64_t j = static_cast<uint64_t>(n) >> 1;
    return (OddBits[j >> 6] >> (j & 63)) & 1;
  }
};

// Segmented sieve of Eratosthenes over the odd numbers: each segment of the bit set is small enough to
// stay in the first-level cache while every base prime crosses it.
std::shared_ptr<const TPrimeSieve> BuildSieve(int64_t S) {
  auto sieve = std::make_shared<TPrimeSieve>();
  sieve->Limit = S;
  const uint64_t oddCount = static_cast<uint64_t>(S + 1) / 2;  // 1, 3, …, ≤ S
  std::vector<uint64_t>& bits = sieve->OddBits;
  bits.assign((oddCount + 63) / 64, ~uint64_t(0));
  if (oddCount % 64 != 0) bits.back() = (uint64_t(1) << (oddCount % 64)) - 1;
  bits[0] &= ~uint64_t(1);  // 1 is not prime

  int64_t root = static_cast<int64_t>(std::sqrt(static_cast<double>(S)));
  while (root * root > S) --root;
  while ((root + 1) * (root + 1) <= S) ++root;
  std::vector<uint8_t> small(static_cast<size_t>(root) + 1, 1);
  std::vector<uint64_t> basePrimes, next;
  for (int64_t p = 3; p <= root; p += 2) {
    if (!small[p]) continue;
    for (int64_t q = p * p; q <= root; q += 2 * p) small[q] = 0;
    basePrimes.push_back(static_cast<uint64_t>(p));
    next.push_back(static_cast<uint64_t>(p * p) / 2);
  }

  constexpr uint64_t kSegmentBits = uint64_t(1) << 18;
  uint64_t* const words = bits.data();
  for (uint64_t lo = 0; lo < oddCount; lo += kSegmentBits) {
    const uint64_t hi = std::min(lo + kSegmentBits, oddCount);
    for (size_t b = 0; b < basePrimes.size(); ++b) {
      const uint64_t p = basePrimes[b];
      uint64_t j = next[b];
      for (; j < hi; j += p) words[j >> 6] &= ~(uint64_t(1) << (j & 63));
      next[b] = j;
    }
  }

  size_t count = S >= 2 ? 1 : 0;
  for (uint64_t w : bits) count += static_cast<size_t>(std::popcount(w));
  sieve->Primes.resize(count);
  int32_t* out = sieve->Primes.data();
  if (S >= 2) *out++ = 2;
  for (size_t w = 0; w < bits.size(); ++w) {
    for (uint64_t x = bits[w]; x != 0; x &= x - 1) {
      const uint64_t j = w * 64 + static_cast<uint64_t>(std::countr_zero(x));
      *out++ = static_cast<int32_t>(2 * j + 1);
    }
  }
  return sieve;
}

std::mutex gSieveLock;
std::shared_ptr<const TPrimeSieve> gSieve;

// The sieve that covers n, rebuilt when it does not (the lock makes one thread build it while the others
// wait); a reader keeps its sieve alive even when another thread replaces or frees the shared one.
std::shared_ptr<const TPrimeSieve> SieveCovering(int64_t n, bool* ARebuilt = nullptr) {
  std::lock_guard<std::mutex> lock(gSieveLock);
  if (ARebuilt) *ARebuilt = false;
  if (gSieve && gSieve->Limit >= n) return gSieve;
  const int64_t S = std::clamp<int64_t>(std::llrint(1.25L * static_cast<TQBR>(n)), 1000, kSieveCap);
  if (gSieve && gSieve->Limit >= S) return gSieve;
  gSieve.reset();
  try {
    gSieve = BuildSieve(S);
  } catch (const std::bad_alloc&) {
    throw EOutOfMemory();
  }
  if (ARebuilt) *ARebuilt = true;
  return gSieve;
}

std::shared_ptr<const TPrimeSieve> CurrentSieve() {
  std::lock_guard<std::mutex> lock(gSieveLock);
  return gSieve;
}

TQBR Sqrt80(int64_t n) { return std::sqrt(static_cast<TQBR>(n)); }

// Primality without the sieve ---------------------------------------------------------------------------

uint64_t MulMod(uint64_t a, uint64_t b, uint64_t m) {
  return static_cast<uint64_t>(static_cast<unsigned __int128>(a) * b % m);
}

uint64_t PowMod(uint64_t a, uint64_t e, uint64_t m) {
  uint64_t r = 1;
  for (a %= m; e != 0; e >>= 1, a = MulMod(a, a, m))
    if (e & 1) r = MulMod(r, a, m);
  return r;
}

// Whether odd n > 2 passes the strong probable-prime test to base a.
bool StrongProbablePrime(uint64_t n, uint64_t a) {
  uint64_t d = n - 1;
  const int s = std::countr_zero(d);
  d >>= s;
  uint64_t x = PowMod(a, d, n);
  if (x == 1 || x == n - 1 || x == 0) return true;  // x = 0: a is a multiple of n
  for (int r = 1; r < s; ++r) {
    x = MulMod(x, x, n);
    if (x == n - 1) return true;
  }
  return false;
}

// The largest square not above n, as its root.
uint64_t IntSqrt(uint64_t n) {
  uint64_t r = static_cast<uint64_t>(std::sqrt(static_cast<TQBR>(n)));
  while (r * r > n) --r;
  while ((r + 1) * (r + 1) <= n) ++r;
  return r;
}

// Factorisation ---------------------------------------------------------------------------------------

// The prime factors of n with repetition, ascending, without heap allocation (at most 63 of them).
struct TFactorBuffer {
  int64_t Factors[64];
  int Count = 0;
  void Add(int64_t f) { Factors[Count++] = f; }
};

void FactorInto(int64_t n, TFactorBuffer& out) {
  if (n <= 0) throw EMathException(u"Cannot find the prime factors of a non-positive integer.");
  out.Count = 0;
  if (n == 1) return;
  if (const auto sieve = CurrentSieve(); sieve && n <= sieve->Limit && sieve->Test(n)) {
    out.Add(n);
    return;
  }
  for (;;) {
    const auto sieve = SieveCovering(10000);
    out.Count = 0;
    int64_t d = n;
    TQBR root = Sqrt80(d);
    for (const int32_t p : sieve->Primes) {
      if (p > root) {
        out.Add(d);
        return;
      }
      if (d % p == 0) {
        do {
          out.Add(p);
          d /= p;
        } while (d % p == 0);
        if (d == 1) return;
        root = Sqrt80(d);
      }
    }
    // Every prime up to the limit was tried: a cofactor not above the limit's square is prime.
    if (d <= sieve->Limit * sieve->Limit) {
      out.Add(d);
      return;
    }
    bool rebuilt = false;
    SieveCovering(ClampToInt32(std::llrint(Sqrt80(n))), &rebuilt);
    if (!rebuilt) RaiseCannotFactor();
  }
}

// |n| in wrapping arithmetic: the most negative value stays negative and fails in the factorisation.
int64_t WrappingAbs(int64_t n) { return n < 0 ? static_cast<int64_t>(0 - static_cast<uint64_t>(n)) : n; }

// The Möbius and Mertens caches ---------------------------------------------------------------------

// 2 marks an unknown entry; only 1 and −1 are stored. Entries are read and written as relaxed atomics so
// that threads filling the same entry do not race.
struct TMoebiusCache {
  std::vector<int8_t> Values = std::vector<int8_t>(kMoebiusCacheSize, 2);
};

std::mutex gMoebiusLock;
std::shared_ptr<TMoebiusCache> gMoebius;

std::shared_ptr<TMoebiusCache> MoebiusCache() {
  std::lock_guard<std::mutex> lock(gMoebiusLock);
  if (!gMoebius) gMoebius = std::make_shared<TMoebiusCache>();
  return gMoebius;
}

int32_t MoebiusWith(TMoebiusCache& cache, int64_t n) {
  const bool cached = n > 0 && n < kMoebiusCacheSize;
  if (cached) {
    const int8_t v = std::atomic_ref<int8_t>(cache.Values[n]).load(std::memory_order_relaxed);
    if (v != 2) return v;
  }
  TFactorBuffer f;
  FactorInto(n, f);
  for (int k = 1; k < f.Count; ++k)
    if (f.Factors[k] == f.Factors[k - 1]) return 0;
  const int8_t mu = (f.Count & 1) ? -1 : 1;
  if (cached) std::atomic_ref<int8_t>(cache.Values[n]).store(mu, std::memory_order_relaxed);
  return mu;
}

std::mutex gMertensLock;
std::unique_ptr<std::vector<int32_t>> gMertens;

// The table holds M(0 … n) with 32-bit positions, and it must fit into memory (half the machine's).
bool MertensTableFits(int64_t n) {
  if (n > int64_t(INT32_MAX) - 1) return false;
  const long pages = sysconf(_SC_PHYS_PAGES), pageSize = sysconf(_SC_PAGESIZE);
  if (pages <= 0 || pageSize <= 0) return true;
  const uint64_t physical = static_cast<uint64_t>(pages) * static_cast<uint64_t>(pageSize);
  return static_cast<uint64_t>(n + 1) * sizeof(int32_t) <= physical / 2;
}

[[noreturn]] void RaiseMertensTooLarge() {
  throw EMathException(
      u"Cannot compute Mertens number for an index this large (its table of values would not fit into memory).");
}

TQBR RecurrenceValue(int32_t n, TQBR a, TQBR b) {
  if (n == 0) return a;
  for (int32_t k = 2; k <= n; ++k) {
    const TQBR c = a + b;
    a = b;
    b = c;
    if (std::isinf(b)) {
      FpRaiseOverflow();
      break;
    }
  }
  return b;
}

}  // namespace

// clang-format off
const int64_t IntFactorials[21] = {1, 1, 2, 6, 24, 120, 720, 5040, 40320, 362880, 3628800, 39916800, 479001600,
                                   6227020800, 87178291200, 1307674368000, 20922789888000, 355687428096000,
                                   6402373705728000, 121645100408832000, 2432902008176640000};
// clang-format on

// Factorials, binomials, permutations ------------------------------------------------------------------

TQBR Factorial(int32_t n) {
  if (n < 0) throw EMathException(u"Factorial of a negative number.");
  if (n <= 100) return kFactorials[n];
  TQBR r = kFactorials[100];
  for (int32_t k = 101; k <= n; ++k)
    if (MulOverflows(r, k)) break;
  return r;
}

TQBR Binomial(int32_t n, int32_t k) {
  CheckCombinatorial(n, k);
  const int32_t m = std::min(k, n - k);
  TQBR r = 1;
  for (int32_t i = 0; i < m; ++i) {
    if (MulOverflows(r, static_cast<TQBR>(n - i))) break;
    r /= static_cast<TQBR>(i + 1);
  }
  return r;
}

namespace {

// Pascal's triangle to the first row with a coefficient beyond 64 bits (C(67, 33)), such a coefficient 0 as the
// loop below gives it: a row of binomials is mostly these, looked up rather than divided out.
constexpr int32_t PascalRows = 68;
struct TPascalTriangle {
  int64_t Entries[PascalRows * (PascalRows + 1) / 2];
  static constexpr int32_t RowStart(int32_t n) { return n * (n + 1) / 2; }
  TPascalTriangle() {
    for (int32_t n = 0; n < PascalRows; ++n) {
      int64_t* row = Entries + RowStart(n);
      const int64_t* above = Entries + RowStart(n - 1);
      row[0] = row[n] = 1;
      for (int32_t k = 1; k < n; ++k) {
        int64_t v;
        row[k] = above[k - 1] == 0 || above[k] == 0 || __builtin_add_overflow(above[k - 1], above[k], &v) ? 0 : v;
      }
    }
  }
};

}  // namespace

int64_t BinomialInt64(int32_t n, int32_t k) {
  CheckCombinatorial(n, k);
  if (n < PascalRows) {
    static const TPascalTriangle triangle;
    return triangle.Entries[TPascalTriangle::RowStart(n) + k];
  }
  const int64_t m = std::min(k, n - k);
  int64_t v = 1;
  for (int64_t i = 0; i < m; ++i) {
    const int64_t a = n - i, b = i + 1;
    if (v / b > INT64_MAX / a) return 0;
    // v·a/b exactly, without forming v·a; the final sum can still pass the limit by less than a.
    const __int128 next = static_cast<__int128>(v / b) * a + (v % b) * a / b;
    if (next > INT64_MAX) return 0;
    v = static_cast<int64_t>(next);
  }
  return v;
}

TQBR Permutations(int32_t n, int32_t k) {
  CheckCombinatorial(n, k);
  TQBR r = 1;
  for (int64_t b = int64_t(n) - k + 1; b <= n; ++b)
    if (MulOverflows(r, static_cast<TQBR>(b))) break;
  return r;
}

int64_t PermutationsInt64(int32_t n, int32_t k) {
  CheckCombinatorial(n, k);
  int64_t v = 1;
  for (int64_t b = int64_t(n) - k + 1; b <= n; ++b) {
    if (v >= INT64_MAX / b) return 0;
    v *= b;
  }
  return v;
}

// gcd and lcm ------------------------------------------------------------------------------------------

int64_t GCD(int64_t a, int64_t b) {
  while (b != 0) {
    const int64_t r = b == -1 ? 0 : a % b;  // INT64_MIN % -1 would trap
    a = b;
    b = r;
  }
  if (a == INT64_MIN) throw EIntOverflow();
  return a < 0 ? -a : a;
}

int64_t GCD(const std::vector<int64_t>& A) {
  if (A.empty()) throw EMathException(u"Cannot compute the GCD of an empty list.");
  int64_t g = GCD(A[0], 0);
  for (size_t k = 1; k < A.size(); ++k) g = GCD(g, A[k]);
  return g;
}

int64_t LCM(const std::vector<int64_t>& A) {
  if (A.empty()) throw EMathException(u"Cannot compute the LCM of an empty list.");
  // A zero element makes the result 0, whatever the other elements would have overflowed to.
  if (std::find(A.begin(), A.end(), 0) != A.end()) return 0;
  // 128-bit intermediates detect every result beyond the 64-bit range exactly.
  auto fits = [](__int128 v) {
    if (v < 0) v = -v;
    if (v > INT64_MAX) throw Exception(u"LCM too large for the integer type.");
    return static_cast<int64_t>(v);
  };
  int64_t v = fits(A[0]);
  for (size_t k = 1; k < A.size(); ++k) {
    const int64_t e = A[k];
    if (v != 0 && e != 0)
      v = fits(static_cast<__int128>(v / GCD(e, v)) * e);
    else
      v = 0;
  }
  return v;
}

int32_t Totient(int32_t n) {
  if (n <= 0) throw EMathException(u"Totient only defined for positive integers.");
  TQBR r = n;
  for (const int64_t p : PrimeFactors(true, n)) r *= 1 - 1 / static_cast<TQBR>(p);
  return static_cast<int32_t>(std::llrint(r));
}

// Primes -------------------------------------------------------------------------------------------------

bool EnsurePrimeSieve(int32_t n) {
  bool rebuilt = false;
  SieveCovering(n, &rebuilt);
  return rebuilt;
}

void FreePrimeSieve() {
  std::lock_guard<std::mutex> lock(gSieveLock);
  gSieve.reset();
}

bool IsPrime64(uint64_t n) {
  if (n < 2) return false;
  for (const uint64_t p : {2, 3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 37}) {
    if (n % p == 0) return n == p;
  }
  if (n < 41 * 41) return true;
  // These twelve bases leave no strong pseudoprime below 3.1·10^23 (Sorenson and Webster).
  for (const uint64_t a : {2, 3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 37})
    if (!StrongProbablePrime(n, a)) return false;
  return true;
}

// A number within the sieve reads its bit; any other the test above, which grows no table.
bool IsPrime(int64_t n) {
  if (n < 2) return false;
  if (n > 1000000000000000000) RaiseTooLargeForPrimality();
  const auto sieve = SieveCovering(10000);
  if (n <= sieve->Limit) return sieve->Test(n);
  return IsPrime64(static_cast<uint64_t>(n));
}

int32_t NthPrime(int32_t N) {
  if (N <= 0) throw EMathException(u"To obtain the Nth prime number, N must be a positive integer.");
  if (N >= 50847535) RaiseTooLargeForPrimality();
  auto sieve = SieveCovering(10000);
  if (N > 6) {
    const TQBR x = static_cast<TQBR>(N);
    sieve = SieveCovering(static_cast<int64_t>(std::ceil(x * std::log(x * std::log(x)))));
  }
  if (static_cast<size_t>(N) > sieve->Primes.size()) throw Exception(u"Couldn't obtain the Nth prime number.");
  return sieve->Primes[N - 1];
}

int64_t NextPrime(int64_t n) {
  if (n < 2) return 2;
  int64_t m = n + 1;
  while (!IsPrime(m)) ++m;
  return m;
}

int64_t PrevPrime(int64_t n) {
  if (n <= 2) throw EMathException(u"There are no prime numbers smaller than 2.");
  int64_t m = n - 1;
  while (!IsPrime(m)) --m;
  return m;
}

int32_t PrimePi(int32_t n) {
  if (n > 1000000000) RaiseTooLargeForPrimality();
  const auto sieve = SieveCovering(n);
  if (n < 2) return 0;
  const auto& primes = sieve->Primes;
  return static_cast<int32_t>(std::upper_bound(primes.begin(), primes.end(), n) - primes.begin());
}

TQBR Primorial(int32_t n) {
  if (n < 0) return 1;
  if (n <= 52) return static_cast<TQBR>(kPrimorials[n]);
  TQBR r = static_cast<TQBR>(kPrimorials[52]);
  for (int64_t p = NextPrime(52); p <= n; p = NextPrime(p))
    if (MulOverflows(r, static_cast<TQBR>(p))) break;
  return r;
}

TQBR Fibonacci(int32_t n) {
  if (n < 0) throw EInvalidArgument(u"To obtain the Nth Fibonacci number, N must be zero or a positive integer.");
  return RecurrenceValue(n, 0, 1);
}

TQBR Lucas(int32_t n) {
  if (n < 0) throw EInvalidArgument(u"To obtain the Nth Lucas number, N must be zero or a positive integer.");
  return RecurrenceValue(n, 2, 1);
}

// Factorisation ------------------------------------------------------------------------------------------

std::vector<int64_t> PrimeFactors(bool ADistinct, int64_t n) {
  TFactorBuffer f;
  FactorInto(n, f);
  std::vector<int64_t> r;
  r.reserve(f.Count);
  for (int k = 0; k < f.Count; ++k) {
    if (ADistinct)
      ArrayAppendIfNew(r, f.Factors[k]);
    else
      r.push_back(f.Factors[k]);
  }
  return r;
}

std::vector<TIntWithMultiplicity> PrimeFactorsWithMultiplicity(int64_t n) {
  TFactorBuffer f;
  FactorInto(n, f);
  std::vector<TIntWithMultiplicity> r;
  for (int k = 0; k < f.Count; ++k) {
    if (!r.empty() && r.back().Factor == f.Factors[k])
      ++r.back().Multiplicity;
    else
      r.push_back(TIntWithMultiplicity{f.Factors[k], 1});
  }
  return r;
}

int64_t Radical(int64_t n) {
  int64_t r = 1;
  for (const int64_t p : PrimeFactors(true, n)) r *= p;
  return r;
}

bool IsSquareFree(int64_t n) {
  if (n == INT64_MIN) return false;  // 2^63
  n = n < 0 ? -n : n;
  if (n == 0) return false;
  if (const auto sieve = CurrentSieve(); sieve && n <= sieve->Limit && sieve->Test(n)) return true;
  if (n <= 1000000000000000000) {
    // Trial division up to the cube root leaves a cofactor with at most two prime factors, all above the
    // root: it is square-free unless it is the square of one prime.
    const auto sieve = SieveCovering(1000000);
    uint64_t c = static_cast<uint64_t>(n);
    for (const int32_t p : sieve->Primes) {
      const uint64_t q = static_cast<uint64_t>(p);
      if (q * q * q > c) break;
      if (c % q == 0) {
        c /= q;
        if (c % q == 0) return false;
      }
    }
    if (c == 1 || IsPrime64(c)) return true;
    const uint64_t r = IntSqrt(c);
    return r * r != c;
  }
  for (;;) {
    const auto sieve = SieveCovering(10000);
    int64_t c = n;
    for (const int32_t p : sieve->Primes) {
      if (p > Sqrt80(c)) return true;
      if (c % p == 0) {
        c /= p;
        if (c == 1) return true;
        if (c % p == 0) return false;
      }
    }
    if (c <= sieve->Limit * sieve->Limit) return true;  // c is prime (see FactorInto)
    bool rebuilt = false;
    SieveCovering(ClampToInt32(std::llrint(Sqrt80(n))), &rebuilt);
    if (!rebuilt) RaiseCannotFactor();
  }
}

std::vector<int64_t> Factorize(int64_t n) {
  if (n >= -1 && n <= 1) return {n};
  std::vector<int64_t> r = PrimeFactors(false, WrappingAbs(n));
  if (n < 0) r[0] = -r[0];
  return r;
}

String FactorizedExpressionStr(int64_t n, bool APretty) {
  String s;
  for (const int64_t f : Factorize(n)) {
    if (!s.empty()) s += APretty ? u'\u22C5' : u'*';
    s += IntToStr(f);
  }
  if (APretty && !s.empty() && s[0] == u'-') s[0] = u'\u2212';
  return s;
}

std::vector<int64_t> Divisors(int64_t n) {
  if (n == 0) throw EMathException(u"Cannot compute divisors of zero (all non-zero integers are divisors of zero).");
  const std::vector<TIntWithMultiplicity> powers = PrimeFactorsWithMultiplicity(WrappingAbs(n));
  // One list (1, p, p², …, p^e) per prime; an odometer picks one entry of each, the last list fastest.
  std::vector<std::vector<int64_t>> lists;
  for (const auto& pw : powers) {
    std::vector<int64_t> list{1};
    for (int32_t e = 0; e < pw.Multiplicity; ++e) list.push_back(list.back() * pw.Factor);
    lists.push_back(std::move(list));
  }
  std::vector<int64_t> r;
  std::vector<size_t> digit(lists.size(), 0);
  for (;;) {
    int64_t product = 1;
    for (size_t k = 0; k < lists.size(); ++k) product *= lists[k][digit[k]];
    r.push_back(product);
    size_t k = lists.size();
    while (k > 0 && ++digit[k - 1] == lists[k - 1].size()) digit[--k] = 0;
    if (k == 0) break;
  }
  std::sort(r.begin(), r.end());
  return r;
}

int32_t MoebiusMu(int64_t n) {
  const auto cache = MoebiusCache();
  return MoebiusWith(*cache, n);
}

int32_t Mertens(int64_t n) {
  if (n <= 0) throw EMathException(u"Cannot compute Mertens number for a non-positive index.");
  std::lock_guard<std::mutex> lock(gMertensLock);
  if (!gMertens) gMertens = std::make_unique<std::vector<int32_t>>(1, 0);
  std::vector<int32_t>& table = *gMertens;
  if (static_cast<uint64_t>(n) < table.size()) return table[n];
  if (!MertensTableFits(n)) RaiseMertensTooLarge();
  const size_t needed = static_cast<size_t>(n) + 1;
  if (needed > table.capacity()) {
    // Geometric growth keeps increasing requests linear, but never beyond what the request needs twice.
    size_t wanted = std::max(needed, table.capacity() * 2);
    if (!MertensTableFits(static_cast<int64_t>(wanted) - 1)) wanted = needed;
    try {
      table.reserve(wanted);
    } catch (const std::bad_alloc&) {
      RaiseMertensTooLarge();
    }
  }
  const auto cache = MoebiusCache();
  int32_t m = table.back();
  for (int64_t k = static_cast<int64_t>(table.size()); k <= n; ++k) {
    NumericPoll();
    m += MoebiusWith(*cache, k);
    table.push_back(m);
  }
  return m;
}

void FreeMoebiusCache() {
  std::lock_guard<std::mutex> lock(gMoebiusLock);
  gMoebius.reset();
}

void FreeMertensCache() {
  std::lock_guard<std::mutex> lock(gMertensLock);
  gMertens.reset();
}

// Small predicates --------------------------------------------------------------------------------------

bool IsCarolNumber(int64_t n) {
  if (n == -1 || n == 7) return true;
  if (n < 7) return false;
  uint64_t u = static_cast<uint64_t>(n);
  const int t = std::countr_one(u);
  if (t < 4 || t >= 62) return false;  // no room for the zero and the upper run
  u >>= t + 1;                         // the bit above the trailing ones is 0 by construction
  return u == (uint64_t(1) << (t - 3)) - 1;
}

std::vector<int32_t> IntToDigits(int64_t n) {
  uint64_t u = n < 0 ? 0 - static_cast<uint64_t>(n) : static_cast<uint64_t>(n);
  std::vector<int32_t> r;
  do {
    r.push_back(static_cast<int32_t>(u % 10));
    u /= 10;
  } while (u != 0);
  return r;
}
