// Equality, inequality and the four order relations, with the chain forms of the parser's folded runs.
#include <cmath>

#include "QBFcnCommon.h"
#include "QBFcnMgr.h"
#include "QBMatrixValues.h"
#include "QBStructs.h"
#include "QBValueFactories.h"
#include "QBVectorValues.h"

namespace {

bool ValuesEqual(const TQuorbexObject* A, const TQuorbexObject* B) {
  if (!A || !B) return A == B;
  return A->Equals(B);
}

enum class TOrderRelation : uint8_t { orLess, orLessOrEqual, orGreater, orGreaterOrEqual };

bool CompareNumbers(TOrderRelation R, const TQuorbexNumber& A, const TQuorbexNumber& B) {
  switch (R) {
    case TOrderRelation::orLess: return TQuorbexNumber::LessThan(A, B);
    case TOrderRelation::orLessOrEqual: return TQuorbexNumber::LessThanOrEqualTo(A, B);
    case TOrderRelation::orGreater: return TQuorbexNumber::GreaterThan(A, B);
    case TOrderRelation::orGreaterOrEqual: return TQuorbexNumber::GreaterThanOrEqualTo(A, B);
  }
  RaiseInternalError();
}

// Entry-wise: b − a positive (<) or non-negative (≤), a − b for > and ≥; the core's default tolerance.
template <class TRec>
bool CompareEntrywise(TOrderRelation R, const TRec& A, const TRec& B) {
  switch (R) {
    case TOrderRelation::orLess: return (B - A).IsPositive(0);
    case TOrderRelation::orLessOrEqual: return (B - A).IsNonNegative(0);
    case TOrderRelation::orGreater: return (A - B).IsPositive(0);
    case TOrderRelation::orGreaterOrEqual: return (A - B).IsNonNegative(0);
  }
  RaiseInternalError();
}

// A number that converts to the 32-bit integer 0.
bool IsNumberZero(const TQuorbexObject& AValue) {
  int32_t n;
  return AValue.Is<TQuorbexNumber>() && AValue.TryToInt32(n) && n == 0;
}

// Date and time stamps within one millisecond are the same moment, as the run-time library compares them.
bool CompareDateTimes(TOrderRelation R, TDateTime A, TDateTime B) {
  constexpr double OneMillisecond = 1.0 / 86400000.0;
  const int32_t c = std::abs(A - B) < OneMillisecond ? 0 : A < B ? -1 : 1;
  switch (R) {
    case TOrderRelation::orLess: return c < 0;
    case TOrderRelation::orLessOrEqual: return c <= 0;
    case TOrderRelation::orGreater: return c > 0;
    case TOrderRelation::orGreaterOrEqual: return c >= 0;
  }
  RaiseInternalError();
}

bool IsDateStruct(const TQuorbexObject& AValue) {
  return IsKernelStructOfTypes(&AValue, {TKernelStructType::Date, TKernelStructType::DateTime});
}

// The first matching row of the two-operand order table.
bool ComparePair(TOrderRelation R, const TQuorbexObject& A, const TQuorbexObject& B) {
  if (A.Is<TQuorbexNumber>() && B.Is<TQuorbexNumber>())
    return CompareNumbers(R, static_cast<const TQuorbexNumber&>(A), static_cast<const TQuorbexNumber&>(B));
  const bool againstZero = (R == TOrderRelation::orGreater || R == TOrderRelation::orGreaterOrEqual) && IsNumberZero(B);
  const bool strict = R == TOrderRelation::orGreater;
  if (const auto* av = QBOCast<TQuorbexRealVector>(&A)) {
    if (const auto* bv = QBOCast<TQuorbexRealVector>(&B)) return CompareEntrywise(R, av->Value(), bv->Value());
    if (againstZero) return strict ? av->Value().IsPositive(0) : av->Value().IsNonNegative(0);
  }
  if (const auto* am = QBOCast<TQuorbexRealMatrix>(&A)) {
    if (const auto* bm = QBOCast<TQuorbexRealMatrix>(&B)) return CompareEntrywise(R, am->Value(), bm->Value());
    if (againstZero) return strict ? am->Value().IsPositive(0) : am->Value().IsNonNegative(0);
  }
  if (IsDateStruct(A) && IsDateStruct(B)) return CompareDateTimes(R, StructToDateTime(A), StructToDateTime(B));
  RaiseInvalidFcnArgs();
}

// Two operands: the type table; any other count: a chain of numbers, each read only when its pair is reached.
// AFirst stands before the node's own operands when the node continues a chain of another direction.
bool OrderHolds(TQBFunction& AFcn, TOrderRelation R, TQuorbexObject* AFirst) {
  const int32_t first = AFirst ? 1 : 0;
  const int32_t n = AFcn.ChildCount();
  auto operand = [&](int32_t i) { return i == 0 && AFirst ? AFirst : AFcn.GetExprChild(i)->Value.get(); };
  if (n == 2) return ComparePair(R, *operand(0), *operand(1));
  if (n < 2) return true;
  TQuorbexNumber *a, *b;
  TArgCursor c = AFcn.ArgCursor(first);
  if (AFirst) {
    if (!AFirst->Is<TQuorbexNumber>()) RaiseArgTypeError(ArgTypeName<TQuorbexNumber>(), 0, AFirst);
    a = static_cast<TQuorbexNumber*>(AFirst);
  } else {
    c = c.GetNumber(a);
  }
  while (c.HasMoreArgs()) {
    c = c.GetNumber(b);
    if (!CompareNumbers(R, *a, *b)) return false;
    a = b;
  }
  return true;
}

}  // namespace

