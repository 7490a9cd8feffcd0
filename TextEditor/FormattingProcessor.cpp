// The processor base class, the CSS helpers and the bracket-list and documentation-source processors.
#include "FormattingProcessor.h"

#include <algorithm>

#include "QBFormat.h"

// Answers, for one character at a time, which colour and which CSS class it gets, for two
// line-based processors. Both read the text through CharAt and LineWidth and rescan the line from
// column 0 at each query, so no parse result has to be kept up to date. The class number is also
// an index into the list from GetCSSRules, so numbers and rule order must change together. Colour
// changes end in Changed, which calls OnChange only while no update is open.
TCSSDeclaration MakeCSSDeclaration(const String& AProperty, const String& AValue) {
  return TCSSDeclaration{AProperty, AValue};
}

TCSSRule MakeCSSRule(const String& ASelector, std::initializer_list<TCSSDeclaration> ADeclarations) {
  TCSSRule R;
  R.Selector = ASelector;
  for (const TCSSDeclaration& D : ADeclarations)
    if (!D.CSSProperty.empty()) R.Declarations.push_back(D);
  return R;
}

String ColorToCSS(TColor AColor) {
  static constexpr char16_t Hex[] = u"0123456789ABCDEF";
  String R = u"#";
  // The red byte is the lowest one, so walking upwards yields red, green, blue: 0xFF0000 becomes
  // "#0000FF". Bits 24 to 31 are ignored.
  for (int i = 0; i < 3; ++i) {
    const uint32_t B = (AColor >> (8 * i)) & 0xFF;
    R.push_back(Hex[B >> 4]);
    R.push_back(Hex[B & 15]);
  }
  return R;
}

// ---- Base ----

TChangeRecord TFormattingProcessor::FileChangeNotification(TChangeType, int32_t, int32_t, int32_t, int32_t) {
  return TChangeRecord{};
}

int32_t TFormattingProcessor::GetCache(uint8_t*& ACache) {
  // The pointer is cleared so that the caller is left with no block to free, matching the size of
  // 0.
  ACache = nullptr;
  return 0;
}

bool TFormattingProcessor::RestoreCache(uint8_t*, int32_t) { return false; }

void TFormattingProcessor::ClearCache() {}

void TFormattingProcessor::EndUpdate() {
  // A surplus call leaves the level at 0 instead of going negative, and still notifies. In nested
  // updates only the outermost call does, whether or not something changed.
  if (FUpdateLevel > 0) --FUpdateLevel;
  if (FUpdateLevel == 0) Changed();
}

void TFormattingProcessor::Changed() {
  if (FUpdateLevel == 0 && OnChange) OnChange(this);
}

// ---- Bracket lists ----

namespace {
bool IsOpener(char16_t c) { return c == u'(' || c == u'[' || c == u'{'; }
bool IsCloser(char16_t c) { return c == u')' || c == u']' || c == u'}'; }
}  // namespace

void TBracketListFormattingProcessor::Assign(const TPersistent* Source) {
  // The cast also yields null for a null Source, so that case goes on to the base class like a
  // foreign type.
  if (auto* S = dynamic_cast<const TBracketListFormattingProcessor*>(Source)) {
    FBracketColor = S->FBracketColor;
    Changed();
    return;
  }
  TFormattingProcessor::Assign(Source);
}

void TBracketListFormattingProcessor::SetBracketColor(TColor Value) {
  // Setting the same colour again stops here and causes no notification.
  if (Value == FBracketColor) return;
  FBracketColor = Value;
  Changed();
}

bool TBracketListFormattingProcessor::IsInBracketList(int32_t ALineIndex, int32_t ACol) const {
  const char16_t c = CharAt(ALineIndex, ACol);
  // Answered before counting, because a closing bracket has already lowered the depth: in "(a)"
  // the depth at column 2 is 0, yet the bracket belongs to the list.
  if (IsOpener(c) || IsCloser(c)) return true;
  // Each line by itself; kinds are not matched and the depth is not clamped at 0.
  int32_t Depth = 0;
  // A column past the end counts the whole line, and an empty line gives -1, so the loop does not
  // run and the depth stays 0.
  const int32_t Last = std::min(ACol, LineWidth(ALineIndex) - 1);
  // In ")(a" the depth at the letter is -1 + 1 = 0, so it is outside; in "((a)b" it is 1 at the
  // "b", so that is inside.
  for (int32_t i = 0; i <= Last; ++i) {
    const char16_t x = CharAt(ALineIndex, i);
    if (IsOpener(x)) ++Depth;
    else if (IsCloser(x)) --Depth;
  }
  return Depth > 0;
}

void TBracketListFormattingProcessor::GetCharFormat(int32_t ALineIndex, int32_t ACol, char16_t,
                                                    TFontRecord& AFontRecord) {
  if (IsInBracketList(ALineIndex, ACol)) AFontRecord.Color = FBracketColor;
}

TCSSRules TBracketListFormattingProcessor::GetCSSRules() {
  // The empty rule holds index 0 for plain text, which puts "bracket" at index 1, the value
  // GetCharCSSClass returns.
  return {MakeCSSRule(u"", {}), MakeCSSRule(u"bracket", {MakeCSSDeclaration(u"color", ColorToCSS(FBracketColor))})};
}

int32_t TBracketListFormattingProcessor::GetCharCSSClass(int32_t ALineIndex, int32_t ACol, char16_t) {
  return IsInBracketList(ALineIndex, ACol) ? 1 : 0;
}

