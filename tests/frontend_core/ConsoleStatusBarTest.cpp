// The console status bar's texts: the caret, a selection within a line, one over several lines; the zoom's
// rounding.
#include <gtest/gtest.h>

#include "ConsoleStatus.h"

namespace {

TEST(ConsoleStatusBarTest, CaretAndSelectionTexts) {
  const struct {
    TPoint Caret, Anchor;
    int32_t SelStart, SelLength;
    const char* Text;
  } cases[] = {
      {{0, 0}, {0, 0}, 0, 0, "Line: 1  Col: 1  Chr: 1"},
      {{0, 1}, {0, 1}, 5, 0, "Line: 2  Col: 1  Chr: 6"},            // after a first line of 5 characters
      {{5, 3}, {2, 3}, 14, 3, "Line: 4  Cols: 3–6  Len: 3"},        // characters 3 to 5 of line 4
      {{2, 3}, {5, 3}, 14, 3, "Line: 4  Cols: 3–6  Len: 3"},        // the other way
      {{1, 1}, {4, 6}, 7, 40, "Lines: 2–7  Len: 40"},                // from line 7 up to line 2
  };
  for (const auto& c : cases)
    EXPECT_EQ(Utf16ToUtf8(CaretPositionText(c.Caret, c.Anchor, c.SelStart, c.SelLength)), c.Text);
  EXPECT_EQ(OverwriteStatusText(true), u"OVER");
  EXPECT_EQ(OverwriteStatusText(false), u"INS");
}

TEST(ConsoleStatusBarTest, TheZoomRoundsHalvesToEven) {
  EXPECT_EQ(ZoomOfLevel(150.0), 150);
  EXPECT_EQ(ZoomOfLevel(150.5), 150);
  EXPECT_EQ(ZoomOfLevel(151.5), 152);
  EXPECT_EQ(ZoomOfLevel(99.4), 99);
}

}  // namespace
