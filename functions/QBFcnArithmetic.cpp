// The arithmetic operators: identity, sum, difference, negation, product, quotient, power, factorial and the
// unit postfixes degree, percent and permille.
#include <cstdint>
#include <limits>

#include "QBFcnFamilies.h"
#include "QBFpMode.h"
#include "QBMatrixValues.h"
#include "QBNumberTheory.h"
#include "QBObjStore.h"
#include "QBSetValues.h"
#include "QBSoundValues.h"
#include "QBValueFactories.h"
#include "QBVectorValues.h"

namespace {

// Exact n! for 0 ≤ n ≤ 20; 20! is the largest that fits 64 bits.
constexpr int64_t FactorialTable[21] = {1,
                                        1,
                                        2,
                                        6,
                                        24,
                                        120,
                                        720,
                                        5040,
                                        40320,
                                        362880,
                                        3628800,
                                        39916800,
                                        479001600,
                                        6227020800,
                                        87178291200,
                                        1307674368000,
                                        20922789888000,
                                        355687428096000,
                                        6402373705728000,
                                        121645100408832000,
                                        2432902008176640000};

// A number argument that converts to a 32-bit integer n ≥ 0 (the repetition count of a string).
bool TryRepeatCount(const TQuorbexObject& AValue, int32_t& N) {
  return AValue.Is<TQuorbexNumber>() && AValue.TryToInt32(N) && N >= 0;
}

// AText repeated N times; a result beyond what a string can hold is an out-of-memory error, not a crash.
std::unique_ptr<TQuorbexString> Repeated(const String& AText, int32_t N) {
  if (!AText.empty() && static_cast<uint64_t>(AText.size()) * static_cast<uint64_t>(N) >
                            static_cast<uint64_t>(std::numeric_limits<int32_t>::max()))
    throw EOutOfMemory();
  String s;
  s.reserve(AText.size() * static_cast<size_t>(N));
  for (int32_t i = 0; i < N; ++i) s += AText;
  return NewString(std::move(s));
}

}  // namespace

// The argument itself; also the class of the operators that have no class of their own.
class FCN_Identity : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_Identity, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    TQuorbexObject* x;
    ArgCursor().GetObject(x).CheckNoMoreArgs();
    ArgCursor().TakeObject(Value);
  }
};
QB_REGISTER_FUNCTION(FCN_Identity, FunctionAttribute(u"identity"), CategoryAttribute(fcMath, fcGeneral))

