// Number theory on 64-bit integers (divisibility, primes, binomials, classical sequences, arithmetic functions)
// and the recognition of exact forms: continued fractions, fractions and symbolic forms.
#include <array>
#include <cstdint>

#include "QBFcnFamilies.h"
#include "QBNumberTheory.h"
#include "QBStructs.h"
#include "QBSymbolic.h"
#include "QBSymbols.h"

namespace {

// F(0) … F(92) and L(0) … L(90): every term of the recurrence that fits into a signed 64-bit integer.
template <size_t N>
constexpr std::array<int64_t, N> Recurrence(int64_t A0, int64_t A1) {
  std::array<int64_t, N> t{};
  t[0] = A0;
  t[1] = A1;
  for (size_t i = 2; i < N; ++i) t[i] = t[i - 1] + t[i - 2];
  return t;
}
constexpr std::array<int64_t, 93> FibonacciTable = Recurrence<93>(0, 1);
constexpr std::array<int64_t, 91> LucasTable = Recurrence<91>(2, 1);
static_assert(FibonacciTable[92] == 7540113804746346429);
static_assert(LucasTable[90] == 6440026026380244498);

// prime and PrimePi stop where the sieve's 32-bit index ends, with a failure value rather than an error.
constexpr int64_t PrimeIndexLimit = int64_t{1} << 31;

TQBObjectPtr PrimeRangeFailure() { return CreateSignalObject(TSignalObjectKind::soFailure, MessageString(TMsg::PrimalityRange)); }

// The exact table entry inside the table, else the real number of the numeric core (which rejects n < 0).
template <size_t N>
TQBObjectPtr SequenceTerm(const std::array<int64_t, N>& ATable, TQBR (*AReal)(int32_t), int64_t n) {
  if (n >= 0 && n < static_cast<int64_t>(N)) return NewInteger(ATable[n]);
  return NewRealNumber(AReal(static_cast<int32_t>(std::clamp<int64_t>(n, INT32_MIN, INT32_MAX))));
}

// A RationalNumber structure's rational in lowest terms (the structure may hold it unreduced).
TRationalNumber StructRational(const TQuorbexObject& AValue) {
  const TRationalNumber r = StructToRationalNumber(AValue);
  return TRationalNumber(r.Numerator, r.Denominator);
}

std::vector<int64_t> AllPrimeFactors(int64_t n) { return PrimeFactors(false, n); }
String PrettyFactorization(int64_t n) { return FactorizedExpressionStr(n, true); }
bool AreCoprime(int64_t a, int64_t b) { return GCD(a, b) == 1; }
int64_t KroneckerDelta(int64_t a, int64_t b) { return a == b ? 1 : 0; }
int32_t Cototient(int32_t n) { return n - Totient(n); }

// gcd of two integers as the list's fold takes them.
int64_t PairGCD(int64_t a, int64_t b) { return GCD(GCD(a, 0), b); }

// lcm of two integers as the list's routine computes it; False where that raises (a result beyond 64 bits).
bool PairLCM(int64_t a, int64_t b, int64_t& AResult) {
  if (a == 0 || b == 0) {
    AResult = 0;
    return true;
  }
  if (a == INT64_MIN) return false;
  const int64_t v = a < 0 ? -a : a;
  __int128 r = static_cast<__int128>(v / GCD(b, v)) * b;
  if (r < 0) r = -r;
  if (r > INT64_MAX) return false;
  AResult = static_cast<int64_t>(r);
  return true;
}

// The exact binomial coefficient where the node gives an integer; False where it raises or gives a real.
bool ExactBinomial(int64_t n, int64_t k, int64_t& AResult) {
  if (n < INT32_MIN || n > INT32_MAX || k < INT32_MIN || k > INT32_MAX) return false;
  AResult = BinomialInt64(static_cast<int32_t>(n), static_cast<int32_t>(k));
  return AResult != 0;
}

// The symbolic text of y, or the catalogue's text when no form is close enough.
String SymbolicText(long double y, const TFormatOptions& AOptions) {
  const TSimpleSymbolicForm f = ToSymbolicForm(y, 0);
  return f.valid() ? f.ToString(AOptions) : String(MessageText(TMsg::NoSymbolicForm));
}

// The two arguments of gcd(a, b) and lcm(a, b) read as the list of arguments reads them, without the list: the
// common call allocates nothing. False for any other count or a list as the first argument.
bool TwoIntegers(TQBFunction& AFcn, int64_t& A, int64_t& B) {
  if (AFcn.ChildCount() != 2 || QBOCast<TQuorbexArray>(AFcn.ArgCursor().ArgValue(0))) return false;
  AFcn.ArgCursor().GetInt64(A).GetInt64(B);
  return true;
}

}  // namespace

