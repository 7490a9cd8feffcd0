// The table design dialog's model: the fields and widths loaded from a table, and the write-back's order.
#include <gtest/gtest.h>

#include "TableDesignModel.h"

TEST(TableDesignModel, DefaultsAreWrittenInOrder) {
  TQBTable t;
  t.SetSize(3, 1);
  const TDesignDialogState s = LoadDesign(t);
  EXPECT_EQ(s.BorderWidth, u"3");
  EXPECT_EQ(s.GridWidthX, u"1");
  EXPECT_EQ(s.CellWidth, u"100");
  EXPECT_EQ(s.CellHeight, u"32");
  EXPECT_EQ(s.ColWidths, (std::vector<String>{u"", u"", u""}));
  ApplyDesign(t, s);
  EXPECT_EQ(t.Style().ToString(),
            u"table-border-width: 3; table-border-color: #000000; horizontal-grid-width: 1; "
            u"horizontal-grid-color: #000000; vertical-grid-width: 1; vertical-grid-color: #000000; cell-width: 100; "
            u"cell-height: 32");
}

TEST(TableDesignModel, StoredKeysKeepTheirCaseAndPlace) {
  TQBTable t;
  t.SetStyle(TQBAttributes{u"foo", u"1", u"Table-Border-Width", u"7", u"table-grid-width", u"4", u"table-grid-color",
                           u"red", u"horizontal-grid-color", u"navy", u"cell-height", u"abc"});
  TDesignDialogState s = LoadDesign(t);
  EXPECT_EQ(s.BorderWidth, u"7");
  EXPECT_EQ(s.CellHeight, u"32");  // unreadable: the form's value
  EXPECT_EQ(s.GridColorX, 0x800000u);
  // The fields' keys and the old grid keys leave the base style; the four grid keys stay in it.
  EXPECT_EQ(s.Layers[dlBase].ToString(), u"foo: 1; horizontal-grid-color: navy");
  s.BorderWidth = String(u"9");
  ApplyDesign(t, s);
  EXPECT_EQ(t.Style().ToString(),
            u"foo: 1; horizontal-grid-color: #000080; table-border-width: 9; table-border-color: #000000; "
            u"horizontal-grid-width: 1; vertical-grid-width: 1; vertical-grid-color: #000000; cell-width: 100; "
            u"cell-height: 32");
  // Unreadable border widths show "3" (not the form's 1).
  t.SetStyle(TQBAttributes{u"table-border-width", u"wide"});
  EXPECT_EQ(LoadDesign(t).BorderWidth, u"3");
}

TEST(TableDesignModel, ColumnWidthsOfRowZero) {
  TQBTable t;
  t.SetSize(3, 2);
  t.SetCellStyle(TPoint{0, 0}, TQBAttributes{u"column-width", u"80", u"bold", u"true"});
  t.SetCellStyle(TPoint{2, 0}, TQBAttributes{u"column-width", u"120"});
  t.SetCellStyle(TPoint{1, 1}, TQBAttributes{u"column-width", u"55"});
  TDesignDialogState s = LoadDesign(t);
  EXPECT_EQ(s.ColWidths, (std::vector<String>{u"80", u"", u"120"}));
  ApplyDesign(t, s);
  EXPECT_EQ(t.GetCellStyle(TPoint{0, 0}).ToString(), u"column-width: 80; bold: true");
  EXPECT_EQ(t.GetCellStyle(TPoint{2, 0}).ToString(), u"column-width: 120");
  // Fewer lines than columns, and an empty line, remove the width; lines beyond the last column change nothing.
  s.ColWidths = {u"", u"60"};
  ApplyDesign(t, s);
  EXPECT_EQ(t.GetCellStyle(TPoint{0, 0}).ToString(), u"bold: true");
  EXPECT_EQ(t.GetCellStyle(TPoint{1, 0}).ToString(), u"column-width: 60");
  EXPECT_TRUE(t.GetCellStyle(TPoint{2, 0}).IsEmpty());
  s.ColWidths = {u"1", u"2", u"3", u"4"};
  ApplyDesign(t, s);
  EXPECT_EQ(t.Width(), 3);
  EXPECT_EQ(t.GetCellStyle(TPoint{1, 1}).ToString(), u"column-width: 55");
}

TEST(TableDesignModel, TitlesFromLabels) {
  EXPECT_EQ(StyleDialogTitle(u"&First row:"), u"First row");
  EXPECT_EQ(StyleDialogTitle(u"Odd colum&ns:"), u"Odd columns");
  EXPECT_EQ(StyleDialogTitle(u"a::"), u"a:");
  EXPECT_EQ(StyleDialogTitle(u""), u"");
}
