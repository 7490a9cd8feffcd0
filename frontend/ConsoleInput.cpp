// The console's input road on the main window's side: lines to the kernel and the characters it takes over.
#include "ConsoleInput.h"

#include "JobOutput.h"

bool IsBlankInput(const String& AInput) {
  for (char16_t c : AInput)
    if (c > u' ') return false;
  return true;
}

void TConsoleInput::CliInput(String& AInput, bool& NewPrompt) {
  if (!FKernel) return;
  if (IsBlankInput(AInput)) {
    if (FConsole.CliHistoryCount() == 0) {
      NewPrompt = false;
      return;
    }
    AInput = FConsole.GetCliHistory(FConsole.CliHistoryCount() - 1);
  }
  // The job's result comes back through the kernel's output handler.
  FKernel->EvaluateAsync(AInput);
}

void TConsoleInput::GetPromptClass(String& AClassName) { AClassName = PromptClass; }

void TConsoleInput::KeyPress(char16_t& AKey, bool ACtrlShift) {
  if (ACtrlShift && SymbolKey(AKey)) {
    AKey = 0;
    return;
  }
  if (MathInputMode && MathInput(AKey)) {
    AKey = 0;
    return;
  }
  if (AKey == u'\t') {
    AKey = 0;
    CompleteIdentifier();
  }
}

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
    {19, saSurround, u"{", u"}"},               // S: set
    {20, saSpacedInsert, u"\u21A6", nullptr},   // T: maps to
    {21, saSpacedInsert, u"\u222A", nullptr},   // U: union
    {22, saSurround, u"\u2768", u"\u2769"},     // V: vector brackets
    {24, saSpacedInsert, u"\u22BB", nullptr},   // X: exclusive or
};
}  // namespace

bool TConsoleInput::SymbolKey(char16_t AKey) {
  for (const TSymbolKey& k : SymbolKeys) {
    if (k.Code != AKey) continue;
    switch (k.Action) {
      case saSurround: FConsole.SurroundText(k.Text, k.Postfix); break;
      case saSpacedInsert:
        if (FConsole.GetCharBeforeCaret() == u' ' && FConsole.SelLength() == 0) FConsole.InsertText(String(k.Text) + u" ");
        else FConsole.InsertText(k.Text);
        break;
      case saInsert: FConsole.InsertText(k.Text); break;
    }
    return true;
  }
  return false;
}

bool TConsoleInput::MathInput(char16_t& AKey) {
  char16_t symbol = 0;
  if (AKey == u'*') symbol = u'\u22C5';
  else if (AKey == u'-') symbol = u'\u2212';
  else return false;
  // Typed right after the symbol, the key takes the symbol back to its plain character.
  const TPoint caret = FConsole.CaretPos();
  if (FConsole.SelLength() == 0 && FConsole.GetCharBeforeCaret() == symbol && caret.X > 0) {
    String line = FConsole.GetLine(caret.Y);
    if (caret.X <= static_cast<int32_t>(line.size())) {
      line[static_cast<size_t>(caret.X - 1)] = AKey;
      FConsole.SetLine(caret.Y, line);
      return true;
    }
  }
  AKey = symbol;
  return false;
}

void TConsoleInput::CompleteIdentifier() {
  if (!SearchIdentifier) return;
  const TPoint caret = FConsole.CaretPos();
  const String line = FConsole.GetLine(caret.Y);
  int32_t startPos = -1, endPos = -1;
  String filter;
  const bool word = FConsole.GetWordBoundary(startPos, endPos);
  if (word) filter = line.substr(static_cast<size_t>(startPos), static_cast<size_t>(std::max(caret.X - startPos, 0)));
  else startPos = -1;
  const String choice = SearchIdentifier(filter);
  if (choice.empty()) return;
  if (!word) {
    FConsole.InsertText(choice);
    return;
  }
  FConsole.SetLine(caret.Y, line.substr(0, static_cast<size_t>(startPos)) + choice +
                                (static_cast<size_t>(endPos) < line.size() ? line.substr(static_cast<size_t>(endPos)) : String()));
  FConsole.SetCaretPos(TPoint{startPos + static_cast<int32_t>(choice.size()), caret.Y});
}
