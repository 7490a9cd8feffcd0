// Blend modes: names, the channel formulas at their edges, and the compositing loop.
#include <gtest/gtest.h>

#include "QBRandom.h"
#include "qbblend.h"

namespace {

// Draws a one-pixel top S over a one-pixel bottom D and returns what the bottom holds afterwards,
// so the tests go through Draw and its compositing, not the formula alone.
TQBPixel Blend(TQBPixel D, TQBPixel S, TBlendMode AMode, double AOpacity = 1) {
  TQBPixmap bottom(1, 1, D);
  bottom.Draw(TQBPixmap(1, 1, S), 0, 0, AOpacity, AMode);
  return bottom.Pixel(0, 0);
}

// With equal channels a per-channel formula must give the same result three times, so one grey
// comparison checks them all.
TQBPixel Grey(uint8_t v) { return TQBPixel(v, v, v, 255); }

}  // namespace

TEST(BlendTest, Names) {
  EXPECT_EQ(BlendModeName(bmNormal), u"Normal");
  EXPECT_EQ(BlendModeName(bmInvStamp), u"Inverse Stamp");
  EXPECT_EQ(BlendModeName(bmPartialDissolve), u"Partial dissolve");
  EXPECT_EQ(BlendModeFromName(u"soft light"), bmSoftLight);
  EXPECT_EQ(BlendModeFromName(u"SOFT LIGHT"), bmSoftLight);
  // The round trip holds only if the modes run from 0 without gaps and no two names are equal when
  // case is ignored.
  for (int32_t i = 0; i < kBlendModeCount; ++i) EXPECT_EQ(BlendModeFromName(BlendModeName(TBlendMode(i))), i);
  try {
    BlendModeFromName(u"softlight");
    FAIL();
  } catch (const EPixmapException& e) {
    EXPECT_EQ(e.Message(), u"Undefined blend mode \"softlight\".");
  }
  try {
    PixelBlend(TRGB(), TRGB(), TBlendMode(46));
    FAIL();
  } catch (const EPixmapException& e) {
    EXPECT_EQ(e.Message(), u"PixelBlend: Undefined or unimplemented blend mode: 46");
  }
}

TEST(BlendTest, ChannelFormulas) {
  struct Case {
    TBlendMode Mode;
    uint8_t D, S, Want;
  };
  // Rounding is to nearest: the average of 255 and 0 is 127.5, giving 128, and the geometric mean
  // sqrt(255 * 64) is about 127.7, also 128. Negation of 200 and 200 is 255 - |255 - 400| = 110.
  // The dodge and burn rows sit where the usual formulas would divide by zero.
  const Case cases[] = {
      {bmMultiply, 77, 255, 77},   {bmScreen, 77, 0, 77},       {bmDistance, 90, 90, 0},
      {bmDodge, 0, 255, 0},        {bmBurn, 255, 0, 255},       {bmXor, 255, 255, 0},
      {bmXor, 0xF0, 0x0F, 255},    {bmAnd, 0xF0, 0x3C, 0x30},   {bmOr, 0xF0, 0x0F, 255},
      {bmAverage, 255, 0, 128},    {bmAdd, 200, 100, 255},      {bmAddRed, 100, 100, 0},
      {bmSubtract, 100, 30, 70},   {bmInvSubtract, 100, 30, 0}, {bmLighten, 3, 9, 9},
      {bmDarken, 3, 9, 3},         {bmHarmonicMean, 0, 200, 0}, {bmGeometricMean, 255, 64, 128},
      {bmStamp, 0, 255, 255},      {bmInvStamp, 0, 255, 0},     {bmFreeze, 255, 0, 255},
      {bmFreeze, 254, 0, 0},       {bmReflect, 10, 255, 255},   {bmCosine, 0, 255, 128},
      {bmNegation, 200, 200, 110}, {bmExclusion, 255, 255, 0},  {bmHardLight, 100, 255, 255},
      {bmOverlay, 255, 100, 255},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Blend(Grey(c.D), Grey(c.S), c.Mode), Grey(c.Want))
        << Utf16ToUtf8(BlendModeName(c.Mode)) << " " << int(c.D) << " " << int(c.S);
}

