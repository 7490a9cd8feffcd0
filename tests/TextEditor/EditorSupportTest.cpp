// The editor's support routines: containment and merging of change areas, record makers, separator positions
// and the first-run copy of the replacement-code list.
#include <gtest/gtest.h>

#include <filesystem>

#include "AppDataScope.h"
#include "EditorSupport.h"
#include "QBKeyboard.h"
#include "QBTestSupport.h"
#include "Swaplist.h"
#include "TextDocFixture.h"

namespace {
// Checks the arithmetic on change areas, the small record and text helpers, and the lookup of the
// replacement-code list. This helper lets the tables leave out trailing zero fields. The list
// tests work in a TAppDataScope, so they never touch the real user's files. The key source and the
// loaded list items outlive a single test, which is why the tests that change them reset them at
// the end.
TChangeRecord R(TChangeType T, int32_t A = 0, int32_t B = 0, int32_t C = 0, int32_t D = 0) {
  return MakeChangeRecord(T, A, B, C, D);
}
}  // namespace

TEST(ChangeAreas, ContainedByKind) {
  struct TCase {
    TChangeRecord A, B;
    bool Inside;
  };
  const TCase Cases[] = {
      {R(ctNone), R(ctNone), false},
      {R(ctLine, 3), R(ctFile), true},
      {R(ctNone), R(ctLine, 2), true},
      {R(ctLine, 1), R(ctPostFile, 1), false},
      {R(ctBlock, 2, 4, 0, 9), R(ctLineRange, 2, 4), true},
      {R(ctBlock, 2, 5, 0, 9), R(ctLineRange, 2, 4), false},
      {R(ctChar, 4, 7), R(ctLineRange, 2, 4), true},
      {R(ctTwoChars, 2, 0, 5, 0), R(ctLineRange, 2, 4), false},
      {R(ctChar, 3, 5), R(ctBlock, 2, 4, 5, 8), true},
      {R(ctChar, 3, 9), R(ctBlock, 2, 4, 5, 8), false},
      {R(ctTwoChars, 2, 5, 4, 8), R(ctBlock, 2, 4, 5, 8), true},
      {R(ctLineRange, 3, 3), R(ctLine, 3), true},
      {R(ctTwoChars, 3, 1, 4, 1), R(ctLine, 3), false},
      {R(ctLine, 3), R(ctLineFrom, 3, 0), true},
      {R(ctLine, 3), R(ctLineFrom, 3, 2), false},
      {R(ctBlock, 3, 3, 4, 9), R(ctLineFrom, 3, 2), true},
      {R(ctChar, 3, 1), R(ctLineFrom, 3, 2), false},
      {R(ctBlock, 1, 1, 2, 2), R(ctChar, 1, 2), true},
      {R(ctChar, 5, 6), R(ctTwoChars, 1, 2, 5, 6), true},
      {R(ctTwoChars, 5, 6, 1, 2), R(ctTwoChars, 1, 2, 5, 6), true},
      {R(ctBlock, 5, 5, 6, 6), R(ctTwoChars, 1, 2, 5, 6), true},
      {R(ctLine, 1), R(ctTwoChars, 1, 2, 5, 6), false},
  };
  for (const TCase& C : Cases)
    EXPECT_EQ(ChangeContained(C.A, C.B), C.Inside) << int(C.A.ChangeType) << " in " << int(C.B.ChangeType);
}

TEST(ChangeAreas, Merging) {
  EXPECT_EQ(MergeChanges(R(ctChar, 9, 1), R(ctLineRange, 2, 4)), R(ctLineRange, 2, 9));
  EXPECT_EQ(MergeChanges(R(ctLineRange, 2, 4), R(ctChar, 0, 1)), R(ctLineRange, 0, 4));
  const TChangeRecord Two = MergeChanges(R(ctChar, 1, 2), R(ctChar, 5, 6));
  EXPECT_EQ(Two, R(ctTwoChars, 1, 2, 5, 6));
  // No record holds two characters and a further line, so the result widens to the whole file. A
  // character already covered, as in the next case, changes nothing.
  EXPECT_EQ(MergeChanges(R(ctLine, 8), Two), R(ctFile));
  EXPECT_EQ(MergeChanges(R(ctChar, 5, 6), Two), Two);
  EXPECT_EQ(MergeChanges(R(ctBlock, 1, 2, 3, 4), R(ctBlock, 0, 1, 5, 9)), R(ctBlock, 0, 2, 3, 9));
  EXPECT_EQ(MergeChanges(R(ctLineRange, 5, 7), R(ctLineRange, 1, 2)), R(ctLineRange, 1, 7));
  EXPECT_EQ(MergeChanges(R(ctLine, 3), R(ctFile)), R(ctFile));
  for (TChangeType T : {ctFile, ctLineRange, ctBlock, ctLine, ctLineFrom, ctChar, ctTwoChars}) {
    const TChangeRecord C = R(T, 1, 2, 3, 4);
    // ctNone is neutral, but a whole-file result carries no line or column values.
    EXPECT_EQ(MergeChanges(R(ctNone), C), T == ctFile ? R(ctFile) : C) << int(T);
  }
  // With no area on either side the result is still the whole file, not ctNone.
  EXPECT_EQ(MergeChanges(R(ctNone), R(ctNone)), R(ctFile));
  EXPECT_EQ(MergeChanges(R(ctNone), R(ctPostFile, 2)), R(ctFile));
}

