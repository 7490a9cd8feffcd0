// A scene as a person reads it, in pixels: axis labels of a readable height wherever they stand, a first visual that
// fits axes, grids, shape and camera to its data (and a second that leaves the camera alone), an arrow whose head
// and shaft show, markers visible however small their size, and images saved in the format their name asks for.
#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <numbers>
#include <string>
#include <vector>

#include "Arrow3D.h"
#include "Axes3D.h"
#include "QBBitmap.h"
#include "QBSaveDialog.h"
#include "ScatterPlots.h"
#include "Surfaces.h"
#include "TextRects.h"
#include "ZglTestSupport.h"

namespace {

struct TBlob {
  int Left, Top, Right, Bottom;
  int Width() const { return Right - Left + 1; }
  int Height() const { return Bottom - Top + 1; }
};

// The 8-connected regions of the pixels that pass the test, as bounding boxes.
std::vector<TBlob> Blobs(const QImage& AImage, const std::function<bool(QRgb)>& AInk) {
  const int w = AImage.width(), h = AImage.height();
  std::vector<char> seen(std::size_t(w) * h, 0);
  std::vector<TBlob> blobs;
  for (int y0 = 0; y0 < h; ++y0)
    for (int x0 = 0; x0 < w; ++x0) {
      if (seen[std::size_t(y0) * w + x0] || !AInk(AImage.pixel(x0, y0))) continue;
      TBlob b{x0, y0, x0, y0};
      std::vector<std::pair<int, int>> stack{{x0, y0}};
      seen[std::size_t(y0) * w + x0] = 1;
      while (!stack.empty()) {
        const auto [x, y] = stack.back();
        stack.pop_back();
        b = {std::min(b.Left, x), std::min(b.Top, y), std::max(b.Right, x), std::max(b.Bottom, y)};
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) {
            const int nx = x + dx, ny = y + dy;
            if (nx < 0 || ny < 0 || nx >= w || ny >= h || seen[std::size_t(ny) * w + nx]) continue;
            if (!AInk(AImage.pixel(nx, ny))) continue;
            seen[std::size_t(ny) * w + nx] = 1;
            stack.push_back({nx, ny});
          }
      }
      blobs.push_back(b);
    }
  return blobs;
}

// Any ink on white: the anti-aliased strokes of a small glyph are grey.
bool Ink(QRgb APixel) { return qGray(APixel) < 200; }
// Red lit or in shade.
bool Reddish(QRgb APixel) { return qRed(APixel) > 60 && qRed(APixel) > qGreen(APixel) + 40 && qRed(APixel) > qBlue(APixel) + 40; }

class ZglReadable : public ZglSceneObjects {
 protected:
  QImage Shot(int AWidth, int AHeight) {
    View->resize(AWidth, AHeight);
    EXPECT_TRUE(Frame());
    EXPECT_TRUE(Frame());
    return View->grabFramebuffer();
  }
  zgl::TAxes& Axes() { return static_cast<zgl::TAxes&>(*View->Axes()); }
  // The pixel a scene point is drawn at.
  QPoint PixelOf(const zglv& APoint) {
    const zglv4 c = View->Mat_MVP() * zglv4(APoint.x, APoint.y, APoint.z, 1);
    return {int(std::lround((c.x / c.w + 1) / 2 * View->width())), int(std::lround((1 - c.y / c.w) / 2 * View->height()))};
  }
};

