// Character names, blocks and code-point texts from the embedded Unicode 8.0 resources.
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <vector>

#include "QBException.h"
#include "UnicodeData.h"

namespace {

std::string U8(const String& s) { return Utf16ToUtf8(s); }

// Counts matches that don't overlap, since each search resumes behind the previous match. The text
// searched for must not be empty: an empty one matches at every position without moving on, and
// the loop would not end.
size_t CountOf(std::string_view s, std::string_view what) {
  size_t n = 0;
  for (size_t p = s.find(what); p != std::string_view::npos; p = s.find(what, p + what.size())) ++n;
  return n;
}

}  // namespace

TEST(UnicodeResources, SizesLineEndsAndEnds) {
  std::string_view chrs = U8ChrsResource(), blocks = U8BlocksResource();
  EXPECT_EQ(chrs.size(), 978157u);
  // Equal counts for CR LF and for a bare LF prove that no line feed stands without its carriage
  // return. As the text also ends in CR LF, the count is the number of lines, and SearchNames
  // expects the same number of hits.
  EXPECT_EQ(CountOf(chrs, "\r\n"), 29215u);
  EXPECT_EQ(CountOf(chrs, "\n"), 29215u);
  EXPECT_TRUE(chrs.starts_with("0000;<control> (NULL)\r\n"));
  EXPECT_TRUE(chrs.ends_with("10FFFD;<Plane 16 Private Use, Last>\r\n"));
  EXPECT_EQ(blocks.size(), 7727u);
  EXPECT_EQ(CountOf(blocks, "\n"), 262u);
  // This table ends its lines in LF alone, unlike the names. Its 262 lines match the 262 blocks
  // that BlockTable expects.
  EXPECT_EQ(CountOf(blocks, "\r"), 0u);
  EXPECT_TRUE(blocks.starts_with("0000..007F; Basic Latin\n"));
  EXPECT_TRUE(blocks.ends_with("\n100000..10FFFF; Supplementary Private Use Area-B\n"));
}

