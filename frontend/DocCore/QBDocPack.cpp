// Packing QBML sources into topic archives and writing the topic index.
#include "QBDocPack.h"

#include <filesystem>

#include "QBDoc.h"
#include "QBFiles.h"
#include "QBFormat.h"

namespace {

// A line counts only if at least one digit and nothing else follows the two mark characters. The
// number itself does not matter, since RenumberPictureLines replaces it.
bool IsPictureLine(StringView ALine) {
  if (ALine.size() < 3 || ALine[0] != u'\uFFFC' || ALine[1] != u'\uFFFF') return false;
  for (char16_t c : ALine.substr(2))
    if (c < u'0' || c > u'9') return false;
  return true;
}

// Gives one piece more than there are CR LF pairs, so an empty text is one empty line.
// RenumberPictureLines relies on that to join the pieces back without losing a break.
std::vector<String> SplitLines(StringView AText) {
  std::vector<String> lines;
  size_t start = 0;
  for (;;) {
    const size_t end = AText.find(u"\r\n", start);
    if (end == StringView::npos) {
      lines.emplace_back(AText.substr(start));
      return lines;
    }
    lines.emplace_back(AText.substr(start, end - start));
    start = end + 2;
  }
}

}  // namespace

String QbmlSourceText(std::string_view ABytes) {
  if (ABytes.starts_with("\xEF\xBB\xBF")) ABytes.remove_prefix(3);
  String text;
  const String source = Utf8ToUtf16(ABytes);
  for (size_t i = 0; i < source.size(); ++i) {
    // The CR of a pair is skipped and the LF after it writes both characters, so LF and CR LF
    // sources come out alike. A CR on its own is kept.
    if (source[i] == u'\r' && i + 1 < source.size() && source[i + 1] == u'\n') continue;
    if (source[i] == u'\n')
      text += u"\r\n";
    else
      text += source[i];
  }
  // Drops one break at most: a source ending in two line breaks keeps one.
  if (text.ends_with(u"\r\n")) text.resize(text.size() - 2);
  return text;
}

int32_t RenumberPictureLines(String& AText) {
  std::vector<String> lines = SplitLines(AText);
  int32_t count = 0;
  String result;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) result += u"\r\n";
    if (IsPictureLine(lines[i]))
      result += String(u"\uFFFC\uFFFF") + Utf8ToUtf16(std::to_string(++count));
    else
      result += lines[i];
  }
  AText = result;
  return count;
}

void WriteTopicIndex() {
  std::string index = "\xEF\xBB\xBF";
  for (const String& path : TQBDoc::TopicArchives()) {
    const std::filesystem::path p(Utf16ToUtf8(path));
    index += p.stem().string() + "\t" + Utf16ToUtf8(TQBDoc::TopicDisplayName(path)) + "\r\n";
  }
  WriteFileReplacing(TQBDoc::DocFile(u"index.zdx"), index);
}

void PackDocumentation(const String& ASource, const String& ADest, const String& AAuthor, TTimeStamp AWhen) {
  const String source = ASource.ends_with(u'/') ? ASource : ASource + u"/";
  std::error_code ec;
  std::filesystem::create_directories(Utf16ToUtf8(ADest), ec);
  if (ec) throw EInOutError(Format(u"Cannot create folder \"%s\". %s", ADest, Utf8ToUtf16(ec.message())));
  // The TQBDoc calls below take no folder, so this must come before them. The setting stays in
  // force after the return.
  TQBDoc::SetDocFolder(ADest);

  struct TSourceTopic {
    String File, Name;
  };
  // The whole list is read before an old archive is removed, so a malformed line throws while the
  // earlier set is still there.
  std::vector<TSourceTopic> topics;
  const String list = QbmlSourceText(ReadFileBytes(source + u"topics.tsv"));
  for (const String& line : SplitLines(list)) {
    if (line.empty()) continue;
    const size_t tab = line.find(u'\t');
    if (tab == String::npos || tab == 0 || tab + 1 == line.size())
      throw EConvertError(Format(u"topics.tsv: \"%s\" is not a file and a topic name.", line));
    topics.push_back({line.substr(0, tab), line.substr(tab + 1)});
  }

  // A fresh set: archives of topics that left the sources go.
  for (const String& old : TQBDoc::TopicArchives()) std::filesystem::remove(Utf16ToUtf8(old), ec);
  const String metadata = TQBDoc::TopicMetadataText(AAuthor, AWhen);
  for (const TSourceTopic& topic : topics) {
    String text = QbmlSourceText(ReadFileBytes(source + topic.File));
    // Picture n of a source "name.qbml" is the PNG "name-n.png" beside it, counted in line order.
    const int32_t count = RenumberPictureLines(text);
    // "sets.qbml" gives the stem "sets", so its second picture is "sets-2.png".
    const String stem = topic.File.ends_with(u".qbml") ? topic.File.substr(0, topic.File.size() - 5) : topic.File;
    std::vector<TQBDoc::TPicture> pictures;
    for (int32_t n = 1; n <= count; ++n) {
      const String png = stem + u"-" + Utf8ToUtf16(std::to_string(n)) + u".png";
      if (!std::filesystem::is_regular_file(Utf16ToUtf8(source + png)))
        throw EConvertError(Format(u"%s: picture %d has no file \"%s\".", topic.File, n, png));
      pictures.push_back({n, ReadFileBytes(source + png)});
    }
    TQBDoc::WriteTopic(topic.Name, text, pictures, TQBDoc::TopicFileName(topic.Name, false), metadata);
  }
  // Comes after the topic loop, because the index lists the archives found in the folder.
  WriteTopicIndex();
  WriteFileReplacing(TQBDoc::DocFile(u"qbdoc.css"), ReadFileBytes(source + u"qbdoc.css"));
  TQBDoc::BuildFullTextIndex();
}
