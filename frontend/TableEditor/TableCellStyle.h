// The table editor's reading of style attributes: whole numbers and flags, a cell's drawing settings over the
// control's colour and font, and the three table-wide colours.
#pragma once

#include <cstdint>

#include "QBAttributes.h"
#include "QBString.h"
#include "QBSysColors.h"

// The system colours the editor paints with by default.
constexpr TColor kSysWindow = kSysColorFlag | COLOR_WINDOW;
constexpr TColor kSysWindowText = kSysColorFlag | COLOR_WINDOWTEXT;
constexpr TColor kSysHighlight = kSysColorFlag | COLOR_HIGHLIGHT;

// An optional sign and decimal digits that fit 32 bits; nothing else (no blanks, no other bases).
bool TryStyleStrToInt(StringView S, int32_t& AValue);
// "true" or "false" in any letter case.
bool TryStyleStrToBool(StringView S, bool& AValue);

enum TCellFontStyle : uint8_t { cfBold = 1, cfItalic = 2, cfUnderline = 4, cfStrikeOut = 8 };
enum class TTextAlign : uint8_t { taLeftJustify, taRightJustify, taCenter };

// The control's font as the styles see it: the defaults of the font keys.
struct TTableFont {
  String Name;
  int32_t Size = 9;  // points
  TColor Color = kSysWindowText;
  uint8_t Styles = 0;  // TCellFontStyle bits
};

// The resolved drawing settings of one cell.
struct TCellStyle {
  TColor BackgroundColor = kSysWindow;
  int32_t BorderWidth = 0;
  TColor BorderColor = kSysWindowText;
  String FontFamily;
  int32_t FontSize = 9;
  TColor TextColor = kSysWindowText;
  uint8_t FontStyles = 0;
  TTextAlign TextAlign = TTextAlign::taLeftJustify;
  bool NoEllipsis = false;
  int32_t Padding = 4;
};

// The cell keys of a computed style over the control's colour and font; unparsable values count as absent.
TCellStyle CellStyleFromAttributes(const TQBAttributes& AStyle, TColor AControlColor, const TTableFont& AFont);

// The colours read from the table style alone.
struct TTableColors {
  TColor BorderColor = kSysWindowText;
  TColor HorGridColor = 0x808080;
  TColor VertGridColor = 0x808080;
};
TTableColors TableColorsFromStyle(const TQBAttributes& ATableStyle, const TTableFont& AFont);

// The colour resolved to RGB with every channel replaced by 255 minus its value.
TColor InvertColor(TColor AColor);
