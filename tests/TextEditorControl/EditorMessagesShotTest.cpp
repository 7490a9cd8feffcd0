// Edit-control messages sent through tools/editorshot on the X display, tried as a new user would.
#include <QFile>
#include <QRegularExpression>

#include "EditorShotScript.h"

class EditorMessagesShot : public EditorShotScript {};

TEST_F(EditorMessagesShot, BackgroundMessagePaintsTheNewColour) {
  // The system colours are on by default: the answer is the system window colour, then the colour set.
  const QString out = Run("text abc\nmsg 1091 0 65280\nmsg 1091 0 65280\n");
  EXPECT_EQ(out, "result 16777215\nresult 65280\n");
  ASSERT_FALSE(Image.isNull());
  EXPECT_EQ(Pixel(200, 100), 0x00FF00u);
}

TEST_F(EditorMessagesShot, ZoomMessageReachesTheView) {
  const QString out = Run("text abc\nmsg 1249 3 2\nmsg 1249 0 0\ndump\n");
  EXPECT_TRUE(out.startsWith("result 1\nresult 0\ndump ")) << out.toStdString();
  EXPECT_TRUE(out.contains(" zoom 150 ")) << out.toStdString();
}

TEST_F(EditorMessagesShot, PrintWritesAOnePagePdf) {
  const QString pdf = Dir.filePath("one.pdf");
  Run("text one line\nprint " + pdf + "\n");
  QFile f(pdf);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray data = f.readAll();
  EXPECT_TRUE(data.startsWith("%PDF-"));
  static const QRegularExpression page(R"(/Type\s*/Page(?!s))");
  EXPECT_EQ(QString::fromLatin1(data).count(page), 1);
}
