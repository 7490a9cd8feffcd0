// Matrix plots: cell geometry, the scaling modes and the ready-made colour ramps.
#include <gtest/gtest.h>

#include "qbmatrixplot.h"

namespace {
std::vector<uint32_t> RowWords(const TQBPixmap& p, int32_t y) {
  std::vector<uint32_t> v;
  for (int32_t x = 0; x < p.Width(); ++x) v.push_back(p.Pixel(x, y).Word());
  return v;
}
}  // namespace

TEST(MatrixPlotTest, RangeAndSymmetricScaling) {
  const TRealMatrix m{{1, 2, 3}};
  const TQBPixmap p = MatrixPlot(m, kBlackPixel, kWhitePixel, 0, 0, 1);
  EXPECT_EQ(p.Width(), 3);
  EXPECT_EQ(p.Height(), 1);
  EXPECT_EQ(RowWords(p, 0), (std::vector<uint32_t>{0xFF000000, 0xFF808080, 0xFFFFFFFF}));
  // Mode 2: (1 + 3)/6, (2 + 3)/6, 1 from black to white with one colour. The double nearest 5/6 lies above it,
  // so 255·t is just above 212.5 and rounds up.
  const TQBPixmap s = MatrixPlot(m, kWhitePixel, 0, 0, 2);
  EXPECT_EQ(RowWords(s, 0), (std::vector<uint32_t>{0xFFAAAAAA, 0xFFD5D5D5, 0xFFFFFFFF}));
  // Three colours: red at 0, green at 0.5, blue at 1.
  const TQBPixmap t =
      MatrixPlot(m, TQBPixel(TColor(0xFF)), TQBPixel(TColor(0xFF00)), TQBPixel(TColor(0xFF0000)), 0, 0, 1);
  EXPECT_EQ(RowWords(t, 0), (std::vector<uint32_t>{0xFFFF0000, 0xFF00FF00, 0xFF0000FF}));
}

TEST(MatrixPlotTest, CoincidingValues) {
  const TRealMatrix c{{4, 4}, {4, 4}};
  try {
    MatrixPlot(c, kWhitePixel, 0, 0, 1);
    FAIL();
  } catch (const EMathException& e) {
    EXPECT_EQ(e.Message(), u"MatrixPlot: The smallest and the greatest value in the matrix coincide.");
  }
  EXPECT_THROW(MatrixPlot(TRealMatrix{{0, 0}}, kWhitePixel, 0, 0, 2), EMathException);
  EXPECT_NO_THROW(MatrixPlot(TRealMatrix{{0, 0}}, kWhitePixel, 0, 0, 1 - 1));
}

TEST(MatrixPlotTest, CellGeometry) {
  const TRealMatrix m{{0, 1}, {1, 0}};
  const TQBPixmap p = MatrixPlot(m, kWhitePixel, 200, 0, 0);
  EXPECT_EQ(p.Width(), 200);
  EXPECT_EQ(p.Height(), 2);
  EXPECT_EQ(p.Pixel(99, 0), kBlackPixel);
  EXPECT_EQ(p.Pixel(100, 0), kWhitePixel);
  EXPECT_EQ(p.Pixel(100, 1), kBlackPixel);
  // Row heights 2, 1, 2 for 3 rows over 5 pixels.
  const TQBPixmap q = MatrixPlot(TRealMatrix{{0}, {1}, {0}}, kWhitePixel, 0, 5, 0);
  std::string rows;
  for (int32_t y = 0; y < 5; ++y) rows += q.Pixel(0, y) == kWhitePixel ? 'W' : 'B';
  EXPECT_EQ(rows, "BBWBB");
}

TEST(MatrixPlotTest, RawValuesAndCustomFunction) {
  // Raw 1.2 wraps: 255·1.2 = 306 → 50.
  const TQBPixmap p = MatrixPlot(TRealMatrix{{1.2L, 0.5L}}, kWhitePixel, 0, 0, 0);
  EXPECT_EQ(p.Pixel(0, 0).Red, 50);
  EXPECT_EQ(p.Pixel(1, 0).Red, 128);
  std::vector<double> seen;
  MatrixPlot(
      TRealMatrix{{1, 2}, {3, 4}},
      [&](TQBR t) {
        seen.push_back(double(t));
        return kBlackPixel;
      },
      0, 0, 1);
  EXPECT_EQ(seen, (std::vector<double>{0, 1.0 / 3, 2.0 / 3, 1}));
  // An unknown scaling paints nothing.
  const TQBPixmap none = MatrixPlot(TRealMatrix{{1}}, kWhitePixel, 2, 2, 7);
  EXPECT_EQ(none.Pixel(1, 1).Word(), 0u);
}
