// Continued-fraction expansion and folding, and the recognition of reals as simple closed forms.
#include "QBSymbolic.h"

#include <utility>
#include <cmath>
#include <numbers>

#include "QBFpMode.h"
#include "QBNumUtils.h"

namespace {

struct TSymbolicConstant {
  const char16_t* Sym;
  long double Value;
};

const std::vector<TSymbolicConstant>& SymbolicConstants() {
  static const std::vector<TSymbolicConstant> table = [] {
    const long double pi = std::numbers::pi_v<long double>;
    const long double e = std::numbers::e_v<long double>;
    const long double sqrtPi = std::sqrt(pi);
    const long double sqrt2Pi = std::sqrt(2 * pi);
    return std::vector<TSymbolicConstant>{
        {u"\u03C0", pi},
        {u"\u221A\u03C0", sqrtPi},
        {u"\u221A(2\u03C0)", sqrt2Pi},
        {u"(\u221A(2\u03C0))\u207B\u00B9", 1 / sqrt2Pi},
        {u"(\u221A\u03C0)\u207B\u00B9", 1 / sqrtPi},
        {u"\u03C0\u00B2", pi * pi},
        {u"\u03C0\u00B3", pi * pi * pi},
        {u"\u03C0\u207B\u00B9", 1 / pi},
        {u"\u03C0\u207B\u00B2", 1 / (pi * pi)},
        {u"e", e},
        {u"\u221Ae", std::exp(0.5L)},
        {u"e\u00B2", std::exp(2.0L)},
        {u"e\u00B3", std::exp(3.0L)},
        {u"e\u207B\u00B9", std::exp(-1.0L)},
        {u"e\u207B\u00B2", std::exp(-2.0L)},
    };
  }();
  return table;
}

bool IsSquareFree(int n) {
  for (int p = 2; p * p <= n; ++p)
    if (n % (p * p) == 0) return false;
  return true;
}

struct TCandidate {
  TSimpleSymbolicForm Form;
  int64_t Denominator;
};

}  // namespace

void ContinuedFraction(long double x, int32_t MaxTerms, std::vector<int64_t>& Terms) {
  if (std::isnan(x)) FpRaiseInvalid();
  int64_t k = 0;
  // The bounds are exact in 80 bits; a NaN or an infinity fails them.
  while (x >= -9223372036854775808.0L && x <= 9223372036854775807.0L) {
    // ⌊x + 0.00001⌋ except on exact halves: a value just below an integer yields that integer.
    const long double shifted = std::nearbyint(x - 0.5L + 0.00001L);
    if (!(shifted >= -9223372036854775808.0L && shifted <= 9223372036854775807.0L)) break;
    const int64_t t = static_cast<int64_t>(shifted);
    Terms.push_back(t);
    ++k;
    const long double r = x - static_cast<long double>(t);
    if (std::fabs(r) <= 1e-6L * static_cast<long double>(k * k * k) || k == MaxTerms) break;
    x = 1 / r;
  }
}

void RationalToContinuedFraction(const TRationalNumber& q, std::vector<int64_t>& Terms) {
  // Normalising moves a negative denominator and refuses a zero one, so the loop below divides by
  // positive values only.
  TRationalNumber x = q;
  x.ToSimplestForm();
  int64_t p = x.Numerator, d = x.Denominator;
  do {
    int64_t t = p / d;
    int64_t r = p % d;
    if (r < 0) {
      --t;
      r += d;
    }
    Terms.push_back(t);
    p = d;
    d = r;
  } while (d != 0);
}

TRationalNumber ContinuedFractionToRational(const std::vector<int64_t>& Terms) {
  if (Terms.empty()) {
    TRationalNumber r;
    r.Numerator = 0;
    r.Denominator = 0;
    return r;
  }
  // Folded from the last term, without recursion, so that a long list cannot exhaust the stack.
  TRationalNumber v = Terms.back();
  for (size_t i = Terms.size() - 1; i-- > 0;) {
    const TRationalNumber w = v.inv();
    if (!w.valid()) TRationalNumber::ErrNoRep();
    v = TRationalNumber(Terms[i]) + w;
    if (!v.valid()) TRationalNumber::ErrNoRep();
  }
  return v;
}

TSimpleSymbolicForm ToSymbolicForm(long double X, int32_t Preference) {
  std::vector<TCandidate> candidates;
  const TRationalNumber q = RealToRational(X);
  if (q.Denominator != 0 && q.Denominator < 5000000 && SameValueEps(static_cast<long double>(q), X))
    candidates.push_back({TSimpleSymbolicForm(q), q.Denominator});

  auto tryMultiple = [&](StringView sym, long double value) {
    const TRationalNumber b = RealToRational(X / value);
    if (b.Denominator != 0 && b.Denominator < 100000 && SameValueEps(static_cast<long double>(b) * value, X))
      candidates.push_back({TSimpleSymbolicForm(b, sym, value), b.Denominator});
  };
  for (const auto& c : SymbolicConstants()) tryMultiple(c.Sym, c.Value);
  for (int n = 2; n <= 97; ++n)
    if (IsSquareFree(n)) tryMultiple(u"\u221A" + IntToStr(n), std::sqrt(static_cast<long double>(n)));

  if (candidates.empty()) return TSimpleSymbolicForm::CreateInvalid(X);
  // Insertion sort: stable (among equally good forms the one found first wins) and safe with the
  // tolerance comparison of distances, which is not a strict weak order.
  auto sortBy = [&candidates](auto before) {
    for (size_t i = 1; i < candidates.size(); ++i)
      for (size_t j = i; j > 0 && before(candidates[j], candidates[j - 1]); --j)
        std::swap(candidates[j], candidates[j - 1]);
  };
  if (Preference == 0) {
    sortBy([](const TCandidate& a, const TCandidate& b) { return a.Denominator < b.Denominator; });
  } else if (Preference == 1) {
    auto distance = [X](const TCandidate& c) { return std::fabs(static_cast<long double>(c.Form) - X); };
    sortBy([&](const TCandidate& a, const TCandidate& b) { return CompareValue(distance(a), distance(b)) < 0; });
  }
  return candidates.front().Form;
}
