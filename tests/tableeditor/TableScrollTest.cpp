// The table editor's scroll rules: clamping, the bars' range and page, the scroll codes and the wheels.
#include <gtest/gtest.h>

#include "TableScroll.h"

TEST(TableScroll, PositionsAreClampedIntoTheRange) {
  EXPECT_EQ(ClampScrollPos(-5, 1000, 300), 0);
  EXPECT_EQ(ClampScrollPos(500, 1000, 300), 500);
  EXPECT_EQ(ClampScrollPos(900, 1000, 300), 700);
  EXPECT_EQ(ClampScrollPos(50, 200, 300), 0);  // the content fits
  EXPECT_EQ(ClampScrollPos(int64_t(1) << 40, INT32_MAX, 10), INT32_MAX - 10);
}

TEST(TableScroll, BarKeepsTheCurrentPositionRepresentable) {
  const TScrollBarState s = ScrollBarState(3305, 283, 0);
  EXPECT_EQ(s.Max, 3304);
  EXPECT_EQ(s.Page, 283);
  EXPECT_TRUE(s.Visible());
  EXPECT_FALSE(ScrollBarState(200, 283, 0).Visible());
  // Scrolled beyond a table that shrank: the range reaches the position.
  const TScrollBarState beyond = ScrollBarState(200, 283, 900);
  EXPECT_EQ(beyond.Max, 283 + 900 - 1);
  EXPECT_TRUE(beyond.Visible());
  EXPECT_EQ(ScrollBarState(INT32_MAX, 100, INT32_MAX - 100).Max, INT32_MAX - 1);
}

TEST(TableScroll, ScrollCodes) {
  struct TCase {
    int32_t Code;
    std::optional<int64_t> Target;
  };
  // Position 500, line step 33, client 300, extent 3305, track position 1234.
  for (const TCase& c : {TCase{SB_LINEUP, 467}, TCase{SB_LINEDOWN, 533}, TCase{SB_PAGEUP, 200},
                         TCase{SB_PAGEDOWN, 800}, TCase{SB_THUMBTRACK, 1234}, TCase{SB_TOP, 0},
                         TCase{SB_BOTTOM, 3005}, TCase{SB_THUMBPOSITION, std::nullopt},
                         TCase{SB_ENDSCROLL, std::nullopt}, TCase{42, std::nullopt}})
    EXPECT_EQ(ScrollCodeTarget(c.Code, 500, 33, 300, 3305, 1234), c.Target) << c.Code;
  // Bottom on content smaller than the client is a negative target, which the clamp turns into 0.
  EXPECT_EQ(ClampScrollPos(*ScrollCodeTarget(SB_BOTTOM, 0, 33, 300, 100, 0), 100, 300), 0);
}

TEST(TableScroll, VerticalWheel) {
  // Three lines of half a 32-pixel row per notch: 48 pixels; away from the user scrolls towards row 0.
  EXPECT_EQ(VertWheelTarget(100, 120, false, 3, 32, 300), 52);
  EXPECT_EQ(VertWheelTarget(100, -120, false, 3, 32, 300), 148);
  EXPECT_EQ(VertWheelTarget(1000, 120, false, -1, 32, 300), 700);  // a page per notch
  EXPECT_EQ(VertWheelTarget(100, 120, false, -2, 32, 300), std::nullopt);
  EXPECT_EQ(VertWheelTarget(100, 120, false, 0, 32, 300), 100);
  EXPECT_EQ(VertWheelTarget(100, -120, true, 3, 32, 300), 101);  // Shift: one pixel a message
  EXPECT_EQ(VertWheelTarget(100, 1, true, 3, 32, 300), 99);
  // Exact halves round to the even neighbour (one line of half a 2-pixel row per notch).
  EXPECT_EQ(VertWheelTarget(100, 60, false, 1, 2, 300), 100);   // 0.5 → 0
  EXPECT_EQ(VertWheelTarget(100, 180, false, 1, 2, 300), 98);   // 1.5 → 2
  EXPECT_EQ(VertWheelTarget(100, -300, false, 1, 2, 300), 102);  // −2.5 → −2
}

TEST(TableScroll, HorizontalWheel) {
  EXPECT_EQ(HorzWheelTarget(100, 120, false, 100), 120);  // a fifth of the cell width to the right
  EXPECT_EQ(HorzWheelTarget(100, -120, false, 100), 80);
  EXPECT_EQ(HorzWheelTarget(100, -5, true, 100), 99);
  EXPECT_EQ(HorzWheelTarget(100, 30, false, 10), 100);  // 2 × 30 / 120 = 0.5 → 0
}
