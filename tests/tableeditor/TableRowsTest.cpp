// Inserting and deleting rows and columns: texts and cell styles move, positional styles stay, indices clamp.
#include <gtest/gtest.h>

#include "TableRows.h"

namespace {
// Each cell's text is its own starting position, column first, so after an edit the text tells
// where the cell came from: "2,1" began in column 2, row 1.
TQBTable Filled(int32_t W, int32_t H) {
  TQBTable t;
  t.SetSize(W, H);
  for (int32_t y = 0; y < H; ++y)
    for (int32_t x = 0; x < W; ++x) t.SetString(TPoint{x, y}, Utf8ToUtf16(std::to_string(x) + "," + std::to_string(y)));
  return t;
}
}  // namespace

TEST(TableRows, InsertRowAtTheActiveCell) {
  TQBTable t = Filled(3, 3);
  t.SetCellStyle(TPoint{1, 1}, TQBAttributes{u"bold", u"true"});
  t.SetFirstRow(TQBAttributes{u"italic", u"true"});
  // An index of -1 means the row of the active cell, here row 1. The result is a cell in the new
  // row, in the active cell's column.
  EXPECT_EQ(InsertTableRow(t, -1, TPoint{1, 1}), (TPoint{1, 1}));
  EXPECT_EQ(t.ToString(), u"0,0\t1,0\t2,0\r\n\t\t\r\n0,1\t1,1\t2,1\r\n0,2\t1,2\t2,2");
  EXPECT_TRUE(t.GetCellStyle(TPoint{1, 1}).IsEmpty());
  // The bold style was set at (1, 1) and has gone down with the text "1,1", which leaves the
  // inserted cell without a style.
  EXPECT_EQ(t.GetCellStyle(TPoint{1, 2}).GetValue(u"bold"), u"true");
  EXPECT_EQ(t.FirstRow().GetValue(u"italic"), u"true");
  // An index at or beyond the end inserts before the last row.
  TQBTable u = Filled(1, 3);
  EXPECT_EQ(InsertTableRow(u, 7, TPoint{0, 0}), (TPoint{0, 2}));
  EXPECT_EQ(u.ToString(), u"0,0\r\n0,1\r\n\r\n0,2");
}

TEST(TableRows, DeleteRows) {
  TQBTable t = Filled(1, 8);
  // The result follows the deleted row, not the active cell in row 5: row 2 now holds what was row
  // 3.
  EXPECT_EQ(DeleteTableRow(t, 2, TPoint{0, 5}), (TPoint{0, 2}));
  EXPECT_EQ(t.Height(), 7);
  EXPECT_EQ(t.GetString(TPoint{0, 2}), u"0,3");
  EXPECT_EQ(DeleteTableRow(t, -1, TPoint{0, 6}), (TPoint{0, 5}));  // the last row: the new last row
  TQBTable one = Filled(3, 1);
  // The only row or column cannot be deleted; the refusal is an empty result, and the table keeps
  // its size.
  EXPECT_EQ(DeleteTableRow(one, 0, TPoint{0, 0}), std::nullopt);
  EXPECT_EQ(one.Height(), 1);
  TQBTable narrow = Filled(1, 3);
  EXPECT_EQ(DeleteTableCol(narrow, 0, TPoint{0, 0}), std::nullopt);
}

TEST(TableRows, ColumnsCarryTheirWidths) {
  TQBTable t = Filled(3, 2);
  t.SetCellStyle(TPoint{1, 0}, TQBAttributes{u"column-width", u"50"});
  t.SetCellStyle(TPoint{2, 0}, TQBAttributes{u"column-width", u"70"});
  // Widths are styles of the cells in row 0, so they shift with their column: 50 moves from column
  // 1 to 2, 70 from 2 to 3.
  EXPECT_EQ(InsertTableCol(t, -1, TPoint{1, 0}), (TPoint{1, 0}));
  EXPECT_TRUE(t.GetCellStyle(TPoint{1, 0}).IsEmpty());
  EXPECT_EQ(t.GetCellStyle(TPoint{2, 0}).GetValue(u"column-width"), u"50");
  EXPECT_EQ(t.GetCellStyle(TPoint{3, 0}).GetValue(u"column-width"), u"70");
  EXPECT_EQ(t.ToString(), u"0,0\t\t1,0\t2,0\r\n0,1\t\t1,1\t2,1");
  EXPECT_EQ(DeleteTableCol(t, 0, TPoint{3, 1}), (TPoint{0, 1}));
  EXPECT_EQ(t.ToString(), u"\t1,0\t2,0\r\n\t1,1\t2,1");
  // Column 2 is the last of three, so the result steps back to column 1.
  EXPECT_EQ(DeleteTableCol(t, -1, TPoint{2, 0}), (TPoint{1, 0}));
  EXPECT_EQ(t.ToString(), u"\t1,0\r\n\t1,1");
}
