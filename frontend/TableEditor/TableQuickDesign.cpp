// The quick design dialog's model.
#include "TableQuickDesign.h"

// Derives a small colour scheme from one base colour and writes it into a table as styles. The
// scheme keeps the base hue and scales saturation and value; ApplyQuickDesign then sets the grid,
// the highlighted edges and the stripes from it. Stripes have a fixed value, so a darker base does
// not darken them: saturation 0.5 and value 0.8 in light mode give a header of 0.286 and 0.753 but
// a stripe of 0.04 and 0.976.
TSchemeColors GetSchemeColors(const THSV& ABase, bool ADark) {
  const double h = ABase.Hue, s = ABase.Saturation, v = ABase.Value;
  auto c = [h](double S, double V) { return static_cast<TColor>(THSV(h, S, V)); };
  TSchemeColors r;
  if (ADark) {
    r.Header = c(0.5 * s, 0.6 * v);
    r.Footer = c(0.5 * s, 0.7 * v);
    r.RowStripe = r.ColStripe = c(0.3 * s, 0.3);
  } else {
    r.Header = c(0.572 * s, 0.941 * v);
    r.Footer = c(0.572 * s, 0.741 * v);
    r.RowStripe = r.ColStripe = c(0.08 * s, 0.976);
  }
  return r;
}

namespace {
String TextColorFor(TColor AColor) { return ColorToHex(IsDarkColor(AColor) ? 0xFFFFFF : 0); }

TQBAttributes Highlight(TColor AColor, bool ABold) {
  TQBAttributes a;
  a.SetProp(u"background-color", ColorToHex(AColor));
  a.SetProp(u"text-color", TextColorFor(AColor));
  // When not wanted, the property is left out rather than set to false.
  if (ABold) a.SetProp(u"bold", u"true");
  return a;
}
}  // namespace

bool ApplyQuickDesign(TQBTable& ATable, const THSV& ABase, const TQuickDesignOptions& O, TSchemeColors* AScheme) {
  // The old grid settings must be read before SetStyle below, as the return value compares them
  // with the new ones.
  const TQBAttributes old = ATable.Style();
  const bool oldX = old.GetValue(u"horizontal-grid-width") == u"1";
  const bool oldY = old.GetValue(u"vertical-grid-width") == u"1";
  const TSchemeColors s = GetSchemeColors(THSV(ABase.Hue, ABase.Saturation, ABase.Value), O.DarkBackground);
  if (AScheme) *AScheme = s;
  TQBAttributes style;
  style.SetProp(u"horizontal-grid-width", O.GridlinesX ? u"1" : u"0");
  style.SetProp(u"horizontal-grid-color", ColorToHex(s.Header));
  style.SetProp(u"vertical-grid-width", O.GridlinesY ? u"1" : u"0");
  style.SetProp(u"vertical-grid-color", ColorToHex(s.Header));
  if (O.DarkBackground) {
    style.SetProp(u"background-color", u"#000000");
    style.SetProp(u"text-color", u"#FFFFFF");
  }
  ATable.SetStyle(style);
  // Options that are off store empty attributes, which removes the highlight of an earlier design.
  ATable.SetFirstRow(O.FirstRow ? Highlight(s.Header, true) : TQBAttributes());
  ATable.SetFirstCol(O.FirstCol ? Highlight(s.Header, true) : TQBAttributes());
  ATable.SetLastRow(O.LastRow ? Highlight(s.Footer, true) : TQBAttributes());
  ATable.SetLastCol(O.LastCol ? Highlight(s.Footer, true) : TQBAttributes());
  ATable.SetEvenRows(O.EvenRows ? Highlight(s.RowStripe, false) : TQBAttributes());
  ATable.SetEvenCols(O.EvenCols ? Highlight(s.ColStripe, false) : TQBAttributes());
  ATable.SetOddRows(TQBAttributes());
  ATable.SetOddCols(TQBAttributes());
  return oldX != O.GridlinesX || oldY != O.GridlinesY;
}