class FCN_lcm : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_lcm, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    int64_t a, b, r;
    if (TwoIntegers(*this, a, b) && PairLCM(a, b, r)) {
      Value = NewInteger(r);
      return;
    }
    Value = NewInteger(LCM(ArgCursor().GetInt64List()));
  }
};
QB_REGISTER_FUNCTION(FCN_lcm, FunctionAttribute(u"lcm"), CategoryAttribute(fcMath, fcNumberTheory))
QB_REGISTER_TYPED_ROUTINE(FCN_lcm, .IntegerOfIntegersIf = &PairLCM)

class FCN_gcd : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_gcd, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    int64_t a, b;
    Value = NewInteger(TwoIntegers(*this, a, b) ? PairGCD(a, b) : GCD(ArgCursor().GetInt64List()));
  }
};
QB_REGISTER_FUNCTION(FCN_gcd, FunctionAttribute(u"gcd"), CategoryAttribute(fcMath, fcNumberTheory))
QB_REGISTER_TYPED_ROUTINE(FCN_gcd, .IntegerOfIntegers = &PairGCD)

// n and k as 32-bit integers; the exact integer when it fits into 64 bits (the routine answers 0 when not),
// else the real number.
template <int64_t (*Exact)(int32_t, int32_t), TQBR (*Real)(int32_t, int32_t)>
class TQBCombinatorialFunction : public TQBSimpleFunction {
 public:
  using TQBSimpleFunction::TQBSimpleFunction;

 protected:
  void SimpleFunction() override {
    int32_t n, k;
    ArgCursor().GetInt32(n).GetInt32(k).CheckNoMoreArgs();
    if (const int64_t v = Exact(n, k))
      Value = NewInteger(v);
    else
      Value = NewRealNumber(Real(n, k));
  }
};

class FCN_combinations : public TQBCombinatorialFunction<BinomialInt64, Binomial> {
  QB_NODE_CLASS(FCN_combinations, TQBCombinatorialFunction)
};
QB_REGISTER_FUNCTION(FCN_combinations, FunctionAttribute(u"combinations", u"binomial"),
                     CategoryAttribute(fcMath, fcNumberTheory))
QB_REGISTER_TYPED_ROUTINE(FCN_combinations, .IntegerOfIntegersIf = &ExactBinomial)

class FCN_permutations : public TQBCombinatorialFunction<PermutationsInt64, Permutations> {
  QB_NODE_CLASS(FCN_permutations, TQBCombinatorialFunction)
};
QB_REGISTER_FUNCTION(FCN_permutations, FunctionAttribute(u"permutations"), CategoryAttribute(fcMath, fcNumberTheory))

QB_INTEGER_FUNCTION(FCN_IsPrime, IsPrime, FunctionAttribute(u"IsPrime"), CategoryAttribute(fcMath, fcNumberTheory),
                    int64_t)
QB_REGISTER_TYPED_ROUTINE(FCN_IsPrime, .BooleanOfInteger = &IsPrime)
QB_INTEGER_FUNCTION(FCN_NextPrime, NextPrime, FunctionAttribute(u"NextPrime"),
                    CategoryAttribute(fcMath, fcNumberTheory), int64_t)
QB_INTEGER_FUNCTION(FCN_PrevPrime, PrevPrime, FunctionAttribute(u"PrevPrime"),
                    CategoryAttribute(fcMath, fcNumberTheory), int64_t)
// n = (2^k − 1)² − 2 for some k.
QB_INTEGER_FUNCTION(FCN_IsCarolNumber, IsCarolNumber, FunctionAttribute(u"IsCarolNumber"),
                    CategoryAttribute(fcMath, fcNumberTheory), int64_t)

