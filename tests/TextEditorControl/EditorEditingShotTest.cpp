// Embedded pictures and the clipboard through tools/editorshot on the X display, driven as a user would.
#include "EditorShotScript.h"

// The suite keeps its own name: its tests run one at a time on the X display (*Shot).
class EditorEditingShot : public EditorShotScript {};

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
