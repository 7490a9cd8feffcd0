// TTextEditor: loading, saving and new documents, the line interface, the line classes and the HTML export.
#include <QDateTime>
#include <QFileInfo>

#include "QBCharClass.h"
#include "QBFiles.h"
#include "QBFormat.h"
#include "TextEditor.h"

// ---- Files ----

void TTextEditor::LoadFromFile(const String& AFileName, const TEncoding* AEncoding) {
  // Noted before loading, because the list may look different afterwards and the margins are
  // restored only if there were controls at the start.
  const bool heldControls = !FLineControls.empty();
  try {
    EscAction(true);
    // Stopped before the text is exchanged, so the timer can't fire for text that is no longer
    // there.
    FTypeTimer->SetEnabled(false);
    FMultiSize = false;
    FListBoxSelection = false;
    FTextFile->LoadFromFile(AFileName, AEncoding, false);
    // The caret placed at the start, which the host hears as a selection change (a status line's "Line 1 of N.").
    FTextFile->CaretPos().SetPoint(0, 0, false);
    FTextFile->AddUndoRecord(u"Document loaded", UID_UNKNOWN);
    RecreateCaret();
    if (heldControls) RestoreAllMargins();
  } catch (...) {
    NewFile();
    throw;
  }
}

void TTextEditor::SaveToFile(const String& AFileName, bool ATrimRight) { FTextFile->SaveToFile(AFileName, ATrimRight, false); }

// Starts an empty document and is also the fallback of LoadFromFile, so it has to cope with an
// editor that stopped halfway through loading.
void TTextEditor::NewFile() {
  EscAction(true);
  const bool heldControls = !FLineControls.empty();
  FTypeTimer->SetEnabled(false);
  FListBoxSelection = false;
  FTextFile->NewFile();
  // Runs after the document was replaced, so it walks the new document's lines, and before
  // FMultiSize is reset, since that flag decides whether it recalculates the metrics.
  if (heldControls) DeleteAllLineControls();
  FCliHistory.clear();
  FMultiSize = false;
  FTextFile->AddUndoRecord(u"Document created", UID_UNKNOWN);
  RecreateCaret();
  if (heldControls) RestoreAllMargins();
}

// ---- Lines ----

namespace {
// A missing document is reported in the same way as a bad index, so callers can use the document
// right after this check.
void CheckLineIndex(const TTextFile* ADoc, int32_t Index) {
  if (!ADoc || !ADoc->LineExists(Index)) throw Exception(Format(u"Line index %d out of bounds.", Index));
}
}  // namespace

String TTextEditor::GetLine(int32_t Index) const {
  CheckLineIndex(FTextFile, Index);
  return FTextFile->GetLine(Index);
}

// Appends a line, except that a document consisting of one empty line without a class has that
// line filled instead: adding "a" and then "b" to an empty document gives two lines, not three.
// Adding an empty text without a class to such a document therefore leaves it with one line.
void TTextEditor::AddLine(const String& AText, const String& AClassName) {
  if (!FTextFile) return;
  // A list box is read-only to its user, not to its host.
  if (FListBoxMode) SetEditMode(emText);
  try {
    if (FTextFile->LineCount() == 1 && FTextFile->GetLine(0).empty() && FTextFile->GetClass(0).empty()) {
      SetLine(0, AText);
      if (!AClassName.empty()) SetClass(0, AClassName);
    } else {
      FTextFile->AddLine(AText, AClassName);
    }
  } catch (...) {
    // The list box must go back to read-only on failure too, or its user could edit it from then
    // on.
    if (FListBoxMode) SetEditMode(emReadOnly);
    throw;
  }
  if (FListBoxMode) SetEditMode(emReadOnly);
}

// Passes an empty line straight to the document, without the list box switch and the single empty
// line case of the other AddLine.
void TTextEditor::AddLine() {
  if (FTextFile) FTextFile->AddLine(String());
}

void TTextEditor::BeginAddLine() {
  if (FTextFile) FTextFile->BeginAddLine();
}

