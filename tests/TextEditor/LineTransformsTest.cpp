// Indentation, character transforms, swapping, sorting, unique lines, filtering, trimming and cutting.
#include <gtest/gtest.h>

#include "QBEditorTransforms.h"
#include "TextDocFixture.h"

namespace {

using TransformTest = TDocTest;
using VS = std::vector<std::string>;

TEST_F(TransformTest, AddAndRemoveIndent) {
  Load({"  a", " b", "    c", "d"});
  Doc.AddBookmark(0, {1, 1});
  Doc.AddBookmark(1, {0, 0});
  Select({0, 0}, {2, 2});
  Doc.RemoveIndent();
  EXPECT_EQ(Lines(), (VS{"a", " b", "  c", "d"}));
  EXPECT_EQ(Doc.GetBookmark(0), (TPoint{1, 1}));   // its line kept its one space
  EXPECT_EQ(Doc.GetBookmark(1), (TPoint{-1, -1}));  // pushed before the line start
  EXPECT_EQ(Doc.CaretPos().Data(), (TPoint{0, 2}));
  EXPECT_EQ(Log.Changes.back(), (TChangeRecord{ctLineRange, 0, 2}));
  Doc.AddIndent();
  EXPECT_EQ(Lines(), (VS{"  a", "   b", "    c", "d"}));
  EXPECT_EQ(Doc.GetBookmark(0), (TPoint{3, 1}));
  EXPECT_EQ(Doc.CaretPos().Data(), (TPoint{2, 2}));
  // The caret stood at column 2 of a line that loses four spaces; it stops at column 0 instead of
  // going negative.
  Doc.RemoveAllIndent();
  EXPECT_EQ(Lines(), (VS{"a", "b", "c", "d"}));
  EXPECT_EQ(Doc.CaretPos().Data(), (TPoint{0, 2}));
  EXPECT_FALSE(Doc.HasSelection());
  Doc.EditMode = emConsole;
  EXPECT_REFUSED(Doc.AddIndent(), ReadOnlyErrors);
  Caret(0, 3);
  Doc.AddIndent();  // the console's input line may be indented
  EXPECT_EQ(Doc.GetLine(3), u"  d");
}

TEST_F(TransformTest, ChrTransformTouchesOnlyExistingSelectedCharacters) {
  Load({"abcd", "efgh", "ij"});
  // Without a selection there is nothing to transform, and the result is false.
  EXPECT_FALSE(Doc.ChrTransform(EditorTransforms::ChrUpperCase));
  Select({2, 0}, {5, 2});  // ends in virtual space
  EXPECT_TRUE(Doc.ChrTransform(EditorTransforms::ChrUpperCase));
  EXPECT_EQ(Lines(), (VS{"abCD", "EFGH", "IJ"}));
  EXPECT_EQ(Log.Changes.back(), (TChangeRecord{ctLineRange, 0, 2}));
  EXPECT_TRUE(Doc.HasSelection());
  Select({1, 0}, {3, 1}, stBlock);
  EXPECT_TRUE(Doc.FillWithChar(u'*'));
  EXPECT_EQ(Lines(), (VS{"a**D", "E**H", "IJ"}));
  EXPECT_EQ(Log.Changes.back(), (TChangeRecord{ctBlock, 0, 1, 1, 3}));
  Doc.ChrTransformText(EditorTransforms::ChrROT13);
  EXPECT_EQ(Lines(), (VS{"n**Q", "R**U", "VW"}));
  EXPECT_EQ(Log.Changes.back().ChangeType, ctFile);
  Doc.EditMode = emConsole;
  EXPECT_REFUSED(Doc.ChrTransformText(EditorTransforms::ChrROT13), ReadOnlyErrors);
  EXPECT_REFUSED(Doc.ChrTransform(EditorTransforms::ChrROT13), ReadOnlyErrors);
}

TEST_F(TransformTest, SwapLines) {
  Load({"a", "b", "c"});
  Doc.SetClass(0, u"K");
  Doc.AddBookmark(0, {1, 0});
  Caret(1, 0);
  EXPECT_TRUE(Doc.SwapLinesBelow());
  EXPECT_EQ(Lines(), (VS{"b", "a", "c"}));
  EXPECT_EQ(Doc.GetClass(1), u"K");
  EXPECT_EQ(Doc.CaretPos().Data(), (TPoint{1, 1}));
  EXPECT_EQ(Doc.GetBookmark(0), (TPoint{1, 1}));
  EXPECT_EQ(Log.Changes, (std::vector<TChangeRecord>{{ctLine, 0}, {ctLine, 1}}));
  EXPECT_FALSE(Doc.SwapLines(1, 1));
  Caret(0, 0);
  EXPECT_REFUSED(Doc.SwapLinesAbove(), InputErrors);
  Doc.EditMode = emConsole;
  EXPECT_REFUSED(Doc.SwapLinesBelow(), ReadOnlyErrors);
  Doc.EditMode = emText;
  Doc.SetSingleLine(true);
  EXPECT_FALSE(Doc.SwapLinesBelow());
}

TEST_F(TransformTest, SortMovesClassesAndBookmarks) {
  Load({"b", "a", "c", "A"});
  Doc.SetClass(0, u"B");
  Doc.AddBookmark(0, {1, 0});
  EXPECT_TRUE(Doc.Sort(true));
  EXPECT_EQ(Lines()[2], "b");
  EXPECT_EQ(Lines()[3], "c");
  EXPECT_EQ(Doc.GetClass(2), u"B");
  EXPECT_EQ(Doc.GetBookmark(0), (TPoint{1, 2}));
  EXPECT_EQ(Log.BookmarkMoves, 1);
  Load({"b", "a", "c", "a"});
  Doc.SortReverseOrder = true;
  EXPECT_TRUE(Doc.Sort(false));
  EXPECT_EQ(Lines(), (VS{"c", "b", "a", "a"}));
  Doc.SortReverseOrder = false;
  EXPECT_FALSE(Doc.Sort(2, 2, false));
  Select({0, 1}, {0, 3});
  EXPECT_TRUE(Doc.SortSelection(false));
  EXPECT_EQ(Lines(), (VS{"c", "a", "a", "b"}));
  EXPECT_EQ(Log.Changes.back(), (TChangeRecord{ctLineRange, 1, 3}));
}

TEST_F(TransformTest, DefaultComparerIgnoresCase) {
  EXPECT_EQ(DefaultLineComparer(u"ABC", u"abc"), 0);
  EXPECT_LT(DefaultLineComparer(u"a", u"B"), 0);
  EXPECT_GT(DefaultLineComparer(u"C", u"b"), 0);
  Load({"B", "a", "C"});
  Doc.Sort(false);
  EXPECT_EQ(Lines(), (VS{"a", "B", "C"}));
}

TEST_F(TransformTest, SortLargeRangeMatchesStdSort) {
  std::vector<std::string> L;
  // The fixed seed gives the same lines on every run; the unsigned arithmetic wraps by definition.
  // With at most 97 different values among 500 lines, many are equal.
  uint32_t Seed = 7;
  for (int i = 0; i < 500; ++i) {
    Seed = Seed * 1103515245u + 12345u;
    L.push_back(std::to_string((Seed >> 8) % 97));
  }
  Load(L);
  // The comparison is by text, not by number, so "10" sorts before "9", just as std::sort orders
  // the strings.
  Doc.LineComparer = [](const String& A, const String& B) { return A < B ? -1 : (A > B ? 1 : 0); };
  Doc.Sort(false);
  std::sort(L.begin(), L.end());
  EXPECT_EQ(Lines(), L);
}

TEST_F(TransformTest, SortRefusals) {
  Load({"b", "a"});
  // A comparer that always answers 1 claims both a > b and b > a, which the sort detects and
  // rejects with an exception.
  Doc.LineComparer = [](const String&, const String&) { return 1; };
  try {
    Doc.Sort(false);
    FAIL();
  } catch (const EInvalidOperation& E) {
    EXPECT_EQ(E.Message(), u"Illegal line-comparing function assigned.");
  }
  Doc.LineComparer = nullptr;
  try {
    Doc.Sort(false);
    FAIL();
  } catch (const EInvalidOperation& E) {
    EXPECT_EQ(E.Message(), u"Cannot sort because no line comparison function has been assigned.");
  }
  EXPECT_EQ(Lines(), (VS{"b", "a"}));
  // A comparer that contradicts itself without being caught by the probe still ends.
  int Calls = 0;
  // Every third call answers 1 whatever the lines are. No order can be expected from that, so only
  // the line count is checked.
  Doc.LineComparer = [&](const String& A, const String& B) { return ++Calls % 3 == 0 ? 1 : (A < B ? 1 : -1); };
  Load({"q", "w", "e", "r", "t", "y", "u", "i"});
  Doc.Sort(false);
  EXPECT_EQ(Doc.LineCount(), 8);
  // A valid comparer is put back so that the refusal below can come only from the read-only mode.
  Doc.LineComparer = DefaultLineComparer;
  Doc.EditMode = emReadOnly;
  EXPECT_REFUSED(Doc.Sort(false), ReadOnlyErrors);
}

TEST_F(TransformTest, MakeLinesUnique) {
  Load({"x", "y", "x", "z", "y"});
  Doc.SetClass(3, u"Z");
  Doc.AddBookmark(0, {1, 2});
  Doc.AddBookmark(1, {0, 3});
  EXPECT_TRUE(Doc.MakeLinesUnique());
  EXPECT_EQ(Lines(), (VS{"x", "y", "z"}));
  EXPECT_EQ(Doc.GetClass(2), u"Z");
  EXPECT_EQ(Doc.GetBookmark(0), (TPoint{1, 0}));
  EXPECT_EQ(Doc.GetBookmark(1), (TPoint{0, 2}));
  EXPECT_EQ(Doc.CaretPos().Data(), (TPoint{0, 0}));
  ClearLog();
  EXPECT_FALSE(Doc.MakeLinesUnique());
  EXPECT_TRUE(Log.Changes.empty());
}

TEST_F(TransformTest, Filter) {
  struct Case {
    TFilterOptions Options;
    VS Lines;
  } Cases[] = {
      {{true, u"ab", u"", u"", false}, {"x", "a b"}},
      {{false, u"ab", u"", u"", false}, {"xAByz", "ab", "cab"}},
      {{false, u"ab", u"", u"", true}, {"ab", "cab"}},
      {{false, u"", u"c", u"b", false}, {"cab"}},
      {{true, u"", u"", u"", false}, {""}},  // every line matches: one empty line is left
  };
  for (const auto& C : Cases) {
    Load({"xAByz", "x", "ab", "a b", "cab"});
    Doc.SetClass(1, u"K");
    Doc.Filter(C.Options);
    EXPECT_EQ(Lines(), C.Lines);
    // Classes are lost even on lines that stay: "x" had class K and survives the first case
    // without it.
    for (int32_t i = 0; i < Doc.LineCount(); ++i) EXPECT_EQ(Doc.GetClass(i), u"");
  }
  Load({"keep", "drop", "keep2", "drop", "keep3"});
  Doc.AddBookmark(0, {1, 1});
  Doc.AddBookmark(1, {2, 4});
  Doc.Filter({true, u"drop", u"", u"", true});
  EXPECT_EQ(Lines(), (VS{"keep", "keep2", "keep3"}));
  EXPECT_EQ(Doc.GetBookmark(0), (TPoint{-1, -1}));
  EXPECT_EQ(Doc.GetBookmark(1), (TPoint{2, 2}));
  EXPECT_EQ(Log.BookmarkMoves, 1);
  Load({"a"}, true);
  EXPECT_REFUSED(Doc.Filter({}), InputErrors);
}

TEST_F(TransformTest, TrimRight) {
  Load({"ab \t", "  ", "c"});
  // With the caret barred from the space after the line's end, trimming "ab \t" has to pull it
  // back from column 4 to 2.
  Doc.SetCaretAfterEOL(false);
  Caret(4, 0);
  Doc.TrimRight();
  EXPECT_EQ(Lines(), (VS{"ab", "", "c"}));
  EXPECT_EQ(Doc.CaretPos().Data(), (TPoint{2, 0}));
  Doc.SetCaretAfterEOL(true);
  Doc.EditMode = emConsole;
  EXPECT_REFUSED(Doc.TrimRight(), ReadOnlyErrors);
}

TEST_F(TransformTest, TruncateAt) {
  struct Case {
    int32_t Index;
    char16_t Chr;
    bool Preserve, Reverse;
    std::string Result;
  } Cases[] = {
      {2, u',', false, false, "a,b"},  {2, u',', true, false, "a,b,"}, {-1, u',', false, true, "d"},
      {-1, u',', true, true, ",d"},    {1, u',', false, true, "b,c,d"}, {-2, u',', false, false, "a,b"},
      {9, u',', false, false, "a,b,c,d"}, {0, u',', false, false, "a,b,c,d"}, {3, 0, false, false, "a,b"},
      {3, 0, false, true, "b,c,d"},
  };
  for (const auto& C : Cases) {
    Load({"a,b,c,d"});
    Doc.TruncateAt(0, 0, C.Index, C.Chr, C.Preserve, C.Reverse);
    EXPECT_EQ(Lines(), VS{C.Result}) << C.Index << " " << C.Preserve << C.Reverse;
    EXPECT_EQ(Log.Changes.back(), (TChangeRecord{ctBlock, 0, 0, C.Index, 7}));
  }
  Load({"x;y", "noop", "1;2;3"});
  Doc.AddBookmark(0, {4, 2});
  Doc.TruncateAt(0, 2, 1, u';', false, false);
  EXPECT_EQ(Lines(), (VS{"x", "noop", "1"}));
  EXPECT_EQ(Doc.GetBookmark(0), (TPoint{-1, -1}));
  Doc.EditMode = emConsole;
  EXPECT_REFUSED(Doc.TruncateAt(0, 0, 1, u';', false, false), ReadOnlyErrors);
}

}  // namespace
