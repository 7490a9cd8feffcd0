// The table editor's reading of style attributes.
#include "TableCellStyle.h"

#include <limits>

#include "qbcolors.h"

namespace {
// Attribute values are matched by the same rule as attribute names, so "TRUE" and "true" are one
// value here.
bool SameAscii(StringView A, StringView B) { return SameAttributeName(A, B); }

// The colour of a key, or the default when it is absent or unreadable.
TColor ColorOf(const TQBAttributes& AStyle, StringView AKey, TColor ADefault) {
  // The colour is used only when the key exists and its text parses; the && order keeps c from
  // being read while it is still unset.
  String v;
  TColor c;
  return AStyle.TryGetValue(AKey, v) && TryStrToColor(v, c) ? c : ADefault;
}

// A flag has three outcomes: "true" sets the bit, "false" clears it even when the control's font
// has it, and anything else leaves the font's bit alone. With bold and italic set (3), bold
// "false" leaves 2.
void ApplyFlag(const TQBAttributes& AStyle, StringView AKey, uint8_t ABit, uint8_t& AStyles) {
  String v;
  bool on;
  if (!AStyle.TryGetValue(AKey, v) || !TryStyleStrToBool(v, on)) return;
  AStyles = on ? (AStyles | ABit) : (AStyles & ~ABit);
}
}  // namespace

bool TryStyleStrToInt(StringView S, int32_t& AValue) {
  size_t i = 0;
  bool negative = false;
  if (i < S.size() && (S[i] == u'+' || S[i] == u'-')) negative = S[i++] == u'-';
  // Rejects empty text and a sign with no digits after it.
  if (i == S.size()) return false;
  int64_t v = 0;
  for (; i < S.size(); ++i) {
    if (S[i] < u'0' || S[i] > u'9') return false;
    v = v * 10 + (S[i] - u'0');
    // Checked after each digit, so the 64-bit sum cannot overflow however long the text is. The
    // limit is one above the largest int32_t because "-2147483648" must get through; the same
    // digits without the minus are refused once the sign is applied.
    if (v > int64_t(std::numeric_limits<int32_t>::max()) + 1) return false;
  }
  if (negative) v = -v;
  if (v > std::numeric_limits<int32_t>::max()) return false;
  // Written only on success; a failed parse leaves the caller's value untouched.
  AValue = static_cast<int32_t>(v);
  return true;
}

bool TryStyleStrToBool(StringView S, bool& AValue) {
  if (SameAscii(S, u"true")) AValue = true;
  else if (SameAscii(S, u"false")) AValue = false;
  else return false;
  return true;
}

TCellStyle CellStyleFromAttributes(const TQBAttributes& AStyle, TColor AControlColor, const TTableFont& AFont) {
  TCellStyle s;
  String v;
  int32_t n;
  s.BackgroundColor = ColorOf(AStyle, u"background-color", AControlColor);
  s.BorderColor = ColorOf(AStyle, u"border-color", AFont.Color);
  // v and n are shared scratch variables, and n is read only after both calls succeed. Negative
  // numbers are passed on as they are.
  s.BorderWidth = AStyle.TryGetValue(u"border-width", v) && TryStyleStrToInt(v, n) ? n : 0;
  s.FontFamily = AStyle.TryGetValue(u"font-family", v) ? v : AFont.Name;
  s.FontSize = AStyle.TryGetValue(u"font-size", v) && TryStyleStrToInt(v, n) ? n : AFont.Size;
  s.TextColor = ColorOf(AStyle, u"text-color", AFont.Color);
  s.FontStyles = AFont.Styles;
  ApplyFlag(AStyle, u"bold", cfBold, s.FontStyles);
  ApplyFlag(AStyle, u"italic", cfItalic, s.FontStyles);
  ApplyFlag(AStyle, u"underline", cfUnderline, s.FontStyles);
  ApplyFlag(AStyle, u"strike-through", cfStrikeOut, s.FontStyles);
  // Stays in force for a missing key and for any value other than "center" or "right".
  s.TextAlign = TTextAlign::taLeftJustify;
  if (AStyle.TryGetValue(u"text-align", v)) {
    if (SameAscii(v, u"center")) s.TextAlign = TTextAlign::taCenter;
    else if (SameAscii(v, u"right")) s.TextAlign = TTextAlign::taRightJustify;
  }
  s.NoEllipsis = AStyle.TryGetValue(u"no-ellipsis", v) && SameAscii(v, u"true");
  s.Padding = AStyle.TryGetValue(u"padding", v) && TryStyleStrToInt(v, n) ? n : 4;
  return s;
}

TTableColors TableColorsFromStyle(const TQBAttributes& ATableStyle, const TTableFont& AFont) {
  TTableColors c;
  c.BorderColor = ColorOf(ATableStyle, u"table-border-color", AFont.Color);
  // Unlike the border, the grid lines do not follow the font's colour when their key is absent.
  c.HorGridColor = ColorOf(ATableStyle, u"horizontal-grid-color", 0x808080);
  c.VertGridColor = ColorOf(ATableStyle, u"vertical-grid-color", 0x808080);
  return c;
}

// A system colour holds a flag and an index rather than channels, so it is resolved before the
// XOR. 0x808080 becomes 0x7F7F7F, which is hardly different from it.
TColor InvertColor(TColor AColor) { return ColorToRGB(AColor) ^ 0xFFFFFFu; }
