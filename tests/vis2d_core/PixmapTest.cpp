// Pixmaps and heat maps: the cached device bitmap, orientation on the canvas and in SVG, the moving keys, the
// frame, and the Base64 lines of the embedded PNG.
#include <gtest/gtest.h>

#include "DrawableConverters.h"
#include "Pixmap.h"
#include "QBImageCodecs.h"
#include "QBNumberValues.h"
#include "QBPixmapValues.h"
#include "QBVectorValues.h"
#include "SVGTypes.h"
#include "View2D.h"
#include "Vis2DTestSupport.h"

namespace {

// 4 × 2, the first row red and the second blue (BGRA bytes).
TBitmap RedOverBlue() {
  TBitmap b(4, 2);
  for (int32_t y = 0; y < 2; ++y)
    for (int32_t x = 0; x < 4; ++x) {
      uint8_t* p = b.ScanLine(y) + 4 * x;
      p[0] = y == 1 ? 255 : 0;
      p[2] = y == 0 ? 255 : 0;
      p[3] = 255;
    }
  return b;
}

std::string Decode64(const std::string& S) {
  const std::string digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string r;
  uint32_t v = 0;
  int bits = 0;
  for (char c : S) {
    const size_t d = digits.find(c);
    if (d == std::string::npos) continue;
    v = v << 6 | static_cast<uint32_t>(d);
    if ((bits += 6) >= 8) r += static_cast<char>(v >> (bits -= 8) & 0xFF);
  }
  return r;
}

class Vis2DPlotPixmap : public ::testing::Test {
 protected:
  // 400×300 DIPs over the default view (−10, 10)²: 20 DIPs a unit across, 15 up; (0, 0) at (200, 150).
  THeadlessDiagramHost Host{400, 300};
  THeatmap H{&Host, &Host.View()};
  TRectD Moved(TRectD AStart, const char16_t* AKey, TQBObjectPtr AValue) {
    TPixmap p(&Host, &Host.View());
    p.SetRect(AStart);
    p.Configure(Settings().Add(AKey, std::move(AValue)));
    return p.Rect();
  }
  static TQBObjectPtr Real(double X) { return std::make_unique<TQuorbexRealNumber>(X); }
};

TEST_F(Vis2DPlotPixmap, Defaults) {
  TPixmap p(&Host, &Host.View());
  EXPECT_EQ(p.Name(), u"Pixmap");
  EXPECT_EQ(p.Style().Name(), u"Pixmap");
  EXPECT_TRUE(p.BehindAxes());
  EXPECT_EQ(p.Style().BorderWidth(), 0);
  EXPECT_EQ(H.Name(), u"Heatmap");
  EXPECT_EQ(H.Style().Name(), u"Heatmap");
}

TEST_F(Vis2DPlotPixmap, WithoutBitmapNothing) {
  H.SetRect({0, 2, 4, 0});
  EXPECT_TRUE(DrawnCalls(Host, H).empty());
  EXPECT_EQ(SvgOfObject(H, 400, 300).find("<image"), std::string::npos);
}

TEST_F(Vis2DPlotPixmap, DeviceBitmapIsCached) {
  int changes = 0;
  H.OnChange = [&](void*) { ++changes; };
  H.SetRect({0, 2, 4, 0});
  H.SetBitmap(RedOverBlue());
  EXPECT_EQ(changes, 1);  // the rectangle's; the bitmap alone fires nothing
  // The first row along y = 2 at the top.
  EXPECT_EQ(DrawnCalls(Host, H),
            (std::vector<std::string>{"CreateDeviceBitmap 4x2", "DrawBitmap 4x2 200,120 280,150 opacity 1"}));
  EXPECT_EQ(DrawnCalls(Host, H), (std::vector<std::string>{"DrawBitmap 4x2 200,120 280,150 opacity 1"}));
  H.ReleaseDeviceResources();
  EXPECT_EQ(DrawnCalls(Host, H).front(), "CreateDeviceBitmap 4x2");
  H.SetBitmap(TBitmap(1, 1));
  EXPECT_EQ(DrawnCalls(Host, H).front(), "CreateDeviceBitmap 1x1");
}

TEST_F(Vis2DPlotPixmap, SvgImageKeepsOrientation) {
  H.SetRect({0, 2, 4, 0});
  H.Configure(Settings().Add(u"pixmap", std::make_unique<TQuorbexPixmap>(TQBPixmap(RedOverBlue()))));
  ASSERT_TRUE(H.HasBitmap());
  const std::string svg = SvgOfObject(H, 400, 300);
  const std::string head = "<image x=\"200\" y=\"120\" width=\"80\" height=\"30\" xlink:href=\"data:image/png;base64,";
  const size_t at = svg.find(head);
  ASSERT_NE(at, std::string::npos) << svg;
  const size_t end = svg.find('"', at + head.size());
  const std::string tail = "\" preserveAspectRatio=\"none\" opacity=\"1\" />";
  EXPECT_EQ(svg.substr(end, tail.size()), tail);
  const TBitmap png = DecodeImage(Decode64(svg.substr(at + head.size(), end - at - head.size())));
  ASSERT_EQ(png.Width(), 4);
  ASSERT_EQ(png.Height(), 2);
  EXPECT_EQ(png.ScanLine(0)[2], 255);  // red on top
  EXPECT_EQ(png.ScanLine(1)[0], 255);  // blue below
  EXPECT_EQ(svg.find("image-frame"), std::string::npos);
  // A rectangle with Top below Bottom gives the same non-negative height.
  H.SetRect({0, 0, 4, 2});
  EXPECT_NE(SvgOfObject(H, 400, 300).find("<image x=\"200\" y=\"120\" width=\"80\" height=\"30\""), std::string::npos);
}

TEST_F(Vis2DPlotPixmap, MovingKeysKeepTheSignedSize) {
  struct TCase {
    TRectD Start;
    const char16_t* Key;
    double Value;
    TRectD Expected;
  };
  const std::vector<TCase> cases = {
      {{0, 0, 2, 3}, u"y", 5, {0, 5, 2, 8}},
      {{0, 3, 2, 0}, u"y", 5, {0, 5, 2, 2}},  // a heat map keeps its height
      {{1, 3, 2, 0}, u"x", 5, {5, 3, 6, 0}},
      {{1, 3, 2, 0}, u"width", 4, {1, 3, 5, 0}},
      {{1, 3, 2, 0}, u"height", 4, {1, 3, 2, 7}},
  };
  for (const TCase& c : cases) {
    const TRectD r = Moved(c.Start, c.Key, Real(c.Value));
    EXPECT_EQ((std::vector<double>{r.Left, r.Top, r.Right, r.Bottom}),
              (std::vector<double>{c.Expected.Left, c.Expected.Top, c.Expected.Right, c.Expected.Bottom}))
        << Utf16ToUtf8(c.Key);
  }
  const TRectD p = Moved({0, 2, 4, 0}, u"position", std::make_unique<TQuorbexRealVector>(TRealVector({1, 5})));
  EXPECT_EQ((std::vector<double>{p.Left, p.Top, p.Right, p.Bottom}), (std::vector<double>{1, 5, 5, 3}));
  const TRectD q = Moved({0, 2, 4, 0}, u"position", std::make_unique<TQuorbexRealVector>(TRealVector({1, 5, 6})));
  EXPECT_EQ((std::vector<double>{q.Left, q.Top, q.Right, q.Bottom}), (std::vector<double>{0, 2, 4, 0}));
  EXPECT_THROW(Moved({}, u"pixmap", Real(1)), EInvalidCast);
}

TEST_F(Vis2DPlotPixmap, Frame) {
  H.SetRect({0, 2, 4, 0});
  H.SetBitmap(RedOverBlue());
  H.Configure(Settings()
                  .Add(u"linewidth", std::make_unique<TQuorbexInteger>(2))
                  .Add(u"fillopacity", Real(0.5)));
  const std::vector<std::string> calls = DrawnCalls(Host, H);
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[1], "DrawBitmap 4x2 200,120 280,150 opacity 0.5019608");
  EXPECT_EQ(calls[2], "Rectangle 200,120 280,150 pen #000000 2 brush clear");
  EXPECT_NE(SvgOfObject(H, 400, 300)
                .find("<rect x=\"200\" y=\"120\" width=\"80\" height=\"30\" class=\"image-frame\" fill=\"none\" "
                      "stroke=\"#000000\" stroke-width=\"2px\" />"),
            std::string::npos);
}

TEST(Vis2DPlotBase64, LinesOf76) {
  EXPECT_EQ(Utf16ToUtf8(Base64Lines("")), "");
  EXPECT_EQ(Utf16ToUtf8(Base64Lines("f")), "Zg==");
  EXPECT_EQ(Utf16ToUtf8(Base64Lines("fo")), "Zm8=");
  EXPECT_EQ(Utf16ToUtf8(Base64Lines("foobar")), "Zm9vYmFy");
  EXPECT_EQ(Base64Lines(std::string(57, 'a')).size(), 76u);  // exactly one line, no break after it
  const std::string two = Utf16ToUtf8(Base64Lines(std::string(58, '\xff')));
  EXPECT_EQ(two.substr(74), "//\r\n/w==");
}

}  // namespace
