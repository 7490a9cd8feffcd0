// Pixmap filters: edges and relief, pixelation, noise and random distortions, tiles, convolution and the named
// kernels, the blurs, wind, random scanline rotation and ripples. Each works on a copy of its pixmap argument.
#include "QBFcnPixmapArgs.h"
#include "QBMessages.h"
#include "QBRealMatrix.h"
#include "QBStrTransforms.h"
#include "QBValueFactories.h"

// One statement per effect: the class on the shared pixmap body, whose transform is the function AEffect of the
// working copy and the cursor after the pixmap.
#define QB_PIXMAP_EFFECT(Cls, AEffect, Name)                                         \
  class Cls : public TQBPixmapFunction {                                             \
    QB_NODE_CLASS(Cls, TQBPixmapFunction)                                            \
   protected:                                                                        \
    void Transform(TQBPixmap& APixmap, const TArgCursor& ARest) override {           \
      AEffect(APixmap, ARest);                                                       \
    }                                                                                \
  };                                                                                 \
  QB_REGISTER_FUNCTION(Cls, FunctionAttribute(Name), CategoryAttribute(fcPixmaps))

namespace {

// --- edges and relief ----------------------------------------------------------------------------------------

// The optional directions string over "h" and "v"; without it both directions.
TArgCursor GetEdgeDirectionsOpt(const TArgCursor& ACursor, TEdgeDetectionDirections& ADirections) {
  TCharSet allowed;
  allowed.set('h').set('v');
  TCharSet chosen;
  const TArgCursor next = ACursor.GetCharSetWithinOpt(chosen, allowed, allowed);
  ADirections = 0;
  if (chosen['h']) ADirections |= EdgeDirections({eddHorizontal});
  if (chosen['v']) ADirections |= EdgeDirections({eddVertical});
  return next;
}

void EdgeDetect(TQBPixmap& P, const TArgCursor& ARest) {
  TEdgeDetectionDirections d;
  GetEdgeDirectionsOpt(ARest, d).CheckNoMoreArgs();
  P.EdgeDetect(d);
}

void Emboss(TQBPixmap& P, const TArgCursor& ARest) {
  TEdgeDetectionDirections d;
  GetEdgeDirectionsOpt(ARest, d).CheckNoMoreArgs();
  P.Emboss(d);
}

// --- blocks, noise and distortions ----------------------------------------------------------------------------

void Pixelate(TQBPixmap& P, const TArgCursor& ARest) {
  int32_t w, h;
  const TArgCursor next = ARest.GetPositiveInt32(w);
  next.GetPositiveInt32Opt(h, w).CheckNoMoreArgs();
  P.Pixelate(w, h);
}

void Noise(TQBPixmap& P, const TArgCursor& ARest) {
  long double probability;
  TQBPixel color;
  GetPixelColorOpt(ARest.GetRealOpt(probability, 0.5L), color, kWhitePixel).CheckNoMoreArgs();
  P.Noise(static_cast<double>(probability), color.ToColor());
}

void DistortMetric(TQBPixmap& P, const TArgCursor& ARest) {
  int32_t rx, ry;
  const TArgCursor next = ARest.GetNonNegativeInt32(rx);
  next.GetNonNegativeInt32Opt(ry, rx).CheckNoMoreArgs();
  P.DistortMetric(rx, ry);
}

void DistortColor(TQBPixmap& P, const TArgCursor& ARest) {
  int32_t r, g, b;
  TArgCursor next = ARest.GetNonNegativeInt32(r);
  next = next.GetNonNegativeInt32Opt(g, r);
  next.GetNonNegativeInt32Opt(b, g).CheckNoMoreArgs();
  P.DistortColor(r, g, b);
}

// The sizes are divided by the counts, so a count below 1 is refused as an argument, and more tiles than pixels
// along a side would make empty tiles.
void Tiles(TQBPixmap& P, const TArgCursor& ARest) {
  int32_t rows, cols, padding;
  bool shuffle;
  ARest.GetPositiveInt32(rows)
      .GetPositiveInt32(cols)
      .GetNonNegativeInt32Opt(padding, 1)
      .GetBooleanOpt(shuffle, true)
      .CheckNoMoreArgs();
  CheckPixmapSize(P.Width() / cols, P.Height() / rows);
  P.Tiles(rows, cols, padding, shuffle);
}

// --- convolution -----------------------------------------------------------------------------------------------

void Convolve(TQBPixmap& P, const TArgCursor& ARest) {
  TRealMatrix kernel;
  ARest.GetRealMatrix(kernel).CheckNoMoreArgs();
  if (kernel.Rows() != kernel.Cols() || kernel.Rows() % 2 == 0) Raise(TMsg::ConvolutionKernelShape);
  P.Convolve(kernel);
}

String LowerCaseText(const String& AText) {
  String s = AText;
  for (char16_t& c : s) c = ChrLowerCase(c);
  return s;
}

// --- blurs -----------------------------------------------------------------------------------------------------

void MotionBlur(TQBPixmap& P, const TArgCursor& ARest) {
  int32_t amount;
  char16_t direction;
  ARest.GetNonNegativeInt32Opt(amount, 32).GetCharOneOfOpt(direction, u"hv", u'h').CheckNoMoreArgs();
  if (direction == u'h')
    P.MotionBlurH(amount);
  else
    P.MotionBlurV(amount);
}

void BoxBlur(TQBPixmap& P, const TArgCursor& ARest) {
  int32_t amount;
  ARest.GetNonNegativeInt32Opt(amount, 2).CheckNoMoreArgs();
  P.BoxBlur(amount);
}

void GaussianBlur(TQBPixmap& P, const TArgCursor& ARest) {
  int32_t amount, iterations;
  ARest.GetNonNegativeInt32Opt(amount, 2).GetNonNegativeInt32Opt(iterations, 6).CheckNoMoreArgs();
  P.GaussianBlur(amount, iterations);
}

// --- streaks and shifted scanlines ------------------------------------------------------------------------------

void Wind(TQBPixmap& P, const TArgCursor& ARest) {
  long double probability, fading;
  int32_t distance;
  ARest.GetReal(probability).GetInt32(distance).GetReal(fading).CheckNoMoreArgs();
  P.Wind(static_cast<double>(probability), distance, static_cast<double>(fading));
}

// An amount of 0 leaves every line where it is: no shift lies below it.
void RandomScanlineRotation(TQBPixmap& P, const TArgCursor& ARest) {
  int32_t amount;
  char16_t direction;
  ARest.GetNonNegativeInt32Opt(amount, 12).GetCharOneOfOpt(direction, u"hv", u'h').CheckNoMoreArgs();
  if (amount == 0) return;
  if (direction == u'h')
    P.RandomHorizontalRotation(amount);
  else
    P.RandomVerticalRotation(amount);
}

void Ripple(TQBPixmap& P, const TArgCursor& ARest) {
  int32_t amplitude, wavelength;
  char16_t direction;
  ARest.GetInt32(amplitude).GetInt32(wavelength).GetCharOneOfOpt(direction, u"hv", u'h').CheckNoMoreArgs();
  if (direction == u'h')
    P.RippleH(amplitude, wavelength);
  else
    P.RippleV(amplitude, wavelength);
}

}  // namespace

