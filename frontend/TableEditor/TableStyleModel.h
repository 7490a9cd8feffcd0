// The cell style dialog's model: the thirteen attributes it knows, loaded from a list with their tests, and the
// list rebuilt on OK from the ticked ones alone, in the table's order.
#pragma once

#include <array>
#include <cstdint>

#include "QBAttributes.h"
#include "QBString.h"
#include "QBSysColors.h"
#include "TableCellStyle.h"

// "left", "center" or "right" in any letter case; the value is untouched on failure.
bool TryStyleStrToAlignment(StringView S, TTextAlign& AValue);

// The rows of the dialog in loading and writing order.
enum TStyleRow : uint8_t {
  srBackgroundColor,
  srBorderColor,
  srBorderWidth,
  srFontFamily,
  srFontSize,
  srTextColor,
  srBold,
  srItalic,
  srUnderline,
  srStrikeThrough,
  srTextAlign,
  srNoEllipsis,
  srPadding,
  kStyleRowCount
};
// The attribute key of each row, lower case.
extern const std::array<const char16_t*, kStyleRowCount> kStyleRowKeys;

// What the dialog's controls hold: the "Use" boxes and the values, in the form's design state by default.
struct TStyleDialogState {
  std::array<bool, kStyleRowCount> Use{};
  TColor BackgroundColor = 0x000000;
  TColor BorderColor = 0x000000;
  TColor TextColor = 0x000000;
  String BorderWidth = u"1";
  String FontFamily;
  String TextSize = u"12";
  String Padding = u"1";
  // The drop-down lists' chosen items: "Normal"/"Bold", "Normal"/"Italic", "No"/"Yes", "No"/"Yes",
  // "Left"/"Centre"/"Right", "No"/"Yes" (whether an ellipsis is shown).
  int32_t Weight = 0;
  int32_t Style = 0;
  int32_t Underline = 0;
  int32_t StrikeThrough = 0;
  int32_t Alignment = 0;
  int32_t Ellipsis = 1;
};

// A value that fails its row's test is not shown and its box stays unticked; the alignment list always shows the
// parsed alignment ("Left" when none).
TStyleDialogState LoadStyleDialog(const TQBAttributes& AAttributes);
// The ticked rows' keys with their written values, in the table's order.
TQBAttributes WriteStyleDialog(const TStyleDialogState& AState);
