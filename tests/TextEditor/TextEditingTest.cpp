// Typing, insertion, deletion, Return, several carets, surrounding, code points and the clipboard.
#include <gtest/gtest.h>

#include "TextClipboard.h"
#include "TextDocFixture.h"

namespace {

using EditingTest = TDocTest;
using VS = std::vector<std::string>;

// Typing at the end of a line is reported as ctChar, elsewhere as ctLineFrom. With the caret at
// column 5 of "abc" two spaces are filled in first, so that record starts at column 3, where the
// line used to end.
TEST_F(EditingTest, InsertChar) {
  struct Case {
    int32_t X;
    bool Overwrite;
    std::string Line;
    TChangeRecord Record;
  } Cases[] = {
      {3, false, "abcZ", {ctChar, 0, 3}},       {3, true, "abcZ", {ctChar, 0, 3}},
      {1, true, "aZc", {ctLineFrom, 0, 1}},     {1, false, "aZbc", {ctLineFrom, 0, 1}},
      {5, false, "abc  Z", {ctLineFrom, 0, 3}},
  };
  for (const auto& C : Cases) {
    Load({"abc"});
    Doc.AddBookmark(0, {2, 0});
    Caret(C.X, 0);
    Doc.InsertChar(u'Z', C.Overwrite);
    EXPECT_EQ(Lines(), VS{C.Line}) << C.X << C.Overwrite;
    EXPECT_EQ(Doc.CaretPos().Data(), (TPoint{C.X + 1, 0}));
    EXPECT_EQ(Log.Changes.front(), C.Record);
    // The bookmark starts at column 2. Typing at column 1 pushes it to 3 in both modes, even when
    // overwriting keeps the line length; typing at 3 or 5 lies behind it and leaves it at 2.
    EXPECT_EQ(Doc.GetBookmark(0).X, C.X <= 2 ? 3 : 2);
    EXPECT_TRUE(Doc.FileModified);
  }
  Load({"abc"});
  // Typing over a selection replaces it: "ab" goes, "x" takes its place before "c".
  Select({0, 0}, {2, 0});
  Doc.InsertChar(u'x', false);
  EXPECT_EQ(Lines(), VS{"xc"});
}

TEST_F(EditingTest, InsertMultiLineText) {
  Load({"xyz"});
  Doc.AddBookmark(0, {2, 0});
  Caret(1, 0);
  // The line is split at column 1: "x" receives "ab", and "cd" goes in front of "yz". The bookmark
  // before "z" was one column right of the caret, so it ends one column after "cd", at (3, 1).
  Doc.InsertText(u"ab\r\ncd");
  EXPECT_EQ(Lines(), (VS{"xab", "cdyz"}));
  EXPECT_EQ(Doc.CaretPos().Data(), (TPoint{2, 1}));
  EXPECT_EQ(Doc.GetBookmark(0), (TPoint{3, 1}));
  EXPECT_EQ(Log.Changes.back(), (TChangeRecord{ctLineRange, 0, 1}));
  Load({"a", "b"});
  Caret(1, 0);
  // The middle piece becomes a line of its own and "b" moves down from row 1 to row 3.
  Doc.InsertText(u"1\r\n2\r\n3");
  EXPECT_EQ(Lines(), (VS{"a1", "2", "3", "b"}));
}

TEST_F(EditingTest, InsertTextReplacingSelections) {
  Load({"abc", "def", "ghi"});
  // The selection runs from after "a" to after "g", so "a" and "hi" remain and the new text goes
  // between them. Removal and insertion share a single lock and unlock of the visual updates,
  // which the two counters check.
  Select({1, 0}, {1, 2});
  int Locks = 0, Unlocks = 0;
  Doc.OnLockVisualUpdates = [&](void*) { ++Locks; };
  Doc.OnUnlockVisualUpdates = [&](void*) { ++Unlocks; };
  Doc.InsertText(u"X");
  EXPECT_EQ(Lines(), VS{"aXhi"});
  EXPECT_EQ(Log.Changes.back(), (TChangeRecord{ctPostFile, 100}));
  EXPECT_EQ(Locks, 1);
  EXPECT_EQ(Unlocks, 1);
  // The line is 4 long, so two spaces are needed to reach column 6. The change record starts at 4,
  // the first padded column, not at the caret.
  Caret(6, 0);
  Doc.InsertText(u"!");  // virtual space is filled
  EXPECT_EQ(Lines(), VS{"aXhi  !"});
  EXPECT_EQ(Log.Changes.back(), (TChangeRecord{ctLineFrom, 0, 4}));
}

TEST_F(EditingTest, InsertTextInSingleLineAndConsoleModes) {
  Load({"ab"});
  // In single-line mode only the text before the first line break is inserted: "x" arrives, "y" is
  // dropped.
  Doc.SetSingleLine(true);
  Caret(1, 0);
  Doc.InsertText(u"x\r\ny");
  EXPECT_EQ(Lines(), VS{"axb"});
  Load({"out", "in"});
  // In console mode only the last line accepts input, and text with a line break is refused even
  // there. Load has switched single-line mode off again before this part.
  Doc.EditMode = emConsole;
  Caret(2, 1);
  EXPECT_REFUSED(Doc.InsertText(u"a\r\nb"), ReadOnlyErrors);
  Caret(1, 0);
  EXPECT_REFUSED(Doc.InsertText(u"a"), ReadOnlyErrors);
  EXPECT_REFUSED(Doc.InsertChar(u'a', false), ReadOnlyErrors);
  Caret(2, 1);
  Doc.InsertText(u"put");
  EXPECT_EQ(Lines(), (VS{"out", "input"}));
}

TEST_F(EditingTest, InsertTextAsBlockAppendsAndPads) {
  Load({"0123456", "ab"});
  Caret(5, 0);
  // Each piece is written over the text at column 5 of its own row: "XY" replaces "56", "ab" is
  // padded with three spaces before "Z", and a third row is created for "W". The caret stays put,
  // and the record spans rows 0 to 2 and columns 5 to 7, the width of "XY".
  Doc.InsertTextAsBlock(u"XY\r\nZ\r\nW");
  EXPECT_EQ(Lines(), (VS{"01234XY", "ab   Z", "     W"}));
  EXPECT_EQ(Doc.CaretPos().Data(), (TPoint{5, 0}));
  EXPECT_EQ(Log.LineChanges, 1);
  EXPECT_EQ(Log.Changes.back(), (TChangeRecord{ctBlock, 0, 2, 5, 7}));
  Doc.EditMode = emConsole;
  EXPECT_REFUSED(Doc.InsertTextAsBlock(u"q"), ReadOnlyErrors);
}

TEST_F(EditingTest, BackspaceJoinsLinesAndMovesBookmarks) {
  Load({"l0", "l1", "line", "abcdef"});
  Doc.AddBookmark(2, {4, 3});
  Caret(0, 3);
  // Joining appends the caret's line to the one above, so the caret lands at the old end of
  // "line", column 4. The bookmark keeps its place in the moved text: 4 + 4 gives column 8.
  Doc.Backspace(false);
  EXPECT_EQ(Lines(), (VS{"l0", "l1", "lineabcdef"}));
  EXPECT_EQ(Doc.CaretPos().Data(), (TPoint{4, 2}));
  EXPECT_EQ(Doc.GetBookmark(2), (TPoint{8, 2}));
  // The whole list is compared, so the order counts too: first the changed line, then ctPostFile
  // with the one line that disappeared.
  EXPECT_EQ(Log.Changes, (std::vector<TChangeRecord>{{ctLineRange, 2, 2, 2}, {ctPostFile, 1}}));
  // An empty line above takes the class of the line that joins it.
  Load({"", "x"});
  Doc.SetClass(1, u"Output");
  Caret(0, 1);
  Doc.Backspace(false);
  EXPECT_EQ(Doc.GetClass(0), u"Output");
}

TEST_F(EditingTest, BackspaceInsideALine) {
  Load({"hello world"});
  Caret(11, 0);
  Doc.Backspace(false);
  EXPECT_EQ(Log.Changes.back(), (TChangeRecord{ctChar, 0, 10}));
  // With true the deletion runs back over a whole word: from column 10 it removes "worl" and stops
  // after the space, at column 6.
  Doc.Backspace(true);
  EXPECT_EQ(Lines(), VS{"hello "});
  EXPECT_EQ(Log.Changes.back(), (TChangeRecord{ctLineFrom, 0, 6}));
  Caret(2, 0);
  Doc.Backspace(false);
  EXPECT_EQ(Lines(), VS{"hllo "});
  // At the very start of the document nothing lies in front of the caret, and this is an input
  // error, not a silent no-op.
  Caret(0, 0);
  EXPECT_REFUSED(Doc.Backspace(false), InputErrors);
}

TEST_F(EditingTest, BackspaceAtColumnZeroInConsoleModeDoesNothing) {
  Load({"out", "in"});
  Doc.EditMode = emConsole;
  // Joining the input line with the output above it is skipped without an error or a change
  // record. On the output line itself the same key raises the read-only error, as the next step
  // shows.
  Caret(0, 1);
  Doc.Backspace(false);
  EXPECT_EQ(Lines(), (VS{"out", "in"}));
  EXPECT_TRUE(Log.Changes.empty());
  EXPECT_EQ(Log.InputErrors + Log.ReadOnlyErrors, 0);
  Caret(0, 0);
  EXPECT_REFUSED(Doc.Backspace(false), ReadOnlyErrors);
  Caret(2, 1);
  Doc.Backspace(false);
  EXPECT_EQ(Lines(), (VS{"out", "i"}));
}

TEST_F(EditingTest, DeleteCharactersWordsAndLineBreaks) {
  Load({"hello world", "next"});
  Doc.AddBookmark(0, {2, 1});
  // The caret is still at (0, 0) after Load. Word deletion removes "hello" but keeps the space,
  // which the next single deletion takes.
  Doc.Delete(true);
  EXPECT_EQ(Lines(), (VS{" world", "next"}));
  Doc.Delete(false);
  EXPECT_EQ(Lines(), (VS{"world", "next"}));
  Caret(7, 0);  // beyond the end: the gap is filled before the next line joins
  Doc.Delete(false);
  EXPECT_EQ(Lines(), VS{"world  next"});
  // The joined line starts at column 7, after "world" and two filled spaces, so the bookmark at
  // column 2 of "next" moves to 9.
  EXPECT_EQ(Doc.GetBookmark(0), (TPoint{9, 0}));
  EXPECT_EQ(Log.Changes.back(), (TChangeRecord{ctPostFile, 1}));
  // Column 11 is the end of the last line (5 + 2 + 4), where no line break is left to delete.
  Caret(11, 0);
  EXPECT_REFUSED(Doc.Delete(false), InputErrors);
  Load({"a", "b"});
  Doc.EditMode = emConsole;
  EXPECT_REFUSED(Doc.Delete(false), ReadOnlyErrors);
}

// Auto-indent copies the leading spaces of the split line, but no more than lie left of the caret:
// at column 1 one space is copied in front of " abcd", giving "  abcd" and caret column 1. At the
// end of the line the new row stays empty while the caret stands at column 2, in virtual space.
TEST_F(EditingTest, ReturnSplitsAndIndents) {
  struct Case {
    TPoint Caret;
    bool AutoIndent;
    VS Lines;
    TPoint After;
    TChangeRecord Record;
  } Cases[] = {
      {{4, 0}, true, {"  ab", "  cd", "x"}, {2, 1}, {ctLineRange, 0, 2, 1}},
      {{1, 0}, true, {" ", "  abcd", "x"}, {1, 1}, {ctLineRange, 0, 2, 1}},
      {{4, 0}, false, {"  ab", "cd", "x"}, {0, 1}, {ctLineRange, 0, 2, 1}},
      {{6, 0}, true, {"  abcd", "", "x"}, {2, 1}, {ctLineRange, 0, 2, 1}},  // at the end: no spaces
      {{1, 1}, false, {"  abcd", "x", ""}, {0, 2}, {ctLine, 2}},
      {{0, 1}, false, {"  abcd", "", "x"}, {0, 2}, {ctLineRange, 1, 2}},
  };
  for (const auto& C : Cases) {
    Load({"  abcd", "x"});
    Doc.SetClass(0, u"K");
    Doc.AutoIndent = C.AutoIndent;
    Caret(C.Caret.X, C.Caret.Y);
    Doc.AddBookmark(0, {5, 0});
    Doc.Return();
    EXPECT_EQ(Lines(), C.Lines) << C.Caret.X << "," << C.Caret.Y;
    EXPECT_EQ(Doc.CaretPos().Data(), C.After);
    EXPECT_EQ(Log.Changes.back(), C.Record);
    if (C.Caret.Y == 0) {
      EXPECT_EQ(Doc.GetClass(1), u"K");
      // A bookmark at or behind the split moves to the new row with its column counted from the
      // split, without the added indent: a split at 4 takes it from (5, 0) to (1, 1). A split at 6
      // leaves it alone.
      EXPECT_EQ(Doc.GetBookmark(0), C.Caret.X <= 5 ? (TPoint{5 - C.Caret.X, 1}) : (TPoint{5, 0}));
    }
  }
  Load({"a", "b"});
  Doc.EditMode = emConsole;
  // Return is refused in console mode as an input error, unlike typing on an output line, which
  // counts as a read-only error.
  EXPECT_REFUSED(Doc.Return(), InputErrors);
  Doc.SetSingleLine(true);
  EXPECT_REFUSED(Doc.Return(), InputErrors);
}

TEST_F(EditingTest, ClearSelectionAcrossLines) {
  Load({"l0", "abcd", "efgh", "ijkl", "end"});
  Doc.AddBookmark(0, {3, 2});   // inside: emptied
  Doc.AddBookmark(-1, {3, 3});  // after the end: follows its text
  Doc.AddBookmark(1, {1, 4});
  // What stays is "ab" from the first row and "jkl" from the last. Two rows vanish, so the
  // bookmark in row 4 moves to row 2, and the one at (3, 3) goes to column 3 - 1 + 2 = 4 of the
  // joined line.
  Select({2, 1}, {1, 3});
  Doc.ClearSelection();
  EXPECT_EQ(Lines(), (VS{"l0", "abjkl", "end"}));
  EXPECT_EQ(Log.Changes, (std::vector<TChangeRecord>{{ctLineRange, 1, 2}, {ctPostFile, 2}}));
  EXPECT_EQ(Doc.GetBookmark(0), (TPoint{-1, -1}));
  EXPECT_EQ(Doc.GetBookmark(-1), (TPoint{4, 1}));
  EXPECT_EQ(Doc.GetBookmark(1), (TPoint{1, 2}));
  EXPECT_EQ(Doc.CaretPos().Data(), (TPoint{2, 1}));
  EXPECT_FALSE(Doc.HasSelection());
}

TEST_F(EditingTest, ClearBlockSelection) {
  Load({"abcdef", "gh", "ijklmn"});
  Doc.AddBookmark(0, {5, 2});
  // Columns 1 to 3 are cut from each row, and the short "gh" simply loses what it has there. The
  // bookmark right of the block moves left by the width of 3.
  Select({1, 0}, {4, 2}, stBlock);
  Doc.ClearSelection();
  EXPECT_EQ(Lines(), (VS{"aef", "g", "imn"}));
  EXPECT_EQ(Log.Changes.back(), (TChangeRecord{ctBlock, 0, 2, 1, 6}));
  EXPECT_EQ(Doc.GetBookmark(0), (TPoint{2, 2}));
  EXPECT_EQ(Doc.CaretPos().Data(), (TPoint{1, 0}));
  Load({"ab", "cd"});
  Doc.EditMode = emConsole;
  // The selection begins in an output line, so the whole deletion is refused although it ends in
  // the input line.
  Select({1, 0}, {1, 1});
  EXPECT_REFUSED(Doc.ClearSelection(), ReadOnlyErrors);
}

TEST_F(EditingTest, ClearLine) {
  Load({"a", "", "c"});
  // Clearing an empty line removes the row, while clearing one with text only empties it, as the
  // call for row 0 shows. A row beyond the end is ignored without an error.
  Doc.ClearLine(1);
  EXPECT_EQ(Lines(), (VS{"a", "c"}));
  EXPECT_EQ(Log.Changes.back(), (TChangeRecord{ctLineRange, 1, 2}));
  Doc.ClearLine(0);
  EXPECT_EQ(Lines(), (VS{"", "c"}));
  EXPECT_EQ(Log.Changes.back(), (TChangeRecord{ctLine, 0}));
  Doc.ClearLine(9);
  EXPECT_EQ(Lines(), (VS{"", "c"}));
  Doc.EditMode = emConsole;
  EXPECT_REFUSED(Doc.ClearLine(0), ReadOnlyErrors);
  // The last row may still be cleared in console mode, because it is the input line.
  Doc.ClearLine(1);
  EXPECT_EQ(Lines(), (VS{"", ""}));
}

TEST_F(EditingTest, SeveralCarets) {
  Load({"abcd", "xy"});
  Doc.AddBookmark(0, {3, 0});
  // The carets are in document order. Each insertion shifts the later carets of its row: the one
  // at 3 moves by two, to 5. The caret in row 1 first gets two spaces of padding, and the one in
  // row 7 has no line, so it is skipped and returned unchanged.
  TPointArray Carets{{1, 0}, {3, 0}, {4, 1}, {0, 7}};
  Doc.MultiInsertChar(Carets, u'-', false);
  EXPECT_EQ(Lines(), (VS{"a-bc-d", "xy  -"}));
  EXPECT_EQ(Carets, (TPointArray{{2, 0}, {5, 0}, {5, 1}, {0, 7}}));
  EXPECT_EQ(Doc.GetBookmark(0), (TPoint{5, 0}));
  EXPECT_EQ(Log.Changes.back(), (TChangeRecord{ctLineRange, 0, 1}));
  // Backspace at each caret undoes the dashes, but the two spaces that padded "xy" are now
  // ordinary text and stay.
  Doc.MultiBackspace(Carets);
  EXPECT_EQ(Lines(), (VS{"abcd", "xy  "}));
  EXPECT_EQ(Carets, (TPointArray{{1, 0}, {3, 0}, {4, 1}, {0, 7}}));
  Doc.MultiInsertText(Carets, u"<>");
  EXPECT_EQ(Lines(), (VS{"a<>bc<>d", "xy  <>"}));
  EXPECT_EQ(Carets, (TPointArray{{3, 0}, {7, 0}, {6, 1}, {0, 7}}));
  EXPECT_REFUSED(Doc.MultiInsertText(Carets, u"a\r\nb"), InputErrors);
  TPointArray Over{{0, 0}};
  Doc.MultiInsertChar(Over, u'Q', true);
  EXPECT_EQ(Doc.GetLine(0), u"Q<>bc<>d");
  // When overwriting, the caret array is not advanced, in contrast to the insertions above.
  EXPECT_EQ(Over, (TPointArray{{0, 0}}));
  TPointArray None{{0, 9}};
  Doc.MultiBackspace(None);
  // With no caret on an existing line a record is still sent, with a range whose end lies before
  // its start.
  EXPECT_EQ(Log.Changes.back(), (TChangeRecord{ctLineRange, 1, 0}));
  Doc.EditMode = emConsole;
  EXPECT_REFUSED(Doc.MultiBackspace(Carets), ReadOnlyErrors);
}

TEST_F(EditingTest, SurroundText) {
  Load({"abc", "def"});
  Caret(1, 0);
  // Without a selection both parts go in at the caret, which ends up between them.
  Doc.SurroundText(u"(", u")");
  EXPECT_EQ(Lines(), (VS{"a()bc", "def"}));
  EXPECT_EQ(Doc.CaretPos().Data(), (TPoint{2, 0}));
  Select({3, 0}, {5, 0});
  Doc.SurroundText(u"<b>", u"</b>");
  EXPECT_EQ(Lines(), (VS{"a()<b>bc</b>", "def"}));
  EXPECT_EQ(Doc.SelText(), u"bc");
  // The selection is made backwards, anchor after caret. The opening part must still go to the
  // earlier position, and the selection afterwards covers just the original text.
  Select({1, 1}, {0, 0});
  Doc.SurroundText(u"[", u"]");
  EXPECT_EQ(Lines(), (VS{"[a()<b>bc</b>", "d]ef"}));
  EXPECT_EQ(Doc.SelText(), u"a()<b>bc</b>\r\nd");
}

// The hexadecimal digits in front of the caret become the character they denote. Refused are a
// caret with no hexadecimal digit before it and values above 10FFFF, including nine digits that
// exceed 32 bits.
TEST_F(EditingTest, ReplaceCodepoint) {
  struct Case {
    std::string Line;
    String Result;  // empty: refused
    int32_t CaretAfter;
  } Cases[] = {
      {"x 2211", u"x \u2211", 3},
      {"x 41", u"x A", 3},
      {"1F600", u"\U0001F600", 2},  // a surrogate pair, not U+F600
      {"10FFFF", u"\U0010FFFF", 2},
      {"110000", u"", 0},
      {"x ", u"", 0},
      {"x zz", u"", 0},
      {"FFFFFFFFF", u"", 0},
  };
  for (const auto& C : Cases) {
    Load({C.Line});
    // The case lines are plain ASCII, so their byte count equals the column of the line end.
    Caret(static_cast<int32_t>(C.Line.size()), 0);
    if (C.Result.empty()) {
      EXPECT_REFUSED(Doc.ReplaceCodepoint(), InputErrors);
      continue;
    }
    EXPECT_TRUE(Doc.ReplaceCodepoint());
    EXPECT_EQ(Doc.GetLine(0), C.Result) << C.Line;
    EXPECT_EQ(Doc.CaretPos().X(), C.CaretAfter);
  }
  Load({"41", "42"});
  Doc.EditMode = emConsole;
  Caret(2, 0);
  EXPECT_REFUSED(Doc.ReplaceCodepoint(), ReadOnlyErrors);
}

TEST_F(EditingTest, ControlLinesAreEditedAsAUnit) {
  // With ControlAware on, this marker line gets the class ControlLineClass when loaded, and the
  // number behind the marker is the id later passed to OnControlRemoved.
  Load({"a", "\uFFFC\uFFFF" "7", "b"}, true);
  ASSERT_EQ(Doc.GetClass(1), ControlLineClass);
  Caret(0, 1);
  EXPECT_REFUSED(Doc.InsertChar(u'x', false), InputErrors);
  // Backspace behind the marker removes the control as a whole; the row stays, empty and without
  // its class.
  Caret(1, 1);
  Doc.Backspace(false);
  EXPECT_EQ(Log.ControlsRemoved, std::vector<int32_t>{7});
  EXPECT_EQ(Lines(), (VS{"a", "", "b"}));
  EXPECT_EQ(Doc.GetClass(1), u"");
  Load({"a", "\uFFFC\uFFFF" "8"}, true);
  Caret(0, 1);
  EXPECT_REFUSED(Doc.Backspace(false), InputErrors);  // the line above is not empty
  Doc.Delete(false);
  EXPECT_EQ(Log.ControlsRemoved, std::vector<int32_t>{8});
  Load({"a", "\uFFFC\uFFFF" "9", "b"}, true);
  // A selection that covers the control row entirely may be deleted, and the control is reported
  // as removed on the way.
  Select({0, 0}, {1, 2});
  Doc.ClearSelection();
  EXPECT_EQ(Log.ControlsRemoved, std::vector<int32_t>{9});
  EXPECT_EQ(Lines(), VS{""});
  Load({"a", "\uFFFC\uFFFF" "9", "b"}, true);
  Select({1, 0}, {0, 1});
  EXPECT_REFUSED(Doc.ClearSelection(), InputErrors);  // ends at column 0 of a control line
}

TEST_F(EditingTest, Clipboard) {
  // The cast requires that the clipboard in use in this test program is the headless one. It is
  // reached through a shared accessor, so it is cleared at both ends to keep its content from
  // leaking between tests.
  auto& Headless = static_cast<THeadlessTextClipboard&>(TextClipboard());
  Headless.Clear();
  Load({"abc", "def"});
  EXPECT_REFUSED(Doc.PasteFromClipboard(), InputErrors);
  Select({1, 0}, {1, 1});
  Doc.CopyToClipboard();
  EXPECT_EQ(TextClipboard().GetText(), u"bc\r\nd");
  Doc.CutToClipboard();
  EXPECT_EQ(Lines(), VS{"aef"});
  Caret(3, 0);
  EXPECT_TRUE(Doc.PasteFromClipboard());
  EXPECT_EQ(Lines(), (VS{"aefbc", "d"}));
  Caret(0, 0);
  // The block "bc" and "d" is written over the text from column 0: "ae" becomes "bc", and "d"
  // replaces the identical "d" below.
  EXPECT_TRUE(Doc.PasteFromClipboardAsBlock());
  EXPECT_EQ(Lines(), (VS{"bcfbc", "d"}));
  Headless.Clear();
}

}  // namespace
