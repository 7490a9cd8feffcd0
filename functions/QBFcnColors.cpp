// Colour functions: colours from components, their RGB, HSV and HSL structures, the conversion of any value,
// the hexadecimal code, the dark test and the named colours.
#include "QBArgCursor.h"
#include "QBFcnFamilies.h"
#include "QBStructs.h"

// --- one colour in, one value out ---------------------------------------------------------------------------

// Exactly one colour (a colour value, a packed colour integer or a colour descriptor string); the result is
// ARoutine of its components.
template <TQBObjectPtr (*ARoutine)(const TRGB&)>
class TQBColorFunction : public TQBSimpleFunction {
 public:
  using TQBSimpleFunction::TQBSimpleFunction;

 protected:
  void SimpleFunction() override {
    TRGB c;
    ArgCursor().GetColor(c).CheckNoMoreArgs();
    Value = ARoutine(c);
  }
};

#define QB_COLOR_FUNCTION(Cls, Routine, Name)                          \
  class Cls : public TQBColorFunction<&Routine> {                      \
    QB_NODE_CLASS(Cls, TQBColorFunction<&Routine>)                     \
  };                                                                   \
  QB_REGISTER_FUNCTION(Cls, FunctionAttribute(Name), CategoryAttribute(fcPixmaps))

namespace {

TQBObjectPtr RGBStruct(const TRGB& c) { return NewRGBStruct(c); }
TQBObjectPtr HSVStruct(const TRGB& c) { return NewHSVStruct(THSV(c)); }
TQBObjectPtr HSLStruct(const TRGB& c) { return NewHSLStruct(THSL(c)); }
// Over the clamped bytes: components outside [0, 1] give the nearest channel, never a wrapped one.
TQBObjectPtr IsDark(const TRGB& c) { return NewBoolean(IsDarkColor(c.ClampedColor())); }

}  // namespace

QB_COLOR_FUNCTION(FCN_RGBValues, RGBStruct, u"GetRGB")
QB_COLOR_FUNCTION(FCN_HSVValues, HSVStruct, u"GetHSV")
QB_COLOR_FUNCTION(FCN_HSLValues, HSLStruct, u"GetHSL")
QB_COLOR_FUNCTION(FCN_IsDark, IsDark, u"IsDark")

// --- colours from three components ----------------------------------------------------------------------

// Exactly three reals, the coordinates of AModel (TRGB, THSV or THSL, whose constructor brings a hue into
// [0, 360)); the result is an opaque colour of them, unclamped.
template <class AModel>
class TQBColorModelFunction : public TQBSimpleFunction {
 public:
  using TQBSimpleFunction::TQBSimpleFunction;

 protected:
  void SimpleFunction() override {
    long double a, b, c;
    ArgCursor().GetReal(a).GetReal(b).GetReal(c).CheckNoMoreArgs();
    Value = NewColorRGB(TRGB(AModel(static_cast<double>(a), static_cast<double>(b), static_cast<double>(c))));
  }
};

#define QB_COLOR_MODEL_FUNCTION(Cls, Model, Name)                      \
  class Cls : public TQBColorModelFunction<Model> {                    \
    QB_NODE_CLASS(Cls, TQBColorModelFunction<Model>)                   \
  };                                                                   \
  QB_REGISTER_FUNCTION(Cls, FunctionAttribute(Name), CategoryAttribute(fcPixmaps))

QB_COLOR_MODEL_FUNCTION(FCN_RGB, TRGB, u"rgb")
QB_COLOR_MODEL_FUNCTION(FCN_HSV, THSV, u"hsv")
QB_COLOR_MODEL_FUNCTION(FCN_HSL, THSL, u"hsl")

// --- conversion, code and table -------------------------------------------------------------------------

// A colour value is the result itself, alpha included; any other value through its colour conversion, opaque.
class FCN_Color : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_Color, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    TQuorbexObject* x;
    ArgCursor().GetObject(x).CheckNoMoreArgs();
    if (x->Is<TQuorbexColor>())
      ArgCursor().TakeObject(Value);
    else
      Value = NewColorRGB(x->ToColor());
  }
};
QB_REGISTER_FUNCTION(FCN_Color, FunctionAttribute(u"color"), CategoryAttribute(fcPixmaps))

// "#RRGGBB" of a colour value's clamped bytes; the alpha is not written.
class FCN_HexColorCode : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_HexColorCode, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    TQuorbexColor* c;
    ArgCursor().GetColorObject(c).CheckNoMoreArgs();
    Value = NewString(ColorToHex(c->Value().ClampedColor()));
  }
};
QB_REGISTER_FUNCTION(FCN_HexColorCode, FunctionAttribute(u"HexColorCode"), CategoryAttribute(fcPixmaps))

// One NamedColor structure per keyword of the colour library's table, in its order.
class FCN_GetNamedColors : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_GetNamedColors, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    ArgCursor().CheckNoMoreArgs();
    std::vector<TQBObjectPtr> colors;
    colors.reserve(NamedColors.size());
    for (const TNamedColor& c : NamedColors) colors.push_back(NewNamedColorStruct(c.Name, c.Color));
    Value = std::make_unique<TQuorbexArray>(std::move(colors));
  }
};
QB_REGISTER_FUNCTION(FCN_GetNamedColors, FunctionAttribute(u"NamedColors"), CategoryAttribute(fcPixmaps))
