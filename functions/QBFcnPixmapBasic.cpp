// Pixmap functions: creation, borders, colour counts, rectangles and blended drawing, the hue, greyscale and
// inversion operations on a pixmap or a single colour, the adjustment matrices and binarisation.
#include <algorithm>
#include <cmath>

#include "QBFcnPixmapArgs.h"
#include "QBMessages.h"
#include "QBRealMatrix.h"
#include "QBValueFactories.h"
#include "qbblend.h"

// CreatePixmap(w, h, colour, background): every pixel the colour; both default to white.
class FCN_CreatePixmap : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_CreatePixmap, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    int32_t w, h;
    TQBPixel color, background;
    const TArgCursor rest = ArgCursor().GetPositiveInt32(w).GetPositiveInt32(h);
    GetPixelColorOpt(GetPixelColorOpt(rest, color, kWhitePixel), background, kWhitePixel).CheckNoMoreArgs();
    Value = NewPixmap(TQBPixmap(w, h, color, background));
  }
};
QB_REGISTER_FUNCTION(FCN_CreatePixmap, FunctionAttribute(u"CreatePixmap"), CategoryAttribute(fcPixmaps))

// --- borders ------------------------------------------------------------------------------------------------

// A bordered copy keeps the source's background colour, so that the background tests and crops still see it.
static void KeepBackground(TQBPixmap& AResult, const TQBPixmap& ASource) {
  AResult.SetBackgroundColor(ASource.BackgroundColor());
}

// AddBorder(p, colour, bx, by = bx): the border bands in the colour, each side grown by the border width.
class FCN_AddBorder : public TQBPixmapFunction {
  QB_NODE_CLASS(FCN_AddBorder, TQBPixmapFunction)
 protected:
  void Transform(TQBPixmap& APixmap, const TArgCursor& ARest) override {
    TQBPixel color;
    int32_t bx, by;
    GetPixelColor(ARest, color).GetNonNegativeInt32(bx).GetNonNegativeInt32Opt(by, bx).CheckNoMoreArgs();
    TQBPixmap r = APixmap.CloneWithBorder(bx, by, TColor(color));
    KeepBackground(r, APixmap);
    APixmap = r;
  }
};
QB_REGISTER_FUNCTION(FCN_AddBorder, FunctionAttribute(u"AddBorder"), CategoryAttribute(fcPixmaps))

// ExtendBorder(p, bx, by = bx): the border repeats the edge pixels.
class FCN_ExtendBorder : public TQBPixmapFunction {
  QB_NODE_CLASS(FCN_ExtendBorder, TQBPixmapFunction)
 protected:
  void Transform(TQBPixmap& APixmap, const TArgCursor& ARest) override {
    int32_t bx, by;
    ARest.GetNonNegativeInt32(bx).GetNonNegativeInt32Opt(by, bx).CheckNoMoreArgs();
    TQBPixmap r = APixmap.CloneWithBorderExtension(bx, by);
    KeepBackground(r, APixmap);
    APixmap = r;
  }
};
QB_REGISTER_FUNCTION(FCN_ExtendBorder, FunctionAttribute(u"ExtendBorder"), CategoryAttribute(fcPixmaps))

// --- colour statistics --------------------------------------------------------------------------------------

// Lists of (colour, count), the most frequent colour first; alpha is not part of a colour here. Equal counts
// keep the order of their colour codes, so the same pixmap always gives the same list.
class FCN_ColorFrequencies : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_ColorFrequencies, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    TQBPixmap p;
    ArgCursor().GetPixmap(p).CheckNoMoreArgs();
    const std::unordered_map<TColor, int32_t> dict = p.CreateColorFreqDict();
    std::vector<std::pair<TColor, int32_t>> freqs(dict.begin(), dict.end());
    std::sort(freqs.begin(), freqs.end(), [](const auto& a, const auto& b) {
      return a.second != b.second ? a.second > b.second : a.first < b.first;
    });
    std::vector<TQBObjectPtr> items;
    items.reserve(freqs.size());
    for (const auto& [color, count] : freqs) {
      std::vector<TQBObjectPtr> pair;
      pair.push_back(NewColorFromTColor(color));
      pair.push_back(NewInteger(count));
      items.push_back(std::make_unique<TQuorbexArray>(std::move(pair)));
    }
    Value = std::make_unique<TQuorbexArray>(std::move(items));
  }
};
QB_REGISTER_FUNCTION(FCN_ColorFrequencies, FunctionAttribute(u"ColorFreqs"), CategoryAttribute(fcPixmaps))

