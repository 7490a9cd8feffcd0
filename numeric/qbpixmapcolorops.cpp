// Pixmap colour operations: HSV/HSL recolouring, channel adjustments, fades, random recolouring and channels.
#include <cmath>

#include "GenHelpers.h"
#include "QBPollHook.h"
#include "QBRandom.h"
#include "qbpixmap.h"

// A default-constructed part has all factors at 0, which would turn every pixel black, so each
// channel must get factor 1 on itself: red out = 0 + 1·red + 0·green + 0·blue.
void TRGBAdjustmentParameters::Init() {
  for (auto& p : ComponentParts) p = TRGBAdjustmentParameter{};
  ComponentParts[0].RedFactor = ComponentParts[1].GreenFactor = ComponentParts[2].BlueFactor = 1;
}

void THSVAdjustmentParameters::Init() {
  for (auto& p : ComponentParts) p = THSVAdjustmentParameter{};
  ComponentParts[0].HueFactor = ComponentParts[1].SaturationFactor = ComponentParts[2].ValueFactor = 1;
}

namespace {

// Each pixel through TRGB and back, so the result is opaque.
template <typename F>
void MapRGB(const TQBPixmap& P, F AFcn) {
  // The array is written through a const reference, because Data() hands out the shared pixels:
  // plain copies of the pixmap change too, and an independent result needs Clone first.
  TQBPixel* d = P.Data();
  for (std::size_t k = 0; k < P.PixelCount(); ++k) {
    // Polls at pixel 0 and then once per 65536 pixels, which keeps the cost per pixel negligible.
    if (k % 65536 == 0) NumericPoll();
    d[k] = TQBPixel(AFcn(d[k].ToRGB()));
  }
}

// AFcn gets the pixel as HSV and may return HSV; the conversion back to TRGB happens here, so
// callers deal with one colour model.
template <typename F>
void MapHSV(const TQBPixmap& P, F AFcn) {
  MapRGB(P, [&](const TRGB& c) { return TRGB(AFcn(THSV(c))); });
}

// Overflow wraps into [0, q); otherwise clamp to [0, q] with NaN → q.
double Bound(double x, double q, bool AOverflow) {
  // With q = 1, 1.25 gives 0.25, −0.25 gives −0.25 + 1 = 0.75, and exactly 1 gives 0.
  if (AOverflow) return x - q * std::floor(x / q);
  // Tested separately because std::clamp returns NaN unchanged: both of its comparisons are false.
  if (std::isnan(x)) return q;
  return std::clamp(x, 0.0, q);
}

// Positive N hits the grid points where both coordinates are multiples of N; negative N hits the
// complement of the grid for |N|. N = 2 selects one pixel in each 2 × 2 block, N = −2 the other
// three. N must not be 0. The negation is done in 64 bits because −INT32_MIN does not fit in 32.
bool EveryOtherHit(int32_t x, int32_t y, int32_t N) {
  if (N > 0) return x % N == 0 && y % N == 0;
  const int64_t M = -int64_t(N);
  return x % M != 0 || y % M != 0;
}

// Fills a new opaque pixmap from AFcn and leaves P untouched; only the size of P is passed on, not
// its background or pen.
TQBPixmap Grey(const TQBPixmap& P, const std::function<uint8_t(TQBPixel)>& AFcn) {
  TQBPixmap r(P.Width(), P.Height());
  for (std::size_t k = 0; k < P.PixelCount(); ++k) {
    const uint8_t g = AFcn(P.Data()[k]);
    r.Data()[k] = TQBPixel(g, g, g, 255);
  }
  return r;
}

// Maps 0–1 to 0–255: 0.5 gives 127.5, which rounds to the even 128. Values outside the range wrap,
// as only the low byte is kept.
uint8_t UnitByte(long double v) { return RoundToLowByte(v * 255); }

// The combining functions index all three arrays with one k, so this must run before any pixel is
// read. The list copies only the records, which share their pixels.
void CheckSameSize(const TQBPixmap& A, const TQBPixmap& B, const TQBPixmap& C) {
  if (!TQBPixmap::SameSize({A, B, C})) throw EPixmapException(u"Pixmaps are not of the same size.");
}

}  // namespace

