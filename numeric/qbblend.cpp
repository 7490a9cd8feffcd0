// The 46 blend modes and the compositing loop of Draw with a mode and AlphaDraw.
#include "qbblend.h"

#include <cmath>
#include <numbers>

#include "QBCharClass.h"
#include "QBFormat.h"
#include "QBRandom.h"

namespace {

// Mixes a top pixmap into a bottom one. The three drawing methods at the end share one loop, which
// clips the overlap, works out a weight per pixel from opacity and alpha, and mixes the blended
// colour with the old one by that weight. Blending splits by mode number: modes up to bmOr run one
// formula on each channel in 0..1, while later ones pick channels, exchange HSV or HSL parts, or
// choose at random. The names below are indexed by mode number, so their order must match the
// enumeration.
const char16_t* const kBlendModeNames[kBlendModeCount] = {u"Normal",
                                                          u"Average",
                                                          u"Geometric mean",
                                                          u"Harmonic mean",
                                                          u"Lighten",
                                                          u"Darken",
                                                          u"Add",
                                                          u"Reduced add",
                                                          u"Subtract",
                                                          u"Inverse subtract",
                                                          u"Increased subtract",
                                                          u"Inverse increased subtract",
                                                          u"Distance",
                                                          u"Negation",
                                                          u"Exclusion",
                                                          u"Multiply",
                                                          u"Screen",
                                                          u"Soft light",
                                                          u"Hard light",
                                                          u"Overlay",
                                                          u"Dodge",
                                                          u"Inverse dodge",
                                                          u"Burn",
                                                          u"Inverse burn",
                                                          u"Reflect",
                                                          u"Inverse reflect",
                                                          u"Freeze",
                                                          u"Inverse freeze",
                                                          u"Stamp",
                                                          u"Inverse Stamp",
                                                          u"Cosine",
                                                          u"Xor",
                                                          u"And",
                                                          u"Or",
                                                          u"Red",
                                                          u"Yellow",
                                                          u"Green",
                                                          u"Cyan",
                                                          u"Blue",
                                                          u"Magenta",
                                                          u"Hue",
                                                          u"Saturation",
                                                          u"Value",
                                                          u"Lightness",
                                                          u"Dissolve",
                                                          u"Partial dissolve"};

using R = long double;

// Needed where a raw formula can leave 0..1: D + S - 1 is -0.5 for two channels of 0.25.
R Clamp01(R x) {
  if (x < 0) return 0;
  if (!(x <= 1)) return 1;  // also NaN
  return x;
}

// Round(255·c) for the bitwise modes; the channels come from bytes, so the range is safe.
int64_t Byte255(R c) { return std::llrint(255 * c); }

// Both halves give D at S = 0.5, so the curve has no jump there. The two forms of g also meet: at
// D = 0.25 the polynomial and the square root are both 0.5.
R SoftLight(R D, R S) {
  if (S <= 0.5L) return D - (1 - 2 * S) * D * (1 - D);
  const R g = D <= 0.25L ? ((16 * D - 12) * D + 4) * D : std::sqrt(D);
  return D + (2 * S - 1) * (g - D);
}
// Multiplies by 2S in the lower half and screens with 2S - 1 in the upper; both give D at S = 0.5.
// For D = 0.5, S = 0.75 the result is 1 - 0.5 * 0.5 = 0.75.
R HardLight(R D, R S) { return S <= 0.5L ? D * (2 * S) : 1 - (1 - (2 * S - 1)) * (1 - D); }
// The order of the tests settles D = 0 with S = 1 as 0, and the second test keeps 1 - S from being
// a zero divisor. D = 0.25, S = 0.5 gives 0.5.
R Dodge(R D, R S) { return D == 0 ? 0 : S == 1 ? 1 : std::min<R>(D / (1 - S), 1); }
// Mirror of Dodge: it equals 1 - Dodge(1 - D, 1 - S). Testing D first makes D = 1 with S = 0 come
// out as 1, and S = 0 never reaches the division.
R Burn(R D, R S) { return D == 1 ? 1 : S == 0 ? 0 : 1 - std::min<R>((1 - D) / S, 1); }
// A full S gives 1 even when D is 0, unlike Dodge. D = 0.5, S = 0.5 gives 0.25 / 0.5 = 0.5.
R Reflect(R D, R S) { return S >= 1 ? 1 : std::min<R>(D * D / (1 - S), 1); }
// S = 0 is split off because it is the divisor; there only a full D stays 1. With D = S = 0.5 the
// result is 1 - 0.25 / 0.5 = 0.5.
R Freeze(R D, R S) {
  if (S > 0) return std::max<R>(1 - (1 - D) * (1 - D) / S, 0);
  return D == 1 ? 1 : 0;
}

// Modes 0–33: one formula applied to each channel alike.
R ChannelBlend(R D, R S, TBlendMode AMode) {
  // The "inverse" modes reuse a helper with D and S exchanged, so a change to Dodge, Burn, Reflect
  // or Freeze changes two modes at once. Overlay is HardLight exchanged in the same way.
  switch (AMode) {
    case bmNormal:
      return S;
    case bmAverage:
      return (D + S) / 2;
    case bmGeometricMean:
      return std::sqrt(D * S);
    case bmHarmonicMean:
      // A zero channel would make a reciprocal infinite, so it is answered first. For 0.5 and 0.25
      // the mean is 2 / (2 + 4), one third.
      return D == 0 || S == 0 ? 0 : 2 / (1 / D + 1 / S);
    case bmLighten:
      return S >= D ? S : D;
    case bmDarken:
      return S <= D ? S : D;
    case bmAdd:
      return std::min<R>(D + S, 1);
    case bmAddRed:
      return Clamp01(D + S - 1);
    case bmSubtract:
      return std::max<R>(D - S, 0);
    case bmInvSubtract:
      return std::max<R>(S - D, 0);
    case bmIncSubtract:
      // Reaches 1 as soon as D is at least S; D = 0.25, S = 0.5 gives 0.75.
      return Clamp01(D - S + 1);
    case bmInvIncSubtract:
      return Clamp01(S - D + 1);
    case bmDistance:
      return std::fabs(D - S);
    case bmNegation:
      // Rises with the sum up to 1 and falls again beyond it: 0.75 and 0.75 give 1 - 0.5 = 0.5.
      return 1 - std::fabs(1 - D - S);
    case bmExclusion:
      return D + S - 2 * D * S;
    case bmMultiply:
      return D * S;
    case bmScreen:
      return 1 - (1 - D) * (1 - S);
    case bmSoftLight:
      return SoftLight(D, S);
    case bmHardLight:
      return HardLight(D, S);
    case bmOverlay:
      return HardLight(S, D);
    case bmDodge:
      return Dodge(D, S);
    case bmInvDodge:
      return Dodge(S, D);
    case bmBurn:
      return Burn(D, S);
    case bmInvBurn:
      return Burn(S, D);
    case bmReflect:
      return Reflect(D, S);
    case bmInvReflect:
      return Reflect(S, D);
    case bmFreeze:
      return Freeze(D, S);
    case bmInvFreeze:
      return Freeze(S, D);
    case bmStamp:
      // S counts twice, so S = 0.5 leaves D as it is, and smaller or larger values darken or
      // lighten it.
      return Clamp01(D + 2 * S - 1);
    case bmInvStamp:
      return Clamp01(S + 2 * D - 1);
    case bmCosine:
      // Each cosine runs from 1 to -1 as its channel goes from 0 to 1, so two zeros give 0 and two
      // ones give 1.
      return 0.5L - std::cos(std::numbers::pi_v<R> * D) / 4 - std::cos(std::numbers::pi_v<R> * S) / 4;
    case bmXor:
      // Bit operations need whole bytes: 0.2 and 0.6 become 51 and 153, whose exclusive or is 170,
      // returned as two thirds.
      return Clamp01(R(Byte255(D) ^ Byte255(S)) / 255);
    case bmAnd:
      return Clamp01(R(Byte255(D) & Byte255(S)) / 255);
    case bmOr:
      return Clamp01(R(Byte255(D) | Byte255(S)) / 255);
    default:
      return 0;  // not reached: the caller dispatches the whole-colour modes
  }
}

}  // namespace