void TTextEditor::EndAddLine() {
  if (FTextFile) FTextFile->EndAddLine();
}

void TTextEditor::InsertLine(const String& AText, const String& AClassName, int32_t LineIndex) {
  if (FTextFile) FTextFile->InsertLine(AText, AClassName, LineIndex);
}

// Throws on a bad index. A caret on this line is pulled back if the new text is shorter: at column
// 12 with a new width of 5 it moves to 5, unless the document allows a caret after the end of the
// line.
void TTextEditor::SetLine(int32_t Index, const String& Value) {
  CheckLineIndex(FTextFile, Index);
  FTextFile->SetLine(Index, Value);
  TextChange(ctLine, Index, 0, 0, 0);
  const TPoint c = CaretPos();
  const int32_t width = FTextFile->GetVirtualLineWidth(Index);
  if (c.Y == Index && !FTextFile->CaretAfterEOL() && c.X > width) FTextFile->CaretPos().SetPoint(width, Index, false);
}

String TTextEditor::LastLine() const {
  return FTextFile && FTextFile->LineCount() > 0 ? FTextFile->GetLine(FTextFile->LineCount() - 1) : String();
}

// Needs a document, unlike LastLine, which returns an empty string without one.
void TTextEditor::SetLastLine(const String& Value) {
  if (FTextFile->LineCount() > 0) SetLine(FTextFile->LineCount() - 1, Value);
  else AddLine(Value);
}

// ---- Line classes ----

bool TTextEditor::RemoveClass(const String& AClassName) {
  const int32_t i = GetClassIndex(AClassName);
  if (i < 0) return false;
  FClassArray.erase(FClassArray.begin() + i);
  if (FMultiSize) RecalcLineMetrics();
  viewport()->update();
  return true;
}

void TTextEditor::ClearClasses() {
  FClassArray.clear();
  if (FMultiSize) RecalcLineMetrics();
  viewport()->update();
}

void TTextEditor::LoadDefaultClasses() {
  // On a white window the headings get 0x800000, which is dark blue because the low byte of a
  // TColor is red; HtmlColor writes it as #000080. On other backgrounds they take the system's
  // window text colour, which is meant to be read there.
  const TColor color = ColorToRGB(GetSysColor(COLOR_WINDOW)) == 0xFFFFFF ? TColor(0x800000)
                                                                          : ColorToRGB(GetSysColor(COLOR_WINDOWTEXT));
  AddClass(MakeClassRecord(u"Heading 1", 28, {}, color));
  AddClass(MakeClassRecord(u"Heading 2", 16, {}, color));
  AddClass(MakeClassRecord(u"Heading 3", 12, {}, color));
  // The last three headings share the size 10 and differ only in style.
  AddClass(MakeClassRecord(u"Heading 4", 10, {fsBold}, color));
  AddClass(MakeClassRecord(u"Heading 5", 10, {fsItalic}, color));
  AddClass(MakeClassRecord(u"Heading 6", 10, {}, color));
}

// An empty name stands for a line without a class and is never looked up. Names must match
// exactly, including case, and the first of two equal names wins.
int32_t TTextEditor::GetClassIndex(const String& AClassName) const {
  if (AClassName.empty()) return -1;
  for (size_t i = 0; i < FClassArray.size(); ++i)
    if (FClassArray[i].Name == AClassName) return static_cast<int32_t>(i);
  return -1;
}

bool TTextEditor::ClassExists(const String& AClassName, int32_t& Index) const {
  Index = GetClassIndex(AClassName);
  return Index != -1;
}

// The record is overwritten in any case: an unknown name leaves a default record there together
// with the result false.
bool TTextEditor::GetClassFromName(const String& AClassName, TClassRecord& AClassRecord) const {
  const int32_t i = GetClassIndex(AClassName);
  AClassRecord = i < 0 ? TClassRecord() : FClassArray[static_cast<size_t>(i)];
  return i >= 0;
}

String TTextEditor::GetClass(int32_t Index) const {
  CheckLineIndex(FTextFile, Index);
  return FTextFile->GetClass(Index);
}

