// The commands as decisions: the size text, the menu's enabling rule, the keyboard's menu point and the
// transformations' results.
#include <gtest/gtest.h>

#include "TableCommands.h"

TEST(TableCommands, SizeTexts) {
  struct TCase {
    const char16_t* Text;
    bool Ok;
    int32_t W, H;
  };
  // Blanks, tabs and line breaks around the numbers are skipped, but the separator has to be a
  // small x. A side may be 1 to 1048576, and the cells together are limited as well: 1000 x 10000
  // is accepted, 1000 x 10001 is not. 1048576 x 1048576 is 2^40, which would wrap to 0 in a 32-bit
  // product and pass such a check.
  for (const TCase& c : {TCase{u"3 x 5", true, 3, 5}, TCase{u"3x5", true, 3, 5}, TCase{u" 3 x 5 ", true, 3, 5},
                         TCase{u"1048576x1", true, 1048576, 1}, TCase{u"1000x10000", true, 1000, 10000},
                         TCase{u"\t4x\r2\n", true, 4, 2}, TCase{u"3X5", false, 0, 0}, TCase{u"3*5", false, 0, 0},
                         TCase{u"3", false, 0, 0}, TCase{u"x5", false, 0, 0}, TCase{u"3x", false, 0, 0},
                         TCase{u"0x5", false, 0, 0}, TCase{u"-1x5", false, 0, 0}, TCase{u"1048577x1", false, 0, 0},
                         TCase{u"3 x 5 x 7", false, 0, 0}, TCase{u"1000x10001", false, 0, 0},
                         TCase{u"1048576x1048576", false, 0, 0}, TCase{u"", false, 0, 0}}) {
    // No accepted size is negative, so a result that was not written shows up as -7.
    int32_t w = -7, h = -7;
    EXPECT_EQ(TryParseTableSize(c.Text, w, h), c.Ok) << Utf16ToUtf8(c.Text);
    if (c.Ok) {
      EXPECT_EQ(w, c.W) << Utf16ToUtf8(c.Text);
      EXPECT_EQ(h, c.H) << Utf16ToUtf8(c.Text);
    }
  }
}

TEST(TableCommands, EnablingRule) {
  // M several cells selected, R read-only, E the active cell editable, H on the cells.
  struct TCase {
    int32_t Tag;
    bool M, R, E, H, Enabled;
  };
  // With several cells selected, Cut needs neither an editable active cell nor H, while Paste with
  // the same M still needs H. Copy works in a read-only table but not without H. Select all, Save
  // to file and Transform stay enabled when read-only. Tag 0 belongs to no command and is disabled
  // even where M, E and H are all true.
  for (const TCase& c : {TCase{tcEditCell, false, false, true, true, true}, TCase{tcEditCell, false, false, true, false, false},
                         TCase{tcCut, true, false, false, false, true}, TCase{tcClear, true, true, false, true, false},
                         TCase{tcCellStyle, false, false, false, true, false}, TCase{tcCopy, false, true, false, true, true},
                         TCase{tcCopy, false, false, true, false, false}, TCase{tcPaste, true, false, true, false, false},
                         TCase{tcPaste, false, true, false, true, false}, TCase{tcSelectAll, false, true, false, false, true},
                         TCase{tcSaveToFile, false, true, false, false, true}, TCase{tcTransform, false, true, false, false, true},
                         TCase{tcSetSize, false, true, true, true, false}, TCase{tcQuickStyle, false, false, false, false, true},
                         TCase{tcDelete, false, true, true, true, false}, TCase{0, true, false, true, true, false}})
    EXPECT_EQ(MenuItemEnabled(c.Tag, c.M, c.R, c.E, c.H), c.Enabled) << c.Tag;
}

TEST(TableCommands, KeyboardMenuPoint) {
  // The point lies two thirds into a default cell, rounded down: 3 + 66 = 69 and 3 + 21 = 24.
  EXPECT_EQ(KeyboardPopupPoint(TRect{3, 3, 103, 35}, 100, 32), (TPoint{69, 24}));
  // The default cell size, not the column's own width; not clipped.
  EXPECT_EQ(KeyboardPopupPoint(TRect{-500, 900, 0, 932}, 100, 32), (TPoint{-434, 921}));
}

TEST(TableCommands, Transformations) {
  TQBTable t;
  t.SetSize(3, 3);
  const char16_t* texts[] = {u"a", u"b", u"x", u"c", u"d", u"y", u"e", u"f", u"z"};
  // Fills row by row: i = 5 goes to column 2, row 1. The third column holds x, y and z, which must
  // not show up in results for the first two columns.
  for (int32_t i = 0; i < 9; ++i) t.SetString(TPoint{i % 3, i / 3}, texts[i]);
  // A style on a cell inside the range shows that transposing takes over the texts alone.
  t.SetCellStyle(TPoint{0, 0}, TQBAttributes{u"bold", u"true"});
  // Two columns by three rows become three columns by two rows: column 0 with a, c, e turns into
  // row 0.
  const TQBTable tr = TransposedRange(t, TRect{0, 0, 1, 2});
  EXPECT_EQ(tr.ToString(), u"a\tc\te\r\nb\td\tf");
  EXPECT_TRUE(tr.GetCellStyle(TPoint{0, 0}).IsEmpty());
  EXPECT_EQ(TransposedRange(t, TRect{2, 2, 2, 2}).ToString(), u"z");
  // The flag picks the reading order: true goes along the rows, false down the columns.
  EXPECT_EQ(RangeAsLines(t, TRect{0, 0, 1, 1}, true), (std::vector<String>{u"a", u"b", u"c", u"d"}));
  EXPECT_EQ(RangeAsLines(t, TRect{0, 0, 1, 1}, false), (std::vector<String>{u"a", u"c", u"b", u"d"}));
  // Empty cells before the first filled one leave no line; later ones do.
  TQBTable g;
  g.SetSize(4, 1);
  g.SetString(TPoint{2, 0}, u"a");
  EXPECT_EQ(RangeAsLines(g, TRect{0, 0, 3, 0}, true), (std::vector<String>{u"a", u""}));
  TQBTable empty;
  empty.SetSize(2, 2);
  // A range without text still gives one empty line, not an empty list.
  EXPECT_EQ(RangeAsLines(empty, TRect{0, 0, 1, 1}, false), std::vector<String>{u""});
}