QB_PIXMAP_EFFECT(FCN_DetectEdges, EdgeDetect, u"EdgeDetect")
QB_PIXMAP_EFFECT(FCN_Emboss, Emboss, u"emboss")
QB_PIXMAP_EFFECT(FCN_Pixellate, Pixelate, u"pixelate")
QB_PIXMAP_EFFECT(FCN_Noise, Noise, u"noise")
QB_PIXMAP_EFFECT(FCN_DistortMetric, DistortMetric, u"DistortMetric")
QB_PIXMAP_EFFECT(FCN_DistortColor, DistortColor, u"DistortColor")
QB_PIXMAP_EFFECT(FCN_Tiles, Tiles, u"tiles")
QB_PIXMAP_EFFECT(FCN_Convolve, Convolve, u"convolve")
QB_PIXMAP_EFFECT(FCN_MotionBlur, MotionBlur, u"MotionBlur")
QB_PIXMAP_EFFECT(FCN_BoxBlur, BoxBlur, u"BoxBlur")
QB_PIXMAP_EFFECT(FCN_GaussianBlur, GaussianBlur, u"GaussianBlur")
QB_PIXMAP_EFFECT(FCN_Wind, Wind, u"wind")
QB_PIXMAP_EFFECT(FCN_RandomScanlineRotation, RandomScanlineRotation, u"RandomScanlineRotation")
QB_PIXMAP_EFFECT(FCN_Ripple, Ripple, u"ripple")

// The named kernel whose name equals the argument without regard to case, the first in the table's order.
class FCN_ConvolutionKernel : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_ConvolutionKernel, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    String name;
    ArgCursor().GetString(name).CheckNoMoreArgs();
    const String wanted = LowerCaseText(name);
    for (int32_t k = 0; k < 15; ++k)
      if (LowerCaseText(PredefinedKernelNames[k]) == wanted) {
        Value = NewRealMatrix(TQBPixmap::GetPredefinedKernel(static_cast<TPredefinedKernel>(k)));
        return;
      }
    Raise(TMsg::UnknownConvolutionKernel, name);
  }
};
QB_REGISTER_FUNCTION(FCN_ConvolutionKernel, FunctionAttribute(u"ConvolutionKernel"), CategoryAttribute(fcPixmaps))