void TQBPixmap::FixHue(double AHue) {
  MapHSV(*this, [AHue](const THSV& c) { return THSV(AHue, c.Saturation, c.Value); });
}
// Saturation is forced to 1, so greys take on the hue as well: white becomes the pure hue, while
// black stays black.
void TQBPixmap::ToMonochromatic(double AHue) {
  MapHSV(*this, [AHue](const THSV& c) { return THSV(AHue, 1, c.Value); });
}
void TQBPixmap::ShiftHue(double AAmount) {
  MapHSV(*this, [AAmount](const THSV& c) { return THSV(c.Hue + AAmount, c.Saturation, c.Value); });
}
// The grey level is the HSV value, that is the largest channel and not a weighted brightness:
// (200, 100, 50) becomes (200, 200, 200).
void TQBPixmap::ToGreyscale() {
  MapHSV(*this, [](const THSV& c) { return THSV(c.Hue, 0, c.Value); });
}
void TQBPixmap::Invert() {
  MapRGB(*this, [](const TRGB& c) { return c.Invert(); });
}
void TQBPixmap::InvertValue() {
  MapHSV(*this, [](const THSV& c) { return THSV(c.Hue, c.Saturation, 1 - c.Value); });
}
// Lightness 0.25 becomes 0.75, and a colour at 0.5, such as pure red, maps to itself.
void TQBPixmap::InvertLightness() {
  MapRGB(*this, [](const TRGB& c) {
    const THSL h(c);
    return TRGB(THSL(h.Hue, h.Saturation, 1 - h.Lightness));
  });
}

void TQBPixmap::RGBAdjustments(const TRGBAdjustmentParameters& A) {
  MapRGB(*this, [&A](const TRGB& c) {
    double out[3];
    for (int k = 0; k < 3; ++k) {
      const TRGBAdjustmentParameter& p = A.ComponentParts[k];
      const double x = p.Constant + p.RedFactor * c.Red + p.GreenFactor * c.Green + p.BlueFactor * c.Blue;
      // Collected in out, so all three rows work from the original colour. A sum of 1.05 ends as 1
      // when clamped and as 0.05 with Overflow.
      out[k] = Bound(x, 1, p.Overflow);
    }
    return TRGB(out[0], out[1], out[2]);
  });
}

void TQBPixmap::HSVAdjustments(const THSVAdjustmentParameters& A) {
  MapRGB(*this, [&A](const TRGB& c) {
    const THSV h(c);
    double out[3];
    for (int k = 0; k < 3; ++k) {
      const THSVAdjustmentParameter& p = A.ComponentParts[k];
      const double x = p.Constant + p.HueFactor * h.Hue + p.SaturationFactor * h.Saturation + p.ValueFactor * h.Value;
      // Hue is in degrees while the other two run from 0 to 1, so a factor that feeds hue into
      // saturation or value has to allow for the 360.
      out[k] = Bound(x, k == 0 ? 360 : 1, p.Overflow);
    }
    // Straight from HSV: a hue of exactly 360 converts like 0.
    THSV r;
    r.Hue = out[0];
    r.Saturation = out[1];
    r.Value = out[2];
    return TRGB(r);
  });
}

void TQBPixmap::Binarize(double AThreshold) {
  MapRGB(*this, [AThreshold](const TRGB& c) {
    // A lightness equal to the threshold goes to black, so a threshold of 1 blackens the whole
    // image and a negative one whitens it.
    return THSL(c).Lightness <= AThreshold ? TRGB(0, 0, 0) : TRGB(1, 1, 1);
  });
}

