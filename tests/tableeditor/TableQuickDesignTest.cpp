// The quick design's model: the scheme colours of a base colour and the nine lists written from the options.
#include <gtest/gtest.h>

#include "TableQuickDesign.h"

namespace {
// Hue 226 at full saturation and value, a pure blue.
const THSV kInitial(226, 1, 1);
}

TEST(TableQuickDesign, SchemeColours) {
  const TSchemeColors light = GetSchemeColors(kInitial, false);
  EXPECT_EQ(ColorToHex(light.Header), u"#6787F0");
  EXPECT_EQ(ColorToHex(light.Footer), u"#516ABD");
  EXPECT_EQ(ColorToHex(light.RowStripe), u"#E5EAF9");
  EXPECT_EQ(light.ColStripe, light.RowStripe);
  // At value 0 the header, footer and gridlines are black; the stripes keep their fixed value.
  const TSchemeColors black = GetSchemeColors(THSV(226, 1, 0), false);
  EXPECT_EQ(black.Header, 0u);
  EXPECT_EQ(black.Footer, 0u);
  EXPECT_EQ(black.RowStripe, light.RowStripe);
  // Saturation 0: greys.
  const TSchemeColors grey = GetSchemeColors(THSV(226, 0, 1), false);
  // The value is a colour's largest channel, so each grey repeats the largest channel of its
  // coloured counterpart: F0 from #6787F0, BD from #516ABD and F9 from #E5EAF9. Only the
  // saturation has gone.
  EXPECT_EQ(ColorToHex(grey.Header), u"#F0F0F0");
  EXPECT_EQ(ColorToHex(grey.Footer), u"#BDBDBD");
  EXPECT_EQ(ColorToHex(grey.RowStripe), u"#F9F9F9");
  const TSchemeColors dark = GetSchemeColors(kInitial, true);
  // On a dark background the stripe keeps the hue but takes saturation and value 0.3 each.
  EXPECT_EQ(ColorToHex(dark.RowStripe), ColorToHex(static_cast<TColor>(THSV(226, 0.3, 0.3))));
}

TEST(TableQuickDesign, ListsFromTheOptions) {
  TQBTable t;
  t.SetSize(3, 3);
  t.SetStyle(TQBAttributes{u"cell-width", u"50", u"horizontal-grid-width", u"1", u"vertical-grid-width", u"1"});
  t.SetOddRows(TQBAttributes{u"background-color", u"#FF0000"});
  TSchemeColors s;
  // The result tells whether a gridline state changed, not whether the table did: the lists are
  // rewritten here and it is still false. The colours come back through the last argument, which
  // may be left out.
  EXPECT_FALSE(ApplyQuickDesign(t, kInitial, TQuickDesignOptions(), &s));  // the gridline states stay "1"
  EXPECT_EQ(ColorToHex(s.Header), u"#6787F0");
  // The list is replaced, not merged: the cell-width of 50 set above is gone.
  EXPECT_EQ(t.Style().ToString(), u"horizontal-grid-width: 1; horizontal-grid-color: #6787F0; vertical-grid-width: 1; "
                                  u"vertical-grid-color: #6787F0");
  EXPECT_EQ(t.FirstRow().ToString(), u"background-color: #6787F0; text-color: #FFFFFF; bold: true");
  EXPECT_EQ(t.FirstCol().ToString(), u"background-color: #6787F0; text-color: #FFFFFF; bold: true");
  EXPECT_EQ(t.EvenRows().ToString(), u"background-color: #E5EAF9; text-color: #000000");
  EXPECT_TRUE(t.OddRows().IsEmpty());
  EXPECT_TRUE(t.LastRow().IsEmpty());
  // Every box clear: exactly the four gridline keys, widths "0", and the other eight lists empty.
  TQuickDesignOptions none;
  // These five are on by default; the other options are already off.
  none.FirstRow = none.FirstCol = none.EvenRows = none.GridlinesX = none.GridlinesY = false;
  // Both grid widths go from 1 to 0, hence true; the dark design below turns them back on and is
  // true again.
  EXPECT_TRUE(ApplyQuickDesign(t, kInitial, none));
  EXPECT_EQ(t.Style().ToString(), u"horizontal-grid-width: 0; horizontal-grid-color: #6787F0; vertical-grid-width: 0; "
                                  u"vertical-grid-color: #6787F0");
  for (const TQBAttributes& l : {t.FirstRow(), t.FirstCol(), t.LastRow(), t.LastCol(), t.EvenRows(), t.EvenCols(),
                                 t.OddRows(), t.OddCols()})
    EXPECT_TRUE(l.IsEmpty());
  TQuickDesignOptions dark;
  dark.DarkBackground = dark.LastRow = dark.EvenCols = true;
  EXPECT_TRUE(ApplyQuickDesign(t, kInitial, dark));
  EXPECT_TRUE(t.Style().ToString().ends_with(u"background-color: #000000; text-color: #FFFFFF"));
  const TSchemeColors d = GetSchemeColors(kInitial, true);
  // The last row takes the footer colour, unlike the first row and column, which take the
  // header's.
  EXPECT_EQ(t.LastRow().GetValue(u"background-color"), ColorToHex(d.Footer));
  // Stripe text turns white on the dark stripes; in the light design above it was black.
  EXPECT_EQ(t.EvenCols().GetValue(u"text-color"), u"#FFFFFF");
}
