// Pixmap geometry: mirrors, turns, cyclic shifts, stretching, rotation, shearing, transforms and tiles.
#include <gtest/gtest.h>

#include <cmath>

#include "QBRandom.h"
#include "QBRealMatrix.h"
#include "QBTestSupport.h"
#include "qbpixmap.h"

namespace {

using TTable = std::vector<std::vector<uint32_t>>;

// Pixel words from a literal table (rows from the top); background 0.
TQBPixmap FromTable(const TTable& ARows) {
  // Small integers serve as pixel identities: FromWord and Word pass them through as raw words,
  // alpha included. The background is 0 and the source tables use numbers from 1, so a 0 in a
  // result marks a place no source pixel reached.
  TQBPixmap p(int32_t(ARows[0].size()), int32_t(ARows.size()), TQBPixel::FromWord(0), TQBPixel::FromWord(0));
  for (int32_t y = 0; y < p.Height(); ++y)
    for (int32_t x = 0; x < p.Width(); ++x) p.Pixel(x, y) = TQBPixel::FromWord(ARows[y][x]);
  return p;
}

TTable ToTable(const TQBPixmap& p) {
  TTable t(std::size_t(p.Height()), std::vector<uint32_t>(std::size_t(p.Width())));
  for (int32_t y = 0; y < p.Height(); ++y)
    for (int32_t x = 0; x < p.Width(); ++x) t[y][x] = p.Pixel(x, y).Word();
  return t;
}

// 3 × 2 with distinct pixels.
const TTable k3x2 = {{1, 2, 3}, {4, 5, 6}};

TEST(PixmapGeometry, MirrorsAndQuarterTurns) {
  struct Case {
    const char* name;
    void (TQBPixmap::*op)();
    TTable expected;
  };
  // Rot90P moves the top right pixel 3 to the top left, a counter-clockwise turn; Rot90N turns
  // clockwise. Both swap width and height, which a 3 × 2 picture shows and a square one would
  // hide.
  const Case cases[] = {
      {"FlipH", &TQBPixmap::FlipHorizontally, {{3, 2, 1}, {6, 5, 4}}},
      {"FlipV", &TQBPixmap::FlipVertically, {{4, 5, 6}, {1, 2, 3}}},
      {"Rot90P", &TQBPixmap::Rot90P, {{3, 6}, {2, 5}, {1, 4}}},
      {"Rot90N", &TQBPixmap::Rot90N, {{4, 1}, {5, 2}, {6, 3}}},
      {"Rot180", &TQBPixmap::Rot180, {{6, 5, 4}, {3, 2, 1}}},
  };
  for (const Case& c : cases) {
    TQBPixmap p = FromTable(k3x2);
    (p.*c.op)();
    EXPECT_EQ(ToTable(p), c.expected) << c.name;
  }
  TQBPixmap p = FromTable(k3x2);
  p.Rot90P();
  p.Rot90N();
  EXPECT_EQ(ToTable(p), k3x2);
}

TEST(PixmapGeometry, CyclicShifts) {
  const TTable four = {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}, {13, 14, 15, 16}};
  TQBPixmap p = FromTable(k3x2);
  // Positive amounts move pixels to the right, and those pushed out come back on the left.
  p.HorizontalRotation(1);
  EXPECT_EQ(ToTable(p), (TTable{{3, 1, 2}, {6, 4, 5}}));
  TQBPixmap a = FromTable(k3x2), b = FromTable(k3x2);
  a.HorizontalRotation(-1);
  // Amounts count modulo the width: −1 and 2 differ by 3.
  b.HorizontalRotation(2);
  EXPECT_EQ(ToTable(a), ToTable(b));
  p = FromTable(k3x2);
  // Three steps over two rows equal one step.
  p.VerticalRotation(3);
  EXPECT_EQ(ToTable(p), (TTable{{4, 5, 6}, {1, 2, 3}}));

