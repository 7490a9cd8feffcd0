// Pixmap filters and generators: kernels, convolution, edges, emboss, blurs, pixelation and Voronoi diagrams.
#include <gtest/gtest.h>

#include "QBRandom.h"
#include "QBRealMatrix.h"
#include "QBTestSupport.h"
#include "qbpixmap.h"

namespace {

using TTable = std::vector<std::vector<uint32_t>>;

// Grey values from a literal table, opaque.
TQBPixmap GreyImage(const TTable& ARows) {
  // The first row sets the width, so the table needs at least one row and no later row may be
  // shorter.
  TQBPixmap p(int32_t(ARows[0].size()), int32_t(ARows.size()));
  for (int32_t y = 0; y < p.Height(); ++y)
    for (int32_t x = 0; x < p.Width(); ++x) {
      const uint8_t g = uint8_t(ARows[y][x]);
      p.Pixel(x, y) = TQBPixel(g, g, g, 255);
    }
  return p;
}

// The red channel of every pixel; fails when a pixel is not an opaque grey.
TTable Greys(const TQBPixmap& p) {
  TTable t(std::size_t(p.Height()), std::vector<uint32_t>(std::size_t(p.Width())));
  for (int32_t y = 0; y < p.Height(); ++y)
    for (int32_t x = 0; x < p.Width(); ++x) {
      const TQBPixel q = p.Pixel(x, y);
      // EXPECT, not ASSERT: the ASSERT macros return without a value and cannot be used in a
      // function that returns a table.
      EXPECT_TRUE(q.IsGrey() && q.Alpha == 255) << x << "," << y;
      t[y][x] = q.Red;
    }
  return t;
}

TEST(PixmapFilters, PredefinedKernels) {
  // The two weights checked are multiples of 1/256, 476/256 in the centre and −1/256 in the
  // corner, so they are exact in binary and can be compared for equality.
  const TRealMatrix u = TQBPixmap::GetPredefinedKernel(pkUnsharpMasking5);
  EXPECT_EQ(u(2, 2), 1.859375L);
  EXPECT_EQ(u(0, 0), -0.00390625L);
  EXPECT_EQ(TQBPixmap::GetPredefinedKernel(pkGaussianBlur3)(1, 1), 0.25L);
  EXPECT_EQ(TQBPixmap::GetPredefinedKernel(pkBoxBlur5).Rows(), 5);
  EXPECT_EQ(TQBPixmap::GetPredefinedKernel(pkEmboss3)(0, 0), -2);
  // A value outside the enumeration yields a 3 × 3 zero matrix rather than an exception.
  const TRealMatrix z = TQBPixmap::GetPredefinedKernel(TPredefinedKernel(99));
  EXPECT_TRUE(z.Rows() == 3 && z.Cols() == 3 && z.IsZeroMatrix());
  EXPECT_EQ(Utf16ToUtf8(PredefinedKernelNames[pkUnsharpMasking5]), "5×5 unsharp masking");
}

TEST(PixmapFilters, Convolve) {
  TQBPixmap p(2, 1);
  p.Pixel(0, 0) = TQBPixel(10, 20, 30, 40);
  // The identity kernel keeps the colours, but the alpha of 40 becomes 255.
  p.Convolve(TQBPixmap::GetPredefinedKernel(pkIdentity3));
  EXPECT_EQ(p.Pixel(0, 0), TQBPixel(10, 20, 30, 255));

  TQBPixmap line = GreyImage({{0, 0, 255, 0, 0}, {0, 0, 255, 0, 0}, {0, 0, 255, 0, 0}});
  // Wherever the window covers the white column, three of its nine weights see 255: 3 · 255 / 9 =
  // 85.
  line.Convolve(TQBPixmap::GetPredefinedKernel(pkBoxBlur3));
  EXPECT_EQ(Greys(line), (TTable{{0, 85, 85, 85, 0}, {0, 85, 85, 85, 0}, {0, 85, 85, 85, 0}}));

  // The kernel is not flipped: a top-left weight reads the top-left neighbour; edges repeat; results clamp.
  TQBPixmap q = GreyImage({{100, 0, 0}, {0, 0, 0}, {0, 0, 0}});
  // Pixels (0, 0), (1, 0), (0, 1) and (1, 1) all read the 100 in the corner, the first three
  // through the repeated edge, and double it to 200.
  q.Convolve(TRealMatrix{{2, 0, 0}, {0, 0, 0}, {0, 0, 0}});
  EXPECT_EQ(Greys(q), (TTable{{200, 200, 0}, {200, 200, 0}, {0, 0, 0}}));
  q = GreyImage({{200, 0}});
  // The left pixel gives 2 · 200 − 0 = 400, cut to 255; the right one has its own 0 repeated as
  // neighbour.
  q.Convolve(TRealMatrix{{0, 0, 0}, {0, 2, -1}, {0, 0, 0}});
  EXPECT_EQ(Greys(q), (TTable{{255, 0}}));

  for (const TRealMatrix& k : {TRealMatrix(TMatrixSize(2, 2), 1), TRealMatrix(TMatrixSize(3, 1), 1)})
    EXPECT_EQ(MessageText([&] { q.Convolve(k); }), "Convolution kernel must be square and of odd size.");
}

TEST(PixmapFilters, EdgeDetectAndEmboss) {
  const TTable img = {{0, 255, 255}, {0, 0, 255}};
  TQBPixmap p = GreyImage(img);
  // An output pixel is the difference of two neighbours, so a horizontal pass loses a column: 3 ×
  // 2 becomes 2 × 2, and the top row 0, 255, 255 gives 255, 0. A vertical pass loses a row.
  p.EdgeDetect(EdgeDirections({eddHorizontal}));
  EXPECT_EQ(Greys(p), (TTable{{255, 0}, {0, 255}}));
  p = GreyImage(img);
  p.EdgeDetect(EdgeDirections({eddVertical}));
  EXPECT_EQ(Greys(p), (TTable{{0, 255, 0}}));
  p = GreyImage(img);
  p.EdgeDetect(EdgeDirections({eddHorizontal, eddVertical}));
  EXPECT_EQ(Greys(p), (TTable{{255, 255}}));  // 0 + 255 and 255 + 255 capped
  p = GreyImage(img);
  p.EdgeDetect(0);
  EXPECT_EQ(Greys(p), (TTable{{0, 0, 0}, {0, 0, 0}}));
  TQBPixmap thin = GreyImage({{1}, {2}});
  // One column has no horizontal pair of neighbours, so the result would have width 0. The failure
  // must leave the width of thin unchanged.
  EXPECT_EQ(MessageText<EPixmapException>([&] { thin.EdgeDetect(EdgeDirections({eddHorizontal})); }),
            "Cannot create empty pixmap.");
  EXPECT_EQ(thin.Width(), 1);

  p = GreyImage({{60, 60}, {60, 60}});
  p.Emboss(EdgeDirections({eddHorizontal, eddVertical}));
  EXPECT_EQ(Greys(p), (TTable{{127}}));
  p = GreyImage(img);  // s = 0 or 765: (0 − 765) div 6 + 127 = 0, (765 − 765) div 6 + 127 = 127
  p.Emboss(EdgeDirections({eddHorizontal}));
  EXPECT_EQ(Greys(p), (TTable{{0, 127}, {127, 0}}));
  p = GreyImage(img);
  // The lower pixel is subtracted from the upper one: column 1 gives 765 div 6 + 127 = 127 + 127 =
  // 254. The division truncates, as 765 / 6 is 127.5.
  p.Emboss(EdgeDirections({eddVertical}));
  EXPECT_EQ(Greys(p), (TTable{{127, 254, 127}}));
  p = GreyImage(img);
  p.Emboss(0);
  EXPECT_EQ(p.Pixel(1, 1).Word(), 0xFF7F7F7Fu);
}

TEST(PixmapFilters, Blurs) {
  const TTable row = {{0, 90, 0, 0, 30}};
  TQBPixmap a = GreyImage(row), b = GreyImage(row);
  // The window is centred on the pixel, so an even amount acts as the next odd one: 2 gives the
  // same as 3. For pixel 3 the window is 0, 0, 30 and the mean 10.
  a.MotionBlurH(2);
  b.MotionBlurH(3);
  EXPECT_EQ(Greys(a), (TTable{{30, 30, 30, 10, 20}}));  // edges repeat: last window 0, 30, 30
  EXPECT_EQ(Greys(a), Greys(b));
  b = GreyImage(row);
  b.MotionBlurH(0);
  EXPECT_EQ(Greys(b), row);

  TQBPixmap col = GreyImage({{0}, {90}, {0}});
  col.MotionBlurV(3);
  EXPECT_EQ(Greys(col), (TTable{{30}, {30}, {30}}));

  TQBPixmap dot = GreyImage({{0, 0, 0}, {0, 90, 0}, {0, 0, 0}});
  // With repeated edges every 3 × 3 window here contains the 90 exactly once, so each pixel
  // becomes 90 / 9 = 10.
  dot.BoxBlur(3);
  EXPECT_EQ(Greys(dot), (TTable{{10, 10, 10}, {10, 10, 10}, {10, 10, 10}}));
  TQBPixmap g = GreyImage({{0, 0, 0}, {0, 90, 0}, {0, 0, 0}});
  g.GaussianBlur(3, 1);
  EXPECT_EQ(Greys(g), Greys(dot));

  // All three operations report a negative amount with the same text, which names MotionBlurH, and
  // leave the pixels untouched.
  for (auto op : {&TQBPixmap::MotionBlurH, &TQBPixmap::MotionBlurV, &TQBPixmap::BoxBlur}) {
    TQBPixmap p = GreyImage({{1, 2}});
    EXPECT_EQ(MessageText([&] { (p.*op)(-1); }), "TQBPixmap.MotionBlurH: Amount must be non-negative.");
    EXPECT_EQ(Greys(p), (TTable{{1, 2}}));
  }
  EXPECT_EQ(MessageText([&] { g.GaussianBlur(-2, 3); }), "TQBPixmap.MotionBlurH: Amount must be non-negative.");
}

TEST(PixmapFilters, Pixelate) {
  TQBPixmap p = GreyImage({{10, 20, 100}, {30, 40, 200}, {7, 9, 50}});
  // Blocks cut off by the right or lower edge average only the pixels they have: (100 + 200) / 2 =
  // 150, (7 + 9) / 2 = 8, and the corner keeps 50.
  p.Pixelate(2);
  EXPECT_EQ(Greys(p), (TTable{{25, 25, 150}, {25, 25, 150}, {8, 8, 50}}));
  EXPECT_EQ(MessageText<EPixmapException>([&] { p.Pixelate(0); }), "The pixel block size must be positive.");
  EXPECT_EQ(MessageText<EPixmapException>([&] { p.Pixelate(2, 0); }), "The pixel block size must be positive.");
}

TEST(PixmapFilters, Voronoi) {
  // Words read as alpha, red, green, blue from the top byte. Red has alpha 0x80, so the
  // comparisons also show that site colours are used with their alpha.
  const TQBPixel red = TQBPixel::FromWord(0x80FF0000), blue = TQBPixel::FromWord(0xFF0000FF);
  // The site may lie outside the pixmap; being the only one, it still owns every pixel.
  TQBPixmap one = TQBPixmap::Voronoi(3, 2, {TPoint{5, 5}}, {red});
  for (int32_t y = 0; y < 2; ++y)
    for (int32_t x = 0; x < 3; ++x) EXPECT_EQ(one.Pixel(x, y), red);
  // Column 1 is equidistant: the first site wins.
  TQBPixmap two = TQBPixmap::Voronoi(3, 1, {TPoint{0, 0}, TPoint{2, 0}}, {red, blue});
  EXPECT_EQ(two.Pixel(0, 0), red);
  EXPECT_EQ(two.Pixel(1, 0), red);
  EXPECT_EQ(two.Pixel(2, 0), blue);
  // A caller metric: only the vertical distance counts.
  TQBPixmap m = TQBPixmap::Voronoi(2, 2, {TPoint{1, 0}, TPoint{0, 1}}, {red, blue},
                                   [](TPoint a, TPoint b) { return double(std::abs(a.Y - b.Y)); });
  EXPECT_TRUE(m.Pixel(0, 0) == red && m.Pixel(1, 0) == red && m.Pixel(0, 1) == blue && m.Pixel(1, 1) == blue);
  TQBPixmap none = TQBPixmap::Voronoi(2, 1, {}, {});
  EXPECT_EQ(none.Pixel(1, 0), kWhitePixel);
  EXPECT_EQ(MessageText<EPixmapException>([&] { TQBPixmap::Voronoi(2, 1, {TPoint{0, 0}}, {}); }),
            "Voronoi: The number of sites must equal the number of colors.");
}

TEST(PixmapFilters, Wind) {
  const TTable row = {{0, 255, 255, 255, 255, 255}};
  TQBPixmap p = GreyImage(row);
  p.Wind(0.5, 0, 0.5);
  EXPECT_EQ(Greys(p), row);
  p.Wind(0, 4, 1);  // never streaks
  EXPECT_EQ(Greys(p), row);
  // Probability 1, distance 2: every streak has length 1 or 2 and starts with its own colour.
  p = GreyImage({{10, 200, 0, 100, 50, 70, 9}});
  SetRandomSeed(5);
  p.Wind(1, 2, 1);
  EXPECT_EQ(p.Pixel(0, 0).Red, 10);
  EXPECT_EQ(p.Pixel(1, 0).Red, 200);
  // Distance 1 gives empty streaks and must still finish.
  p = GreyImage(row);
  p.Wind(1, 1, 1);
  EXPECT_EQ(Greys(p), row);
  // Fading 0 copies the streak's first pixel over the streak.
  p = GreyImage({{0, 90, 0, 0, 0, 0, 0, 0}});
  // Streaks come from random draws, so the seed is fixed before comparing with an exact table.
  SetRandomSeed(1);
  p.Wind(1, 10, 0);
  EXPECT_EQ(Greys(p), (TTable{{0, 90, 90, 90, 90, 90, 90, 90}}));
  // The values lie outside 0 to 1 on both sides; 0, 0.5 and 1 are accepted above.
  for (double bad : {1.5, -0.1})
    EXPECT_EQ(MessageText<EPixmapException>([&] { p.Wind(bad, 1, 0.5); }), "Invalid probability.");
  EXPECT_EQ(MessageText<EPixmapException>([&] { p.Wind(0.5, 1, 2); }), "Invalid fading.");
  EXPECT_EQ(MessageText<EPixmapException>([&] { p.Wind(0.5, -1, 0.5); }), "Invalid distance.");
}

TEST(PixmapFilters, PerlinNoise) {
  SetRandomSeed(11);
  const TQBPixmap p = TQBPixmap::PerlinNoise(50, 50);
  ASSERT_EQ(p.Width(), 50);
  int32_t lo = 255, hi = 0;
  for (int32_t y = 0; y < 50; ++y)
    for (int32_t x = 0; x < 50; ++x) {
      const TQBPixel q = p.Pixel(x, y);
      EXPECT_EQ(q.Alpha, 255);
      lo = std::min({lo, int32_t(q.Red), int32_t(q.Green), int32_t(q.Blue)});
      hi = std::max({hi, int32_t(q.Red), int32_t(q.Green), int32_t(q.Blue)});
    }
  EXPECT_GE(lo, 43);   // 0.17·255
  EXPECT_LE(hi, 215);  // (2/3 + 0.17)·255
  // At a cell corner the noise is 0: red (1/3 + 0.17)·255 = 128, green 128, blue (2/3 + 0.17)·255 = 213.
  EXPECT_EQ(p.Pixel(0, 0), TQBPixel(213, 128, 128, 255));
  // The seeded generator must be the only source of chance, so the same seed has to rebuild the
  // same image.
  SetRandomSeed(11);
  EXPECT_TRUE(TQBPixmap::PerlinNoise(50, 50) == p);
}

}  // namespace
