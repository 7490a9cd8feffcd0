// One topic's markup as its hypertext page: the line loop over the open constructs, pictures and drawings, the
// examples handed to the value renderers, and the page written last.
#include <optional>

#include "QBCharClass.h"
#include "QBDocHtmlCompile.h"
#include "QBDocHtmlRender.h"
#include "QBFormat.h"
#include "QBFiles.h"
#include "QBZipArchive.h"

namespace {

constexpr char16_t PictureMark[] = u"\uFFFC\uFFFF";
constexpr char16_t Rule = u'\u2501', Dash = u'\u2500', Bullet = u'\u2022', Section = u'\u00A7';
constexpr char16_t LvalueNote[] = u"  \u2023 is an lvalue";

// Returns a view into s, so the result must not outlive the text behind it. Control characters
// count as blanks.
StringView Trimmed(StringView s) {
  size_t b = 0, e = s.size();
  while (b < e && s[b] <= u' ') ++b;
  while (e > b && s[e - 1] <= u' ') --e;
  return s.substr(b, e - b);
}

// Keeps the blanks on the left, which carry the indentation of preformatted text.
StringView RightTrimmed(StringView s) {
  size_t e = s.size();
  while (e > 0 && s[e - 1] <= u' ') --e;
  return s.substr(0, e);
}

bool IsBlank(StringView s) { return Trimmed(s).empty(); }

// An index past the end gives an empty view, where substr would throw.
StringView From(StringView s, size_t AIndex) { return AIndex < s.size() ? s.substr(AIndex) : StringView(); }

// Decimal digits with an optional sign, as the platform's integer conversion reads them.
int32_t ReadPictureNumber(StringView AText) {
  const String text(AText);
  size_t i = !text.empty() && (text[0] == u'-' || text[0] == u'+') ? 1 : 0;
  int64_t value = 0;
  bool ok = i < text.size();
  for (; ok && i < text.size(); ++i) {
    ok = text[i] >= u'0' && text[i] <= u'9';
    value = value * 10 + (text[i] - u'0');
    // Checked after each digit, so value is at most INT32_MAX before the next multiplication and
    // cannot overflow 64 bits. "2147483648" is refused, with a minus sign too.
    ok = ok && value <= INT32_MAX;
  }
  if (!ok) throw EConvertError(Format(u"'%s' is not a valid integer value", text));
  return int32_t(text[0] == u'-' ? -value : value);
}

// Turns an absent member into an exception that names the member and the archive, so callers can
// use the bytes directly.
std::string ArchiveMember(const TTopicArchiveReader& AArchive, const std::string& AName) {
  std::optional<std::string> bytes = AArchive.Member(AName);
  if (!bytes)
    throw EZipError(Format(u"The archive has no member \"%s\". (%s)", Utf8ToUtf16(AName), AArchive.Path()));
  return std::move(*bytes);
}

// Builds one page per object. Run loads the archive and hands the lines in order to Line, which
// closes what a line ends and then opens what it begins. Output collects the finished HTML lines,
// the flags in FContext tell which constructs are open, and Text is the one buffer they share, so
// an open construct must be flushed before another one starts collecting.
class TTopicPage {
 public:
  explicit TTopicPage(const String& ATopic) { FContext.TopicName = ATopic; }

