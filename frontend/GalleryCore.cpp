// The object windows' texts, a colour's summary and the windows' fitted sizes.
#include "GalleryCore.h"

#include <algorithm>
#include <cmath>

#include "QBFormat.h"
#include "QBFunctionValues.h"
#include "QBObjectBase.h"

// Turns a value or a colour into the text its window shows, and a measured text or grid into that
// window's client size. The functions keep no state, so each result depends on the arguments
// alone. ColorInfoText takes its hexadecimal code and name from ColorOfRGB, so both describe the
// colour as painted.
String ObjectViewCaption(int32_t AViewType) {
  switch (AViewType) {
    case vtPrettyForm: return u"Pretty form";
    case vtSingleLine: return u"Single line";
    case vtTruncatedSingleLine: return u"Truncated single line";
    case vtInputForm: return u"Input form";
    case vtUnformatted: return u"Unformatted";
  }
  return String();
}

String ObjectViewText(const TQuorbexObject& AObject, int32_t AViewType, const TFormatOptions& AOptions) {
  if (const auto* f = dynamic_cast<const TCustomFunctionObj*>(&AObject)) return f->ExprAsStr(false);
  switch (AViewType) {
    case vtPrettyForm: return AObject.GetAsMultilineText(AOptions);
    case vtSingleLine: return AObject.GetAsSingleLineText(AOptions);
    case vtTruncatedSingleLine: return AObject.ToPreviewString();
    case vtInputForm: return AObject.ToInputString();
    case vtUnformatted: return AObject.ToString();
  }
  return String();
}

TColor ColorOfRGB(const TRGB& AColor) { return AColor.ClampedColor(); }

String ColorInfoText(const TRGB& AColor) {
  const THSV hsv(AColor);
  const TColor color = ColorOfRGB(AColor);
  // A hue that is not finite counts as 0, because casting such a double to an integer is
  // undefined.
  const double hue = std::isfinite(hsv.Hue) ? std::nearbyint(hsv.Hue) : 0;
  String text = Format(u"RGB      HSV\r\n%.3f    %d\u00B0\r\n%.3f    %.3f\r\n%.3f    %.3f\r\n\r\n%s", AColor.Red,
                       static_cast<int64_t>(hue), AColor.Green, hsv.Saturation, AColor.Blue, hsv.Value,
                       ColorToHex(color));
  String name;
  // The lookup uses the rounded colour, so components slightly off a named colour still find its
  // name.
  if (TryGetColorName(color, name)) text += u"\r\n\r\n" + name;
  return text;
}

TSize TextWindowClientSize(int32_t ATextWidth, int32_t ATextHeight, int32_t AHScrollHeight, int32_t AVScrollWidth) {
  // With 17-pixel bars, a 100 × 20 text needs 151 × 54 and gets the minimum, 200 × 100; a width of
  // 900 needs 951 and gets 800.
  return {std::clamp(3 * AVScrollWidth + ATextWidth, 200, 800), std::clamp(2 * AHScrollHeight + ATextHeight, 100, 600)};
}

TSize TableWindowClientSize(int32_t AGridWidth, int32_t AGridHeight, TSize AWorkArea) {
  return {std::min(AGridWidth, AWorkArea.cx), std::min(AGridHeight, AWorkArea.cy)};
}
