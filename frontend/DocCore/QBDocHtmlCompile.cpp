// The hypertext compile as a whole: the output folder removed before and after a failure, every topic's page, the
// style sheet, the index page and the go-to page with its script.
#include "QBDocHtmlCompile.h"

#include <time.h>

#include <cstdio>
#include <filesystem>
#include <set>

#include "QBCharClass.h"
#include "QBFormat.h"

namespace {

// Builds the whole hypertext folder from the documentation's topics. CompileHypertext drives the
// work: it removes the old folder and checks that it is gone, makes the subfolders, sends each
// topic through TopicToHtml, copies the style sheet and then writes the index and go-to pages.
// These two pages gather their lines in a vector, join them and hand them to WritePage, so they
// differ only in title and content. Folder removal goes through a replaceable routine kept in a
// file-wide pointer. A failure after the check removes the folder again and passes the exception
// on.
void RemoveTree(const String& APath) {
  std::error_code error;
  // The error_code form keeps file system errors from throwing here; the compile checks with
  // IsFolder instead.
  std::filesystem::remove_all(std::filesystem::path(Utf16ToUtf8(APath)), error);
}

// Read at each DeleteFolder call, so a replacement also serves the removal after a failure; null
// means RemoveTree.
TDeleteFolderRoutine GDeleteFolder = nullptr;

bool IsFolder(const String& APath) {
  std::error_code error;
  // A failed query gives false, so it counts as no folder.
  return std::filesystem::is_directory(std::filesystem::path(Utf16ToUtf8(APath)), error);
}

String HtmlFolder() { return TQBDoc::DocFile(u"html"); }

// CR LF stands only between lines: no break follows the last one, and an empty vector gives an
// empty text.
String JoinLines(const std::vector<String>& ALines) {
  TString out = TString::Create(4096);
  for (size_t i = 0; i < ALines.size(); ++i) {
    if (i > 0) out.Append(u"\r\n");
    out.Append(ALines[i]);
  }
  return String(out);
}

// The exact name is tried first, then a scan that ignores letter case and takes the first match in
// map order. Returning false keeps the browser from submitting the form.
const char16_t* const GotoScript[] = {
    u"function GotoTopic()",
    u"{",
    u"  var TopicName = document.getElementById(\"topic-name\").value;",
    u"  var TopicNameLC = TopicName.toLowerCase();",
    u"  if (TopicName in topics)",
    u"  {",
    u"    window.location.replace(topics[TopicName]);",
    u"    return false;",
    u"  }",
    u"  for (var topic in topics)",
    u"  {",
    u"    if (topic.toLowerCase() == TopicNameLC)",
    u"    {",
    u"      window.location.replace(topics[topic]);",
    u"      return false;",
    u"    }",
    u"  }",
    u"  alert(\"Topic \\\"\" + TopicName + \"\\\" not found.\");",
    u"  return false;",
    u"}",
};

const char16_t CompilerName[] = u"Quorbex Documentation Compiler";

}  // namespace

String JsEscape(StringView AText) {
  // The order matters. The backslash comes first because later steps add backslashes of their own,
  // which it would otherwise double. CR LF comes before the single CR and LF, so one line break
  // gives one \n and not two. NUL needs its explicit length, since a view of the bare literal
  // would be empty. With < and > escaped, a topic name cannot close the script element.
  static const std::pair<StringView, StringView> Steps[] = {
      {u"\\", u"\\\\"}, {StringView(u"\0", 1), u"\\0"}, {u"'", u"\\'"},     {u"\"", u"\\\""},
      {u"\r\n", u"\\n"}, {u"\r", u"\\n"},               {u"\n", u"\\n"},    {u"\t", u"\\t"},
      {u"<", u"\\u003C"}, {u">", u"\\u003E"},           {u"&", u"\\u0026"},
  };
  String text(AText);
  for (const auto& [what, with] : Steps) text = ReplaceText(text, what, with);
  return text;
}

void DeleteFolder(const String& APath) { (GDeleteFolder ? GDeleteFolder : RemoveTree)(APath); }
void SetDeleteFolderRoutine(TDeleteFolderRoutine ARoutine) { GDeleteFolder = ARoutine; }

String CompileTimeElement(TTimeStamp ANow) {
  // Nanoseconds to milliseconds: 1500000000 gives 1500, which splits into second 1 and the
  // fraction .500.
  const int64_t ms = ANow / 1000000;
  const time_t seconds = time_t(ms / 1000);
  struct tm utc {};
  gmtime_r(&seconds, &utc);
  // The tm structure counts years from 1900 and months from 0, hence the two additions.
  const String iso = Format(u"%.4d-%.2d-%.2dT%.2d:%.2d:%.2d.%.3dZ", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday,
                            utc.tm_hour, utc.tm_min, utc.tm_sec, int32_t(ms % 1000));
  return Format(u"<time datetime=\"%s\">%s</time>", iso,
                EnglishLongDate(utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday));
}

