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
//   qbdoc [--doc DIR] render TOPIC                the rendered view: N|CLASS|TEXT per line (CLASS "control" for a
//                                                 line that carries a control), then link|LINE|FROM..TO|TARGET and
//                                                 control|LINE|picture WxH, player WxH or run|SCRIPT
//   qbdoc [--doc DIR] render --png FILE [--size WxH] TOPIC   the rendered view painted offscreen
//   qbdoc [--doc DIR] show TOPIC                  the rendered view in a window of its own, until it closes
//   qbdoc urlencode TEXT | escape TEXT | namehash TEXT | datetime TEXT   the hypertext pages' text routines
//   qbdoc [--doc DIR] template TITLE AUTHOR CONTENT   the filled page (header and footer of the folder)
//   qbdoc [--doc DIR] inline [--topic NAME] TEXT  the HTML of inline markup (links need the topics' archives)
//   qbdoc [--doc DIR] boxtable FILE               the HTML lines of the box-drawing table that starts at the file's
//                                                 first line holding "─" (UTF-8, lines ending in LF or CR LF)
//   qbdoc [--doc DIR] value --html DIR [--topic NAME] ARG…   the values of examples as a page renders them: each ARG
//                                                 is --hidden, --shown (the default), --set K[=V], --clear K or
//                                                 code, evaluated with one kernel and one set of page settings;
//                                                 the lines each code adds, pictures and sounds under DIR
//   qbdoc [--doc DIR] makeht                      the hypertext compile into DIR/html (each topic's name printed)
//   qbdoc [--doc DIR] page TOPIC                  one topic's page in DIR/html; prints the page's path
//   qbdoc jsescape TEXT                           text for a script's string literal
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "QBDoc.h"
#include "QBDocFolder.h"
#include "QBDocHtml.h"
#include "QBDocHtmlCompile.h"
#include "QBDocHtmlRender.h"
#include "QBDocMarkup.h"
#include "QBDocPack.h"
#include "QBFormat.h"
#include "QBImageCodecs.h"
#include "QBPixmapValues.h"
#include "QBSoundValues.h"
#ifdef QB_DOC_QT
#include "DocRenderShot.h"
#endif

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
      u"ftx-search [--case] [--whole] PHRASE | docfolder | pack SRC DEST | render [--png FILE] TOPIC | show TOPIC | "
      u"urlencode|escape|namehash|datetime|jsescape TEXT | template TITLE AUTHOR CONTENT | inline [--topic NAME] TEXT | "
      u"boxtable FILE | value --html DIR [--topic NAME] ARG… | page TOPIC | makeht");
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

int32_t NumberAfter(const String& ALine, size_t AStart) {
  if (ALine.size() <= AStart) return -1;
  int64_t n = 0;
  for (size_t i = AStart; i < ALine.size(); ++i) {
    if (ALine[i] < u'0' || ALine[i] > u'9') return -1;
    n = n * 10 + (ALine[i] - u'0');
    if (n > INT32_MAX) return -1;
  }
  return int32_t(n);
}

// The rendered view as the loader's line pass leaves it, its controls by kind and size (a player is ten times its
// height of 32 pixels wide at 96 pixels per inch).
void RenderText(const String& ATopic) {
  const TTopicArchiveReader archive(TQBDoc::TopicFileName(ATopic, true));
  const std::optional<std::string> markup = archive.Member("text.qbml");
  if (!markup) throw EDocException(u"Invalid documentation file.");
  TDocLinkList links;
  TDocObjectMap objects;
  const std::unique_ptr<TTextFile> doc =
      QBDocMarkup::ParseQbml(QBDocMarkup::SplitMarkup(Utf8ToUtf16(*markup)), &links, &objects, DocExampleKernels());
  std::vector<String> controls;
  for (int32_t i = 0; i < doc->LineCount(); ++i) {
    String line = doc->GetLine(i), cls = doc->GetClass(i), control;
    if (line.size() >= 2 && line[0] == u'\uFFFC' && line[1] == u'\uFFFF') {
      const int32_t n = NumberAfter(line, 2);
      const std::optional<std::string> png = n < 0 ? std::nullopt : archive.Member("image" + std::to_string(n) + ".png");
      if (png) {
        const TBitmap picture = DecodeImage(*png);
        control = Format(u"picture %dx%d", picture.Width(), picture.Height());
      } else {
        line = u"[Missing image.]";
        cls.clear();
      }
    } else if (line.starts_with(ObjectMarker)) {
      const auto found = objects.find(NumberAfter(line, 3));
      if (found == objects.end())
        line = u"[Missing object.]";
      else if (const auto* pixmap = QBOCast<TQuorbexPixmap>(found->second.get()))
        control = Format(u"picture %dx%d", pixmap->Value().Width(), pixmap->Value().Height());
      else
        control = u"player 320x32";
    } else if (line.starts_with(RunMarker)) {
      control = u"run|" + line.substr(3);
    }
    if (!control.empty()) {
      controls.push_back(Format(u"control|%d|", i) + control);
      line.clear();
      cls = u"control";
    }
    PrintLine(Format(u"%d|%s|%s", i, cls, line));
  }
  for (const auto& link : links)
    PrintLine(Format(u"link|%d|%d..%d|%s", link->Location.Y, link->Location.X, link->EndPos, link->URL()));
  for (const String& c : controls) PrintLine(c);
}

