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
void OrderRelation(TQBFunction& AFcn, TOrderRelation R) {
  const int32_t n = AFcn.ChildCount();
  if (n == 2) {
    AFcn.Value = NewBoolean(ComparePair(R, *AFcn.GetExprChild(0)->Value, *AFcn.GetExprChild(1)->Value));
    return;
  }
  bool holds = true;
  if (n > 1) {
    TQuorbexNumber *a, *b;
    TArgCursor c = AFcn.ArgCursor().GetNumber(a);
    while (c.HasMoreArgs()) {
      c = c.GetNumber(b);
      if (!CompareNumbers(R, *a, *b)) {
        holds = false;
        break;
      }
      a = b;
    }
  }
  AFcn.Value = NewBoolean(holds);
}

}  // namespace

class FCN_Equals : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_Equals, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    bool equal = true;
    for (int32_t i = 1; i < ChildCount() && equal; ++i)
      equal = ValuesEqual(GetExprChild(i - 1)->Value.get(), GetExprChild(i)->Value.get());
    Value = NewBoolean(equal);
  }
};
QB_REGISTER_FUNCTION(FCN_Equals, FunctionAttribute(u"equals"), CategoryAttribute(fcGeneral))

class FCN_NotEquals : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_NotEquals, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    TQuorbexObject *a, *b;
    ArgCursor().GetObject(a).GetObject(b).CheckNoMoreArgs();
    Value = NewBoolean(!ValuesEqual(a, b));
  }
};
QB_REGISTER_FUNCTION(FCN_NotEquals, FunctionAttribute(u"NotEquals"), CategoryAttribute(fcGeneral))

class FCN_LessThan : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_LessThan, TQBSimpleFunction)
 protected:
  void SimpleFunction() override { OrderRelation(*this, TOrderRelation::orLess); }
};
QB_REGISTER_FUNCTION(FCN_LessThan, FunctionAttribute(u"LessThan"), CategoryAttribute(fcMath))

class FCN_LessThanOrEqualTo : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_LessThanOrEqualTo, TQBSimpleFunction)
 protected:
  void SimpleFunction() override { OrderRelation(*this, TOrderRelation::orLessOrEqual); }
};
QB_REGISTER_FUNCTION(FCN_LessThanOrEqualTo, FunctionAttribute(u"LessThanOrEqualTo"), CategoryAttribute(fcMath))

class FCN_GreaterThan : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_GreaterThan, TQBSimpleFunction)
 protected:
  void SimpleFunction() override { OrderRelation(*this, TOrderRelation::orGreater); }
};
QB_REGISTER_FUNCTION(FCN_GreaterThan, FunctionAttribute(u"GreaterThan"), CategoryAttribute(fcMath))

class FCN_GreaterThanOrEqualTo : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_GreaterThanOrEqualTo, TQBSimpleFunction)
 protected:
  void SimpleFunction() override { OrderRelation(*this, TOrderRelation::orGreaterOrEqual); }
};
QB_REGISTER_FUNCTION(FCN_GreaterThanOrEqualTo, FunctionAttribute(u"GreaterThanOrEqualTo"),
                     CategoryAttribute(fcMath))