void TQBPixmap::FadeToColor(TColor AColor, double AFraction) {
  // The target's share is the same for every pixel and is computed once. AFraction belongs in 0–1,
  // since operator* keeps only the low byte of each product.
  const TQBPixel target = (AFraction * TQBPixel(AColor));
  for (std::size_t k = 0; k < PixelCount(); ++k) {
    // Both products are rounded before they are added, so the sum can exceed 255: at 0.5, 255 and
    // 255 give 128 + 128 = 256, which operator+ caps at 255.
    TQBPixel p = (1 - AFraction) * Data()[k] + target;
    p.Alpha = 255;
    Data()[k] = p;
  }
}

// Halves each channel rounding down, 255 → 127 → 63, so eight calls bring any pixel to black.
// Alpha is left as it was.
void TQBPixmap::QuickFadeToBlack() {
  for (std::size_t k = 0; k < PixelCount(); ++k) {
    TQBPixel& p = Data()[k];
    p.Red >>= 1;
    p.Green >>= 1;
    p.Blue >>= 1;
  }
}

void TQBPixmap::QuickFadeToWhite() {
  for (std::size_t k = 0; k < PixelCount(); ++k) {
    TQBPixel& p = Data()[k];
    // Moves half of the remaining distance, 0 → 127 → 191. At 254 the halved distance is 0, so
    // repeated calls settle there and do not reach 255.
    p.Red = uint8_t(p.Red + ((255 - p.Red) >> 1));
    p.Green = uint8_t(p.Green + ((255 - p.Green) >> 1));
    p.Blue = uint8_t(p.Blue + ((255 - p.Blue) >> 1));
  }
}

void TQBPixmap::EveryOtherToColor(TColor AColor, int32_t N) {
  const TQBPixel c(AColor);
  EveryOtherToColor([c](int32_t, int32_t) { return c.ToColor(); }, N);
}

void TQBPixmap::EveryOtherToColor(const TPixmapColorFcn& AColorFcn, int32_t N) {
  // Checked before the loops because EveryOtherHit would otherwise take a remainder by zero.
  if (N == 0) throw Exception(u"Denominator cannot be zero.");
  for (int32_t y = 0; y < FHeight; ++y)
    for (int32_t x = 0; x < FWidth; ++x)
      if (EveryOtherHit(x, y, N)) Pixel(x, y) = TQBPixel(AColorFcn(x, y));
}

void TQBPixmap::RandomToColor(TColor AColor, long double AProb) {
  const TQBPixel c(AColor);
  for (std::size_t k = 0; k < PixelCount(); ++k)
    if (RandomReal() < AProb) Data()[k] = c;
}

void TQBPixmap::RandomToColor(const TPixmapColorFcn& AColorFcn, long double AProb) {
  // One number is drawn per pixel in row-major order, and AColorFcn is called just for the pixels
  // that are hit. The index splits into column and row: at width 10, k = 23 is (3, 2).
  for (std::size_t k = 0; k < PixelCount(); ++k)
    if (RandomReal() < AProb) Data()[k] = TQBPixel(AColorFcn(int32_t(k % FWidth), int32_t(k / FWidth)));
}

void TQBPixmap::Noise(double AProbability, TColor AColor) {
  // This one value requests a fresh random colour for each hit pixel; its non-zero top byte keeps
  // it apart from plain RGB colours.
  const bool random = AColor == 0x30000000;
  for (std::size_t k = 0; k < PixelCount(); ++k)
    if (RandomReal() < AProbability) Data()[k] = random ? TQBPixel::GetRandomPixel() : TQBPixel(AColor);
}

// A uniform integer in −d … d.
static int32_t Spread(int32_t d) { return int32_t(RandomInt64(2 * int64_t(d) + 1) - d); }

void TQBPixmap::DistortColor(int32_t ARedDistance, int32_t AGreenDistance, int32_t ABlueDistance) {
  for (std::size_t k = 0; k < PixelCount(); ++k) {
    TQBPixel& p = Data()[k];
    // Distances must not be negative: Spread(2) picks among 2·2 + 1 = 5 values. The 64-bit sum
    // cannot overflow before it is clamped.
    p.Red = uint8_t(std::clamp<int64_t>(int64_t(p.Red) + Spread(ARedDistance), 0, 255));
    p.Green = uint8_t(std::clamp<int64_t>(int64_t(p.Green) + Spread(AGreenDistance), 0, 255));
    p.Blue = uint8_t(std::clamp<int64_t>(int64_t(p.Blue) + Spread(ABlueDistance), 0, 255));
  }
}

