// tools/controlshot's colour bars, maps and swatch on the X display of ./test.sh, used as a user would.
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdlib>

#include "ControlsFixture.h"
#include "QBTestPaths.h"

namespace {
// Runs the controlshot tool as a separate process on a real X display and checks single pixels of
// the picture it saves. Shot returns the loaded image, or a null one if the tool does not finish
// in time, which the size check in each test then catches. The fixture skips the tests without a
// display. Pixels are read as #RRGGBB, so red is 0xFF0000 here.
QImage Shot(const QStringList& AArguments) {
  QTemporaryDir dir;
  const QString png = dir.filePath("shot.png");
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "xcb");
  // Keeps a locale forced on the test run from reaching the tool, whose arguments use decimal
  // points.
  env.remove("LC_ALL");
  p.setProcessEnvironment(env);
  p.start(QBBuildPath(QB_CONTROLSHOT), AArguments + QStringList{"-o", png});
  if (!p.waitForFinished(30000)) return QImage();
  EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  // The image is read into memory before the temporary folder is deleted on return.
  return QImage(png);
}

// #RRGGBB of a pixel, as the user reads it.
uint32_t Rgb(const QImage& AImage, int X, int Y) { return AImage.pixel(X, Y) & 0xFFFFFF; }

// Each channel within one step of the expected #RRGGBB.
bool Near(uint32_t A, uint32_t B) {
  // Comparing channel by channel keeps a difference in one from spilling into the next; the casts
  // to int allow negative differences.
  for (int shift : {0, 8, 16})
    if (std::abs(int((A >> shift) & 0xFF) - int((B >> shift) & 0xFF)) > 1) return false;
  return true;
}

class ColourSelectorsShot : public ::testing::Test {
 protected:
  void SetUp() override {
    if (qgetenv("DISPLAY").isEmpty()) GTEST_SKIP() << "no X display (./test.sh provides one)";
  }
};
}  // namespace

TEST_F(ColourSelectorsShot, ValueBar) {
  const QImage image = Shot({"--control", "valuebar", "--size", "101x20", "--set", "Hue=0", "--set", "Saturation=1",
                             "--set", "Value=0.5"});
  ASSERT_EQ(image.size(), QSize(101, 20));
  EXPECT_EQ(Rgb(image, 50, 10), 0xFFFFFFu);
  EXPECT_EQ(Rgb(image, 0, 10), 0x000000u);
  EXPECT_EQ(Rgb(image, 100, 10), 0xFF0000u);
  // Column 10 of 0 to 100 is value 0.1, and 0.1 * 255 = 25.5 may round to either neighbour.
  EXPECT_TRUE(Near(Rgb(image, 10, 10), 0x1A0000)) << std::hex << Rgb(image, 10, 10);
}

TEST_F(ColourSelectorsShot, SaturationValueMap) {
  const QImage image = Shot({"--control", "svmap", "--size", "101x101", "--set", "Hue=0", "--set", "Saturation=0.5",
                             "--set", "Value=0.5"});
  ASSERT_EQ(image.size(), QSize(101, 101));
  // Saturation and value of 0.5 put the cross at 50, 50. This point lies on its vertical line and
  // the next on its horizontal one.
  EXPECT_EQ(Rgb(image, 50, 10), 0xFFFFFFu);
  EXPECT_EQ(Rgb(image, 10, 50), 0xFFFFFFu);
  EXPECT_EQ(Rgb(image, 100, 100), 0xFF0000u);
  EXPECT_TRUE(Near(Rgb(image, 10, 10), 0x1A1717)) << std::hex << Rgb(image, 10, 10);
}

TEST_F(ColourSelectorsShot, Swatch) {
  const QImage image = Shot({"--control", "swatch", "--size", "120x40", "--set", "Color=#FF8000"});
  ASSERT_EQ(image.size(), QSize(120, 40));
  EXPECT_EQ(Rgb(image, 2, 2), 0xFF8000u);
  // The text: some pixels of the middle band are dark.
  int dark = 0;
  // The orange background has a grey level of about 151, well above the limit of 80, so it is not
  // counted as text.
  for (int x = 30; x < 90; ++x)
    for (int y = 12; y < 28; ++y)
      if (qGray(image.pixel(x, y)) < 80) ++dark;
  EXPECT_GT(dark, 10);
}
