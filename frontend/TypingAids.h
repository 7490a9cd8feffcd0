// The typing aids of the console and the program editors: the Ctrl+Shift symbol chords, math input mode's signs
// and Tab completion through an identifier search, on any editor's text. Nothing is kept from one key to the next.
#pragma once

#include <functional>

#include "FrontEndPorts.h"

class TTypingAids {
 public:
  // The identifier search of Tab completion: the filter in, the chosen identifier out (empty: cancelled).
  using TIdentifierSearch = std::function<String(const String& AFilter)>;

  // A typed character before the editor acts on it: a chord (ACtrlShift: both Ctrl and Shift held), then math
  // input's signs (AMathInput), then Tab completion. AKey may change, or become 0 when the aid consumed it.
  static void KeyPress(ITextTarget& ATarget, char16_t& AKey, bool ACtrlShift, bool AMathInput,
                       const TIdentifierSearch& ASearch);
  // Ctrl+Shift with a letter arrives as the letter's control code: true when the code has a row (its text typed).
  static bool SymbolKey(ITextTarget& ATarget, char16_t AKey);
  // "*" becomes "⋅" and "-" becomes "−"; typed right after its sign, the key turns the sign back (one undo step).
  // True when the key was consumed; otherwise AKey may have become the sign.
  static bool MathInput(ITextTarget& ATarget, char16_t& AKey);
  // The word at the caret, its part before the caret as the filter, replaced by the choice (one undo step); the
  // choice inserted when there is no word; nothing when the search is cancelled.
  static void CompleteIdentifier(ITextTarget& ATarget, const TIdentifierSearch& ASearch);
};
