// The painted table: background, grid lines, border, cell fills, the active cell's frame, inverted selections
// and the cell text's placement and clipping.
#include <gtest/gtest.h>

#include <cstdlib>
#include <utility>
#include <vector>

#include "TableEditorFixture.h"

namespace {
class TableEditorPaint : public TableEditorTest {};

// Whether any pixel of the column range [AX0, AX1) within the rows [AY0, AY1) differs from ABackground.
bool Inked(const QImage& AImage, int AX0, int AX1, int AY0, int AY1, uint32_t ABackground) {
  for (int y = AY0; y < AY1; ++y)
    for (int x = AX0; x < AX1; ++x)
      if ((AImage.pixel(x, y) & 0xFFFFFF) != ABackground) return true;
  return false;
}
}  // namespace

TEST_F(TableEditorPaint, LayersOfTheDefaultTable) {
  TQBTableEditor& e = Show(400, 200, 3, 2, {u"background-color", u"#00FF00"});
  e.SetColor(0x00FFFF);  // yellow, red in the lowest byte
  QImage img = Shot();
  EXPECT_EQ(Rgb(img, 350, 150), 0xFFFF00u);  // right of and below the table: the control's colour
  EXPECT_EQ(Rgb(img, 200, 1), 0x000000u);    // the border in the font's colour
  EXPECT_EQ(Rgb(img, 103, 50), 0x808080u);   // vertical grid line
  EXPECT_EQ(Rgb(img, 150, 35), 0x808080u);   // horizontal grid line
  EXPECT_EQ(Rgb(img, 150, 50), 0x00FF00u);   // a cell
  EXPECT_EQ(Rgb(img, 50, 2), 0x0078D7u);     // the active cell's frame reaches into the border
  e.SetSelection(TRect{1, 1, 0, 0});         // anchor (1, 1), active (0, 0)
  img = Shot();
  EXPECT_EQ(Rgb(img, 150, 50), 0xFF00FFu);  // selected: inverted
  EXPECT_EQ(Rgb(img, 50, 20), 0x00FF00u);   // the active cell keeps its colours
  e.SetNoSelection(true);
  img = Shot();
  EXPECT_EQ(Rgb(img, 50, 2), 0x000000u);
  EXPECT_EQ(Rgb(img, 150, 50), 0x00FF00u);
}

TEST_F(TableEditorPaint, ASelectedWindowCellTurnsBlack) {
  TQBTableEditor& e = Show(400, 200, 3, 2);
  e.SetSelection(TRect{0, 0, 1, 0});
  const QImage img = Shot();
  EXPECT_EQ(Rgb(img, 50, 20), 0x000000u);   // (0, 0): selected, not active, on the white window colour
  EXPECT_EQ(Rgb(img, 250, 50), 0xFFFFFFu);  // unselected
}

TEST_F(TableEditorPaint, ActiveFrameWidth) {
  // Absent, negative or small border widths give a 5-pixel frame; with 1-pixel grid lines it reaches 3 pixels
  // beyond the cell (104 … 203 × 36 … 67 for cell (1, 1)).
  for (const char16_t* width : {u"", u"-4", u"3"}) {
    TQBTable t;
    t.SetSize(3, 3);
    if (*width) t.SetCellStyle(TPoint{1, 1}, TQBAttributes{u"border-width", width});
    TQBTableEditor& e = Show(400, 200, t);
    e.SetSelection(TRect{1, 1, 1, 1});
    const QImage img = Shot();
    EXPECT_EQ(Rgb(img, 101, 50), 0x0078D7u) << Utf16ToUtf8(width);
    EXPECT_EQ(Rgb(img, 100, 50), 0xFFFFFFu) << Utf16ToUtf8(width);
    EXPECT_EQ(Rgb(img, 105, 50), 0x0078D7u) << Utf16ToUtf8(width);
    EXPECT_EQ(Rgb(img, 106, 50), 0xFFFFFFu) << Utf16ToUtf8(width);
    EXPECT_EQ(Rgb(img, 150, 33), 0x0078D7u) << Utf16ToUtf8(width);
    EXPECT_EQ(Rgb(img, 150, 70), 0x0078D7u) << Utf16ToUtf8(width);
  }
  TQBTable t;
  t.SetSize(3, 3);
  t.SetCellStyle(TPoint{1, 1}, TQBAttributes{u"border-width", u"9", u"border-color", u"#FF0000"});
  TQBTableEditor& e = Show(400, 200, t);
  QImage img = Shot();
  EXPECT_EQ(Rgb(img, 112, 50), 0xFF0000u);  // its own border inside the cell: 104 … 112
  EXPECT_EQ(Rgb(img, 113, 50), 0xFFFFFFu);
  e.SetSelection(TRect{1, 1, 1, 1});
  img = Shot();
  EXPECT_EQ(Rgb(img, 99, 50), 0x0078D7u);  // grown by (9 + 1) div 2 = 5: 99 … 107
  EXPECT_EQ(Rgb(img, 107, 50), 0x0078D7u);
  EXPECT_EQ(Rgb(img, 108, 50), 0xFFFFFFu);
}

