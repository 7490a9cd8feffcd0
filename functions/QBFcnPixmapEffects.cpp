// Pixmap colour effects: darkening, whitening and fading (of pixmaps and of single colours), the regular and
// stochastic dissolves and the highlighting of background regions (by a colour or a function value), channel
// combination and the greyscale test.
#include "QBFcnCommon.h"
#include "QBFcnPixmapArgs.h"
#include "QBValueFactories.h"

namespace {

// The colour a function value gives for the integer arguments, packed as a pixel would hold it.
TColor CalledColor(TQBFunction& ANode, TQuorbexFunctionObject& AFunction, std::vector<TQBObjectPtr> AArgs) {
  ANode.CheckAbortOrPause();
  const TQBObjectPtr result = AFunction.Execute(&ANode.GetContext(), std::move(AArgs));
  if (!result) RaiseInternalError();
  return TQBPixel(result->ToColor()).ToColor();
}

TPixmapColorFcn PointColorFcn(TQBFunction& ANode, TQuorbexFunctionObject& AFunction) {
  return [&ANode, &AFunction](int32_t x, int32_t y) {
    std::vector<TQBObjectPtr> args;
    args.push_back(NewInteger(x));
    args.push_back(NewInteger(y));
    return CalledColor(ANode, AFunction, std::move(args));
  };
}

}  // namespace

// --- a pixmap or a single colour ----------------------------------------------------------------------------

// A pixmap through APixmapRoutine, or a colour through AColorRoutine (an opaque colour value).
template <void (*APixmapRoutine)(TQBPixmap&), TRGB (*AColorRoutine)(const TRGB&)>
class TQBPixmapOrColorEffect : public TQBSimpleFunction {
 public:
  using TQBSimpleFunction::TQBSimpleFunction;

 protected:
  void SimpleFunction() override {
    TPixmapOrColor x;
    GetPixmapOrColor(ArgCursor(), x).CheckNoMoreArgs();
    if (x.IsPixmap) {
      APixmapRoutine(x.Pixmap);
      Value = NewPixmap(x.Pixmap);
    } else {
      Value = NewColorRGB(AColorRoutine(x.Color));
    }
  }
};

#define QB_PIXMAP_OR_COLOR_EFFECT(Cls, PixmapRoutine, ColorRoutine, Name)               \
  class Cls : public TQBPixmapOrColorEffect<&PixmapRoutine, &ColorRoutine> {           \
    QB_NODE_CLASS(Cls, TQBPixmapOrColorEffect<&PixmapRoutine, &ColorRoutine>)          \
  };                                                                                   \
  QB_REGISTER_FUNCTION(Cls, FunctionAttribute(Name), CategoryAttribute(fcPixmaps))

namespace {
void FadeToBlack(TQBPixmap& P) { P.QuickFadeToBlack(); }
void FadeToWhite(TQBPixmap& P) { P.QuickFadeToWhite(); }
TRGB Darker(const TRGB& c) { return TRGB(c.Red / 2, c.Green / 2, c.Blue / 2); }
// c + (1 − c)/2 written as (1 + c)/2, which rounds once.
TRGB Whiter(const TRGB& c) { return TRGB((1 + c.Red) / 2, (1 + c.Green) / 2, (1 + c.Blue) / 2); }
}  // namespace

QB_PIXMAP_OR_COLOR_EFFECT(FCN_Darken, FadeToBlack, Darker, u"darken")
QB_PIXMAP_OR_COLOR_EFFECT(FCN_Whiten, FadeToWhite, Whiter, u"whiten")

// A pixmap faded toward a colour, or colour A blended toward colour B, by the fraction (0.5).
class FCN_FadeToColor : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_FadeToColor, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    TPixmapOrColor x;
    long double t;
    const TArgCursor rest = GetPixmapOrColor(ArgCursor(), x);
    if (x.IsPixmap) {
      TQBPixel target;
      GetPixelColor(rest, target).GetRealOpt(t, 0.5L).CheckNoMoreArgs();
      x.Pixmap.FadeToColor(target.ToColor(), static_cast<double>(t));
      Value = NewPixmap(x.Pixmap);
    } else {
      TRGB b;
      rest.GetColor(b).GetRealOpt(t, 0.5L).CheckNoMoreArgs();
      Value = NewColorRGB(BlendRGB(x.Color, b, static_cast<double>(t)));
    }
  }
};
QB_REGISTER_FUNCTION(FCN_FadeToColor, FunctionAttribute(u"FadeToColor"), CategoryAttribute(fcPixmaps))

// --- dissolves and regions: a colour or a function value per pixel or region -------------------------------

