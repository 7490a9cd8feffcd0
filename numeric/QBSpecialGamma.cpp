// The gamma function (real and complex) and harmonic numbers over a process-wide checkpoint table.
#include <climits>
#include <cmath>
#include <memory>
#include <mutex>
#include <vector>

#include "QBNumErrors.h"
#include "QBNumberTheory.h"
#include "QBPollHook.h"
#include "QBSpecialFunctions.h"

namespace {

constexpr TQBR kPi = 3.14159265358979323846264338327950288L;
constexpr TQBR kSqrt2Pi = 2.50662827463100050241576528481104525L;
constexpr TQBR kLanczos[9] = {0.99999999999980993L,  676.5203681218851L,     -1259.1392167224028L,
                              771.32342877765313L,   -176.61502916214059L,   12.507343278686905L,
                              -0.13857109526572012L, 9.9843695780195716e-6L, 1.5056327351493116e-7L};

// x lies in the range where it is rounded to a 64-bit integer and is within the scaled margin of it.
bool IsInt64Valued(TQBR x, TQBR& r) {
  if (!(x >= -9223372036854775807.0L && x <= 9223372036854775806.0L)) return false;
  r = static_cast<TQBR>(std::llrint(x));
  return SameValueScaled(r, x, 1e-16L);
}

[[noreturn]] void RaiseNonPositiveInteger() {
  throw EMathException(u"Gamma function not defined for non-positive integers.");
}

// sin w = sin(Re w) for a real w, else (e^(iw) − e^(−iw)) / 2i.
TQBC GammaSin(const TQBC& w) {
  if (w.Im == 0) return TQBC(std::sin(w.Re), 0);
  const TQBC iw(-w.Im, w.Re);
  return (cexp(iw) - cexp(-iw)) / TQBC(0, 2);
}

}  // namespace

TQBR Gamma(TQBR x) {
  TQBR r;
  if (x <= 0 && IsInt64Valued(x, r)) RaiseNonPositiveInteger();
  if (x < 0.5L) return kPi / (std::sin(kPi * x) * Gamma(1 - x));
  if (IsInt64Valued(x, r)) {
    const TQBR m = r - 1;
    return Factorial(m >= static_cast<TQBR>(INT32_MAX) ? INT32_MAX : static_cast<int32_t>(m));
  }
  const TQBR z = x - 1;
  TQBR A = kLanczos[0];
  for (int i = 0; i <= 7; ++i) A += kLanczos[i + 1] / (z + i + 1);
  const TQBR t = z + 7.5L;
  return std::pow(t, z + 0.5L) * kSqrt2Pi * std::exp(-t) * A;
}

TQBC Gamma(const TQBC& z) {
  TQBR r;
  if (IsZero(z.Im) && z.Re <= 0 && IsInt64Valued(z.Re, r)) RaiseNonPositiveInteger();
  if (z.Re >= 0.5L) {
    const TQBC zz = z - TQBC(1, 0);
    TQBC A(kLanczos[0], 0);
    for (int i = 0; i <= 7; ++i) A = A + TQBC(kLanczos[i + 1], 0) / (zz + TQBC(i + 1, 0));
    const TQBC t = zz + TQBC(7.5L, 0);
    const TQBR m = std::exp(-t.Re);
    const TQBC e(m * std::cos(-t.Im), m * std::sin(-t.Im));
    return ((TQBC(kSqrt2Pi, 0) * cpow(t, zz + TQBC(0.5L, 0))) * e) * A;
  }
  return TQBC(kPi, 0) / (GammaSin(TQBC(kPi, 0) * z) * Gamma(TQBC(1, 0) - z));
}

// Harmonic numbers ---------------------------------------------------------------------------------------

namespace {

using THarmonicTable = std::vector<TQBR>;  // T[j] = H(1000·j)
std::mutex gHarmonicLock;
std::shared_ptr<const THarmonicTable> gHarmonic;

// The table with at least L + 1 entries, rebuilt from scratch when the current one is shorter.
std::shared_ptr<const THarmonicTable> HarmonicTable(int64_t L) {
  std::lock_guard<std::mutex> lock(gHarmonicLock);
  if (gHarmonic && static_cast<int64_t>(gHarmonic->size()) >= L + 1) return gHarmonic;
  auto T = std::make_shared<THarmonicTable>(static_cast<size_t>(L) + 1);
  TQBR S = 0;
  (*T)[0] = 0;
  const int64_t last = 1000 * L;
  for (int64_t m = 1; m <= last; ++m) {
    S += 1 / static_cast<TQBR>(m);
    if (m % 1000 == 0) {
      (*T)[static_cast<size_t>(m / 1000)] = S;
      // A long build (up to 10⁹ terms) stays abortable.
      if (m % (1 << 20) == 0) NumericPoll();
    }
  }
  gHarmonic = T;
  return T;
}

}  // namespace

TQBR HarmonicNumber(int64_t n) {
  int64_t L;
  if (n <= 1000000)
    L = 1000;
  else if (n <= 10000000)
    L = 10000;
  else if (n <= 100000000)
    L = 100000;
  else if (n <= 1001000000)
    L = 1000000;
  else
    return std::log(static_cast<TQBR>(n)) + EulerGamma;
  const auto T = HarmonicTable(L);
  if (n < 0) throw EMathException(u"To compute the Nth harmonic number, N must be a non-negative integer.");
  const int64_t d = std::min(n / 1000, L);
  TQBR S = (*T)[static_cast<size_t>(d)];
  for (int64_t k = 1000 * d + 1; k <= n; ++k) S += 1 / static_cast<TQBR>(k);
  return S;
}

void FreeHarmonicNumberTable() {
  std::shared_ptr<const THarmonicTable> old;
  std::lock_guard<std::mutex> lock(gHarmonicLock);
  old.swap(gHarmonic);
}