void Render(int argc, char** argv, const std::vector<const char*>& AArgs) {
  const char* png = nullptr;
  int width = 600, height = 400;
  const char* topic = nullptr;
  for (size_t i = 0; i < AArgs.size(); ++i) {
    if (std::strcmp(AArgs[i], "--png") == 0 && i + 1 < AArgs.size()) {
      png = AArgs[++i];
    } else if (std::strcmp(AArgs[i], "--size") == 0 && i + 1 < AArgs.size()) {
      if (std::sscanf(AArgs[++i], "%dx%d", &width, &height) != 2 || width < 1 || height < 1) Usage();
    } else if (topic) {
      Usage();
    } else {
      topic = AArgs[i];
    }
  }
  if (!topic) Usage();
  if (!png) return RenderText(Arg(topic));
#ifdef QB_DOC_QT
  RenderTopicPng(argc, argv, Arg(topic), Arg(png), width, height);
#else
  throw Exception(u"This build paints no pictures (no Qt).");
#endif
}

// "--topic NAME" at the front of the arguments names the page; the rest stays.
String TakeTopic(std::vector<const char*>& AArgs) {
  if (AArgs.size() >= 2 && std::strcmp(AArgs[0], "--topic") == 0) {
    const String topic = Arg(AArgs[1]);
    AArgs.erase(AArgs.begin(), AArgs.begin() + 2);
    return topic;
  }
  return String();
}

void PrintOutput(const TTopicPageContext& AContext, size_t AFrom) {
  for (size_t i = AFrom; i < AContext.Output.size(); ++i) PrintLine(AContext.Output[i]);
}

void BoxTable(const char* AFile) {
  TTopicPageContext context;
  const String text = Utf8ToUtf16(ReadFileBytes(Arg(AFile)));
  size_t start = 0;
  for (;;) {
    const size_t end = text.find(u'\n', start);
    String line = text.substr(start, end == String::npos ? String::npos : end - start);
    if (!line.empty() && line.back() == u'\r') line.pop_back();
    if (end == String::npos) {
      if (!line.empty()) context.Lines.push_back(line);
      break;
    }
    context.Lines.push_back(line);
    start = end + 1;
  }
  for (size_t i = 0; i < context.Lines.size(); ++i)
    if (context.Lines[i].find(u'\u2500') != String::npos) {
      BoxTableToHtml(context, int32_t(i));
      return PrintOutput(context, 0);
    }
  throw Exception(u"The file holds no line with \"\u2500\".");
}

void Values(std::vector<const char*> AArgs) {
  if (AArgs.size() < 2 || std::strcmp(AArgs[0], "--html") != 0) Usage();
  TTopicPageContext context;
  context.HtmlFolder = Arg(AArgs[1]);
  AArgs.erase(AArgs.begin(), AArgs.begin() + 2);
  context.TopicName = TakeTopic(AArgs);
  ForceFolder(context.HtmlFolder + u"/images");
  ForceFolder(context.HtmlFolder + u"/audio");
  bool hidden = false;
  for (size_t i = 0; i < AArgs.size(); ++i) {
    const std::string a = AArgs[i];
    if (a == "--hidden" || a == "--shown") {
      hidden = a == "--hidden";
    } else if ((a == "--set" || a == "--clear") && i + 1 < AArgs.size()) {
      const String setting = Arg(AArgs[++i]);
      const size_t eq = setting.find(u'=');
      if (a == "--clear")
        context.Settings.erase(setting);
      else
        context.Settings[setting.substr(0, eq)] = eq == String::npos ? String() : setting.substr(eq + 1);
    } else {
      const size_t before = context.Output.size();
      RenderValueBlock(context, Arg(AArgs[i]), hidden);
      PrintOutput(context, before);
    }
  }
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
  } else if (command == "urlencode" && args.size() == 1) {
    PrintLine(UrlEncode(Arg(args[0])));
  } else if (command == "escape" && args.size() == 1) {
    PrintLine(HtmlEscape(Arg(args[0])));
  } else if (command == "namehash" && args.size() == 1) {
    PrintLine(NameHash(Arg(args[0])));
  } else if (command == "datetime" && args.size() == 1) {
    PrintLine(HtmlFormatDateTime(Arg(args[0])));
  } else if (command == "template" && args.size() == 3) {
    const String page = FillPageTemplate(Arg(args[2]), PageFragment(u"header.inc"), PageFragment(u"footer.inc"),
                                         Arg(args[0]), Arg(args[1]), String());
    const std::string bytes = "\xEF\xBB\xBF" + Utf16ToUtf8(page);
    std::fwrite(bytes.data(), 1, bytes.size(), stdout);
  } else if (command == "inline" && !args.empty()) {
    TTopicPageContext context;
    context.TopicName = TakeTopic(args);
    if (args.size() != 1) Usage();
    PrintLine(InlineToHtml(context, Arg(args[0])));
  } else if (command == "boxtable" && args.size() == 1) {
    BoxTable(args[0]);
  } else if (command == "value") {
    Values(args);
  } else if (command == "makeht" && args.empty()) {
    TQBDoc::CompileHypertext();
  } else if (command == "page" && args.size() == 1) {
    TQBDoc::TopicToHtml(Arg(args[0]));
    PrintLine(TQBDoc::DocFile(u"html/" + TQBDoc::TopicHtmlFileName(Arg(args[0]), true)));
  } else if (command == "jsescape" && args.size() == 1) {
    PrintLine(JsEscape(Arg(args[0])));
  } else if (command == "render") {
    Render(argc, argv, args);
  } else if (command == "show" && args.size() == 1) {
#ifdef QB_DOC_QT
    return ShowTopicWindow(argc, argv, Arg(args[0]));
#else
    throw Exception(u"This build shows no windows (no Qt).");
#endif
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
