// Surface drawables, space curves and scatter plots in a shown 3D view: shared stock meshes and their lifetime,
// curve-only rebuilds, the keys, data and functions replacing each other, the closed circle, line widths, the
// advanced plot's colours and sizes, and what a size change leaves alone.
#include <gtest/gtest.h>

#include <QOpenGLFunctions_3_3_Core>

#include <cmath>
#include <numbers>

#include "Axes3D.h"
#include "Curves.h"
#include "QBNumberValues.h"
#include "QBStructValues.h"
#include "QBTestSupport.h"
#include "QBVectorValues.h"
#include "ScatterPlots.h"
#include "Surfaces.h"
#include "VisCtl3D.h"
#include "ZglTestSupport.h"

namespace {

using ZglSurface = ZglSceneObjects;
using ZglCurve = ZglSceneObjects;
using ZglScatter = ZglSceneObjects;

TEST_F(ZglSurface, StockMeshesAreSharedAndOutliveTheirObjects) {
  auto* a = Add<TSphere>();
  auto* b = Add<TEllipsoid>();
  auto* c1 = Add<TCone>();
  auto* c2 = Add<TCone>();
  ASSERT_TRUE(Frame());
  ASSERT_NE(a->VertexBuffer(), 0u);
  EXPECT_EQ(a->VertexBuffer(), b->VertexBuffer());
  EXPECT_NE(c1->VertexBuffer(), c2->VertexBuffer());
  EXPECT_EQ(View->Context()->StockSurfaces.at(1).IndexCount, 393216);
  const uint32_t shared = b->VertexBuffer();
  View->RemoveObject(a);
  ASSERT_TRUE(Frame());
  EXPECT_TRUE(GL().glIsBuffer(shared));
  View->RemoveObject(c1);
  EXPECT_TRUE(GL().glIsBuffer(c2->VertexBuffer()));
}

// Stock shapes draw the sub-grid their size on the screen asks for, kept with the shared mesh: the axes' thin rods
// a few dozen triangles each, a tiny ball a few dozen, a ball filling the view the full grid; custom surfaces keep
// their own grid whatever their size.
TEST_F(ZglSurface, StockShapesDrawTheTrianglesTheirSizeOnTheScreenNeeds) {
  View->AutoFit = false;
  View->resize(400, 300);
  auto* small = Add<TSphere>();
  small->SetAxisLengths({0.05f, 0.05f, 0.05f});
  auto* large = Add<TSphere>();
  large->SetAxisLengths({15, 15, 15});
  auto* custom = Add<TCustomSurface>();
  custom->Nx = custom->Ny = 2;
  custom->SetDomain({0, 1, 0, 1});
  custom->SetData(std::make_shared<std::vector<zglv>>(std::vector<zglv>{{0, 0, 0}, {0.01f, 0, 0}, {0, 0.01f, 0}, {0.01f, 0.01f, 0}}));
  ASSERT_TRUE(Frame());
  ASSERT_GT(View->ViewportHeight(), 0);
  EXPECT_LE(small->DrawnIndexCount(), 64 * 3);
  EXPECT_EQ(large->DrawnIndexCount(), 393216);
  EXPECT_EQ(custom->DrawnIndexCount(), 6);
  const auto& axes = static_cast<const zgl::TAxes&>(*View->Axes());
  for (const zgl::TAxis* a : {&axes.X(), &axes.Y(), &axes.Z()}) {
    EXPECT_EQ(a->Cylinder()->DrawSteps().V, 256) << "one segment along the rod";
    EXPECT_LE(a->Cylinder()->DrawnIndexCount(), 32 * 6) << "a few segments round it";
  }
  const TStockSurfaceData& mesh = View->Context()->StockSurfaces.at(1);
  EXPECT_FALSE(mesh.Levels.empty());
  for (const auto& [steps, level] : mesh.Levels) EXPECT_TRUE(GL().glIsBuffer(level.first));
}

TEST_F(ZglSurface, CurveCountsRebuildOnlyTheCurves) {
  auto* s = Add<TSphere>();
  ASSERT_TRUE(Frame());
  const uint32_t vertices = s->VertexBuffer();
  EXPECT_EQ(s->CurveIndexCount(), 2 * 65 * 256 * 2);
  s->SetParamCurveCounts({10, 10});
  // Ten curves each way (every 26th index), 256 segments of two indices each.
  EXPECT_EQ(s->CurveIndexCount(), 2 * 10 * 256 * 2);
  EXPECT_EQ(s->VertexBuffer(), vertices);
  s->SetParamCurveCounts({0, 0});
  EXPECT_EQ(s->CurveIndexCount(), 2 * 65 * 256 * 2);
  // Nothing shown: the program stays the last one.
  s->SetShowSurface(false);
  EXPECT_EQ(s->DefaultProgram(), u"uclight");
  s->SetShowParameterCurves(true);
  EXPECT_EQ(s->DefaultProgram(), u"ucdef");
}

TEST_F(ZglSurface, KeysAndTheDataOfCustomSurfaces) {
  auto* cyl = Add<TCylinder>();
  cyl->SetScale({1, 1, 3});
  cyl->Configure(TStructure().Add(u"radius", std::make_unique<TQuorbexRealNumber>(2)));
  EXPECT_EQ(cyl->Scale(), zglv(2, 2, 3));
  cyl->Configure(TStructure().Add(u"parametercurvecounts", std::make_unique<TQuorbexRealVector>(TRealVector{10.5L, 3})));
  EXPECT_EQ(cyl->ParamCurveCounts(), TParamCurveFamilySize(10, 3));
  EXPECT_EQ(MessageText([&] {
              cyl->Configure(TStructure().Add(u"parametercurvecounts", std::make_unique<TQuorbexRealVector>(TRealVector{1, 2, 3})));
            }),
            "Vector must be two-dimensional.");

  auto* custom = Add<TCustomSurface>();
  custom->SetSurfaceFunction([](double u, double v) { return zglv(float(u), float(v), 0); });
  custom->SetData(std::make_shared<std::vector<zglv>>(4));
  EXPECT_FALSE(custom->SurfaceFunction());
  custom->SetSurfaceFunction([](double u, double v) { return zglv(float(u), float(v), 0); });
  EXPECT_FALSE(custom->Data());
  // Data of the wrong length fails at its set-up; the object is hidden and the scene goes on.
  custom->SetData(std::make_shared<std::vector<zglv>>(3, zglv()));
  custom->Nx = custom->Ny = 2;
  custom->SetDomain(TRectDom::Create(0, 1, 0, 1));
  ASSERT_TRUE(Frame());
  EXPECT_FALSE(custom->Visible());
  EXPECT_TRUE(cyl->Visible());

  // A coloured surface from a position function alone is black.
  TCustomColoredSurface coloured(View.get());
  coloured.SetDomain(TRectDom::Create(0, 1, 0, 1));
  coloured.SetSurfaceFunction([](double u, double v) { return zglv(float(u), float(v), 0); });
  std::vector<GLfloat9> v;
  std::vector<uint32_t> i, c;
  CustomColoredSurfProc(v, i, c, 3, 3, 1, 1, false, &coloured);
  ASSERT_EQ(v.size(), 9u);
  for (const GLfloat9& p : v) EXPECT_EQ(p[3] + p[4] + p[5], 0);
  // Another class of object gets nothing.
  CustomColoredSurfProc(v, i, c, 3, 3, 1, 1, false, cyl);
  EXPECT_TRUE(v.empty());
}

TEST_F(ZglCurve, TheCircleClosesAndLineWidthOneLeavesGLAlone) {
  // The grids of the axes draw at their own line width.
  View->SetShowAxes(false);
  auto* circle = Add<TCurve3D>();
  circle->SetCurveFunction([](double t) { return zglv(float(std::cos(t)), float(std::sin(t)), 0); });
  circle->SetDomain(TInterval::Create(0, 2 * std::numbers::pi));
  const auto v = circle->Vertices();
  ASSERT_EQ(v.size(), 1000u);
  EXPECT_NEAR(v.back().x, 1, 1e-6);
  EXPECT_NEAR(v.back().y, 0, 1e-6);
  auto* empty = Add<TCurve3D>();
  empty->SetCurveFunction([](double t) { return zglv(float(t), 0, 0); });
  empty->SetDomain(TInterval::Create(1, 1));
  ASSERT_TRUE(Frame());
  EXPECT_EQ(empty->Count(), 0);
  EXPECT_EQ(circle->Count(), 1000);
  // Width 1: GL's line width is left as it was; another width is set and put back to 1.
  circle->SetLineWidth(1);
  empty->SetLineWidth(1);
  GL().glLineWidth(2);
  ASSERT_TRUE(Frame());
  float width = 0;
  GL().glGetFloatv(GL_LINE_WIDTH, &width);
  EXPECT_EQ(width, 2);
  circle->SetLineWidth(3);
  ASSERT_TRUE(Frame());
  GL().glGetFloatv(GL_LINE_WIDTH, &width);
  EXPECT_EQ(width, 1);
  // A function after data replaces it.
  circle->SetData(std::make_shared<std::vector<zglv>>(2));
  EXPECT_FALSE(circle->CurveFunction());
  auto* coloured = Add<TColoredCurve3D>();
  coloured->SetCurveFunction([](double t) { return zglv(float(t), 0, 0); });
  coloured->SetDomain(TInterval::Create(0, 1));
  EXPECT_EQ(coloured->Vertices().front().c, zglv(0, 0, 0));
}

class TCountingAdvScatterPlot : public TAdvScatterPlot {
 public:
  using TAdvScatterPlot::TAdvScatterPlot;
  int Setups = 0;
  void Setup() override {
    ++Setups;
    TAdvScatterPlot::Setup();
  }
};

TEST_F(ZglScatter, AdvancedDataAndWhatASizeChangeLeavesAlone) {
  auto* p = static_cast<TCountingAdvScatterPlot*>(View->AddObject(std::make_unique<TCountingAdvScatterPlot>(View.get())));
  p->SetDataAsDoubles({0, 0, 0, 16711680, 1, 4, 0, 0, 255, 0, 9});
  ASSERT_EQ(p->Data()->size(), 2u);
  const GLfloat7& red = (*p->Data())[0];
  const GLfloat7& blue = (*p->Data())[1];
  EXPECT_EQ(zglv(red[3], red[4], red[5]), zglv(1, 0, 0));
  EXPECT_EQ(zglv(blue[3], blue[4], blue[5]), zglv(0, 0, 1));
  EXPECT_EQ(blue[6], 0);
  p->SetDataAsDoubles({0, 0, 0, NAN, 1, 0, 0, 0, 1e12, 1});
  EXPECT_EQ((*p->Data())[0][3] + (*p->Data())[0][4] + (*p->Data())[0][5], 0);
  EXPECT_EQ((*p->Data())[1][3] + (*p->Data())[1][4] + (*p->Data())[1][5], 0);
  ASSERT_TRUE(Frame());
  const int setups = p->Setups;
  int changes = 0;
  p->OnChange = [&](void*) { ++changes; };
  p->SetSize(0.2f);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(p->Setups, setups);
  // Two plots share the point mesh; freeing one leaves it.
  auto* q = Add<TSimpleScatterPlot>();
  q->SetDataAsDoubles({{1, 2, 3}});
  ASSERT_TRUE(Frame());
  // A marker of a few dozen triangles: 4 × 8 cells.
  EXPECT_EQ(View->Context()->StockSurfaces.at(TScatterPlot::PointMeshIndex).IndexCount, 4 * 8 * 6);
  View->RemoveObject(p);
  ASSERT_TRUE(Frame());
  EXPECT_TRUE(GL().glIsBuffer(View->Context()->StockSurfaces.at(TScatterPlot::PointMeshIndex).VertexData));
}

}  // namespace
