// The QPainter canvas on an image: DIPs scaled by PPI/96, clearing, shapes, paths with arcs, transforms, text.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "QPainterCanvas2D.h"

namespace {

QRgb At(const QImage& AImage, int X, int Y) { return AImage.pixel(X, Y) & 0xFFFFFF; }

class Vis2DControlCanvas : public ::testing::Test {
 protected:
  QImage Image{200, 200, QImage::Format_RGB32};
};

TEST_F(Vis2DControlCanvas, ShapesAreScaledByPixelsPerInch) {
  QPainter p(&Image);
  TQPainterCanvas2D c(p, 192);
  c.Clear(clWhite);
  c.Pen.Style = TPenStyle::psClear;
  c.Brush.Color = 0x0000FF;  // red in the platform's BGR order
  c.Rectangle({10, 10, 20, 20});
  p.end();
  // DIPs 10…20 are pixels 20…40.
  EXPECT_EQ(At(Image, 30, 30), 0xFF0000u);
  EXPECT_EQ(At(Image, 18, 30), 0xFFFFFFu);
  EXPECT_EQ(At(Image, 42, 30), 0xFFFFFFu);
}

TEST_F(Vis2DControlCanvas, ClearIgnoresTheTransformAndSystemColoursResolve) {
  QPainter p(&Image);
  TQPainterCanvas2D c(p, 96);
  c.SetTransform(TMatrix2D::Translation(150, 150));
  c.Clear(clWindow);
  p.end();
  EXPECT_EQ(At(Image, 0, 0), 0xFFFFFFu);
  EXPECT_EQ(At(Image, 199, 199), 0xFFFFFFu);
}

TEST_F(Vis2DControlCanvas, PathFiguresWithArcsFillTheirEllipse) {
  QPainter p(&Image);
  TQPainterCanvas2D c(p, 96);
  c.Clear(clWhite);
  c.Brush.Color = clBlack;
  // A disk of radius 50 around (100, 100) as two clockwise half arcs, moved by the transform.
  TPathFigure disk;
  disk.Filled = disk.Closed = true;
  disk.Start = {-50, 0};
  disk.Segments = {TPathSegment::ArcTo({50, 0}, {50, 50}, 0, true, false),
                   TPathSegment::ArcTo({-50, 0}, {50, 50}, 0, true, false)};
  c.SetTransform(TMatrix2D::Translation(100, 100));
  c.FillPath({disk});
  p.end();
  for (const auto& [x, y] : {std::pair{100, 60}, std::pair{100, 140}, std::pair{60, 100}, std::pair{140, 100}})
    EXPECT_EQ(At(Image, x, y), 0u) << x << "," << y;
  for (const auto& [x, y] : {std::pair{100, 45}, std::pair{100, 155}, std::pair{60, 60}, std::pair{140, 140}})
    EXPECT_EQ(At(Image, x, y), 0xFFFFFFu) << x << "," << y;
}

TEST_F(Vis2DControlCanvas, CounterClockwiseArcTakesTheOtherSide) {
  QPainter p(&Image);
  TQPainterCanvas2D c(p, 96);
  c.Clear(clWhite);
  c.Brush.Color = clBlack;
  // From the left to the right end of a circle about (100, 100): clockwise on the screen passes the top.
  for (const bool clockwise : {true, false}) {
    TPathFigure half;
    half.Filled = half.Closed = true;
    half.Start = {50, 100};
    half.Segments = {TPathSegment::ArcTo({150, 100}, {50, 50}, 0, clockwise, false)};
    c.Brush.Color = clockwise ? clBlack : 0x0000FF;
    c.FillPath({half});
  }
  p.end();
  EXPECT_EQ(At(Image, 100, 70), 0u);
  EXPECT_EQ(At(Image, 100, 130), 0xFF0000u);
}

TEST_F(Vis2DControlCanvas, TextExtentFollowsTheFont) {
  QPainter p(&Image);
  TQPainterCanvas2D c(p, 96);
  const TSize one = c.TextExtent(u"M"), three = c.TextExtent(u"MMM");
  EXPECT_GT(one.cx, 0);
  EXPECT_GE(three.cx, 3 * one.cx - 2);
  EXPECT_EQ(one.cy, three.cy);
  c.Font.SetSize(18);
  EXPECT_GT(c.TextExtent(u"M").cy, one.cy);
}

}  // namespace
