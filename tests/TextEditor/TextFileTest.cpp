// The document model: plain text, control lines, geometry, modes, lifecycle and bookmarks.
#include <gtest/gtest.h>

#include "TextDocFixture.h"
#include "TextLines.h"

namespace {

using TextFileTest = TDocTest;

// Empty parts are kept, also at the end, so n separators give n + 1 parts. The output vector is
// replaced by each call, not appended to.
TEST(TextLines, SplitsAndFindsSeparators) {
  std::vector<String> Parts;
  SplitLines(u"a\r\n\r\nb", u"\r\n", Parts);
  EXPECT_EQ(Parts, (std::vector<String>{u"a", u"", u"b"}));
  SplitLines(u"abc", u"\r\n", Parts);
  EXPECT_EQ(Parts, (std::vector<String>{u"abc"}));
  SplitLines(u"\r\n", u"\r\n", Parts);
  EXPECT_EQ(Parts, (std::vector<String>{u"", u""}));
  std::vector<int32_t> Pos;
  EXPECT_EQ(FindSeparatorPositions(u"a\r\nb\r\n", u"\r\n", Pos), 2);
  // Positions count from 1: the CR characters at indexes 1 and 4 are reported as 2 and 5.
  EXPECT_EQ(Pos, (std::vector<int32_t>{2, 5}));
  // Each search starts one character after the previous start, so occurrences may overlap.
  EXPECT_EQ(FindSeparatorPositions(u"aaa", u"aa", Pos), 2);
  // An empty separator matches nowhere.
  EXPECT_EQ(FindSeparatorPositions(u"abc", u"", Pos), 0);
}

TEST_F(TextFileTest, ConstructionLeavesOneMarkedLine) {
  // A document of its own shows the state straight after construction, where the modified flag is
  // set; NewFile clears it in the next test.
  TTextFile D;
  EXPECT_EQ(D.LineCount(), 1);
  EXPECT_TRUE(D.FileModified);
  EXPECT_TRUE(D.CaretAfterEOL());
  EXPECT_EQ(D.IndentSize, 2);
  EXPECT_EQ(D.WrapAt.size(), 33u);
  EXPECT_EQ(D.Encoding.TextEncoding, TTextEncoding::teUTF8);
}

TEST_F(TextFileTest, NewFileIsEmptyUnmodifiedAndNumbered) {
  Doc.NewFile();
  const String First = Doc.FileName;
  EXPECT_EQ(Doc.LineCount(), 1);
  EXPECT_TRUE(Doc.Empty());
  // An empty document still has one physical line but counts as zero logical lines.
  EXPECT_EQ(Doc.LogicalLineCount(), 0);
  EXPECT_EQ(Doc.PlainText(), u"");
  EXPECT_EQ(Doc.PhysicalTextLength(), 0);
  EXPECT_FALSE(Doc.FileModified);
  ASSERT_TRUE(First.starts_with(u"New file "));
  // The prefix is 9 characters long. The number is read from the first name instead of being
  // fixed, so the test does not depend on how many documents were created before.
  const int N = std::stoi(S8(First.substr(9)));
  EXPECT_GE(N, 1);
  Doc.NewFile();
  EXPECT_EQ(Doc.FileName, u"New file " + IntToStr(N + 1));
}

// Unlike loading from a file, a lone CR or LF stays inside its line here. That is why PlainText
// gives back exactly the text that was set.
TEST_F(TextFileTest, PlainTextSplitsAtCrLfOnly) {
  struct Case {
    std::string Text;
    std::vector<std::string> Lines;
  } Cases[] = {
      {"a\r\n\r\nb", {"a", "", "b"}}, {"a\nb", {"a\nb"}},     {"a\rb", {"a\rb"}},
      {"", {""}},                     {"\r\n", {"", ""}},     {"x\r\n", {"x", ""}},
  };
  for (const auto& C : Cases) {
    Doc.SetPlainText(U(C.Text));
    EXPECT_EQ(Lines(), C.Lines) << C.Text;
    EXPECT_EQ(S8(Doc.PlainText()), C.Text);
    EXPECT_EQ(Doc.PhysicalTextLength(), static_cast<int32_t>(Doc.PlainText().size()));
    EXPECT_EQ(Doc.GetClass(0), u"");
  }
  // The caret ends at the end of the document.
  Doc.SetPlainText(u"ab\r\ncde");
  EXPECT_EQ(Doc.CaretPos().Data(), (TPoint{3, 1}));
}

TEST_F(TextFileTest, ControlLinesAreOneCharacterWide) {
  Doc.ControlAware = true;
  Doc.SetPlainText(u"ab\r\n\uFFFC\uFFFF12\r\ncd");
  EXPECT_EQ(Doc.GetClass(1), ControlLineClass);
  EXPECT_EQ(Doc.GetVirtualLineWidth(1), 1);
  EXPECT_EQ(Doc.GetPhysicalLineWidth(1), 4);
  EXPECT_EQ(Doc.GetChar(1, 0), u' ');
  // The control counts as one character: 2 + 1 + 2 = 5. The virtual length adds two characters for
  // each of the two breaks, giving 9, and the physical length takes the control line at its full
  // 4, giving 12.
  EXPECT_EQ(Doc.NumCharacters(), 5);
  EXPECT_EQ(Doc.VirtualTextLength(), 9);
  EXPECT_EQ(Doc.PhysicalTextLength(), 12);
  EXPECT_EQ(Doc.ControlText(1), u"Control");
  // The handler's text replaces the default "Control", and the selection shows it in square
  // brackets.
  Doc.OnGetControlText = [](void*, int32_t, String& T) { T = u"plot"; };
  Doc.CaretPos().CreateSelection({0, 0}, {2, 2}, stLineBased);
  EXPECT_EQ(Doc.SelText(), u"ab\r\n[plot]\r\ncd");
  EXPECT_TRUE(Doc.DeleteControlAtLine(1));
  // The number reported is the one that followed the mark. The line itself remains, empty and
  // without a class.
  EXPECT_EQ(Log.ControlsRemoved, std::vector<int32_t>{12});
  EXPECT_EQ(Doc.GetLine(1), u"");
  EXPECT_EQ(Doc.GetClass(1), u"");
  EXPECT_FALSE(Doc.DeleteControlAtLine(0));
  // Without ControlAware the mark is ordinary text.
  Doc.ControlAware = false;
  Doc.SetPlainText(u"\uFFFC\uFFFF1");
  EXPECT_EQ(Doc.GetClass(0), u"");
}

TEST_F(TextFileTest, IndexAndPointAreInverse) {
  Load({"abc", "", "de", "f"});
  // Breaks have no index here, so the total is 3 + 0 + 2 + 1 = 6 and the empty line is skipped:
  // index 3 is the point {0, 2}.
  const int32_t Total = Doc.NumCharacters();
  for (int32_t i = 0; i < Total; ++i) {
    const TPoint P = Doc.GetPointOfIndex(i);
    ASSERT_GE(P.Y, 0);
    EXPECT_LT(P.X, Doc.GetVirtualLineWidth(P.Y));
    EXPECT_EQ(Doc.GetIndexOfPoint(P), i);
  }
  // An index just past the end is answered with Y = -1, while a negative one throws.
  EXPECT_EQ(Doc.GetPointOfIndex(Total).Y, -1);
  // Physical indexes do count breaks, two characters each, so this point is at 8.
  EXPECT_EQ(Doc.GetPhysicalIndexOfPoint({1, 2}), 3 + 2 + 0 + 2 + 1);
  EXPECT_EQ(Doc.GetPhysicalPhysicalIndexOfPoint({0, 3}), 11);
  try {
    Doc.GetPointOfIndex(-3);
    FAIL();
  } catch (const Exception& E) {
    EXPECT_EQ(E.Message(), u"TTextFile: Invalid character index -3.");
  }
}

TEST_F(TextFileTest, SingleLineModeJoinsLinesWithVisibleBreaks) {
  Load({"x", "y"});
  Doc.SetSingleLine(true);
  EXPECT_EQ(Doc.LineCount(), 1);
  // CR and LF are replaced by their visible symbols, so the joined line has four characters.
  EXPECT_EQ(Doc.GetLine(0), u"x\u240D\u240Ay");
  EXPECT_EQ(Doc.CaretPos().Data(), (TPoint{0, 0}));
  EXPECT_FALSE(Doc.CaretAfterEOL());
  // The request has no effect while single-line mode is on.
  Doc.SetCaretAfterEOL(true);
  EXPECT_FALSE(Doc.CaretAfterEOL());
  try {
    Doc.AddLine(u"z");
    FAIL();
  } catch (const EInvalidOperation& E) {
    EXPECT_EQ(E.Message(), u"Cannot insert line in single-line mode.");
  }
  EXPECT_THROW(Doc.InsertLine(u"z", 0), EInvalidOperation);
  // A cleared single-line field keeps its one line instead of failing.
  Doc.Clear();
  EXPECT_EQ(Lines(), std::vector<std::string>{""});
}

TEST_F(TextFileTest, CaretAfterEolOffPullsTheCaretBack) {
  Load({"abc"});
  // Column 7 lies beyond the three characters, which is allowed until the option is turned off.
  Caret(7, 0);
  Doc.SetCaretAfterEOL(false);
  EXPECT_EQ(Doc.CaretPos().Data(), (TPoint{3, 0}));
  EXPECT_FALSE(Doc.ValidCaretPos({5, 0}));
  Doc.SetCaretAfterEOL(true);
  EXPECT_TRUE(Doc.ValidCaretPos({5, 0}));
  // The option concerns columns, so a line that does not exist stays invalid.
  EXPECT_FALSE(Doc.ValidCaretPos({0, 1}));
}

TEST_F(TextFileTest, MarkingRaisesModifiedOnlyOnTheFirstChange) {
  Load({"ab"});
  Doc.SetChar(0, 1, u'x');
  Doc.SetChar(0, 0, u'y');
  Doc.SetChar(0, 5, u'z');  // no character there: nothing happens
  EXPECT_EQ(Doc.GetLine(0), u"yx");
  // Two characters were changed, but the flag was already up at the second change.
  EXPECT_EQ(Log.Modified, 1);
  EXPECT_TRUE(Doc.FileModified);
  EXPECT_EQ(Log.Changes.front(), (TChangeRecord{ctChar, 0, 1, 0, 0}));
}

TEST_F(TextFileTest, AddLineBatchesNotifyOnce) {
  Load({"a"});
  Doc.BeginAddLine();
  Doc.BeginAddLine();
  Doc.AddLine(u"b", u"out");
  // Batches nest: this ends the inner one, and nothing is reported until the outer one ends.
  Doc.EndAddLine();
  Doc.AddLine(u"c");
  EXPECT_TRUE(Log.Changes.empty());
  EXPECT_EQ(Log.LineChanges, 0);
  Doc.EndAddLine();
  EXPECT_EQ(Lines(), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(Doc.GetClass(1), u"out");
  ASSERT_EQ(Log.Changes.size(), 1u);
  // One change of the whole file stands for both added lines; outside a batch, as with "d" below,
  // the line itself is reported.
  EXPECT_EQ(Log.Changes[0].ChangeType, ctFile);
  EXPECT_EQ(Doc.CaretPos().Data(), (TPoint{1, 2}));
  ClearLog();
  Doc.AddLine(u"d");
  EXPECT_EQ(Log.Changes.back(), (TChangeRecord{ctLine, 3, 0, 0, 0}));
  EXPECT_EQ(Doc.CaretPos().Data(), (TPoint{1, 3}));
}

TEST_F(TextFileTest, ConsoleAndReadOnlyRefusals) {
  Load({"one", "two"});
  Doc.EditMode = emConsole;
  EXPECT_REFUSED(Doc.SetLine(0, u"x"), ReadOnlyErrors);
  EXPECT_REFUSED(Doc.SetClass(0, u"x"), ReadOnlyErrors);
  // In console mode the last line may still be edited and lines may be appended after it;
  // read-only mode below refuses both.
  Doc.SetLine(1, u"last");
  EXPECT_REFUSED(Doc.InsertLine(u"x", 0), ReadOnlyErrors);
  EXPECT_REFUSED(Doc.Clear(), InputErrors);
  EXPECT_REFUSED(Doc.TruncateFileAt(0, 1), ReadOnlyErrors);
  Doc.AddLine(u"appended");
  EXPECT_EQ(Doc.LineCount(), 3);
  Doc.EditMode = emReadOnly;
  EXPECT_REFUSED(Doc.AddLine(u"x"), ReadOnlyErrors);
  EXPECT_REFUSED(Doc.SetLine(2, u"x"), ReadOnlyErrors);
}

TEST_F(TextFileTest, InsertLineMovesBookmarksAndCaret) {
  Load({"a", "b"});
  Doc.AddBookmark(0, {1, 1});
  Doc.AddBookmark(1, {1, 0});
  Doc.InsertLine(u"new", u"cls", 1);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"a", "new", "b"}));
  EXPECT_EQ(Doc.GetClass(1), u"cls");
  // The bookmark on the insertion line moves down with its text, while the one above stays. The
  // caret goes to the end of the new line.
  EXPECT_EQ(Doc.GetBookmark(0), (TPoint{1, 2}));
  EXPECT_EQ(Doc.GetBookmark(1), (TPoint{1, 0}));
  EXPECT_EQ(Log.BookmarkMoves, 1);
  EXPECT_EQ(Doc.CaretPos().Data(), (TPoint{3, 1}));
  // The range runs from the inserted line to the last one, as each of them has new content.
  EXPECT_EQ(Log.Changes.back(), (TChangeRecord{ctLineRange, 1, 2, 0, 0}));
}