TEST_F(TableEditorPaint, TextAlignmentAndPadding) {
  // Cell (1, 0) spans x 104 … 203; the text goes inside the padded rectangle only.
  struct TCase {
    const char16_t* Align;
    const char16_t* Padding;
    int InkFrom, InkTo;  // where the text must be
    int BlankFrom, BlankTo;  // where it must not be
  };
  for (const TCase& c : {TCase{u"left", u"4", 108, 125, 160, 204}, TCase{u"Right", u"4", 180, 200, 104, 160},
                         TCase{u"center", u"4", 140, 168, 104, 125}, TCase{u"left", u"30", 134, 150, 104, 134}}) {
    TQBTable t;
    t.SetSize(3, 1);
    t.SetString(TPoint{1, 0}, u"W&W");
    t.SetCellStyle(TPoint{1, 0}, TQBAttributes{u"text-align", c.Align, u"padding", c.Padding});
    TQBTableEditor& e = Show(400, 200, t);
    e.SetNoSelection(true);
    const QImage img = Shot();
    EXPECT_TRUE(Inked(img, c.InkFrom, c.InkTo, 4, 34, 0xFFFFFF)) << Utf16ToUtf8(c.Align);
    EXPECT_FALSE(Inked(img, c.BlankFrom, c.BlankTo, 4, 34, 0xFFFFFF)) << Utf16ToUtf8(c.Align);
  }
}

TEST_F(TableEditorPaint, LongTextIsClippedAndEllipsised) {
  const String text = u"MMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMM";
  QImage shots[2];
  for (int noEllipsis = 0; noEllipsis < 2; ++noEllipsis) {
    TQBTable t;
    t.SetSize(3, 1);
    t.SetString(TPoint{1, 0}, text);
    t.SetCellStyle(TPoint{1, 0}, TQBAttributes{u"padding", u"10", u"no-ellipsis", noEllipsis ? u"true" : u"false"});
    Show(400, 200, t).SetNoSelection(true);
    shots[noEllipsis] = Shot();
    // Nothing in the padding on either side of the 104 … 203 cell, nothing in the next cell.
    EXPECT_FALSE(Inked(shots[noEllipsis], 194, 204, 4, 34, 0xFFFFFF)) << noEllipsis;
    EXPECT_FALSE(Inked(shots[noEllipsis], 205, 300, 4, 34, 0xFFFFFF)) << noEllipsis;
    EXPECT_TRUE(Inked(shots[noEllipsis], 114, 194, 4, 34, 0xFFFFFF)) << noEllipsis;
  }
  // Cut glyphs reach the padded edge; the ellipsis ends the shortened text with dots instead.
  EXPECT_NE(shots[0], shots[1]);
  EXPECT_TRUE(Inked(shots[1], 191, 194, 4, 34, 0xFFFFFF));
}

