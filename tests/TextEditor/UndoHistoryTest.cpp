// The version history: stepping, reverting, the size limit, the "UNDO" stream and restoring documents.
#include <gtest/gtest.h>

#include <cstring>

#include "QBTestSupport.h"
#include "TextDocFixture.h"
#include "UndoHistory.h"

namespace {

// Builds a version with no classes and with its bookmarks marked as empty by -1, -1. The default
// comment "c" counts towards the size of the version, one unit or 2 bytes, so tests that calculate
// sizes must allow for it.
TUndoDataItem Version(const std::string& Text, TDateTime Time = 46000.25, const std::string& Comment = "c") {
  TUndoDataItem I;
  I.Text = Utf8ToUtf16(Text);
  I.Time = Time;
  I.Comment = Utf8ToUtf16(Comment);
  for (TPoint& P : I.Bookmarks.Points) P = TPoint{-1, -1};
  return I;
}

// Returns the saved bytes as a copy, which tests can patch or compare while the history stays as
// it is.
std::vector<uint8_t> StreamOf(const THistoryManager& H) {
  TMemoryStream M;
  H.SaveToStream(&M);
  return M.Bytes();
}

// Writes four bytes, low byte first, over what is there. At + 3 must lie inside B.
void PutLE32(std::vector<uint8_t>& B, size_t At, uint32_t V) {
  for (int i = 0; i < 4; ++i) B[At + i] = static_cast<uint8_t>(V >> (8 * i));
}

const std::string Invalid = "THistoryManager.LoadFromStream: Invalid stream.";

}  // namespace

// Undone versions are not dropped by a new edit. The current index is 0 after two undos, so adding
// "four" first appends a copy of version 0 at index 3 and then the new version at index 4, which
// makes 3 + 1 + 1 = 5.
TEST(HistoryManager, EditingAfterTwoUndosAppendsTheRestoredVersionAgain) {
  THistoryManager H;
  H.Add(Version("one", 46006.5));  // 12/15/2025 12:00:00 PM
  H.Add(Version("two"));
  H.Add(Version("three"));
  TUndoDataItem Out;
  ASSERT_TRUE(H.Undo(Out));
  ASSERT_TRUE(H.Undo(Out));
  EXPECT_EQ(Out.Text, u"one");
  EXPECT_FALSE(H.CanUndo());
  EXPECT_TRUE(H.CanRedo());
  H.Add(Version("four"));
  EXPECT_EQ(H.Count(), 5);
  EXPECT_FALSE(H.CanRedo());
  EXPECT_EQ(H.HistoryIndex(), 4);
  const TUndoDataItem Again = H.GetUndoData(3);
  EXPECT_EQ(Again.Text, u"one");
  EXPECT_EQ(Again.UID, UID_UNKNOWN);
  // The comment counts versions from 1, so index 0 appears as #1, and it quotes the time of the
  // original. The copy itself gets a new time, as the next check shows.
  EXPECT_EQ(Again.Comment, u"Reverted to version #1 from 12/15/2025 12:00:00 PM");
  EXPECT_GT(Again.Time, 46006.5);
  EXPECT_EQ(H.GetUndoData(4).Text, u"four");
}

TEST(HistoryManager, StepsAndGotoVersion) {
  THistoryManager H;
  // Filled beforehand so that the check below proves that a failed undo clears the result.
  TUndoDataItem Out = Version("x");
  EXPECT_FALSE(H.Undo(Out));
  EXPECT_TRUE(Out.Text.empty());
  EXPECT_EQ(H.HistoryIndex(), -1);
  H.Add(Version("a"));
  H.Add(Version("b"));
  EXPECT_FALSE(H.GotoVersion(1, Out));  // already current
  // Two versions have the indexes 0 and 1, so 2 is one past the end.
  EXPECT_FALSE(H.GotoVersion(2, Out));
  EXPECT_FALSE(H.GotoVersion(-1, Out));
  ASSERT_TRUE(H.GotoVersion(0, Out));
  EXPECT_EQ(Out.Text, u"a");
  // Going to a version moves the current index and removes nothing, so "b" can still be reached by
  // a redo.
  ASSERT_TRUE(H.Redo(Out));
  EXPECT_EQ(Out.Text, u"b");
  EXPECT_FALSE(H.Redo(Out));
}