TEST_F(TextFileTest, TruncateFileAt) {
  struct Case {
    // A line before the start empties the document, and a line beyond the end changes nothing.
    // Otherwise the line is cut at the column and the lines after it go, so {1, 1} leaves "abc"
    // and "d"; column 9 exceeds the line and cuts nothing.
    int32_t Line, Col;
    std::vector<std::string> Lines;
  } Cases[] = {
      {-1, 5, {""}}, {0, 0, {""}}, {0, 2, {"ab"}}, {1, 1, {"abc", "d"}}, {2, 9, {"abc", "de", "f"}}, {5, 0, {"abc", "de", "f"}},
  };
  for (const auto& C : Cases) {
    Load({"abc", "de", "f"});
    Doc.AddBookmark(0, {2, 1});
    Doc.TruncateFileAt(C.Line, C.Col);
    EXPECT_EQ(Lines(), C.Lines) << C.Line << "," << C.Col;
  }
  Load({"abc", "de", "f"});
  Doc.AddBookmark(0, {2, 1});
  Doc.AddBookmark(1, {0, 2});
  Doc.TruncateFileAt(1, 1);
  EXPECT_EQ(Doc.GetBookmark(0), (TPoint{-1, -1}));  // beyond the cut line's end
  EXPECT_EQ(Doc.GetBookmark(1), (TPoint{-1, -1}));  // its line is gone
  EXPECT_EQ(Doc.CaretPos().Data(), (TPoint{1, 1}));
}

