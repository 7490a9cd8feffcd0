// Replacement codes: the list file's lines, reading it once, and replacing the code before the caret.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>

#include "AppDataScope.h"
#include "TextDocFixture.h"

namespace {

// Installs a list file for the duration of a test and forgets the list afterwards.
class TSwaplistTest : public TDocTest {
 protected:
  TAppDataScope FFolders;
  std::string FFile = FFolders.UserList();
  void SetUp() override {
    TDocTest::SetUp();
    TAppDataScope::Write(FFile, "");
    ClearSwaplistItems();
  }
  void TearDown() override { ClearSwaplistItems(); }
  void UseList(const std::string& Bytes) {
    TAppDataScope::Write(FFile, Bytes);
    ClearSwaplistItems();
    EnsureSwaplistRead();
  }
  // Types Text at the end of a one-line document, then Chr with the replacement first.
  std::string TypeThen(const std::string& Text, char16_t Chr) {
    Load({Text});
    Caret(static_cast<int32_t>(Utf8ToUtf16(Text).size()), 0);
    Doc.Swaplist();
    Doc.InsertChar(Chr, false);
    return Lines()[0];
  }
};

}  // namespace

TEST(SwaplistParse, LinesAndSpaces) {
  const TSwaplistItems I = ParseSwaplist(u"\\int \u222B\r\nnospace\n a\rx y z\r\nlast ");
  ASSERT_EQ(I.size(), 5u);
  EXPECT_EQ(I[0].Token, u"\\int");
  EXPECT_EQ(I[0].ReplacedValue, u"\u222B");
  EXPECT_EQ(I[1].Token, u"");
  EXPECT_EQ(I[1].ReplacedValue, u"");
  EXPECT_EQ(I[2].Token, u"");
  EXPECT_EQ(I[2].ReplacedValue, u"a");
  EXPECT_EQ(I[3].ReplacedValue, u"y z");
  EXPECT_EQ(I[4].Token, u"last");
  EXPECT_EQ(I[4].ReplacedValue, u"");
}

TEST_F(TSwaplistTest, TypingACodeThenASpaceReplacesIt) {
  UseList("\xEF\xBB\xBF\\int \xE2\x88\xAB\r\nalpha \xCE\xB1\r\n\\x first\r\n\\x second\r\nnospace\r\n empty\r\n");
  ASSERT_EQ(Doc.SwaplistItemCount(), 6);
  EXPECT_EQ(Doc.GetSwaplistItem(0).Token, u"\\int");  // the mark is skipped

  Load({"\\int"});
  Caret(4, 0);
  ClearLog();
  ASSERT_TRUE(Doc.Swaplist());
  EXPECT_EQ(Lines()[0], "\xE2\x88\xAB");
  EXPECT_EQ(Doc.CaretPos().Data(), (TPoint{1, 0}));
  ASSERT_EQ(Log.Changes.size(), 1u);
  EXPECT_EQ(Log.Changes[0].ChangeType, ctLineFrom);
  EXPECT_EQ(Log.Changes[0].Data2, 0);
  EXPECT_FALSE(Doc.FileModified);  // the owner's insertion marks the change
  Doc.InsertChar(u' ', false);
  EXPECT_EQ(Lines()[0], "\xE2\x88\xAB ");

  EXPECT_EQ(TypeThen("xalpha", u' '), "xalpha ");
  EXPECT_EQ(TypeThen("x alpha", u' '), "x \xCE\xB1 ");
  EXPECT_EQ(TypeThen("a\\b\\int", u'.'), "a\\b\xE2\x88\xAB.");
  EXPECT_EQ(TypeThen("\\x", u' '), "first ");
  EXPECT_EQ(TypeThen("nospace", u' '), "nospace ");
  EXPECT_EQ(TypeThen("y ", u' '), "y  ");  // empty candidate after a space

  int32_t StartPos, Index;
  Load({"q\\int"});
  Caret(5, 0);
  ASSERT_TRUE(Doc.CanSwaplist(StartPos, Index));
  EXPECT_EQ(StartPos, 2);
  EXPECT_EQ(Index, 0);
  Caret(7, 0);  // virtual space beyond the line's end
  EXPECT_FALSE(Doc.CanSwaplist(StartPos, Index));
}

TEST_F(TSwaplistTest, ReadOncePerProcessAndRetriedWhileMissing) {
  std::remove(FFile.c_str());
  ClearSwaplistItems();
  TTextFile First;
  EXPECT_EQ(First.SwaplistItemCount(), 0);
  std::ofstream(FFile, std::ios::binary) << "\\a b\r\n";
  TTextFile Second;  // the missing file is tried again
  EXPECT_EQ(Second.SwaplistItemCount(), 1);
  std::remove(FFile.c_str());
  TTextFile Third;  // read once: deleting the file changes nothing
  EXPECT_EQ(Third.SwaplistItemCount(), 1);
  EXPECT_EQ(First.SwaplistItemCount(), 1);  // one list shared by all documents
}