TEST(HistoryManager, SizeAccountingAndLimit) {
  THistoryManager H;
  // Strings count 2 bytes per unit for text, classes and comment, and each version adds a fixed
  // 168: 2 * 5 + 168 = 178.
  H.Add(Version("abc", 1, "cc"));  // 2 * (3 + 0 + 2) + 168
  EXPECT_EQ(H.SizeOfItem(0), 178);
  EXPECT_EQ(H.Size(), 178);
  H.Add(Version("defg", 1, ""));
  // The second version has 4 units and no comment: 2 * 4 + 168 = 176, which brings the total to
  // 354.
  EXPECT_EQ(H.Size(), 178 + 176);
  // Discarding the oldest releases only its strings: the slot's 168 bytes stay counted.
  H.SetMaxSize(350);
  // 354 is over the limit of 350. Dropping the strings of the oldest version frees 10 bytes and
  // gives 344, which fits. Indexes do not shift: the first live version is now number 1, while
  // Count() leaves out the discarded one.
  EXPECT_EQ(H.FirstItem(), 1);
  EXPECT_EQ(H.Count(), 1);
  EXPECT_EQ(H.Size(), 168 + 176);
  EXPECT_TRUE(H.GetUndoData(0).Text.empty());
  EXPECT_FALSE(H.CanUndo());
  // Below the fixed part of the slots nothing can help: everything is cleared.
  H.SetMaxSize(300);
  // The fixed parts of the two slots alone take 2 * 168 = 336 bytes, more than 300.
  EXPECT_EQ(H.Count(), 0);
  EXPECT_EQ(H.Size(), 0);
  EXPECT_EQ(H.HistoryIndex(), -1);
}

TEST(HistoryManager, AFirstVersionAboveTheLimitIsDiscardedAtOnce) {
  THistoryManager H;
  H.SetMaxSize(100);
  // This version needs 2 * (3 + 1) + 168 = 176 bytes, so it cannot fit into 100 even as the only
  // one.
  H.Add(Version("abc"));
  EXPECT_EQ(H.Count(), 0);
  EXPECT_FALSE(H.CanUndo());
  EXPECT_FALSE(H.CanRedo());
}

TEST(HistoryManager, StreamLayout) {
  THistoryManager H;
  TUndoDataItem I = Version("ab", 2.5, "k");
  I.Classes = u"x";
  I.CaretPos = {1, 2};
  I.SelStartPos = {3, 4};
  I.SelType = stBlock;
  I.UID = UID_PASTE;
  I.Bookmarks[0] = {5, 6};
  H.Add(I);
  const std::vector<uint8_t> B = StreamOf(H);
  // The sum follows the order of the fields: a header of 16, then marker, text length, text, class
  // length, class, two points, selection type, time, comment length, comment, UID and bookmarks,
  // and 6 bytes of trailer. Its partial sums are the offsets used below, for example 51 for the
  // time.
  ASSERT_EQ(B.size(), 16u + 4 + 4 + 4 + 4 + 2 + 16 + 1 + 8 + 4 + 2 + 4 + 144 + 6);
  EXPECT_EQ(std::string(B.begin(), B.begin() + 4), "UNDO");
  EXPECT_EQ(B[4], 1);                                         // count
  // Four units in the three strings give 8 + 168 = 176, which still fits into the low byte.
  EXPECT_EQ(B[8], 2 * 4 + 168);                               // size
  EXPECT_EQ(B[12], 0);                                        // current index
  EXPECT_EQ(std::string(B.begin() + 16, B.begin() + 20), "ITEM");
  EXPECT_EQ(std::vector<uint8_t>(B.begin() + 20, B.begin() + 28), (std::vector<uint8_t>{2, 0, 0, 0, 'a', 0, 'b', 0}));
  EXPECT_EQ(B[28], 1);
  EXPECT_EQ(B[32], 'x');
  EXPECT_EQ(B[34], 1);   // caret X
  EXPECT_EQ(B[42], 3);   // anchor X
  EXPECT_EQ(B[50], 1);   // block selection
  double T;
  // Offset 51 is not aligned for a double, so the bytes are copied instead of read through a cast
  // pointer.
  std::memcpy(&T, &B[51], 8);
  EXPECT_EQ(T, 2.5);
  EXPECT_EQ(B[59], 1);  // comment length
  EXPECT_EQ(B[63], 'k');
  EXPECT_EQ(B[65], UID_PASTE);
  EXPECT_EQ(B[69], 0xFF);  // bookmark -1 is empty: X = -1
  // Bookmarks take 8 bytes each and begin with number -1 at 69, so number 0 is at 77.
  EXPECT_EQ(B[77], 5);     // bookmark 0
  EXPECT_EQ(std::string(B.end() - 6, B.end() - 2), "UNDO");
  EXPECT_EQ(B[B.size() - 2], 0);
  EXPECT_EQ(B.back(), 0);
}

