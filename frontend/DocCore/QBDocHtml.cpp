// The hypertext pages' shared parts: template fill, page writing, page names, HTML text routines, the hash.
#include "QBDocHtml.h"

#include <sys/stat.h>

#include <filesystem>

#include "QBObjectCompare.h"
#include "QBDateEncode.h"
#include "QBFiles.h"
#include "QBFormat.h"

namespace {

// Builds the parts that the hypertext pages share and writes finished pages. WritePage reads the
// header and footer fragments, FillPageTemplate puts them with the content into this template, and
// the result goes to disk as UTF-8. The text routines collect their output in a TString, a buffer
// that grows as needed, and the escaping ones prepare text for element content, quoted attributes
// or links. The page name functions derive a topic's file name and link from its archive path.
const char16_t* const PageTemplate =
    u"<!DOCTYPE html>\r\n<html lang=\"en\">\r\n<head>\r\n<title>%TITLE% \u2013 Quorbex documentation</title>\r\n"
    u"<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\" />\r\n"
    u"<meta name=\"author\" content=\"%AUTHOR%\" />\r\n"
    u"<link rel=\"stylesheet\" type=\"text/css\" href=\"qbdoc.css\" />\r\n</head>\r\n\r\n<body>\r\n<header>\r\n"
    u"%HEADER%\r\n</header>\r\n<main>\r\n%CONTENT%\r\n</main>\r\n<footer>\r\n%FOOTER%\r\n</footer>\r\n</body>\r\n"
    u"</html>";

// The fixed English month names stand in for the long date of the British English locale.
const char16_t* const MonthNames[] = {u"January", u"February", u"March",     u"April",   u"May",      u"June",
                                      u"July",    u"August",   u"September", u"October", u"November", u"December"};

void ReplaceAll(String& AText, StringView AWhat, StringView AWith) { AText = ReplaceText(AText, AWhat, AWith); }

// Gives one piece more than there are separators: "a--b" split at "-" yields "a", "" and "b", and
// an empty text yields one empty piece. The pieces are views and must not outlive AText.
std::vector<StringView> SplitAt(StringView AText, char16_t ASeparator) {
  std::vector<StringView> pieces;
  size_t start = 0;
  for (size_t at; (at = AText.find(ASeparator, start)) != StringView::npos; start = at + 1)
    pieces.push_back(AText.substr(start, at - start));
  pieces.push_back(AText.substr(start));
  return pieces;
}

// Takes an optional sign and decimal digits only; a lone sign or an empty text fails. AValue is
// set on success alone.
bool ReadInteger(StringView AText, int64_t& AValue) {
  size_t i = 0;
  const bool negative = !AText.empty() && (AText[0] == u'-' || AText[0] == u'+') && AText[0] == u'-';
  if (!AText.empty() && (AText[0] == u'-' || AText[0] == u'+')) ++i;
  if (i == AText.size()) return false;
  int64_t v = 0;
  for (; i < AText.size(); ++i) {
    if (AText[i] < u'0' || AText[i] > u'9') return false;
    v = v * 10 + (AText[i] - u'0');
    // Checked after each digit, so v never grows past about ten times the limit and cannot
    // overflow 64 bits.
    if (v > 1000000000) return false;
  }
  AValue = negative ? -v : v;
  return true;
}

}  // namespace

// ---- TString ----

TString TString::Create(int32_t ACapacity) {
  TString s;
  s.FData.resize(size_t(ACapacity > 0 ? ACapacity : 0));
  return s;
}

void TString::Append(char16_t AChar) {
  // FData is usually longer than the text and FActualLength marks the next free unit. Growing in
  // steps of 1024 avoids a resize for each character.
  if (FActualLength == int32_t(FData.size())) FData.resize(FData.size() + 1024);
  FData[size_t(FActualLength++)] = AChar;
}

void TString::Append(StringView AText) {
  if (AText.empty()) return;
  if (FData.size() < size_t(FActualLength) + AText.size()) FData.resize(size_t(FActualLength) + AText.size() + 1024);
  std::copy(AText.begin(), AText.end(), FData.begin() + FActualLength);
  FActualLength += int32_t(AText.size());
}

