// The painted frame through tools/editorshot on the X display, with system colours off as a new user would set
// them: ruler, full blocks, the right-margin line and the bitmap and disabled effects.
#include <QRegularExpression>

#include "EditorShotScript.h"

namespace {
class EditorPaintShot : public EditorShotScript {
 protected:
  int Cx = 0, Cy = 0;
  // Runs the script after the colours: background #FFFFFF, text #008000, selection background #0000FF.
  void Paint(const QString& AScript) {
    const QString out = Run("set UseSystemColors false\nset BackgroundColor #FFFFFF\nset ForegroundColor #008000\n"
                            "set SelBackgroundColor #0000FF\n" + AScript + "\ndump\n");
    static const QRegularExpression cell(R"(cell (\d+),(\d+))");
    const auto m = cell.match(out);
    ASSERT_TRUE(m.hasMatch()) << out.toStdString();
    Cx = m.captured(1).toInt();
    Cy = m.captured(2).toInt();
    ASSERT_FALSE(Image.isNull());
  }
};
}  // namespace

TEST_F(EditorPaintShot, RulerBlocksAndRightLine) {
  Paint("text first\\nsecond\\n\u2588\u2588\u2588\u2588\u2588\nset RightLine true\nset RightLinePos 100\ncaret 0 0");
  ASSERT_GT(Cy, 0);
  EXPECT_EQ(Pixel(2, 5), 0x0000FFu);                                     // the caret line's ruler cell
  EXPECT_EQ(Pixel(2, 4 + Cy + Cy / 2), 0xFFFFFFu);                       // line 1's ruler cell
  EXPECT_EQ(Pixel(80 + 2 * Cx + Cx / 2, 4 + 2 * Cy + Cy / 2), 0x008000u);  // a full block's cell is solid
  EXPECT_EQ(Pixel(180, 100), 0xC0C0C0u);
  EXPECT_EQ(Pixel(300, 150), 0xFFFFFFu);
}

TEST_F(EditorPaintShot, Effects) {
  Paint("set BitmapEffect beInvert");
  EXPECT_EQ(Pixel(300, 150), 0x000000u);
  Paint("set BackgroundColor #1F140A\nset Enabled false");  // grey of (B 10, G 20, R 31)
  EXPECT_EQ(Pixel(300, 150), 0x141414u);
}

// The bookmark mark is written over the line number in the selection colours; other lines keep the ruler's.
TEST_F(EditorPaintShot, BookmarkMarkInTheRuler) {
  Paint("text a\\nb\\nc\ncaret 0 1\nbookmark 2\ncaret 0 0");
  bool markShown = false;
  for (int x = 0; x < 20; ++x) markShown |= Pixel(x, 4 + Cy + Cy / 2) == 0x0000FFu;
  EXPECT_TRUE(markShown);
  for (int x = 0; x < 20; ++x) EXPECT_NE(Pixel(x, 4 + 2 * Cy + Cy / 2), 0x0000FFu) << x;
}
