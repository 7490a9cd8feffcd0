// Type queries: the type name, the class's registered name and class data, complexity and the four container
// kinds, each reading its argument in place so that a stored value is inspected without a copy.
#include "QBFcnFamilies.h"
#include "QBStructValues.h"

namespace {

// Each query is a plain function that takes the inspected value by const reference and wraps one
// answer in a new string, boolean or structure. The registrations at the end bind these functions
// to the names used in expressions, so a new query needs both a function and a registration. The
// single queries ask the value through its own methods, while ClassTypeData reads the data record
// of its class.
TQBObjectPtr TypeName(const TQuorbexObject& x) { return NewString(x.GetTypeName()); }
TQBObjectPtr ClassTypeName(const TQuorbexObject& x) { return NewString(x.ClassTypeName()); }
TQBObjectPtr HasComplexType(const TQuorbexObject& x) { return NewBoolean(x.GetIsComplex()); }
TQBObjectPtr IsObjectContainer(const TQuorbexObject& x) { return NewBoolean(x.IsObjectContainer()); }
TQBObjectPtr IsValueContainer(const TQuorbexObject& x) { return NewBoolean(x.IsValueContainer()); }
TQBObjectPtr IsPlanarContainer(const TQuorbexObject& x) { return NewBoolean(x.IsPlanarContainer()); }
TQBObjectPtr IsOrderedContainer(const TQuorbexObject& x) { return NewBoolean(x.IsOrderedContainer()); }

// The class's registered name and flags, the flags also one by one.
TQBObjectPtr ClassTypeData(const TQuorbexObject& x) {
  const TQuorbexObjectClassData& data = x.ClassData();
  // Masks out one flag and turns any non-zero result into true: with ClassFlags 5, a flag of 4
  // gives true and a flag of 2 gives false.
  const auto has = [&data](TQuorbexObjectClassFlags AFlag) { return NewBoolean((data.ClassFlags & AFlag) != 0); };
  std::vector<TQBObjectPtr> values;
  // The order of these pushes must match the member names passed below, since names and values are
  // paired by position: the third value, for QBO_OBJECT, becomes IsObjectContainer.
  values.push_back(NewString(data.ClassTypeName));
  // The whole flag word is kept as an integer, so bits without a member of their own stay visible.
  values.push_back(NewInteger(data.ClassFlags));
  values.push_back(has(QBO_OBJECT));
  values.push_back(has(QBO_VALUE));
  values.push_back(has(QBO_PLANAR));
  values.push_back(has(QBO_ORDERED));
  values.push_back(has(QBO_COMPLEX));
  // Seven names for seven values; adding a flag means extending both lists at the same place. The
  // move hands the value objects over to the new structure.
  return TQuorbexStructure::CreateWithValue({u"name", u"ClassFlags", u"IsObjectContainer", u"IsValueContainer",
                                             u"IsPlanarContainer", u"IsOrderedContainer", u"IsComplexType"},
                                            std::move(values));
}

}  // namespace

// TQuorbexObject as the argument type admits a value of any kind. The name in FunctionAttribute is
// the one callers write, so this class is reached as type.
QB_MEASURING_FUNCTION(FCN_TypeName, TQuorbexObject, TypeName, FunctionAttribute(u"type"), CategoryAttribute(fcSystem))
QB_MEASURING_FUNCTION(FCN_ClassTypeName, TQuorbexObject, ClassTypeName, FunctionAttribute(u"class"),
                      CategoryAttribute(fcSystem))
QB_MEASURING_FUNCTION(FCN_ClassTypeData, TQuorbexObject, ClassTypeData, FunctionAttribute(u"ClassData"),
                      CategoryAttribute(fcSystem))
QB_MEASURING_FUNCTION(FCN_HasComplexType, TQuorbexObject, HasComplexType, FunctionAttribute(u"HasComplexType"),
                      CategoryAttribute(fcSystem))
QB_MEASURING_FUNCTION(FCN_IsObjectContainer, TQuorbexObject, IsObjectContainer,
                      FunctionAttribute(u"IsObjectContainer"), CategoryAttribute(fcSystem))
QB_MEASURING_FUNCTION(FCN_IsValueContainer, TQuorbexObject, IsValueContainer, FunctionAttribute(u"IsValueContainer"),
                      CategoryAttribute(fcSystem))
QB_MEASURING_FUNCTION(FCN_IsPlanarContainer, TQuorbexObject, IsPlanarContainer,
                      FunctionAttribute(u"IsPlanarContainer"), CategoryAttribute(fcSystem))
QB_MEASURING_FUNCTION(FCN_IsOrderedContainer, TQuorbexObject, IsOrderedContainer,
                      FunctionAttribute(u"IsOrderedContainer"), CategoryAttribute(fcSystem))
