// The selection rules without a window: the ranges a move repaints, scrolling into view, select-all, rows and
// columns, reading order and scroll mode.
#include <gtest/gtest.h>

#include "TableSelection.h"

// Ranges are compared as an ordered vector, so the same rectangles in a different order would
// fail.
TEST(TableSelection, RangesAMoveRepaints) {
  struct TCase {
    const char* Name;
    TPoint P, S, Q, NewAnchor;
    std::vector<TRect> Ranges;
  };
  // Rectangles are left, top, right, bottom with both ends included. A selection growing from
  // columns 0 to 2 and rows 0 to 2 to columns 0 to 4 and rows 0 to 3 gives the new columns 3 to 4
  // over rows 0 to 3, then the new row 3 over columns 0 to 4; the corner is in both. A selection
  // of a single cell adds no rectangle.
  const TCase cases[] = {
      {"one cell before and after", {1, 1}, {1, 1}, {4, 4}, {4, 4}, {}},
      {"along the row, away from the anchor", {1, 1}, {1, 1}, {3, 1}, {1, 1}, {{2, 1, 3, 1}}},
      {"along the row, back towards it", {4, 2}, {1, 2}, {2, 2}, {1, 2}, {{3, 2, 4, 2}}},
      {"along the row, across it", {3, 2}, {2, 2}, {0, 2}, {2, 2}, {{0, 2, 3, 2}}},
      {"along the column, over the anchor's columns", {3, 1}, {1, 1}, {3, 4}, {1, 1}, {{1, 2, 3, 4}}},
      {"both directions: columns, then rows", {2, 2}, {0, 0}, {4, 3}, {0, 0}, {{3, 0, 4, 3}, {0, 3, 4, 3}}},
      {"the anchor moved: old range, then new", {2, 2}, {0, 0}, {5, 5}, {5, 5}, {{0, 0, 2, 2}}},
      {"a new anchor with a range", {1, 1}, {1, 1}, {0, 0}, {3, 3}, {{0, 0, 3, 3}}},
  };
  for (const TCase& c : cases) EXPECT_EQ(MoveInvalidRanges(c.P, c.S, c.Q, c.NewAnchor), c.Ranges) << c.Name;
}

TEST(TableSelection, IntoViewTargets) {
  // The edge lies 100 beyond the client size of 400, so the scroll position 30 grows to 130. An
  // edge exactly at the limit needs no scrolling.
  EXPECT_EQ(FarEdgeTarget(500, 400, 30), 130);
  EXPECT_EQ(FarEdgeTarget(400, 400, 30), std::nullopt);
  // A near edge at -20 is hidden by 20, so position 130 drops to 110.
  EXPECT_EQ(NearEdgeTarget(-20, 130), 110);
  EXPECT_EQ(NearEdgeTarget(0, 130), std::nullopt);
}

TEST(TableSelection, SelectAllAndItsRestore) {
  TSelectionState s;
  s.ActiveCell = TPoint{2, 1};
  s.SelAnchor = TPoint{1, 1};
  // With 5 columns and 4 rows, the first move goes to the last cell (4, 3) and the second to (0,
  // 0).
  EXPECT_EQ(SelectAllMoves(s, 5, 4),
            (std::array<TSelectionMove, 2>{TSelectionMove{{4, 3}, false, false}, TSelectionMove{{0, 0}, true, false}}));
  s.SelectedAll = true;
  s.OldActiveCell = TPoint{2, 1};
  s.OldSelAnchor = TPoint{1, 1};
  // Once everything is selected, the same call gives the way back: first the old anchor, then the
  // old active cell with the flag set. The order matters, since the two cells have different
  // roles.
  EXPECT_EQ(SelectAllMoves(s, 5, 4),
            (std::array<TSelectionMove, 2>{TSelectionMove{{1, 1}, false, false}, TSelectionMove{{2, 1}, true, false}}));
  // The first move goes to the far end, row 5 of 6, and the second comes back to row 0, as with
  // select-all.
  EXPECT_EQ(SelectColumnMoves(3, 6)[0].Cell, (TPoint{3, 5}));
  EXPECT_EQ(SelectColumnMoves(3, 6)[1], (TSelectionMove{{3, 0}, true, false}));
  EXPECT_EQ(SelectRowMoves(2, 7)[0].Cell, (TPoint{6, 2}));
  EXPECT_EQ(SelectRowMoves(2, 7)[1], (TSelectionMove{{0, 2}, true, false}));
}

TEST(TableSelection, ReadingOrder) {
  EXPECT_EQ(GetNextCell(TPoint{1, 0}, 3, 2), (TPoint{2, 0}));
  EXPECT_EQ(GetNextCell(TPoint{2, 0}, 3, 2), (TPoint{0, 1}));
  // The last cell has no successor and is returned itself.
  EXPECT_EQ(GetNextCell(TPoint{2, 1}, 3, 2), (TPoint{2, 1}));
  // Going back past column 0 needs just the width, 3, to land on column 2 of the row above.
  EXPECT_EQ(GetPrevCell(TPoint{0, 1}, 3), (TPoint{2, 0}));
  EXPECT_EQ(GetPrevCell(TPoint{0, 0}, 3), (TPoint{0, 0}));
  // Each coordinate is limited on its own: -1 becomes 0, and 9 becomes 2.
  EXPECT_EQ(ClampCell(TPoint{-1, 9}, 3, 3), (TPoint{0, 2}));
}

TEST(TableSelection, ScrollMode) {
  // Alt differs from Scroll Lock, and Shift always means selection.
  EXPECT_FALSE(TableScrollModeHolds(false, false, false));
  EXPECT_TRUE(TableScrollModeHolds(true, false, false));
  EXPECT_TRUE(TableScrollModeHolds(false, true, false));
  EXPECT_FALSE(TableScrollModeHolds(true, true, false));
  EXPECT_FALSE(TableScrollModeHolds(false, true, true));
  EXPECT_FALSE(TableScrollModeHolds(true, false, true));
}
