// The table editor's reading of style values: whole numbers, flags, a cell's drawing settings and the table colours.
#include <gtest/gtest.h>

#include "TableCellStyle.h"

namespace {
// Bold and underline are set here so that a test can show a flag being removed as well as one
// being kept.
TTableFont ControlFont() {
  TTableFont f;
  f.Name = u"DejaVu Sans";
  f.Size = 11;
  f.Color = 0x112233;
  f.Styles = cfBold | cfUnderline;
  return f;
}
// Differs from the font's colour, so a result shows which of the two a missing colour fell back
// to.
constexpr TColor kControlColor = 0x445566;

// The list alternates keys and values; an empty list resolves to the defaults alone.
TCellStyle Resolve(std::initializer_list<String> AStyle) {
  return CellStyleFromAttributes(TQBAttributes(AStyle), kControlColor, ControlFont());
}
}  // namespace

TEST(TableStyle, WholeNumbers) {
  struct TCase {
    const char16_t* Text;
    bool Ok;
    int32_t Value;
  };
  // The whole text must be a number that fits 32 bits: 2147483647 passes and 2147483648 does not.
  // A sign is accepted, but surrounding blanks, a fraction or a hexadecimal prefix are not.
  for (const TCase& c : {TCase{u"12", true, 12}, TCase{u"-3", true, -3}, TCase{u"+4", true, 4},
                         TCase{u"2147483647", true, 2147483647}, TCase{u"-2147483648", true, INT32_MIN},
                         TCase{u"2147483648", false, 0}, TCase{u"99999999999999999999", false, 0},
                         TCase{u"", false, 0}, TCase{u"-", false, 0}, TCase{u" 1", false, 0},
                         TCase{u"1 ", false, 0}, TCase{u"10.5", false, 0}, TCase{u"0x10", false, 0},
                         TCase{u"abc", false, 0}}) {
    int32_t v = 0;
    EXPECT_EQ(TryStyleStrToInt(c.Text, v), c.Ok) << Utf16ToUtf8(c.Text);
    // For a refused text only the return value is checked, not what is left in the variable.
    if (c.Ok) {
      EXPECT_EQ(v, c.Value) << Utf16ToUtf8(c.Text);
    }
  }
}

TEST(TableStyle, Flags) {
  // The variable starts as false, so that "TRUE" has to write it; "False" then has to write it
  // back.
  bool v = false;
  EXPECT_TRUE(TryStyleStrToBool(u"TRUE", v));
  EXPECT_TRUE(v);
  EXPECT_TRUE(TryStyleStrToBool(u"False", v));
  EXPECT_FALSE(v);
  EXPECT_FALSE(TryStyleStrToBool(u"yes", v));
  EXPECT_FALSE(TryStyleStrToBool(u"1", v));
}

TEST(TableStyle, AbsentKeysTakeTheControlsDefaults) {
  const TCellStyle s = Resolve({});
  EXPECT_EQ(s.BackgroundColor, kControlColor);
  // A missing border colour follows the font's colour, whereas a missing background follows the
  // control's colour.
  EXPECT_EQ(s.BorderColor, 0x112233u);
  EXPECT_EQ(s.BorderWidth, 0);
  EXPECT_EQ(s.FontFamily, u"DejaVu Sans");
  EXPECT_EQ(s.FontSize, 11);
  EXPECT_EQ(s.TextColor, 0x112233u);
  EXPECT_EQ(s.FontStyles, cfBold | cfUnderline);
  EXPECT_EQ(s.TextAlign, TTextAlign::taLeftJustify);
  EXPECT_FALSE(s.NoEllipsis);
  // Neither the control colour nor the font supplies a padding, so 4 is a default of the style
  // itself.
  EXPECT_EQ(s.Padding, 4);
}

