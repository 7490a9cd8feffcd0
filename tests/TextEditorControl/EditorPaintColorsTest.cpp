// The colour helpers and the bitmap effects.
#include <gtest/gtest.h>

#include "BitmapEffects.h"
#include "ZColors.h"

using namespace ZColors;

// Hue is in degrees, the other components run from 0 to 1. Greys and black have no hue of their
// own and give hue 0 with saturation 0.
TEST(EditorPaintColors, RGBToHSVAndBack) {
  struct Case {
    TRGBTriple Rgb;
    THSV Hsv;
  };
  const Case cases[] = {
      {{1, 0, 0}, {0, 1, 1}}, {{0, 0, 1}, {240, 1, 1}}, {{0, 0, 0}, {0, 0, 0}}, {{0.5, 0.5, 0.5}, {0, 0, 0.5}},
      {{0, 1, 0}, {120, 1, 1}}, {{1, 0, 1}, {300, 1, 1}},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(SameHSV(RGBToHSV(c.Rgb), c.Hsv)) << c.Rgb.Red << " " << c.Rgb.Green << " " << c.Rgb.Blue;
    const TRGBTriple back = HSVToRGB(c.Hsv);
    EXPECT_DOUBLE_EQ(back.Red, c.Rgb.Red);
    EXPECT_DOUBLE_EQ(back.Green, c.Rgb.Green);
    EXPECT_DOUBLE_EQ(back.Blue, c.Rgb.Blue);
  }
  // Hue 360 wraps round to the red of hue 0.
  const TRGBTriple red = HSVToRGB(THSV{360, 1, 1});
  EXPECT_EQ(red.Red, 1);
  EXPECT_EQ(red.Green, 0);
  // Pixel bytes are stored blue first, so 0x102030 becomes 30, 20, 10.
  EXPECT_EQ(RGBToPixel(HexValueToRGB(0x102030)), (std::array<uint8_t, 3>{0x30, 0x20, 0x10}));
}

// A TColor keeps red in its lowest byte, which turns "#102030" into 0x302010. On bad text
// ColorNameToColor answers 0, the same value as black, while HexToColor answers clNone.
TEST(EditorPaintColors, ColourTexts) {
  EXPECT_EQ(ColorNameToColor(u"AliceBlue"), 0xFFF8F0u);
  EXPECT_EQ(ColorNameToColor(u"#102030"), 0x302010u);
  EXPECT_EQ(ColorNameToColor(u"nocolour"), 0u);
  EXPECT_EQ(ColorNameToColor(u"#10203"), 0u);
  EXPECT_EQ(HexToColor(u"#FF8000"), 0x0080FFu);
  EXPECT_EQ(HexToColor(u"#FF80"), clNone);
  EXPECT_EQ(HexToColor(u"#GG8000"), clNone);
}

// Grey is the plain average, (10 + 20 + 31) / 3 = 20 rounded down. Inverting gives 255 - 31 = 224
// for red, and fading halves downwards, 31 to 15.
TEST(EditorPaintColors, BitmapEffects) {
  QImage image(2, 2, QImage::Format_RGB32);
  image.fill(QColor(31, 20, 10));  // bytes B 10, G 20, R 31
  QImage grey = image;
  ApplyBitmapEffect(grey, beGrayscale);
  EXPECT_EQ(grey.pixelColor(1, 1), QColor(20, 20, 20));
  QImage inverted = image;
  ApplyBitmapEffect(inverted, beInvert);
  EXPECT_EQ(inverted.pixelColor(0, 0), QColor(224, 235, 245));
  QImage dotted = image;
  ApplyBitmapEffect(dotted, bePixelWhite);
  EXPECT_EQ(dotted.pixelColor(0, 0), QColor(31, 20, 10));
  EXPECT_EQ(dotted.pixelColor(1, 0), QColor(255, 255, 255));
  EXPECT_EQ(dotted.pixelColor(0, 1), QColor(255, 255, 255));
  QImage faded = image;
  ApplyBitmapEffect(faded, beFadeBlack);
  EXPECT_EQ(faded.pixelColor(0, 0), QColor(15, 10, 5));
  QImage canvas(4, 1, QImage::Format_RGB32);
  canvas.fill(Qt::white);
  // The rectangle covers columns 1 and 2, so columns 0 and 3 must stay white.
  ApplyEffectToRect(canvas, QRect(1, 0, 2, 1), beInvert);
  EXPECT_EQ(canvas.pixelColor(0, 0), QColor(Qt::white));
  EXPECT_EQ(canvas.pixelColor(1, 0), QColor(Qt::black));
  EXPECT_EQ(canvas.pixelColor(3, 0), QColor(Qt::white));
}
