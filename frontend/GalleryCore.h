// The object windows' rules without a window: the texts of the five views, a colour's summary and the client sizes
// the text and table windows fit themselves to.
#pragma once

#include <cstdint>

#include "QBGeometry.h"
#include "QBNumFormat.h"
#include "QBString.h"
#include "qbcolors.h"

class TQuorbexObject;

// The view types of a text window, the tags of its menu items.
enum TObjectViewType : int32_t {
  vtPrettyForm = 1,
  vtSingleLine = 2,
  vtTruncatedSingleLine = 3,
  vtInputForm = 4,
  vtUnformatted = 5,
};
// "Pretty form", "Single line", "Truncated single line", "Input form", "Unformatted"; empty outside 1 … 5.
String ObjectViewCaption(int32_t AViewType);
// The value's text in a view; a user function shows its expression in every view, another value nothing outside
// 1 … 5. A colour's pretty form is ColorInfoText, which the window shows with its bars.
String ObjectViewText(const TQuorbexObject& AObject, int32_t AViewType, const TFormatOptions& AOptions);

// A colour as the windows paint it: each component times 255, to the nearest integer, clamped.
TColor ColorOfRGB(const TRGB& AColor);
// The RGB and HSV columns, the hexadecimal code and, for a named colour, its name; lines end in CR LF.
String ColorInfoText(const TRGB& AColor);
// What follows a colour's summary in its pretty form: an empty line and two bars of 14 full blocks.
constexpr int32_t ColorBarLength = 14;

// The text window's client size: the text's extent with room for the scroll bars, at least 200 × 100 and at most
// 800 × 600.
TSize TextWindowClientSize(int32_t ATextWidth, int32_t ATextHeight, int32_t AHScrollHeight, int32_t AVScrollWidth);
// The table window's client size on its first show: the grid's extent, no larger than the work area.
TSize TableWindowClientSize(int32_t AGridWidth, int32_t AGridHeight, TSize AWorkArea);