namespace {

TQBObjectPtr RealZero() { return NewRealNumber(0); }
TQBObjectPtr RealOne() { return NewRealNumber(1); }

// The sum table, first match: a number on the left of a vector, matrix or string is refused.
const TOperandRow SumRows[] = {
    OperandRow<TQuorbexNumber, TQuorbexNumber,
               [](const auto& l, const auto& r) { return TQuorbexNumber::Add(l, r); }>(),
    OperandRow<TQuorbexVector, TQuorbexVector,
               [](const auto& l, const auto& r) { return TQuorbexVector::Add(l, r); }>(),
    OperandRow<TQuorbexMatrix, TQuorbexMatrix,
               [](const auto& l, const auto& r) { return TQuorbexMatrix::Add(l, r); }>(),
    OperandRow<TQuorbexString, TQuorbexString,
               [](const auto& l, const auto& r) -> TQBObjectPtr { return NewString(l.Value() + r.Value()); }>(),
    OperandRow<TQuorbexString, TQuorbexObject,
               [](const auto& l, const auto& r, const TQBFunction& f) -> TQBObjectPtr {
                 return NewString(l.Value() + r.GetAsSingleLineText(SessionFormatOptions(f)));
               }>(),
    OperandRow<TQuorbexVector, TQuorbexNumber,
               [](const auto& l, const auto& r) { return TQuorbexVector::Add(l, r); }>(),
    OperandRow<TQuorbexMatrix, TQuorbexNumber,
               [](const auto& l, const auto& r) { return TQuorbexMatrix::Add(l, r); }>(),
    OperandRow<TQuorbexSound, TQuorbexSound,
               [](const auto& l, const auto& r) -> TQBObjectPtr { return NewSound(l.Value() + r.Value()); }>(),
};

const TOperandRow DifferenceRows[] = {
    OperandRow<TQuorbexNumber, TQuorbexNumber,
               [](const auto& l, const auto& r) { return TQuorbexNumber::Subtract(l, r); }>(),
    OperandRow<TQuorbexVector, TQuorbexVector,
               [](const auto& l, const auto& r) { return TQuorbexVector::Subtract(l, r); }>(),
    OperandRow<TQuorbexMatrix, TQuorbexMatrix,
               [](const auto& l, const auto& r) { return TQuorbexMatrix::Subtract(l, r); }>(),
    OperandRow<TQuorbexVector, TQuorbexNumber,
               [](const auto& l, const auto& r) { return TQuorbexVector::Subtract(l, r); }>(),
    OperandRow<TQuorbexMatrix, TQuorbexNumber,
               [](const auto& l, const auto& r) { return TQuorbexMatrix::Subtract(l, r); }>(),
    OperandRow<TQuorbexSound, TQuorbexSound,
               [](const auto& l, const auto& r) -> TQBObjectPtr { return NewSound(l.Value() - r.Value()); }>(),
};

// The product table, first match: a vector times a matrix and a sound times a number are refused.
const TOperandRow ProductRows[] = {
    OperandRow<TQuorbexNumber, TQuorbexNumber,
               [](const auto& l, const auto& r) { return TQuorbexNumber::Multiply(l, r); }>(),
    OperandRow<TQuorbexVector, TQuorbexVector,
               [](const auto& l, const auto& r) { return TQuorbexVector::InnerProduct(l, r); }>(),
    OperandRow<TQuorbexMatrix, TQuorbexMatrix,
               [](const auto& l, const auto& r) { return TQuorbexMatrix::Multiply(l, r); }>(),
    OperandRow<TQuorbexNumber, TQuorbexVector,
               [](const auto& l, const auto& r) { return TQuorbexVector::Multiply(r, l); }>(),
    OperandRow<TQuorbexVector, TQuorbexNumber,
               [](const auto& l, const auto& r) { return TQuorbexVector::Multiply(l, r); }>(),
    OperandRow<TQuorbexNumber, TQuorbexMatrix,
               [](const auto& l, const auto& r) { return TQuorbexMatrix::Multiply(r, l); }>(),
    OperandRow<TQuorbexMatrix, TQuorbexNumber,
               [](const auto& l, const auto& r) { return TQuorbexMatrix::Multiply(l, r); }>(),
    OperandRow<TQuorbexMatrix, TQuorbexVector,
               [](const auto& l, const auto& r) { return TQuorbexMatrix::Multiply(l, r); }>(),
    OperandRow<TQuorbexNumber, TQuorbexString,
               [](const auto& l, const auto& r) -> TQBObjectPtr {
                 int32_t n;
                 return TryRepeatCount(l, n) ? Repeated(r.Value(), n) : nullptr;
               }>(),
    OperandRow<TQuorbexString, TQuorbexNumber,
               [](const auto& l, const auto& r) -> TQBObjectPtr {
                 int32_t n;
                 return TryRepeatCount(r, n) ? Repeated(l.Value(), n) : nullptr;
               }>(),
    OperandRow<TQuorbexNumber, TQuorbexSound,
               [](const auto& l, const auto& r) -> TQBObjectPtr {
                 long double x;
                 return l.TryToQBR(x) ? NewSound(static_cast<double>(x) * r.Value()) : nullptr;
               }>(),
    OperandRow<TQuorbexSound, TQuorbexSound,
               [](const auto& l, const auto& r) -> TQBObjectPtr { return NewSound(l.Value() * r.Value()); }>(),
};

const TOperandRow QuotientRows[] = {
    OperandRow<TQuorbexNumber, TQuorbexNumber,
               [](const auto& l, const auto& r) { return TQuorbexNumber::Divide(l, r); }>(),
    OperandRow<TQuorbexVector, TQuorbexNumber,
               [](const auto& l, const auto& r) { return TQuorbexVector::Divide(l, r); }>(),
    OperandRow<TQuorbexMatrix, TQuorbexNumber,
               [](const auto& l, const auto& r) { return TQuorbexMatrix::Divide(l, r); }>(),
};

// Matrices take any 32-bit exponent, sets and lists a positive one (their Cartesian powers).
const TOperandRow PowerRows[] = {
    OperandRow<TQuorbexNumber, TQuorbexNumber,
               [](const auto& b, const auto& e) { return TQuorbexNumber::Power(b, e); }>(),
    OperandRow<TQuorbexMatrix, TQuorbexNumber,
               [](const auto& b, const auto& e) -> TQBObjectPtr {
                 int32_t n;
                 return e.TryToInt32(n) ? b.Power(n) : nullptr;
               }>(),
    OperandRow<TQuorbexSet, TQuorbexNumber,
               [](const auto& b, const auto& e) -> TQBObjectPtr {
                 int32_t n;
                 return (e.TryToInt32(n) && n >= 1) ? b.CartesianProduct(n) : nullptr;
               }>(),
    OperandRow<TQuorbexArray, TQuorbexNumber,
               [](const auto& b, const auto& e) -> TQBObjectPtr {
                 int32_t n;
                 return (e.TryToInt32(n) && n >= 1) ? b.CartesianProduct(n) : nullptr;
               }>(),
};

// Integers and reals, the commonest operands, reach their routine without the row scan and the double dispatch:
// the routines named here are the ones the rows would reach (named, so not dispatched again), with their own
// range checks and fall-backs. Any other operand class is left to the rows.
template <auto IntInt, auto IntReal, auto RealInt, auto RealReal>
TQBObjectPtr DirectNumbers(const TQuorbexObject& L, const TQuorbexObject& R) {
  const TQuorbexObjectClass integer = TQuorbexInteger::StaticClass(), real = TQuorbexRealNumber::StaticClass();
  const TQuorbexObjectClass l = L.QBOClassType(), r = R.QBOClassType();
  if (l == integer) {
    const auto& a = static_cast<const TQuorbexInteger&>(L);
    if (r == integer) return IntInt(a, static_cast<const TQuorbexInteger&>(R));
    if (r == real) return IntReal(a, static_cast<const TQuorbexRealNumber&>(R));
  } else if (l == real) {
    const auto& a = static_cast<const TQuorbexRealNumber&>(L);
    if (r == integer) return RealInt(a, static_cast<const TQuorbexInteger&>(R));
    if (r == real) return RealReal(a, static_cast<const TQuorbexRealNumber&>(R));
  }
  return nullptr;
}

#define QB_DIRECT_NUMBERS(Op)                                                                                      \
  DirectNumbers<[](const TQuorbexInteger& a, const TQuorbexInteger& b) { return a.TQuorbexInteger::Op##Integer(b); }, \
                [](const TQuorbexInteger& a, const TQuorbexRealNumber& b) { return a.TQuorbexInteger::Op##Real(b); },  \
                [](const TQuorbexRealNumber& a, const TQuorbexInteger& b) {                                        \
                  return a.TQuorbexRealNumber::Op##Integer(b);                                                     \
                },                                                                                                 \
                [](const TQuorbexRealNumber& a, const TQuorbexRealNumber& b) {                                     \
                  return a.TQuorbexRealNumber::Op##Real(b);                                                        \
                }>

constexpr TDirectOperation DirectSum = QB_DIRECT_NUMBERS(Add);
constexpr TDirectOperation DirectDifference = QB_DIRECT_NUMBERS(Subtract);
constexpr TDirectOperation DirectProduct = QB_DIRECT_NUMBERS(Multiply);
constexpr TDirectOperation DirectPower = QB_DIRECT_NUMBERS(Power);
#undef QB_DIRECT_NUMBERS

// The unit postfixes' class constants, one real value each for the program's lifetime.
const TQuorbexRealNumber DegreeFactor{0.017453292519943295769236907684886L};
const TQuorbexRealNumber PercentFactor{0.01L};
const TQuorbexRealNumber PermilleFactor{0.001L};

}  // namespace

// In s ≔ s + t, with a string in s that no later operand can change, the new string takes over the stored one's
// text and extends it (amortised), as the variable drops the old value at once: appending in a loop is linear.
class FCN_Add : public TQBFoldedOperator<SumRows, RealZero, DirectSum> {
  QB_NODE_CLASS(FCN_Add, TQBFoldedOperator<SumRows, RealZero, DirectSum>)
 protected:
  void DoExecute() override {
    if (TQuorbexVariable* variable = AppendTarget()) return Append(*variable);
    TInherited::DoExecute();
  }

 private:
  // The variable of s when this node is the value of the statement s ≔ s + t.
  TQuorbexVariable* AppendTarget() {
    const TQBSymbolExprNode* left = ChildCount() == 2 ? SelfAssignedName(this) : nullptr;
    if (!left) return nullptr;
    TQuorbexVariable* variable = nullptr;
    if (!GetContext().TryGetVariable(left->Symbol, variable) || !variable || variable->IsProtected() ||
        !variable->ObjRef() || variable->ObjRef()->QBOClassType() != TQuorbexString::StaticClass())
      return nullptr;
    return variable;
  }

  void Append(TQuorbexVariable& AVariable) {
    const TQuorbexObject* operands[2];
    if (!ReadOperands(operands)) return;
    CheckDeclaredArgCount(true);
    // Read in place, so no later operand changed it; the assignment stores the result in that variable next,
    // so the emptied string is never seen. A fault already pending fails this node before the store.
    auto* stored = static_cast<TQuorbexString*>(AVariable.ObjRef());
    if (operands[0] != stored || (GetFpMode() == TFpMode::fpWorker && FpFaultPending())) {
      Value = ApplyOperation<SumRows, DirectSum>(*this, *operands[0], *operands[1]);
      return;
    }
    // The rows' texts: a string's own, any other value's one-line text.
    const auto* text = QBOCast<TQuorbexString>(operands[1]);
    String tail = text ? text->Value() : operands[1]->GetAsSingleLineText(SessionFormatOptions(*this));
    Value = NewString(stored->ExtractValue() + tail);
  }
};
QB_REGISTER_FUNCTION(FCN_Add, FunctionAttribute(u"add"), CategoryAttribute(fcMath, fcGeneral, fcStrings, fcSounds))

class FCN_Subtract : public TQBBinaryOperator<DifferenceRows, DirectDifference> {
  QB_NODE_CLASS(FCN_Subtract, TQBBinaryOperator<DifferenceRows, DirectDifference>)
};
QB_REGISTER_FUNCTION(FCN_Subtract, FunctionAttribute(u"subtract"), CategoryAttribute(fcMath, fcGeneral, fcSounds))

QB_METHOD_FUNCTION(FCN_UnaryMinus, TQuorbexObject, UnaryMinus, FunctionAttribute(u"negative"),
                   CategoryAttribute(fcMath, fcGeneral))

class FCN_Multiply : public TQBFoldedOperator<ProductRows, RealOne, DirectProduct> {
  QB_NODE_CLASS(FCN_Multiply, TQBFoldedOperator<ProductRows, RealOne, DirectProduct>)
};
QB_REGISTER_FUNCTION(FCN_Multiply, FunctionAttribute(u"multiply"),
                     CategoryAttribute(fcMath, fcGeneral, fcStrings, fcSounds))

class FCN_Divide : public TQBBinaryOperator<QuotientRows> {
  QB_NODE_CLASS(FCN_Divide, TQBBinaryOperator<QuotientRows>)
};
QB_REGISTER_FUNCTION(FCN_Divide, FunctionAttribute(u"divide"), CategoryAttribute(fcMath, fcGeneral))

class FCN_Power : public TQBBinaryOperator<PowerRows, DirectPower> {
  QB_NODE_CLASS(FCN_Power, TQBBinaryOperator<PowerRows, DirectPower>)
};
QB_REGISTER_FUNCTION(FCN_Power, FunctionAttribute(u"power"), CategoryAttribute(fcMath))

// n! of 0 … 20 from the table, as the node gives it; False for the reals and failures of other n.
static bool SmallFactorial(int64_t n, int64_t& AResult) {
  if (n < 0 || n > 20) return false;
  AResult = FactorialTable[n];
  return true;
}

class FCN_Factorial : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_Factorial, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    int32_t n;
    ArgCursor().GetNonNegativeInt32(n).CheckNoMoreArgs();
    if (n <= 20)
      Value = NewInteger(FactorialTable[n]);
    else
      Value = NewRealNumber(Factorial(n));
  }
};
QB_REGISTER_FUNCTION(FCN_Factorial, FunctionAttribute(u"factorial"), CategoryAttribute(fcMath, fcNumberTheory))
QB_REGISTER_TYPED_ROUTINE(FCN_Factorial, .IntegerOfInteger = &SmallFactorial)

// The unit postfixes: the number times the class's constant factor.
QB_SCALED_FUNCTION(FCN_Deg, DegreeFactor, FunctionAttribute(u"degrees"), CategoryAttribute(fcMath))
QB_SCALED_FUNCTION(FCN_Percent, PercentFactor, FunctionAttribute(u"percent"), CategoryAttribute(fcMath))
QB_SCALED_FUNCTION(FCN_Permille, PermilleFactor, FunctionAttribute(u"permille"), CategoryAttribute(fcMath))
