// Pixmap colour operations: HSV/HSL recolouring, adjustments, fades, random recolouring and channels.
#include <gtest/gtest.h>

#include "QBRandom.h"
#include "QBTestSupport.h"
#include "qbpixmap.h"

namespace {

// One pixel (red, green, blue), alpha as given.
TQBPixmap One(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
  TQBPixmap p(1, 1);
  // The TQBPixel constructor takes blue, green, red, alpha in that order, so the arguments are
  // swapped here and in Rgb to let the tests use red-green-blue order.
  p.Pixel(0, 0) = TQBPixel(b, g, r, a);
  return p;
}

TQBPixel Rgb(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) { return TQBPixel(b, g, r, a); }

TEST(PixmapColorOps, PerPixelRecolouring) {
  struct Case {
    const char* name;
    std::function<void(TQBPixmap&)> op;
    TQBPixel in, out;
  };
  // The second pixel of a row is the full expected result, with alpha 255 unless given, so
  // ToGreyscale must turn alpha 9 into 255 while the quick fades must keep 7. The quick fades
  // halve with truncation: 255 div 2 = 127, (10 + 255) div 2 = 132. FadeToColor rounds instead,
  // 127.5 to 128, and its colour has red in the lowest byte. Binarize splits at 0.5 · 255 = 127.5.
  const Case cases[] = {
      {"ToGreyscale", [](TQBPixmap& p) { p.ToGreyscale(); }, Rgb(200, 100, 50, 9), Rgb(200, 200, 200)},
      {"Invert", [](TQBPixmap& p) { p.Invert(); }, Rgb(0, 128, 255), Rgb(255, 127, 0)},
      {"Binarize white", [](TQBPixmap& p) { p.Binarize(0.5); }, Rgb(128, 128, 128), Rgb(255, 255, 255)},
      {"Binarize black", [](TQBPixmap& p) { p.Binarize(0.5); }, Rgb(127, 127, 127), Rgb(0, 0, 0)},
      {"FixHue", [](TQBPixmap& p) { p.FixHue(480); }, Rgb(255, 0, 0), Rgb(0, 255, 0)},
      {"ShiftHue", [](TQBPixmap& p) { p.ShiftHue(-120); }, Rgb(255, 0, 0), Rgb(0, 0, 255)},
      {"ToMonochromatic", [](TQBPixmap& p) { p.ToMonochromatic(0); }, Rgb(100, 100, 100), Rgb(100, 0, 0)},
      {"InvertValue", [](TQBPixmap& p) { p.InvertValue(); }, Rgb(255, 255, 255), Rgb(0, 0, 0)},
      {"InvertLightness", [](TQBPixmap& p) { p.InvertLightness(); }, Rgb(255, 0, 0), Rgb(255, 0, 0)},
      {"QuickFadeToBlack", [](TQBPixmap& p) { p.QuickFadeToBlack(); }, Rgb(255, 10, 1, 7), Rgb(127, 5, 0, 7)},
      {"QuickFadeToWhite", [](TQBPixmap& p) { p.QuickFadeToWhite(); }, Rgb(0, 255, 10, 7), Rgb(127, 255, 132, 7)},
      {"FadeToColor", [](TQBPixmap& p) { p.FadeToColor(0x0000FF, 0.5); }, Rgb(0, 100, 0), Rgb(128, 50, 0)},
  };
  for (const Case& c : cases) {
    TQBPixmap p(1, 1);
    p.Pixel(0, 0) = c.in;
    c.op(p);
    EXPECT_EQ(p.Pixel(0, 0).Word(), c.out.Word()) << c.name;
  }
}

TEST(PixmapColorOps, Adjustments) {
  TRGBAdjustmentParameters a;
  a.Init();
  TQBPixmap p = One(10, 20, 30, 5);
  p.RGBAdjustments(a);
  // Fresh parameters leave the colours alone, but the given alpha of 5 comes out as 255.
  EXPECT_EQ(p.Pixel(0, 0), Rgb(10, 20, 30));
  a.RedParams().Constant = 0.5;
  a.RedParams().Overflow = true;
  a.BlueParams().BlueFactor = 10;  // clamps to 1
  p = One(204, 0, 100);            // 0.8 + 0.5 → 0.3
  p.RGBAdjustments(a);
  // Red is 0.3 · 255 = 76.5, rounded to 77. Blue has no Overflow set, so its sum of about 3.9
  // stops at 1, which is 255.
  EXPECT_EQ(p.Pixel(0, 0), Rgb(77, 0, 255));

  THSVAdjustmentParameters h;
  h.Init();
  p = One(10, 20, 30);
  p.HSVAdjustments(h);
  EXPECT_EQ(p.Pixel(0, 0), Rgb(10, 20, 30));
  h.HueParams().Constant = 480;  // 480 wraps to 120: green
  h.HueParams().Overflow = true;
  h.SaturationParams().Constant = 5;  // clamps to 1
  // White has saturation 0 and shows no hue, so the saturation constant is needed to make the
  // green visible.
  p = One(255, 255, 255);
  p.HSVAdjustments(h);
  EXPECT_EQ(p.Pixel(0, 0), Rgb(0, 255, 0));
}

TEST(PixmapColorOps, EveryOtherAndRandom) {
  TQBPixmap p(3, 3, kBlackPixel, kWhitePixel);
  p.EveryOtherToColor(TColor(0xFFFFFF), 2);
  EXPECT_EQ(p.CreateColorFreqDict().at(0xFFFFFF), 4);
  EXPECT_EQ(p.Pixel(2, 2), kWhitePixel);
  EXPECT_EQ(p.Pixel(1, 0), kBlackPixel);
  p = TQBPixmap(3, 3, kBlackPixel, kWhitePixel);
  // The colour encodes the position, so (2, 1) must give 2 + 10 · 1 = 12; swapped coordinates
  // would give 21.
  p.EveryOtherToColor([](int32_t x, int32_t y) { return TColor(x + 10 * y); }, -2);
  EXPECT_EQ(p.Pixel(0, 0), kBlackPixel);
  EXPECT_EQ(p.Pixel(2, 1), TQBPixel(TColor(12)));
  EXPECT_EQ(MessageText([&] { p.EveryOtherToColor(TColor(0), 0); }), "Denominator cannot be zero.");

  p = TQBPixmap(4, 2, kBlackPixel, kWhitePixel);
  // With 1 the draw cannot miss, so the result is certain: every pixel takes white, which is also
  // the background given above.
  p.RandomToColor(TColor(0xFFFFFF), 1);
  EXPECT_TRUE(p.OnlyBackground());
  p.RandomToColor([](int32_t x, int32_t y) { return TColor(x + 10 * y); }, 1.0L);
  EXPECT_EQ(p.Pixel(3, 1), TQBPixel(TColor(13)));
  p.Noise(0, TColor(0));
  EXPECT_EQ(p.Pixel(3, 1), TQBPixel(TColor(13)));

  // Zero distances change nothing but still draw: the generator moves on.
  SetRandomSeed(4);
  const TQBPixmap before = p.Clone();
  p.DistortColor(0);
  p.DistortMetric(0);
  EXPECT_TRUE(p == before);
  const uint32_t next = RandomBits32();
  // Drawing again from seed 4 gives the generator's first number. It would equal next if the two
  // zero distortions had drawn nothing.
  SetRandomSeed(4);
  EXPECT_NE(RandomBits32(), next);

  // Shuffling keeps the pixels; reversing is a half turn.
  p.ShufflePixels();
  EXPECT_EQ(p.CreateColorFreqDict(), before.CreateColorFreqDict());
  TQBPixmap q = before.Clone(), r = before.Clone();
  q.ReversePixels();
  r.Rot180();
  EXPECT_TRUE(q == r);
  q = before.Clone();
  q.DistortColor(3);
  // The bytes are promoted to int before subtracting, so differences can be negative. The reds
  // here are 0 to 3 and 10 to 13, so a shift that wrapped below 0 to about 253 would fail.
  for (std::size_t k = 0; k < q.PixelCount(); ++k) EXPECT_LE(std::abs(q.Data()[k].Red - before.Data()[k].Red), 3);
}

TEST(PixmapColorOps, Channels) {
  const TQBPixmap p = One(10, 20, 30);
  EXPECT_EQ(p.ExtractRGBChannel(rgbGreen).Pixel(0, 0), Rgb(20, 20, 20));
  EXPECT_EQ(One(0, 255, 0).ExtractHSVChannel(hsvHue).Pixel(0, 0), Rgb(85, 85, 85));
  EXPECT_EQ(One(0, 128, 0).ExtractHSVChannel(hsvValue).Pixel(0, 0), Rgb(128, 128, 128));
  EXPECT_EQ(One(255, 255, 255).ExtractHSLChannel(hslLightness).Pixel(0, 0), Rgb(255, 255, 255));
  const TQBPixmap c = TQBPixmap::RGBCombine(One(1, 2, 3), One(4, 5, 6), One(7, 8, 9));
  EXPECT_EQ(c.Pixel(0, 0), Rgb(1, 5, 9));
  // Each source supplies one channel through its red byte: 85 is hue 85 / 255 · 360 = 120 degrees,
  // and the two 255s are full saturation and value.
  const TQBPixmap h = TQBPixmap::HSVCombine(One(85, 0, 0), One(255, 0, 0), One(255, 0, 0));
  EXPECT_EQ(h.Pixel(0, 0), Rgb(0, 255, 0));
  EXPECT_EQ(MessageText<EPixmapException>([&] { TQBPixmap::RGBCombine(p, p, TQBPixmap(2, 1)); }),
            "Pixmaps are not of the same size.");
  EXPECT_EQ(MessageText<EPixmapException>([&] { TQBPixmap::HSVCombine(TQBPixmap(2, 1), p, p); }),
            "Pixmaps are not of the same size.");
}

}  // namespace
