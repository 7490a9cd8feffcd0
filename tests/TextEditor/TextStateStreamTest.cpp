// The document state stream: byte layout, round trip, fixed strings, and damaged streams that must not load.
#include <gtest/gtest.h>

#include <cstring>

#include "QBTestSupport.h"
#include "TextDocFixture.h"

namespace {

// Saves the document into a memory stream of its own and returns a copy of the bytes, so tests can
// index, compare and patch a stream without touching the document.
std::vector<uint8_t> StreamOf(const TTextFile& D) {
  TMemoryStream M;
  D.SaveToStream(&M);
  return M.Bytes();
}

// The top byte is widened to uint32_t before its shift, because a byte of 0x80 or more shifted by
// 24 would not fit a signed int. FF FF FF FF thus reads as -1, the value of an empty bookmark.
// There is no bounds check: At + 3 must lie inside B.
int32_t LE32(const std::vector<uint8_t>& B, size_t At) {
  return static_cast<int32_t>(B[At] | (B[At + 1] << 8) | (B[At + 2] << 16) | (static_cast<uint32_t>(B[At + 3]) << 24));
}

// Overwrites four bytes in place, low byte first, and leaves the size alone. Neighbouring one-byte
// fields are hit too: 0x00000300 put at 20 writes 00 03 00 00, so the 3 lands in the edit mode at
// byte 21.
void PutLE32(std::vector<uint8_t>& B, size_t At, uint32_t V) {
  for (int i = 0; i < 4; ++i) B[At + i] = static_cast<uint8_t>(V >> (8 * i));
}

const std::string Invalid = "TTextFile.LoadFromStream: Invalid text file stream.";

class TStateStreamTest : public TDocTest {
 protected:
  // Two lines with classes, a block selection, bookmarks, flags, a format, a parked view state and two versions.
  void Prepare() {
    Load({"ab", "cde"});
    Doc.SetClass(1, u"Out");
    Doc.AddUndoRecord(u"first", UID_TYPING);
    Doc.SetLine(0, u"abz");
    Doc.AddUndoRecord(u"second", UID_PASTE);
    // The first point is the anchor and the second the caret, so the caret lies before the anchor.
    // The header must keep them apart: caret 1,0 at byte 4 and anchor 3,1 at byte 12.
    Select(TPoint{3, 1}, TPoint{1, 0}, stBlock);
    Doc.AddBookmark(0, TPoint{2, 1});
    Doc.AddBookmark(-1, TPoint{1, 0});
    Doc.FileName = u"/tmp/x.txt";
    Doc.FileModified = true;
    Doc.EditMode = emConsole;
    Doc.Encoding = TTextFileFormatInfo{TTextEncoding::teUTF16BE, true, TLineBreakType::lbtLF};
    Doc.StrictReadOnly = true;
    TEditorState& E = Doc.EditorState();
    E.Valid = true;
    E.FormattingProcessor = u"TQuorbex3FormattingProcessor";
    E.ScrollPos = TPoint{7, 9};
    E.Overwrite = true;
    E.RulerVisible = false;
    E.ZoomLevel = 150;
    E.SetFPCache(new uint8_t[3]{1, 2, 3}, 3);
  }
};

}  // namespace