// ---- Text routines ----

String ReplaceText(StringView AText, StringView AWhat, StringView AWith) {
  TString out = TString::Create(int32_t(AText.size()));
  size_t start = 0;
  for (size_t at; (at = AText.find(AWhat, start)) != StringView::npos; start = at + AWhat.size()) {
    out.Append(AText.substr(start, at - start));
    out.Append(AWith);
  }
  out.Append(AText.substr(start));
  return String(out);
}

// A single pass, so the ampersands it writes are not escaped again. Text that is already escaped
// gets escaped a second time; apply it once. Quotation marks stay, which is enough only outside
// attributes.
String HtmlEscape(StringView AText) {
  TString out = TString::Create(int32_t(AText.size()));
  for (char16_t c : AText) {
    if (c == u'&')
      out.Append(u"&amp;");
    else if (c == u'<')
      out.Append(u"&lt;");
    else if (c == u'>')
      out.Append(u"&gt;");
    else
      out.Append(c);
  }
  return String(out);
}

String HtmlAttributeEscape(StringView AText) {
  String text = HtmlEscape(AText);
  // Must follow HtmlEscape, which would otherwise escape the ampersand of this entity. Apostrophes
  // stay as they are, so the attribute has to stand in double quotes.
  ReplaceAll(text, u"\"", u"&quot;");
  return text;
}

