// The painted frame through tools/editorshot on the X display: ruler, full blocks, the right-margin line and the
// bitmap and disabled effects, with system colours off.
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
struct TShot {
  QImage Image;
  int Cx = 0, Cy = 0;
};

TShot Shot(const QString& AScript) {
  TShot r;
  QTemporaryDir dir;
  const QString png = dir.filePath("shot.png");
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "xcb");
  env.remove("LC_ALL");
  p.setProcessEnvironment(env);
  p.start(QB_EDITORSHOT, {"--size", "400x200", "--script", "-", "-o", png});
  p.write(("set UseSystemColors false\nset BackgroundColor #FFFFFF\nset ForegroundColor #008000\n"
           "set SelBackgroundColor #0000FF\n" + AScript + "\ndump\n").toUtf8());
  p.closeWriteChannel();
  if (!p.waitForFinished(30000)) return r;
  EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  static const QRegularExpression cell(R"(cell (\d+),(\d+))");
  const auto m = cell.match(QString::fromUtf8(p.readAllStandardOutput()));
  if (m.hasMatch()) {
    r.Cx = m.captured(1).toInt();
    r.Cy = m.captured(2).toInt();
  }
  r.Image = QImage(png);
  return r;
}

QRgb Pixel(const TShot& S, int X, int Y) { return S.Image.pixel(X, Y) & 0xFFFFFF; }

class EditorPaintShot : public ::testing::Test {
 protected:
  void SetUp() override {
    if (qgetenv("DISPLAY").isEmpty()) GTEST_SKIP() << "no X display (./test.sh provides one)";
  }
};
}  // namespace

TEST_F(EditorPaintShot, RulerBlocksAndRightLine) {
  const TShot s = Shot("text first\\nsecond\\n\u2588\u2588\u2588\u2588\u2588\nset RightLine true\nset RightLinePos 100\ncaret 0 0");
  ASSERT_FALSE(s.Image.isNull());
  ASSERT_GT(s.Cy, 0);
  EXPECT_EQ(Pixel(s, 2, 5), 0x0000FFu);                          // the caret line's ruler cell
  EXPECT_EQ(Pixel(s, 2, 4 + s.Cy + s.Cy / 2), 0xFFFFFFu);       // line 1's ruler cell
  EXPECT_EQ(Pixel(s, 80 + 2 * s.Cx + s.Cx / 2, 4 + 2 * s.Cy + s.Cy / 2), 0x008000u);  // a full block
  EXPECT_EQ(Pixel(s, 180, 100), 0xC0C0C0u);
  EXPECT_EQ(Pixel(s, 300, 150), 0xFFFFFFu);
}

TEST_F(EditorPaintShot, Effects) {
  EXPECT_EQ(Pixel(Shot("set BitmapEffect beInvert"), 300, 150), 0x000000u);
  EXPECT_EQ(Pixel(Shot("set BackgroundColor #1F140A\nset Enabled false"), 300, 150), 0x141414u);
}
