// Small utilities without another home: the decimal digits of a number, a number's fraction parts, the example
// data of the resource library and the alignment of a table.
#include <algorithm>

#include "QBFcnFamilies.h"
#include "QBCharClass.h"
#include "QBNumberTheory.h"
#include "QBResources.h"
#include "QBStructs.h"

namespace {

TQBObjectPtr DigitList(const std::vector<int32_t>& ADigits) {
  return QBFamilyResults::AsValue(std::vector<int64_t>(ADigits.begin(), ADigits.end()));
}

// The decimal digits of |n|, most significant first; 0 is the one digit 0.
std::vector<int32_t> IntegerDigits(int64_t n) {
  std::vector<int32_t> digits = IntToDigits(n);
  std::reverse(digits.begin(), digits.end());
  return digits;
}

}  // namespace

// digits(x, n, mode): the digits of an integer as a list; of any other rational the structure of the integer
// part's digits and n digits after the point ("fractional") or as many as make n significant digits.
class FCN_Digits : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_Digits, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    TQuorbexNumber* x;
    int32_t count;
    String mode;
    ArgCursor()
        .GetNumber(x)
        .GetNonNegativeInt32Opt(count, 64)
        .GetStringOneOfOpt(mode, {u"fractional", u"significant"}, u"fractional")
        .CheckNoMoreArgs();
    int64_t n;
    TRationalNumber q;
    if (x->TryToQBI(n)) {
      Value = DigitList(IntegerDigits(n));
    } else if (x->TryToRat(q) && q.Abs().valid()) {
      // (−2^63, a real beyond the integers' exact range, has no absolute value among the rationals: refused as
      // +2^63 is.)
      std::vector<int32_t> intPart, fracPart;
      // The digits as they are, not rounded; the fractional mode keeps its trailing zeros.
      RationalDigits(q.Abs(), count, mode == u"fractional" ? 1 : 3, intPart, fracPart, false, true);
      std::reverse(intPart.begin(), intPart.end());
      if (intPart.empty()) intPart.push_back(0);
      std::vector<TQBObjectPtr> parts;
      parts.push_back(DigitList(intPart));
      parts.push_back(DigitList(fracPart));
      Value = TQuorbexStructure::CreateWithValue(std::vector<String>{u"int", u"frac"}, std::move(parts));
    } else {
      RaiseInvalidFcnArgs();
    }
  }
};
QB_REGISTER_FUNCTION(FCN_Digits, FunctionAttribute(u"digits"), CategoryAttribute(fcSystem))

class FCN_FractionParts : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_FractionParts, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    TQuorbexObject* x;
    ArgCursor().GetObject(x).CheckNoMoreArgs();
    Value = NewRationalNumberStruct(x->ToRat());
  }
};
QB_REGISTER_FUNCTION(FCN_FractionParts, FunctionAttribute(u"FractionParts"), CategoryAttribute(fcSystem))

// ExampleData(name): the resource as a value; ExampleData(name, "license"): its meta text.
class FCN_ExampleData : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_ExampleData, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    String name, kind;
    ArgCursor().GetString(name).GetStringOpt(kind, String()).CheckNoMoreArgs();
    if (TextToLower(kind) == u"license") Value = NewString(GetResMeta(name));
    else Value = LoadResourceObject(name);
  }
};
QB_REGISTER_FUNCTION(FCN_ExampleData, FunctionAttribute(u"ExampleData"), CategoryAttribute(fcGeneral))

// The table taken over, its alignment set, and returned.
template <TAlignment AAlignment>
class TTableAlignFcn : public TQBSimpleFunction {
 public:
  using TQBSimpleFunction::TQBSimpleFunction;

 protected:
  void SimpleFunction() override {
    TQuorbexTable* table;
    ArgCursor().TakeInto(Value, table).CheckNoMoreArgs();
    table->SetAlignment(AAlignment);
  }
};

#define QB_TABLE_ALIGN_FUNCTION(Cls, Alignment, Name)                          \
  class Cls : public TTableAlignFcn<Alignment> {                               \
    QB_NODE_CLASS(Cls, TTableAlignFcn<Alignment>)                              \
  };                                                                           \
  QB_REGISTER_FUNCTION(Cls, FunctionAttribute(Name), CategoryAttribute(fcTables))

QB_TABLE_ALIGN_FUNCTION(FCN_LeftAlign, TAlignment::taLeftJustify, u"LeftAlign")
QB_TABLE_ALIGN_FUNCTION(FCN_RightAlign, TAlignment::taRightJustify, u"RightAlign")
QB_TABLE_ALIGN_FUNCTION(FCN_CenterText, TAlignment::taCenter, u"CenterText")