TEST_F(TStateStreamTest, LayoutOfHeaderBodyAndTrailer) {
  Prepare();
  const std::vector<uint8_t> B = StreamOf(Doc);
  // Stops the test before the indexing below could run past the end. 4296 is the length of the
  // fixed part, where the table of line lengths starts.
  ASSERT_GT(B.size(), 4296u);
  EXPECT_EQ(std::string(B.begin(), B.begin() + 4), "ZTES");
  EXPECT_EQ(LE32(B, 4), 1);   // caret X
  EXPECT_EQ(LE32(B, 8), 0);   // caret Y
  EXPECT_EQ(LE32(B, 12), 3);  // anchor X
  EXPECT_EQ(LE32(B, 16), 1);  // anchor Y
  EXPECT_EQ(B[20], 1);        // block
  EXPECT_EQ(B[21], 1);        // emConsole
  EXPECT_EQ(B[22], 1);        // modified
  EXPECT_EQ(B[24], '/');
  EXPECT_EQ(B[25], 0);
  // The name has 10 units of 2 bytes, so 24 + 20 = 44 is the first byte after it.
  EXPECT_EQ(B[24 + 2 * 10], 0);  // the rest of the fixed string is zero
  // The number of lines. The name field of 2050 bytes ends at 2074, and two more bytes bring this
  // integer to 2076.
  EXPECT_EQ(LE32(B, 2076), 2);
  // Bookmarks are pairs of 4-byte integers that start with number -1, so bookmark n lies at 2080 +
  // 8 * (n + 1). The 144 bytes up to 2224 hold 18 of them.
  EXPECT_EQ(LE32(B, 2080), 1);  // bookmark -1
  EXPECT_EQ(LE32(B, 2084), 0);
  EXPECT_EQ(LE32(B, 2088), 2);  // bookmark 0
  EXPECT_EQ(LE32(B, 2092), 1);
  EXPECT_EQ(LE32(B, 2096), -1);  // bookmark 1 is empty
  EXPECT_EQ(LE32(B, 2224), 7);
  EXPECT_EQ(LE32(B, 2228), 9);
  EXPECT_EQ(std::vector<uint8_t>(B.begin() + 2232, B.begin() + 2236), (std::vector<uint8_t>{0, 1, 0, 0}));
  EXPECT_EQ(LE32(B, 2236), 150);
  EXPECT_EQ(std::vector<uint8_t>(B.begin() + 2240, B.begin() + 2246), (std::vector<uint8_t>{4, 1, 2, 0, 1, 0}));
  // The processor's name is a second fixed string of 2050 bytes: 2246 + 2050 = 4296, just where
  // the lengths begin.
  EXPECT_EQ(B[2246], 'T');
  // Lengths of text and class per line, then the texts and classes, then the cache.
  EXPECT_EQ(LE32(B, 4296), 3);
  EXPECT_EQ(LE32(B, 4300), 0);
  EXPECT_EQ(LE32(B, 4304), 3);
  EXPECT_EQ(LE32(B, 4308), 3);
  const size_t Body = 4312;
  EXPECT_EQ(B[Body], 'a');
  EXPECT_EQ(B[Body + 1], 0);
  // "abz", "cde" and "Out" make 9 units or 18 bytes, so the cache marker lies at 4330.
  const size_t Cache = Body + 2 * (3 + 3 + 3);
  EXPECT_EQ(std::string(B.begin() + Cache, B.begin() + Cache + 4), "FPCA");
  EXPECT_EQ(LE32(B, Cache + 4), 3);
  // The marker and the length take 8 bytes, so the three cache bytes are at +8 to +10 and the undo
  // part follows at +11 without padding.
  EXPECT_EQ(B[Cache + 10], 3);
  EXPECT_EQ(std::string(B.begin() + Cache + 11, B.begin() + Cache + 15), "UNDO");
  // The trailer repeats the opening marker and adds a zero word, six bytes in total.
  EXPECT_EQ(std::string(B.end() - 6, B.end() - 2), "ZTES");
  EXPECT_EQ(B[B.size() - 2], 0);
  EXPECT_EQ(B[B.size() - 1], 0);
}

