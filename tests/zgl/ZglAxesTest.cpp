// Text and image rectangles, axes and grids: the text picture's sizes and limits, opacity, the picture's rows and
// columns on the GL, transparency without uploads, the grid's line counts, the grid count, the rejected axis values,
// the labels' text and their re-placement when the projection changes.
#include <gtest/gtest.h>

#include <QImage>
#include <QOpenGLFunctions_3_3_Core>

#include <cmath>
#include <numbers>

#include "Axes3D.h"
#include "QBColorValues.h"
#include "QBNumberValues.h"
#include "QBStringValues.h"
#include "QBStructValues.h"
#include "QBVectorValues.h"
#include "QBTestSupport.h"
#include "Surfaces.h"
#include "TextRects.h"
#include "VisCtl3D.h"
#include "ZglError.h"
#include "ZglTestSupport.h"

namespace {

using ZglText = ZglSceneObjects;
using ZglImage = ZglSceneObjects;
using ZglAxes = ZglSceneObjects;

TEST(ZglTextHeight, FontHeightFollowsScreenAndLengthWithinItsBounds) {
  struct TCase {
    std::size_t Length;
    double Factor;
    int32_t Height;
  } cases[] = {{3, 1, 1620}, {4, 1, 1620}, {5, 1, 1080}, {8, 1, 1080}, {12, 1, 1080}, {13, 1, 540}, {20, 1, 540},
               {20, 0.05, 100}, {20, 100, 2500}, {3, std::nan(""), 100}};
  for (const TCase& c : cases)
    EXPECT_EQ(TextPictureFontHeight(c.Length, 1080, c.Factor), c.Height) << c.Length << " " << c.Factor;
  // H div 2 for a long text on an odd screen height.
  EXPECT_EQ(TextPictureFontHeight(20, 1081, 1), 540);
}

TEST_F(ZglText, ThePixelBudgetShrinksALargePicture) {
  const TFont font;
  const TTextPicture p = BuildTextPicture(u"abcdefghijklmnopqrst", font, 1080, 100, 1 << 20);
  EXPECT_LT(p.FontHeight, 2500);
  EXPECT_LE(double(p.Image.width()) * p.Image.height(), 7372800 * 1.05);
  EXPECT_NEAR(p.Aspect, double(p.Image.width()) / p.Image.height(), 1e-12);
}

TEST_F(ZglText, AWideTextShrinksNotBelow32AndIsClipped) {
  const TFont font;
  const String wide(400, u'W');
  const TTextPicture shrunk = BuildTextPicture(wide, font, 1080, 1, 2048);
  EXPECT_LT(shrunk.FontHeight, 540);
  EXPECT_GE(shrunk.FontHeight, 32);
  EXPECT_LE(shrunk.Image.width(), 2048);
  // So wide that even 32 pixels do not fit: clipped to the limit.
  const TTextPicture clipped = BuildTextPicture(String(4000, u'W'), font, 1080, 1, 1024);
  EXPECT_EQ(clipped.FontHeight, 32);
  EXPECT_EQ(clipped.Image.width(), 1024);
  EXPECT_DOUBLE_EQ(clipped.Aspect, 1024.0 / clipped.Image.height());
}

TEST_F(ZglText, OpacityIsClampedAndTheTextureSizesTheRectangle) {
  auto* t = Add<TTextRect>();
  int changes = 0;
  View->ScreenHeightOverride = 1080;
  t->SetText(u"abc");
  t->SetScale({2, 1, 1});
  ASSERT_TRUE(Frame());
  t->OnChange = [&](void*) { ++changes; };
  EXPECT_EQ(t->FontHeight(), 1620);
  EXPECT_NEAR(t->Scale().y, 2 * t->Aspect(), 1e-5);
  t->SetOpacity(1.5);
  EXPECT_EQ(t->Opacity(), 1);
  EXPECT_EQ(changes, 0);
  t->SetOpacity(-1);
  EXPECT_EQ(t->Opacity(), 0);
  t->SetOpacity(std::nan(""));
  EXPECT_EQ(changes, 2);
  // The same text again rebuilds nothing; "textcolor" sets the colour the text is drawn in.
  t->SetText(u"abc");
  EXPECT_EQ(changes, 2);
  t->Configure(TStructure().Add(u"textcolor", std::make_unique<TQuorbexColor>(TRGB(1, 0, 0), 1.0)));
  EXPECT_EQ(t->Color(), TColor(0x0000FF));
  EXPECT_EQ(t->Font().Color(), TColor(0x0000FF));
  EXPECT_THROW(t->Configure(TStructure().Add(u"displacement", std::make_unique<TQuorbexRealVector>(TRealVector{1}))),
               Exception);
}

// The columns of the text's ink on the row through its middle: upright text is wider than tall however the camera
// stands.
TEST_F(ZglText, AFaceScreenTextStaysUprightWhileTheCameraTurns) {
  View->resize(200, 150);
  auto* t = Add<TTextRect>();
  View->SetShowAxes(false);
  t->SetText(u"WWW");
  t->SetFaceScreen(true);
  t->SetAnchorPoint(TAnchorPoint::apCenter);
  t->EditFont().SetSize(24);
  View->r = 3;
  for (const double phi : {0.0, std::numbers::pi / 2, 2.0}) {
    View->Phi = phi;
    View->Theta = 1.2;
    View->CameraChanged();
    ASSERT_TRUE(Frame());
    const QImage image = View->grabFramebuffer();
    int left = image.width(), right = -1, top = image.height(), bottom = -1;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (qGray(image.pixel(x, y)) < 128) {
          left = std::min(left, x), right = std::max(right, x);
          top = std::min(top, y), bottom = std::max(bottom, y);
        }
    ASSERT_GE(right, left) << "no text at φ " << phi;
    EXPECT_GT(right - left, 2 * (bottom - top)) << "φ " << phi;
  }
}

TEST(ZglImageRows, AThreePixelWidePictureGoesBottomRowFirstPacked) {
  TBitmap b(3, 2, TPixelFormat::pf24bit);
  for (int x = 0; x < 3; ++x) {
    b.ScanLine(0)[3 * x + 2] = uint8_t(10 + x);  // red of the top row
    b.ScanLine(1)[3 * x] = uint8_t(20 + x);      // blue of the bottom row
  }
  const std::vector<uint8_t> rows = BitmapToGLRows(b);
  const std::vector<uint8_t> expected = {0, 0, 20, 0, 0, 21, 0, 0, 22, 10, 0, 0, 11, 0, 0, 12, 0, 0};
  EXPECT_EQ(rows, expected);
  EXPECT_TRUE(BitmapToGLRows(TBitmap()).empty());
}

class ZglImageView : public ZglSceneObjects {
 protected:
  // The camera on the +x axis looking at the origin: the picture's width runs to the right, its height up.
  TImageRect* Picture(const TBitmap& ABitmap) {
    View->resize(120, 120);
    View->SetShowAxes(false);
    View->Theta = std::numbers::pi / 2;
    View->Phi = 0;
    View->r = 4;
    View->CameraChanged();
    auto* image = Add<TImageRect>();
    image->SetBitmap(ABitmap);
    image->SetPosition({0, -1, -1});
    image->SetScale({1, 2, 2});
    return image;
  }
  QRgb At(double AU, double AV) {
    const QImage image = View->grabFramebuffer();
    return image.pixel(int(AU * image.width()), int(AV * image.height()));
  }
};

TEST_F(ZglImageView, ColumnsAndRowsArriveInPlace) {
  // Columns red, green, blue in the top row and blue, red, green below: a padded row read would shift the top row.
  TBitmap b(3, 2, TPixelFormat::pf24bit);
  const int top[3] = {2, 1, 0}, bottom[3] = {0, 2, 1};
  for (int x = 0; x < 3; ++x) {
    b.ScanLine(0)[3 * x + top[x]] = 255;
    b.ScanLine(1)[3 * x + bottom[x]] = 255;
  }
  auto* image = Picture(b);
  ASSERT_TRUE(Frame());
  EXPECT_EQ(image->UploadCount(), 1);
  const auto dominant = [](QRgb p) {
    const int c[3] = {qRed(p), qGreen(p), qBlue(p)};
    return int(std::max_element(c, c + 3) - c);
  };
  // The picture covers the middle half of the view.
  for (int x = 0; x < 3; ++x) {
    const double u = 0.25 + (x + 0.5) / 6;
    EXPECT_EQ(dominant(At(u, 0.375)), 2 - top[x]) << "top row, column " << x;
    EXPECT_EQ(dominant(At(u, 0.625)), 2 - bottom[x]) << "bottom row, column " << x;
  }
}

TEST_F(ZglImageView, EqualModeHidesNearWhiteAndTransparencyUploadsNothing) {
  // 254, 254, 253, 253: the left half is within 1/255 of white, the right half is not.
  TBitmap b(4, 1, TPixelFormat::pf24bit);
  for (int x = 0; x < 4; ++x)
    for (int c = 0; c < 3; ++c) b.ScanLine(0)[3 * x + c] = x < 2 ? 254 : 253;
  auto* image = Picture(b);
  View->SetColor(0x00FF00);
  ASSERT_TRUE(Frame());
  const int uploads = image->UploadCount();
  EXPECT_EQ(qGreen(At(0.35, 0.5)), 254);
  image->Configure(TStructure()
                       .Add(u"transparencymode", std::make_unique<TQuorbexString>(u"equal"))
                       .Add(u"transparentcolor", std::make_unique<TQuorbexColor>(TRGB(1, 1, 1), 1.0)));
  ASSERT_TRUE(Frame());
  EXPECT_EQ(At(0.35, 0.5), qRgb(0, 255, 0));
  EXPECT_EQ(qRed(At(0.65, 0.5)), 253);
  EXPECT_EQ(image->UploadCount(), uploads);
  image->SetBitmap(TBitmap(2, 2, TPixelFormat::pf24bit));
  EXPECT_EQ(image->UploadCount(), uploads + 1);
  EXPECT_THROW(image->Configure(TStructure().Add(u"transparencymode", std::make_unique<TQuorbexString>(u"Opaque"))),
               EZglError);
}

TEST_F(ZglImageView, AnEmptyBitmapRaisesNothing) {
  auto* image = Picture(TBitmap());
  ASSERT_TRUE(Frame());
  EXPECT_EQ(image->UploadCount(), 0);
  EXPECT_EQ(GL().glGetError(), GLenum(GL_NO_ERROR));
}

TEST(ZglAxesGrid, LineCountsAndLineEnds) {
  THeadlessSceneHost host;
  TGrid g(&host);
  struct TCase {
    double Min, Max, Delta;
    int32_t Lines;
  } cases[] = {{0, 1, 0.1, 11}, {0, 5000, 1000, 6}, {0, 10, 1, 11}, {0, 10, 3, 4}, {5, 5, 1, 1}, {10, 0, 1, 0}};
  for (const TCase& c : cases) {
    g.SetXMin(c.Min), g.SetXMax(c.Max), g.SetXDelta(c.Delta);
    EXPECT_EQ(g.XLineCount(), c.Lines) << c.Min << " " << c.Max << " " << c.Delta;
  }
  // XMax < XMin: only the 11 y-lines, each running from XMin to XMax.
  const std::vector<GLfloat3> v = g.Vertices();
  ASSERT_EQ(v.size(), 22u);
  EXPECT_EQ(v[0], (GLfloat3{10, 0, 0}));
  EXPECT_EQ(v[1], (GLfloat3{0, 0, 0}));
  EXPECT_EQ(v[21], (GLfloat3{0, 10, 0}));
  g.SetXDelta(0);
  g.SetXDelta(-1);
  EXPECT_EQ(g.XDelta(), 1);
}

TEST(ZglAxesGrid, GridCountRemovesFromTheEndAndAddsDefaults) {
  THeadlessSceneHost host;
  auto* axes = static_cast<zgl::TAxes*>(host.AddObject(std::make_unique<zgl::TAxes>(&host)));
  ASSERT_EQ(axes->GridCount(), 3);
  EXPECT_EQ(axes->Grids()[1]->Name(), u"x = 0 grid");
  axes->SetGridCount(5);
  ASSERT_EQ(axes->GridCount(), 5);
  EXPECT_EQ(axes->Grids()[3]->Name(), u"Grid");
  EXPECT_EQ(axes->Grids()[3]->Direction(), zglv(0, 0, 1));
  EXPECT_EQ(axes->CreateReference()->Subrefs().count(u"grid5"), 1u);
  for (const int32_t n : {-1, 1025}) {
    try {
      axes->SetGridCount(n);
      ADD_FAILURE() << n << " taken";
    } catch (const EZglError& e) {
      EXPECT_EQ(e.Message(), u"Number of grids must be between 0 and 1024.");
    }
  }
  EXPECT_EQ(axes->GridCount(), 5);
  axes->SetGridCount(0);
  EXPECT_EQ(axes->GridCount(), 0);
  EXPECT_EQ(axes->ChildCount(), 3);
  EXPECT_EQ(host.Objects().ItemCount(), 1 + 3 * 2);
}

TEST(ZglAxesAxis, RejectedValuesChangeNothingAndLabelsUseTheMinusSign) {
  THeadlessSceneHost host;
  zgl::TAxes axes(&host);
  zgl::TAxis& x = axes.X();
  int changes = 0;
  x.OnChange = [&](void*) { ++changes; };
  x.SetLabelDelta(0);
  x.SetLabelDelta(-2);
  x.SetLength(-1);
  x.SetRadius(0);
  x.SetNegativeLength(-3);
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(x.LabelDelta(), 1);
  EXPECT_EQ(x.Length(), 10);
  EXPECT_EQ(x.Radius(), 0.1);
  x.Configure(TStructure().Add(u"negativelength", std::make_unique<TQuorbexRealNumber>(-5)));
  EXPECT_EQ(x.NegativeLength(), 5);
  EXPECT_EQ(x.Color(), TColor(255));
  EXPECT_EQ(axes.Y().Color(), TColor(32768));
  EXPECT_EQ(zgl::TAxis::FormatAxisLabel(u"0", -5), u"\u22125");
  EXPECT_EQ(zgl::TAxis::FormatAxisLabel(u"0", -0.0), u"0");
  EXPECT_EQ(zgl::TAxis::FormatAxisLabel(u"0.0", -2.25), u"\u22122.3");
  EXPECT_EQ(zgl::TAxis::FormatAxisLabel(u"0.0", 1234.5), u"1234.5");
}

TEST_F(ZglAxes, TheViewsAxesAndAProjectionSwitchReplacesOnlyTheZLabels) {
  ASSERT_NE(View->Axes(), nullptr);
  EXPECT_TRUE(View->Axes()->Protected);
  auto& axes = static_cast<zgl::TAxes&>(*View->Axes());
  const auto labels = [](const zgl::TAxis& AAxis) {
    std::vector<TTextRect*> v;
    for (TDrawable3D* c : AAxis.Children())
      if (c->ParentTag & 1) v.push_back(static_cast<TTextRect*>(c));
    return v;
  };
  const std::vector<TTextRect*> xs = labels(axes.X()), zs = labels(axes.Z());
  ASSERT_EQ(xs.size(), 12u);
  ASSERT_EQ(zs.size(), 12u);
  EXPECT_EQ(xs[10]->Name(), u"x axis label 10");
  EXPECT_EQ(axes.X().Cylinder()->Height(), 10);
  // Every label faces the screen on its axis, in both projections; the switch keeps the z labels.
  EXPECT_TRUE(zs[3]->FaceScreen());
  EXPECT_TRUE(xs[3]->FaceScreen());
  EXPECT_EQ(xs[3]->Position(), zglv(3, 0, 0));
  View->SetProjection(TProjection::Orthographic);
  EXPECT_EQ(labels(axes.Z()), zs);
  EXPECT_TRUE(zs[3]->FaceScreen());
  EXPECT_EQ(zs[3]->Position(), zglv(0, 0, 3));
  EXPECT_EQ(zs[3]->AnchorPoint(), TAnchorPoint::apRight);
  View->SetProjection(TProjection::Perspective);
  EXPECT_TRUE(zs[3]->FaceScreen());
  EXPECT_EQ(zs[3]->Position(), zglv(0, 0, 3));
  // Labels off removes them; the axes refuse removal.
  axes.X().SetLabels(false);
  EXPECT_TRUE(labels(axes.X()).empty());
  EXPECT_THROW(View->RemoveObject(&axes), EZglError);
}

}  // namespace
