// Topic file names, the sorted topic list, display names and the writing of topic archives.
#include <regex>

#include "DocFixture.h"
#include "QBImageCodecs.h"
#include "QBTestSupport.h"

namespace {

using QBDocArchive = DocFolderFixture;

// A character that a file name can't hold is dropped, so "a/b" gives "ab" and "<=" gives "=". When
// nothing is left, a one-character topic takes its character's Unicode name, and a longer one its
// codes in four hex digits apiece: "<>" becomes 003C003E.
TEST_F(QBDocArchive, TopicFileNamesKeepWhatFilesMayHoldAndNameTheRest) {
  const struct {
    String Topic;
    std::string File;
  } cases[] = {
      {u"/", "SOLIDUS.qbdoc"},          {u"*", "ASTERISK.qbdoc"},
      {u"<=", "=.qbdoc"},               {u"<>", "003C003E.qbdoc"},
      {u"Linear algebra", "Linear algebra.qbdoc"}, {u"\u2211", "\u2211.qbdoc"},
      {u"a/b", "ab.qbdoc"},             {u"\"?\"", "0022003F0022.qbdoc"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Utf16ToUtf8(TQBDoc::TopicFileName(c.Topic, false)), PathOf(c.File)) << Utf16ToUtf8(c.Topic);
  EXPECT_EQ(MessageText([] { TQBDoc::TopicFileName(u"", false); }), "Couldn't create a file name for \"\".");
  // Passing true demands an archive that exists, while false, as above, just computes the path.
  EXPECT_EQ(MessageText<EDocException>([] { TQBDoc::TopicFileName(u"sin", true); }), "Topic \"sin\" not found.");
}

TEST_F(QBDocArchive, AnArchiveDifferingOnlyInCaseStandsInForAMissingOne) {
  // With only the capitalized file there, the lookup settles for it; once the exact spelling
  // exists too, that one wins. The second write makes a separate file only on a case-sensitive
  // file system.
  WriteFile("Quorbex.qbdoc", "x");
  EXPECT_EQ(Utf16ToUtf8(TQBDoc::TopicFileName(u"quorbex", true)), PathOf("Quorbex.qbdoc"));
  WriteFile("quorbex.qbdoc", "y");
  EXPECT_EQ(Utf16ToUtf8(TQBDoc::TopicFileName(u"quorbex", true)), PathOf("quorbex.qbdoc"));
}

TEST_F(QBDocArchive, FolderNamesJoinWithOneSlash) {
  const struct {
    String Folder, Expected;
  } cases[] = {{u"/x/y", u"/x/y/index.zdx"}, {u"/x/y/", u"/x/y/index.zdx"}, {u"", u"index.zdx"}};
  for (const auto& c : cases) {
    // The folder is state held behind static calls, so each case sets it before asking for a path.
    // An empty folder yields the bare name, without a slash that would point at the root.
    TQBDoc::SetDocFolder(c.Folder);
    EXPECT_EQ(TQBDoc::DocFile(u"index.zdx"), c.Expected);
  }
}

TEST_F(QBDocArchive, TopicsSortSymbolsLastAndLettersWithoutCase) {
  // The literal is broken after the byte order mark because a hex escape takes in all hex digits
  // that follow, and the "a" would become part of it.
  WriteFile("index.zdx", "\xEF\xBB\xBF" "a\t\u2211\r\nb\tabs\r\nc\t<=\r\nd\t+\r\ne\tZeta\r\nf\t_\r\n");
  std::vector<std::string> topics;
  for (const String& t : TQBDoc::GetTopics()) topics.push_back(Utf16ToUtf8(t));
  // The one-character symbols come last, here in code order, while the two-character "<=" sorts
  // ahead of the words.
  EXPECT_EQ(topics, (std::vector<std::string>{"<=", "abs", "Zeta", "+", "_", "\u2211"}));
}

TEST_F(QBDocArchive, IndexLinesSplitAtAnyBreakAndTakeTheTextAfterTheFirstTab) {
  // CR, LF and CRLF each end one line, so this holds "whole", "x\ta\tb", an empty line and "y\tc".
  // A line without a tab counts whole, and the empty line stays as an empty topic.
  WriteFile("index.zdx", "whole\rx\ta\tb\n\r\ny\tc");
  std::vector<std::string> topics;
  for (const String& t : TQBDoc::GetTopics()) topics.push_back(Utf16ToUtf8(t));
  EXPECT_EQ(topics, (std::vector<std::string>{"", "a\tb", "c", "whole"}));
}

TEST_F(QBDocArchive, TopicListErrorsNameWhatIsMissing) {
  // The folder exists here and just lacks its index, so the file error comes through; a missing or
  // unset folder gets the message about the installation instead.
  EXPECT_EQ(MessageText([] { TQBDoc::GetTopics(); }),
            "Cannot open file \"" + PathOf("index.zdx") + "\". No such file or directory");
  TQBDoc::SetDocFolder(Utf8ToUtf16(PathOf("none")));
  EXPECT_EQ(MessageText<EDocException>([] { TQBDoc::GetTopics(); }), "Documentation not installed.");
  TQBDoc::SetDocFolder(String());
  EXPECT_EQ(MessageText<EDocException>([] { TQBDoc::GetTopics(); }), "Documentation not installed.");
}

TEST_F(QBDocArchive, DisplayNameIsTheStoredNameElseTheFileStem) {
  // The member is found although its name is in capitals, and its byte order mark stays in the
  // display name as U+FEFF.
  WriteArchive("a.qbdoc", {{"text.qbml", ""}, {"NAME.TXT", "\xEF\xBB\xBFSine"}});
  WriteArchive("Cosine.qbdoc", {{"text.qbml", ""}});
  EXPECT_EQ(TQBDoc::TopicDisplayName(Utf8ToUtf16(PathOf("a.qbdoc"))), u"\uFEFFSine");
  EXPECT_EQ(TQBDoc::TopicDisplayName(Utf8ToUtf16(PathOf("Cosine.qbdoc"))), u"Cosine");
  WriteFile("bad.qbdoc", "not a zip");
  const std::string message = MessageText([&] { TQBDoc::TopicDisplayName(Utf8ToUtf16(PathOf("bad.qbdoc"))); });
  EXPECT_NE(message.find("ZIP archive error"), std::string::npos) << message;
  EXPECT_NE(message.find(PathOf("bad.qbdoc")), std::string::npos) << message;
}

TEST_F(QBDocArchive, MetadataIsUtcToTheMillisecond) {
  // 2019-03-07 16:05:09.042 UTC
  const TTimeStamp when = (int64_t(1551974709) * 1000 + 42) * 1000000 + 999;
  // The time counts nanoseconds since 1970, and the extra 999 of them are cut, not rounded.
  EXPECT_EQ(TQBDoc::TopicMetadataText(u"ann", when),
            u"Author: ann\r\nModified: 2019-03-07 16:05:09.042Z\r\nVersion: 1.0");
  EXPECT_TRUE(std::regex_match(Utf16ToUtf8(TQBDoc::TopicMetadataText()),
                               std::regex("Author: .*\r\nModified: \\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3}Z"
                                          "\r\nVersion: 1\\.0")));
}

std::string Png1x1() { return EncodePng(TBitmap(1, 1)); }

TEST_F(QBDocArchive, WrittenArchiveHoldsItsMembersInOrder) {
  const String path = TQBDoc::TopicFileName(u"Name", false);
  TQBDoc::WriteTopic(u"Name", u"a\r\n\uFFFC\uFFFF1\r\n\uFFFC\uFFFF2", {{1, Png1x1()}, {2, Png1x1()}}, path);
  const std::string bytes = ReadFile("Name.qbdoc");
  // ZIP headers hold member names uncompressed, so a byte search finds them. Starting at the
  // previous hit makes a name turn up after the one before it.
  size_t at = 0;
  for (const char* member : {"text.qbml", "name.txt", "metadata.txt", "image1.png", "image2.png"}) {
    const size_t found = bytes.find(member, at);
    ASSERT_NE(found, std::string::npos) << member;
    at = found;
  }
  const TTopicArchiveReader archive(path);
  EXPECT_EQ(archive.Member("text.qbml"), "a\r\n\xEF\xBF\xBC\xEF\xBF\xBF" "1\r\n\xEF\xBF\xBC\xEF\xBF\xBF" "2");
  EXPECT_EQ(archive.Member("name.txt"), "Name");
  EXPECT_EQ(archive.Member("image2.png"), Png1x1());
}

TEST_F(QBDocArchive, ATopicSharingAnotherTopicsArchiveIsRefusedAndTheArchiveKept) {
  TQBDoc::WriteTopic(u"=", u"equals", {}, TQBDoc::TopicFileName(u"=", false));
  // "<=" maps to the file of "=", so the stored name has to tell the two topics apart; comparing
  // all bytes shows that the refusal came before any change.
  const std::string before = ReadFile("=.qbdoc");
  EXPECT_EQ(MessageText<EDocException>([] {
              TQBDoc::WriteTopic(u"<=", u"less", {}, TQBDoc::TopicFileName(u"<=", false));
            }),
            "The archive \"" + PathOf("=.qbdoc") + "\" holds the topic \"=\".");
  EXPECT_EQ(ReadFile("=.qbdoc"), before);
  // The same topic saved again replaces its own archive.
  TQBDoc::WriteTopic(u"=", u"equality", {}, TQBDoc::TopicFileName(u"=", false));
  EXPECT_EQ(TTopicArchiveReader(TQBDoc::TopicFileName(u"=", true)).Member("text.qbml"), "equality");
}

TEST_F(QBDocArchive, AFailedPictureKeepsTheOldArchive) {
  const String path = TQBDoc::TopicFileName(u"p", false);
  TQBDoc::WriteTopic(u"p", u"old", {}, path);
  const std::string before = ReadFile("p.qbdoc");
  // The bytes are no PNG, so the write fails midway through a valid topic and must leave the
  // earlier file as it was.
  EXPECT_THROW(TQBDoc::WriteTopic(u"p", u"\uFFFC\uFFFF1", {{1, "no picture"}}, path), Exception);
  EXPECT_EQ(ReadFile("p.qbdoc"), before);
}

TEST_F(QBDocArchive, ListingsMatchTheExtensionInAnyCaseByName) {
  for (const char* name : {"b.QBDOC", "a.qbdoc", "c.txt", "C.QbDoc"}) WriteFile(name, "");
  // A folder with a matching name must not be listed. The order is by code, which puts "C" before
  // "a".
  std::filesystem::create_directory(PathOf("d.qbdoc"));
  std::vector<std::string> files;
  for (const String& p : TQBDoc::TopicArchives()) files.push_back(Utf16ToUtf8(p));
  EXPECT_EQ(files, (std::vector<std::string>{PathOf("C.QbDoc"), PathOf("a.qbdoc"), PathOf("b.QBDOC")}));
}

}  // namespace