// A name is found only for a code point that has its own line. Large ranges list just their first
// and last code point, so 0x4E01 inside one gives an empty string, as do unassigned, negative and
// too large values; none of them throws.
TEST(UnicodeData, ChrNames) {
  struct Case {
    int32_t cp;
    const char* name;
  } cases[] = {
      {0x41, "LATIN CAPITAL LETTER A"},
      {0x00, "<control> (NULL)"},
      {0x0A, "<control> (LINE FEED (LF))"},
      {0x1F, "<control> (INFORMATION SEPARATOR ONE)"},
      {0x7F, "<control>"},
      {0x85, "<control>"},
      {0x4E01, ""},  // inside a range
      {0x3400, "<CJK Ideograph Extension A, First>"},
      {0x4DB5, "<CJK Ideograph Extension A, Last>"},  // the range's 8.0 end
      {0x9FD5, "<CJK Ideograph, Last>"},
      {0x1F600, "GRINNING FACE"},
      {0x10FFFD, "<Plane 16 Private Use, Last>"},
      {0x1F6D1, ""},   // added after 8.0
      {0x0378, ""},    // unassigned
      {-1, ""},
      {0x110000, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(U8(UCD.GetChrName(c.cp)), c.name) << std::hex << c.cp;
  // A char16_t argument must give the same answer as the int32_t one, so UTF-16 units can be
  // looked up directly.
  EXPECT_EQ(UCD.GetChrName(u'A'), UCD.GetChrName(0x41));
  EXPECT_EQ(UCD.GetChrName(char16_t(0xFFFD)), u"REPLACEMENT CHARACTER");
}

// The cases sit on block edges: 0x7F still belongs to the first block and 0x80 starts the second.
// 0x2FE0 lies in a gap between blocks and gets the same "No_Block" as values outside Unicode.
TEST(UnicodeData, ChrBlocks) {
  struct Case {
    int32_t cp;
    const char* block;
  } cases[] = {
      {0x41, "Basic Latin"},
      {0x7F, "Basic Latin"},
      {0x80, "Latin-1 Supplement"},
      {0x2FE0, "No_Block"},
      {0xD800, "High Surrogates"},
      {0xFFFF, "Specials"},
      {0x10000, "Linear B Syllabary"},
      {0x1F600, "Emoticons"},
      {0x10FFFF, "Supplementary Private Use Area-B"},
      {0x110000, "No_Block"},
      {-5, "No_Block"},
  };
  for (const Case& c : cases) EXPECT_EQ(U8(UCD.GetChrBlock(c.cp)), c.block) << std::hex << c.cp;
  EXPECT_EQ(UCD.GetChrBlock(char16_t(0xDB80)), u"High Private Use Surrogates");
}

// The hexadecimal part is padded to four digits and grows when needed: 0x7 gives U+0007, 0x1F600
// gives five digits and 0x10FFFF six.
TEST(UnicodeData, CodepointText) {
  EXPECT_EQ(UCD.GetChrCodepointStr(0x7), u"U+0007");
  EXPECT_EQ(UCD.GetChrCodepointStr(0x41), u"U+0041");
  EXPECT_EQ(UCD.GetChrCodepointStr(0x1F600), u"U+1F600");
  EXPECT_EQ(UCD.GetChrCodepointStr(0x10FFFF), u"U+10FFFF");
  EXPECT_EQ(UCD.GetChrCodepointStr(char16_t(0xFEFF)), u"U+FEFF");
}

TEST(UnicodeData, BlockTable) {
  ASSERT_EQ(UCD.GetBlockCount(), 262);
  TBlockInfo first = UCD.GetBlock(0);
  EXPECT_EQ(first.BlockBegin, 0);
  EXPECT_EQ(first.BlockEnd, 0x7F);
  EXPECT_EQ(first.BlockName, u"Basic Latin");
  TBlockInfo last = UCD.GetBlock(261);
  EXPECT_EQ(last.BlockBegin, 0x100000);
  EXPECT_EQ(last.BlockEnd, 0x10FFFF);
  // FBMPBlockCount doubles as an index: it is the position of the first block that begins above
  // 0xFFFF, and the entry before it still begins at or below that.
  EXPECT_EQ(UCD.GetBlock(UCD.FBMPBlockCount).BlockName, u"Linear B Syllabary");
  EXPECT_LE(UCD.GetBlock(UCD.FBMPBlockCount - 1).BlockBegin, 0xFFFF);
  // Strictly greater means the table is sorted and free of overlaps. Gaps between neighbours are
  // allowed.
  for (int32_t i = 1; i < UCD.GetBlockCount(); ++i) {
    EXPECT_GT(UCD.GetBlock(i).BlockBegin, UCD.GetBlock(i - 1).BlockEnd);
  }
  // Valid indexes run from 0 to 261. Access by index throws outside them, whereas a lookup by code
  // point answers "No_Block".
  EXPECT_THROW(UCD.GetBlock(262), ERangeError);
  EXPECT_THROW(UCD.GetBlock(-1), ERangeError);
}

TEST(UnicodeData, SearchNames) {
  // The search is for a substring and ignores the case of the query, so 0xC0 and 0x1EA0, whose
  // names go on after the letter, are hits too.
  TIntegerArray hits = UCD.SearchChrNames(u"latin capital letter a", false);
  ASSERT_GT(hits.size(), 10u);
  EXPECT_EQ(hits[0], 0x41);
  EXPECT_NE(std::find(hits.begin(), hits.end(), 0xC0), hits.end());
  EXPECT_NE(std::find(hits.begin(), hits.end(), 0x1EA0), hits.end());
  EXPECT_TRUE(std::is_sorted(hits.begin(), hits.end()));
  for (int32_t cp : hits) EXPECT_NE(U8(UCD.GetChrName(cp)).find("LATIN CAPITAL LETTER A"), std::string::npos);

  // The search text is upper-cased, so the lower-case marker names never match.
  EXPECT_TRUE(UCD.SearchChrNames(u"<control>", false).empty());
  EXPECT_TRUE(UCD.SearchChrNames(u"First>", false).empty());
  EXPECT_TRUE(UCD.SearchChrNames(u"\u00e9", false).empty());

  // With true as second argument the text no longer filters: each line of the names resource
  // yields one hit, from 0 to 0x10FFFD.
  TIntegerArray all = UCD.SearchChrNames(u"anything", true);
  ASSERT_EQ(all.size(), 29215u);
  EXPECT_EQ(all.front(), 0);
  EXPECT_EQ(all.back(), 0x10FFFD);
}

TEST(UnicodeData, MalformedBlockLines) {
  // One defect per text: a wrong range separator, a missing semicolon, a digit that isn't
  // hexadecimal, a missing end, a missing begin, and an empty line between two good ones.
  const char* bad[] = {"0000-007F; Basic Latin\n", "0000..007F Basic Latin\n", "00G0..007F; X\n",
                       "0000..; X\n",              "..007F; X\n",              "0000..007F; A\n\n0080..00FF; B\n"};
  for (const char* text : bad) {
    std::vector<TBlockInfo> blocks;
    int32_t bmp = -1;
    try {
      ParseBlockTable(text, blocks, bmp);
      ADD_FAILURE() << text;
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), u"Invalid UCBLOCKS database.") << text;
    }
  }
  std::vector<TBlockInfo> blocks;
  int32_t bmp = -1;
  // Unlike the embedded table this one uses CR LF and has no line end after its last entry; both
  // are accepted. Only A begins at or below 0xFFFF, so bmp becomes 1.
  ParseBlockTable("0000..FFFF; A\r\n10000..1FFFF; B\r\n20000..2FFFF; C", blocks, bmp);
  ASSERT_EQ(blocks.size(), 3u);
  EXPECT_EQ(blocks[2].BlockName, u"C");
  EXPECT_EQ(bmp, 1);
}

// Several threads that use a fresh database first at the same moment all see the one complete table.
TEST(UnicodeData, ConcurrentFirstUse) {
  // Only the first use of a database can race, so each round needs a new one.
  for (int round = 0; round < 20; ++round) {
    TUCD ucd;
    std::vector<std::thread> threads;
    // Each thread writes just its own element, and the results are read after the joins, so the
    // vectors need no lock.
    std::vector<int32_t> counts(4, 0);
    std::vector<String> blocks(4);
    for (int t = 0; t < 4; ++t) {
      threads.emplace_back([&, t] {
        blocks[t] = ucd.GetChrBlock(0x1F600);
        counts[t] = ucd.GetBlockCount();
      });
    }
    for (auto& th : threads) th.join();
    for (int t = 0; t < 4; ++t) {
      EXPECT_EQ(counts[t], 262);
      EXPECT_EQ(blocks[t], u"Emoticons");
    }
  }
}
