// The full-text index: cleaning, building from the archives, and searching with a cache that follows the file.
#include "DocFixture.h"
#include "QBTestSupport.h"

namespace {

using QBDocFullText = DocFolderFixture;

// Exercises the full-text index from topic archives to search results. Tests write archives, call
// BuildFullTextIndex to produce fulltext.ftx, then search it through this helper, which returns
// topic names as UTF-8. A search sees new or removed archives only after the index is rebuilt.
std::vector<std::string> Search(StringView APhrase, TStringSearchOptions AOptions = {ssoIgnoreCase}) {
  std::vector<std::string> names;
  for (const String& n : TQBDoc::FullTextSearch(APhrase, AOptions)) names.push_back(Utf16ToUtf8(n));
  return names;
}

// Section signs, link brackets, backticks and tabs vanish, while a CR LF pair or a lone LF becomes
// one space. Runs of spaces are not collapsed, so two line feeds leave two spaces.
TEST(QBDocFullTextClean, SanitizeDropsMarkupAndJoinsLines) {
  EXPECT_EQ(SanitizeFullText(u"\u00A7\u00A7 T \u2039a|b\u203A `c`\r\nd\te"), u" T a|b c de");
  EXPECT_EQ(SanitizeFullText(u"x\n\ny  > z~"), u"x  y  > z~");
}

// A tab parts name from text, so tabs are removed from both: "S\tn" is stored as "Sn". Without
// name.txt the file's stem is the name, and an archive without text.qbml gets no line. The lines
// are not sorted by name, or Sn would precede Stem.
TEST_F(QBDocFullText, IndexHoldsOneCleanedLinePerTopicWithText) {
  WriteArchive("a.qbdoc", {{"text.qbml", "\xC2\xA7 sin\r\n\xE2\x80\xB9x\xE2\x80\xBA`y`\tz"}, {"name.txt", "S\tn"}});
  WriteArchive("b.qbdoc", {{"name.txt", "no text"}});
  WriteArchive("Stem.qbdoc", {{"text.qbml", "t"}});
  TQBDoc::BuildFullTextIndex();
  const std::unique_ptr<TZipReader> zip = TZipReader::OpenFile(PathOf("fulltext.ftx"));
  ASSERT_EQ(zip->EntryCount(), 1);
  EXPECT_EQ(zip->ReadEntry(zip->FindEntry("fulltext.txt")), "Stem\tt\r\nSn\t sin xyz");
}

// An underscore or bracket ends a word, a letter does not: "sin_x" matches, "sinh" and "asin" do
// not.
TEST_F(QBDocFullText, WholeWordsAndCaseDecideMatches) {
  const std::pair<const char*, const char*> topics[] = {
      {"p", "sin(x) is"}, {"q", "a sin_x"}, {"r", "sinh x"}, {"s", "asin x"}, {"t", "Sin"}};
  for (const auto& [name, text] : topics)
    WriteArchive(std::string(name) + ".qbdoc", {{"text.qbml", text}, {"name.txt", name}});
  TQBDoc::BuildFullTextIndex();
  EXPECT_EQ(Search(u"sin", {ssoIgnoreCase, ssoWholeWords}), (std::vector<std::string>{"p", "q", "t"}));
  EXPECT_EQ(Search(u"Sin", {}), (std::vector<std::string>{"t"}));
  EXPECT_EQ(Search(u"SIN"), (std::vector<std::string>{"p", "q", "r", "s", "t"}));
  // The phrase is cleaned like the text, so this one searches for "sin(".
  EXPECT_EQ(Search(u"si`n(", {}), (std::vector<std::string>{"p"}));
  // Nothing is left of this phrase after cleaning, and an empty phrase matches no topic.
  EXPECT_TRUE(Search(u"\u00A7").empty());
  EXPECT_TRUE(Search(u"p").empty());  // names are not searched
}

TEST_F(QBDocFullText, SearchFollowsARebuiltIndexAndAnEmptyFolder) {
  EXPECT_TRUE(Search(u"alpha").empty());  // no index yet
  WriteArchive("a.qbdoc", {{"text.qbml", "alpha"}});
  TQBDoc::BuildFullTextIndex();
  EXPECT_EQ(Search(u"alpha"), (std::vector<std::string>{"a"}));
  WriteArchive("b.qbdoc", {{"text.qbml", "alpha beta"}});
  TQBDoc::BuildFullTextIndex();
  EXPECT_EQ(Search(u"alpha"), (std::vector<std::string>{"a", "b"}));
  std::filesystem::remove(PathOf("a.qbdoc"));
  std::filesystem::remove(PathOf("b.qbdoc"));
  TQBDoc::BuildFullTextIndex();
  // A folder without topics still gets an index file, whose single entry is empty.
  EXPECT_EQ(TZipReader::OpenFile(PathOf("fulltext.ftx"))->ReadEntry(0), "");
  EXPECT_TRUE(Search(u"alpha").empty());
}

// A rebuild that meets an unreadable archive names its path and leaves the existing index byte for
// byte as it was.
TEST_F(QBDocFullText, DamagedInputsReachTheCallerAndKeepTheOldIndex) {
  WriteArchive("a.qbdoc", {{"text.qbml", "alpha"}});
  TQBDoc::BuildFullTextIndex();
  const std::string before = ReadFile("fulltext.ftx");
  WriteFile("bad.qbdoc", "garbage");
  EXPECT_NE(MessageText([] { TQBDoc::BuildFullTextIndex(); }).find(PathOf("bad.qbdoc")), std::string::npos);
  EXPECT_EQ(ReadFile("fulltext.ftx"), before);
  WriteFile("fulltext.ftx", "garbage!");
  EXPECT_NE(MessageText([] { Search(u"alpha"); }).find("ZIP archive error"), std::string::npos);
}

}  // namespace
