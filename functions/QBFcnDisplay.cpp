// Display attributes of one value: the getters and setters of a numeric value's format code, the maximum display
// length of any value that has one, and the value's text as the console would write it. None of them changes the
// kernel's format options.
#include <algorithm>

#include "QBFcnFamilies.h"
#include "QBStringValues.h"

namespace {

// The words of the number formats, in the enumeration's order.
const std::vector<String> FormatWords = {u"default", u"fraction", u"fixed", u"scientific", u"power"};
constexpr const char16_t* Inherited = u"inherited";

TQBObjectPtr NumDigitsOf(const TQuorbexNumericEntity& x) { return NewInteger(x.GetNumDigits()); }
TQBObjectPtr MinLengthOf(const TQuorbexNumericEntity& x) { return NewInteger(x.GetMinLength()); }
TQBObjectPtr NumberBaseOf(const TQuorbexNumericEntity& x) { return NewInteger(x.GetNumberBase()); }
TQBObjectPtr FormatStyleOf(const TQuorbexNumericEntity& x) { return NewString(FormatStyleName(x.GetStyle())); }

TQBObjectPtr NumberFormatOf(const TQuorbexNumericEntity& x) {
  if (!x.GetNumberFormatOverride()) return NewString(Inherited);
  const size_t f = x.GetNumberFormat();
  return NewString(f < FormatWords.size() ? FormatWords[f] : String(u"unknown"));
}

TQBObjectPtr DigitGroupingOf(const TQuorbexNumericEntity& x) {
  return NewInteger(x.GetDigitGroupingOverride() ? x.GetDigitGrouping() : -1);
}

TQBObjectPtr PrettyExpOf(const TQuorbexNumericEntity& x) {
  if (!x.GetPrettyExpOverride()) return NewString(Inherited);
  return NewBoolean(x.GetPrettyExp());
}

TQBObjectPtr MaxLenOf(const TQuorbexObject& x) { return NewInteger(x.GetMaxLen()); }

TQBObjectPtr InputFormOf(const TQuorbexObject& x) { return NewString(x.ToInputString()); }

}  // namespace

#define QB_ATTRIBUTE_GETTER(Cls, Measure, Name) \
  QB_MEASURING_FUNCTION(Cls, TQuorbexNumericEntity, Measure, FunctionAttribute(Name), CategoryAttribute(fcSystem))

QB_ATTRIBUTE_GETTER(FCN_NumDigits, NumDigitsOf, u"NumDigits")
QB_ATTRIBUTE_GETTER(FCN_MinLength, MinLengthOf, u"MinLength")
QB_ATTRIBUTE_GETTER(FCN_NumberFormat, NumberFormatOf, u"NumberFormat")
QB_ATTRIBUTE_GETTER(FCN_NumberBase, NumberBaseOf, u"NumberBase")
QB_ATTRIBUTE_GETTER(FCN_FormatStyle, FormatStyleOf, u"FormatStyle")
QB_ATTRIBUTE_GETTER(FCN_DigitGrouping, DigitGroupingOf, u"DigitGrouping")
QB_ATTRIBUTE_GETTER(FCN_PrettyExp, PrettyExpOf, u"PrettyExp")
QB_MEASURING_FUNCTION(FCN_MaxLen, TQuorbexObject, MaxLenOf, FunctionAttribute(u"MaxLen"), CategoryAttribute(fcSystem))
QB_MEASURING_FUNCTION(FCN_InputForm, TQuorbexObject, InputFormOf, FunctionAttribute(u"InputForm"),
                      CategoryAttribute(fcSystem))

// --- setters -----------------------------------------------------------------------------------------------------

// The numeric value is taken out of its argument and becomes the result; ASet reads the one further argument
// and changes the value in place.
template <TArgCursor (*ASet)(const TArgCursor&, TQuorbexNumericEntity&)>
class TAttributeSetter : public TQBSimpleFunction {
 public:
  using TQBSimpleFunction::TQBSimpleFunction;

 protected:
  void SimpleFunction() override {
    TQuorbexNumericEntity* x;
    const TArgCursor next = ArgCursor().TakeInto(Value, x);
    ASet(next, *x).CheckNoMoreArgs();
  }
};