TEST(EditorRecords, MakersAndSeparators) {
  const TClassRecord C = MakeClassRecord(u"Prompt", 11, {fsBold, fsItalic}, 0x00FF00);
  EXPECT_EQ(C.Name, u"Prompt");
  EXPECT_EQ(C.Format.Size, 11);
  EXPECT_TRUE(C.Format.Style.Contains(fsItalic));
  EXPECT_FALSE(C.Format.Style.Contains(fsUnderline));
  EXPECT_EQ(C.Format.BoxSize, (TSize{0, 0}));
  const TFindQuery Q = MakeFindQuery(u"ab", true, false, true);
  EXPECT_EQ(Q, (TFindQuery{u"ab", true, false, true, 0}));
  EXPECT_EQ(MakeBlockFindQuery(7), (TFindQuery{u"", false, false, false, 7}));

  std::vector<int32_t> P;
  EXPECT_EQ(FindAllPositions(u"aaa", u"aa", P), 2);  // occurrences may overlap
  // Positions count from 1.
  EXPECT_EQ(P, (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(FindAllPositionsWithEnd(u"a\r\nb", u"\r\n", P), 1);
  // The added last entry is one past the text, 4 + 1 = 5, so that each piece ends at a listed
  // position; the returned count leaves it out.
  EXPECT_EQ(P, (std::vector<int32_t>{2, 5}));
  // A separator at the very end yields a last, empty piece.
  EXPECT_EQ(SplitLines(u"a\r\nb\r\n", u"\r\n"), (std::vector<String>{u"a", u"b", u""}));
  EXPECT_EQ(SplitLines(u"plain", u"\r\n"), (std::vector<String>{u"plain"}));
}

TEST(EditorRecords, KeyToggledAsThePlatformReportsIt) {
  EXPECT_FALSE(IsKeyToggled(VK_SCROLL));
  SetKeyToggledSource([](int32_t K) { return K == VK_SCROLL; });
  EXPECT_TRUE(IsKeyToggled(VK_SCROLL));
  EXPECT_FALSE(IsKeyToggled(VK_NUMLOCK));
  // The source is shared by the whole process, so it must be taken out again; without one, keys
  // read as not toggled.
  SetKeyToggledSource(nullptr);
  EXPECT_FALSE(IsKeyToggled(VK_SCROLL));
}

// Asking for the name has a side effect: when only the machine-wide list exists, it is copied byte
// for byte, with the user's folders made on the way.
TEST(SwaplistFileName, FirstRunCopiesTheMachineWideList) {
  TAppDataScope F;
  TAppDataScope::Write(F.CommonList(), "\\a b\r\n");
  EXPECT_EQ(S8(GetSwaplistFileName()), F.UserList());
  ASSERT_TRUE(std::filesystem::exists(F.UserList()));
  std::ifstream In(F.UserList(), std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(In), {}), "\\a b\r\n");
  // A second run finds the user's copy and copies nothing over it.
  TAppDataScope::Write(F.UserList(), "mine");
  TAppDataScope::Write(F.CommonList(), "theirs");
  EXPECT_EQ(S8(GetSwaplistFileName()), F.UserList());
  std::ifstream Again(F.UserList(), std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(Again), {}), "mine");
}

TEST(SwaplistFileName, NeitherFilePresentCreatesNothing) {
  TAppDataScope F;
  EXPECT_EQ(S8(GetSwaplistFileName()), F.UserList());
  // Looks at the folder and not the file, so that even an empty folder left behind would fail the
  // test.
  EXPECT_FALSE(std::filesystem::exists(F.User));
}

TEST(SwaplistFileName, AFailedCopyRaisesAndTheListStaysUnread) {
  TAppDataScope F;
  TAppDataScope::Write(F.CommonList(), "\\a b\r\n");
  // A plain file in the folder's place makes creating anything below it fail.
  TAppDataScope::Write(F.User, "a file where the folder should be");
  EXPECT_EQ(MessageText<EInOutError>([] { GetSwaplistFileName(); }), "Not a directory");
  // Drops items an earlier test may have loaded, so that the next document has to read the list
  // again.
  ClearSwaplistItems();
  TTextFile Doc;  // the reader swallows the failure and reads nothing
  EXPECT_EQ(Doc.SwaplistItemCount(), 0);
  std::filesystem::remove(F.User);
  TTextFile Next;  // tried again with the next document
  EXPECT_EQ(Next.SwaplistItemCount(), 1);
  // Otherwise the item read from this temporary tree would stay loaded for later tests.
  ClearSwaplistItems();
}
