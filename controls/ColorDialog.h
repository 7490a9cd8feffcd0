// The colour dialog as a component: runs the colour selector form with a colour in and out, and offers the colour
// as "#RRGGBB" text.
#pragma once

#include "QBString.h"
#include "QBSysColors.h"

class TColorDialog {
 public:
  static constexpr TColor DefaultColor = 0x0000FF;  // red
  TColor Color() const { return FColor; }
  void SetColor(TColor AValue) { FColor = AValue; }
  // "#" and two upper-case hexadecimal digits each of red, green and blue.
  String ColorAsHex() const;
  // The first character is skipped whatever it is; a text that does not parse gives red.
  void SetColorAsHex(StringView AText);
  // Shows the form modally; on OK takes its colour. True when the user chose OK.
  bool Execute();

 private:
  TColor FColor = DefaultColor;
};