TEST(HistoryManager, StreamRoundTripKeepsOnlyLiveVersions) {
  THistoryManager H;
  H.Add(Version("old", 1, ""));
  H.Add(Version("a", 2, "first"));
  TUndoDataItem I = Version("b\r\nc", 3, "second");
  I.Classes = u"k1\r\nk2";
  I.CaretPos = {1, 1};
  I.SelStartPos = {0, 0};
  I.UID = UID_TYPING;
  I.Bookmarks[3] = {1, 0};
  H.Add(I);
  // One byte below the total is enough to push out the oldest version. Its three units free 6
  // bytes, so the other two stay.
  H.SetMaxSize(H.Size() - 1);  // discards "old"
  ASSERT_EQ(H.FirstItem(), 1);
  TUndoDataItem Out;
  ASSERT_TRUE(H.Undo(Out));  // current: "a"

  uint8_t* Data = nullptr;
  uint64_t Len = 0;
  H.CreateDataStream(Data, Len);
  THistoryManager R;
  R.LoadFromBuffer(Data, Len);
  delete[] Data;
  EXPECT_EQ(R.FirstItem(), 0);
  EXPECT_EQ(R.Count(), 2);
  // The current version is number 1 in H, but the discarded slot is not saved, so the index
  // becomes 0 in the loaded history.
  EXPECT_EQ(R.HistoryIndex(), 0);
  // H still counts the 168 bytes of the discarded slot. Equal sizes mean that the stored total is
  // taken over and not worked out again from the two loaded versions.
  EXPECT_EQ(R.Size(), H.Size());
  EXPECT_EQ(R.GetUndoData(0).Text, u"a");
  const TUndoDataItem B = R.GetUndoData(1);
  EXPECT_EQ(B.Text, I.Text);
  EXPECT_EQ(B.Classes, I.Classes);
  EXPECT_EQ(B.CaretPos, I.CaretPos);
  EXPECT_EQ(B.Comment, u"second");
  EXPECT_EQ(B.UID, UID_TYPING);
  EXPECT_EQ(B.Time, 3);
  EXPECT_EQ(B.Bookmarks.Points, I.Bookmarks.Points);
  EXPECT_EQ(StreamOf(R), StreamOf(H));

  THistoryManager Empty;
  // The temporary vector lives until the whole call has ended, so the pointer stays valid while
  // loading. R still holds two versions here, and an empty stream has to replace them.
  R.LoadFromBuffer(StreamOf(Empty).data(), StreamOf(Empty).size());
  EXPECT_EQ(R.Count(), 0);
  EXPECT_EQ(R.HistoryIndex(), -1);
}

TEST(HistoryManager, DamagedStreams) {
  THistoryManager H;
  H.Add(Version("a"));
  H.Add(Version("b"));
  const std::vector<uint8_t> Good = StreamOf(H);
  THistoryManager Target;
  Target.Add(Version("keep"));

  EXPECT_EQ(MessageText([&] { Target.LoadFromStream(nullptr); }), "THistoryManager.LoadFromStream: Stream is unassigned.");
  EXPECT_EQ(MessageText([&] { H.SaveToStream(nullptr); }), "THistoryManager.SaveToStream: Stream is unassigned.");

  // Header faults are refused before the history changes.
  struct THeaderCase {
    size_t At;
    uint32_t Value;
  };
  // In order: a wrong marker, a negative count, a negative size, a current index of 2 where just 0
  // and 1 exist, an index of -1 although there are versions, and a count far larger than the bytes
  // could hold.
  for (const THeaderCase& C : {THeaderCase{0, 0x4F444E56}, THeaderCase{4, 0xFFFFFFFF}, THeaderCase{8, 0x80000000},
                               THeaderCase{12, 2}, THeaderCase{12, 0xFFFFFFFF}, THeaderCase{4, 0x10000000}}) {
    std::vector<uint8_t> B = Good;
    PutLE32(B, C.At, C.Value);
    EXPECT_EQ(MessageText([&] { Target.LoadFromBuffer(B.data(), B.size()); }), Invalid) << C.At;
    // The same target is used for the whole loop, so a single case that changed it would also fail
    // the later ones.
    EXPECT_EQ(Target.Count(), 1);
    EXPECT_EQ(Target.GetUndoData(0).Text, u"keep");
  }

  // Faults inside the versions leave an empty history.
  const size_t Second = 16 + (4 + 4 + 2 + 4 + 8 + 8 + 1 + 8 + 4 + 2 + 4 + 144);
  struct TBodyCase {
    size_t At;
    uint32_t Value;
  };
  // The first version takes 193 bytes after the header of 16, so Second is 209. The cases damage
  // its "ITEM" marker by one, make its text length negative, make it longer than the stream, and
  // clear the closing marker 6 bytes before the end.
  for (const TBodyCase& C : {TBodyCase{Second, 0x4D455449 + 1}, TBodyCase{Second + 4, 0xFFFFFFFF},
                             TBodyCase{Second + 4, 0x7FFFFFFF}, TBodyCase{Good.size() - 6, 0}}) {
    std::vector<uint8_t> B = Good;
    PutLE32(B, C.At, C.Value);
    THistoryManager T;
    T.Add(Version("keep"));
    EXPECT_EQ(MessageText([&] { T.LoadFromBuffer(B.data(), B.size()); }), Invalid) << C.At;
    EXPECT_EQ(T.Count(), 0);
    EXPECT_EQ(T.HistoryIndex(), -1);
  }
  std::vector<uint8_t> B = Good;
  // The last byte belongs to the zero word after the closing marker, which has to be zero as well.
  B.back() = 1;
  EXPECT_EQ(MessageText([&] { Target.LoadFromBuffer(B.data(), B.size()); }), Invalid);
  // Cut short: the read error passes on and the history is empty.
  THistoryManager T;
  T.Add(Version("keep"));
  EXPECT_NE(MessageText([&] { T.LoadFromBuffer(Good.data(), Good.size() - 1); }), "<no exception>");
  EXPECT_EQ(T.Count(), 0);
}

