// Topic archives and the topic index: file names, the sorted topic list, display names, metadata and writing.
#include "QBDoc.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "QBCharClass.h"
#include "QBFiles.h"
#include "QBFormat.h"
#include "QBImageCodecs.h"
#include "QBSystemInfo.h"
#include "QBZipArchive.h"
#include "UnicodeData.h"

namespace {

// Shared by the whole process. While it is empty, DocFile gives bare relative names, TopicArchives
// reads the current directory and CheckInstalled raises.
String GDocFolder;

constexpr std::string_view Utf8Bom = "\xEF\xBB\xBF";

// The control characters and the punctuation that Windows refuses in file names, so an archive
// keeps its name on either kind of system.
bool IsForbiddenFileChar(char16_t c) {
  return c < 0x20 || c == u'"' || c == u'*' || c == u'/' || c == u':' || c == u'<' || c == u'>' || c == u'?' ||
         c == u'\\' || c == u'|';
}

String WithoutForbiddenChars(StringView AText) {
  String result;
  for (char16_t c : AText)
    if (!IsForbiddenFileChar(c)) result += c;
  return result;
}

String FileStem(const String& APath) {
  const std::filesystem::path p(Utf16ToUtf8(APath));
  return Utf8ToUtf16(p.stem().string());
}

// stat follows links, so a link to a regular file counts as a file. A path that cannot be examined
// counts as none.
bool IsFile(const String& APath) {
  struct stat st;
  return ::stat(Utf16ToUtf8(APath).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// ASuffix must be given in lower case, since only the letters of AText are folded: "Sin.QBDOC"
// ends with ".qbdoc". Only A to Z are folded.
bool EndsWithNoCase(const std::string& AText, std::string_view ASuffix) {
  if (AText.size() < ASuffix.size()) return false;
  for (size_t i = 0; i < ASuffix.size(); ++i) {
    char c = AText[AText.size() - ASuffix.size() + i];
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    if (c != ASuffix[i]) return false;
  }
  return true;
}

char16_t UpperAZ(char16_t c) { return c >= u'a' && c <= u'z' ? char16_t(c - u'a' + u'A') : c; }

// Days since 1970-01-01 as a proleptic Gregorian date.
void CivilFromDays(int64_t z, int64_t& y, unsigned& m, unsigned& d) {
  // Moves day 0 to 0000-03-01. With years that start in March the leap day comes last, so month
  // lengths follow one formula. Day 0 becomes 719468: era 4, day 135080 of it, year 369 of it, day
  // 306 of that year, which gives 1970-01-01.
  z += 719468;
  // An era is 400 years or 146097 days. The correction for negative values makes the division
  // round down, as plain integer division would round towards zero.
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = unsigned(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  y = int64_t(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp < 10 ? mp + 3 : mp - 9;
  // January and February end the March-based year, so they belong to the next calendar year: 1969
  // becomes 1970 in the example above.
  if (m <= 2) ++y;
}

}  // namespace

// ---- Reading archives ----

TTopicArchiveReader::TTopicArchiveReader(const String& APath) : FPath(APath) {
  try {
    FZip = TZipReader::OpenFile(Utf16ToUtf8(APath));
  } catch (const EZipError& e) {
    // Raised again with the path added, because the zip error alone does not get the archive's
    // name from here.
    throw EZipError(Format(u"%s (%s)", e.Message(), APath));
  }
}

TTopicArchiveReader::~TTopicArchiveReader() = default;

std::optional<std::string> TTopicArchiveReader::Member(const std::string& AName) const {
  // An absent member is an empty result, while one that is there but cannot be read raises an
  // error.
  const int64_t index = FZip->FindEntryNoCase(AName);
  if (index < 0) return std::nullopt;
  try {
    return FZip->ReadEntry(index);
  } catch (const EZipError& e) {
    throw EZipError(Format(u"%s (%s)", e.Message(), FPath));
  }
}

String TTopicArchiveReader::DisplayName() const {
  // The stored name is preferred because the file name may have lost characters: "a/b" is kept in
  // "ab.qbdoc".
  const std::optional<std::string> name = Member("name.txt");
  return name ? Utf8ToUtf16(*name) : FileStem(FPath);
}

std::string ReadFileBytes(const String& AFileName) {
  const int fd = ::open(Utf16ToUtf8(AFileName).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw EInOutError(Format(u"Cannot open file \"%s\". %s", AFileName, ErrnoText(errno)));
  std::string bytes;
  char buffer[65536];
  for (;;) {
    const ssize_t r = ::read(fd, buffer, sizeof buffer);
    // A read interrupted by a signal has failed without an error in the file, so it is tried
    // again.
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) {
      // Saved before close, which may change errno.
      const int err = errno;
      ::close(fd);
      throw EInOutError(Format(u"Cannot read file \"%s\". %s", AFileName, ErrnoText(err)));
    }
    if (r == 0) break;
    bytes.append(buffer, size_t(r));
  }
  ::close(fd);
  return bytes;
}

// ---- The folder and its names ----

const String& TQBDoc::DocFolder() { return GDocFolder; }

void TQBDoc::SetDocFolder(const String& AFolder) { GDocFolder = AFolder; }

String TQBDoc::DocFile(StringView AName) {
  if (GDocFolder.empty()) return String(AName);
  if (GDocFolder.back() == u'/') return GDocFolder + String(AName);
  return GDocFolder + u"/" + String(AName);
}

// There is no false result: it returns true or raises.
bool TQBDoc::CheckInstalled() {
  struct stat st;
  if (GDocFolder.empty() || ::stat(Utf16ToUtf8(GDocFolder).c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
    throw EDocException(u"Documentation not installed.");
  return true;
}

String TQBDoc::TopicFileName(StringView ATopic, bool AMustExist) {
  String name = WithoutForbiddenChars(ATopic);
  // A single character that no file name can hold, such as "*", goes by its Unicode character name
  // instead.
  if (name.empty() && ATopic.size() == 1) name = WithoutForbiddenChars(UCD.GetChrName(ATopic[0]));
  if (name.empty())
    for (char16_t c : ATopic) name += Format(u"%.4x", uint32_t(c));
  if (name.empty()) throw EDocException(Format(u"Couldn't create a file name for \"%s\".", ATopic));
  String path = DocFile(name + u".qbdoc");
  if (!IsFile(path)) {
    // File names that differ only in letter case name one archive where the documentation was written.
    const String wanted = TextToLower(name + u".qbdoc");
    // The list is sorted, so among several archives that differ only in case the first in byte
    // order is taken, whatever order the directory gives.
    for (const String& candidate : TopicArchives()) {
      const size_t slash = candidate.rfind(u'/');
      if (TextToLower(StringView(candidate).substr(slash == String::npos ? 0 : slash + 1)) == wanted) {
        path = candidate;
        break;
      }
    }
  }
  // Tested again, since the search may have replaced the path. Without AMustExist the path of an
  // archive yet to be written is returned.
  if (AMustExist && !IsFile(path)) throw EDocException(Format(u"Topic \"%s\" not found.", ATopic));
  return path;
}

std::vector<String> TQBDoc::TopicArchives() {
  std::vector<std::string> names;
  std::error_code ec;
  std::filesystem::directory_iterator it(Utf16ToUtf8(GDocFolder.empty() ? String(u".") : GDocFolder), ec);
  // A folder that cannot be opened gives an empty list, not an error, so TopicFileName can still
  // name a new archive.
  if (ec) return {};
  for (const auto& entry : it) {
    // Each entry has its own error code: one that cannot be examined is skipped and the listing
    // goes on.
    std::error_code fileEc;
    if (!entry.is_regular_file(fileEc)) continue;
    const std::string fileName = entry.path().filename().string();
    if (EndsWithNoCase(fileName, ".qbdoc")) names.push_back(fileName);
  }
  std::sort(names.begin(), names.end());
  std::vector<String> paths;
  paths.reserve(names.size());
  for (const std::string& n : names) paths.push_back(DocFile(Utf8ToUtf16(n)));
  return paths;
}

// ---- The topic list ----

bool TQBDoc::IsSymbolTopic(StringView ATopic) {
  if (ATopic.size() != 1) return false;
  const char16_t c = ATopic[0];
  // The soft hyphen is named separately because Unicode files it under format characters, neither
  // symbols nor punctuation.
  return c == u'\u00AD' || IsSymbolChr(c) || IsPunctuationCategoryChr(c);
}

// Symbol topics come after all others. Within each group the order ignores the case of a to z and
// puts a prefix first: "Sin" comes before "sinh", and "Sin" equals "sin".
int32_t TQBDoc::CompareTopics(StringView A, StringView B) {
  const bool symbolA = IsSymbolTopic(A), symbolB = IsSymbolTopic(B);
  if (symbolA != symbolB) return symbolA ? 1 : -1;
  const size_t n = std::min(A.size(), B.size());
  for (size_t i = 0; i < n; ++i) {
    const char16_t a = UpperAZ(A[i]), b = UpperAZ(B[i]);
    if (a != b) return a < b ? -1 : 1;
  }
  return A.size() == B.size() ? 0 : (A.size() < B.size() ? -1 : 1);
}

std::vector<String> TQBDoc::GetTopics() {
  CheckInstalled();
  std::string bytes = ReadFileBytes(DocFile(u"index.zdx"));
  // A byte order mark left in place would become part of the first line.
  if (bytes.starts_with(Utf8Bom)) bytes.erase(0, Utf8Bom.size());
  const String text = Utf8ToUtf16(bytes);
  std::vector<String> topics;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find_first_of(u"\r\n", start);
    if (end == String::npos) end = text.size();
    const StringView line = StringView(text).substr(start, end - start);
    const size_t tab = line.find(u'\t');
    // The topic is what follows the first tab; a line without a tab is a topic as a whole.
    topics.emplace_back(tab == StringView::npos ? line : line.substr(tab + 1));
    // CR LF, CR or LF ends a line.
    start = end;
    // In "one\r\ntwo" the line ends at 3, the CR moves the start to 4 and the LF to 5, so the pair
    // does not yield an empty topic in between.
    if (start < text.size() && text[start] == u'\r') ++start;
    if (start < text.size() && text[start] == u'\n' && (start == end || start == end + 1)) ++start;
  }
  std::sort(topics.begin(), topics.end(),
            [](const String& a, const String& b) { return CompareTopics(a, b) < 0; });
  return topics;
}

String TQBDoc::TopicDisplayName(const String& AArchivePath) { return TTopicArchiveReader(AArchivePath).DisplayName(); }

// ---- Writing ----

String TQBDoc::TopicMetadataText(StringView AAuthor, TTimeStamp AWhen) {
  // Nanoseconds to milliseconds, rounded down on both sides of 1970: -1 gives -1 and not 0.
  const int64_t ms = AWhen >= 0 ? AWhen / 1000000 : -((-AWhen + 999999) / 1000000);
  const int64_t msPerDay = 86400000;
  int64_t days = ms / msPerDay, inDay = ms % msPerDay;
  // The remainder of a negative time is negative, so a day is borrowed: -1 ms becomes day -1 with
  // 86399999 ms, written as 1969-12-31 23:59:59.999Z.
  if (inDay < 0) {
    inDay += msPerDay;
    --days;
  }
  int64_t year;
  unsigned month, day;
  CivilFromDays(days, year, month, day);
  const String when =
      Format(u"%.4d-%.2d-%.2d %.2d:%.2d:%.2d.%.3dZ", year, month, day, inDay / 3600000, inDay / 60000 % 60,
             inDay / 1000 % 60, inDay % 1000);
  return u"Author: " + String(AAuthor) + u"\r\nModified: " + when + u"\r\nVersion: 1.0";
}

String TQBDoc::TopicMetadataText() {
  // An account the system cannot name leaves the author empty.
  return TopicMetadataText(SystemUserName().value_or(String()), NowTimeStamp());
}

void TQBDoc::WriteTopic(const String& AName, const String& AText, const std::vector<TPicture>& APictures,
                        const String& AArchivePath, const std::optional<String>& AMetadata) {
  if (IsFile(AArchivePath)) {
    // Topics whose names lose the same characters share one file; saving one must not replace the other. A
    // damaged archive holds no topic to keep.
    std::optional<String> stored;
    try {
      stored = TQBDoc::TopicDisplayName(AArchivePath);
    } catch (const EZipError&) {
    }
    // The comparison is exact. TopicFileName can lead "Sin" to the archive of "sin", and saving it
    // there is refused.
    if (stored && *stored != AName)
      throw EDocException(Format(u"The archive \"%s\" holds the topic \"%s\".", AArchivePath, *stored));
  }
  // The archive is put together in memory and the file is written only by the last step, so a
  // failure on the way leaves an existing archive as it was.
  TZipWriter zip;
  zip.Add("text.qbml", Utf16ToUtf8(AText));
  // This member is what DisplayName reads back and what the check above compares on the next save.
  zip.Add("name.txt", Utf16ToUtf8(AName));
  zip.Add("metadata.txt", Utf16ToUtf8(AMetadata ? *AMetadata : TopicMetadataText()));
  for (const TPicture& picture : APictures) {
    // A picture that is no PNG fails here, before anything is written.
    (void)DecodeImage(picture.Png);
    char member[32];
    std::snprintf(member, sizeof member, "image%d.png", picture.Number);
    zip.Add(member, picture.Png);
  }
  WriteFileReplacing(AArchivePath, zip.Finish());
}
