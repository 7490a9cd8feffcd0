// What the hypertext pages share: the page template and its fill, page writing, page names and links, the HTML
// text routines, the string builder, the file-name hash and the state of one topic page conversion.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "QBDoc.h"
#include "QBDocExamples.h"

// A growing text buffer: appending past its capacity adds 1024 characters beyond the need.
class TString {
 public:
  TString() = default;
  TString(const String& AText) : FData(AText), FActualLength(int32_t(AText.size())) {}  // NOLINT: implicit
  static TString Create(int32_t ACapacity);
  void Append(char16_t AChar);
  void Append(StringView AText);
  explicit operator String() const { return FData.substr(0, size_t(FActualLength)); }
  void TrimExcess() { FData.resize(size_t(FActualLength)); }
  int32_t Capacity() const { return int32_t(FData.size()); }
  int32_t Length() const { return FActualLength; }

 private:
  String FData;
  int32_t FActualLength = 0;
};

// Every occurrence of AWhat replaced, left to right.
String ReplaceText(StringView AText, StringView AWhat, StringView AWith);
// Element content: & < > as entities; quotation marks stay.
String HtmlEscape(StringView AText);
// HtmlEscape and " as &quot;, for attribute values.
String HtmlAttributeEscape(StringView AText);
// A–Z a–z 0–9 - . _ ~ as they are, everything else as its UTF-8 bytes in %XX.
String UrlEncode(StringView AText);
// "<time datetime="TEXT">dd Month yyyy</time>" of "y-m-d h:m:s"; EDocException "HtmlFormatDateTime: invalid string
// "%s"." for another form, EConvertError "Invalid argument to date encode" for an impossible date.
String HtmlFormatDateTime(StringView AText);
// "02 January 2020": two-digit day, the English month, four-digit year.
String EnglishLongDate(int32_t AYear, int32_t AMonth, int32_t ADay);
// lookup3's hashlittle (initial value 0) over the UTF-16LE units, as eight upper-case hexadecimal digits.
String NameHash(StringView AText);

// The page template's 21 lines filled in the order content, header, footer, title, author, modified; the title and
// the author are escaped (they stand in the title element and an attribute).
String FillPageTemplate(const String& AContent, const String& AHeader, const String& AFooter, const String& ATitle,
                        const String& AAuthor, const String& AModified);
// "header.inc" or "footer.inc" of the documentation folder, read anew: UTF-8 without its byte-order mark; empty
// when the file does not exist.
String PageFragment(StringView AName);
// Fills the template with the folder's header and footer and writes the page whole, after a byte-order mark.
void WritePage(const String& APath, const String& ATitle, const String& AAuthor, const String& AContent,
               const String& AModified);

// Whether a file or folder exists (links followed).
bool FileExists(const String& APath);
// The folder and its missing parents; one that exists stays. EInOutError "Cannot create folder "%s". %s".
void ForceFolder(const String& APath);
// The whole file written anew at the target; the file layer's errors for a missing source or a failed write.
void CopyFileReplacing(const String& ASource, const String& ATarget);

// The state of one topic page conversion, owned for the call.
struct TTopicPageContext {
  String TopicName;
  String HtmlFolder;
  String PagePath;
  std::unique_ptr<TTopicArchiveReader> Archive;
  std::vector<String> Lines;
  std::vector<String> Metadata;
  std::vector<String> Output;
  String Text;
  std::map<String, String> Settings;
  std::unique_ptr<IDocExampleKernel> Kernel;
  int32_t PictureCount = 0;
  bool TableConsumed = false;
  int32_t TableLastLine = 0;
  bool InParagraph = false, InPreformatted = false;
  bool InInputBlock = false, InOutputBlock = false;
  bool InExample = false, ExampleHidden = false, ExamplePrerendered = false;
  bool InList = false, InSubList = false;
  bool InItem = false, InSubItem = false;
};
