// Inline markup, the values of evaluated examples and prerendered sounds as the HTML of a topic page.
#include "QBDocHtmlRender.h"

#include <cmath>

#include "QBCharClass.h"
#include "QBDocHtmlHost.h"
#include "QBFormat.h"
#include "QBNumFormat.h"
#include "QBPixmapValues.h"
#include "QBSoundValues.h"
#include "QBTableValues.h"

namespace {

// An address rather than a topic: it begins (letter case aside) with "http://", "https://", "ftp://", "gopher://",
// "ws://", "wss://", "file:", "mailto:" or "www.".
bool IsURL(StringView AText) {
  const String lower = TextToLower(AText.substr(0, 10));
  for (StringView prefix : {u"http://", u"https://", u"ftp://", u"gopher://", u"ws://", u"wss://", u"file:",
                            u"mailto:", u"www."})
    if (StringView(lower).starts_with(prefix)) return true;
  return false;
}

constexpr char16_t LinkOpen = u'\u2039', LinkClose = u'\u203A', Backtick = u'`';

void AppendEscapedChar(TString& AOut, char16_t AChar) {
  switch (AChar) {
    case u'&':
      AOut.Append(u"&amp;");
      break;
    case u'<':
      AOut.Append(u"&lt;");
      break;
    case u'>':
      AOut.Append(u"&gt;");
      break;
    default:
      AOut.Append(AChar);
  }
}

// One call's state: a code span or link never continues into the next text.
class TInlineRender {
 public:
  // Starts with room for half as much again, 150 units for a source of 100, to leave space for
  // tags and entities; the buffer still grows if that is too little. The context and the source
  // are referred to, not copied, so both must outlive Run.
  TInlineRender(const TTopicPageContext& AContext, StringView ASource)
      : FContext(AContext), FSource(ASource), FOut(TString::Create(int32_t(std::lround(ASource.size() * 1.5)))) {}

  String Run() {
    for (size_t i = 0; i < FSource.size(); ++i) Step(i);
    String result(FOut);
    // Checked only after the whole text is read, since a span or link may close at the last
    // character.
    if (FInCode || FInLink || FInTarget) throw EDocException(Format(u"Syntax error in \"%s\".", FContext.TopicName));
    // A lone sign is drawn as text, not as an emoji.
    if (result.size() == 1 && IsSymbolChr(result[0])) result += u'\uFE0E';
    return result;
  }

 private:
  const TTopicPageContext& FContext;
  StringView FSource;
  TString FOut;
  // FSkip makes the next Step swallow the second backtick of a doubled pair. FInTarget is set only
  // while FInLink is, so Step tests it first.
  bool FInCode = false, FInLink = false, FInTarget = false, FSkip = false;
  // Where the caption, or after the "|" the target, begins in FSource.
  size_t FStart = 0;
  String FCaption, FTarget;

  // Takes one character through the states in the order skip, target, caption, ordinary text. For
  // ‹Sin|sine› the caption starts at 1; the "|" at 4 cuts out "Sin" and moves the start to 5, and
  // the closing bracket at 9 cuts out "sine". Inside a link, backticks and opening brackets are
  // plain characters. A code span does not suspend links or entities.
  void Step(size_t i) {
    const char16_t c = FSource[i];
    if (FSkip) {
      FSkip = false;
    } else if (FInTarget) {
      if (c == LinkClose) {
        FTarget = String(FSource.substr(FStart, i - FStart));
        AppendLink();
      }
    } else if (FInLink) {
      // A "|" right after the opening bracket belongs to the caption.
      if (c == LinkClose || (c == u'|' && i > FStart)) {
        FCaption = String(FSource.substr(FStart, i - FStart));
        if (c == u'|') {
          FStart = i + 1;
          FInTarget = true;
        } else {
          AppendLink();
        }
      }
    } else if (c == LinkOpen) {
      FInLink = true;
      FStart = i + 1;
      FCaption.clear();
      FTarget.clear();
    } else if (c == Backtick && i + 1 < FSource.size() && FSource[i + 1] == Backtick) {
      // Tested before the single backtick, so a doubled one gives a literal backtick and leaves
      // the code state as it was, inside a span too.
      FOut.Append(Backtick);
      FSkip = true;
    } else if (c == Backtick) {
      FInCode = !FInCode;
      FOut.Append(FInCode ? u"<code>" : u"</code>");
    } else {
      AppendEscapedChar(FOut, c);
    }
  }