  p = FromTable(four);
  // Row y moves by y · 1 div 2, so the shifts are 0, 0, 1, 1.
  p.HorizontalSkewRotation(1, 2);
  EXPECT_EQ(ToTable(p), (TTable{{1, 2, 3, 4}, {5, 6, 7, 8}, {12, 9, 10, 11}, {16, 13, 14, 15}}));
  p = FromTable(four);
  p.VerticalSkewRotation(-1, 1);  // column x moves up by x
  EXPECT_EQ(ToTable(p), (TTable{{1, 6, 11, 16}, {5, 10, 15, 4}, {9, 14, 3, 8}, {13, 2, 7, 12}}));

  // Ripple with wavelength 4 and amplitude 1: shifts 0, 1, 0, −1.
  p = FromTable(four);
  p.RippleH(1, 4);
  EXPECT_EQ(ToTable(p), (TTable{{1, 2, 3, 4}, {8, 5, 6, 7}, {9, 10, 11, 12}, {14, 15, 16, 13}}));

  // Custom: one call per row from the top.
  std::vector<int32_t> calls;
  p = FromTable(four);
  p.CustomHorizontalRotation([&](int32_t y) { calls.push_back(y); return 0; });
  EXPECT_EQ(calls, (std::vector<int32_t>{0, 1, 2, 3}));

  // Random shifts keep every row a rotation of itself; amount 1 shifts nothing.
  SetRandomSeed(7);
  p = FromTable(four);
  p.RandomHorizontalRotation(1);
  EXPECT_EQ(ToTable(p), four);
  p.RandomVerticalRotation(4);
  for (int32_t x = 0; x < 4; ++x) {
    const uint32_t top = p.Pixel(x, 0).Word();
    // In four each step down adds 4, modulo 16, and a rotation of the column keeps that. For a
    // column 13, 1, 5, 9 the second entry gives (1 − 13 + 16) mod 16 = 4.
    for (int32_t y = 1; y < 4; ++y) EXPECT_EQ((p.Pixel(x, y).Word() - top + 16) % 16, uint32_t(4 * y) % 16);
  }
}

TEST(PixmapGeometry, ShiftErrors) {
  TQBPixmap p = FromTable(k3x2);
  EXPECT_EQ(MessageText<EPixmapException>([&] { p.RippleH(2, 0); }), "The wavelength must be positive.");
  EXPECT_EQ(MessageText<EPixmapException>([&] { p.RippleV(2, -3); }), "The wavelength must be positive.");
  EXPECT_EQ(MessageText<EPixmapException>([&] { p.HorizontalSkewRotation(1, 0); }),
            "The skew denominator must not be zero.");
  EXPECT_EQ(MessageText<EPixmapException>([&] { p.VerticalSkewRotation(1, 0); }),
            "The skew denominator must not be zero.");
  EXPECT_EQ(MessageText<EPixmapException>([&] { p.RandomHorizontalRotation(0); }),
            "The random rotation amount must be positive.");
  EXPECT_EQ(MessageText<EPixmapException>([&] { p.RandomVerticalRotation(-2); }),
            "The random rotation amount must be positive.");
  // Each refused call must fail before it moves a pixel.
  EXPECT_EQ(ToTable(p), k3x2);
}

TEST(PixmapGeometry, Stretch) {
  const TTable row = {{1, 2, 3}};
  TQBPixmap p = FromTable(row);
  p.Stretch(1, 1);
  EXPECT_EQ(ToTable(p), row);
  p.Stretch(2, 1);
  EXPECT_EQ(ToTable(p), (TTable{{1, 1, 2, 2, 3, 3}}));
  p = FromTable(row);
  // Pixels are picked, not blended: the two results are the source pixels 0 and 2.
  p.Stretch(0.5, 1);  // 1.5 rounds to 2
  EXPECT_EQ(ToTable(p), (TTable{{1, 3}}));
  p = FromTable(k3x2);
  p.Scale(1.0 / 3);  // 1 × 0.67 → 1 × 1
  EXPECT_EQ(ToTable(p), (TTable{{1}}));
  // 1e-13 is positive but still refused, so a factor this close to zero counts as zero.
  for (double f : {0.0, -1.0, 1e-13})
    EXPECT_EQ(MessageText<EPixmapException>([&] { p.Stretch(f, 1); }), "Scaling factor must be positive.") << f;
  // 3 · 0.1 = 0.3 rounds to a width of 0.
  EXPECT_EQ(MessageText<EPixmapException>([&] { p.Stretch(0.1, 1); }), "Cannot create empty pixmap.");
}

