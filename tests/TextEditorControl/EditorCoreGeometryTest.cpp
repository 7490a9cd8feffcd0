// Pixel and position mapping, look-ahead, scroll requests and the wheel of the editor control.
#include <QScrollBar>

#include "EditorFixture.h"

using EditorCoreGeometry = TEditorTest;

// Checks how the control turns pixels into text positions and back, and how far scroll requests,
// caret moves and wheel steps move the view. Expected values are built from the cell size measured
// at run time, with the text starting at x 80 and y 4 in physical pixels, while virtual pixels
// count from the first character. The wheel distance is also tested as a plain function without an
// editor. Tests that scroll more than once return to position 0 where the next result depends on
// it.
TEST_F(EditorCoreGeometry, MetricsAreMadeValidBeforeTheFirstMapping) {
  TTextEditor fresh;  // never shown, never painted
  EXPECT_FALSE(fresh.ValidPaintState());
  EXPECT_EQ(fresh.CharAtPhysicalPixel(TPoint{500, 500}).Y, 0);
  EXPECT_TRUE(fresh.ValidPaintState());
  EXPECT_GT(fresh.CellSize().cx, 1);
}

TEST_F(EditorCoreGeometry, PixelsMapToPositions) {
  Load({"abc", "defgh", "ij"});
  const TSize cell = Editor->CellSize();
  // Columns now stop at the end of the line; the same far pixel is tried again below with the
  // setting on.
  Editor->SetCaretAfterEOL(false);
  struct Case {
    TPoint Pixel;  // physical
    // Char is the cell under the pixel, Caret the nearer edge of that cell.
    TPoint Char, Caret;
  };
  // In the second case the pixel is the last one of column 1, so the character is 1 but the caret
  // goes to 2. The x of 85 lies five pixels into column 0 and expects caret 1, which needs a cell
  // no wider than about ten pixels.
  const Case cases[] = {
      {{0, 4}, {0, 0}, {0, 0}},                                      // left of the text: column 0
      {{80 + cell.cx * 2 - 1, 4}, {1, 0}, {2, 0}},                   // right half of a cell: the caret goes after it
      {{80 + cell.cx * 40, 4 + cell.cy}, {5, 1}, {5, 1}},            // right of a line: its end
      {{85, 4 + cell.cy * 40}, {0, 2}, {1, 2}},                      // below the last line: the last line
      {{85, -30}, {0, 0}, {1, 0}},                                   // above the first line: line 0
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Editor->CharAtPhysicalPixel(c.Pixel), c.Char) << c.Pixel.X << "," << c.Pixel.Y;
    EXPECT_EQ(Editor->CaretPosAtPhysicalPixel(c.Pixel), c.Caret) << c.Pixel.X << "," << c.Pixel.Y;
  }
  Editor->SetCaretAfterEOL(true);
  // Column 40 on a line of five characters: the position is no longer held to the text. Left of
  // the text, column 0 remains the limit.
  EXPECT_EQ(Editor->CharAtPhysicalPixel(TPoint{80 + cell.cx * 40, 4 + cell.cy}), (TPoint{40, 1}));
  EXPECT_EQ(Editor->CharAtPhysicalPixel(TPoint{0, 4}), (TPoint{0, 0}));
}

TEST_F(EditorCoreGeometry, HorizontalLookAheadNeedsHalfTheWidthAbove120) {
  Load({std::string(200, 'x')});
  const int32_t cx = Editor->CellSize().cx;
  // Half of 240 is 120, which is not above 120, so there is no look-ahead; half of 242 is 121, and
  // the look-ahead is 120.
  for (int width : {240, 242}) {
    Editor->resize(width, 200);
    ProcessEvents();
    ASSERT_EQ(Editor->viewport()->width(), width);
    // The second width must start from the left again, or the caret could already be in view and
    // nothing would scroll.
    Editor->TextFile()->CaretPos().SetPoint(0, 0, false);
    Editor->ScrollTo(0, 0, false);
    Editor->TextFile()->CaretPos().SetPoint(100, 0, false);  // scrolls the caret into view
    const int32_t lookAhead = width == 240 ? 0 : 120;
    // With a cell 8 wide this is 800 + 84 + 0 - 240 + 2 = 646 for the first width and 800 + 84 +
    // 120 - 242 + 2 = 764 for the second.
    EXPECT_EQ(Editor->ScrollPos().X, 100 * cx + 84 + lookAhead - width + 2) << width;
  }
}