  void AppendLink() {
    // An empty caption writes nothing. Without a target, or with an empty one, the caption also
    // serves as the target.
    if (!FCaption.empty()) {
      if (FTarget.empty()) FTarget = FCaption;
      // An address stands in an attribute: a quotation mark in it must not end the attribute. Browsers decode
      // the entities, so the link still leads where it says.
      const String address = IsURL(FTarget) ? HtmlAttributeEscape(FTarget) : TQBDoc::TopicPageLink(FTarget);
      FOut.Append(Format(u"<a href=\"%s\">%s</a>", address, HtmlEscape(FCaption)));
    }
    FInLink = FInTarget = false;
    FCaption.clear();
    FTarget.clear();
  }
};

String FolderFile(const String& AFolder, StringView ASub, StringView AName) {
  return AFolder + u"/" + String(ASub) + u"/" + String(AName);
}

void AddPicture(TTopicPageContext& AContext, const TQuorbexPixmap& AValue, const String& ACode) {
  // The name depends on topic and code, so equal code in two topics normally gets two files. Equal
  // code twice in one topic gives the same name and ends in the exception below, before anything
  // is overwritten.
  const String name = NameHash(AContext.TopicName + ACode) + u".png";
  const String path = FolderFile(AContext.HtmlFolder, u"images", name);
  if (FileExists(path)) throw EDocException(u"Image file name collision.");
  AValue.SaveToFile(path);
  AContext.Output.push_back(
      Format(u"<p><img src=\"images/%s\" alt=\"%s\" /></p>", name, HtmlAttributeEscape(AValue.ToString())));
}

void AddSound(TTopicPageContext& AContext, const TQuorbexSound& AValue, const String& ACode) {
  const String name = NameHash(AContext.TopicName + ACode) + u".wav";
  const String path = FolderFile(AContext.HtmlFolder, u"audio", name);
  if (FileExists(path)) throw EDocException(u"Audio file name collision.");
  // Browsers play 16-bit PCM; deeper sounds are converted.
  if (AValue.Value().FBitsPerSample > 16)
    AValue.Value().ConvertTo(16).SaveToFile(path);
  else
    AValue.Value().SaveToFile(path);
  AContext.Output.push_back(
      Format(u"<p><audio controls src=\"audio/%s\">%s</audio></p>", name, HtmlAttributeEscape(AValue.ToString())));
}

void AddTable(TTopicPageContext& AContext, const TQBTable& ATable) {
  const int32_t width = ATable.Width(), height = ATable.Height();
  // Cells go through the inline markup, so they may hold links and code spans; one left open in a
  // cell raises the syntax error.
  auto cell = [&](int32_t x, int32_t y) { return InlineToHtml(AContext, ATable.GetString(TPoint{x, y})); };
  String id;
  // Taken before the form is chosen, so the id is used up by either a list or a grid.
  const bool named = TakeTableId(AContext, id);
  std::vector<String>& out = AContext.Output;
  // A definition list needs exactly two columns; a table of three becomes a grid even with "dl"
  // set. Unlike "id", "dl" stays in the settings for later tables.
  if (width == 2 && AContext.Settings.contains(u"dl")) {
    out.push_back(named ? Format(u"<dl id=\"%s\">", HtmlAttributeEscape(id)) : String(u"<dl>"));
    for (int32_t y = 0; y < height; ++y) {
      out.push_back(Format(u"  <dt>%s</dt>", cell(0, y)));
      out.push_back(Format(u"  <dd>%s</dd>", cell(1, y)));
    }
    out.push_back(u"</dl>");
    return;
  }
  out.push_back(named ? Format(u"<table class=\"grid\" id=\"%s\">", HtmlAttributeEscape(id))
                      : String(u"<table class=\"grid\">"));
  for (int32_t y = 0; y < height; ++y) {
    out.push_back(u"  <tr>");
    for (int32_t x = 0; x < width; ++x) out.push_back(Format(u"    <td>%s</td>", cell(x, y)));
    out.push_back(u"  </tr>");
  }
  out.push_back(u"</table>");
}

}  // namespace

