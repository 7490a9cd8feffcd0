// The documentation system's driver: topic file names, the topic list, saving and loading archives, the full-text
// index, the documentation folder and packing QBML sources. "--doc DIR" first sets the folder; otherwise the
// program's start-up rule fixes it. A failure prints its message on standard error and exits with 1.
//
//   qbdoc [--doc DIR] filename TOPIC…             the archive path of each topic
//   qbdoc [--doc DIR] topics                      the topic index, sorted
//   qbdoc [--doc DIR] save NAME FILE.qbml [PNG…]  writes the topic's archive; picture lines take the PNGs in order
//   qbdoc [--doc DIR] load ARCHIVE                name|…, meta|… per metadata line, then the markup
//   qbdoc [--doc DIR] ftx-build                   writes fulltext.ftx
//   qbdoc [--doc DIR] ftx-search [--case] [--whole] PHRASE
//   qbdoc [--doc DIR] docfolder                   the documentation folder
//   qbdoc pack SRC DEST                           archives, index.zdx, qbdoc.css and fulltext.ftx from sources
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "QBDoc.h"
#include "QBDocFolder.h"
#include "QBDocPack.h"
#include "QBFormat.h"

namespace {

void PrintLine(const String& AText) { std::printf("%s\n", Utf16ToUtf8(AText).c_str()); }

void PrintLines(const String& AText) {
  size_t start = 0;
  for (;;) {
    const size_t end = AText.find(u"\r\n", start);
    PrintLine(AText.substr(start, end == String::npos ? String::npos : end - start));
    if (end == String::npos) return;
    start = end + 2;
  }
}

[[noreturn]] void Usage() {
  throw Exception(
      u"usage: qbdoc [--doc DIR] filename TOPIC… | topics | save NAME FILE.qbml [PNG…] | load ARCHIVE | ftx-build | "
      u"ftx-search [--case] [--whole] PHRASE | docfolder | pack SRC DEST");
}

String Arg(const char* AText) { return Utf8ToUtf16(AText); }

void Save(const std::vector<const char*>& AArgs) {
  if (AArgs.size() < 2) Usage();
  const String name = Arg(AArgs[0]);
  String text = QbmlSourceText(ReadFileBytes(Arg(AArgs[1])));
  const int32_t pictures = RenumberPictureLines(text);
  if (size_t(pictures) != AArgs.size() - 2)
    throw Exception(Format(u"The markup has %d picture lines for %d PNG files.", pictures, int32_t(AArgs.size() - 2)));
  std::vector<TQBDoc::TPicture> images;
  for (size_t i = 2; i < AArgs.size(); ++i) images.push_back({int32_t(i - 1), ReadFileBytes(Arg(AArgs[i]))});
  TQBDoc::WriteTopic(name, text, images, TQBDoc::TopicFileName(name, false));
}

void Load(const std::vector<const char*>& AArgs) {
  if (AArgs.size() != 1) Usage();
  const TTopicArchiveReader archive(Arg(AArgs[0]));
  const std::optional<std::string> markup = archive.Member("text.qbml");
  if (!markup) throw EDocException(u"Invalid documentation file.");
  PrintLine(u"name|" + archive.DisplayName());
  const std::optional<std::string> metadata = archive.Member("metadata.txt");
  if (metadata) {
    const String text = Utf8ToUtf16(*metadata);
    size_t start = 0;
    for (;;) {
      const size_t end = text.find(u"\r\n", start);
      PrintLine(u"meta|" + text.substr(start, end == String::npos ? String::npos : end - start));
      if (end == String::npos) break;
      start = end + 2;
    }
  }
  PrintLines(Utf8ToUtf16(*markup));
}

void Search(const std::vector<const char*>& AArgs) {
  TStringSearchOptions options{ssoIgnoreCase};
  const char* phrase = nullptr;
  for (const char* a : AArgs) {
    if (std::strcmp(a, "--case") == 0)
      options.Exclude(ssoIgnoreCase);
    else if (std::strcmp(a, "--whole") == 0)
      options.Include(ssoWholeWords);
    else if (phrase)
      Usage();
    else
      phrase = a;
  }
  if (!phrase) Usage();
  for (const String& name : TQBDoc::FullTextSearch(Arg(phrase), options)) PrintLine(name);
}

TTimeStamp PackTime() {
  // Reproducible builds fix the time stamp.
  if (const char* epoch = std::getenv("SOURCE_DATE_EPOCH"); epoch && *epoch) {
    char* end = nullptr;
    const long long seconds = std::strtoll(epoch, &end, 10);
    if (*end == 0 && seconds >= 0) return TTimeStamp(seconds) * 1000000000;
  }
  return NowTimeStamp();
}

int Run(int argc, char** argv) {
  std::vector<const char*> args(argv + 1, argv + argc);
  if (args.size() >= 2 && std::strcmp(args[0], "--doc") == 0) {
    TQBDoc::SetDocFolder(Arg(args[1]));
    args.erase(args.begin(), args.begin() + 2);
  } else {
    InitializeDocFolder();
  }
  if (args.empty()) Usage();
  const std::string command = args[0];
  args.erase(args.begin());
  if (command == "filename") {
    if (args.empty()) Usage();
    for (const char* topic : args) PrintLine(TQBDoc::TopicFileName(Arg(topic), false));
  } else if (command == "topics" && args.empty()) {
    for (const String& topic : TQBDoc::GetTopics()) PrintLine(topic);
  } else if (command == "save") {
    Save(args);
  } else if (command == "load") {
    Load(args);
  } else if (command == "ftx-build" && args.empty()) {
    TQBDoc::BuildFullTextIndex();
  } else if (command == "ftx-search") {
    Search(args);
  } else if (command == "docfolder" && args.empty()) {
    PrintLine(TQBDoc::DocFolder());
  } else if (command == "pack" && args.size() == 2) {
    PackDocumentation(Arg(args[0]), Arg(args[1]), u"Quorbex", PackTime());
  } else {
    Usage();
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Run(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
}