// Keeps ASCII letters, digits and - . _ ~ and writes each UTF-8 byte of the rest as % with two hex
// digits: a blank becomes %20, é becomes %C3%A9. A slash is encoded too, so pass a single name,
// not a path.
String UrlEncode(StringView AText) {
  TString out = TString::Create(int32_t(AText.size() * 2));
  static const char16_t Hex[] = u"0123456789ABCDEF";
  for (size_t i = 0; i < AText.size(); ++i) {
    const char16_t c = AText[i];
    if ((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'-' || c == u'.' ||
        c == u'_' || c == u'~') {
      out.Append(c);
      continue;
    }
    // A surrogate pair is the one character it stands for.
    const size_t units =
        (c >= 0xD800 && c <= 0xDBFF && i + 1 < AText.size() && AText[i + 1] >= 0xDC00 && AText[i + 1] <= 0xDFFF) ? 2 : 1;
    for (unsigned char byte : Utf16ToUtf8(AText.substr(i, units))) {
      out.Append(u'%');
      out.Append(Hex[byte >> 4]);
      out.Append(Hex[byte & 15]);
    }
    // The loop itself steps over one unit; this skips the second half of a pair.
    i += units - 1;
  }
  return String(out);
}

// Expects a date and a time parted by one blank, as in "2024-03-05 10:20:30", which is shown as
// "05 March 2024" while the datetime attribute keeps the text as given.
String HtmlFormatDateTime(StringView AText) {
  const String invalid = Format(u"HtmlFormatDateTime: invalid string \"%s\".", AText);
  const std::vector<StringView> parts = SplitAt(AText, u' ');
  if (parts.size() != 2) throw EDocException(invalid);
  const std::vector<StringView> date = SplitAt(parts[0], u'-');
  // A minus sign before the year would add a fourth piece and is refused here.
  if (date.size() != 3 || SplitAt(parts[1], u':').size() != 3) throw EDocException(invalid);
  int64_t year, month, day;
  if (!ReadInteger(date[0], year) || !ReadInteger(date[1], month) || !ReadInteger(date[2], day))
    throw EDocException(invalid);
  (void)EncodeDate(year, month, day);
  return Format(u"<time datetime=\"%s\">%s</time>", AText,
                EnglishLongDate(int32_t(year), int32_t(month), int32_t(day)));
}

// AMonth must be 1 to 12, as it indexes MonthNames without a check.
String EnglishLongDate(int32_t AYear, int32_t AMonth, int32_t ADay) {
  return Format(u"%.2d %s %.4d", ADay, MonthNames[AMonth - 1], AYear);
}

// Each code unit goes in low byte first, "A" as 41 00, so the hash does not depend on the
// machine's byte order. The result has eight hex digits, padded with zeros.
String NameHash(StringView AText) {
  std::vector<uint8_t> bytes;
  bytes.reserve(AText.size() * 2);
  for (char16_t c : AText) {
    bytes.push_back(uint8_t(c & 0xFF));
    bytes.push_back(uint8_t(c >> 8));
  }
  return Format(u"%.8x", hashlittle(bytes.data(), bytes.size(), 0));
}

// ---- Pages ----

String FillPageTemplate(const String& AContent, const String& AHeader, const String& AFooter, const String& ATitle,
                        const String& AAuthor, const String& AModified) {
  String page = PageTemplate;
  // Content, header and footer go in first, so placeholders inside them are filled by the steps
  // below. Moving them to the end would leave such placeholders on the page.
  ReplaceAll(page, u"%CONTENT%", AContent);
  ReplaceAll(page, u"%HEADER%", AHeader);
  ReplaceAll(page, u"%FOOTER%", AFooter);
  // A quotation mark or "</title>" in a name must not end the element or the attribute it stands in.
  ReplaceAll(page, u"%TITLE%", HtmlAttributeEscape(ATitle));
  ReplaceAll(page, u"%AUTHOR%", HtmlAttributeEscape(AAuthor));
  // The template itself has no such placeholder, so the value shows only where the content or a
  // fragment asks for it. It is inserted without escaping and may hold markup.
  ReplaceAll(page, u"%MODIFIED%", AModified);
  return page;
}

// True for a folder as well as a file; a link whose target is gone counts as absent.
bool FileExists(const String& APath) {
  struct stat st;
  return ::stat(Utf16ToUtf8(APath).c_str(), &st) == 0;
}

// Creates missing parent folders too, and an existing folder is no error.
void ForceFolder(const String& APath) {
  std::error_code error;
  std::filesystem::create_directories(std::filesystem::path(Utf16ToUtf8(APath)), error);
  if (error)
    throw EInOutError(Format(u"Cannot create folder \"%s\". %s", APath, Utf8ToUtf16(error.message())));
}

void CopyFileReplacing(const String& ASource, const String& ATarget) {
  // The source is read completely before the target is touched, so a failed read leaves the target
  // as it was.
  WriteFileReplacing(ATarget, ReadFileBytes(ASource));
}

String PageFragment(StringView AName) {
  const String path = TQBDoc::DocFile(AName);
  // Fragments are optional: without the file that part of the page stays empty.
  if (!FileExists(path)) return String();
  std::string bytes = ReadFileBytes(path);
  // A byte order mark kept here would end up in the middle of the page; WritePage puts the only
  // one at the start.
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.erase(0, 3);
  return Utf8ToUtf16(bytes);
}

void WritePage(const String& APath, const String& ATitle, const String& AAuthor, const String& AContent,
               const String& AModified) {
  const String page =
      FillPageTemplate(AContent, PageFragment(u"header.inc"), PageFragment(u"footer.inc"), ATitle, AAuthor, AModified);
  WriteFileReplacing(APath, "\xEF\xBB\xBF" + Utf16ToUtf8(page));
}

String TQBDoc::TopicHtmlFileName(StringView ATopic, bool AMustExist) {
  const String path = TopicFileName(ATopic, AMustExist);
  const size_t slash = path.rfind(u'/');
  String name = path.substr(slash == String::npos ? 0 : slash + 1);
  // The folder is cut off before this search, so a dot in a folder name does not count. Only the
  // last dot matters: "a.b.qbdoc" gives "a.b.html".
  const size_t dot = name.rfind(u'.');
  if (dot != String::npos) name.resize(dot);
  return name + u".html";
}

String TQBDoc::TopicPageLink(StringView ATopic) {
  String name = TopicHtmlFileName(ATopic, true);
  // Drops the five characters of ".html", which TopicHtmlFileName has always appended, so that
  // only the base name is encoded.
  name.resize(name.size() - 5);
  return UrlEncode(name) + u".html";
}
