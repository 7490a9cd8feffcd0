// The cell style dialog's model.
#include "TableStyleModel.h"

#include "qbcolors.h"

// Translates a cell style attribute list into the dialog's state and back. Both directions walk
// the same row number, which picks the key in this array, the Use flag and the switch case, so the
// keys must stay in the order of TStyleRow. Loading ticks a row only when its value passes the
// row's test. Writing starts from an empty list and adds the ticked rows alone, so an attribute
// with another key or a failed value does not come back after a load and a write.
const std::array<const char16_t*, kStyleRowCount> kStyleRowKeys = {
    u"background-color", u"border-color", u"border-width", u"font-family", u"font-size",
    u"text-color",       u"bold",         u"italic",       u"underline",   u"strike-through",
    u"text-align",       u"no-ellipsis",  u"padding"};

bool TryStyleStrToAlignment(StringView S, TTextAlign& AValue) {
  if (SameAttributeName(S, u"left")) AValue = TTextAlign::taLeftJustify;
  else if (SameAttributeName(S, u"center")) AValue = TTextAlign::taCenter;
  else if (SameAttributeName(S, u"right")) AValue = TTextAlign::taRightJustify;
  else return false;
  return true;
}

namespace {
// The parse is tested first because n has no value until it succeeds. With a minimum of 0 the text
// "0" passes, with 1 it fails.
bool IntAtLeast(const String& AValue, int32_t AMinimum) {
  int32_t n;
  return TryStyleStrToInt(AValue, n) && n >= AMinimum;
}
}  // namespace

TStyleDialogState LoadStyleDialog(const TQBAttributes& AAttributes) {
  TStyleDialogState s;
  for (int32_t row = 0; row < kStyleRowCount; ++row) {
    String v;
    // A missing key leaves the row unticked and its field at the default from TStyleDialogState,
    // such as "12" for the text size.
    if (!AAttributes.TryGetValue(kStyleRowKeys[row], v)) {
      if (row == srTextAlign) s.Alignment = 0;
      continue;
    }
    TColor c;
    bool b;
    TTextAlign a = TTextAlign::taLeftJustify;
    // A reference, so the assignment inside each condition both sets the row's box and decides
    // whether the value is taken over.
    bool& use = s.Use[row];
    switch (row) {
      case srBackgroundColor: if ((use = TryStrToColor(v, c))) s.BackgroundColor = c; break;
      case srBorderColor: if ((use = TryStrToColor(v, c))) s.BorderColor = c; break;
      case srTextColor: if ((use = TryStrToColor(v, c))) s.TextColor = c; break;
      // The number rows keep the attribute's own text; the parsed number serves the test only.
      case srBorderWidth: if ((use = IntAtLeast(v, 0))) s.BorderWidth = v; break;
      case srFontSize: if ((use = IntAtLeast(v, 1))) s.TextSize = v; break;
      case srPadding: if ((use = IntAtLeast(v, 0))) s.Padding = v; break;
      case srFontFamily: use = true; s.FontFamily = v; break;
      case srBold: if ((use = TryStyleStrToBool(v, b))) s.Weight = b; break;
      case srItalic: if ((use = TryStyleStrToBool(v, b))) s.Style = b; break;
      case srUnderline: if ((use = TryStyleStrToBool(v, b))) s.Underline = b; break;
      case srStrikeThrough: if ((use = TryStyleStrToBool(v, b))) s.StrikeThrough = b; break;
      // The key is negative but the list asks whether an ellipsis is shown: "true" selects item 0
      // ("No"), "false" item 1 ("Yes"). WriteStyleDialog turns it round again.
      case srNoEllipsis: if ((use = TryStyleStrToBool(v, b))) s.Ellipsis = b ? 0 : 1; break;
      case srTextAlign:
        use = TryStyleStrToAlignment(v, a);
        // After a failed parse a still holds taLeftJustify, so the list shows item 0 while the box
        // stays unticked.
        s.Alignment = a == TTextAlign::taCenter ? 1 : a == TTextAlign::taRightJustify ? 2 : 0;
        break;
    }
  }
  return s;
}

TQBAttributes WriteStyleDialog(const TStyleDialogState& AState) {
  TQBAttributes r;
  auto flag = [](bool AOn) { return String(AOn ? u"true" : u"false"); };
  static const char16_t* const aligns[] = {u"left", u"center", u"right"};
  for (int32_t row = 0; row < kStyleRowCount; ++row) {
    if (!AState.Use[row]) continue;
    String v;
    switch (row) {
      case srBackgroundColor: v = ColorToHex(AState.BackgroundColor); break;
      case srBorderColor: v = ColorToHex(AState.BorderColor); break;
      case srTextColor: v = ColorToHex(AState.TextColor); break;
      case srBorderWidth: v = AState.BorderWidth; break;
      case srFontFamily: v = AState.FontFamily; break;
      case srFontSize: v = AState.TextSize; break;
      case srPadding: v = AState.Padding; break;
      // Only item 1 writes "true"; a list without a choice (−1) writes "false", as it does in the
      // other flag rows.
      case srBold: v = flag(AState.Weight == 1); break;
      case srItalic: v = flag(AState.Style == 1); break;
      case srUnderline: v = flag(AState.Underline == 1); break;
      case srStrikeThrough: v = flag(AState.StrikeThrough == 1); break;
      case srNoEllipsis: v = flag(AState.Ellipsis == 0); break;
      case srTextAlign:
        // This continue belongs to the for loop, so SetProp is skipped too and no text-align is
        // written; it also keeps the index within the three entries of aligns.
        if (AState.Alignment < 0 || AState.Alignment > 2) continue;  // no item chosen
        v = aligns[AState.Alignment];
        break;
    }
    r.SetProp(kStyleRowKeys[row], v);
  }
  return r;
}
