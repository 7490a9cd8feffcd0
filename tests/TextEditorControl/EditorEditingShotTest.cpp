// Embedded pictures and the clipboard through tools/editorshot on the X display, driven as a user would.
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
class EditorEditingShot : public ::testing::Test {
 protected:
  void SetUp() override {
    if (qgetenv("DISPLAY").isEmpty()) GTEST_SKIP() << "no X display (./test.sh provides one)";
  }
  QTemporaryDir Dir;
  // Runs the script; the shot in Image, standard output returned.
  QString Run(const QString& AScript) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.remove("LC_ALL");
    p.setProcessEnvironment(env);
    p.start(QB_EDITORSHOT, {"--size", "400x200", "--script", "-", "-o", Dir.filePath("shot.png")});
    p.write(AScript.toUtf8());
    p.closeWriteChannel();
    if (!p.waitForFinished(30000)) return QString();
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    Image = QImage(Dir.filePath("shot.png"));
    return QString::fromUtf8(p.readAllStandardOutput());
  }
  QRgb Pixel(int X, int Y) { return Image.pixel(X, Y) & 0xFFFFFF; }
  QImage Image;
};
}  // namespace

TEST_F(EditorEditingShot, APictureSitsAtTheTextsLeftEdgeOnItsOwnLine) {
  QImage red(50, 40, QImage::Format_RGB32);
  red.fill(Qt::red);
  const QString file = Dir.filePath("red.png");
  ASSERT_TRUE(red.save(file));
  Run("text a\\nb\npicture " + file + " 0\n");
  ASSERT_FALSE(Image.isNull());
  EXPECT_EQ(Pixel(107, 24), 0xFF0000u);
  EXPECT_NE(Pixel(135, 24), 0xFF0000u);
  EXPECT_NE(Pixel(80, 2), 0xFF0000u);  // above and left of it: the margins
}

TEST_F(EditorEditingShot, CopyPasteAndBookmarksShowInTheHistory) {
  const QString out = Run("text word\ncaret 0 0\nkey Shift+End\ncopy\nkey End\npaste\nbookmark 3\nundo\n");
  EXPECT_EQ(out, "Document created\nPasted from clipboard\nBookmark added\n");
}