// The default scene of 800 × 600 pixels, grids off so that only the labels are dark: every digit of the x axis is
// as tall near the camera as at the far end, and tall enough to read.
TEST_F(ZglReadable, AxisLabelsKeepAReadableHeightAtAnyDistance) {
  Axes().SetGridCount(0);
  Axes().Y().SetLabels(false);
  Axes().Z().SetLabels(false);
  for (zgl::TAxis* a : {&Axes().X(), &Axes().Y(), &Axes().Z()}) a->Cylinder()->SetVisible(false);
  const QImage image = Shot(800, 600);
  std::vector<TBlob> digits;
  // The minus signs and stray rod edges are no digits: a digit is taller than wide or nearly so.
  for (const TBlob& b : Blobs(image, Ink))
    if (b.Height() >= 3 && b.Height() * 2 >= b.Width()) digits.push_back(b);
  ASSERT_GE(digits.size(), 11u) << "the labels 0 … 10";
  int low = 1000, high = 0;
  std::string sizes;
  for (const TBlob& b : digits) {
    low = std::min(low, b.Height()), high = std::max(high, b.Height());
    sizes += std::to_string(b.Width()) + "×" + std::to_string(b.Height()) + " at " + std::to_string(b.Left) + "," +
             std::to_string(b.Top) + "; ";
  }
  EXPECT_GE(low, 9) << "the smallest digit: " << sizes;
  EXPECT_LE(high, 20) << "the largest digit";
  EXPECT_LE(high - low, 2) << "labels far and near alike";
  for (TDrawable3D* c : Axes().X().Children())
    if (auto* t = dynamic_cast<TTextRect*>(c)) {
      EXPECT_TRUE(t->FaceScreen()) << Utf16ToUtf8(t->Name());
    }
}

// z = sin x · cos y over (−10…10)²: the axes, the grids and the camera follow the data, the height is scaled so
// that it shows, and the whole surface lies inside the window, filling its middle.
TEST_F(ZglReadable, TheFirstVisualFitsAxesGridsShapeAndCamera) {
  View->AutoFit = true;
  auto* s = Add<TCustomSurface>();
  auto data = std::make_shared<std::vector<zglv>>();
  for (int j = 0; j < 65; ++j)
    for (int i = 0; i < 65; ++i) {
      const float x = -10 + 20.0f * i / 64, y = -10 + 20.0f * j / 64;
      data->push_back({x, y, std::sin(x) * std::cos(y)});
    }
  s->Nx = s->Ny = 65;
  s->SetDomain(TRectDom::Create(-10, 10, -10, 10));
  s->SetData(std::move(data));
  s->SetColor(0x0000FF);
  const QImage image = Shot(400, 300);
  EXPECT_FALSE(View->AutoFit);
  EXPECT_EQ(Axes().X().NegativeLength(), 10);
  EXPECT_EQ(Axes().X().Length(), 10);
  EXPECT_EQ(Axes().X().LabelDelta(), 5);
  EXPECT_EQ(Axes().Z().LabelDelta(), 0.5);
  EXPECT_EQ(Axes().Z().LabelFormat(), u"0.0");
  const std::vector<TGrid*> grids = Axes().Grids();
  ASSERT_EQ(grids.size(), 3u);
  EXPECT_EQ(grids[0]->Position(), zglv(0, 0, -1));
  EXPECT_EQ(grids[0]->XMin(), -10);
  EXPECT_EQ(grids[1]->Position(), zglv(-10, 0, 0));
  EXPECT_EQ(View->SceneMatrix().m(2, 2), 5);
  // Red everywhere round the middle, none on the window's edges.
  int middle = 0, total = 0, edge = 0;
  int left = image.width(), right = -1;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      if (!Reddish(image.pixel(x, y))) continue;
      left = std::min(left, x), right = std::max(right, x);
      if (x == 0 || y == 0 || x == image.width() - 1 || y == image.height() - 1) ++edge;
    }
  for (int y = 120; y < 180; ++y)
    for (int x = 150; x < 250; ++x, ++total) middle += Reddish(image.pixel(x, y));
  EXPECT_EQ(edge, 0) << "the surface cut off at the window's edge";
  EXPECT_GT(middle * 2, total) << "the middle is the surface";
  EXPECT_GT(right - left, image.width() / 2);
  // A second visual leaves the camera where the first put it.
  const double r = View->r;
  auto* ball = Add<TSphere>();
  ball->SetPosition({30, 30, 0});
  ASSERT_TRUE(Frame());
  EXPECT_EQ(View->r, r);
}