TEST(PixmapGeometry, RotateAndShear) {
  TQBPixmap p = FromTable(k3x2), q = FromTable(k3x2);
  // Angles are in radians and positive means counter-clockwise, as in Rot90P. M_PI / 2 is not
  // exact, yet the result must match the exact quarter turn pixel for pixel.
  p.Rotate(M_PI / 2);
  q.Rot90P();
  EXPECT_EQ(ToTable(p), ToTable(q));
  p = FromTable(k3x2);
  q = FromTable(k3x2);
  p.Rotate(-M_PI / 2);
  q.Rot90N();
  EXPECT_EQ(ToTable(p), ToTable(q));
  p = FromTable(k3x2);
  p.Rotate(2 * M_PI);
  EXPECT_EQ(ToTable(p), k3x2);

  TQBPixmap big(10, 10, TQBPixel::FromWord(7), TQBPixel::FromWord(0));
  // The bounding box is 10 · (cos π/4 + sin π/4) = 14.14, so 14 wide and high. The turned square
  // does not reach the box's corners, which take the background 0.
  big.Rotate(M_PI / 4);
  EXPECT_EQ(big.Width(), 14);
  EXPECT_EQ(big.Height(), 14);
  EXPECT_EQ(big.Pixel(0, 0).Word(), 0u);
  EXPECT_EQ(big.Pixel(13, 13).Word(), 0u);
  EXPECT_EQ(big.Pixel(7, 7).Word(), 7u);

  // A 3 × 3 turned by π/4 is 4 × 4 (3·(c + s) = 4.24); entries checked by hand against the centred lookup.
  TQBPixmap s = FromTable({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
  s.Rotate(M_PI / 4);
  EXPECT_EQ(ToTable(s), (TTable{{0, 0, 3, 0}, {0, 2, 3, 6}, {1, 1, 5, 9}, {0, 4, 7, 8}}));

  TQBPixmap sh(4, 4, TQBPixel::FromWord(5), TQBPixel::FromWord(0));
  // tan(π/4) = 1, so each row moves one pixel further than the row below it: the top row by 4, the
  // bottom row by 1. The width grows from 4 to 4 + 4 · 1 = 8.
  sh.Shear(M_PI / 4);
  EXPECT_EQ(ToTable(sh), (TTable{{0, 0, 0, 0, 5, 5, 5, 5},
                                 {0, 0, 0, 5, 5, 5, 5, 0},
                                 {0, 0, 5, 5, 5, 5, 0, 0},
                                 {0, 5, 5, 5, 5, 0, 0, 0}}));
  sh = TQBPixmap(2, 2, TQBPixel::FromWord(5), TQBPixel::FromWord(0));
  // A negative angle leans the other way: the top row stays and the row below moves by 1.
  sh.Shear(-M_PI / 4);
  EXPECT_EQ(ToTable(sh), (TTable{{5, 5, 0, 0}, {0, 5, 5, 0}}));
  // The tangent has no finite value at ±π/2, so the limits themselves are refused too.
  for (double a : {M_PI / 2, -M_PI / 2, 2.0, -1.6})
    EXPECT_EQ(MessageText<EPixmapException>([&] { sh.Shear(a); }), "Skew angle must be between −π/2 and π/2.") << a;
}

TEST(PixmapGeometry, LinearAndCustomTransforms) {
  TQBPixmap p = FromTable(k3x2);
  p.LinearTransform(1, 0, 0, 1);
  EXPECT_EQ(ToTable(p), k3x2);
  // The determinant is 1 · 4 − 2 · 2 = 0.
  EXPECT_EQ(MessageText<EPixmapException>([&] { p.LinearTransform(1, 2, 2, 4); }),
            "Transformation matrix must be invertible.");
  EXPECT_EQ(MessageText<EPixmapException>([&] { p.LinearTransform(TRealMatrix{{1, 0, 0}, {0, 1, 0}}); }),
            "Transformation matrix must be 2×2.");
  // Odd width: a mirror about the middle column.
  p.LinearTransform(-1, 0, 0, 1);
  EXPECT_EQ(ToTable(p), (TTable{{3, 2, 1}, {6, 5, 4}}));
  // Even width: the leftmost column looks outside and takes the background.
  TQBPixmap e = FromTable({{1, 2, 3, 4}});
  // The middle of width 4 is index 2, so target x reads 4 − x: target 0 asks for the missing
  // column 4, target 1 finds the 4 in column 3.
  e.LinearTransform(-1, 0, 0, 1);
  EXPECT_EQ(ToTable(e), (TTable{{0, 4, 3, 2}}));

  // Shift by one to the right: the target at i reads i − 1.
  e = FromTable({{1, 2, 3, 4}});
  e.CustomTransform([](const TRealVector& v) { return TRealVector{v[0] - 1, v[1]}; });
  EXPECT_EQ(ToTable(e), (TTable{{0, 1, 2, 3}}));
  // Control case: an identity function is accepted, and MessageText reports that nothing was
  // thrown.
  EXPECT_EQ(MessageText<EPixmapException>([&] { e.CustomTransform([](const TRealVector& v) { return v; }); }),
            "<no exception>");
  EXPECT_EQ(MessageText<EPixmapException>([&] {
              e.CustomTransform([](const TRealVector&) { return TRealVector{1, 2, 3}; });
            }),
            "Pixmap transformation function must return a two-dimensional real vector.");
  EXPECT_EQ(ToTable(e), (TTable{{0, 1, 2, 3}}));
}

TEST(PixmapGeometry, Tiles) {
  TTable t5(5, std::vector<uint32_t>(5));
  for (uint32_t y = 0; y < 5; ++y)
    for (uint32_t x = 0; x < 5; ++x) t5[y][x] = 10 * y + x + 1;
  TQBPixmap p = FromTable(t5);
  // The arguments are tile rows, tile columns, border width and shuffling. A tile side is 5 div 2
  // = 2, so the fifth row and column are dropped.
  p.Tiles(2, 2, 0, false);
  EXPECT_EQ(ToTable(p), (TTable{{1, 2, 3, 4}, {11, 12, 13, 14}, {21, 22, 23, 24}, {31, 32, 33, 34}}));
  p = FromTable({{1, 2}, {3, 4}});
  // A border of 1 surrounds every tile: two tiles of width 1 and three borders give 5, height 2
  // plus two borders gives 4.
  p.Tiles(1, 2, 1, false);
  EXPECT_EQ(ToTable(p), (TTable{{0, 0, 0, 0, 0}, {0, 1, 0, 2, 0}, {0, 3, 0, 4, 0}, {0, 0, 0, 0, 0}}));
  p = FromTable(t5);
  p.Tiles(2, 2, 1, false);
  EXPECT_EQ(p.Width(), 7);
  EXPECT_EQ(p.Height(), 7);
  // Shuffled tiles are the same tiles in other slots.
  SetRandomSeed(3);
  p = FromTable({{1, 2, 3, 4}});
  p.Tiles(1, 4, 0, true);
  TTable r = ToTable(p);
  // The shuffled order depends on the draw, so sorting leaves just the question whether each pixel
  // is still there once.
  std::sort(r[0].begin(), r[0].end());
  EXPECT_EQ(r, (TTable{{1, 2, 3, 4}}));

  p = FromTable(k3x2);
  EXPECT_EQ(MessageText<EPixmapException>([&] { p.Tiles(0, 2, 0, false); }),
            "The number of tile rows and columns must be positive.");
  EXPECT_EQ(MessageText<EPixmapException>([&] { p.Tiles(1, 0, 0, false); }),
            "The number of tile rows and columns must be positive.");
  // 3 div 4 = 0 would make tiles of width 0.
  EXPECT_EQ(MessageText<EPixmapException>([&] { p.Tiles(1, 4, 0, false); }), "Cannot create empty pixmap.");
  EXPECT_EQ(ToTable(p), k3x2);
}

}  // namespace