  void Run() {
    TTopicPageContext& c = FContext;
    const String archivePath = TQBDoc::TopicFileName(c.TopicName, true);
    const String pageName = TQBDoc::TopicHtmlFileName(c.TopicName, true);
    c.HtmlFolder = TQBDoc::DocFile(u"html");
    c.PagePath = c.HtmlFolder + u"/" + pageName;
    // The folders must exist before the line loop, because pictures are written as their lines are
    // met.
    ForceFolder(c.HtmlFolder + u"/images");
    ForceFolder(c.HtmlFolder + u"/audio");
    c.Archive = std::make_unique<TTopicArchiveReader>(archivePath);
    c.Lines = SplitAtCrLf(Utf8ToUtf16(ArchiveMember(*c.Archive, "text.qbml")));
    c.Metadata = SplitAtCrLf(Utf8ToUtf16(ArchiveMember(*c.Archive, "metadata.txt")));
    // Handlers get the index and not just the text, since some look at the following line.
    for (size_t i = 0; i < c.Lines.size(); ++i) Line(i);
    Finish();
    TString body = TString::Create(4096);
    for (const String& line : c.Output) {
      body.Append(line);
      body.Append(u"\r\n");
    }
    const String modified = HtmlFormatDateTime(MetadataValue(c, u"Modified"));
    WritePage(c.PagePath, c.TopicName, MetadataValue(c, u"Author"), String(body), modified);
  }

 private:
  TTopicPageContext FContext;

  void Add(const String& ALine) { FContext.Output.push_back(ALine); }
  String Inline(StringView AText) const { return InlineToHtml(FContext, AText); }
  bool NextLineBegins(size_t i, StringView AMarker) const {
    return i + 1 < FContext.Lines.size() && FContext.Lines[i + 1].starts_with(AMarker);
  }

  // A hyphen at a line's end joins the next line without a blank.
  void Join(StringView ALine) {
    String& text = FContext.Text;
    if (!text.ends_with(u'-')) text += u' ';
    text += Trimmed(ALine);
  }

  // ---- The closing steps ----

  void FlushParagraph() {
    TTopicPageContext& c = FContext;
    if (c.Text.empty()) return;
    Add(u"<p>" + Inline(c.Text) + u"</p>");
    c.InParagraph = false;
    c.Text.clear();
  }

  void FlushPreformatted() {
    TTopicPageContext& c = FContext;
    Add(u"<pre>" + Inline(c.Text) + u"</pre>");
    c.InPreformatted = false;
    c.Text.clear();
  }

  // Ends the text but leaves the item open, so an item can hold several paragraphs. The sub-list
  // is tested first because InList stays true while a sub-list is open.
  void FlushItemParagraph() {
    TTopicPageContext& c = FContext;
    if (c.Text.empty()) return;
    if (c.InSubList)
      Add(u"        <p>" + Inline(c.Text) + u"</p>");
    else if (c.InList)
      Add(u"    <p>" + Inline(c.Text) + u"</p>");
    c.Text.clear();
  }

  // Closes the inner item if there is one, otherwise the outer; with neither open and Text empty
  // it writes nothing.
  void CloseItem() {
    TTopicPageContext& c = FContext;
    FlushItemParagraph();
    if (c.InSubItem) {
      Add(u"      </li>");
      c.InSubItem = false;
    } else if (c.InItem) {
      Add(u"  </li>");
      c.InItem = false;
    }
  }

  // The innermost open level only.
  void CloseList() {
    TTopicPageContext& c = FContext;
    CloseItem();
    if (c.InSubList) {
      Add(u"    </ul>");
      c.InSubList = false;
    } else if (c.InList) {
      Add(u"</ul>");
      c.InList = false;
    }
  }

  // ---- The line loop ----