TEST_F(TableEditorPaint, WholeControlRepaintsOnlyForChanges) {
  TQBTableEditor& e = Show(400, 200, 3, 2);
  e.SetInvalidationLog(true);
  e.SetNoSelection(false);
  e.SetCellWidth(100);  // the value it has
  EXPECT_TRUE(e.TakeInvalidations().isEmpty());
  e.SetNoSelection(true);
  EXPECT_EQ(e.TakeInvalidations(), QStringList{"invalidate 0,0,400,200"});
  EXPECT_EQ(e.ActiveCell(), (TPoint{0, 0}));
  e.SetCellHeight(0);
  EXPECT_EQ(e.CellHeight(), 2);
  EXPECT_EQ(e.TakeInvalidations(), QStringList{"invalidate 0,0,400,200"});
}

TEST_F(TableEditorPaint, OwnTableGivenBackChangesNothing) {
  TQBTable t;
  t.SetSize(3, 2);
  TQBTableEditor& e = Show(400, 200, t);
  t.SetString(TPoint{0, 0}, u"caller's");
  EXPECT_EQ(e.Table().GetString(TPoint{0, 0}), u"");  // a copy, not the caller's table
  e.Table().SetStyle(TQBAttributes{u"cell-width", u"50"});
  e.SetSelection(TRect{1, 1, 2, 1});
  e.SetTable(e.Table());
  EXPECT_EQ(e.CellWidth(), 100);  // not re-read
  EXPECT_EQ(e.ActiveCell(), (TPoint{2, 1}));
  e.SetTable(t);
  EXPECT_EQ(e.Table().GetString(TPoint{0, 0}), u"caller's");
  EXPECT_EQ(e.ActiveCell(), (TPoint{0, 0}));
  EXPECT_EQ(e.SelAnchor(), (TPoint{0, 0}));
}

// The in-place editor over cell (1, 1) has a 3-pixel frame in the highlight colour.
TEST_F(TableEditorPaint, InPlaceEditorFrameInTheHighlightColour) {
  TQBTableEditor& e = Show(400, 200, 3, 3);
  e.SetActiveCell(TPoint{1, 1});
  e.StartEditing(String());
  ASSERT_TRUE(e.Editing());
  Settle();
  const QImage img = Shot();
  const TRect r = e.CellRect(TPoint{1, 1});
  const int midX = (r.Left + r.Right) / 2, midY = (r.Top + r.Bottom) / 2;
  for (const auto& [x, y] : std::vector<std::pair<int, int>>{{r.Left, midY}, {r.Left + 2, midY}, {midX, r.Top},
                                                             {midX, r.Bottom - 1}, {r.Right - 1, midY}})
    EXPECT_EQ(Rgb(img, x, y), 0x0078D7u) << x << "," << y;
}

// The one-line editor draws its line at its top: opening it over a cell must not move the text up from the cell's
// vertical middle.
TEST_F(TableEditorPaint, InPlaceEditorTextStaysVerticallyCentred) {
  TQBTable t;
  t.SetSize(3, 3);
  t.SetString(TPoint{1, 1}, u"Xy");
  TQBTableEditor& e = Show(400, 200, t);
  const QImage cell = Shot();
  e.SetActiveCell(TPoint{1, 1});
  e.StartEditing(String());
  ASSERT_TRUE(e.Editing());
  Settle();
  const QImage img = Shot();
  const TRect r = e.CellRect(TPoint{1, 1});
  // The first and last rows holding ink inside the frame.
  auto inkRows = [&](const QImage& AImage) {
    int top = -1, bottom = -1;
    for (int y = r.Top + 3; y < r.Bottom - 3; ++y)
      for (int x = r.Left + 3; x < r.Right - 3; ++x)
        if (qGray(AImage.pixel(x, y)) < 128) {
          if (top < 0) top = y;
          bottom = y;
          break;
        }
    return std::pair<int, int>{top, bottom};
  };
  const auto [cellTop, cellBottom] = inkRows(cell);
  const auto [editTop, editBottom] = inkRows(img);
  ASSERT_GE(cellTop, 0);
  ASSERT_GE(editTop, 0);
  EXPECT_LE(std::abs((editTop + editBottom) - (cellTop + cellBottom)), 2) << editTop << " " << cellTop;
}
