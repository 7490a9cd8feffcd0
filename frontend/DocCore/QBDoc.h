// The documentation system's class-level operations on topic archives and the topic index, without Qt.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "QBDateTime.h"
#include "QBException.h"
#include "QBStrSearch.h"
#include "QBString.h"

class TZipReader;

// Every failure the documentation system raises itself.
QB_DECLARE_EXCEPTION(EDocException, EClientException)

// What loading an archive reports besides its text.
struct TTopicInfo {
  String Name;
  String Metadata;
};

// One topic archive opened for reading; the ZIP reader's errors name the archive's file.
class TTopicArchiveReader {
 public:
  explicit TTopicArchiveReader(const String& APath);
  ~TTopicArchiveReader();
  TTopicArchiveReader(const TTopicArchiveReader&) = delete;
  TTopicArchiveReader& operator=(const TTopicArchiveReader&) = delete;

  const String& Path() const { return FPath; }
  // A member by name, the ASCII letters compared without regard to case; nothing when there is none.
  std::optional<std::string> Member(const std::string& AName) const;
  // "name.txt" as UTF-8, else the archive's file name without folder and extension.
  String DisplayName() const;

 private:
  String FPath;
  std::unique_ptr<TZipReader> FZip;
};

class TQBDoc {
 public:
  TQBDoc() = delete;

  // The documentation folder, fixed once at start-up (QBDocFolder); a driver or test may set it.
  static const String& DocFolder();
  static void SetDocFolder(const String& AFolder);
  // A name of the documentation folder: joined with "/", none added after a trailing "/", bare for an empty folder.
  static String DocFile(StringView AName);

  // True for an existing folder (links followed), else EDocException "Documentation not installed.".
  static bool CheckInstalled();
  // The archive path of a topic. When no file has the exact name, an archive whose name differs only in letter
  // case stands in (as on a system whose file names ignore case).
  static String TopicFileName(StringView ATopic, bool AMustExist);
  // The page file name of a topic: its archive's file name with ".html" for ".qbdoc" (QBDocHtml).
  static String TopicHtmlFileName(StringView ATopic, bool AMustExist);
  // The link to a topic's page: its UrlEncoded base name and ".html"; the archive must exist (QBDocHtml).
  static String TopicPageLink(StringView ATopic);
  // The names of "index.zdx", sorted by CompareTopics.
  static std::vector<String> GetTopics();
  // < 0, 0, > 0: single symbols and punctuation after every other topic, then by code unit with a–z as A–Z.
  static int32_t CompareTopics(StringView A, StringView B);
  static bool IsSymbolTopic(StringView ATopic);
  static String TopicDisplayName(const String& AArchivePath);
  // "Author: …", "Modified: …Z", "Version: 1.0" joined by CR LF; the author is the user's account name.
  static String TopicMetadataText();
  static String TopicMetadataText(StringView AAuthor, TTimeStamp AWhen);
  // The "*.qbdoc" files of the folder (extension in any case), by name.
  static std::vector<String> TopicArchives();

  // Writes a topic archive whole: the text, the name, the metadata and one "image%d.png" per picture, built in
  // memory and put in place at once, so a failure keeps the old archive. An archive there that holds another
  // topic (two names that share one file name) is refused and kept.
  struct TPicture {
    int32_t Number;
    std::string Png;
  };
  static void WriteTopic(const String& AName, const String& AText, const std::vector<TPicture>& APictures,
                         const String& AArchivePath, const std::optional<String>& AMetadata = std::nullopt);

  // The full-text index "fulltext.ftx": every archive's cleaned name and markup, one line each.
  static void BuildFullTextIndex();
  // The names of the topics whose cleaned text holds the cleaned phrase, in index order; none without an index.
  // The index is read again when its file changed.
  static std::vector<String> FullTextSearch(StringView APhrase, TStringSearchOptions AOptions);

  // The page of one topic in "html" of the folder, with its pictures and sounds (QBDocTopicPage).
  static void TopicToHtml(const String& ATopic);
  // The whole documentation as static pages in "html" of the folder: every topic's page, the style sheet, the index
  // and the go-to page; a failure removes the folder and raises (QBDocHtmlCompile).
  static void CompileHypertext();
  static void CompileIndexPage();
  static void CompileGotoPage();
};

// The text of the full-text index and its phrases: LF → blank; §, ‹, ›, backtick, CR and TAB dropped.
String SanitizeFullText(StringView AText);

// The whole content of a file; EInOutError "Cannot open file "%s". %s" when it cannot be read.
std::string ReadFileBytes(const String& AFileName);