// Orthographic, the camera distance is the view's half width: the fitted ball shows whole and larger than at the default.
TEST_F(ZglReadable, AnOrthographicViewFitsTheHalfWidth) {
  View->AutoFit = true;
  View->SetProjection(TProjection::Orthographic);
  View->SetShowAxes(false);
  auto* ball = Add<TSphere>();
  ball->SetRadius(5);
  ball->SetColor(0x0000FF);
  const QImage image = Shot(400, 300);
  EXPECT_NEAR(View->r, View->Fit().Radius * 4 / 3, 1e-3);
  int left = image.width(), right = -1, edge = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (Reddish(image.pixel(x, y))) {
        left = std::min(left, x), right = std::max(right, x);
        edge += x == 0 || y == 0 || x == image.width() - 1 || y == image.height() - 1;
      }
  EXPECT_EQ(edge, 0);
  // 144 pixels wide here; at the default r of 25 it would be 80.
  EXPECT_GT(right - left, image.width() / 4);
}

// arrow((0, 0, 0), "to", (6, −6, 3)) as the first visual: a head of a tenth of the length or more, a shaft at least
// two pixels wide across its middle.
TEST_F(ZglReadable, AnArrowShowsItsHeadAndShaft) {
  View->AutoFit = true;
  View->SetShowAxes(false);
  View->SetMSAA(0);
  auto* a = Add<TArrow>();
  a->SetVector({6, -6, 3});
  a->SetColor(0x0000FF);
  const QImage image = Shot(400, 300);
  EXPECT_FLOAT_EQ(a->DrawnHeadSize(), 0.9f);
  const QPoint mid = PixelOf({1.5f, -1.5f, 0.75f});
  ASSERT_TRUE(image.rect().contains(mid));
  // Across the shaft both ways: a line of width w crosses a row and a column each on w pixels or more.
  int across = 0, down = 0;
  for (int d = -10; d <= 10; ++d) {
    across += Reddish(image.pixel(mid.x() + d, mid.y()));
    down += Reddish(image.pixel(mid.x(), mid.y() + d));
  }
  EXPECT_GE(std::min(across, down), 2) << "the shaft across its middle";
  // The head between a tenth and a fifth of the length, whatever was asked.
  const struct {
    float Length, Asked, Drawn;
  } heads[] = {{9, 0.2f, 0.9f}, {1, 0.2f, 0.2f}, {0.5f, 0.2f, 0.1f}, {10, 5, 2}};
  for (const auto& h : heads) {
    a->SetVector({0, 0, h.Length});
    a->SetHeadSize(h.Asked);
    EXPECT_FLOAT_EQ(a->DrawnHeadSize(), h.Drawn) << h.Length;
  }
}

// Points of a tiny size still draw markers a few pixels across.
TEST_F(ZglReadable, MarkersShowHoweverSmallTheirSize) {
  View->SetShowAxes(false);
  auto* p = Add<TSimpleScatterPlot>();
  p->SetDataAsDoubles({{0, 0, 0}, {4, 0, 0}});
  p->SetSize(0.001f);
  const QImage image = Shot(400, 300);
  int markers = 0;
  for (const TBlob& b : Blobs(image, Reddish)) {
    EXPECT_GE(b.Width(), 5);
    EXPECT_GE(b.Height(), 5);
    ++markers;
  }
  EXPECT_EQ(markers, 2);
}

// The typed extension decides the format, whatever type the dialog had chosen; a name without one takes the type.
TEST(ZglImageExport, TheTypedExtensionDecidesTheFormat) {
  TBitmap bitmap(3, 2, TPixelFormat::pf24bit);
  const std::string dir = ::testing::TempDir();
  const auto head = [](const std::string& AFile) {
    std::ifstream in(AFile, std::ios::binary);
    std::string bytes(4, '\0');
    in.read(bytes.data(), 4);
    return bytes;
  };
  const struct {
    const char* Name;
    int32_t Type;
    std::string Head;
  } cases[] = {{"a.png", 1, "\x89PNG"}, {"b.bmp", 2, "BM"}, {"c.JPG", 1, "\xFF\xD8\xFF"}, {"d", 2, "\x89PNG"}};
  for (const auto& c : cases) {
    const std::string file = dir + c.Name;
    HeadlessSaveDialog().SetReply(true, Utf8ToUtf16(file), c.Type);
    SaveImageWithDialog(bitmap, nullptr);
    EXPECT_EQ(head(file).substr(0, c.Head.size()), c.Head) << c.Name;
  }
  HeadlessSaveDialog().SetReply(false);
}

}  // namespace