TEST(BlendTest, WholeColourModes) {
  // The constructor takes blue, green, red, alpha, so the top is (R, G, B) = (200, 100, 50).
  const TQBPixel bottom = TQBPixel(30, 20, 10, 255), top = TQBPixel(50, 100, 200, 255);  // (R, G, B) = (10, 20, 30)
  EXPECT_EQ(Blend(bottom, top, bmRed), TQBPixel(30, 20, 200, 255));
  // Cyan takes green and blue from the top and leaves the bottom's red at 10; magenta below takes
  // red and blue and leaves green at 20.
  EXPECT_EQ(Blend(bottom, top, bmCyan), TQBPixel(50, 100, 10, 255));
  EXPECT_EQ(Blend(bottom, top, bmMagenta), TQBPixel(50, 20, 200, 255));
  // Hue from pure green onto a dark red keeps the bottom's saturation and value.
  EXPECT_EQ(Blend(TQBPixel(0, 0, 128, 255), TQBPixel(0, 255, 0, 255), bmHue), TQBPixel(0, 128, 0, 255));
  EXPECT_EQ(Blend(TQBPixel(0, 0, 128, 255), TQBPixel(0, 0, 255, 255), bmValue), TQBPixel(0, 0, 255, 255));
}

TEST(BlendTest, Compositing) {
  // Normal at opacity 1 copies the top and makes it opaque.
  EXPECT_EQ(Blend(TQBPixel(1, 2, 3, 0), TQBPixel(9, 8, 7, 5), bmNormal), TQBPixel(9, 8, 7, 255));
  // 127.5 rounds to 128; 128 + 128 saturates at 255.
  EXPECT_EQ(Blend(Grey(255), Grey(0), bmNormal, 0.5), Grey(128));
  EXPECT_EQ(Blend(Grey(255), Grey(255), bmNormal, 0.5), Grey(255));
  // AlphaDraw of a transparent top keeps the colour but makes it opaque.
  TQBPixmap b(2, 1, TQBPixel(1, 2, 3, 40));
  // At x offset 1 only the top's first column lands on the bottom, so pixel 0 must keep even its
  // alpha of 40.
  b.AlphaDraw(TQBPixmap(2, 1, TQBPixel(200, 200, 200, 0)), 1, 0);
  EXPECT_EQ(b.Pixel(0, 0), TQBPixel(1, 2, 3, 40));  // outside the overlap
  EXPECT_EQ(b.Pixel(1, 0), TQBPixel(1, 2, 3, 255));
  TQBPixmap c(1, 1, Grey(0));
  c.AlphaDraw(TQBPixmap(1, 1, TQBPixel(255, 255, 255, 255)), 0, 0, 0.5, bmNormal);
  EXPECT_EQ(c.Pixel(0, 0), Grey(128));
  // An empty overlap changes nothing.
  TQBPixmap d(2, 2, Grey(5));
  // A top two pixels wide at -2 ends exactly at the left edge. In the next call, offset plus width
  // would overflow a 32-bit sum.
  d.Draw(TQBPixmap(2, 2, Grey(9)), -2, 0, 1, bmNormal);
  d.Draw(TQBPixmap(2, 2, Grey(9)), INT32_MAX, 0, 1, bmNormal);
  EXPECT_TRUE(d == TQBPixmap(2, 2, Grey(5)));
}

TEST(BlendTest, Dissolve) {
  // A fixed seed makes the random choices repeatable, so the tolerances below cannot fail by
  // chance from run to run.
  SetRandomSeed(11);
  const int n = 4000;
  TQBPixmap bottom(n, 1, TQBPixel(0, 0, 0, 255));
  TQBPixmap top(n, 1, TQBPixel(255, 255, 255, 255));
  // Draw writes into its target, so each mode gets its own clone of the black bottom.
  TQBPixmap d = bottom.Clone(), p = bottom.Clone();
  d.Draw(top, 0, 0, 1, bmDissolve);
  p.Draw(top, 0, 0, 1, bmPartialDissolve);
  int dTop = 0, pTop = 0, mixed = 0;
  for (int x = 0; x < n; ++x) {
    const TQBPixel a = d.Pixel(x, 0), b = p.Pixel(x, 0);
    dTop += a.Red == 255;
    // A pixel with unequal channels shows that plain dissolve chose for each channel separately.
    mixed += !(a.Red == a.Green && a.Green == a.Blue);
    pTop += b.Red == 255;
    ASSERT_TRUE(b.Red == b.Green && b.Green == b.Blue);  // whole colours only
  }
  EXPECT_NEAR(dTop, n / 2, n / 10);
  EXPECT_NEAR(pTop, n / 2, n / 10);
  // With three independent even choices, all channels agree in 2 of 8 cases, so about 3000 of the
  // 4000 pixels should be mixed, well above the 2000 asked for.
  EXPECT_GT(mixed, n / 2);
}