// The four order relations. A run of one of them with a run of another at the same bracket level, as in
// 1 < 3 > 2, parses as a node of the second whose first child is the first run: that child is then a chain on
// its own, and the pair between its last operand and the next one is tested after it, as written.
class TQBOrderRelation : public TQBSimpleFunction {
 public:
  using TQBSimpleFunction::TQBSimpleFunction;
  // The bracket level travels with a copy, so a chain in a function body reads as typed.
  void Assign(const TQBExprNode& ASource, TNodeMapping* AMapping = nullptr) override {
    TQBSimpleFunction::Assign(ASource, AMapping);
    Tag = ASource.Tag;
  }

 protected:
  virtual TOrderRelation Relation() const = 0;
  void SimpleFunction() override {
    TQBExprNode* first = ChildCount() >= 2 ? GetExprChild(0) : nullptr;
    // A leaf (the common first operand, a name or a number) is no run: asked before the cast, which costs more
    // than the comparison.
    auto* run = first && first->ChildCount() > 0 ? dynamic_cast<TQBOrderRelation*>(first) : nullptr;
    if (!run || run->Tag != Tag || run->NodeClassType() == NodeClassType()) {
      Value = NewBoolean(OrderHolds(*this, Relation(), nullptr));
      return;
    }
    // The earlier run failed: the chain is false and the later operands are not tested.
    bool holds = run->Value && run->Value->Is<TQuorbexBoolean>() && static_cast<TQuorbexBoolean&>(*run->Value).Value();
    if (holds) holds = OrderHolds(*this, Relation(), run->GetExprChild(run->ChildCount() - 1)->Value.get());
    Value = NewBoolean(holds);
  }
};

// = and ≠ of two operands: equality changes nothing, so a list or text in a variable is compared where it is kept,
// not copied first (and a compiled body lends it).
template <bool AEqual>
class TQBEqualityFunction : public TQBSimpleFunction {
 public:
  using TQBSimpleFunction::TQBSimpleFunction;

 protected:
  bool OnlyReadsOperands() const override { return true; }
  void DoExecute() override {
    if (ChildCount() != 2) return TQBSimpleFunction::DoExecute();
    const TQuorbexObject* operands[2];
    if (!ReadOperands(operands)) return;
    CheckDeclaredArgCount(true);
    Value = NewBoolean(ValuesEqual(operands[0], operands[1]) == AEqual);
  }
};

class FCN_Equals : public TQBEqualityFunction<true> {
  QB_NODE_CLASS(FCN_Equals, TQBEqualityFunction<true>)
 protected:
  void SimpleFunction() override {
    bool equal = true;
    for (int32_t i = 1; i < ChildCount() && equal; ++i)
      equal = ValuesEqual(GetExprChild(i - 1)->Value.get(), GetExprChild(i)->Value.get());
    Value = NewBoolean(equal);
  }
};
QB_REGISTER_FUNCTION(FCN_Equals, FunctionAttribute(u"equals"), CategoryAttribute(fcGeneral))

class FCN_NotEquals : public TQBEqualityFunction<false> {
  QB_NODE_CLASS(FCN_NotEquals, TQBEqualityFunction<false>)
 protected:
  void SimpleFunction() override {
    TQuorbexObject *a, *b;
    ArgCursor().GetObject(a).GetObject(b).CheckNoMoreArgs();
    Value = NewBoolean(!ValuesEqual(a, b));
  }
};
QB_REGISTER_FUNCTION(FCN_NotEquals, FunctionAttribute(u"NotEquals"), CategoryAttribute(fcGeneral))

class FCN_LessThan : public TQBOrderRelation {
  QB_NODE_CLASS(FCN_LessThan, TQBOrderRelation)
 protected:
  TOrderRelation Relation() const override { return TOrderRelation::orLess; }
};
QB_REGISTER_FUNCTION(FCN_LessThan, FunctionAttribute(u"LessThan"), CategoryAttribute(fcMath))

class FCN_LessThanOrEqualTo : public TQBOrderRelation {
  QB_NODE_CLASS(FCN_LessThanOrEqualTo, TQBOrderRelation)
 protected:
  TOrderRelation Relation() const override { return TOrderRelation::orLessOrEqual; }
};
QB_REGISTER_FUNCTION(FCN_LessThanOrEqualTo, FunctionAttribute(u"LessThanOrEqualTo"), CategoryAttribute(fcMath))

class FCN_GreaterThan : public TQBOrderRelation {
  QB_NODE_CLASS(FCN_GreaterThan, TQBOrderRelation)
 protected:
  TOrderRelation Relation() const override { return TOrderRelation::orGreater; }
};
QB_REGISTER_FUNCTION(FCN_GreaterThan, FunctionAttribute(u"GreaterThan"), CategoryAttribute(fcMath))

class FCN_GreaterThanOrEqualTo : public TQBOrderRelation {
  QB_NODE_CLASS(FCN_GreaterThanOrEqualTo, TQBOrderRelation)
 protected:
  TOrderRelation Relation() const override { return TOrderRelation::orGreaterOrEqual; }
};
QB_REGISTER_FUNCTION(FCN_GreaterThanOrEqualTo, FunctionAttribute(u"GreaterThanOrEqualTo"),
                     CategoryAttribute(fcMath))