std::vector<String> SplitAtCrLf(StringView AText) {
  std::vector<String> pieces;
  size_t start = 0;
  // Steps over both units of each break: "a", two breaks and "b" give "a", an empty piece and "b".
  // A lone CR or LF does not split.
  for (size_t at; (at = AText.find(u"\r\n", start)) != StringView::npos; start = at + 2)
    pieces.emplace_back(AText.substr(start, at - start));
  pieces.emplace_back(AText.substr(start));
  return pieces;
}

String InlineToHtml(const TTopicPageContext& AContext, StringView ASource) {
  return TInlineRender(AContext, ASource).Run();
}

// Erasing the setting keeps a later table from repeating the id, which must be unique in a page;
// that table gets one only if "id" is set again.
bool TakeTableId(TTopicPageContext& AContext, String& AId) {
  AId.clear();
  const auto found = AContext.Settings.find(u"id");
  if (found == AContext.Settings.end()) return false;
  AId = found->second;
  AContext.Settings.erase(found);
  return true;
}

void RenderValueBlock(TTopicPageContext& AContext, const String& ACode, bool AHidden) {
  // Kept in the context, so later examples of the page run in the same kernel.
  if (!AContext.Kernel) AContext.Kernel = HypertextHost().NewPageKernel();
  const TQBObjectPtr value = AContext.Kernel->EvaluateOrRaise(ACode);
  if (!value) throw Exception(u"Couldn't evaluate expression.");
  // Pictures and sounds become files whether the example is hidden or not.
  if (const auto* pixmap = QBOCast<TQuorbexPixmap>(value.get())) return AddPicture(AContext, *pixmap, ACode);
  if (const auto* sound = QBOCast<TQuorbexSound>(value.get())) return AddSound(AContext, *sound, ACode);
  if (AHidden) {
    // A table object without a value falls through to the text form below.
    if (const auto* table = QBOCast<TQuorbexTable>(value.get()); table && table->Value())
      return AddTable(AContext, *table->Value());
  }
  const String text = value->ExplainedOutput(DefaultFormatOptions);
  if (AHidden) {
    // Empty lines become paragraph breaks. The markup is converted first, since otherwise the
    // inserted tags would be escaped as text.
    AContext.Output.push_back(u"<p>" + ReplaceText(InlineToHtml(AContext, text), u"\r\n\r\n", u"</p><p>") + u"</p>");
    return;
  }
  AContext.Output.push_back(u"<pre class=\"output\">");
  // Each line is converted on its own, so a code span or link must close on the line where it
  // opens.
  for (const String& piece : SplitAtCrLf(text)) AContext.Output.push_back(InlineToHtml(AContext, piece));
  AContext.Output.push_back(u"</pre>");
}

void PrerenderedAudio(TTopicPageContext& AContext, const String& ACode) {
  // Existing recordings are found by this name. Changing how it is put together, the line break
  // included, would leave them unfound.
  const String name = NameHash(AContext.TopicName + u"\r\n" + ACode) + u".wav";
  const String target = FolderFile(AContext.HtmlFolder, u"audio", name);
  if (FileExists(target)) throw EDocException(u"Audio file name collision.");
  const String source = TQBDoc::DocFile(u"prerendered/" + name);
  // A missing recording is not an error: it is reported, the page gets no player and the compile
  // goes on.
  if (!FileExists(source)) {
    // The author learns which code to record and under which name to keep the recording.
    HypertextHost().ReportMissingRecording(ACode + u"\r\n\r\n" + name);
    return;
  }
  CopyFileReplacing(source, target);
  AContext.Output.push_back(Format(u"<p><audio controls src=\"audio/%s\">%s</audio></p>", name,
                                   HtmlAttributeEscape(u"Pre-recorded output of audio.")));
}