class FCN_NthPrime : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_NthPrime, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    int64_t n;
    ArgCursor().GetInt64(n).CheckNoMoreArgs();
    if (n >= PrimeIndexLimit)
      Value = PrimeRangeFailure();
    else  // a negative n as 0, so that the core's positive-integer message answers it
      Value = NewInteger(NthPrime(static_cast<int32_t>(std::max<int64_t>(n, 0))));
  }
};
QB_REGISTER_FUNCTION(FCN_NthPrime, FunctionAttribute(u"prime"), CategoryAttribute(fcMath, fcNumberTheory))

class FCN_PrimePi : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_PrimePi, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    int64_t n;
    ArgCursor().GetInt64(n).CheckNoMoreArgs();
    if (n >= PrimeIndexLimit)
      Value = PrimeRangeFailure();
    else
      Value = NewInteger(n < 0 ? 0 : PrimePi(static_cast<int32_t>(n)));
  }
};
QB_REGISTER_FUNCTION(FCN_PrimePi, FunctionAttribute(u"PrimePi"), CategoryAttribute(fcMath, fcNumberTheory))

class FCN_Fibonacci : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_Fibonacci, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    int64_t n;
    ArgCursor().GetInt64(n).CheckNoMoreArgs();
    Value = SequenceTerm(FibonacciTable, Fibonacci, n);
  }
};
QB_REGISTER_FUNCTION(FCN_Fibonacci, FunctionAttribute(u"Fibonacci"), CategoryAttribute(fcMath, fcNumberTheory))

class FCN_Lucas : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_Lucas, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    int64_t n;
    ArgCursor().GetInt64(n).CheckNoMoreArgs();
    Value = SequenceTerm(LucasTable, Lucas, n);
  }
};
QB_REGISTER_FUNCTION(FCN_Lucas, FunctionAttribute(u"Lucas"), CategoryAttribute(fcMath, fcNumberTheory))

QB_INTEGER_FUNCTION(FCN_MöbiusMu, MoebiusMu, FunctionAttribute(u"MöbiusMu"), CategoryAttribute(fcMath, fcNumberTheory),
                    int64_t)
QB_INTEGER_FUNCTION(FCN_Mertens, Mertens, FunctionAttribute(u"Mertens"), CategoryAttribute(fcMath, fcNumberTheory),
                    int64_t)
QB_INTEGER_FUNCTION(FCN_AreCoprime, AreCoprime, FunctionAttribute(u"coprime"),
                    CategoryAttribute(fcMath, fcNumberTheory), int64_t, int64_t)

class FCN_Iverson : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_Iverson, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    bool b;
    ArgCursor().GetBoolean(b).CheckNoMoreArgs();
    Value = NewInteger(b ? 1 : 0);
  }
};
QB_REGISTER_FUNCTION(FCN_Iverson, FunctionAttribute(u"Iverson"), CategoryAttribute(fcMath))

QB_INTEGER_FUNCTION(FCN_Kronecker, KroneckerDelta, FunctionAttribute(u"Kronecker"), CategoryAttribute(fcMath),
                    int64_t, int64_t)
QB_INTEGER_FUNCTION(FCN_LegendreSymbol, LegendreSymbol, FunctionAttribute(u"LegendreSymbol"),
                    CategoryAttribute(fcMath, fcNumberTheory), int64_t, int64_t)
QB_INTEGER_FUNCTION(FCN_JacobiSymbol, JacobiSymbol, FunctionAttribute(u"JacobiSymbol"),
                    CategoryAttribute(fcMath, fcNumberTheory), int64_t, int64_t)
QB_INTEGER_FUNCTION(FCN_KroneckerSymbol, KroneckerSymbol, FunctionAttribute(u"KroneckerSymbol"),
                    CategoryAttribute(fcMath, fcNumberTheory), int64_t, int64_t)
QB_INTEGER_FUNCTION(FCN_totient, Totient, FunctionAttribute(u"totient"), CategoryAttribute(fcMath, fcNumberTheory),
                    int32_t)
QB_INTEGER_FUNCTION(FCN_cototient, Cototient, FunctionAttribute(u"cototient"),
                    CategoryAttribute(fcMath, fcNumberTheory), int32_t)
QB_INTEGER_FUNCTION(FCN_PrimeFactors, AllPrimeFactors, FunctionAttribute(u"PrimeFactors"),
                    CategoryAttribute(fcMath, fcNumberTheory), int64_t)
QB_INTEGER_FUNCTION(FCN_Radical, Radical, FunctionAttribute(u"rad"), CategoryAttribute(fcMath, fcNumberTheory),
                    int64_t)