// The number of distinct red-green-blue triples.
class FCN_ColorCount : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_ColorCount, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    TQBPixmap p;
    ArgCursor().GetPixmap(p).CheckNoMoreArgs();
    Value = NewInteger(p.ColorCount());
  }
};
QB_REGISTER_FUNCTION(FCN_ColorCount, FunctionAttribute(u"ColorCount"), CategoryAttribute(fcPixmaps))

// --- rectangles and drawing ---------------------------------------------------------------------------------

// FillRect(p, x, y, w, h, colour = black): clipped; an empty rectangle changes nothing.
class FCN_FillRect : public TQBPixmapFunction {
  QB_NODE_CLASS(FCN_FillRect, TQBPixmapFunction)
 protected:
  void Transform(TQBPixmap& APixmap, const TArgCursor& ARest) override {
    TRect r;
    TQBPixel color;
    GetPixelColorOpt(GetRectArgs(ARest, r), color, kBlackPixel).CheckNoMoreArgs();
    APixmap.FillRect(r, color);
  }
};
QB_REGISTER_FUNCTION(FCN_FillRect, FunctionAttribute(u"FillRect"), CategoryAttribute(fcPixmaps))

// DrawRect(p, q, x = 0, y = 0, opacity = 1, mode = "normal"): q drawn onto p with its top-left corner at (x, y),
// clipped. The mode name is resolved before anything is drawn.
template <bool AUseAlpha>
class TQBDrawRectFunction : public TQBPixmapFunction {
 public:
  using TQBPixmapFunction::TQBPixmapFunction;

 protected:
  void Transform(TQBPixmap& APixmap, const TArgCursor& ARest) override {
    TQBPixmap top;
    int32_t x, y;
    long double opacity;
    String mode;
    ARest.GetPixmap(top)
        .GetNonNegativeInt32Opt(x, 0)
        .GetNonNegativeInt32Opt(y, 0)
        .GetRealOpt(opacity, 1)
        .GetStringOpt(mode, u"normal")
        .CheckNoMoreArgs();
    const TBlendMode blend = BlendModeFromName(mode);
    if (AUseAlpha)
      APixmap.AlphaDraw(top, x, y, double(opacity), blend);
    else
      APixmap.Draw(top, x, y, double(opacity), blend);
  }
};

class FCN_DrawRect : public TQBDrawRectFunction<false> {
  QB_NODE_CLASS(FCN_DrawRect, TQBDrawRectFunction<false>)
};
QB_REGISTER_FUNCTION(FCN_DrawRect, FunctionAttribute(u"DrawRect"), CategoryAttribute(fcPixmaps))

// As DrawRect, each source pixel also weighted by its alpha.
class FCN_AlphaDrawRect : public TQBDrawRectFunction<true> {
  QB_NODE_CLASS(FCN_AlphaDrawRect, TQBDrawRectFunction<true>)
};
QB_REGISTER_FUNCTION(FCN_AlphaDrawRect, FunctionAttribute(u"AlphaDrawRect"), CategoryAttribute(fcPixmaps))

// --- operations on a pixmap or a single colour -----------------------------------------------------------------

