// Pixel and position mapping, look-ahead, scrolling and the wheel of the editor control.
#include "EditorFixture.h"

using EditorCoreGeometry = TEditorTest;

TEST_F(EditorCoreGeometry, MetricsAreValidBeforeTheFirstPaint) {
  TTextEditor fresh;
  EXPECT_FALSE(fresh.ValidPaintState());
  EXPECT_EQ(fresh.CharAtPhysicalPixel(TPoint{500, 500}).Y, 0);
  EXPECT_TRUE(fresh.ValidPaintState());
  EXPECT_GT(fresh.CellSize().cx, 1);
}