  void Line(size_t i) {
    TTopicPageContext& c = FContext;
    String line = c.Lines[i];
    // Directives come first, so they also act inside a paragraph or an example without ending it.
    if (Directive(line)) return;
    // Lines up to and including TableLastLine are passed over once TableConsumed is set;
    // directives among them have already taken effect.
    if (c.TableConsumed && int32_t(i) <= c.TableLastLine) return;
    if (line.starts_with(LvalueNote)) {
      // 16 is the length of LvalueNote, so whatever follows the note is kept before the full stop.
      // Without its leading blanks the new line reads as a paragraph, not as preformatted text.
      c.Lines[i] = u"The returned value is an lvalue" + String(From(line, 16)) + u".";
      line = c.Lines[i];
    }
    // The line that ends a paragraph is not used up: it goes on to the steps below and may open
    // the next construct.
    if (c.InParagraph) {
      // A bullet ends a paragraph too: the list that it opens does not swallow the paragraph's text.
      const char16_t first = line.empty() ? 0 : line[0];
      if (IsBlank(line) || first == u'<' || first == u'>' || first == u'!' || first == Section ||
          first == PictureMark[0] || first == Rule || first == Bullet || line.starts_with(u"  "))
        FlushParagraph();
      else
        Join(line);
    }
    if (c.InPreformatted) {
      // Only the two marking blanks are cut, so "    b" keeps two of its four. Another line ends
      // the text and is then treated as a new line below.
      if (line.starts_with(u"  "))
        c.Text += u"\r\n" + String(RightTrimmed(From(line, 2)));
      else
        FlushPreformatted();
    }
    // Runs before LineKind so that the previous item is closed when the next one opens. A line
    // that begins with a block marker closes both list levels here, so no list is open inside a
    // block.
    Lists(i, line);
    if (Blocks(line)) return;
    LineKind(i, line);
  }

  bool Directive(const String& ALine) {
    std::map<String, String>& settings = FContext.Settings;
    if (ALine.starts_with(u"~html")) {
      Add(String(Trimmed(From(ALine, 5))));
    } else if (ALine.starts_with(u"~set")) {
      // "~set width = 5" stores "5" under "width". Without "=" the name is stored with an empty
      // value, which is enough for settings tested by presence.
      const size_t eq = ALine.find(u'=');
      if (eq == String::npos)
        settings[String(Trimmed(From(ALine, 4)))] = String();
      else
        settings[String(Trimmed(eq > 5 ? StringView(ALine).substr(5, eq - 5) : StringView()))] =
            String(Trimmed(From(ALine, eq + 1)));
    } else if (ALine.starts_with(u"~clear")) {
      settings.erase(String(Trimmed(From(ALine, 6))));
    } else if (!ALine.starts_with(u"~img")) {
      // "~img" is taken without output, because Picture reads it ahead from the picture line
      // before it.
      return false;
    }
    return true;
  }

  void Lists(size_t i, const String& ALine) {
    TTopicPageContext& c = FContext;
    const bool blank = IsBlank(ALine);
    if (c.InSubList) {
      if (ALine.starts_with(u"  -")) {
        CloseItem();
      } else if (ALine.starts_with(u"    ") && !blank) {
        Join(ALine);
      } else if (blank && NextLineBegins(i, u"    ")) {
        FlushItemParagraph();
      } else {
        // The first call closes the sub-list. A bullet, here or after this blank line, then ends
        // only the outer item; anything else ends the outer list as well.
        CloseList();
        if (ALine.starts_with(Bullet) || (blank && NextLineBegins(i, u"\u2022")))
          CloseItem();
        else
          CloseList();
      }
    } else if (c.InList) {
      // The sub-item marker is tested before the plain two-blank case, or it would be joined to
      // the item's text. It flushes without closing, since the sub-list goes inside the open item.
      if (ALine.starts_with(Bullet))
        CloseItem();
      else if (ALine.starts_with(u"  -"))
        FlushItemParagraph();
      else if (ALine.starts_with(u"  ") && !blank)
        Join(ALine);
      else if (blank && NextLineBegins(i, u"  "))
        FlushItemParagraph();
      else if (!(blank && NextLineBegins(i, u"\u2022")))
        CloseList();
    }
  }

  bool Blocks(const String& ALine) {
    TTopicPageContext& c = FContext;
    if (c.InInputBlock || c.InOutputBlock) {
      // Refers to the flag of the open block, so the closing marker clears the right one. Inside
      // an output block ">>" is ordinary content.
      bool& open = c.InInputBlock ? c.InInputBlock : c.InOutputBlock;
      if (ALine.starts_with(c.InInputBlock ? u">>" : u"<<")) {
        Add(u"</pre>");
        open = false;
      } else {
        Add(String(RightTrimmed(ALine)));
      }
      return true;
    }
    // While Text is empty a line replaces it, so empty lines at the start of an example vanish and
    // later ones stay.
    if (!c.InExample) return false;
    if (ALine.starts_with(u">>"))
      EndExample();
    else
      c.Text = c.Text.empty() ? ALine : c.Text + u"\r\n" + ALine;
    return true;
  }