void TQBPixmap::DistortMetric(int32_t ARadiusX, int32_t ARadiusY) {
  for (int32_t y = 0; y < FHeight; ++y)
    for (int32_t x = 0; x < FWidth; ++x) {
      // The vertical offset is drawn first; changing the order gives a different picture from the
      // same generator state.
      const int64_t dy = Spread(ARadiusY), dx = Spread(ARadiusX);
      const int64_t tx = x + dx, ty = y + dy;
      // Swapping keeps the exact set of pixels. A target outside the image leaves the pixel in
      // place, and one swapped ahead can be moved again when the scan reaches it.
      if (tx >= 0 && tx < FWidth && ty >= 0 && ty < FHeight) std::swap(Pixel(x, y), Pixel(int32_t(tx), int32_t(ty)));
    }
}

void TQBPixmap::ShufflePixels() {
  // A 0 × 0 pixmap has no array to dereference, hence the test.
  if (PixelCount() > 0) ArrayShuffle(*FPixels);
}

void TQBPixmap::ReversePixels() {
  if (PixelCount() > 0) ArrayReverse(*FPixels);
}

TQBPixmap TQBPixmap::ExtractRGBChannel(TRGBChannelType AChannel) const {
  return Grey(*this, [AChannel](TQBPixel p) { return AChannel == rgbRed ? p.Red : AChannel == rgbGreen ? p.Green : p.Blue; });
}

TQBPixmap TQBPixmap::ExtractHSVChannel(THSVChannelType AChannel) const {
  return Grey(*this, [AChannel](TQBPixel p) {
    const THSV h(p.ToRGB());
    // Hue is scaled from degrees to a byte, so 180 becomes 128.
    return AChannel == hsvHue ? UnitByte(double(h.Hue / 360)) : UnitByte(AChannel == hsvSaturation ? h.Saturation : h.Value);
  });
}

TQBPixmap TQBPixmap::ExtractHSLChannel(THSLChannelType AChannel) const {
  return Grey(*this, [AChannel](TQBPixel p) {
    const THSL h(p.ToRGB());
    return AChannel == hslHue ? UnitByte(double(h.Hue / 360))
                              : UnitByte(AChannel == hslSaturation ? h.Saturation : h.Lightness);
  });
}

TQBPixmap TQBPixmap::RGBCombine(const TQBPixmap& ARed, const TQBPixmap& AGreen, const TQBPixmap& ABlue) {
  CheckSameSize(ARed, AGreen, ABlue);
  TQBPixmap r(ARed.Width(), ARed.Height());
  for (std::size_t k = 0; k < r.PixelCount(); ++k)
    r.Data()[k] = TQBPixel(ABlue.Data()[k].Blue, AGreen.Data()[k].Green, ARed.Data()[k].Red, 255);
  return r;
}

// Reads the red byte of each source, which suits the grey images from ExtractHSVChannel. Bytes are
// coarse: a hue of 180 stored as 128 returns as 128·360/255 ≈ 180.7.
TQBPixmap TQBPixmap::HSVCombine(const TQBPixmap& AHue, const TQBPixmap& ASaturation, const TQBPixmap& AValue) {
  CheckSameSize(AHue, ASaturation, AValue);
  TQBPixmap r(AHue.Width(), AHue.Height());
  for (std::size_t k = 0; k < r.PixelCount(); ++k)
    r.Data()[k] = TQBPixel(TRGB(THSV(AHue.Data()[k].Red * 360.0 / 255, ASaturation.Data()[k].Red / 255.0,
                                     AValue.Data()[k].Red / 255.0)));
  return r;
}