class TDocUndoTest : public TDocTest {};

TEST_F(TDocUndoTest, UndoAndRedoRestoreTextClassesCaretAndBookmarks) {
  Load({"alpha", "beta"});
  Doc.SetClass(1, u"cls");
  Doc.AddBookmark(2, TPoint{1, 1});
  Select({0, 0}, {2, 1}, stBlock);
  Doc.AddUndoRecord(u"Document loaded", UID_UNKNOWN);
  Caret(5, 0);
  Doc.InsertText(u"!\r\nnew");
  Doc.AddBookmark(2, TPoint{0, 2});
  Doc.AddUndoRecord(u"Typing", UID_TYPING);
  EXPECT_EQ(Doc.HistoryManager().GetUndoData(1).UID, UID_TYPING);
  // Classes are stored as one string with a line break between lines. Two lines without a class
  // followed by "cls" give two breaks and the name.
  EXPECT_EQ(Doc.HistoryManager().GetUndoData(1).Classes, u"\r\n\r\ncls");

  // Cleared so that the check for true below shows that an undo counts as a modification.
  Doc.FileModified = false;
  ASSERT_TRUE(Doc.Undo());
  EXPECT_EQ(Lines(), (std::vector<std::string>{"alpha", "beta"}));
  EXPECT_EQ(Doc.GetClass(1), u"cls");
  EXPECT_EQ(Doc.GetBookmark(2), (TPoint{1, 1}));
  // The caret and the anchor return to their own ends: the selection was made from 0,0 to 2,1, so
  // the caret is at 2,1.
  EXPECT_EQ(Doc.CaretPos().Data(), (TPoint{2, 1}));
  EXPECT_EQ(Doc.CaretPos().SelEnd(), (TPoint{0, 0}));
  EXPECT_EQ(Doc.CaretPos().SelectionType(), stBlock);
  EXPECT_TRUE(Doc.FileModified);
  EXPECT_FALSE(Doc.Undo());

  ASSERT_TRUE(Doc.Redo());
  EXPECT_EQ(Lines(), (std::vector<std::string>{"alpha!", "new", "beta"}));
  EXPECT_EQ(Doc.GetBookmark(2), (TPoint{0, 2}));
  EXPECT_FALSE(Doc.CanRedo());
  ASSERT_TRUE(Doc.GotoHistoryVersion(0));
  EXPECT_EQ(Lines(), (std::vector<std::string>{"alpha", "beta"}));
  EXPECT_FALSE(Doc.GotoHistoryVersion(0));

  Doc.NewFile();
  EXPECT_EQ(Doc.HistoryManager().Count(), 0);
  // Without arguments the record gets an empty comment. It becomes index 0 because the new file
  // has emptied the history.
  Doc.AddUndoRecord();
  EXPECT_EQ(Doc.HistoryManager().GetUndoData(0).Comment, u"");
  Doc.ClearUndoHistory();
  EXPECT_EQ(Doc.HistoryManager().HistoryIndex(), -1);
}

