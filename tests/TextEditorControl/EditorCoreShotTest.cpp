// tools/editorshot on the X display of ./test.sh, used as a user would: a script on standard input, PNG shots.
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "EditorFixture.h"
#include "QBTestPaths.h"

namespace {
// Runs the screenshot program as a child process, feeds it a script and checks the picture and the
// text it returns. A test reads positions from the dump output, since the cell size is known only
// to the child; its script must therefore contain a dump before coordinates can be worked out. A
// run that times out returns the default values, so tests check the image or the cell size before
// reading pixels. Without an X display the tests are skipped.
struct TShotRun {
  QString Output;
  QImage Image;
  // These values remain when no dump line was found; -1 cannot come from a dump, as the pattern
  // accepts digits alone.
  int Cx = 0, Cy = 0, ScrollY = -1;
};

// Runs the driver with the script; the dump lines give the cell size and scroll position of the last dump.
TShotRun RunEditorShot(const QString& AScript, const QString& ASize = "400x200") {
  TShotRun r;
  // Deleted with its contents on return, so the picture has to be loaded into memory before that.
  QTemporaryDir dir;
  const QString png = dir.filePath("shot.png");
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "xcb");
  env.remove("LC_ALL");
  p.setProcessEnvironment(env);
  p.start(QBBuildPath(QB_EDITORSHOT), {"--size", ASize, "--script", "-", "-o", png});
  p.write(AScript.toUtf8());
  // Signals the end of the script; a program reading standard input to its end would otherwise
  // wait until the timeout.
  p.closeWriteChannel();
  if (!p.waitForFinished(30000)) return r;
  r.Output = QString::fromUtf8(p.readAllStandardOutput());
  EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  static const QRegularExpression dump(R"(dump caret \d+,\d+ anchor \d+,\d+ scroll \d+,(\d+) zoom \d+ lines \d+ cell (\d+),(\d+))");
  // Later matches overwrite earlier ones, so the last dump counts.
  for (auto it = dump.globalMatch(r.Output); it.hasNext();) {
    const auto m = it.next();
    r.ScrollY = m.captured(1).toInt();
    r.Cx = m.captured(2).toInt();
    r.Cy = m.captured(3).toInt();
  }
  r.Image = QImage(png);
  return r;
}

// Drops the alpha byte so that a pixel compares directly with a 0xRRGGBB value.
QRgb Pixel(const QImage& AImage, int X, int Y) { return AImage.pixel(X, Y) & 0xFFFFFF; }

class EditorCoreShot : public ::testing::Test {
 protected:
  void SetUp() override {
    if (qgetenv("DISPLAY").isEmpty()) GTEST_SKIP() << "no X display (./test.sh provides one)";
  }
};
}  // namespace

TEST_F(EditorCoreShot, BackgroundInTheChosenColour) {
  const TShotRun r = RunEditorShot("set UseSystemColors false\nset BackgroundColor #FFEEDD\n");
  // Also stops a failed run here, because a null image has no size.
  ASSERT_EQ(r.Image.size(), QSize(400, 200));
  EXPECT_EQ(Pixel(r.Image, 200, 100), 0xFFEEDDu);
  EXPECT_EQ(Pixel(r.Image, 2, 2), 0xFFEEDDu);
}

TEST_F(EditorCoreShot, FocusedCaretInTheTextColour) {
  const TShotRun before = RunEditorShot("set UseSystemColors false\nset ForegroundColor #102030\nfocus\ndump\n");
  ASSERT_FALSE(before.Image.isNull());
  ASSERT_GT(before.Cy, 0);
  // The middle of the first text line: with a cell 16 high, 4 + 8 = 12.
  const int y = 4 + before.Cy / 2;
  EXPECT_EQ(Pixel(before.Image, 80, y), 0x102030u);
  EXPECT_EQ(Pixel(before.Image, 80 + 3 * before.Cx, y), 0xFFFFFFu);
  const TShotRun after =
      RunEditorShot("set UseSystemColors false\nset ForegroundColor #102030\nfocus\ncaret 3 0\ndump\n");
  // The two pixels have changed roles: the caret colour is now three cells to the right, and
  // column 0 shows the background.
  EXPECT_EQ(Pixel(after.Image, 80 + 3 * after.Cx, y), 0x102030u);
  EXPECT_EQ(Pixel(after.Image, 80, y), 0xFFFFFFu);
}

TEST_F(EditorCoreShot, OneWheelStepScrollsThreeLines) {
  QString text;
  // The script receives a backslash and an n, not a line break, so the fifty lines stay within one
  // script command.
  for (int i = 1; i <= 50; ++i) text += QString("line %1\\n").arg(i);
  const TShotRun r = RunEditorShot("text " + text + "\ncaret 0 0\nwheel -120\ndump\n");
  ASSERT_GT(r.Cy, 0);
  EXPECT_EQ(r.ScrollY, 3 * r.Cy) << r.Output.toStdString();
}
