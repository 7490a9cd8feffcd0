// tools/controlshot on the X display of ./test.sh, used as a user would: options in, a PNG of the control out.
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include "ControlsFixture.h"
#include "Zux.h"
#include "QBTestPaths.h"

namespace {
// Runs the tool as a process of its own and loads the PNG it wrote. After 30 seconds without an
// end, or without a readable file, the image is null; its size is then 0 x 0, which the size
// assertion of each caller catches.
QImage RunControlShot(const QStringList& AArguments) {
  // The directory and the PNG are removed on return, after QImage has read the file into memory.
  QTemporaryDir dir;
  const QString png = dir.filePath("shot.png");
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // Names the X platform outright, as an inherited setting such as offscreen would bypass the
  // display.
  env.insert("QT_QPA_PLATFORM", "xcb");
  // An inherited LC_ALL would override the other locale variables in the child.
  env.remove("LC_ALL");
  p.setProcessEnvironment(env);
  p.start(QBBuildPath(QB_CONTROLSHOT), AArguments + QStringList{"-o", png});
  if (!p.waitForFinished(30000)) return QImage();
  EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  return QImage(png);
}

TColor Pixel(const QImage& AImage, int X, int Y) { return FromQColor(AImage.pixelColor(X, Y)); }

class UxPanelsShot : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip in SetUp also keeps the test body from running.
    if (qgetenv("DISPLAY").isEmpty()) GTEST_SKIP() << "no X display (./test.sh provides one)";
  }
};
}  // namespace

TEST_F(UxPanelsShot, UnfocusedPanelShowsTheInactiveFrame) {
  const QImage image =
      RunControlShot({"--control", "uxpanel", "--size", "200x150", "--set", "Color=#FFFFFF", "--set", "Caption=Variables"});
  ASSERT_EQ(image.size(), QSize(200, 150));
  const TColor inactive = TUx::CurrentTheme().InactiveCaptionColor;
  // The frame is two pixels wide: columns 0 and 1 have its colour, column 2 is already the panel's
  // white, and row 149 is the last of 150.
  EXPECT_EQ(Pixel(image, 0, 140), inactive);
  EXPECT_EQ(Pixel(image, 1, 140), inactive);
  EXPECT_EQ(Pixel(image, 100, 149), inactive);
  EXPECT_EQ(Pixel(image, 2, 140), 0xFFFFFFu);
  EXPECT_EQ(Pixel(image, 100, 100), 0xFFFFFFu);
}

TEST_F(UxPanelsShot, FocusedPanelShowsTheActiveFrame) {
  const QImage image = RunControlShot({"--control", "uxpanel", "--size", "200x150", "--focus"});
  ASSERT_EQ(image.size(), QSize(200, 150));
  EXPECT_EQ(Pixel(image, 0, 140), TUx::CurrentTheme().ActiveCaptionColor);
}

TEST_F(UxPanelsShot, ButtonInTheInactiveCaptionColour) {
  const QImage image = RunControlShot({"--control", "uxbutton", "--size", "100x30", "--set", "Caption=OK"});
  ASSERT_EQ(image.size(), QSize(100, 30));
  EXPECT_EQ(Pixel(image, 2, 2), TUx::CurrentTheme().InactiveCaptionColor);
}

TEST_F(UxPanelsShot, TaskDialogShowsItsButtons) {
  const QImage image = RunControlShot({"--control", "taskdialog", "--size", "400x160", "--set", "Title=Question",
                                       "--set", "Buttons=yes,no", "--set", "Icon=warning"});
  ASSERT_EQ(image.size(), QSize(400, 160));
  EXPECT_NE(Pixel(image, 10, 10), Pixel(image, 10, 150));  // content on the window colour above the button row
}
