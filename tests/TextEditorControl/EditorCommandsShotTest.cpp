// Editor commands and the dialogs through tools/editorshot on the X display, tried as a new user would.
#include <QRegularExpression>

#include "EditorShotScript.h"

class EditorCommandsShot : public EditorShotScript {};

TEST_F(EditorCommandsShot, FindingBlanksMarksTheirCells) {
  const QString out = Run("text x  x\ncommand 124 \" \"\ndump\n");
  EXPECT_TRUE(out.startsWith("result 2\n")) << out.toStdString();
  static const QRegularExpression cell(R"(cell (\d+),(\d+))");
  const auto m = cell.match(out);
  ASSERT_TRUE(m.hasMatch()) << out.toStdString();
  const int cx = m.captured(1).toInt(), cy = m.captured(2).toInt();
  ASSERT_FALSE(Image.isNull());
  // Cell 1 of line 0: the margins are 80 on the left and 4 on top.
  EXPECT_EQ(Pixel(80 + cx + cx / 2, 4 + cy / 2), 0xFFFF00u);
  EXPECT_NE(Pixel(80 + cx / 2, 4 + cy / 2), 0xFFFF00u);
}

TEST_F(EditorCommandsShot, DialogsKeepTheirLayout) {
  const QString ruler = Dir.filePath("ruler.png"), box = Dir.filePath("box.png");
  Run("dialog ruler " + ruler + "\ndialog textinput \"Input\" \"Please enter a value:\" " + box + "\n");
  const QImage r(ruler);
  EXPECT_EQ(r.size(), QSize(395, 280));
  const QImage b(box);
  ASSERT_FALSE(b.isNull());
  EXPECT_EQ(b.width(), 400);
  EXPECT_EQ(b.pixel(2, 2) & 0xFFFFFF, 0xFFFFFFu);
  int y = 2;
  while (y < b.height() && (b.pixel(2, y) & 0xFFFFFF) == 0xFFFFFF) ++y;
  ASSERT_LT(y, b.height());
  EXPECT_EQ(b.pixel(2, y) & 0xFFFFFF, 0xDFDFDFu);
  EXPECT_GT(y, 40);
}
