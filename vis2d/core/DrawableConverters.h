// Reading drawable settings from kernel values: the conversions of the configuration keys, point lists,
// alignments and anchor points.
#pragma once

#include <memory>
#include <vector>

#include "DoublePoint.h"
#include "QBBitmap.h"
#include "QBException.h"
#include "QBObjectBase.h"
#include "QBObjectText.h"
#include "QBSysColors.h"

// The key conversions; each raises the object model's conversion error.
String ConfigText(const TQuorbexObject& AValue);
double ConfigReal(const TQuorbexObject& AValue);
int32_t ConfigInt32(const TQuorbexObject& AValue);
bool ConfigBoolean(const TQuorbexObject& AValue);
// Each of red, green, blue × 255 rounded ties to even, red in the low byte.
TColor ConfigColor(const TQuorbexObject& AValue);
TRealVector ConfigVector(const TQuorbexObject& AValue);
// A value that is not what a key needs (a pixmap key given a number, say).
QB_DECLARE_EXCEPTION(EInvalidCast, Exception)
// The image of a pixmap value as a bitmap; any other value raises EInvalidCast "Invalid class typecast".
std::unique_ptr<TBitmap> ConfigBitmap(const TQuorbexObject& AValue);

// A list of two-value elements or a two-column real matrix; anything else raises "Invalid 2D point list.".
std::vector<TPointD> PointListFromValue(const TQuorbexObject& AValue);

// TAlignment is the object model's (QBObjectText.h), so a unit may see both the values and the drawables.
enum class TVerticalAlignment : uint8_t { taAlignTop, taAlignBottom, taVerticalCenter };
enum class TAnchorPoint : uint8_t {
  apTopLeft, apTop, apTopRight, apLeft, apCenter, apRight, apBottomLeft, apBottom, apBottomRight
};

// "left", "right", "center"; else "Invalid alignment: "%s".".
TAlignment StrToAlignment(const String& AText);
// "top", "bottom", "center"; else the same message.
TVerticalAlignment StrToVerticalAlignment(const String& AText);
// "top-left" … "bottom-right" (exact case); else "Invalid anchor point.".
TAnchorPoint StrToAnchorPoint(const String& AText);
// The empty string for a value outside the enumeration.
String AnchorPointToStr(TAnchorPoint AAnchor);
// Column (AColumn) and row (ARow) of the anchor, 0 … 2 each; an anchor above 8 raises "Invalid anchor point.".
void AnchorCell(TAnchorPoint AAnchor, int32_t& AColumn, int32_t& ARow);
// Moves a rectangle whose top-left corner stands at the anchor position so that its named anchor point lies
// there; an anchor above 8 raises "Invalid anchor point.". Integer halves are truncated toward zero; a double
// rectangle's negative sides count as 0.
TRect AnchorOffset(const TRect& ARect, TAnchorPoint AAnchor);
TRectD AnchorOffset(const TRectD& ARect, TAnchorPoint AAnchor);
