// The object windows' texts without a window: a colour's summary, the five views of a value and a user function's
// one text, and the sizes the text and table windows fit themselves to.
#include <gtest/gtest.h>

#include "GalleryCore.h"
#include "QBKernel.h"
#include "QBNumberValues.h"
#include "QBObjectBase.h"

namespace {

TEST(ObjectWindowText, ColorInfoText) {
  EXPECT_EQ(ColorInfoText(TRGB(1, 0, 0)),
            u"RGB      HSV\r\n1.000    0\u00B0\r\n0.000    1.000\r\n0.000    1.000\r\n\r\n#FF0000\r\n\r\nred");
  // No name for this one; the hue is rounded to whole degrees and the code to the nearest byte.
  EXPECT_EQ(ColorInfoText(TRGB(0.2, 0.4, 0.6)),
            u"RGB      HSV\r\n0.200    210\u00B0\r\n0.400    0.667\r\n0.600    0.600\r\n\r\n#336699");
  // Out of range components are clamped for the code, not wrapped.
  EXPECT_EQ(ColorOfRGB(TRGB(2, -1, 0.5)), TColor(0x8000FF));
}

TEST(ObjectWindowText, ViewsOfAValue) {
  TQBKernel kernel;
  const TQuorbexObject* v = kernel.Evaluate(u"❨1/3, \"a\"❩");
  ASSERT_TRUE(v);
  const struct {
    int32_t View;
    String Text;
  } cases[] = {{vtPrettyForm, v->GetAsMultilineText(DefaultFormatOptions)},
               {vtSingleLine, v->GetAsSingleLineText(DefaultFormatOptions)},
               {vtTruncatedSingleLine, v->ToPreviewString()},
               {vtInputForm, v->ToInputString()},
               {vtUnformatted, v->ToString()},
               {0, String()},
               {6, String()}};
  for (const auto& c : cases) EXPECT_EQ(ObjectViewText(*v, c.View, DefaultFormatOptions), c.Text) << c.View;
  EXPECT_NE(ObjectViewText(*v, vtPrettyForm, DefaultFormatOptions), ObjectViewText(*v, vtInputForm, DefaultFormatOptions));
  EXPECT_EQ(ObjectViewCaption(vtTruncatedSingleLine), u"Truncated single line");
}

TEST(ObjectWindowText, UserFunctionShowsItsExpressionInEveryView) {
  TQBKernel kernel;
  kernel.Evaluate(u"f ≔ x ↦ x^2 + 1");
  const TQuorbexObject* f = kernel.Evaluate(u"f");
  ASSERT_TRUE(f);
  const String text = ObjectViewText(*f, vtPrettyForm, DefaultFormatOptions);
  EXPECT_FALSE(text.empty());
  for (int32_t view : {2, 3, 4, 5, 7})
    EXPECT_EQ(ObjectViewText(*f, view, DefaultFormatOptions), text) << view;
}

TEST(ObjectWindowText, FittedClientSizes) {
  EXPECT_EQ(TextWindowClientSize(10, 10, 17, 17), (TSize{200, 100}));
  EXPECT_EQ(TextWindowClientSize(300, 200, 17, 17), (TSize{351, 234}));
  EXPECT_EQ(TextWindowClientSize(5000, 5000, 17, 17), (TSize{800, 600}));
  EXPECT_EQ(TableWindowClientSize(300, 200, TSize{1280, 1000}), (TSize{300, 200}));
  EXPECT_EQ(TableWindowClientSize(3000, 2000, TSize{1280, 1000}), (TSize{1280, 1000}));
}

}  // namespace