  void EndExample() {
    TTopicPageContext& c = FContext;
    // A hidden example skips its source and leaves only what the renderer adds.
    if (!c.ExampleHidden) {
      Add(u"<pre class=\"input\">");
      for (const String& piece : SplitAtCrLf(c.Text)) Add(HtmlEscape(piece));
      Add(u"</pre>");
    }
    if (c.ExamplePrerendered)
      PrerenderedAudio(c, c.Text);
    else
      RenderValueBlock(c, c.Text, c.ExampleHidden);
    // Text keeps the example here; a construct opened in LineKind that collects text sets or
    // clears it first.
    c.InExample = c.ExampleHidden = c.ExamplePrerendered = false;
  }

  void OpenExample(bool AHidden, bool APrerendered) {
    TTopicPageContext& c = FContext;
    c.InExample = true;
    c.ExampleHidden = AHidden;
    c.ExamplePrerendered = APrerendered;
    c.Text.clear();
  }

  // Tests run from the longer markers to the shorter: ">>@", ">>>" and ">>!" before ">>", and that
  // before ">". In another order the short marker would take the longer one's lines.
  void LineKind(size_t i, const String& L) {
    TTopicPageContext& c = FContext;
    if (L.starts_with(Section)) {
      // The count of section signs is the heading level, at most 6; a seventh sign stays in the
      // heading's text.
      size_t k = 0;
      while (k < L.size() && k < 6 && L[k] == Section) ++k;
      Add(String());
      Add(Format(u"<h%d>%s</h%d>", int32_t(k), Inline(Trimmed(From(L, k))), int32_t(k)));
    } else if (L.starts_with(u">>@")) {
      OpenExample(true, false);
    } else if (L.starts_with(u">>>")) {
      OpenExample(false, false);
    } else if (L.starts_with(u">>!")) {
      OpenExample(false, true);
    } else if (L.starts_with(u">>")) {
      Add(u"<pre class=\"input\">");
      c.InInputBlock = true;
    } else if (L.starts_with(u"<<")) {
      Add(u"<pre class=\"output\">");
      c.InOutputBlock = true;
    } else if (L.starts_with(u">")) {
      Add(u"<pre class=\"input\">" + HtmlEscape(Trimmed(From(L, 1))) + u"</pre>");
    } else if (L.starts_with(u"<")) {
      Add(u"<pre class=\"output\">" + HtmlEscape(Trimmed(From(L, 1))) + u"</pre>");
    } else if (L.starts_with(u"!")) {
      Add(u"<pre class=\"error\">" + HtmlEscape(Trimmed(From(L, 1))) + u"</pre>");
    } else if (L.starts_with(Bullet)) {
      // Only the first bullet opens the list; later ones find it open, their predecessor already
      // closed by Lists.
      if (!c.InList) {
        Add(u"<ul>");
        c.InList = true;
      }
      Add(u"  <li>");
      c.InItem = true;
      c.Text = Trimmed(From(L, 1));
    } else if (c.InList && L.starts_with(u"  -")) {
      if (!c.InSubList) {
        Add(u"    <ul>");
        c.InSubList = true;
      }
      Add(u"      <li>");
      c.InSubItem = true;
      c.Text = Trimmed(From(L, 3));
    } else if (L.starts_with(PictureMark)) {
      Picture(i, L);
    } else if (L.size() == 80 && L.find_first_not_of(Rule) == String::npos) {
      Add(u"<hr/>");
    } else if (L.find(Dash) != String::npos) {
      // One light dash anywhere in the line is enough, but the markers tested above win, so a
      // heading or bullet with a dash stays what it is.
      BoxTableToHtml(c, int32_t(i));
    } else if (!c.InPreformatted && !c.InParagraph && !c.InList && !IsBlank(L)) {
      // A line just joined to an open construct gets this far too; the flag tests keep it from
      // starting a new one and overwriting Text.
      if (L.starts_with(u"  ")) {
        c.InPreformatted = true;
        c.Text = RightTrimmed(From(L, 2));
      } else {
        c.InParagraph = true;
        c.Text = Trimmed(L);
      }
    }
  }

