// Clipboard blocks without a window: the selection's text, blocks pasted at a cell, one cell's text.
#include <gtest/gtest.h>

#include "TableClipboard.h"

namespace {
// 3 × 3 cells "X,Y".
TQBTable Filled(int32_t W = 3, int32_t H = 3) {
  // Each text names its own column and row, so a cell that lands in the wrong place shows in
  // ToString().
  TQBTable t;
  t.SetSize(W, H);
  for (int32_t y = 0; y < H; ++y)
    for (int32_t x = 0; x < W; ++x) t.SetString(TPoint{x, y}, Utf8ToUtf16(std::to_string(x) + "," + std::to_string(y)));
  return t;
}
const TCellPermission kAll = [](TPoint) { return true; };
}  // namespace

TEST(TableClipboard, SelectionText) {
  TQBTable t;
  t.SetSize(2, 2);
  t.SetString(TPoint{0, 0}, u"a");
  t.SetString(TPoint{1, 0}, u"b");
  t.SetString(TPoint{0, 1}, u"c");
  t.SetString(TPoint{1, 1}, u"d");
  // Both corners belong to the selection, so 0,0 to 1,1 is four cells. Tabs part the cells and CR
  // LF parts the rows, with no break after the last row.
  EXPECT_EQ(SelectionText(t, TRect{0, 0, 1, 1}), u"a\tb\r\nc\td");
  EXPECT_EQ(SelectionText(t, TRect{1, 0, 1, 0}), u"b");
  EXPECT_EQ(SelectionText(t, TRect{0, 0, 0, 1}), u"a\r\nc");
}

TEST(TableClipboard, PastedBlocks) {
  struct TCase {
    const char* Name;
    const char16_t* Text;
    TPoint At;
    const char16_t* Result;
    TRect Repaint;
  };
  // Repaint has inclusive corners too. In the second case the line after "x" is empty, so cell 0,1
  // is emptied while 1,1 and 2,1 stay. The 4 × 3 block at 2,1 finds room for one column and two
  // rows: just "a" and "e" arrive.
  const TCase cases[] = {
      {"one CR LF at the end is dropped", u"x\r\n", {0, 0}, u"x\t1,0\t2,0\r\n0,1\t1,1\t2,1\r\n0,2\t1,2\t2,2", {0, 0, 0, 0}},
      {"two make an empty last line", u"x\r\n\r\n", {0, 0}, u"x\t1,0\t2,0\r\n\t1,1\t2,1\r\n0,2\t1,2\t2,2", {0, 0, 0, 1}},
      {"a bare LF stays in the cell", u"p\tq\nr", {0, 0}, u"p\tq\nr\t2,0\r\n0,1\t1,1\t2,1\r\n0,2\t1,2\t2,2", {0, 0, 1, 0}},
      {"cut at the table's edges", u"a\tb\tc\td\r\ne\tf\tg\th\r\ni\tj\tk\tl", {2, 1},
       u"0,0\t1,0\t2,0\r\n0,1\t1,1\ta\r\n0,2\t1,2\te", {2, 1, 2, 2}},
      {"an empty text empties the cell", u"", {1, 1}, u"0,0\t1,0\t2,0\r\n0,1\t\t2,1\r\n0,2\t1,2\t2,2", {1, 1, 1, 1}},
  };
  for (const TCase& c : cases) {
    TQBTable t = Filled();
    const TRect repaint = PasteBlock(t, c.At, c.Text, kAll);
    EXPECT_EQ(t.ToString(), c.Result) << c.Name;
    EXPECT_EQ(repaint, c.Repaint) << c.Name;
    EXPECT_EQ(t.Width(), 3) << c.Name;
    EXPECT_EQ(t.Height(), 3) << c.Name;
  }
  TQBTable t = Filled();
  // A refused cell still uses up its place in the block: "q" is lost, not moved on to 2,0.
  PasteBlock(t, TPoint{0, 0}, u"p\tq\r\nr\ts", [](TPoint C) { return !(C == TPoint{1, 0}); });
  EXPECT_EQ(t.ToString(), u"p\t1,0\t2,0\r\nr\ts\t2,1\r\n0,2\t1,2\t2,2");
}

TEST(TableClipboard, OneCellMarksLineBreaks) {
  EXPECT_EQ(SingleCellText(u"a\r\nb\tc"), u"a\u21B2b\tc");
  // The mark stands for a CR LF pair; a bare CR or a bare LF is kept as it is.
  EXPECT_EQ(SingleCellText(u"a\rb\nc\r\n"), u"a\rb\nc\u21B2");
  EXPECT_EQ(SingleCellText(u""), u"");
}

#ifndef _WIN32
// Another program's block has LF line ends: they become the table's row breaks, and a copied block goes out with LF.
TEST(TableClipboard, PlatformLineEnds) {
  EXPECT_EQ(FromPlatformLineEnds(u"A\tB\nC\tD\n"), u"A\tB\r\nC\tD\r\n");
  // A CR LF already there must not become CR CR LF, and a bare CR is no line end.
  EXPECT_EQ(FromPlatformLineEnds(u"\na\r\nb\rc"), u"\r\na\r\nb\rc");
  EXPECT_EQ(ToPlatformLineEnds(u"a\tb\r\nc\rd\r\n"), u"a\tb\nc\rd\n");
  TQBTable t = Filled();
  // The last LF turns into the one closing CR LF that a paste drops, so row 2 keeps its texts.
  PasteBlock(t, TPoint{0, 0}, FromPlatformLineEnds(u"A\tB\nC\tD\n"), kAll);
  EXPECT_EQ(t.ToString(), u"A\tB\t2,0\r\nC\tD\t2,1\r\n0,2\t1,2\t2,2");
}
#endif