TEST_F(TStateStreamTest, RoundTripRestoresEverythingStored) {
  Prepare();
  uint8_t* Data = nullptr;
  uint64_t Len = 0;
  // Allocates the buffer and hands it to the caller, who has to release it with delete[].
  Doc.CreateDataStream(Data, Len);
  TTextFile R;
  int Changes = 0, Moves = 0;
  R.OnChange = [&](void*, TChangeType T, int32_t, int32_t, int32_t, int32_t) { Changes += T == ctFile; };
  R.OnBookmarksMoved = [&](void*) { ++Moves; };
  // Set against its default so that the check for false below shows that loading resets it.
  R.ControlAware = true;
  R.LoadFromBuffer(Data, Len);
  // Released before the checks, so whatever R reports must be its own copy and not a view into
  // this buffer.
  delete[] Data;
  EXPECT_EQ(R.GetPlainText(), u"abz\r\ncde");
  EXPECT_EQ(R.GetClass(1), u"Out");
  EXPECT_EQ(R.CaretPos().Data(), (TPoint{1, 0}));
  EXPECT_EQ(R.CaretPos().SelEnd(), (TPoint{3, 1}));
  EXPECT_EQ(R.CaretPos().SelectionType(), stBlock);
  EXPECT_EQ(R.GetBookmark(0), (TPoint{2, 1}));
  EXPECT_EQ(R.GetBookmark(-1), (TPoint{1, 0}));
  EXPECT_EQ(R.GetBookmark(1), (TPoint{-1, -1}));
  EXPECT_EQ(R.FileName, u"/tmp/x.txt");
  EXPECT_TRUE(R.FileModified);
  EXPECT_EQ(R.EditMode, emConsole);
  EXPECT_EQ(R.Encoding, (TTextFileFormatInfo{TTextEncoding::teUTF16BE, true, TLineBreakType::lbtLF}));
  EXPECT_TRUE(R.StrictReadOnly);
  EXPECT_FALSE(R.UseLineClasses);
  EXPECT_FALSE(R.ControlAware);  // not stored: as a new document leaves it
  const TEditorState& E = R.EditorState();
  EXPECT_TRUE(E.Valid);
  EXPECT_EQ(E.FormattingProcessor, u"TQuorbex3FormattingProcessor");
  EXPECT_EQ(E.ScrollPos, (TPoint{7, 9}));
  EXPECT_TRUE(E.Overwrite);
  EXPECT_FALSE(E.RulerVisible);
  EXPECT_EQ(E.ZoomLevel, 150);
  ASSERT_EQ(E.FPCacheLen(), 3);
  EXPECT_EQ(E.FPCache()[2], 3);
  ASSERT_EQ(R.HistoryManager().Count(), Doc.HistoryManager().Count());
  EXPECT_EQ(R.HistoryManager().GetUndoData(R.HistoryManager().LastItem()).Comment, u"second");
  EXPECT_GE(Changes, 1);
  EXPECT_GE(Moves, 1);
  // Saving the loaded document again must give the same bytes, which also covers stored fields
  // that have no check of their own above.
  EXPECT_EQ(StreamOf(R), StreamOf(Doc));
}

TEST_F(TStateStreamTest, FixedStringsAndAnInvalidViewState) {
  Load({"", ""});
  // 1024 units is the longest name that can be saved: they fill 2048 bytes and leave the last 2 of
  // the field for the terminating zero.
  Doc.FileName = String(1024, u'n');
  Doc.EditorState().FormattingProcessor = u"TBracketListFormattingProcessor";
  std::vector<uint8_t> B = StreamOf(Doc);
  EXPECT_EQ(B[24 + 2046], 'n');
  EXPECT_EQ(B[24 + 2048], 0);
  for (size_t i = 2224; i < 2240; ++i) EXPECT_EQ(B[i], 0) << i;  // the state is not valid
  EXPECT_EQ(B[2246], 'T');
  // Empty lines and classes take their 8 bytes of lengths only.
  EXPECT_EQ(std::string(B.begin() + 4296 + 16, B.begin() + 4296 + 20), "FPCA");
  TTextFile R;
  R.LoadFromBuffer(B.data(), B.size());
  EXPECT_EQ(R.FileName.size(), 1024u);
  // Loading marks the view state as valid even though the saved one was not; the processor's name
  // is stored in either case.
  EXPECT_TRUE(R.EditorState().Valid);
  EXPECT_EQ(R.EditorState().FormattingProcessor, u"TBracketListFormattingProcessor");
  EXPECT_EQ(R.LineCount(), 2);

  // A fixed string of 1025 units fills all 2050 bytes when read: no terminating zero.
  for (size_t i = 0; i < 2050; i += 2) B[24 + i] = 'm';
  // The loop above changed the low bytes only. The high bytes were already zero, so the field now
  // reads as 1025 times 'm'.
  R.LoadFromBuffer(B.data(), B.size());
  EXPECT_EQ(R.FileName, String(1025, u'm'));

  Doc.FileName = String(1025, u'n');
  TMemoryStream M;
  // One unit more than fits beside the terminating zero. Reading accepts 1025 units, as shown
  // above, but writing does not.
  EXPECT_EQ(MessageText([&] { Doc.SaveToStream(&M); }), "String too long for fixed string.");
  EXPECT_EQ(M.Size(), 0u);  // nothing was written
  EXPECT_EQ(MessageText([&] { Doc.SaveToStream(nullptr); }), "TTextFile.SaveToStream: Stream is unassigned.");
}