String BlendModeName(TBlendMode AMode) {
  // The check must come before the array access, since a TBlendMode can be cast from a number that
  // has no entry.
  if (AMode < 0 || AMode >= kBlendModeCount)
    throw EPixmapException(Format(u"PixelBlend: Undefined or unimplemented blend mode: %d", int32_t(AMode)));
  return kBlendModeNames[AMode];
}

// Both sides are lowered before comparing, and the names are searched from the start, so the
// position found is the mode itself.
TBlendMode BlendModeFromName(StringView AName) {
  const String lower = TextToLower(AName);
  for (int32_t i = 0; i < kBlendModeCount; ++i)
    if (lower == TextToLower(kBlendModeNames[i])) return TBlendMode(i);
  throw EPixmapException(Format(u"Undefined blend mode \"%s\".", AName));
}

TRGB PixelBlend(const TRGB& D, const TRGB& S, TBlendMode AMode) {
  if (AMode < 0 || AMode >= kBlendModeCount)
    throw EPixmapException(Format(u"PixelBlend: Undefined or unimplemented blend mode: %d", int32_t(AMode)));
  // Depends on the enumeration keeping the per-channel modes together, from bmNormal to bmOr. A
  // new mode of this kind placed after bmOr would miss ChannelBlend.
  if (AMode <= bmOr)
    return TRGB(double(ChannelBlend(D.Red, S.Red, AMode)), double(ChannelBlend(D.Green, S.Green, AMode)),
                double(ChannelBlend(D.Blue, S.Blue, AMode)));
  switch (AMode) {
    case bmRed:
      return TRGB(S.Red, D.Green, D.Blue);
    case bmYellow:
      return TRGB(S.Red, S.Green, D.Blue);
    case bmGreen:
      return TRGB(D.Red, S.Green, D.Blue);
    case bmCyan:
      return TRGB(D.Red, S.Green, S.Blue);
    case bmBlue:
      return TRGB(D.Red, D.Green, S.Blue);
    case bmMagenta:
      return TRGB(S.Red, D.Green, S.Blue);
    // A grey top colour has hue 0, so it turns a saturated bottom colour red rather than leaving
    // it unchanged.
    case bmHue: {
      const THSV d(D), s(S);
      return TRGB(THSV(s.Hue, d.Saturation, d.Value));
    }
    case bmSaturation: {
      const THSV d(D), s(S);
      return TRGB(THSV(d.Hue, s.Saturation, d.Value));
    }
    case bmValue: {
      const THSV d(D), s(S);
      return TRGB(THSV(d.Hue, d.Saturation, s.Value));
    }
    case bmLightness: {
      const THSL d(D), s(S);
      return TRGB(THSL(d.Hue, d.Saturation, s.Lightness));
    }
    // Three separate draws, so the result can combine channels of both colours, and a pixel
    // consumes three random numbers.
    case bmDissolve: {
      const double r = RandomReal() < 0.5L ? D.Red : S.Red;
      const double g = RandomReal() < 0.5L ? D.Green : S.Green;
      const double b = RandomReal() < 0.5L ? D.Blue : S.Blue;
      return TRGB(r, g, b);
    }
    default:  // bmPartialDissolve
      // One draw decides the whole pixel, so no mixed colour appears.
      return RandomReal() < 0.5L ? D : S;
  }
}

