// The console status bar's caret texts: the caret, a selection within a line, one over several lines.
#include <gtest/gtest.h>

#include "EditorStatusText.h"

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
}

}  // namespace