TEST_F(TextFileTest, ClearKeepsOneLineAndReportsPostFile) {
  Load({"a", "b"});
  Doc.AddBookmark(3, {0, 1});
  Doc.Clear();
  EXPECT_EQ(Lines(), std::vector<std::string>{""});
  EXPECT_FALSE(Doc.HasBookmarks());
  EXPECT_EQ(Log.Changes.back(), (TChangeRecord{ctPostFile, 0, 0, 0, 0}));
  EXPECT_TRUE(Doc.FileModified);
}

TEST_F(TextFileTest, BookmarkTable) {
  Load({"abc", "de"});
  Doc.AddBookmark(-1, {1, 1});
  Doc.AddBookmark(0, {0, 0});
  // Without a number the first free slot is taken, here 1 because 0 is in use.
  EXPECT_EQ(Doc.AddBookmark(TPoint{2, 0}), 1);
  EXPECT_EQ(Doc.UsedBookmarkCount(), 2);  // the tracking bookmark is not counted
  // Several bookmarks may share a point. This fills slots 2 to 16, after which the next request
  // returns -1.
  for (int i = 2; i < 17; ++i) EXPECT_EQ(Doc.AddBookmark(TPoint{0, 1}), i);
  EXPECT_EQ(Doc.AddBookmark(TPoint{0, 1}), -1);
  EXPECT_EQ(Doc.UsedBookmarkCount(), 17);
  Doc.ClearBookmarks();
  EXPECT_FALSE(Doc.HasBookmarks());
  EXPECT_EQ(Doc.GetBookmark(-1), (TPoint{-1, -1}));
  Caret(1, 0);
  EXPECT_FALSE(Doc.GotoBookmark(5));
  // A number out of range is merely refused here, whereas AddBookmark and GetBookmark throw at the
  // end of this test.
  EXPECT_FALSE(Doc.GotoBookmark(17));
  Doc.AddBookmark(5, {2, 1});
  EXPECT_TRUE(Doc.GotoBookmark(5));
  EXPECT_EQ(Doc.CaretPos().Data(), (TPoint{2, 1}));
  Doc.AddBookmark(6, {0, 4});
  EXPECT_FALSE(Doc.GotoBookmark(6));
  EXPECT_TRUE(Doc.RemoveGhostBookmarks());
  EXPECT_EQ(Doc.GetBookmark(6), (TPoint{-1, -1}));
  EXPECT_FALSE(Doc.RemoveGhostBookmarks());
  EXPECT_THROW(Doc.AddBookmark(17, {0, 0}), Exception);
  EXPECT_THROW(Doc.GetBookmark(-2), Exception);
}

TEST_F(TextFileTest, LineLookups) {
  Load({"abc", "Abc", "x"});
  EXPECT_EQ(Doc.IndexOf(u"Abc"), 1);
  EXPECT_EQ(Doc.IndexOf(u"ABC"), -1);
  EXPECT_EQ(Doc.IndexOfText(u"ABC"), 0);
  EXPECT_EQ(Doc.IndexOfText2(u"Abc"), 1);
  EXPECT_EQ(Doc.IndexOfText2(u"ABC"), 0);
  EXPECT_EQ(Doc.MaxLineWidth(), 3);
  Caret(1, 1);
  EXPECT_EQ(Doc.LineToLeft(), u"A");
  EXPECT_EQ(Doc.LineToRight(), u"bc");
  Doc.SetLastLine(u"y");
  EXPECT_EQ(Doc.LastLine(), u"y");
}

}  // namespace
