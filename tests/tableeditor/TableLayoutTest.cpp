// The table editor's pixel grid: metrics from the styles, extents, rectangles, hit tests and the visible range.
#include <gtest/gtest.h>

#include <limits>

#include "TableLayout.h"

namespace {
// A table with its layout, already bound and measured. The layout is bound to the address of the
// Table member beside it, so the pair must not be copied or moved. A test that changes a style
// afterwards has to call UpdateFromStyle again.
struct TLaidOut {
  TQBTable Table;
  TTableLayout Layout;
  TLaidOut(int32_t W, int32_t H, TQBAttributes AStyle = {}) {
    Table.SetSize(W, H);
    Table.SetStyle(AStyle);
    Layout.Bind(&Table);
    Layout.UpdateFromStyle();
  }
  std::vector<int64_t> Lefts() const {
    std::vector<int64_t> r;
    for (int32_t i = 0; i < Layout.ColCount(); ++i) r.push_back(Layout.ColLeft(i));
    return r;
  }
  std::vector<int32_t> Widths() const {
    std::vector<int32_t> r;
    for (int32_t i = 0; i < Layout.ColCount(); ++i) r.push_back(Layout.ColWidth(i));
    return r;
  }
};
constexpr TPoint kOrigin{0, 0};
}  // namespace

TEST(TableLayout, DefaultsWithoutStyleKeys) {
  const TLaidOut t(3, 2);
  EXPECT_EQ(t.Layout.BorderWidth(), 3);
  EXPECT_EQ(t.Layout.HorGridWidth(), 1);
  EXPECT_EQ(t.Layout.VertGridWidth(), 1);
  // A column starts one pitch, width plus grid line, after the one before: 3, 3 + 101 = 104, 104 +
  // 101 = 205. Grid lines lie only between cells and the border on both sides, so the extents are
  // 3 + 300 + 2 + 3 = 308 and 3 + 64 + 1 + 3 = 71.
  EXPECT_EQ(t.Lefts(), (std::vector<int64_t>{3, 104, 205}));
  EXPECT_EQ(t.Layout.TotalHorizontalExtent(), 308);
  EXPECT_EQ(t.Layout.TotalVerticalExtent(), 71);
  const TLaidOut one(1, 1);
  EXPECT_EQ(one.Layout.TotalHorizontalExtent(), 106);
  EXPECT_EQ(one.Layout.TotalVerticalExtent(), 38);
}

TEST(TableLayout, BeforeTheFirstUpdateOneColumnAtZero) {
  TTableLayout l;
  EXPECT_EQ(l.ColCount(), 1);
  EXPECT_EQ(l.ColLeft(0), 0);
  EXPECT_EQ(l.ColWidth(0), 100);
  EXPECT_EQ(l.BorderWidth(), 0);
  EXPECT_EQ(l.TotalHorizontalExtent(), 100);
}

TEST(TableLayout, UnusableValuesTakeTheirDefaults) {
  // Each value is unusable in its own way: a negative number, a height of 1, a word, a fraction
  // and a leading blank. An explicit plus sign, as in +50 below, is accepted.
  const TLaidOut t(2, 1, {u"table-border-width", u"-2", u"cell-height", u"1", u"cell-width", u"abc",
                          u"horizontal-grid-width", u"1.5", u"vertical-grid-width", u" 2"});
  EXPECT_EQ(t.Layout.BorderWidth(), 3);
  EXPECT_EQ(t.Layout.CellHeight(), 32);
  EXPECT_EQ(t.Layout.CellWidth(), 100);
  EXPECT_EQ(t.Layout.VertGridWidth(), 1);
  EXPECT_EQ(t.Layout.TotalHorizontalExtent(), 207);
  EXPECT_EQ(t.Layout.TotalVerticalExtent(), 38);
  // Zero is a usable border and grid width; names ignore letter case.
  const TLaidOut z(2, 2, {u"TABLE-border-width", u"0", u"Vertical-Grid-Width", u"0", u"cell-width", u"+50"});
  EXPECT_EQ(z.Lefts(), (std::vector<int64_t>{0, 50}));
  EXPECT_EQ(z.Layout.TotalHorizontalExtent(), 100);
}