TEST(HistoryManager, EveryTruncationAndByteDamageLoadsOrRaises) {
  THistoryManager H;
  TUndoDataItem I = Version("text", 1, "c");
  I.Classes = u"k";
  H.Add(I);
  H.Add(Version("more", 2, ""));
  const std::vector<uint8_t> Good = StreamOf(H);
  // The loop stops before the full length, so each prefix is incomplete and has to raise,
  // including the empty one.
  for (size_t Len = 0; Len < Good.size(); ++Len) {
    THistoryManager T;
    EXPECT_NE(MessageText([&] { T.LoadFromBuffer(Good.data(), Len); }), "<no exception>") << Len;
    EXPECT_EQ(T.Count(), 0);
  }
  // A changed byte may be harmless, such as a character of the text, or equal to the old one, so
  // loading may succeed. It must then give no more than the two versions; if it raises, the
  // history must be empty. An exception not derived from Exception would fail the test.
  for (size_t At = 0; At < Good.size(); ++At)
    for (uint8_t V : {uint8_t{0x00}, uint8_t{0x7F}, uint8_t{0xFF}}) {
      std::vector<uint8_t> B = Good;
      B[At] = V;
      THistoryManager T;
      try {
        T.LoadFromBuffer(B.data(), B.size());
      } catch (const Exception&) {
        EXPECT_EQ(T.Count(), 0);
        continue;
      }
      EXPECT_LE(T.Count(), 2);
    }
}

TEST_F(TDocUndoTest, AVersionWithACaretOffItsLinesLeavesTheCaretAtTheEnd) {
  Load({"a"});
  Doc.AddUndoRecord(u"one", UID_UNKNOWN);
  Doc.AddUndoRecord(u"two", UID_UNKNOWN);
  // As a damaged stream could have stored it: the first version's caret lies on line 7.
  THistoryManager& H = Doc.HistoryManager();
  TMemoryStream M;
  H.SaveToStream(&M);
  std::vector<uint8_t> B = M.Bytes();
  const size_t CaretY = 16 + 4 + (4 + 2) + 4 + 4;  // header, ITEM, text "a", empty classes, caret X
  // 16 + 4 + 6 + 4 + 4 = 34 is the line of the first version's caret. Loading accepts the 7, so
  // the position has to be dealt with when the version is restored.
  PutLE32(B, CaretY, 7);
  H.LoadFromBuffer(B.data(), B.size());
  ASSERT_TRUE(Doc.Undo());
  // The text "a" has one line, so the caret goes to its end at 1,0 and no selection remains.
  EXPECT_EQ(Doc.CaretPos().Data(), (TPoint{1, 0}));
  EXPECT_EQ(Doc.CaretPos().SelEnd(), (TPoint{1, 0}));
}

namespace {

// Versions of a long document are written into buffers made ready elsewhere: each holds exactly the document's
// text and classes of its moment, however the buffers before were used, and undo brings them back.
TEST_F(TDocUndoTest, VersionsOfALongDocumentHoldExactlyTheirText) {
  std::vector<std::string> lines;
  for (int i = 0; i < 120000; ++i) lines.push_back("line " + std::to_string(i) + " of a long document");
  Load(lines);
  Doc.SetClass(1, u"Heading 1");
  const String first = Doc.PlainText();
  Doc.AddUndoRecord(u"first", UID_UNKNOWN);
  Doc.SetLine(0, u"changed");
  Doc.AddUndoRecord(u"second", UID_UNKNOWN);
  Doc.SetLine(0, u"again");
  Doc.AddUndoRecord(u"third", UID_UNKNOWN);
  const THistoryManager& H = Doc.HistoryManager();
  ASSERT_EQ(H.Count(), 3);
  // Compared inside EXPECT_TRUE because EXPECT_EQ would print both texts of 120000 lines on a
  // failure.
  EXPECT_TRUE(H.GetUndoData(0).Text == first);
  EXPECT_EQ(H.GetUndoData(1).Text.substr(0, 9), u"changed\r\n");
  // The original line has 25 units and "again" has 5, hence 20 fewer. Leftovers from a longer text
  // in the buffer would show up as a wrong size.
  EXPECT_EQ(H.GetUndoData(2).Text.size(), first.size() - 20);  // "again" for "line 0 of a long document"
  EXPECT_EQ(H.GetUndoData(2).Classes.substr(0, 11), u"\r\nHeading 1");
  ASSERT_TRUE(Doc.Undo());
  ASSERT_TRUE(Doc.Undo());
  EXPECT_TRUE(Doc.PlainText() == first);
  EXPECT_EQ(Doc.GetClass(1), u"Heading 1");
}

}  // namespace
