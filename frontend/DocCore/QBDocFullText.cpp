// The full-text index: one ZIP member of every topic's cleaned name and markup, and the cached search over it.
#include <sys/stat.h>

#include "QBCharClass.h"
#include "QBDoc.h"
#include "QBFiles.h"
#include "QBFormat.h"
#include "QBZipArchive.h"

namespace {

// Builds the full-text index and answers searches from a copy of it in memory. BuildFullTextIndex
// writes one line per topic, name and text parted by a TAB and lines by CR LF; SanitizeFullText
// removes those characters from both parts, so LoadCache can split the lines without escapes.
// FullTextSearch cleans its phrase by the same routine and reloads GCache when the file's time or
// size differs from the stored stamp.
struct TFullTextEntry {
  String Name;
  String Text;
  String LowerText;  // the text as ignoring case compares it, made once per load
};

// The index as last read, with the file's time and size then; a changed file is read again.
struct TFullTextCache {
  std::vector<TFullTextEntry> Entries;
  bool Loaded = false;
  int64_t MTimeNs = 0;
  // No real file has this size, so a fresh cache matches none.
  int64_t Size = -1;
};

// Shared by all searches and builds of the process and changed without a lock, so these must not
// run at the same time.
TFullTextCache GCache;

// Follows links. For a missing file or anything but a regular file it returns false and leaves
// both results untouched.
bool StatFile(const String& APath, int64_t& AMTimeNs, int64_t& ASize) {
  struct stat st;
  if (::stat(Utf16ToUtf8(APath).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  AMTimeNs = int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  ASize = st.st_size;
  return true;
}

void LoadCache(const String& APath, int64_t AMTimeNs, int64_t ASize) {
  // Emptied first, so a load that raises leaves Loaded false and the next search tries again.
  GCache = TFullTextCache();
  const std::unique_ptr<TZipReader> zip = [&] {
    try {
      return TZipReader::OpenFile(Utf16ToUtf8(APath));
    } catch (const EZipError& e) {
      throw EZipError(Format(u"%s (%s)", e.Message(), APath));
    }
  }();
  const int64_t index = zip->FindEntry("fulltext.txt");
  // Loaded stays false here too, so a search finds nothing and the next one opens the file again.
  if (index < 0) return;
  const String text = Utf8ToUtf16(zip->ReadEntry(index));
  size_t start = 0;
  // Only guards against an empty index; the loop ends at the break. For "A⇥x", CR LF, "B⇥y" the
  // line ends are 3 and 8, and the second line starts at 5.
  while (!text.empty()) {
    size_t end = text.find(u"\r\n", start);
    if (end == String::npos) end = text.size();
    const StringView line = StringView(text).substr(start, end - start);
    TFullTextEntry entry;
    const size_t tab = line.find(u'\t');
    if (tab != StringView::npos) {
      entry.Name = String(line.substr(0, tab));
      entry.Text = String(line.substr(tab + 1));
      entry.LowerText = TextToLower(entry.Text);
    }
    GCache.Entries.push_back(std::move(entry));
    if (end == text.size()) break;
    start = end + 2;
  }
  GCache.Loaded = true;
  // The stamp was taken before the file was read. If the file is replaced in between, the stamp no
  // longer fits and the next search reads again.
  GCache.MTimeNs = AMTimeNs;
  GCache.Size = ASize;
}

}  // namespace

// LF becomes a blank so that words on two lines stay apart, and CR vanishes so that CR LF gives
// one blank: "a", CR LF, "b" becomes "a b".
String SanitizeFullText(StringView AText) {
  String result;
  result.reserve(AText.size());
  for (char16_t c : AText) {
    switch (c) {
      case u'\n':
        result += u' ';
        break;
      case u'\u00A7':
      case u'\u2039':
      case u'\u203A':
      case u'`':
      case u'\r':
      case u'\t':
        break;
      default:
        result += c;
    }
  }
  return result;
}

void TQBDoc::BuildFullTextIndex() {
  CheckInstalled();
  String text;
  bool first = true;
  for (const String& path : TopicArchives()) {
    const TTopicArchiveReader archive(path);
    const std::optional<std::string> markup = archive.Member("text.qbml");
    // Checked before the separator is added, so a skipped archive leaves no empty line.
    if (!markup) continue;
    if (!first) text += u"\r\n";
    first = false;
    text += SanitizeFullText(archive.DisplayName());
    text += u'\t';
    text += SanitizeFullText(Utf8ToUtf16(*markup));
  }
  TZipWriter zip;
  zip.Add("fulltext.txt", Utf16ToUtf8(text));
  WriteFileReplacing(DocFile(u"fulltext.ftx"), zip.Finish());
  // Forces a reload even if the new file happens to have the old time and size.
  GCache = TFullTextCache();
}

std::vector<String> TQBDoc::FullTextSearch(StringView APhrase, TStringSearchOptions AOptions) {
  std::vector<String> result;
  const String path = DocFile(u"fulltext.ftx");
  int64_t mtime = 0, size = 0;
  if (!StatFile(path, mtime, size)) {
    GCache = TFullTextCache();
    return result;
  }
  if (!GCache.Loaded || GCache.MTimeNs != mtime || GCache.Size != size) LoadCache(path, mtime, size);
  const bool ignoreCase = AOptions.Contains(ssoIgnoreCase);
  // The index holds none of the dropped characters, so a phrase that kept them could not match.
  const String phrase = ignoreCase ? TextToLower(SanitizeFullText(APhrase)) : SanitizeFullText(APhrase);
  // Lower-casing keeps lengths and character classes, so the lower-cased copies answer the case-blind search.
  AOptions.Exclude(ssoIgnoreCase);
  for (const TFullTextEntry& entry : GCache.Entries)
    if (FindFirstOccurrence(phrase, ignoreCase ? entry.LowerText : entry.Text, AOptions, 0) > 0)
      result.push_back(entry.Name);
  return result;
}
