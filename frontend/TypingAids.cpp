// The typing aids of the console and the program editors.
#include "TypingAids.h"

#include <algorithm>

namespace {
enum TSymbolAction : uint8_t { saSurround, saSpacedInsert, saInsert };
struct TSymbolKey {
  char16_t Code;
  TSymbolAction Action;
  const char16_t* Text;
  const char16_t* Postfix;
};
// Ctrl+Shift with a letter: the letter's control code and what it types.
constexpr TSymbolKey SymbolKeys[] = {
    {3, saSurround, u"\u2308", u"\u2309"},      // C: ceiling
    {4, saSpacedInsert, u"\u2227", nullptr},    // D: and
    {5, saSurround, u"\u2768", u"\u2769"},      // E: vector brackets
    {6, saSurround, u"\u230A", u"\u230B"},      // F: floor
    {9, saSpacedInsert, u"\u2229", nullptr},    // I: intersection
    {12, saSurround, u"'(", u")"},              // L: list
    {14, saInsert, u"\u00AC", nullptr},         // N: not
    {15, saSpacedInsert, u"\u2228", nullptr},   // O: or
    {19, saSurround, u"{", u"}"},               // S: set (a program editor's Save as takes the chord first)
    {20, saSpacedInsert, u"\u21A6", nullptr},   // T: maps to
    {21, saSpacedInsert, u"\u222A", nullptr},   // U: union
    {22, saSurround, u"\u2768", u"\u2769"},     // V: vector brackets
    {24, saSpacedInsert, u"\u22BB", nullptr},   // X: exclusive or
};
}  // namespace

void TTypingAids::KeyPress(ITextTarget& ATarget, char16_t& AKey, bool ACtrlShift, bool AMathInput,
                           const TIdentifierSearch& ASearch) {
  if (ACtrlShift && SymbolKey(ATarget, AKey)) {
    AKey = 0;
    return;
  }
  if (AMathInput && MathInput(ATarget, AKey)) {
    AKey = 0;
    return;
  }
  if (AKey == u'\t') {
    // A Tab never types whitespace here, also when the search is cancelled.
    AKey = 0;
    CompleteIdentifier(ATarget, ASearch);
  }
}

bool TTypingAids::SymbolKey(ITextTarget& ATarget, char16_t AKey) {
  for (const TSymbolKey& k : SymbolKeys) {
    if (k.Code != AKey) continue;
    switch (k.Action) {
      case saSurround: ATarget.SurroundText(k.Text, k.Postfix); break;
      case saSpacedInsert:
        if (ATarget.GetCharBeforeCaret() == u' ' && ATarget.SelLength() == 0) ATarget.InsertText(String(k.Text) + u" ");
        else ATarget.InsertText(k.Text);
        break;
      case saInsert: ATarget.InsertText(k.Text); break;
    }
    return true;
  }
  return false;
}

bool TTypingAids::MathInput(ITextTarget& ATarget, char16_t& AKey) {
  char16_t symbol = 0;
  if (AKey == u'*') symbol = u'\u22C5';
  else if (AKey == u'-') symbol = u'\u2212';
  else return false;
  // Typed right after the symbol, the key takes the symbol back to its plain character.
  const TPoint caret = ATarget.CaretPos();
  if (ATarget.SelLength() == 0 && ATarget.GetCharBeforeCaret() == symbol && caret.X > 0 &&
      caret.X <= static_cast<int32_t>(ATarget.GetLine(caret.Y).size())) {
    ATarget.ReplaceText(TPoint{caret.X - 1, caret.Y}, caret, String(1, AKey));
    return true;
  }
  AKey = symbol;
  return false;
}

void TTypingAids::CompleteIdentifier(ITextTarget& ATarget, const TIdentifierSearch& ASearch) {
  if (!ASearch) return;
  const TPoint caret = ATarget.CaretPos();
  const String line = ATarget.GetLine(caret.Y);
  int32_t startPos = -1, endPos = -1;
  String filter;
  const bool word = ATarget.GetWordBoundary(startPos, endPos);
  if (word) filter = line.substr(static_cast<size_t>(startPos), static_cast<size_t>(std::max(caret.X - startPos, 0)));
  const String choice = ASearch(filter);
  if (choice.empty()) return;
  if (!word) ATarget.InsertText(choice);
  else ATarget.ReplaceText(TPoint{startPos, caret.Y}, TPoint{endPos, caret.Y}, choice);
}