namespace {

// n ≥ 0 sets the override and the count; a negative n clears the override and keeps the stored count.
TArgCursor SetNumDigits(const TArgCursor& c, TQuorbexNumericEntity& x) {
  int32_t n;
  TArgCursor next = c.GetInt32(n);
  if (n >= 0) x.SetNumDigits(n);
  x.SetNumDigitsOverride(n >= 0);
  return next;
}

TArgCursor SetMinLength(const TArgCursor& c, TQuorbexNumericEntity& x) {
  int32_t n;
  TArgCursor next = c.GetNonNegativeInt32(n);
  x.SetMinLength(n);
  return next;
}

// "inherited" clears the override; the other words set it with their format (the power form cannot be set).
TArgCursor SetNumberFormat(const TArgCursor& c, TQuorbexNumericEntity& x) {
  static const std::vector<String> Words = {Inherited, FormatWords[0], FormatWords[1], FormatWords[2], FormatWords[3]};
  String word;
  TArgCursor next = c.GetStringOneOf(word, Words);
  const auto index = std::find(Words.begin(), Words.end(), word) - Words.begin();
  if (index > 0) x.SetNumberFormat(static_cast<TNumberFormat>(index - 1));
  x.SetNumberFormatOverride(index > 0);
  return next;
}

TArgCursor SetNumberBase(const TArgCursor& c, TQuorbexNumericEntity& x) {
  int32_t n;
  TArgCursor next = c.GetNonNegativeInt32(n);
  x.SetNumberBase(n);
  return next;
}

// Only the style changes.
TArgCursor SetFormatStyle(const TArgCursor& c, TQuorbexNumericEntity& x) {
  String word;
  TArgCursor next = c.GetString(word);
  x.SetStyle(StrToFormatStyle(word));
  return next;
}

TArgCursor SetDigitGrouping(const TArgCursor& c, TQuorbexNumericEntity& x) {
  int32_t n;
  TArgCursor next = c.GetInt32(n);
  if (n >= 0) x.SetDigitGrouping(n);
  x.SetDigitGroupingOverride(n >= 0);
  return next;
}

// The string "inherited" clears the override; a truth sets it.
TArgCursor SetPrettyExp(const TArgCursor& c, TQuorbexNumericEntity& x) {
  if (QBOCast<TQuorbexString>(c.ArgValue(c.Index))) {
    String word;
    TArgCursor next = c.GetStringOneOf(word, {Inherited});
    x.SetPrettyExpOverride(false);
    return next;
  }
  bool b;
  TArgCursor next = c.GetBoolean(b);
  x.SetPrettyExp(b);
  x.SetPrettyExpOverride(true);
  return next;
}

}  // namespace

#define QB_ATTRIBUTE_SETTER(Cls, Set, Name)                                         \
  class Cls : public TAttributeSetter<&Set> {                                       \
    QB_NODE_CLASS(Cls, TAttributeSetter<&Set>)                                      \
  };                                                                                \
  QB_REGISTER_FUNCTION(Cls, FunctionAttribute(Name), CategoryAttribute(fcSystem))

QB_ATTRIBUTE_SETTER(FCN_SetNumDigits, SetNumDigits, u"SetNumDigits")
QB_ATTRIBUTE_SETTER(FCN_SetMinLength, SetMinLength, u"SetMinLength")
QB_ATTRIBUTE_SETTER(FCN_SetNumberFormat, SetNumberFormat, u"SetNumberFormat")
QB_ATTRIBUTE_SETTER(FCN_SetNumberBase, SetNumberBase, u"SetNumberBase")
QB_ATTRIBUTE_SETTER(FCN_SetFormatStyle, SetFormatStyle, u"SetFormatStyle")
QB_ATTRIBUTE_SETTER(FCN_SetDigitGrouping, SetDigitGrouping, u"SetDigitGrouping")
QB_ATTRIBUTE_SETTER(FCN_SetPrettyExp, SetPrettyExp, u"SetPrettyExp")

// x \ n: any value, taken over; a kind without the setting refuses, naming its type.
class FCN_SetMaxLen : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_SetMaxLen, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    int32_t n;
    TQBObjectPtr x;
    ArgCursor().TakeObject(x).GetNonNegativeInt32(n).CheckNoMoreArgs();
    if (!x) RaiseInvalidFcnArgs();
    x->SetMaxLen(n);
    Value = std::move(x);
  }
};
QB_REGISTER_FUNCTION(FCN_SetMaxLen, FunctionAttribute(u"SetMaxLen"), CategoryAttribute(fcSystem))

// --- text forms --------------------------------------------------------------------------------------------------

// The value's text under the kernel's current format options.
template <bool AMultiLine>
class TTextFormFunction : public TQBFunction {
 public:
  using TQBFunction::TQBFunction;

 protected:
  void DoExecute() override {
    TQuorbexObject* x;
    if (!ExtractRef(0, x)) return;
    const TFormatOptions options = SessionFormatOptions(*this);
    Value = NewString(AMultiLine ? x->GetAsMultilineText(options) : x->GetAsSingleLineText(options));
  }
};

class FCN_AsSingleLine : public TTextFormFunction<false> {
  QB_NODE_CLASS(FCN_AsSingleLine, TTextFormFunction<false>)
};
QB_REGISTER_FUNCTION(FCN_AsSingleLine, FunctionAttribute(u"AsSingleLine"), CategoryAttribute(fcSystem),
                     ArgCountAttribute(1))

class FCN_AsMultiLine : public TTextFormFunction<true> {
  QB_NODE_CLASS(FCN_AsMultiLine, TTextFormFunction<true>)
};
QB_REGISTER_FUNCTION(FCN_AsMultiLine, FunctionAttribute(u"AsMultiLine"), CategoryAttribute(fcSystem),
                     ArgCountAttribute(1))