QB_INTEGER_FUNCTION(FCN_IsSquareFree, IsSquareFree, FunctionAttribute(u"IsSquareFree"),
                    CategoryAttribute(fcMath, fcNumberTheory), int64_t)
QB_INTEGER_FUNCTION(FCN_Factorize, Factorize, FunctionAttribute(u"factors"), CategoryAttribute(fcMath, fcNumberTheory),
                    int64_t)
QB_INTEGER_FUNCTION(FCN_FactorizedExpression, PrettyFactorization, FunctionAttribute(u"FactorizedExpression"),
                    CategoryAttribute(fcMath, fcNumberTheory), int64_t)
QB_INTEGER_FUNCTION(FCN_Divisors, Divisors, FunctionAttribute(u"divisors"), CategoryAttribute(fcMath, fcNumberTheory),
                    int64_t)

// --- exact forms ----------------------------------------------------------------------------------------------

class FCN_ContinuedFraction : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_ContinuedFraction, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    TQuorbexObject* x;
    int32_t n;
    ArgCursor().GetObject(x).GetPositiveInt32Opt(n, 18).CheckNoMoreArgs();
    std::vector<int64_t> terms;
    if (const auto* q = QBOCast<TQuorbexRationalNumber>(x)) {
      RationalToContinuedFraction(q->Value(), terms);
    } else if (IsKernelStruct(TKernelStructType::RationalNumber, x)) {
      RationalToContinuedFraction(StructRational(*x), terms);
    } else if (const auto* i = QBOCast<TQuorbexInteger>(x)) {
      terms.push_back(i->Value());
    } else if (x && x->Is<TQuorbexNumber>()) {
      ContinuedFraction(x->ToRealNumber(), n, terms);
    } else {
      RaiseInvalidFcnArgs();
    }
    if (terms.size() > static_cast<size_t>(n)) terms.resize(n);
    Value = QBFamilyResults::AsValue(terms);
  }
};
QB_REGISTER_FUNCTION(FCN_ContinuedFraction, FunctionAttribute(u"ContinuedFraction"), CategoryAttribute(fcMath))

// A number or a RationalNumber structure as it is; a list or several arguments as continued-fraction terms.
// The result always shows as a fraction.
class FCN_ToFraction : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_ToFraction, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    TArgCursor c = ArgCursor();
    const TQuorbexObject* first = c.ArgValue(0);
    TRationalNumber q;
    if (c.ArgCount() <= 1 && !(first && first->Is<TQuorbexArray>())) {
      if (first && first->Is<TQuorbexStructure>()) {
        TQuorbexTypedStructure* s;
        c.GetKernelStruct(TKernelStructType::RationalNumber, s).CheckNoMoreArgs();
        q = StructRational(*s);
      } else {
        TQuorbexNumber* x;
        c.GetNumber(x).CheckNoMoreArgs();
        q = x->ToRat();
      }
    } else {
      const std::vector<int64_t> terms = c.GetInt64List();
      q = terms.empty() ? TRationalNumber(0) : ContinuedFractionToRational(terms);
    }
    auto r = NewRationalNumber(q);
    r->SetNumberFormat(nfFraction);
    r->SetNumberFormatOverride(true);
    Value = std::move(r);
  }
};
QB_REGISTER_FUNCTION(FCN_ToFraction, FunctionAttribute(u"ToFraction"), CategoryAttribute(fcMath))

class FCN_ToSymbolicForm : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_ToSymbolicForm, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    TQuorbexNumber* x;
    ArgCursor().GetNumber(x).CheckNoMoreArgs();
    const TFormatOptions options = SessionFormatOptions(*this);
    if (x->GetIsComplex()) {
      const TQBC z = x->ToComplexNumber();
      auto re = NewString(SymbolicText(z.Re, options));
      auto im = NewString(SymbolicText(z.Im, options));
      Value = NewStructure({MakeMemberRef(u"Re", re.release()), MakeMemberRef(u"Im", im.release())});
    } else {
      Value = NewString(SymbolicText(x->ToRealNumber(), options));
    }
  }
};
QB_REGISTER_FUNCTION(FCN_ToSymbolicForm, FunctionAttribute(u"ToSymbolicForm"), CategoryAttribute(fcMath))
