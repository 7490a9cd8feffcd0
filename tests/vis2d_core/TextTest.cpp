// Texts: the fitted and the explicit box, anchoring with integer and exact halves, alignment inside an explicit
// box, the frame, the zoomed text on the canvas only, the combined anchor, the font keys and the errors of the
// texts of keys.
#include <gtest/gtest.h>

#include <limits>
#include <optional>

#include "QBBooleanValues.h"
#include "QBTestSupport.h"
#include "QBVectorValues.h"
#include "Text.h"
#include "View2D.h"
#include "Vis2DTestSupport.h"

namespace {

constexpr auto npos = std::string::npos;

class Vis2DPrimitiveText : public ::testing::Test {
 protected:
  // 400 × 300 over (−10, 10)²: (0, 0) at (200, 150). The recording canvas measures "Text" 32 × 16, so the fitted
  // box with the padding of 4 is 40 × 24.
  THeadlessDiagramHost Host{400, 300};
  TText T{&Host, &Host.View()};
  std::vector<std::string> Drawn() { return DrawnCalls(Host, T); }
  std::string Svg() { return SvgOfObject(T, 400, 300); }
  // The box the text would be drawn in, or nothing.
  std::optional<TRect> Box() {
    TRect r;
    TSize extent;
    if (!T.CanvasBox(Host.RecordingCanvas(), r, extent)) return std::nullopt;
    return r;
  }
  void Explicit(double W, double H) {
    T.SetUseRect(true);
    T.SetWidth(W);
    T.SetHeight(H);
  }
};

TEST_F(Vis2DPrimitiveText, DefaultTextFourPixelsInsideItsBox) {
  EXPECT_EQ(T.Name(), u"Text");
  EXPECT_EQ(T.Style().Opacity(), 64);
  const std::vector<std::string> calls = Drawn();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].substr(0, 41), "TextOut 204,154 \"Text\" font Sans Serif 9 ");
  EXPECT_EQ(calls[0].substr(calls[0].size() - 12), " brush clear");
  // In SVG the baseline itself: the line's top at 154, its ascent 12.
  EXPECT_NE(Svg().find("<text x=\"204\" y=\"166\" font-family=\"Sans Serif\" font-size=\"9pt\""), npos) << Svg();
  EXPECT_EQ(Svg().find("dominant-baseline"), npos);
  EXPECT_EQ(Svg().find("<rect"), npos);

  T.SetBoxed(true);
  const std::vector<std::string> boxed = Drawn();
  ASSERT_EQ(boxed.size(), 2u);
  EXPECT_EQ(boxed[0], "Rectangle 200,150 240,174 pen #000000 1 brush #000080 64");
  EXPECT_NE(Svg().find("<rect x=\"200\" y=\"150\" width=\"40\" height=\"24\" class=\"text-frame\" fill=\"#000080\" "
                       "fill-opacity=\"0.250980392156863\" stroke=\"#000000\" stroke-width=\"1px\" />"),
            npos)
      << Svg();
}

TEST_F(Vis2DPrimitiveText, AnchorsMoveTheBox) {
  // 41 × 21 centred: 41 div 2 = 20 and 21 div 2 = 10 on the canvas, exact halves in SVG.
  Explicit(41, 21);
  T.SetAnchorPoint(TAnchorPoint::apCenter);
  EXPECT_EQ(Box(), (TRect{180, 140, 221, 161}));
  T.SetBoxed(true);
  EXPECT_NE(Svg().find("<rect x=\"179.5\" y=\"139.5\" width=\"41\" height=\"21\""), npos) << Svg();
  T.SetUseRect(false);
  T.SetAnchorPoint(TAnchorPoint::apBottomRight);
  EXPECT_EQ(Box(), (TRect{160, 126, 200, 150}));
  T.Configure(Settings().Add(u"anchorpoint", NewString(u"top")));
  EXPECT_EQ(Box(), (TRect{180, 150, 220, 174}));
  EXPECT_EQ(MessageText([&] { T.Configure(Settings().Add(u"anchorpoint", NewString(u"Top"))); }),
            "Invalid anchor point.");
  // An explicit box in diagram units: 2 × 2 units are 40 × 30 pixels.
  T.SetAnchorPoint(TAnchorPoint::apTopLeft);
  Explicit(2, 2);
  T.SetZoomRect(true);
  EXPECT_EQ(Box(), (TRect{200, 150, 240, 180}));
}

TEST_F(Vis2DPrimitiveText, BoxesOutsideTheIntegerRangeDrawNothing) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (const auto& [w, h] : {std::pair{-1.0, 10.0}, std::pair{10.0, 3e9}, std::pair{nan, 10.0}}) {
    Explicit(w, h);
    EXPECT_TRUE(Drawn().empty()) << w << ' ' << h;
  }
  Explicit(2147483647, 1);
  EXPECT_EQ(Box(), std::nullopt);
  // The fitted box's sums in 64 bits: a huge padding leaves the range instead of wrapping round.
  T.SetUseRect(false);
  for (int32_t padding : {std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::min()}) {
    T.SetPadding(padding);
    T.SetAnchorPoint(TAnchorPoint::apBottomRight);
    EXPECT_TRUE(Drawn().empty()) << padding;
  }
  T.SetPosition({1e300, 0});
  T.SetPadding(4);
  EXPECT_TRUE(Drawn().empty());
}

