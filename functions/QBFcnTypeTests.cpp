// The type tests IsNumber … IsComplex: one value of any kind, a truth about its class or, for the last three,
// about its value.
#include "QBBinaryDataValues.h"
#include "QBBooleanValues.h"
#include "QBFcnFamilies.h"
#include "QBStringValues.h"

namespace {

template <class... T>
bool IsOneOf(const TQuorbexObject& AValue) {
  return (AValue.Is<T>() || ...);
}

bool IsNumericEntityValue(const TQuorbexObject& AValue) {
  return IsOneOf<TQuorbexNumber, TQuorbexVector, TQuorbexMatrix>(AValue);
}
bool IsNumericArrayValue(const TQuorbexObject& AValue) { return IsOneOf<TQuorbexVector, TQuorbexMatrix>(AValue); }
bool IsIntegerValue(const TQuorbexObject& AValue) { return AValue.Is<TQuorbexNumber>() && AValue.IsQBI(); }

// The imaginary part of a number, vector or matrix (the reader's class test refuses anything else), tested with
// epsilon 0: exactly zero, or not.
template <bool ANonZero>
bool ImaginaryPartTest(const TQuorbexNumericEntity& AValue) {
  const TQBObjectPtr im = AValue.ImaginaryPart();
  const auto* part = QBOCast<TQuorbexNumericEntity>(im.get());
  if (!part) RaiseInternalError();
  return ANonZero ? part->IsNonZero(0) : part->IsZero(0);
}

}  // namespace

#define QB_TYPE_TEST(Cls, T, Test, Name)                            \
  class Cls : public TQBPredicateFunction<T, &Test> {               \
    QB_NODE_CLASS(Cls, TQBPredicateFunction<T, &Test>)              \
  };                                                                \
  QB_REGISTER_FUNCTION(Cls, FunctionAttribute(Name), CategoryAttribute(fcSystem))

QB_TYPE_TEST(FCN_IsNumber, TQuorbexObject, IsOneOf<TQuorbexNumber>, u"IsNumber")
QB_TYPE_TEST(FCN_IsVector, TQuorbexObject, IsOneOf<TQuorbexVector>, u"IsVector")
QB_TYPE_TEST(FCN_IsMatrix, TQuorbexObject, IsOneOf<TQuorbexMatrix>, u"IsMatrix")
QB_TYPE_TEST(FCN_IsText, TQuorbexObject, IsOneOf<TQuorbexString>, u"IsText")
QB_TYPE_TEST(FCN_IsBoolean, TQuorbexObject, IsOneOf<TQuorbexBoolean>, u"IsBoolean")
QB_TYPE_TEST(FCN_IsPixmap, TQuorbexObject, IsOneOf<TQuorbexPixmap>, u"IsPixmap")
QB_TYPE_TEST(FCN_IsSound, TQuorbexObject, IsOneOf<TQuorbexSound>, u"IsSound")
QB_TYPE_TEST(FCN_IsTable, TQuorbexObject, IsOneOf<TQuorbexTable>, u"IsTable")
QB_TYPE_TEST(FCN_IsColor, TQuorbexObject, IsOneOf<TQuorbexColor>, u"IsColor")
QB_TYPE_TEST(FCN_IsSet, TQuorbexObject, IsOneOf<TQuorbexSet>, u"IsSet")
// Assignment lists are lists too.
QB_TYPE_TEST(FCN_IsList, TQuorbexObject, IsOneOf<TQuorbexArray>, u"IsList")
// Typed structures and structure types are structures too.
QB_TYPE_TEST(FCN_IsStructure, TQuorbexObject, IsOneOf<TQuorbexStructure>, u"IsStructure")
QB_TYPE_TEST(FCN_IsNumericEntity, TQuorbexObject, IsNumericEntityValue, u"IsNumericEntity")
QB_TYPE_TEST(FCN_IsNumericArray, TQuorbexObject, IsNumericArrayValue, u"IsNumericArray")
QB_TYPE_TEST(FCN_IsBinaryData, TQuorbexObject, IsOneOf<TQuorbexBinaryData>, u"IsBinaryData")
QB_TYPE_TEST(FCN_IsInteger, TQuorbexObject, IsIntegerValue, u"IsInteger")
QB_TYPE_TEST(FCN_IsReal, TQuorbexNumericEntity, ImaginaryPartTest<false>, u"IsReal")
QB_TYPE_TEST(FCN_IsComplex, TQuorbexNumericEntity, ImaginaryPartTest<true>, u"IsComplex")