// Every step-th pixel of every step-th row (step 2), or all others for a negative step, gets the colour or
// f(x, y) of its 0-based column and row.
class FCN_EveryOtherToColor : public TQBPixmapFunction {
  QB_NODE_CLASS(FCN_EveryOtherToColor, TQBPixmapFunction)
 protected:
  void Transform(TQBPixmap& APixmap, const TArgCursor& ARest) override {
    TQuorbexFunctionObject* f;
    int32_t step;
    if (ARest.IsNext(f)) {
      ARest.Skip().GetInt32Opt(step, 2).CheckNoMoreArgs();
      APixmap.EveryOtherToColor(PointColorFcn(*this, *f), step);
    } else {
      TQBPixel c;
      GetPixelColor(ARest, c).GetInt32Opt(step, 2).CheckNoMoreArgs();
      APixmap.EveryOtherToColor(c.ToColor(), step);
    }
  }
};
QB_REGISTER_FUNCTION(FCN_EveryOtherToColor, FunctionAttribute(u"DissolveToColorRegularly"),
                     CategoryAttribute(fcPixmaps))

// Each pixel with the probability (0.5) gets the colour or f(x, y).
class FCN_RandomToColor : public TQBPixmapFunction {
  QB_NODE_CLASS(FCN_RandomToColor, TQBPixmapFunction)
 protected:
  void Transform(TQBPixmap& APixmap, const TArgCursor& ARest) override {
    TQuorbexFunctionObject* f;
    long double probability;
    if (ARest.IsNext(f)) {
      ARest.Skip().GetRealOpt(probability, 0.5L).CheckNoMoreArgs();
      APixmap.RandomToColor(PointColorFcn(*this, *f), probability);
    } else {
      TQBPixel c;
      GetPixelColor(ARest, c).GetNonNegativeRealOpt(probability, 0.5L).CheckNoMoreArgs();
      APixmap.RandomToColor(c.ToColor(), probability);
    }
  }
};
QB_REGISTER_FUNCTION(FCN_RandomToColor, FunctionAttribute(u"DissolveToColorStochastically"),
                     CategoryAttribute(fcPixmaps))

// Each connected region of background pixels, in the order the row-major scan meets them, filled with f(k) for
// the k-th region (from 1), or with a random colour.
class FCN_ComponentHighlight : public TQBPixmapFunction {
  QB_NODE_CLASS(FCN_ComponentHighlight, TQBPixmapFunction)
 protected:
  void Transform(TQBPixmap& APixmap, const TArgCursor& ARest) override {
    TQuorbexFunctionObject* f;
    ARest.GetFunctionOpt(f, nullptr).CheckNoMoreArgs();
    if (!f) {
      APixmap.ComponentHighlight();
      return;
    }
    APixmap.ComponentHighlight([this, f](int32_t AIndex) {
      std::vector<TQBObjectPtr> args;
      args.push_back(NewInteger(int64_t(AIndex) + 1));
      return CalledColor(*this, *f, std::move(args));
    });
  }
};
QB_REGISTER_FUNCTION(FCN_ComponentHighlight, FunctionAttribute(u"ComponentHighlight"), CategoryAttribute(fcPixmaps))

// --- channels and the greyscale test --------------------------------------------------------------------------

// "rgb": red of the first, green of the second, blue of the third pixmap; "hsv": hue, saturation and value from
// the red bytes of the three. The pixmaps are only read.
class FCN_CombineChannels : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_CombineChannels, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    String model;
    TQuorbexPixmap *a, *b, *c;
    ArgCursor().GetStringOneOf(model, {u"rgb", u"hsv"}).Get(a).Get(b).Get(c).CheckNoMoreArgs();
    Value = NewPixmap(model == u"rgb" ? TQBPixmap::RGBCombine(a->Value(), b->Value(), c->Value())
                                      : TQBPixmap::HSVCombine(a->Value(), b->Value(), c->Value()));
  }
};
QB_REGISTER_FUNCTION(FCN_CombineChannels, FunctionAttribute(u"CombineChannels"), CategoryAttribute(fcPixmaps))

// True when every pixel's red, green and blue bytes are equal; the pixmap is only read.
class FCN_IsGreyscale : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_IsGreyscale, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    TQuorbexPixmap* p;
    ArgCursor().Get(p).CheckNoMoreArgs();
    Value = NewBoolean(p->Value().IsGreyscale());
  }
};
QB_REGISTER_FUNCTION(FCN_IsGreyscale, FunctionAttribute(u"IsGreyscale"), CategoryAttribute(fcPixmaps))