TEST_F(Vis2DPrimitiveText, AlignedInsideAnExplicitBox) {
  Explicit(100, 50);
  struct TCase {
    const char16_t *Align, *VertAlign;
    std::string Drawn, Svg;
  };
  for (const TCase& t :
       {TCase{u"right", u"bottom", "TextOut 268,184 ",
              "<text x=\"300\" y=\"196\" text-anchor=\"end\">"},
        TCase{u"center", u"center", "TextOut 234,167 ",
              "<text x=\"250\" y=\"179\" text-anchor=\"middle\">"},
        TCase{u"left", u"top", "TextOut 200,150 ",
              "<text x=\"200\" y=\"162\" text-anchor=\"start\">"}}) {
    T.Configure(Settings().Add(u"alignment", NewString(t.Align)).Add(u"verticalalignment", NewString(t.VertAlign)));
    EXPECT_EQ(Drawn().at(0).substr(0, t.Drawn.size()), t.Drawn);
    // The font's attributes stand between the position and the alignment.
    std::string s = Svg();
    const size_t font = s.find(" font-family"), anchor = s.find(" text-anchor");
    ASSERT_NE(font, npos);
    s.erase(font, anchor - font);
    EXPECT_NE(s.find(t.Svg), npos) << s;
  }
  EXPECT_EQ(MessageText([&] { T.Configure(Settings().Add(u"alignment", NewString(u"Center"))); }),
            "Invalid alignment: \"Center\".");
  EXPECT_EQ(MessageText([&] { T.Configure(Settings().Add(u"verticalalignment", NewString(u"middle"))); }),
            "Invalid alignment: \"middle\".");
}

TEST_F(Vis2DPrimitiveText, TextAnchorPointCombinesTheAlignments) {
  T.SetTextAnchorPoint(TAnchorPoint::apBottomRight);
  EXPECT_EQ(T.Align(), TAlignment::taRightJustify);
  EXPECT_EQ(T.VertAlign(), TVerticalAlignment::taAlignBottom);
  EXPECT_EQ(T.TextAnchorPoint(), TAnchorPoint::apBottomRight);
  T.Configure(Settings().Add(u"textanchorpoint", NewString(u"top")));
  EXPECT_EQ(T.Align(), TAlignment::taCenter);
  EXPECT_EQ(T.VertAlign(), TVerticalAlignment::taAlignTop);
  // Nothing else moves: the box's own anchor stays.
  EXPECT_EQ(T.AnchorPoint(), TAnchorPoint::apTopLeft);
}

TEST_F(Vis2DPrimitiveText, ZoomedTextOnTheCanvasOnly) {
  const std::string plain = Svg();
  T.Configure(Settings().Add(u"zoomtext", NewBoolean(true)));
  // A view 20 units wide and tall: half size about the box's centre (220, 162).
  const std::vector<std::string> calls = Drawn();
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0], "Transform 0.5 0 0 0.5 110 81");
  EXPECT_EQ(calls[1].substr(0, 16), "TextOut 204,154 ");
  EXPECT_EQ(calls[2], "Transform identity");
  EXPECT_EQ(Svg(), plain);
}

TEST_F(Vis2DPrimitiveText, FontKeysAddAndRemoveStyles) {
  int changes = 0;
  T.OnChange = [&](void*) { ++changes; };
  T.Configure(Settings()
                  .Add(u"text", NewInteger(42))
                  .Add(u"fontname", NewString(u"Serif"))
                  .Add(u"fontsize", NewInteger(12))
                  .Add(u"bold", NewBoolean(true))
                  .Add(u"italic", NewBoolean(true))
                  .Add(u"underline", NewBoolean(true)));
  EXPECT_EQ(T.Text(), u"42");
  EXPECT_EQ(T.Font().Name(), u"Serif");
  EXPECT_EQ(T.Font().Size(), 12);
  EXPECT_GE(changes, 6);
  T.Configure(Settings().Add(u"bold", NewBoolean(false)).Add(u"underline", NewBoolean(false)));
  EXPECT_EQ(T.Font().Styles(), static_cast<TFontStyles>(TFontStyle::fsItalic));
  T.Configure(Settings()
                  .Add(u"position", NewRealVector(TRealVector{1, 2, 3}))
                  .Add(u"padding", NewInteger(0))
                  .Add(u"boxed", NewBoolean(true)));
  EXPECT_EQ(T.Position(), TPointD(0, 0));
  EXPECT_EQ(T.Padding(), 0);
  EXPECT_TRUE(T.Boxed());
  EXPECT_NE(Svg().find("font-size=\"12pt\" fill="), npos);
  EXPECT_NE(Svg().find("font-style=\"italic\""), npos);
  EXPECT_EQ(Svg().find("font-weight"), npos);
}

}  // namespace