TEST_F(EditorCoreGeometry, OnlyThumbTrackMovesTheView) {
  Load(std::vector<std::string>(50, "line"));
  const int32_t cy = Editor->CellSize().cy;
  // Both requests carry position 40 and are ignored; the same 40 takes effect with SB_THUMBTRACK.
  Editor->VertScrollRequest(SB_THUMBPOSITION, 40);
  Editor->VertScrollRequest(SB_ENDSCROLL, 40);
  EXPECT_EQ(Editor->ScrollPos().Y, 0);
  Editor->VertScrollRequest(SB_THUMBTRACK, 40);
  EXPECT_EQ(Editor->ScrollPos().Y, 40);
  Editor->VertScrollRequest(SB_LINEDOWN);
  // A line step adds one cell height to the current position and does not snap to a line top.
  EXPECT_EQ(Editor->ScrollPos().Y, 40 + cy);
  Editor->VertScrollRequest(SB_TOP);
  EXPECT_EQ(Editor->ScrollPos().Y, 0);
  EXPECT_EQ(Editor->verticalScrollBar()->value(), 0);
}

TEST(EditorCoreWheel, ScrollDistances) {
  struct Case {
    TScrollBehaviour Behaviour;
    int32_t Lines, Delta;
    bool Shift;
    int32_t Distance;
  };
  // Line height 16 and page distance 150 are the same for these cases. Three lines give 3 * 16 *
  // 120 / 120 = 48, and a delta of 60 gives half of that. A line count of -1 gives the page
  // distance and -2 gives nothing. sbLine moves one line whatever the count, and sbPixel or Shift
  // leaves just the sign, so -40 gives -1.
  const Case cases[] = {
      {sbDefault, 3, 120, false, 48},   {sbDefault, 3, -120, false, -48}, {sbDefault, 3, 60, false, 24},
      {sbDefault, -1, 120, false, 150}, {sbDefault, -2, 120, false, 0},   {sbLine, 3, 120, false, 16},
      {sbLine, 3, 60, false, 8},        {sbPixel, 3, -120, false, -1},    {sbDefault, 3, 120, true, 1},
      {sbLine, 3, -40, true, -1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(WheelScrollDistance(c.Behaviour, c.Lines, 16, 150, c.Delta, c.Shift), c.Distance)
        << int(c.Behaviour) << " " << c.Lines << " " << c.Delta;
  // Halves round to even: 20·15/120 = 2.5 gives 2, 28·15/120 = 3.5 gives 4.
  EXPECT_EQ(WheelScrollDistance(sbDefault, 1, 20, 0, 15, false), 2);   // 2.5
  EXPECT_EQ(WheelScrollDistance(sbDefault, 1, 28, 0, 15, false), 4);   // 3.5
}

TEST_F(EditorCoreGeometry, WheelScrollsThreeLinesAndClamps) {
  Editor->SetSPIScrollLines(3);
  Load(std::vector<std::string>(50, "line"));
  const int32_t cy = Editor->CellSize().cy;
  EXPECT_TRUE(Editor->MouseWheel(-120, Qt::NoModifier, false));
  EXPECT_EQ(Editor->ScrollPos().Y, 3 * cy);
  Editor->MouseWheel(120, Qt::NoModifier, false);
  EXPECT_EQ(Editor->ScrollPos().Y, 0);
  // Forty steps ask for 120 lines in a document of 50, so the view must stop at its limit.
  for (int i = 0; i < 40; ++i) Editor->MouseWheel(-120, Qt::NoModifier, false);
  // With a cell 16 high and a viewport of 200 this is 4 + 800 + 4 + 4 - 200 = 612.
  const int32_t limit = 4 + 50 * cy + 4 + 4 - Editor->viewport()->height();
  EXPECT_EQ(Editor->ScrollPos().Y, limit);
  // Three lines fit: the wheel does not scroll.
  Load({"a", "b", "c"});
  Editor->ScrollTo(0, 0, false);
  Editor->MouseWheel(-120, Qt::NoModifier, false);
  EXPECT_EQ(Editor->ScrollPos().Y, 0);
}

TEST_F(EditorCoreGeometry, WheelWithCtrlZoomsAndSingleLineIgnoresIt) {
  Load({"a"});
  Editor->MouseWheel(120, Qt::ControlModifier, false);
  EXPECT_EQ(Editor->Zoom(), 110);
  Editor->MouseWheel(-120, Qt::ControlModifier, false);
  EXPECT_EQ(Editor->Zoom(), 100);
  Editor->SetSingleLine(true);
  // False tells the caller that the wheel was not used, and the zoom stays at 100.
  EXPECT_FALSE(Editor->MouseWheel(120, Qt::ControlModifier, false));
  EXPECT_EQ(Editor->Zoom(), 100);
}

TEST_F(EditorCoreGeometry, LeftAltWheelMovesTheCaretByLines) {
  Load({"a", "b", "c"});
  // The last argument marks the left Alt key. One step moves the caret one line down and does not
  // scroll by the three-line rule.
  Editor->MouseWheel(-120, Qt::AltModifier, true);
  EXPECT_EQ(Editor->CaretPos(), (TPoint{0, 1}));
  Editor->MouseWheel(120, Qt::AltModifier, true);
  Editor->MouseWheel(120, Qt::AltModifier, true);  // on the first line: refused quietly
  EXPECT_EQ(Editor->CaretPos(), (TPoint{0, 0}));
}

TEST_F(EditorCoreGeometry, MultiSizeLayoutMapsByLineTops) {
  Load({"small", "big line", "small again"});
  Editor->TextFile()->SetClass(1, u"Heading");
  Editor->AddClass(MakeClassRecord(u"Heading", 24, TFontStyles{fsBold}, 0x0000FF));
  Editor->SetMultiSize(true);
  const TSize cell = Editor->CellSize();
  const int32_t top2 = Editor->VirtualPixelAtChar(TPoint{0, 2}).Y;
  const int32_t bigHeight = top2 - cell.cy;
  EXPECT_GT(bigHeight, cell.cy);
  EXPECT_EQ(Editor->TotalVerticalExtent(), top2 + cell.cy);
  // A pixel in the lower part of the big line is still on it; the first pixel of line 2 is line 2.
  EXPECT_EQ(Editor->CharAtVirtualPixel(TPoint{0, top2 - 1}).Y, 1);
  EXPECT_EQ(Editor->CharAtVirtualPixel(TPoint{0, top2}).Y, 2);
  EXPECT_EQ(Editor->CharAtVirtualPixel(TPoint{0, top2 + 1000}).Y, 2);
  const int32_t bigCx = Editor->VirtualPixelAtChar(TPoint{1, 1}).X;
  EXPECT_GT(bigCx, cell.cx);
  // One pixel into column 3 when counted in the big line's own cell width; the normal, narrower
  // width could give a higher column.
  EXPECT_EQ(Editor->CharAtVirtualPixel(TPoint{3 * bigCx + 1, cell.cy + 1}), (TPoint{3, 1}));
  Editor->SetMultiSize(false);
  EXPECT_EQ(Editor->VirtualPixelAtChar(TPoint{0, 2}).Y, 2 * cell.cy);
}

TEST_F(EditorCoreGeometry, ASingleLineEditorSizedBeforeItIsShownTakesOneLinesHeight) {
  // A layout sizes the field before its viewport was ever laid out.
  TTextEditor field;
  field.resize(400, 200);
  field.SetSingleLine(true);
  field.CellSize();  // the metrics become valid
  // With a cell 16 high and a frame of 1 this is 16 + 2 + 2 = 20. The maximum is pinned to the
  // same height, so a layout cannot stretch the field.
  EXPECT_EQ(field.height(), field.CellSize().cy + 2 + 2 * field.frameWidth());
  EXPECT_EQ(field.maximumHeight(), field.height());
}