TEST(TableLayout, ColumnWidthsComeFromRowZeroOnly) {
  TLaidOut t(3, 2, {u"cell-width", u"60"});
  t.Table.SetCellStyle(TPoint{1, 1}, TQBAttributes{u"column-width", u"500"});  // row 1 never counts
  t.Table.SetCellStyle(TPoint{2, 0}, TQBAttributes{u"column-width", u"80"});
  t.Table.SetCellStyle(TPoint{0, 0}, TQBAttributes{u"column-width", u"1"});  // below 2: the cell width
  t.Layout.UpdateFromStyle();
  EXPECT_EQ(t.Widths(), (std::vector<int32_t>{60, 60, 80}));
  // Each left edge adds the width before it and one grid line: 3 + 60 + 1 = 64, 64 + 60 + 1 = 125.
  EXPECT_EQ(t.Lefts(), (std::vector<int64_t>{3, 64, 125}));
  // In the table style it reaches every column without its own; a column layer reaches its columns.
  t.Table.SetStyle(TQBAttributes{u"column-width", u"40"});
  t.Table.SetOddCols(TQBAttributes{u"column-width", u"30"});
  t.Layout.UpdateFromStyle();
  // The new table style replaced the old list, so the cell width is back at 100. Column 0 falls to
  // that and not to the table's 40, because its own value of 1 hides the 40 before it is found
  // unusable. Column 1 is odd and takes 30 from its layer, and column 2 keeps its own 80.
  EXPECT_EQ(t.Widths(), (std::vector<int32_t>{100, 30, 80}));  // (0, 0) keeps its own unusable width
}

TEST(TableLayout, CellRectangles) {
  const TLaidOut t(3, 2);
  // Right and Bottom are left + width and top + height, one past the last pixel of the cell: 104 +
  // 100 = 204 and 36 + 32 = 68. The scroll position is subtracted from all four edges.
  EXPECT_EQ(t.Layout.CellRect(TPoint{1, 1}, kOrigin), (TRect{104, 36, 204, 68}));
  EXPECT_EQ(t.Layout.CellRect(TPoint{1, 1}, TPoint{10, 20}), (TRect{94, 16, 194, 48}));
  // Any row lies on the raster.
  EXPECT_EQ(t.Layout.CellRect(TPoint{0, 5}, kOrigin), (TRect{3, 168, 103, 200}));
  EXPECT_EQ(t.Layout.TableRect(kOrigin), (TRect{3, 3, 305, 68}));
}

TEST(TableLayout, CellUnderAPoint) {
  const TLaidOut t(3, 2);
  struct TCase {
    int32_t X, Y;
    TPoint Cell;
  };
  // A grid line belongs to the cell before it, so (103, 35) is still cell (0, 0). Points on the
  // border or outside the table go to the nearest cell; whether a point is inside at all is for
  // CellHitTest to say.
  for (const TCase& c : {TCase{104, 36, {1, 1}}, TCase{103, 35, {0, 0}}, TCase{0, 0, {0, 0}},
                         TCase{1000, 1000, {2, 1}}, TCase{-50, -50, {0, 0}}, TCase{204, 68, {1, 1}}})
    EXPECT_EQ(t.Layout.CellAt(c.X, c.Y, kOrigin), c.Cell) << c.X << "," << c.Y;
  EXPECT_EQ(t.Layout.CellAt(0, 0, TPoint{104, 36}), (TPoint{1, 1}));
}

TEST(TableLayout, HitTestBoundsAreInclusive) {
  const TLaidOut t(3, 2);
  struct TCase {
    int32_t X, Y;
    bool Inside;
  };
  // The limits are the edges of TableRect, 3 to 305 and 3 to 68, and both ends count as inside.
  // The outer border does not.
  for (const TCase& c : {TCase{2, 10, false}, TCase{3, 10, true}, TCase{305, 10, true}, TCase{306, 10, false},
                         TCase{50, 2, false}, TCase{50, 3, true}, TCase{50, 68, true}, TCase{50, 69, false}})
    EXPECT_EQ(t.Layout.CellHitTest(c.X, c.Y, kOrigin), c.Inside) << c.X << "," << c.Y;
}