TEST(TableStyle, KeysAndTheirUnreadableValues) {
  // Keys are matched without regard to case, as "Background-Color" shows.
  const TCellStyle s = Resolve({u"Background-Color", u"#ff0000", u"border-color", u"blue", u"border-width", u"7",
                                u"font-family", u" Any Name ", u"font-size", u"14", u"text-color", u"255",
                                u"bold", u"false", u"italic", u"TRUE", u"underline", u"yes", u"strike-through",
                                u"true", u"text-align", u"Right", u"no-ellipsis", u"True", u"padding", u"0"});
  EXPECT_EQ(s.BackgroundColor, 0x0000FFu);  // red in the lowest byte
  // A colour name ends in the same byte order as a hex value: blue sits in the highest of the
  // three bytes.
  EXPECT_EQ(s.BorderColor, 0xFF0000u);
  EXPECT_EQ(s.BorderWidth, 7);
  EXPECT_EQ(s.FontFamily, u" Any Name ");  // used unchanged
  EXPECT_EQ(s.FontSize, 14);
  // A plain decimal is taken as the colour value directly, without swapping bytes, so 255 is red.
  EXPECT_EQ(s.TextColor, 255u);
  // The flags edit the control's own set of bold and underline: one is taken out, italic and
  // strike-out are added.
  EXPECT_EQ(s.FontStyles, cfItalic | cfUnderline | cfStrikeOut);  // bold removed, "yes" keeps underline
  EXPECT_EQ(s.TextAlign, TTextAlign::taRightJustify);
  EXPECT_TRUE(s.NoEllipsis);
  EXPECT_EQ(s.Padding, 0);

  // An unreadable value acts like a missing key, and for that key alone. "#12345" is one digit
  // short, and "10.5" is not a whole number.
  const TCellStyle u = Resolve({u"background-color", u"#12345", u"border-color", u"nosuchcolour", u"font-size",
                                u"10.5", u"padding", u"abc", u"border-width", u"x", u"text-align", u"justify",
                                u"no-ellipsis", u"yes"});
  EXPECT_EQ(u.BackgroundColor, kControlColor);
  EXPECT_EQ(u.BorderColor, 0x112233u);
  EXPECT_EQ(u.FontSize, 11);
  EXPECT_EQ(u.Padding, 4);
  EXPECT_EQ(u.BorderWidth, 0);
  EXPECT_EQ(u.TextAlign, TTextAlign::taLeftJustify);
  EXPECT_FALSE(u.NoEllipsis);
  EXPECT_EQ(Resolve({u"text-align", u"CENTER"}).TextAlign, TTextAlign::taCenter);
  EXPECT_EQ(Resolve({u"text-align", u"left"}).TextAlign, TTextAlign::taLeftJustify);
}

TEST(TableStyle, TableColoursFromTheTableStyleAlone) {
  // Without keys the border takes the font's colour, while both grid colours are a fixed grey.
  const TTableColors d = TableColorsFromStyle(TQBAttributes(), ControlFont());
  EXPECT_EQ(d.BorderColor, 0x112233u);
  EXPECT_EQ(d.HorGridColor, 0x808080u);
  EXPECT_EQ(d.VertGridColor, 0x808080u);
  const TTableColors c = TableColorsFromStyle(
      TQBAttributes{u"table-border-color", u"#0000FF", u"horizontal-grid-color", u"bad", u"vertical-grid-color",
                    u"#00ff00"},
      ControlFont());
  // The hex text has red first and the colour value has it last, so #0000FF becomes 0xFF0000.
  EXPECT_EQ(c.BorderColor, 0xFF0000u);
  // The unreadable horizontal colour falls back without affecting the vertical one beside it.
  EXPECT_EQ(c.HorGridColor, 0x808080u);
  EXPECT_EQ(c.VertGridColor, 0x00FF00u);
}

TEST(TableStyle, InversionResolvesSystemColoursFirst) {
  // A system colour is a symbolic value, so it has to be looked up in the palette before its bytes
  // are inverted; white then gives black.
  EXPECT_EQ(InvertColor(kSysWindow), 0x000000u);  // the built-in palette's window is white
  EXPECT_EQ(InvertColor(kSysWindowText), 0xFFFFFFu);
  // Each byte becomes 255 minus itself: 00, FF, 00 turns into FF, 00, FF.
  EXPECT_EQ(InvertColor(0x00FF00), 0xFF00FFu);
}
