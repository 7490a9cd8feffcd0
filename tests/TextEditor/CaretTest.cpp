// Caret moves, selection reports, keyboard movements, word boundaries and selection text.
#include <gtest/gtest.h>

#include "TextDocFixture.h"

namespace {

using CaretTest = TDocTest;

// Records what a caret position reports: each OnSelChange as a record, in order, and each OnChange
// as a count. The handlers hold this, so the log must neither move nor die while the caret can
// still fire. Tests attach it after their setup, which keeps the setup's own reports out of the
// counts.
struct TSelLog {
  std::vector<TChangeRecord> Sel;
  int Moves = 0;
  void Attach(TCaretPos& C) {
    C.OnChange = [this](void*) { ++Moves; };
    C.OnSelChange = [this](void*, TChangeType T, int32_t A, int32_t B, int32_t D3, int32_t D4) {
      Sel.push_back({T, A, B, D3, D4});
    };
  }
};

// Line-based ends are put in text order, while a block takes the smaller and larger value of each
// coordinate: (5, 0) and (1, 2) give the corners (1, 0) and (5, 2). The extent of a line-based
// selection across lines is whole lines; a block's adds columns 1 to 5. A move without extending
// drops the selection and goes back to the line-based type.
TEST(CaretPos, BoundsAndExtents) {
  TCaretPos C;
  C.CreateSelection({5, 2}, {1, 0}, stLineBased);
  EXPECT_EQ(C.FirstPoint(), (TPoint{1, 0}));
  EXPECT_EQ(C.LastPoint(), (TPoint{5, 2}));
  EXPECT_EQ(C.Extent(), (TChangeRecord{ctLineRange, 0, 2, 0, 0}));
  C.CreateSelection({5, 0}, {1, 2}, stBlock);
  EXPECT_EQ(C.FirstPoint(), (TPoint{1, 0}));
  EXPECT_EQ(C.LastPoint(), (TPoint{5, 2}));
  EXPECT_EQ(C.Extent(), (TChangeRecord{ctBlock, 0, 2, 1, 5}));
  C.SetPoint(3, 3, false);
  EXPECT_EQ(C.SelEnd(), (TPoint{3, 3}));
  EXPECT_EQ(C.SelectionType(), stLineBased);
  EXPECT_EQ(C.Extent().ChangeType, ctNone);
}

TEST(CaretPos, CollapsingReportsTheOldSelection) {
  TCaretPos C;
  TSelLog L;
  C.CreateSelection({0, 0}, {2, 0}, stLineBased);
  L.Attach(C);
  C.SetX(4, false);
  ASSERT_EQ(L.Sel.size(), 1u);
  EXPECT_EQ(L.Sel[0], (TChangeRecord{ctBlock, 0, 0, 0, 2}));
  EXPECT_EQ(L.Moves, 1);
  C.SetX(4, false);  // no selection: only the move
  EXPECT_EQ(L.Sel.size(), 1u);
  EXPECT_EQ(L.Moves, 2);
}

TEST(CaretPos, ExtendingReportsTheChangedStrip) {
  TCaretPos C;
  TSelLog L;
  C.SetPoint(2, 1, false);
  L.Attach(C);
  C.SetX(5, true);
  C.SetY(4, true);
  C.SetPoint(1, 2, true);
  EXPECT_EQ(L.Sel, (std::vector<TChangeRecord>{{ctBlock, 1, 1, 2, 5}, {ctLineRange, 1, 4}, {ctLineRange, 2, 4}}));
  EXPECT_EQ(C.SelEnd(), (TPoint{2, 1}));
}

TEST(CaretPos, ExtendingABlockOneLineDownCoversTheNewCells) {
  // Anchor (1, 0), caret (3, 2); a move to (4, 3) keeps the top-left corner.
  TCaretPos C;
  C.CreateSelection({1, 0}, {3, 2}, stBlock);
  TSelLog L;
  L.Attach(C);
  C.SetPoint(4, 3, true);
  EXPECT_EQ(L.Sel, (std::vector<TChangeRecord>{{ctBlock, 2, 3, 1, 4}, {ctBlock, 0, 2, 3, 4}}));
  // One line down at the same column: one strip.
  L.Sel.clear();
  C.SetY(4, true);
  EXPECT_EQ(L.Sel, (std::vector<TChangeRecord>{{ctBlock, 3, 4, 1, 4}}));
}

TEST(CaretPos, CreateSelectionReportsOnlyTheDifference) {
  TCaretPos C;
  C.CreateSelection({0, 0}, {3, 2}, stLineBased);
  TSelLog L;
  L.Attach(C);
  C.CreateSelection({0, 0}, {6, 2}, stLineBased);  // same start, end on the same line
  C.CreateSelection({0, 0}, {1, 4}, stLineBased);  // same start, end elsewhere
  C.CreateSelection({2, 1}, {1, 4}, stLineBased);  // same end, start elsewhere
  EXPECT_EQ(L.Sel, (std::vector<TChangeRecord>{{ctBlock, 2, 2, 3, 6}, {ctLineRange, 2, 4}, {ctLineRange, 0, 1}}));
  // The third call moves only the anchor and leaves the caret at (1, 4), yet it counts as a move
  // too.
  EXPECT_EQ(L.Moves, 3);
}

TEST(CaretPos, SelectionTypeAndPush) {
  TCaretPos C;
  C.CreateSelection({0, 0}, {2, 1}, stLineBased);
  C.SetSelectionType(stBlock);  // across lines: the selection goes first
  EXPECT_EQ(C.SelEnd(), C.Data());
  EXPECT_EQ(C.SelectionType(), stBlock);
  C.CreateSelection({1, 0}, {3, 2}, stLineBased);
  C.InternalPush(-2, false);  // only the point on the earlier line moves, not below 0
  // Column 1 - 2 would be -1 and is held at 0.
  EXPECT_EQ(C.SelEnd(), (TPoint{0, 0}));
  EXPECT_EQ(C.Data(), (TPoint{3, 2}));
  // With true both points move: (0, 0) to (2, 0) and (3, 2) to (5, 2).
  C.InternalPush(2, true);
  EXPECT_EQ(C.SelEnd(), (TPoint{2, 0}));
  EXPECT_EQ(C.Data(), (TPoint{5, 2}));
}

// Columns are boundaries between characters. Going forward from 5, the end of "hello", skips the
// space and stops at 11, the end of "world"; going back from 11 stops at the word's start, 6. From
// column 20, beyond the text, the first stop is the line's end and not a word start.
TEST_F(CaretTest, WordBoundaries) {
  Load({"hello world", "a_b c", "x - y"});
  EXPECT_EQ(Doc.PrevWordBoundary(0, 11), 6);
  EXPECT_EQ(Doc.PrevWordBoundary(0, 6), 0);
  EXPECT_EQ(Doc.NextWordBoundary(0, 5), 11);
  EXPECT_EQ(Doc.NextWordBoundary(0, 0), 5);
  EXPECT_EQ(Doc.NextWordBoundary(0, 11), 11);
  EXPECT_EQ(Doc.PrevWordBoundary(0, 20), 11);
  int32_t S = -1, E = -1;
  EXPECT_TRUE(Doc.GetWordBoundary({2, 0}, S, E));
  EXPECT_EQ(S, 0);
  EXPECT_EQ(E, 5);
  EXPECT_TRUE(Doc.GetWordBoundary({5, 0}, S, E));  // just after a word
  EXPECT_EQ(Doc.GetWord({8, 0}), u"world");
  EXPECT_EQ(Doc.GetWord({1, 1}), u"a");
  // The extra flag counts the underscore as part of the word; without it the word ends there.
  EXPECT_EQ(Doc.GetWord({1, 1}, true), u"a_b");
  S = E = -7;
  EXPECT_FALSE(Doc.GetWordBoundary({2, 2}, S, E));  // "-" after a space
  // A failed search leaves the caller's variables as they were.
  EXPECT_EQ(S, -7);
}

TEST_F(CaretTest, SelectWord) {
  Load({"ab cd", "x - y"});
  Caret(4, 0);
  EXPECT_TRUE(Doc.SelectWord());
  EXPECT_EQ(Doc.CaretPos().SelEnd(), (TPoint{5, 0}));
  // The anchor goes to the word's end and the caret to its start, so the selection runs backwards.
  EXPECT_EQ(Doc.CaretPos().Data(), (TPoint{3, 0}));
  EXPECT_EQ(Doc.SelText(), u"cd");
  Caret(2, 1);
  EXPECT_FALSE(Doc.SelectWord());
  EXPECT_FALSE(Doc.HasSelection());
}

// The three flags of Left and Right are word move, extend the selection, and block selection.
// Whether Right at a line's end goes on to the next line or into virtual space depends on
// SetCaretAfterEOL.
TEST_F(CaretTest, LeftAndRightCrossLines) {
  Load({"ab", "cd"});
  Caret(0, 1);
  Doc.Left(false, false, false);
  EXPECT_EQ(Doc.CaretPos().Data(), (TPoint{2, 0}));
  Doc.SetCaretAfterEOL(false);
  Doc.Right(false, false, false);
  EXPECT_EQ(Doc.CaretPos().Data(), (TPoint{0, 1}));
  Doc.SetCaretAfterEOL(true);
  Caret(2, 1);
  Doc.Right(false, false, false);  // into virtual space
  EXPECT_EQ(Doc.CaretPos().Data(), (TPoint{3, 1}));
  EXPECT_REFUSED(Doc.Right(true, false, false), InputErrors);  // a word move stops at the last line's end
  Caret(0, 0);
  EXPECT_REFUSED(Doc.Left(false, false, false), InputErrors);
  Caret(2, 1);
  Doc.Left(false, true, false);
  EXPECT_EQ(Doc.SelText(), u"d");
}

TEST_F(CaretTest, ShiftLeftFromVirtualSpaceDoesNotSelect) {
  Load({"ab"});
  Caret(5, 0);
  Doc.Left(false, true, false);
  // The text ends at column 2, so the step from 5 to 4 passes no character and there is nothing to
  // select.
  EXPECT_EQ(Doc.CaretPos().Data(), (TPoint{4, 0}));
  EXPECT_FALSE(Doc.HasSelection());
  Doc.Left(false, true, true);  // a block selection may start in virtual space
  EXPECT_TRUE(Doc.HasSelection());
  EXPECT_EQ(Doc.CaretPos().SelectionType(), stBlock);
  Caret(0, 0);
  Doc.CaretPos().CreateSelection({1, 0}, {0, 0}, stBlock);
  EXPECT_REFUSED(Doc.Left(false, true, true), InputErrors);
}

TEST_F(CaretTest, VerticalMovesKeepTheDesiredColumn) {
  Load({"0123456789ab", "xyz", "0123456789ab"});
  Doc.SetCaretAfterEOL(false);
  Caret(10, 0);
  Doc.Down(false, false);
  // "xyz" holds the caret at column 3, but the wanted column 10 is remembered and comes back on
  // the longer line below.
  EXPECT_EQ(Doc.CaretPos().Data(), (TPoint{3, 1}));
  Doc.Down(false, false);
  EXPECT_EQ(Doc.CaretPos().Data(), (TPoint{10, 2}));
  EXPECT_REFUSED(Doc.Down(false, false), InputErrors);
  Doc.SetCaretAfterEOL(true);
  Caret(10, 2);
  Doc.Up(false, false);
  // With the caret allowed after the line's end, column 10 is kept even on the three-character
  // line.
  EXPECT_EQ(Doc.CaretPos().Data(), (TPoint{10, 1}));
  Caret(1, 0);
  EXPECT_REFUSED(Doc.Up(false, false), InputErrors);
}

TEST_F(CaretTest, HomeAndEnd) {
  Load({"   abc", "xy"});
  Caret(4, 0);
  Doc.Home(false, false);
  EXPECT_EQ(Doc.CaretPos().X(), 0);
  Doc.Home(false, false);
  // Home alternates: from column 0 a second press goes to the first non-blank character, here
  // column 3.
  EXPECT_EQ(Doc.CaretPos().X(), 3);
  Doc.KEnd(false, true);
  EXPECT_EQ(Doc.SelText(), u"abc");
  Doc.KEnd(true, false);
  EXPECT_EQ(Doc.CaretPos().Data(), (TPoint{2, 1}));
  EXPECT_TRUE(Doc.AtEOF());
  Doc.Home(true, false);
  EXPECT_TRUE(Doc.AtSOF());
  Doc.GotoBottomRight();
  // The column is that of the longest line, 6, on the last line. This lies beyond the end of "xy",
  // so AtOrBeyondEOF holds while AtEOF, true only at (2, 1) here, does not.
  EXPECT_EQ(Doc.CaretPos().Data(), (TPoint{6, 1}));
  EXPECT_TRUE(Doc.BeyondEOL());
  EXPECT_TRUE(Doc.AtOrBeyondEOF());
  EXPECT_FALSE(Doc.AtEOF());
}

TEST_F(CaretTest, ConsoleInputLineStopsLeftAtColumnZero) {
  Load({"out", "in"});
  Doc.EditMode = emConsole;
  Caret(0, 1);
  // In the ordinary mode the same key would go to the end of the line above; the console's input
  // line keeps the caret in.
  EXPECT_REFUSED(Doc.Left(false, false, false), InputErrors);
  EXPECT_EQ(Doc.CaretPos().Data(), (TPoint{0, 1}));
}

TEST_F(CaretTest, SelectionCommands) {
  Load({"abcd", "xy", "uvw"});
  Doc.SelectAll();
  EXPECT_TRUE(Doc.AllSelected());
  EXPECT_EQ(Doc.SelText(), Doc.PlainText());
  Doc.SelectAllNone();
  EXPECT_FALSE(Doc.HasSelection());
  Doc.SelectLine(1);
  EXPECT_EQ(Doc.SelText(), u"xy");
  Doc.SelectLines(0, 1);
  EXPECT_EQ(Doc.SelText(), u"abcd\r\nxy");
  Doc.SelectLines(2, 1);
  EXPECT_EQ(Doc.CaretPos().Data(), (TPoint{0, 1}));
  Select({2, 0}, {1, 2});
  // Line breaks are in the text but not in the length: "cd", "xy" and "u" make 2 + 2 + 1 = 5.
  EXPECT_EQ(Doc.SelLength(), 5);
  EXPECT_EQ(Doc.SelText(), u"cd\r\nxy\r\nu");
  EXPECT_TRUE(Doc.IsCharSel(0, 1));
  EXPECT_FALSE(Doc.IsCharSel(1, 2));
  EXPECT_FALSE(Doc.IsCharSel(2, 1));  // no character there
  Doc.SetSelStart(5);
  EXPECT_EQ(Doc.CaretPos().Data(), (TPoint{1, 1}));
  EXPECT_EQ(Doc.SelStart(), 5);
  Doc.SetSelLength(3);
  EXPECT_EQ(Doc.SelText(), u"y\r\nuv");
  Doc.SetSelStart(100);
  // An offset beyond the text ends at the last line's end.
  EXPECT_EQ(Doc.CaretPos().Data(), (TPoint{3, 2}));
}

TEST_F(CaretTest, BlockSelectionText) {
  Load({"abcde", "f", "ghij"});
  Select({1, 0}, {3, 2}, stBlock);
  // "f" does not reach column 1, so its line gives an empty piece but keeps its line break.
  EXPECT_EQ(Doc.SelText(), u"bc\r\n\r\nhi");
  // This matches 3 lines of 2 columns, although only 4 characters are there; a block's length also
  // covers cells without text.
  EXPECT_EQ(Doc.SelLength(), 6);
  EXPECT_TRUE(Doc.IsCharSel(2, 2));
  EXPECT_FALSE(Doc.IsCharSel(3, 0));
}

TEST_F(CaretTest, DocumentForwardsCaretEvents) {
  Load({"abc", "def"});
  int Moves = 0;
  std::vector<TChangeRecord> Sel;
  void* SelSender = nullptr;
  Doc.OnCaretPosChange = [&](void*) { ++Moves; };
  Doc.OnCaretPosSelChange = [&](void* S, TChangeType T, int32_t A, int32_t B, int32_t C, int32_t D) {
    SelSender = S;
    Sel.push_back({T, A, B, C, D});
  };
  Doc.Right(false, true, false);
  EXPECT_EQ(Moves, 1);
  ASSERT_EQ(Sel.size(), 1u);
  // The sender handed on is the caret object, not the document.
  EXPECT_EQ(SelSender, &Doc.CaretPos());
}

}  // namespace
