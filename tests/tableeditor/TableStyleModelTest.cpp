// The cell style dialog's model: what loads with its box ticked, and the list OK writes.
#include <gtest/gtest.h>

#include "TableStyleModel.h"

namespace {
String Written(std::initializer_list<String> AList) {
  return WriteStyleDialog(LoadStyleDialog(TQBAttributes(AList))).ToString();
}
}  // namespace

TEST(TableStyleModel, LoadedValuesAreWrittenInTheDialogsForm) {
  EXPECT_EQ(Written({u"bold", u"TRUE", u"foo", u"1", u"text-align", u"Center", u"font-size", u"0", u"padding", u"0"}),
            u"bold: true; text-align: center; padding: 0");
  EXPECT_EQ(Written({u"padding", u"7", u"background-color", u"red", u"no-ellipsis", u"true", u"Border-Width", u"0"}),
            u"background-color: #FF0000; border-width: 0; no-ellipsis: true; padding: 7");
  // A value that fails its test is dropped; a key given twice in different case leaves one lower-case entry.
  EXPECT_EQ(Written({u"bold", u"1", u"italic", u"yes", u"text-align", u"justify", u"font-size", u"-3",
                     u"border-width", u"x", u"text-color", u"#12345"}),
            u"");
  EXPECT_EQ(Written({u"Font-Size", u"14", u"font-size", u"20"}), u"font-size: 14");
  // A loaded text longer than the edits take by typing is kept whole; any font name is taken.
  EXPECT_EQ(Written({u"border-width", u"12345", u"font-family", u"No Such Font"}),
            u"border-width: 12345; font-family: No Such Font");
}

TEST(TableStyleModel, ControlsShowTheLoadedValues) {
  const TStyleDialogState s = LoadStyleDialog(
      TQBAttributes{u"no-ellipsis", u"true", u"text-align", u"RIGHT", u"underline", u"false", u"text-color", u"255"});
  EXPECT_EQ(s.Ellipsis, 0);  // "No": the key says that no ellipsis is shown
  EXPECT_EQ(s.Alignment, 2);
  EXPECT_TRUE(s.Use[srUnderline]);
  EXPECT_EQ(s.Underline, 0);
  EXPECT_EQ(s.TextColor, 255u);
  EXPECT_FALSE(s.Use[srBold]);
  // Unloaded controls keep the form's design state; the alignment shows "Left" when unreadable.
  const TStyleDialogState d = LoadStyleDialog(TQBAttributes{u"text-align", u"justify"});
  EXPECT_FALSE(d.Use[srTextAlign]);
  EXPECT_EQ(d.Alignment, 0);
  EXPECT_EQ(d.BorderWidth, u"1");
  EXPECT_EQ(d.TextSize, u"12");
  EXPECT_EQ(d.Ellipsis, 1);
}

TEST(TableStyleModel, TickedDesignValuesAndEmptyEdits) {
  TStyleDialogState s;
  s.Use[srBackgroundColor] = s.Use[srBorderWidth] = s.Use[srNoEllipsis] = s.Use[srFontSize] = true;
  s.TextSize.clear();
  EXPECT_EQ(WriteStyleDialog(s).ToString(),
            u"background-color: #000000; border-width: 1; font-size: ; no-ellipsis: false");
  s.Use = {};
  EXPECT_TRUE(WriteStyleDialog(s).IsEmpty());
}

TEST(TableStyleModel, Alignments) {
  TTextAlign a = TTextAlign::taRightJustify;
  EXPECT_TRUE(TryStyleStrToAlignment(u"LEFT", a));
  EXPECT_EQ(a, TTextAlign::taLeftJustify);
  EXPECT_TRUE(TryStyleStrToAlignment(u"Center", a));
  EXPECT_EQ(a, TTextAlign::taCenter);
  EXPECT_FALSE(TryStyleStrToAlignment(u"centre", a));
  EXPECT_EQ(a, TTextAlign::taCenter);  // untouched on failure
}
