// Drawables: the GUID registry, configuration, settings windows, references and the drawing helpers.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "Axes.h"
#include "DrawableConverters.h"
#include "DrawableList.h"
#include "GridLines.h"
#include "OptionsService.h"
#include "QBArray.h"
#include "QBColorValues.h"
#include "QBMatrixValues.h"
#include "QBTestSupport.h"
#include "QBVectorValues.h"
#include "View2D.h"
#include "Vis2DTestSupport.h"

namespace {

// Covers what drawables share: registration by GUID, configuration from key and value settings,
// settings windows, references, value converters, drawing helpers and the ordered list that owns
// them. A headless host stands in for the window; its canvas records each drawing call as text, so
// the tests compare strings instead of pixels. Two pieces of state reach beyond a test, the change
// hook and the options service, and the tests that replace them take them out again at the end.
TEST(Vis2DModelRegistry, FreedDrawablesAreNotFoundAndChangesAreSignalled) {
  THeadlessDiagramHost host;
  int signals = 0;
  // Installed after the host exists, so the host's own drawables are not counted. The hook refers
  // to a local counter and has to be removed before this test returns.
  VisObjectsChanged() = [&](void* Sender) {
    EXPECT_NE(Sender, nullptr);
    ++signals;
  };
  auto a = std::make_unique<TProbeDrawable>(host, u"a");
  auto b = std::make_unique<TProbeDrawable>(host, u"b");
  EXPECT_EQ(signals, 2);
  // A copy is needed, since the drawable is freed before its GUID is looked up again.
  const TGUID ga = a->GUID();
  EXPECT_NE(ga, TGUID());
  EXPECT_NE(ga, b->GUID());
  TDrawable* found = nullptr;
  ASSERT_TRUE(TDrawable::TryGetDrawableByGUID(ga, found));
  EXPECT_EQ(found, a.get());
  a.reset();
  EXPECT_EQ(signals, 3);
  // The pointer still holds the freed object's address; clearing it shows that a failed lookup
  // stores nothing.
  found = nullptr;
  EXPECT_FALSE(TDrawable::TryGetDrawableByGUID(ga, found));
  EXPECT_EQ(found, nullptr);
  VisObjectsChanged() = nullptr;
  b.reset();  // no hook: nothing is called
  EXPECT_EQ(signals, 3);
  EXPECT_EQ(TDrawable::Realm(), u"ℝ²");
  EXPECT_EQ(TVisObj::Realm(), u"");
  EXPECT_EQ(host.View().GetRealm(), u"ℝ²");
}

TEST(Vis2DModelConfigure, BaseKeys) {
  TRecordingHost host;
  TProbeDrawable d(host, u"d");
  // Keys are case-sensitive, so \"Title\" is skipped just like \"unknown\". Values are converted
  // leniently: the integer 42 becomes text, the real 480 becomes an integer, and \" TRUE \" counts
  // as true despite its spaces and capitals.
  d.Configure(Settings()
                  .Add(u"Title", NewString(u"ignored"))
                  .Add(u"title", NewInteger(42))
                  .Add(u"description", NewString(u"about"))
                  .Add(u"windowwidth", NewInteger(640))
                  .Add(u"windowheight", NewRealNumber(480))
                  .Add(u"detached", NewString(u" TRUE "))
                  .Add(u"autonormalize", NewInteger(1))
                  .Add(u"unknown", NewInteger(1)));
  EXPECT_EQ(d.Title(), u"42");
  EXPECT_EQ(d.Description(), u"about");
  EXPECT_EQ(host.Widths, (std::vector<int32_t>{640}));
  EXPECT_EQ(host.Heights, (std::vector<int32_t>{480}));
  EXPECT_EQ(host.Detached, (std::vector<bool>{true}));
  EXPECT_TRUE(host.AutoNormalize());
}

TEST(Vis2DModelConfigure, AFailingMemberStopsAfterTheEarlierOnesApplied) {
  TRecordingHost host;
  TProbeDrawable d(host, u"d");
  EXPECT_EQ(MessageText([&] {
              d.Configure(Settings()
                              .Add(u"title", NewString(u"first"))
                              .Add(u"windowwidth", NewRealNumber(3.5L))
                              .Add(u"description", NewString(u"never")));
            }),
            "Object cannot be represented as a 32-bit integer.");
  // Members are applied one by one in order without rollback: the title stays changed, 3.5 raises
  // the error, and the description is not reached.
  EXPECT_EQ(d.Title(), u"first");
  EXPECT_EQ(d.Description(), u"");
  EXPECT_TRUE(host.Widths.empty());
  EXPECT_EQ(MessageText([&] { d.Configure(Settings().Add(u"detached", NewString(u"yes"))); }),
            "String \"yes\" cannot be converted to a boolean.");
  // 2 to the 40th is an integer but lies outside 32 bits, so it gets the same message as a
  // fraction.
  EXPECT_EQ(MessageText([&] { d.Configure(Settings().Add(u"windowheight", NewInteger(1LL << 40))); }),
            "Object cannot be represented as a 32-bit integer.");
  // Red sits in the lowest byte: 1 gives FF, 0.5 gives 127.5 rounded to 80 hexadecimal, and blue 0
  // fills the top byte.
  EXPECT_EQ(ConfigColor(*NewColorRGB(TRGB(1, 0.5, 0))), 0x0080FFu);
  EXPECT_EQ(MessageText([&] { ConfigColor(*NewReference(TGUID())); }), "An object of type \"reference\" cannot be converted to a colour.");
}

TEST(Vis2DModelOptions, SettingsWindowOrMessage) {
  THeadlessDiagramHost host;
  THeadlessOptionsService& service = HeadlessOptionsService();
  // The service is shared between tests, so earlier entries have to be removed before counting.
  service.Requests.clear();
  service.Messages.clear();
  TProbeDrawable d(host, u"d");
  // A drawable without a settings frame shows a message instead of asking for a window.
  d.ShowOptionsForm(nullptr);
  EXPECT_EQ(service.Messages, (std::vector<String>{u"This object has no configurable properties."}));
  // Only the address matters: the parent is an opaque pointer handed through to the service.
  int parent = 0;
  host.View().ShowOptionsForm(&parent);
  ASSERT_EQ(service.Requests.size(), 1u);
  EXPECT_EQ(service.Requests[0].FrameClass, u"TVis2D_ViewSettingsFrm");
  EXPECT_EQ(service.Requests[0].Parent, &parent);
  // The count was 1 while the service ran and is back at 0 once the call has returned.
  EXPECT_EQ(service.Requests[0].DialogCount, 1);
  EXPECT_EQ(SettingsDialogCount, 0);

  // A service that fails still leaves the count as it was.
  struct TFailing : IDrawableOptionsService {
    void ShowOptionsFrame(const String&, TDrawable&, void*) override { throw Exception(u"no window"); }
    void ShowMessage(const String&) override {}
  } failing;
  // The service is installed by address and is a local here, so it must be taken out before the
  // scope ends.
  SetDrawableOptionsService(&failing);
  EXPECT_EQ(MessageText([&] { host.View().ShowOptionsForm(nullptr); }), "no window");
  SetDrawableOptionsService(nullptr);
  // The count has to drop during unwinding as well, or one failed window would leave it raised for
  // good.
  EXPECT_EQ(SettingsDialogCount, 0);
}

TEST(Vis2DModelReference, TheDiagramReferenceNamesAxesGridsViewAndObjects) {
  THeadlessDiagramHost host;
  const std::unique_ptr<TQuorbexReference> ref = host.Diagram().CreateReference();
  EXPECT_EQ(ref->GUID(), host.Diagram().GUID());
  // Sub-references are found by name and carry the GUIDs of the diagram's own parts, so each can
  // be resolved separately. A drawable without parts, such as the view, has none.
  const auto& subs = ref->Subrefs();
  ASSERT_EQ(subs.size(), 4u);
  EXPECT_EQ(subs.at(u"axes")->GUID(), host.Axes().GUID());
  EXPECT_EQ(subs.at(u"view")->GUID(), host.View().GUID());
  EXPECT_EQ(subs.at(u"grids")->GUID(), host.GridLines().GUID());
  EXPECT_EQ(subs.at(u"objects")->GUID(), host.ObjectMgr().GUID());
  EXPECT_EQ(host.View().CreateReference()->Subrefs().size(), 0u);
}

TEST(Vis2DModelConverters, PointLists) {
  // Each row is one point, so a matrix needs exactly two columns; the 2 × 3 matrix below is
  // refused, not transposed.
  TRealMatrix m32({{1, 2}, {3, 4}, {5, 6}});
  EXPECT_EQ(PointListFromValue(*NewRealMatrix(m32)), (std::vector<TPointD>{{1, 2}, {3, 4}, {5, 6}}));
  TRealMatrix m23({{1, 2, 3}, {4, 5, 6}});
  EXPECT_EQ(MessageText([&] { PointListFromValue(*NewRealMatrix(m23)); }), "Invalid 2D point list.");
  // The elements of an array may differ in form: here one is a real vector and the other a nested
  // array mixing an integer and a real.
  std::vector<TQBObjectPtr> pairs;
  pairs.push_back(NewRealVector(TRealVector{1, -1}));
  std::vector<TQBObjectPtr> inner;
  inner.push_back(NewInteger(7));
  inner.push_back(NewRealNumber(0.5L));
  pairs.push_back(std::make_unique<TQuorbexArray>(std::move(inner)));
  EXPECT_EQ(PointListFromValue(TQuorbexArray(std::move(pairs))), (std::vector<TPointD>{{1, -1}, {7, 0.5}}));
  // No elements means an empty list, not an error.
  EXPECT_TRUE(PointListFromValue(TQuorbexArray()).empty());
  std::vector<TQBObjectPtr> bad;
  bad.push_back(NewRealVector(TRealVector{1, 2, 3}));
  EXPECT_EQ(MessageText([&] { PointListFromValue(TQuorbexArray(std::move(bad))); }), "Invalid 2D point list.");
  std::vector<TQBObjectPtr> texts;
  // Two characters do not make a pair of numbers.
  texts.push_back(NewString(u"ab"));
  EXPECT_EQ(MessageText([&] { PointListFromValue(TQuorbexArray(std::move(texts))); }), "Invalid 2D point list.");
  // A flat vector of two numbers is not taken as a list with one point.
  EXPECT_EQ(MessageText([&] { PointListFromValue(*NewRealVector(TRealVector{1, 2})); }), "Invalid 2D point list.");
}

TEST(Vis2DModelConverters, AlignmentsAndAnchors) {
  EXPECT_EQ(StrToAlignment(u"center"), TAlignment::taCenter);
  EXPECT_EQ(StrToVerticalAlignment(u"bottom"), TVerticalAlignment::taAlignBottom);
  EXPECT_EQ(MessageText([] { StrToAlignment(u"middle"); }), "Invalid alignment: \"middle\".");
  // The horizontal and vertical names are separate sets, so \"left\" is no vertical alignment.
  EXPECT_EQ(MessageText([] { StrToVerticalAlignment(u"left"); }), "Invalid alignment: \"left\".");
  EXPECT_EQ(StrToAnchorPoint(u"center"), TAnchorPoint::apCenter);
  EXPECT_EQ(MessageText([] { StrToAnchorPoint(u"Center"); }), "Invalid anchor point.");
  // Every anchor from 0 to 8 must survive the trip to its name and back, otherwise saved settings
  // would change when read.
  for (int a = 0; a <= 8; ++a)
    EXPECT_EQ(StrToAnchorPoint(AnchorPointToStr(static_cast<TAnchorPoint>(a))), static_cast<TAnchorPoint>(a));
  // A value outside the enumeration gives an empty name here, while AnchorOffset throws for it.
  EXPECT_EQ(AnchorPointToStr(static_cast<TAnchorPoint>(9)), u"");
  // The rectangle is shifted until its anchor lies where its top-left corner was: the bottom-right
  // corner (10, 4) moves to (0, 0).
  EXPECT_EQ(AnchorOffset(TRectD(0, 0, 10, 4), TAnchorPoint::apBottomRight), TRectD(-10, -4, 0, 0));
  EXPECT_EQ(AnchorOffset(TRectD(0, 0, 10, 4), TAnchorPoint::apCenter), TRectD(-5, -2, 5, 2));
  // A negative width causes no horizontal shift; only y moves, by half of 4.
  EXPECT_EQ(AnchorOffset(TRectD(0, 0, -10, 4), TAnchorPoint::apRight), TRectD(0, -2, -10, 2));
  // Integer halves are truncated, 5 to 2 and 3 to 1, and the size stays 5 × 3.
  EXPECT_EQ(AnchorOffset(TRect{0, 0, 5, 3}, TAnchorPoint::apCenter), (TRect{-2, -1, 3, 2}));
  EXPECT_EQ(AnchorOffset(TRect{0, 0, 5, 3}, TAnchorPoint::apTopLeft), (TRect{0, 0, 5, 3}));
  EXPECT_EQ(MessageText([] { AnchorOffset(TRect{}, static_cast<TAnchorPoint>(9)); }), "Invalid anchor point.");
}

// Members are built in this order and destroyed in reverse, so the drawable and the reference to
// the recorded calls never outlive the host they depend on. Each test gets a fresh set.
struct Vis2DModelDrawing : ::testing::Test {
  THeadlessDiagramHost Host;
  TProbeDrawable D{Host, u"d"};
  std::vector<String>& Calls = Host.RecordingCanvas().Calls;
};

TEST_F(Vis2DModelDrawing, LinesAndTextOnlyWhereIntegerCoordinatesExist) {
  D.DrawLine({0.5, 1.5}, {2.5, -3});
  D.DrawLine({0, 0}, {3e9, 0});
  D.TextOutAt(u"x", 2.5, 3.5);
  D.TextOutAt(u"y", 3e9, 0);
  // Ties go to the even neighbour, so (0.5, 1.5) becomes (0, 2) and (2.5, 3.5) becomes (2, 4). A
  // coordinate of 3e9 doesn't fit 32 bits and drops the whole call, leaving two entries.
  EXPECT_EQ(Calls, (std::vector<String>{u"Line 0,2 2,-3 pen #000000 1",
                                        u"TextOut 2,4 \"x\" font Sans Serif 9 #000000 brush #FFFFFF 255"}));
}

TEST_F(Vis2DModelDrawing, RotatedRectanglesResetTheTransform) {
  D.DrawRotatedRectangle(TRectD(10, 20, 30, 40), std::numbers::pi / 2);
  ASSERT_EQ(Calls.size(), 3u);
  EXPECT_EQ(Calls[0].substr(0, 10), u"Transform ");
  EXPECT_EQ(Calls[1].substr(0, 22), u"Rectangle 10,20 30,40 ");
  // The transform belongs to the canvas, so without this reset everything drawn later would be
  // turned too.
  EXPECT_EQ(Calls[2], u"Transform identity");
  // A rotation of −90 degrees (counter-clockwise on the screen) about the top-left corner.
  TMatrix2D m = TMatrix2D::Rotation(-90, {10, 20});
  // Rotation takes degrees where the drawing helper takes radians. The point lies 20 to the right
  // of the centre and ends 20 above it, at (10, 0).
  const TPointF p = m.Apply({30, 20});
  EXPECT_NEAR(p.X, 10, 1e-4);
  EXPECT_NEAR(p.Y, 0, 1e-4);
  Calls.clear();
  D.DrawRotatedRectangle(TRectD(0, 0, 3e9, 1), 1);
  // The range is checked before the transform is set, so a rectangle that can't be drawn leaves no
  // trace on the canvas.
  EXPECT_TRUE(Calls.empty());
}

TEST_F(Vis2DModelDrawing, LineEndMarkers) {
  D.DrawLineEndMarker(TLineEndMarker::lemNone, true, {0, 0}, 1, 1, 0);
  // The marker's position doesn't fit single precision, so nothing is drawn.
  D.DrawLineEndMarker(TLineEndMarker::lemSolidArrow, true, {1e300, 0}, 1, 1, 0);
  EXPECT_TRUE(Calls.empty());
  // A line running up on the screen (angle −π/2): the triangle's tip on the end, its base below it.
  D.DrawLineEndMarker(TLineEndMarker::lemSolidArrow, true, {0, 0}, 1, 1, -std::numbers::pi / 2);
  D.DrawLineEndMarker(TLineEndMarker::lemSolidArrow, false, {0, 0}, 1, 1, -std::numbers::pi / 2);
  D.DrawLineEndMarker(TLineEndMarker::lemLineArrow, true, {0, 0}, 2, 2, 0);
  D.DrawLineEndMarker(TLineEndMarker::lemDisk, true, {0, 0}, 1, 2, std::numbers::pi / 2);
  ASSERT_EQ(Calls.size(), 4u);
  // The origin is (200, 150) on the canvas. The base lies 4.75 · √2 = 6.71751 below the tip and
  // reaches half of that, 3.35876, to either side.
  EXPECT_EQ(Calls[0], u"FillPath [filled M203.35876,156.71751 L200,150 L196.64124,156.71751 Z] brush #FFFFFF 255");
  // An unfilled triangle uses the pen instead of the brush, although its figure is still recorded
  // as a filled one.
  EXPECT_EQ(Calls[1].substr(0, 18), u"DrawPath [filled M");
  // Open kinds are outlined even when filled is asked for: the line arrow points right (angle 0).
  EXPECT_EQ(Calls[2], u"DrawPath [hollow M190.5,157.125 L200,150 L190.5,142.875] pen #000000 1");
  // The disk is two half arcs starting at its left end, 200 − 2.375. The factors 1 and 2 give the
  // radii 2.375 and 4.75.
  EXPECT_EQ(Calls[3], u"FillPath [filled M197.625,150 A2.375,4.75 0 small cw 202.375,150 A2.375,4.75 0 small cw "
                      u"197.625,150 Z] brush #FFFFFF 255");
}

TEST(Vis2DModelList, OrderLayersAndVisibility) {
  THeadlessDiagramHost host;
  TDrawableList& list = host.ObjectMgr();
  int changes = 0;
  // The host's own handler is kept and called from the new one, otherwise the host would no longer
  // hear of changes.
  TNotifyEvent inner = list.OnChange;
  list.OnChange = [&](void* Sender) {
    ++changes;
    inner(Sender);
  };
  // The host takes ownership below; these plain pointers are only for naming the objects and end
  // with their removal.
  auto* a = new TProbeDrawable(host, u"a");
  auto* b = new TProbeDrawable(host, u"b", true);
  auto* c = new TProbeDrawable(host, u"c");
  host.AddObject(std::unique_ptr<TDrawable>(a));
  host.AddObject(std::unique_ptr<TDrawable>(b));
  host.AddObject(std::unique_ptr<TDrawable>(c));
  // Adding null is ignored: neither the count nor the number of signals changes.
  host.AddObject(nullptr);
  EXPECT_EQ(changes, 3);
  EXPECT_EQ(host.ObjectCount(), 3);
  // Moving past either end throws before anything is changed, so no signal is sent.
  EXPECT_THROW(list.MoveUp(a), EArgumentOutOfRangeException);
  EXPECT_THROW(list.MoveDown(c), EArgumentOutOfRangeException);
  EXPECT_THROW(list.GetItem(3), EArgumentOutOfRangeException);
  EXPECT_EQ(changes, 3);
  list.MoveDown(a);  // b a c
  list.MoveUp(c);    // b c a
  EXPECT_EQ(list.GetItem(1), c);
  a->SetVisible(false);
  // The axes reduced to the x axis's line.
  host.Axes().Y().SetVisible(false);
  host.Axes().X().SetTicksVisible(false);
  host.Axes().X().SetNumbersVisible(false);
  host.Paint();
  auto& calls = host.RecordingCanvas().Calls;
  // Clearing, \"b\" behind the axes, the axis line and \"c\" in front make four calls; the hidden
  // \"a\" adds none.
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_EQ(calls[0], u"Clear #FFFFFF");  // the window colour
  EXPECT_EQ(calls[1].substr(0, 12), u"TextOut 0,0 ");
  EXPECT_NE(calls[1].find(u"\"b\""), String::npos);  // behind the axes first
  EXPECT_EQ(calls[2], u"Line 0,150 400,150 pen #000000 2");
  EXPECT_NE(calls[3].find(u"\"c\""), String::npos);
  TSVGBuilder svg;
  list.WriteSVG(svg);  // b and c, each in its group; a is invisible
  // The layer call writes only the objects behind the axes, so \"b\" appears a second time after
  // \"b\" and \"c\".
  list.WriteSVGLayer(svg, true);
  const String doc = svg.AsXML();
  EXPECT_EQ(doc.find(u"<text>a</text>"), String::npos);
  EXPECT_NE(doc.find(u"<g>\r\n<text>b</text>\r\n</g>\r\n<g>\r\n<text>c</text>\r\n</g>\r\n<g>\r\n<text>b</text>\r\n</g>\r\n</svg>"),
            String::npos);
  // Read before the removal, which frees the object.
  const TGUID gc = c->GUID();
  host.RemoveObject(c);
  TDrawable* found;
  EXPECT_FALSE(TDrawable::TryGetDrawableByGUID(gc, found));
  list.SetItem(0, std::make_unique<TProbeDrawable>(host, u"d"));
  EXPECT_EQ(list.GetItem(0)->Name(), u"d");
  host.ClearDiagram();
  EXPECT_EQ(host.ObjectCount(), 0);
  // One signal each for three additions, two moves, the removal, the replacement and the clearing.
  EXPECT_EQ(changes, 8);
}

}  // namespace
