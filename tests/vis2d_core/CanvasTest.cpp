// Fonts, matrices and the recording surface.
#include <gtest/gtest.h>

#include "Canvas2D.h"

namespace {

TEST(Vis2DModelCanvas, FontSizeAndHeightFollowEachOtherAndNotifyOnChange) {
  TFont f;
  int fires = 0;
  f.OnChange = [&](void* Sender) {
    EXPECT_EQ(Sender, &f);
    ++fires;
  };
  f.SetSize(12);
  // At the default 96 pixels per inch, 12 points are 12 · 96 / 72 = 16 pixels; the height carries
  // them with a minus sign.
  EXPECT_EQ(f.Height(), -16);
  // Neither call changes the stored size, so the count stays at 1.
  f.SetSize(12);
  f.SetHeight(-16);
  EXPECT_EQ(fires, 1);
  f.SetHeight(-24);
  EXPECT_EQ(f.Size(), 18);
  // A new resolution keeps the points and rescales the height: 18 · 144 / 72 = 36.
  f.SetPixelsPerInch(144);
  EXPECT_EQ(f.Size(), 18);
  EXPECT_EQ(f.Height(), -36);
  f.SetStyles(static_cast<TFontStyles>(TFontStyle::fsBold));
  EXPECT_TRUE(f.HasStyle(TFontStyle::fsBold));
  EXPECT_FALSE(f.HasStyle(TFontStyle::fsItalic));
  f.SetColor(clNavy);
  f.SetName(u"Serif");
  // One each for size, height, resolution, styles, colour and name.
  EXPECT_EQ(fires, 6);
  TFont g;
  g.Assign(f);
  EXPECT_EQ(g.Name(), u"Serif");
  EXPECT_EQ(g.Height(), -36);
  f.Assign(g);  // nothing differs
  EXPECT_EQ(fires, 6);
}

TEST(Vis2DModelCanvas, MatricesRotateClockwiseOnTheScreenAndComposeLeftFirst) {
  // The point lies one unit right of the centre; with y growing downwards, a clockwise quarter
  // turn puts it one below.
  const TPointF p = TMatrix2D::Rotation(90, {1, 1}).Apply({2, 1});
  EXPECT_NEAR(p.X, 1, 1e-6);
  EXPECT_NEAR(p.Y, 2, 1e-6);
  const TMatrix2D m = TMatrix2D::Scale(2, 3) * TMatrix2D::Translation(10, 20);
  EXPECT_EQ(m.Apply({1, 1}), (TPointF{12, 23}));
  // The order matters: (1, 1) moves to (11, 21) first and is then scaled to (22, 63).
  EXPECT_EQ((TMatrix2D::Translation(10, 20) * TMatrix2D::Scale(2, 3)).Apply({1, 1}), (TPointF{22, 63}));
  EXPECT_TRUE(TMatrix2D::Rotation(0).IsIdentity());
}

TEST(Vis2DModelCanvas, RecordingSurfaceWritesCallsAndMeasuresFixedMetrics) {
  TRecordingCanvas2D c;
  // The low byte is red, so this is recorded as #FF0000.
  c.Pen.Color = 0x0000FF;
  c.Pen.Width = 2;
  c.Line({0.5f, 1}, {3, 4});
  c.Brush.Opacity = 128;
  c.Rectangle({0, 0, 10, 5});
  c.Brush.Style = TBrushStyle::bsClear;
  c.Pen.Style = TPenStyle::psClear;
  c.Ellipse({1, 1}, 2, 3);
  TPathFigure f;
  f.Start = {0, 0};
  f.Filled = true;
  f.Closed = true;
  // ArcTo takes the end point before the radii; the record writes it last.
  f.Segments = {TPathSegment::LineTo({1, 0}), TPathSegment::ArcTo({0, 1}, {1, 1}, 0, false, true)};
  c.Brush.Style = TBrushStyle::bsSolid;
  c.FillPath({f});
  EXPECT_EQ(c.Calls, (std::vector<String>{u"Line 0.5,1 3,4 pen #FF0000 2",
                                          u"Rectangle 0,0 10,5 pen #FF0000 2 brush #FFFFFF 128",
                                          u"Ellipse 1,1 2,3 pen clear brush clear",
                                          u"FillPath [filled M0,0 L1,0 A1,1 0 large ccw 0,1 Z] brush #FFFFFF 128"}));
  // The longer line has 3 characters of 8, and the line break adds no width; empty text keeps one
  // line's height.
  EXPECT_EQ(c.TextExtent(u"ab\r\ncde"), (TSize{24, 32}));
  EXPECT_EQ(c.TextExtent(u""), (TSize{0, 16}));
}

}  // namespace