void TQBDoc::CompileIndexPage() {
  std::vector<String> lines{u"<ul class=\"helpindex\">"};
  // No group is 0, so the first topic gets a header.
  char16_t previous = 0;
  for (const String& name : GetTopics()) {
    if (name.empty()) continue;
    // Only the first UTF-16 unit decides: "sin" and "Sum" go under S, while digits and accented
    // letters share "#".
    char16_t group = char16_t(CodePointToUpper(name[0]));
    if (group < u'A' || group > u'Z') group = u'#';
    // A group that comes back after another one heads a second run.
    if (group != previous) lines.push_back(Format(u"  <li class=\"indexheader\">%s</li>", String(1, group)));
    lines.push_back(Format(u"  <li><a href=\"%s\">%s</a></li>", TopicPageLink(name), HtmlEscape(name)));
    previous = group;
  }
  lines.push_back(u"</ul>");
  WritePage(HtmlFolder() + u"/docindex.html", u"Help index", CompilerName, JoinLines(lines),
            CompileTimeElement(NowTimeStamp()));
}

void TQBDoc::CompileGotoPage() {
  std::vector<String> lines{
      u"<div style=\"margin-top: 4em; margin-bottom: 4em\">",
      Format(u"<h1 style=\"text-align: center;\">%s</h1>", HtmlEscape(u"Please enter a topic to display:")),
      u"<form onsubmit=\"return GotoTopic()\" style=\"text-align: center\">",
      u"  <label for=\"topic-name\">Topic:</label>",
      u"  <input list=\"topics\" id=\"topic-name\" name=\"topic-name\" autofocus=\"\" autocomplete=\"off\" "
      u"required=\"\" />",
      u"  <button>Go</button>",
      u"  <datalist id=\"topics\">"};
  // The script's map in the order of the topic list; a name met twice is refused as a map refuses a second key.
  std::vector<std::pair<String, String>> map;
  // Only tests for repeats; the vector keeps the order, which a set would lose. The exception
  // reaches CompileHypertext, which then removes the output.
  std::set<String> names;
  for (const String& name : GetTopics()) {
    if (name.empty()) continue;
    lines.push_back(Format(u"    <option>%s</option>", HtmlEscape(name)));
    if (!names.insert(name).second) throw EListError(u"Duplicates not allowed");
    map.emplace_back(name, TopicPageLink(name));
  }
  for (const char16_t* line : {u"  </datalist>", u"</form>", u"</div>", u"<script language=\"JavaScript\">", u"<!--",
                               u"var topics = {"})
    lines.push_back(line);
  // Each topic entry ends in a comma because the two fixed entries follow, so an empty topic list
  // still gives a well-formed map.
  for (const auto& [name, link] : map) lines.push_back(Format(u"\"%s\": \"%s\",", JsEscape(name), link));
  lines.push_back(u"\"Home\": \"Quorbex.html\",");
  lines.push_back(u"\"Documentation index\": \"docindex.html\"");
  lines.push_back(u"};");
  lines.push_back(JoinLines(std::vector<String>(std::begin(GotoScript), std::end(GotoScript))));
  lines.push_back(u"//-->");
  lines.push_back(u"</script>");
  WritePage(HtmlFolder() + u"/docgoto.html", u"Enter a topic", CompilerName, JoinLines(lines),
            CompileTimeElement(NowTimeStamp()));
}

void TQBDoc::CompileHypertext() {
  const String target = HtmlFolder();
  DeleteFolder(target);
  // The removal reports nothing, so this is where its failure shows. The throw stands before the
  // try, so no second removal is attempted.
  if (IsFolder(target)) throw EDocException(u"Target not clean.");
  try {
    const std::vector<String> topics = GetTopics();
    // The folders exist before the first topic, so an empty documentation still gets its index pages.
    ForceFolder(target + u"/images");
    ForceFolder(target + u"/audio");
    for (const String& topic : topics) {
      std::printf("%s\n", Utf16ToUtf8(topic).c_str());
      // Flushed before the conversion starts, so when a topic fails its name is already out as the
      // last one printed.
      std::fflush(stdout);
      TopicToHtml(topic);
    }
    CopyFileReplacing(DocFile(u"qbdoc.css"), target + u"/qbdoc.css");
    CompileIndexPage();
    CompileGotoPage();
  } catch (...) {
    DeleteFolder(target);
    throw;
  }
}