namespace {

// The pixmap operations in one shape, with or without a hue argument.
template <void (TQBPixmap::*AOp)(double)>
void WithHue(TQBPixmap& APixmap, double AHue) {
  (APixmap.*AOp)(AHue);
}
template <void (TQBPixmap::*AOp)()>
void NoHue(TQBPixmap& APixmap, double) {
  (APixmap.*AOp)();
}

// The same operations on one colour, through HSV or HSL and back; the hue is brought into [0, 360) there.
TRGB FixHueOf(const TRGB& c, double h) {
  const THSV x(c);
  return TRGB(THSV(h, x.Saturation, x.Value));
}
TRGB MonochromaticOf(const TRGB& c, double h) { return TRGB(THSV(h, 1, THSV(c).Value)); }
TRGB ShiftedHueOf(const TRGB& c, double d) {
  const THSV x(c);
  return TRGB(THSV(x.Hue + d, x.Saturation, x.Value));
}
// A grey of the colour's value (its largest component), not of its average.
TRGB GreyOf(const TRGB& c, double) {
  const THSV x(c);
  return TRGB(THSV(x.Hue, 0, x.Value));
}
TRGB InverseOf(const TRGB& c, double) { return TRGB(1 - c.Red, 1 - c.Green, 1 - c.Blue); }
TRGB InverseValueOf(const TRGB& c, double) {
  const THSV x(c);
  return TRGB(THSV(x.Hue, x.Saturation, 1 - x.Value));
}
TRGB InverseLightnessOf(const TRGB& c, double) {
  const THSL x(c);
  return TRGB(THSL(x.Hue, x.Saturation, 1 - x.Lightness));
}

}  // namespace

// The first argument a pixmap (every pixel recoloured by the pixmap operation, opaque) or a colour (recoloured
// here; the result is opaque whatever the argument's alpha). AWithHue: one more real, a hue in degrees.
template <bool AWithHue, void (*APixmapOp)(TQBPixmap&, double), TRGB (*AColorOp)(const TRGB&, double)>
class TQBRecolorFunction : public TQBSimpleFunction {
 public:
  using TQBSimpleFunction::TQBSimpleFunction;

 protected:
  void SimpleFunction() override {
    TPixmapOrColor x;
    long double hue = 0;
    const TArgCursor rest = GetPixmapOrColor(ArgCursor(), x);
    (AWithHue ? rest.GetReal(hue) : rest).CheckNoMoreArgs();
    if (x.IsPixmap) {
      APixmapOp(x.Pixmap, double(hue));
      Value = NewPixmap(x.Pixmap);
    } else {
      Value = NewColorRGB(AColorOp(x.Color, double(hue)));
    }
  }
};

#define QB_RECOLOR_FUNCTION(Cls, WithHue, PixmapOp, ColorOp, Name)                   \
  class Cls : public TQBRecolorFunction<WithHue, &PixmapOp, &ColorOp> {             \
    QB_NODE_CLASS(Cls, TQBRecolorFunction<WithHue, &PixmapOp, &ColorOp>)            \
  };                                                                                 \
  QB_REGISTER_FUNCTION(Cls, FunctionAttribute(Name), CategoryAttribute(fcPixmaps))

QB_RECOLOR_FUNCTION(FCN_FixHue, true, WithHue<&TQBPixmap::FixHue>, FixHueOf, u"FixHue")
QB_RECOLOR_FUNCTION(FCN_ToMonochromatic, true, WithHue<&TQBPixmap::ToMonochromatic>, MonochromaticOf,
                    u"ToMonochromatic")
QB_RECOLOR_FUNCTION(FCN_ShiftHue, true, WithHue<&TQBPixmap::ShiftHue>, ShiftedHueOf, u"ShiftHue")
QB_RECOLOR_FUNCTION(FCN_ToGreyscale, false, NoHue<&TQBPixmap::ToGreyscale>, GreyOf, u"ToGreyscale")
QB_RECOLOR_FUNCTION(FCN_InvertColor, false, NoHue<&TQBPixmap::Invert>, InverseOf, u"InvertColor")
QB_RECOLOR_FUNCTION(FCN_InvertValue, false, NoHue<&TQBPixmap::InvertValue>, InverseValueOf, u"InvertValue")
QB_RECOLOR_FUNCTION(FCN_InvertLightness, false, NoHue<&TQBPixmap::InvertLightness>, InverseLightnessOf,
                    u"InvertLightness")