namespace {

void Composite(TQBPixmap& ABottom, const TQBPixmap& ATop, int32_t X, int32_t Y, double AOpacity, bool AUseOpacity,
               bool AUseAlpha, TBlendMode AMode) {
  // The clip is done in 64 bits so that offset plus size cannot overflow. With X = -3, a top width
  // of 10 and a bottom width of 5, x runs from 0 to 4 and reads source columns 3 to 7. Without
  // overlap the loops do not run.
  const int64_t x0 = std::max<int64_t>(X, 0), y0 = std::max<int64_t>(Y, 0);
  const int64_t x1 = std::min<int64_t>(int64_t(X) + ATop.Width(), ABottom.Width());
  const int64_t y1 = std::min<int64_t>(int64_t(Y) + ATop.Height(), ABottom.Height());
  for (int64_t y = y0; y < y1; ++y) {
    TQBPixel* dst = ABottom.Row(int32_t(y));
    const TQBPixel* src = ATop.Row(int32_t(y - Y));
    for (int64_t x = x0; x < x1; ++x) {
      const TQBPixel d = dst[x], s = src[x - X];
      double w = 1;
      if (AUseAlpha) w *= s.Alpha / 255.0;
      if (AUseOpacity) w *= AOpacity;
      const TQBPixel b(PixelBlend(d.ToRGB(), s.ToRGB(), AMode));
      // Weight 0 keeps the old pixel's share whole and weight 1 takes the blend; alpha 51 at
      // opacity 0.5 gives w = 0.1.
      dst[x] = (1 - w) * d + w * b;
    }
  }
}

}  // namespace

// Source alpha is ignored here; opacity alone sets the weight.
void TQBPixmap::Draw(const TQBPixmap& APixmap, int32_t X, int32_t Y, double AOpacity, TBlendMode ABlendMode) {
  Composite(*this, APixmap, X, Y, AOpacity, true, false, ABlendMode);
}

// The opacity argument is only a filler, because its flag is off.
void TQBPixmap::AlphaDraw(const TQBPixmap& APixmap, int32_t X, int32_t Y) {
  Composite(*this, APixmap, X, Y, 1, false, true, bmNormal);
}

void TQBPixmap::AlphaDraw(const TQBPixmap& APixmap, int32_t X, int32_t Y, double AOpacity, TBlendMode ABlendMode) {
  Composite(*this, APixmap, X, Y, AOpacity, true, true, ABlendMode);
}