TEST(TableLayout, VisibleRange) {
  const TLaidOut t(3, 50);
  // (100 - 3) div 33 = 2. The view ends at 100 + 200 = 300, exactly where row 9 starts, so the 11
  // below is a generous bound and not the tight one. It is still held at the last row, 49.
  EXPECT_EQ(t.Layout.FirstVisibleRow(TPoint{0, 100}), 2);
  EXPECT_EQ(t.Layout.LastVisibleRow(TPoint{0, 100}, 200), 11);
  EXPECT_EQ(t.Layout.LastVisibleRow(TPoint{0, 1600}, 200), 49);
  EXPECT_EQ(t.Layout.FirstVisibleCol(TPoint{103, 0}), 1);  // column 0 ends before 103
  EXPECT_EQ(t.Layout.FirstVisibleCol(TPoint{102, 0}), 0);
  // Column 1 starts at 104 and a client of 104 pixels shows 0 to 103, so one more pixel is needed
  // to reach it.
  EXPECT_EQ(t.Layout.LastVisibleCol(TPoint{0, 0}, 104), 0);
  EXPECT_EQ(t.Layout.LastVisibleCol(TPoint{0, 0}, 105), 1);
  // Scrolled past the last column: no column to paint.
  EXPECT_EQ(t.Layout.FirstVisibleCol(TPoint{400, 0}), 3);
}

TEST(TableLayout, CellSizeSettersKeepThePitchPositive) {
  TLaidOut t(2, 3, {u"horizontal-grid-width", u"0"});
  // The result tells whether the stored height changed, here from 32 to 2. Without the minimum, a
  // height of 0 and a grid width of 0 would give a row pitch of 0.
  EXPECT_TRUE(t.Layout.SetCellHeight(0));
  EXPECT_EQ(t.Layout.CellHeight(), 2);
  EXPECT_FALSE(t.Layout.SetCellHeight(-5));  // also stored as 2: unchanged
  EXPECT_EQ(t.Layout.CellAt(5, 1000, kOrigin), (TPoint{0, 2}));
  EXPECT_TRUE(t.Layout.SetCellWidth(1));
  EXPECT_EQ(t.Layout.CellWidth(), 2);
}

TEST(TableLayout, HugeSizesSaturateInsteadOfOverflowing) {
  const TLaidOut t(3, 4, {u"cell-width", u"2000000000", u"cell-height", u"2000000000"});
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  EXPECT_EQ(t.Layout.TotalHorizontalExtent(), kMax);
  EXPECT_EQ(t.Layout.TotalVerticalExtent(), kMax);
  // Column edges are 64-bit and stay exact, here 4000000005; only the 32-bit extents and
  // rectangles saturate.
  EXPECT_EQ(t.Layout.ColLeft(2), 3 + 2 * 2000000001LL);
  EXPECT_EQ(t.Layout.CellRect(TPoint{2, 3}, kOrigin).Right, kMax);
  // Client point plus scroll position is 4294967294, which has to be summed in 64 bits. It lies
  // past column 2's left edge at 4000000005, and (4294967294 - 3) div 2000000001 = 2 gives row 2,
  // not the last row 3.
  EXPECT_EQ(t.Layout.CellAt(kMax, kMax, TPoint{kMax, kMax}), (TPoint{2, 2}));
  EXPECT_TRUE(t.Layout.CellHitTest(kMax, 10, kOrigin));
}

TEST(TableLayout, SelectionRange) {
  // The corners may come in any order: each axis takes its smaller and larger value. Both ends are
  // cells of the range, so a range of one cell contains that cell.
  const TRect r = GetRangeRect(TPoint{3, 1}, TPoint{1, 2});
  EXPECT_EQ(r, (TRect{1, 1, 3, 2}));
  EXPECT_TRUE(RangeContains(r, TPoint{2, 1}));
  EXPECT_FALSE(RangeContains(r, TPoint{0, 1}));
  EXPECT_TRUE(RangeContains(GetRangeRect(TPoint{1, 2}, TPoint{1, 2}), TPoint{1, 2}));
}
