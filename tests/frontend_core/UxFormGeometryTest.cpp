// The tool window's frame zones and sizes, and the theme dialog's status text, without a window.
#include <gtest/gtest.h>

#include <clocale>

#include "UxFormGeometry.h"
#include "UxThemeText.h"

namespace {

// A window of 500 × 400 at 96 pixels per inch: frame 6, title band 22 high.
constexpr int32_t W = 500, H = 400, B = 6, C = 22;

TEST(UxFormHitTest, ZonesOfTheFrame) {
  const struct {
    int32_t X, Y;
    TUxFormZone Zone;
  } cases[] = {
      {5, 5, uzTopLeft},        {W - 3, 5, uzTopRight},       {3, H - 10, uzBottomLeft},
      {W - 3, H - 3, uzBottomRight}, {100, 3, uzCaption},      {3, H / 2, uzLeft},
      {W - 3, H / 2, uzRight},  {W / 2, H - 3, uzBottom},     {W / 2, H / 2, uzClient},
      // The corner squares are two frame widths on a side, the edges one deep.
      {2 * B, 2 * B, uzCaption}, {B - 1, C + 5, uzLeft},  {B, H / 2, uzClient},         {W / 2, H - B, uzClient},
      {2 * B - 1, H - 2 * B + 1, uzBottomLeft},
  };
  for (const auto& c : cases) EXPECT_EQ(HitTest(c.X, c.Y, W, H, B, C), c.Zone) << c.X << ", " << c.Y;
}

TEST(UxFormHitTest, TheTopEdgeAwayFromTheCornersOnlyMoves) {
  for (int32_t x = 2 * B; x <= W - 2 * B; ++x)
    for (int32_t y = 0; y < C; ++y) ASSERT_EQ(HitTest(x, y, W, H, B, C), uzCaption) << x << ", " << y;
}

TEST(UxFormMetrics, SizesFollowThePixelsPerInch) {
  const TUxFormMetrics at96 = UxFormMetrics(96), at144 = UxFormMetrics(144), at120 = UxFormMetrics(120);
  EXPECT_EQ((std::vector<int32_t>{at96.Width, at96.Height, at96.MinWidth, at96.MinHeight, at96.FrameWidth}),
            (std::vector<int32_t>{500, 400, 200, 100, 6}));
  EXPECT_EQ((std::vector<int32_t>{at144.Width, at144.Height, at144.MinWidth, at144.MinHeight, at144.FrameWidth}),
            (std::vector<int32_t>{750, 600, 300, 150, 9}));
  // 6 × 120 / 96 = 7.5: halves round up.
  EXPECT_EQ(at120.FrameWidth, 8);
  EXPECT_EQ(UxScale(-6, 120), -8);
}

TEST(UxThemeStatusText, TheNumbersWithTheUsersSeparator) {
  // The default colour RGB (146, 100, 100): hue 0, saturation 46/146, value 146/255.
  const double sat = 46.0 / 146, val = 146.0 / 255;
  EXPECT_EQ(ThemeStatusText(0, sat, val, 0x646492, u'.'), u"Hue: 0\u00B0  Sat: 0.32  Val: 0.57  Hex: #926464");
  EXPECT_EQ(ThemeStatusText(0, sat, val, 0x646492, u','), u"Hue: 0\u00B0  Sat: 0,32  Val: 0,57  Hex: #926464");
  // The hue rounds halves to even; the hex digits are upper case.
  EXPECT_EQ(ThemeStatusText(120.5, 1, 1, 0x00FF00, u'.'), u"Hue: 120\u00B0  Sat: 1.00  Val: 1.00  Hex: #00FF00");
  EXPECT_EQ(ThemeStatusText(359.6, 0.005, 0.994, 0xABCDEF, u'.'), u"Hue: 360\u00B0  Sat: 0.01  Val: 0.99  Hex: #EFCDAB");
}

TEST(UxThemeStatusText, TheProcessLocaleChangesNothing) {
  const std::string old = std::setlocale(LC_ALL, nullptr);
  if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) GTEST_SKIP() << "no de_DE.UTF-8 locale";
  const String text = ThemeStatusText(0, 46.0 / 146, 146.0 / 255, 0x646492, u'.');
  std::setlocale(LC_ALL, old.c_str());
  EXPECT_EQ(text, u"Hue: 0\u00B0  Sat: 0.32  Val: 0.57  Hex: #926464");
}

}  // namespace
