// tools/controlshot at 96 pixels per inch on the X display of ./test.sh, used as a new user would: the progress
// wheel before and after Start, the empty table dialog and the image size dialog.
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include "ControlShotRun.h"
#include "ControlsFixture.h"

namespace {
TColor Pixel(const QImage& AImage, int X, int Y) { return FromQColor(AImage.pixelColor(X, Y)); }

void ExpectNear(const QImage& AImage, int X, int Y, QColor AExpected, int ATolerance) {
  const QColor c = AImage.pixelColor(X, Y);
  EXPECT_NEAR(c.red(), AExpected.red(), ATolerance) << X << "," << Y;
  EXPECT_NEAR(c.green(), AExpected.green(), ATolerance) << X << "," << Y;
  EXPECT_NEAR(c.blue(), AExpected.blue(), ATolerance) << X << "," << Y;
}

class ProgressWheelShot : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip in SetUp keeps the test body from running, so without a display the tool is not
    // started.
    if (qgetenv("DISPLAY").isEmpty()) GTEST_SKIP() << "no X display (./test.sh provides one)";
  }
};

const QStringList Wheel = {"--control", "progress", "--size", "200x200", "--set", "Color=#FFFFFF",
                           "--set",     "AccentColor=#000080"};
}  // namespace

TEST_F(ProgressWheelShot, NewWheelShowsOnlyItsBackground) {
  const QImage image = RunControlShot(Wheel);
  // Stops the test before pixels are read from an image of another size, or from none at all.
  ASSERT_EQ(image.size(), QSize(200, 200));
  EXPECT_EQ(Pixel(image, 100, 100), 0xFFFFFFu);
  EXPECT_EQ(Pixel(image, 2, 2), 0xFFFFFFu);
}

TEST_F(ProgressWheelShot, RunningWheelShowsTheTenPercentBackdrop) {
  const QImage image = RunControlShot(Wheel + QStringList{"--set", "State=running", "--wait", "650"});
  ASSERT_EQ(image.size(), QSize(200, 200));
  // One tenth of the navy accent over white: red and green are 0.9 * 255 = 229.5, or 0xE6, and
  // blue is 229.5 + 0.1 * 128 = 242.3, or 0xF2. The wait lets the wheel finish growing first, and
  // the tolerance takes up rounding.
  ExpectNear(image, 100, 100, QColor(0xE6, 0xE6, 0xF2), 3);
  EXPECT_EQ(Pixel(image, 2, 2), 0xFFFFFFu);
}

TEST_F(ProgressWheelShot, EmptyCustomTableDialog) {
  const QImage image = RunControlShot({"--control", "tabledialog", "--set", "DialogType=custom"});
  ASSERT_EQ(image.size(), QSize(300, 100));
  EXPECT_EQ(Pixel(image, 5, 5), 0xFFFFFFu);
  // Rows 58 and 59 pin the edge exactly: the white area ends at 58 and the grey line is the row
  // right below it.
  EXPECT_EQ(Pixel(image, 5, 58), 0xFFFFFFu);
  EXPECT_EQ(Pixel(image, 5, 59), 0xDFDFDFu);
}

TEST_F(ProgressWheelShot, ImageSizeDialog) {
  const QImage image =
      RunControlShot({"--control", "imagesize", "--set", "Width=640", "--set", "Height=480", "--set", "Aspect=0"});
  ASSERT_EQ(image.size(), QSize(312, 173));
  EXPECT_EQ(Pixel(image, 5, 5), 0xFFFFFFu);
  EXPECT_EQ(Pixel(image, 5, 133), 0xDFDFDFu);
  // Below the line only the change of colour is checked, not a fixed value.
  EXPECT_NE(Pixel(image, 5, 150), 0xFFFFFFu);
}