void TBracketListFormattingProcessor::ApplyColorScheme(const TColorScheme& AColorScheme) {
  FBracketColor = AColorScheme.Soft;
  Changed();
}

// ---- Documentation source ----

namespace {
// Red sits in the low byte and blue in the high one, the reverse of the order in CSS.
constexpr TColor clRed = 0x0000FF;
constexpr TColor clBlue = 0xFF0000;
}  // namespace

void TQBRefFormattingProcessor::Assign(const TPersistent* Source) {
  if (auto* S = dynamic_cast<const TQBRefFormattingProcessor*>(Source)) {
    FHeadingColor = S->FHeadingColor;
    FLinkColor = S->FLinkColor;
    FCodeColor = S->FCodeColor;
    Changed();
    return;
  }
  TFormattingProcessor::Assign(Source);
}

void TQBRefFormattingProcessor::SetHeadingColor(TColor Value) {
  if (Value == FHeadingColor) return;
  FHeadingColor = Value;
  Changed();
}

void TQBRefFormattingProcessor::SetLinkColor(TColor Value) {
  if (Value == FLinkColor) return;
  FLinkColor = Value;
  Changed();
}

void TQBRefFormattingProcessor::SetCodeColor(TColor Value) {
  if (Value == FCodeColor) return;
  FCodeColor = Value;
  Changed();
}

int32_t TQBRefFormattingProcessor::GetCharCSSClass(int32_t ALineIndex, int32_t ACol, char16_t AChar) {
  const int32_t W = LineWidth(ALineIndex);
  if (W <= 0) return 0;
  const char16_t F0 = CharAt(ALineIndex, 0);
  // A line of one character has no second mark, so a lone "<" gets class 4 and not 8.
  const char16_t F1 = W >= 2 ? CharAt(ALineIndex, 1) : u'\0';
  // A mark in column 0 settles the class for the whole line; backquotes and links further on are
  // not looked at.
  switch (F0) {
    case u'!': return 5;
    case u'<': return F1 == u'<' ? 8 : 4;
    case u'>': return F1 == u'>' ? 8 : 3;
    case u'\u00A7': return F1 == u'\u00A7' ? 7 : 6;
    default: break;
  }
  bool Code = false, Link = false;
  // The scan stops before ACol, so the flags describe the state in front of the character. In
  // "`a`" the first backquote sets Code, and the "a" gets class 2.
  const int32_t End = std::min(ACol, W);
  for (int32_t i = 0; i < End; ++i) {
    const char16_t c = CharAt(ALineIndex, i);
    if (c == u'`') {
      // A doubled backquote is a literal one and does not toggle.
      if (i + 1 < W && CharAt(ALineIndex, i + 1) == u'`')
        ++i;
      else
        Code = !Code;
    } else if (c == u'\u2039') {
      Link = true;
    } else if (c == u'\u203A') {
      Link = false;
    }
  }
  // Delimiters are tested before the flags, so they get class 8 even inside a link or code.
  if (AChar == u'`' || AChar == u'\u2039' || AChar == u'\u203A') return 8;
  if (AChar == u'|' && Link) return 8;
  // Link is tested first and therefore wins where a link lies within code.
  if (Link) return 1;
  if (Code) return 2;
  return 0;
}

void TQBRefFormattingProcessor::GetCharFormat(int32_t ALineIndex, int32_t ACol, char16_t AChar,
                                              TFontRecord& AFontRecord) {
  // Classes 0 and 4 reach the default branch and leave the record as it was passed in.
  switch (GetCharCSSClass(ALineIndex, ACol, AChar)) {
    case 1: AFontRecord.Color = FLinkColor; break;
    case 2:
    case 8: AFontRecord.Color = FCodeColor; break;
    // This replaces the whole style set, so styles already in the record are dropped.
    case 3: AFontRecord.Style = TFontStyles{fsBold}; break;
    case 5: AFontRecord.Color = clRed; break;
    case 6:
      AFontRecord.Color = FHeadingColor;
      AFontRecord.Style = TFontStyles{fsBold};
      break;
    case 7: AFontRecord.Color = FHeadingColor; break;
    default: break;
  }
}

TCSSRules TQBRefFormattingProcessor::GetCSSRules() {
  // The position in this list is the class number, 0 to 8; inserting a rule would shift the
  // classes behind it.
  return {
      MakeCSSRule(u"text", {}),
      MakeCSSRule(u"link", {MakeCSSDeclaration(u"color", ColorToCSS(FLinkColor))}),
      MakeCSSRule(u"code", {MakeCSSDeclaration(u"color", ColorToCSS(FCodeColor))}),
      MakeCSSRule(u"input", {MakeCSSDeclaration(u"font-weight", u"bold")}),
      MakeCSSRule(u"output", {}),
      MakeCSSRule(u"failure", {MakeCSSDeclaration(u"color", u"red")}),
      MakeCSSRule(u"MainHeading", {MakeCSSDeclaration(u"font-weight", u"bold"),
                                   MakeCSSDeclaration(u"color", ColorToCSS(FHeadingColor))}),
      MakeCSSRule(u"subheading", {MakeCSSDeclaration(u"color", ColorToCSS(FHeadingColor))}),
      MakeCSSRule(u"", {}),
  };
}

void TQBRefFormattingProcessor::ApplyColorScheme(const TColorScheme& AColorScheme) {
  FHeadingColor = AColorScheme.Accent1;
  // Links stay blue whatever the scheme holds.
  FLinkColor = clBlue;
  FCodeColor = AColorScheme.Soft;
  Changed();
}