// --- adjustment matrices and binarisation ---------------------------------------------------------------------

namespace {

// Row i of a real 3×5 matrix: constant, the three factors, and the overflow switch (on unless zero within
// 10^−16). Any other size raises AWrongSize.
template <class TParams>
TParams AdjustmentParameters(const TRealMatrix& M, TMsg AWrongSize) {
  if (M.Rows() != 3 || M.Cols() != 5) Raise(AWrongSize);
  TParams params;
  for (int32_t i = 0; i < 3; ++i) {
    auto& p = params.ComponentParts[i];
    p.Constant = double(M(i, 0));
    if constexpr (std::is_same_v<TParams, TRGBAdjustmentParameters>) {
      p.RedFactor = double(M(i, 1));
      p.GreenFactor = double(M(i, 2));
      p.BlueFactor = double(M(i, 3));
    } else {
      p.HueFactor = double(M(i, 1));
      p.SaturationFactor = double(M(i, 2));
      p.ValueFactor = double(M(i, 3));
    }
    p.Overflow = std::fabs(M(i, 4)) > 1e-16L;
  }
  return params;
}

}  // namespace

// AdjustRGB(p, M): each output channel k is M[k,1] + M[k,2]·R + M[k,3]·G + M[k,4]·B, wrapped into [0, 1) when
// M[k,5] is not zero and clamped to [0, 1] when it is.
class FCN_RGBAdjustment : public TQBPixmapFunction {
  QB_NODE_CLASS(FCN_RGBAdjustment, TQBPixmapFunction)
 protected:
  void Transform(TQBPixmap& APixmap, const TArgCursor& ARest) override {
    TRealMatrix m;
    ARest.GetRealMatrix(m).CheckNoMoreArgs();
    APixmap.RGBAdjustments(AdjustmentParameters<TRGBAdjustmentParameters>(m, TMsg::RGBAdjustmentMatrixSize));
  }
};
QB_REGISTER_FUNCTION(FCN_RGBAdjustment, FunctionAttribute(u"AdjustRGB"), CategoryAttribute(fcPixmaps))

// AdjustHSV(p, M): the same over hue (degrees, wrapped modulo 360 or clamped to [0, 360]), saturation and value.
class FCN_HSVAdjustment : public TQBPixmapFunction {
  QB_NODE_CLASS(FCN_HSVAdjustment, TQBPixmapFunction)
 protected:
  void Transform(TQBPixmap& APixmap, const TArgCursor& ARest) override {
    TRealMatrix m;
    ARest.GetRealMatrix(m).CheckNoMoreArgs();
    APixmap.HSVAdjustments(AdjustmentParameters<THSVAdjustmentParameters>(m, TMsg::HSVAdjustmentMatrixSize));
  }
};
QB_REGISTER_FUNCTION(FCN_HSVAdjustment, FunctionAttribute(u"AdjustHSV"), CategoryAttribute(fcPixmaps))

// binarize(p, t = 0.5): black where the HSL lightness is at most t, white elsewhere.
class FCN_Binarize : public TQBPixmapFunction {
  QB_NODE_CLASS(FCN_Binarize, TQBPixmapFunction)
 protected:
  void Transform(TQBPixmap& APixmap, const TArgCursor& ARest) override {
    long double t;
    ARest.GetRealOpt(t, 0.5L).CheckNoMoreArgs();
    APixmap.Binarize(double(t));
  }
};
QB_REGISTER_FUNCTION(FCN_Binarize, FunctionAttribute(u"binarize"), CategoryAttribute(fcPixmaps))
