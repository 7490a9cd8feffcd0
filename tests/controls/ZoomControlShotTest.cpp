// tools/controlshot at 96 pixels per inch on the X display of ./test.sh, used as a new user would: the status-bar
// zoom slider at two levels.
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include "ControlShotRun.h"
#include "ControlsFixture.h"

namespace {
// How many pixels of the block x0 … x1, y0 … y1 (inclusive) differ from the colour.
int CountOther(const QImage& AImage, int X0, int X1, int Y0, int Y1, TColor AColor) {
  int n = 0;
  for (int y = Y0; y <= Y1; ++y)
    for (int x = X0; x <= X1; ++x) n += FromQColor(AImage.pixelColor(x, y)) != AColor;
  return n;
}

class ZoomControlShot : public ::testing::Test {
 protected:
  void SetUp() override {
    if (qgetenv("DISPLAY").isEmpty()) GTEST_SKIP() << "no X display (./test.sh provides one)";
  }
};

const TColor Magenta = 0xFF00FF;

QStringList Slider(const char* ALevel) {
  return {"--control", "zoom",       "--size", "289x40",          "--set", "ButtonSize=16", "--set",
          "ZoomMin=10", "--set",     "ZoomMax=500", "--set",      "Color=#FF00FF", "--set", QString("ZoomLevel=") + ALevel};
}
}  // namespace

TEST_F(ZoomControlShot, ThumbSitsInTheMiddleAtOneHundred) {
  const QImage image = RunControlShot(Slider("100"));
  ASSERT_EQ(image.size(), QSize(289, 40));
  EXPECT_GT(CountOther(image, 159, 173, 5, 15, Magenta), 100);
  EXPECT_EQ(CountOther(image, 213, 225, 5, 15, Magenta), 0);
  // The background outside all parts.
  EXPECT_EQ(FromQColor(image.pixelColor(100, 3)), Magenta);
}

TEST_F(ZoomControlShot, ThumbSitsAtThreeQuartersAtThreeHundred) {
  const QImage image = RunControlShot(Slider("300"));
  ASSERT_EQ(image.size(), QSize(289, 40));
  EXPECT_GT(CountOther(image, 212, 226, 5, 15, Magenta), 100);
  EXPECT_EQ(CountOther(image, 159, 173, 5, 15, Magenta), 0);
}

TEST_F(ZoomControlShot, ImageViewerFitsAWideImage) {
  QTemporaryDir dir;
  const QString png = dir.filePath("red.png");
  QImage red(400, 200, QImage::Format_RGB32);
  red.fill(QColor(255, 0, 0));
  ASSERT_TRUE(red.save(png, "PNG"));
  const QImage image = RunControlShot({"--control", "imageviewer", "--size", "200x200", "--set", "Image=" + png,
                                       "--set", "Color=#0000FF"});
  ASSERT_EQ(image.size(), QSize(200, 200));
  for (int y : {25, 175}) EXPECT_EQ(FromQColor(image.pixelColor(100, y)), 0xFF0000u) << y;  // blue
  for (int y : {51, 100, 148}) EXPECT_EQ(FromQColor(image.pixelColor(100, y)), 0x0000FFu) << y;  // red
}