void TTextEditor::SetClass(int32_t Index, const String& Value) {
  // Control lines are silently left alone. Another class would stop LineIsControl from recognising
  // the line, and UpdateLineControls would then hide its control.
  if (LineIsControl(Index)) return;
  FTextFile->SetClass(Index, Value);
  LineClassChangeHandler(Index);
}

// ---- HTML export ----

namespace {
// The lowest byte is red and the third is blue, so 0x800000 becomes #000080.
String HtmlColor(TColor AColor) {
  const TColor c = ColorToRGB(AColor);
  return Format(u"#%.2x%.2x%.2x", c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

// Quotes stay as they are, so the result fits text between elements but not attribute values.
String Escaped(const String& AText) {
  String r;
  for (char16_t c : AText) {
    if (c == u'<') r += u"&lt;";
    else if (c == u'>') r += u"&gt;";
    else if (c == u'&') r += u"&amp;";
    else r += c;
  }
  return r;
}

// A class name as a CSS class: its letters and digits.
String CssClassName(const String& AName) {
  String r;
  for (char16_t c : AName)
    if (IsLetterOrDigitChr(c)) r += c;
  return r;
}
}  // namespace

// Builds the whole page in memory as a list of lines and writes it at the end, so an exception on
// the way leaves an existing file untouched. N is the full file name for the details list, while F
// is only its last part, for the title and heading.
void TTextEditor::ExportToHTML(const String& AFileName) {
  const String I(static_cast<size_t>(std::max(FIndentSize, 0)), u' ');
  // Names reach the page escaped like the text: a file name may hold "<", ">" or "&".
  const String N = Escaped(FTextFile->FileName.empty() ? String(u"Untitled file") : FTextFile->FileName);
  const String F = FTextFile->FileName.empty()
                       ? N
                       : Escaped(QFileInfo(QString::fromStdU16String(FTextFile->FileName)).fileName().toStdU16String());
  const String P = Escaped(FFormattingProcessor ? FFormattingProcessor->ClassName() : String(u"(No interactive formatting)"));
  const String fontName = FFont.family().toStdU16String();
  // Read once, so the exported date and time belong to the same instant even around midnight.
  const QDateTime now = QDateTime::currentDateTime();
  std::vector<String> L;
  auto add = [&L](std::initializer_list<String> ALines) { L.insert(L.end(), ALines); };
  add({u"<!DOCTYPE html>", u"", u"<html xmlns=\"http://www.w3.org/1999/xhtml\">", u"<head>", u"",
       u"<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\" />", u"<title>" + F + u"</title>", u"",
       u"<style>", u"main {", I + u"background-color: " + HtmlColor(FBackgroundColor) + u";",
       I + u"color: " + HtmlColor(FForegroundColor) + u";", u"}", u"pre {",
       I + u"font-family: " + (fontName.find(u' ') != String::npos ? u"\"" + fontName + u"\"" : fontName) +
           u", \"DejaVu Sans Mono\", Consolas, \"Lucida Console\", monospace;",
       u"}"});
  // Looks for one line with a class that isn't a control line. Without such a line the class rules
  // are left out; with one, the rules of all classes are written.
  bool usesClasses = false;
  for (int32_t i = 0; i < FTextFile->LineCount() && !usesClasses; ++i)
    usesClasses = !FTextFile->GetClass(i).empty() && !LineIsControl(i);
  if (!FClassArray.empty() && usesClasses) {
    L.emplace_back();
    for (const TClassRecord& c : FClassArray) {
      add({u"." + CssClassName(c.Name) + u" {", I + u"font-size: " + Format(u"%d", c.Format.Size) + u"pt;",
           I + u"color: " + HtmlColor(c.Format.Color) + u";"});
      if (c.Format.Style.Contains(fsBold)) L.push_back(I + u"font-weight: bold;");
      if (c.Format.Style.Contains(fsItalic)) L.push_back(I + u"font-style: italic;");
      if (c.Format.Style.Contains(fsUnderline)) L.push_back(I + u"text-decoration: underline;");
      L.emplace_back(u"}");
    }
  }
  // The character rules returned by GetCharCSSClass are positions in this list, so the selectors
  // below must come from the same list that was written as CSS.
  TCSSRules rules;
  if (FFormattingProcessor) {
    rules = FFormattingProcessor->GetCSSRules();
    L.emplace_back();
    for (const TCSSRule& r : rules) {
      L.push_back(u"." + r.Selector + u" {");
      for (const TCSSDeclaration& d : r.Declarations) L.push_back(I + d.CSSProperty + u": " + d.Value + u";");
      L.emplace_back(u"}");
    }
  }
  add({u"</style>", u"", u"</head>", u"", u"<body>", u"", u"<header>", u"", I + u"<h1>" + F + u"</h1>", u"",
       I + u"<dl>", I + I + u"<dt>File name</dt>", I + I + u"<dd>" + N + u"</dd>", I + I + u"<dt>Date exported</dt>",
       I + I + u"<dd><time>" + now.toString("yyyy-MM-dd").toStdU16String() + u"</time></dd>",
       I + I + u"<dt>Time exported</dt>",
       I + I + u"<dd><time>" + now.toString("HH:mm:ss").toStdU16String() + u"</time></dd>",
       I + I + u"<dt>Formatting processor</dt>", I + I + u"<dd>" + P + u"</dd>", I + u"</dl>", u"", u"</header>", u"",
       u"<main>", u"", I + u"<pre>"});

  // A rule can pack two positions: the low 16 bits are written first, the high 16 bits second, and
  // a high half of zero means a single rule. 0x00030001 gives the selectors of rules 1 and 3 with
  // a space between. A position outside the list gives an empty name, and the caller must filter
  // out -1, which means no rule.
  auto selector = [&rules](int32_t ARule) -> String {
    auto one = [&rules](int32_t i) { return i >= 0 && i < static_cast<int32_t>(rules.size()) ? rules[static_cast<size_t>(i)].Selector : String(); };
    if ((ARule >> 16) != 0) return one(ARule & 0xFFFF) + u" " + one(ARule >> 16);
    return one(ARule);
  };
  // The rule in force, kept across lines. Each line closes its open span at the end and the next
  // one opens it again, so no span crosses a line break.
  int32_t c = -1;
  for (int32_t y = 0; y < FTextFile->LineCount(); ++y) {
    const String& text = FTextFile->GetLine(y);
    const String cls = LineIsControl(y) ? String() : FTextFile->GetClass(y);
    String line;
    if (!cls.empty()) line += u"<span class=\"" + CssClassName(cls) + u"\">";
    if (c != -1) line += u"<span class=\"" + selector(c) + u"\">";
    for (size_t x = 0; x < text.size(); ++x) {
      // Without a formatting processor the rule stays at -1, so no character spans are written.
      const int32_t r = FFormattingProcessor ? FFormattingProcessor->GetCharCSSClass(y, static_cast<int32_t>(x), text[x]) : c;
      // A span changes only where the rule does. For "ab1" with the rules -1, -1 and 2, the first
      // two characters are written plain and a span opens just before the "1".
      if (r != c) {
        if (c != -1) line += u"</span>";
        if (r != -1) line += u"<span class=\"" + selector(r) + u"\">";
      }
      line += Escaped(String(1, text[x]));
      c = r;
    }
    // The character span was opened inside the class span, so it has to be closed first.
    if (c != -1) line += u"</span>";
    if (!cls.empty()) line += u"</span>";
    L.push_back(line);
  }
  add({u"</pre>", u"", u"</main>", u"", u"</body>", u"</html>"});

  // The page begins with the UTF-8 byte order mark. Conversion waits for complete lines, because a
  // character outside the basic plane was added above as two separate units.
  std::string bytes = "\xEF\xBB\xBF";
  for (const String& l : L) bytes += Utf16ToUtf8(l) + "\r\n";
  WriteFileReplacing(AFileName, bytes);
}
