// The host's conversions, navigation, repaint coalescing and commands.
#include <gtest/gtest.h>

#include <cmath>

#include "OptionsService.h"
#include "View2D.h"
#include "Vis2DTestSupport.h"

namespace {

// Runs a headless diagram host through coordinate conversion, panning, resizing, repainting and
// numbered commands. The expected numbers rest on the starting view, −10 to 10 on both axes, and
// on a canvas measured in DIPs with y running down. The tests move time on with Advance, so glides
// and deferred repaints can be checked to the millisecond.
TEST(Vis2DModelHost, ConversionsAt96And144PixelsPerInch) {
  // 400×300 pixels at 96 PPI and 600×450 at 144 PPI are the same 400×300 DIPs.
  for (const auto& [w, h, ppi] : {std::tuple{400, 300, 96}, std::tuple{600, 450, 144}}) {
    THeadlessDiagramHost host(w, h, ppi);
    EXPECT_EQ(host.CanvasRect(), (TRect{0, 0, 400, 300}));
    EXPECT_EQ(host.SpaceToCanvas(TPointD(0, 0)), TPointD(200, 150));
    EXPECT_EQ(host.SpaceToCanvas(TPointD(10, 10)), TPointD(400, 0));
    // The last two arguments shift the result in DIPs: the corner (−10, −10) lands on (0, 300),
    // and (3, −4) moves it to (3, 296).
    EXPECT_EQ(host.SpaceToCanvas(-10, -10, 3, -4), TPointD(3, 296));
    EXPECT_EQ(host.SpaceToCanvas(TPointD(0, 0), 0.5, -0.25), TPointD(200.5, 149.75));
    EXPECT_EQ(host.CanvasToSpace(TPointD(100, 75)), TPointD(-5, 5));
    EXPECT_EQ(host.SpaceToCanvas(TRectD(-10, -10, 0, 10), true), TRectD(0, 0, 200, 300));
    // With false the corners keep their order, so the flipped y axis leaves top at 300 and bottom
    // at 0; true sorts them.
    EXPECT_EQ(host.SpaceToCanvas(TRectD(-10, -10, 0, 10), false), TRectD(0, 300, 200, 0));
  }
  THeadlessDiagramHost host(601, 450, 144);
  EXPECT_EQ(host.CanvasRect().Right, 400);  // 601·96 div 144
  EXPECT_EQ(host.PixelsToDips(TPoint{144, -72}), TPointD(96, -48));
  EXPECT_EQ(host.PixelsToDips(TRect{0, 3, 6, 9}), TRectD(0, 2, 4, 6));
  // DIPs 1 and 3 are 1.5 and 4.5 pixels: ties go to even.
  EXPECT_EQ(host.DipsToPixels(TPointD(1, 3)), (TPoint{2, 4}));
  // At 1.5 pixels a DIP, −1.5 and −4.5 are ties that become −2 and −4, while 1e300 is clamped to
  // the largest 32-bit integer.
  EXPECT_EQ(host.DipsToPixels(TRectD(-1, -3, 2, 1e300)), (TRect{-2, -4, 3, 2147483647}));
}

TEST(Vis2DModelHost, ZeroSizeOrSpanGivesTheOrigin) {
  THeadlessDiagramHost empty(0, 300);
  // One zero dimension is enough to zero both coordinates, although the height of 300 alone would
  // allow a y.
  EXPECT_EQ(empty.CanvasToSpace(TPointD(10, 10)), TPointD(0, 0));
  THeadlessDiagramHost flat(400, 0);
  EXPECT_EQ(flat.CanvasToSpace(TPointD(10, 10)), TPointD(0, 0));
  THeadlessDiagramHost host;
  host.View().SetX(5, 5);
  EXPECT_EQ(host.SpaceToCanvas(TPointD(1, 1)), TPointD(0, 0));
  // A reversed range is treated like an empty one.
  host.View().SetX(5, 4);
  EXPECT_EQ(host.SpaceToCanvas(TPointD(1, 1)), TPointD(0, 0));
}

TEST(Vis2DModelHost, SinglePrecisionCanvasPoints) {
  THeadlessDiagramHost host;
  TPointF p{-1, -1};
  EXPECT_TRUE(host.TrySpaceToD2d1(TPointD(5, 5), p));
  EXPECT_EQ(p, (TPointF{300, 75}));
  EXPECT_FALSE(host.TrySpaceToD2d1(TPointD(1e300, 0), p));
  EXPECT_FALSE(host.TrySpaceToD2d1(TPointD(0, std::nan("")), p));
  // Both failed calls left the earlier result in place.
  EXPECT_EQ(p, (TPointF{300, 75}));
}

TEST(Vis2DModelHost, TranslateAndAutoNormalize) {
  THeadlessDiagramHost host(400, 200);
  host.Translate(1, -2);
  EXPECT_EQ(host.View().XMin(), -9);
  EXPECT_EQ(host.View().YMax(), 8);
  EXPECT_EQ(host.xmin(), -9);  // the cached bounds follow the view
  host.SetAutoNormalize(true);  // normalises x at once: one unit as long as on y
  // The y axis shows 20 units on 200 DIPs, 0.1 a DIP, so 400 DIPs of width need 40 units.
  EXPECT_DOUBLE_EQ(host.View().XSpan(), 40);
  host.SetSize(200, 200);
  EXPECT_DOUBLE_EQ(host.View().XSpan(), 20);
  host.ExecCommand(14);
  EXPECT_FALSE(host.AutoNormalize());
  host.SetSize(400, 200);
  EXPECT_DOUBLE_EQ(host.View().XSpan(), 20);
  host.ExecCommand(13);
  // Command 13 keeps x and adapts y: 20 units on 400 DIPs is 0.05 a DIP, times 200 is 10.
  EXPECT_DOUBLE_EQ(host.View().YSpan(), 10);
}

TEST(Vis2DModelHost, BackgroundPaintingDefersRepaintsToTheTimer) {
  THeadlessDiagramHost host;
  host.InvalidateCount = 0;
  host.Advance(50);  // the timer's first tick after creation repaints once
  EXPECT_EQ(host.InvalidateCount, 1);
  host.Advance(500);
  host.Translate(1, 0);
  EXPECT_EQ(host.InvalidateCount, 2);
  host.BeginBackgroundPaint();
  host.Translate(1, 0);
  host.Translate(1, 0);
  host.EndBackgroundPaint();
  // Ending the background paint repaints nothing itself; both moves wait for the next 50 ms tick
  // and share one repaint.
  EXPECT_EQ(host.InvalidateCount, 2);
  host.Advance(49);
  EXPECT_EQ(host.InvalidateCount, 2);
  host.Advance(1);
  host.Advance(500);
  EXPECT_EQ(host.InvalidateCount, 3);
}

TEST(Vis2DModelHost, Commands) {
  THeadlessDiagramHost host;
  // The service outlives a single test, so requests left by others must go before counting.
  HeadlessOptionsService().Requests.clear();
  host.ExecCommand(10);
  ASSERT_EQ(HeadlessOptionsService().Requests.size(), 1u);
  EXPECT_EQ(HeadlessOptionsService().Requests[0].Drawable, &host.Diagram());
  EXPECT_EQ(HeadlessOptionsService().Requests[0].FrameClass, u"TVisCtlOptionsFrm");
  host.Translate(4, 4);
  host.ExecCommand(11);  // glides to the origin
  host.Advance(1000);
  EXPECT_NEAR(host.View().CenterPoint().X, 0, 1e-12);
  EXPECT_TRUE(host.CursorMoves.empty());
  host.ExecCommand(15);
  host.ExecCommand(16);
  host.ExecCommand(17);
  // Command 17 is not passed on to the GUI, unlike 15 and 16.
  EXPECT_EQ(host.GuiCommands, (std::vector<int32_t>{15, 16}));
}

}  // namespace
