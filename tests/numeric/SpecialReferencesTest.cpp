// The special functions against stored arbitrary-precision references (tools/specialrefs.py): each
// within 64 ulp relative, or absolute against the function's envelope near its zeros.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "QBSpecialFunctions.h"
#include "QBTestPaths.h"

namespace {

// Reads rows of stored arguments and expected values, computes the named function at each argument
// and measures the error in units of roundoff. LoadReferences turns the text file into TReference
// rows, Evaluate picks the function by the row's name, and the test compares the two and keeps the
// worst error per name for a closing table. A row fails above kUlps, which is 64 · 2⁻⁶³ ≈ 6.9e-18
// of its scale.
constexpr TQBR kEps = LDBL_EPSILON;  // 2⁻⁶³
constexpr TQBR kUlps = 64;

struct TReference {
  std::string Name;
  int64_t N = 0;
  TQBC Z, Value;
  // Lower limit of the error scale: with a floor of 1, a value of 1e-30 may be off by about
  // 6.9e-18 absolute; with a floor of 0 the comparison is purely relative.
  TQBR Floor = 0;
};

std::vector<TReference> LoadReferences() {
  std::ifstream in(std::string(QBSourcePath(QB_NUMERIC_TEST_DATA)) + "/SpecialReferences.txt");
  std::vector<TReference> rows;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    TReference r;
    // Kept as text for strtold: a conversion through double would round the references to 53 bits,
    // far coarser than the tolerance.
    std::string re, im, vre, vim, floor;
    fields >> r.Name >> r.N >> re >> im >> vre >> vim >> floor;
    r.Z = TQBC(std::strtold(re.c_str(), nullptr), std::strtold(im.c_str(), nullptr));
    r.Value = TQBC(std::strtold(vre.c_str(), nullptr), std::strtold(vim.c_str(), nullptr));
    r.Floor = std::strtold(floor.c_str(), nullptr);
    rows.push_back(r);
  }
  return rows;
}

TQBC Evaluate(const TReference& r) {
  const TQBR x = r.Z.Re;
  const TQBC& z = r.Z;
  const TIntegrationParams& P = DefaultIntegrationParams;
  // H takes the 64-bit N itself; the functions with an order or degree get this 32-bit copy.
  const auto n = static_cast<int32_t>(r.N);
  const std::map<std::string, std::function<TQBC()>> table = {
      {"erf", [&] { return TQBC(erf(x)); }},
      {"erfc", [&] { return TQBC(erfc(x)); }},
      {"FresnelC", [&] { return TQBC(FresnelC(x)); }},
      {"FresnelS", [&] { return TQBC(FresnelS(x)); }},
      {"Si", [&] { return TQBC(Si(x)); }},
      {"Ci", [&] { return TQBC(Ci(x)); }},
      {"J", [&] { return TQBC(Bessel(n, P, x)); }},
      {"Jc", [&] { return Bessel(n, z, P); }},
      {"Gamma", [&] { return TQBC(Gamma(x)); }},
      {"Gc", [&] { return Gamma(z); }},
      {"H", [&] { return TQBC(HarmonicNumber(r.N)); }},
      {"L", [&] { return TQBC(Laguerre(n, x)); }},
      {"Lc", [&] { return Laguerre(n, z); }},
      {"P", [&] { return TQBC(Legendre(n, x)); }},
      {"Pc", [&] { return Legendre(n, z); }},
      {"T", [&] { return TQBC(ChebyshevT(n, x)); }},
      {"Tc", [&] { return ChebyshevT(n, z); }},
      {"Hermite", [&] { return TQBC(Hermite(n, x)); }},
  };
  // Only the chosen lambda runs. A name absent from the table makes at throw, so an unknown row
  // fails the test instead of being skipped.
  return table.at(r.Name)();
}

}  // namespace

TEST(SpecialReferencesTest, EveryFunctionWithin64UlpOfTheReference) {
  const std::vector<TReference> rows = LoadReferences();
  // Without this check an unreadable file would give no rows, and the loop below would pass having
  // compared nothing.
  ASSERT_GT(rows.size(), 2000u) << "reference file missing or short";
  std::map<std::string, TQBR> worst;  // in ulps of the scale
  for (const TReference& r : rows) {
    const TQBC got = Evaluate(r);
    TQBR scale = std::max(r.Value.Modulus(), r.Floor);
    // The phase of a large complex Γ carries the rounding of lnΓ: judge it against the condition number
    // |z·ψ(z)| ≈ |z·ln z| of the function itself.
    if (r.Name == "Gc") scale *= std::max(1.0L, r.Z.Modulus() * cln(r.Z).Modulus());
    // A scale of 0 means the reference and its floor are both 0: only an exact 0 passes then, and
    // the division by 0 is avoided.
    const TQBR ulps = scale == 0 ? (got.Modulus() == 0 ? 0 : INFINITY) : (got - r.Value).Modulus() / (scale * kEps);
    worst[r.Name] = std::max(worst[r.Name], ulps);
    EXPECT_LE(ulps, kUlps) << r.Name << " n=" << r.N << " z=(" << static_cast<double>(r.Z.Re) << ", "
                           << static_cast<double>(r.Z.Im) << ") got " << static_cast<double>(got.Re) << " "
                           << static_cast<double>(got.Im) << " want " << static_cast<double>(r.Value.Re) << " "
                           << static_cast<double>(r.Value.Im);
  }
  for (const auto& [name, ulps] : worst) std::printf("%-9s worst %.1f ulp\n", name.c_str(), static_cast<double>(ulps));
}