  void Picture(size_t i, const String& ALine) {
    TTopicPageContext& c = FContext;
    const String images = c.HtmlFolder + u"/images/";
    String file;
    if (NextLineBegins(i, u"~img")) {
      // Splits at each single blank, so "~img plot wide" gives the name "plot" and leaves the rest
      // unused.
      const std::vector<String> pieces = SplitAt(c.Lines[i + 1], u' ');
      if (pieces.size() < 2) throw EDocException(u"Incomplete ~img directive.");
      const String& name = pieces[1];
      // The name stays a name: no way out of the "prerendered" and "images" folders.
      const String source = TQBDoc::DocFile(u"prerendered/" + name + u".svg");
      if (name.find_first_of(u"/\\") != String::npos || name.find(u"..") != String::npos || !FileExists(source))
        throw EDocException(u"Missing SVG image file: " + name);
      file = name + u".svg";
      CopyFileReplacing(source, images + file);
    } else {
      const int32_t n = ReadPictureNumber(Trimmed(From(ALine, 2)));
      file = NameHash(c.TopicName + Format(u"%d", n)) + u".png";
      // An existing file stops the topic instead of being overwritten. Topic "A" with picture 12
      // and topic "A1" with picture 2 both hash "A12", and this check keeps one from replacing the
      // other's image.
      if (FileExists(images + file)) throw EDocException(u"Image file name collision.");
      WriteFileReplacing(images + file, ArchiveMember(*c.Archive, "image" + std::to_string(n) + ".png"));
    }
    // Counts SVG and PNG pictures together, so the number in the alt text can differ from n.
    ++c.PictureCount;
    Add(Format(u"<p><img src=\"images/%s\" alt=\"Image %d\" /></p>", HtmlAttributeEscape(file), c.PictureCount));
  }

  // Keeps empty pieces and returns at least one, even for an empty text.
  static std::vector<String> SplitAt(StringView AText, char16_t ASeparator) {
    std::vector<String> pieces;
    size_t start = 0;
    for (size_t at; (at = AText.find(ASeparator, start)) != StringView::npos; start = at + 1)
      pieces.emplace_back(AText.substr(start, at - start));
    pieces.emplace_back(AText.substr(start));
    return pieces;
  }

  // An open block, example or input at the end gets no closing; open constructs and lists do.
  void Finish() {
    TTopicPageContext& c = FContext;
    if (c.InParagraph) FlushParagraph();
    if (c.InPreformatted) FlushPreformatted();
    while (c.InSubList || c.InList) CloseList();
    // Tested after the last line, so the directive works anywhere in the topic and a later
    // "~clear" undoes it. That is why the opening tag is inserted at the front afterwards.
    if (!c.Settings.contains(u"noarticle")) {
      c.Output.insert(c.Output.begin(), u"<article>");
      c.Output.push_back(u"</article>");
    }
  }
};

}  // namespace

// The first matching line wins, whatever its case. The colon in the prefix keeps "Author" from
// matching "Authors:". A missing key and an empty value both give an empty string.
String MetadataValue(const TTopicPageContext& AContext, StringView AKey) {
  const String prefix = TextToLower(String(AKey) + u":");
  for (const String& line : AContext.Metadata)
    if (TextToLower(line.substr(0, prefix.size())) == prefix) return String(Trimmed(From(line, prefix.size())));
  return String();
}

void TQBDoc::TopicToHtml(const String& ATopic) { TTopicPage(ATopic).Run(); }