TEST_F(TStateStreamTest, DamagedStreamsLeaveANewEmptyDocument) {
  Prepare();
  const std::vector<uint8_t> Good = StreamOf(Doc);
  // Start of the cache part: the body at 4312 plus 18 bytes of texts and classes, as in the layout
  // test.
  const size_t Cache = 4312 + 18;
  struct TCase {
    const char* What;
    size_t At;
    uint32_t Value;
  };
  // Each case changes four bytes of a good stream. With two lines the valid caret lines are 0 and
  // 1, so 2 is the first one off the document. The damaged marker differs from "FPCA" in its first
  // letter, and Cache + 11 + 4 skips the cache and the "UNDO" marker to reach the count.
  const TCase Cases[] = {
      {"no lines", 2076, 0},
      {"negative line count", 2076, 0x80000000u},
      {"line count beyond the bytes", 2076, 0x7FFFFFFFu},
      {"negative text length", 4296, 0xFFFFFFFFu},
      {"text length beyond the bytes", 4296, 0x40000000u},
      {"class length beyond the bytes", 4308, 0x7FFFFFFFu},
      {"damaged marker", Cache, 0x41435047u},
      {"cache length beyond the bytes", Cache + 4, 0x7FFFFFF0u},
      {"negative cache length", Cache + 4, 0xFFFFFFFFu},
      {"damaged undo count", Cache + 11 + 4, 0x7FFFFFFFu},
      {"caret off the lines", 8, 2},
      {"negative anchor column", 12, 0xFFFFFFFFu},
      {"edit mode", 20, 0x00000300u},
      {"encoding", 2240, 7},
  };
  for (const TCase& C : Cases) {
    std::vector<uint8_t> B = Good;
    PutLE32(B, C.At, C.Value);
    TTextFile T;
    // Gives the target some content, so that the empty document found afterwards comes from the
    // failed load.
    T.SetPlainText(u"old");
    const std::string Msg = MessageText([&] { T.LoadFromBuffer(B.data(), B.size()); });
    // The undo part is read by the history manager, and its own message reaches the caller
    // unchanged.
    if (std::string(C.What) == "damaged undo count")
      EXPECT_EQ(Msg, "THistoryManager.LoadFromStream: Invalid stream.");
    else
      EXPECT_EQ(Msg, Invalid) << C.What;
    EXPECT_EQ(T.LineCount(), 1) << C.What;
    EXPECT_TRUE(T.Empty()) << C.What;
    // A failed load leaves the single version of a new document, not the two versions from the
    // stream.
    ASSERT_EQ(T.HistoryManager().Count(), 1) << C.What;
    EXPECT_EQ(T.HistoryManager().GetUndoData(0).Comment, u"Document created");
  }
  std::vector<uint8_t> B = Good;
  B[B.size() - 1] = 1;  // trailer word
  TTextFile T;
  EXPECT_EQ(MessageText([&] { T.LoadFromBuffer(B.data(), B.size()); }), Invalid);

  // A wrong magic is refused before anything changes; a stream shorter than its header cannot be read.
  B = Good;
  B[0] = 'X';
  T.SetPlainText(u"kept");
  EXPECT_EQ(MessageText([&] { T.LoadFromBuffer(B.data(), B.size()); }), Invalid);
  EXPECT_EQ(T.GetPlainText(), u"kept");
  // 4000 bytes end inside the fixed part of 4296, so the read itself fails and the old text
  // survives.
  EXPECT_EQ(MessageText<EReadError>([&] { T.LoadFromBuffer(Good.data(), 4000); }), "Stream read error.");
  EXPECT_EQ(T.GetPlainText(), u"kept");
  // The cuts fall before the first length, after it, inside the cache marker and inside the
  // trailer. Which check notices the cut may differ, so the test asks just for some exception.
  for (size_t Len : {size_t(4296), size_t(4300), Cache + 2, Good.size() - 1})
    EXPECT_NE(MessageText([&] { T.LoadFromBuffer(Good.data(), Len); }), "<no exception>") << Len;
}
