// Surface triangulation: invalid calls, the grid and its triangles, curve placement with ties to even, curves only,
// difference normals, sampled data with colours, and the stock shapes' defaults.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "QBTestSupport.h"
#include "SurfaceMesh.h"

namespace {

constexpr double Pi = std::numbers::pi;

zglv PositionOf(const GLfloat6& A) { return {A[0], A[1], A[2]}; }
zglv NormalOf(const GLfloat6& A) { return {A[3], A[4], A[5]}; }

// The u-indices of the constant-u curves.
std::vector<uint32_t> UCurves(const std::vector<uint32_t>& ACurves, uint32_t ANu) {
  std::vector<uint32_t> r;
  for (std::size_t k = 0; k + 1 < ACurves.size(); k += 2)
    if (ACurves[k + 1] == ACurves[k] + ANu && ACurves[k] < ANu) r.push_back(ACurves[k]);
  return r;
}

const TSurfParamFcn Plane = [](double u, double v) { return zglv(float(u), float(v), 0); };

TEST(ZglMeshTriangulation, InvalidCalls) {
  std::vector<GLfloat6> v;
  std::vector<uint32_t> i, c;
  const std::vector<zglv> data(8);
  struct TCase {
    bool Function;
    std::size_t Data;
    int32_t Nu, Nv;
    double UMax;
  };
  for (const TCase& t : {TCase{true, 0, 1, 3, 1}, TCase{true, 0, 3, 3, 0}, TCase{true, 9, 3, 3, 1},
                         TCase{false, 0, 3, 3, 1}, TCase{false, 8, 3, 3, 1}, TCase{true, 0, 3, 3, NAN}}) {
    const std::vector<zglv> d(t.Data);
    EXPECT_EQ(MessageText([&] {
                TriangulateSurface(t.Function ? Plane : nullptr, nullptr, t.Nu, 0, t.UMax, 0, 1, t.Nv, 1, 1, false, v,
                                   i, c, false, d);
              }),
              "TriangulateSurface: Invalid parameters.");
  }
  std::vector<GLfloat9> v9;
  EXPECT_EQ(MessageText([&] { TriangulateColoredSurface(nullptr, nullptr, nullptr, 0, 1, 0, 1, 3, 3, 1, 1, false, v9, i, c, false, {}); }),
            "TriangulateColoredSurface: Invalid parameters.");
  int32_t a = 0, b = 5;
  EXPECT_EQ(MessageText([&] { zdef({&a, &b}, {1}); }), "zdef: Invalid parameters.");
}

TEST(ZglMeshTriangulation, GridTrianglesCurvesAndDifferenceNormals) {
  std::vector<GLfloat6> v;
  std::vector<uint32_t> i, c;
  TriangulateSurface(Plane, nullptr, 3, -1, 1, -1, 1, 2, 0, 9, false, v, i, c, false, {});
  ASSERT_EQ(v.size(), 6u);
  EXPECT_EQ(PositionOf(v[4]), zglv(0, 1, 0));
  EXPECT_EQ(i, (std::vector<uint32_t>{0, 3, 1, 1, 3, 4, 1, 4, 2, 2, 4, 5}));
  // Forward differences on the first row and column, backward elsewhere: (0, 0, 1) everywhere.
  for (const GLfloat6& p : v) EXPECT_EQ(NormalOf(p), zglv(0, 0, 1));
  // Zero curves clamp to one at i = 0; more than Nu is one at every index.
  EXPECT_EQ(c, (std::vector<uint32_t>{0, 3, 0, 1, 1, 2, 3, 4, 4, 5}));

  std::vector<GLfloat6> none;
  std::vector<uint32_t> noIndices, same;
  TriangulateSurface(Plane, nullptr, 3, -1, 1, -1, 1, 2, 0, 9, false, none, noIndices, same, true, {});
  EXPECT_TRUE(none.empty());
  EXPECT_TRUE(noIndices.empty());
  EXPECT_EQ(same, c);

  // All points equal: NaN normals, no error.
  TriangulateSurface(nullptr, nullptr, 2, 0, 1, 0, 1, 2, 1, 1, false, v, i, c, false, std::vector<zglv>(4, zglv(1, 1, 1)));
  EXPECT_TRUE(std::isnan(NormalOf(v[0]).x));
}

TEST(ZglMeshTriangulation, CurveSpacingRoundsTiesToEven) {
  std::vector<GLfloat6> v;
  std::vector<uint32_t> i, c;
  EllipsoidSurfProc(v, i, c, 257, 257, 64, 2, true, nullptr);
  std::vector<uint32_t> every4;
  for (uint32_t k = 0; k <= 256; k += 4) every4.push_back(k);
  EXPECT_EQ(UCurves(c, 257), every4);
  EllipsoidSurfProc(v, i, c, 257, 257, 2, 2, false, nullptr);
  EXPECT_EQ(UCurves(c, 257), (std::vector<uint32_t>{0, 128, 256}));
  EXPECT_EQ(v.size(), 66049u);
  EXPECT_EQ(i.size(), 393216u);
}

TEST(ZglMeshStock, DefaultsAndTheShapesPoints) {
  std::vector<GLfloat6> v;
  std::vector<uint32_t> i, c;
  EllipsoidSurfProc(v, i, c, 0, 0, 0, 0, false, nullptr);
  EXPECT_EQ(v.size(), 129u * 129);
  EXPECT_EQ(UCurves(c, 129).size(), 65u);
  // (u, v) = (π/2, 0) is grid index (64, 0): the point (1, 0, 0), its own normal.
  EXPECT_NEAR(PositionOf(v[64]).x, 1, 1e-6);
  EXPECT_NEAR(NormalOf(v[64]).x, 1, 1e-6);
  DiskSurfProc(v, i, c, 3, 3, 0, 0, false, nullptr);
  // The disk's (u, v) = (1, 0): (0, 1, 0).
  EXPECT_NEAR(PositionOf(v[2]).y, 1, 1e-6);
  EXPECT_NEAR(PositionOf(v[2]).x, 0, 1e-6);
  ConeSurfProc(v, i, c, 5, 2, 0, 0, false, nullptr);
  EXPECT_NEAR(NormalOf(v[0]).Norm(), 1, 1e-6);
  EXPECT_NEAR(NormalOf(v[0]).z, -1 / std::sqrt(2.0), 1e-6);
  CylinderSurfProc(v, i, c, 5, 2, 0, 0, false, nullptr);
  EXPECT_EQ(PositionOf(v[5]).z, 1);
}

TEST(ZglMeshColoured, FunctionsOrDataWithTheirColours) {
  std::vector<GLfloat9> v;
  std::vector<uint32_t> i, c;
  TriangulateColoredSurface(Plane, nullptr, nullptr, 0, 1, 0, 1, 2, 2, 1, 1, false, v, i, c, false, {});
  // No colour function: black.
  EXPECT_EQ(v[3][3] + v[3][4] + v[3][5], 0);
  const std::vector<GLr3c3v> data{{{0, 0, 0}, {1, 0, 0}}, {{1, 0, 0}, {0, 1, 0}}, {{0, 1, 0}, {0, 0, 1}}, {{1, 1, 0}, {1, 1, 1}}};
  TriangulateColoredSurface(nullptr, nullptr, nullptr, 0, 1, 0, 1, 2, 2, 1, 1, false, v, i, c, false, data);
  EXPECT_EQ(v[1][4], 1);
  EXPECT_EQ(v[3][8], 1);
}

// The coarse triangles reuse the full grid's vertices: a step that divides the grid keeps its last lines, one that
// does not still ends on them, and a step of 1 is the full mesh itself.
TEST(ZglMeshCoarse, SubGridTrianglesOverTheSameVertices) {
  std::vector<uint32_t> full, coarse;
  std::vector<GLfloat6> v;
  std::vector<uint32_t> curves;
  TriangulateSurface(Plane, nullptr, 5, -1, 1, -1, 1, 3, 1, 1, false, v, full, curves, false, {});
  CoarseTriangles(5, 3, 1, coarse);
  EXPECT_EQ(coarse, full);

  // 5 × 3 grid, step 2: lines u = 0, 2, 4 and v = 0, 2; same winding as the full mesh's first quad (0, 5, 1 …).
  CoarseTriangles(5, 3, 2, coarse);
  EXPECT_EQ(coarse, (std::vector<uint32_t>{0, 10, 2, 2, 10, 12, 2, 12, 4, 4, 12, 14}));
  // Step 3 on 5 lines: 0, 3 and the last one, 4.
  CoarseTriangles(5, 2, 3, coarse);
  EXPECT_EQ(coarse, (std::vector<uint32_t>{0, 5, 3, 3, 5, 8, 3, 8, 4, 4, 8, 9}));

  // The stock grid: 33 × 33 lines, 64 times fewer indices, every one inside the grid.
  CoarseTriangles(257, 257, CoarseMeshStep, coarse);
  EXPECT_EQ(coarse.size(), 32u * 32u * 6u);
  EXPECT_EQ(*std::max_element(coarse.begin(), coarse.end()), 257u * 257u - 1);

  CoarseTriangles(1, 5, 2, coarse);
  EXPECT_TRUE(coarse.empty());
}

TEST(ZglMeshCoarse, ProjectedRadiusShrinksWithDistanceAndScale) {
  const zglv eye(0, 0, 20);
  const zglm4 unit = zglm4::Identity();
  // Radius √2 at distance 20 under a 90° field of view in 1000 pixels: √2 / 20 · 500.
  EXPECT_NEAR(ProjectedRadius(unit, eye, true, 90, 25, 1000), std::numbers::sqrt2 / 20 * 500, 1e-3);
  // Half the size, or twice the distance, halves it; the longest axis counts.
  EXPECT_NEAR(ProjectedRadius(ScaleMatrix(0.5f, 0.1f, 0.1f), eye, true, 90, 25, 1000),
              ProjectedRadius(unit, eye, true, 90, 25, 1000) / 2, 1e-3);
  EXPECT_NEAR(ProjectedRadius(TranslationMatrix(0, 0, -20), eye, true, 90, 25, 1000),
              ProjectedRadius(unit, eye, true, 90, 25, 1000) / 2, 1e-3);
  // Orthographic: against the view's extent, whatever the distance.
  EXPECT_NEAR(ProjectedRadius(TranslationMatrix(0, 0, -200), eye, false, 90, 10, 1000), std::numbers::sqrt2 / 10 * 500,
              1e-3);
  // The camera inside the shape: never small. No frame: nothing to measure.
  EXPECT_TRUE(std::isinf(ProjectedRadius(ScaleMatrix(30, 30, 30), eye, true, 90, 25, 1000)));
  EXPECT_EQ(ProjectedRadius(unit, eye, true, 90, 25, 0), 0);
}

// Steps per direction from the shape's size on the screen: a rod of radius 0.1 and length 10 at the default camera
// (25 units, 45°, 600 pixels) is a few pixels round and gets 8 segments round and 1 along; a marker-sized ball a
// few dozen triangles; a sphere filling the view the full grid; a flat plane 1 × 1 whatever its size.
TEST(ZglMeshSteps, FollowTheShapeOnTheScreenInEachDirection) {
  const zglv eye(0, 0, 25);
  struct TCase {
    const char* What;
    TStockShape Shape;
    zglm4 Object;
    TMeshSteps Steps;
  };
  const TCase cases[] = {
      {"axis rod", TStockShape::Cylinder, ScaleMatrix(0.1f, 0.1f, 10), {32, 256}},
      {"marker ball", TStockShape::Ellipsoid, ScaleMatrix(0.05f, 0.05f, 0.05f), {64, 32}},
      {"big sphere", TStockShape::Ellipsoid, ScaleMatrix(9, 9, 9), {1, 1}},
      {"plane", TStockShape::Plane, ScaleMatrix(9, 9, 1), {256, 256}},
      {"unit disk", TStockShape::Disk, zglm4::Identity(), {256, 4}},
  };
  for (const TCase& c : cases) {
    const TMeshSteps s = StockMeshSteps(c.Shape, c.Object, eye, true, 45, 25, 600);
    EXPECT_EQ(s.U, c.Steps.U) << c.What;
    EXPECT_EQ(s.V, c.Steps.V) << c.What;
  }
  // No frame height (a host without a window) or the camera inside: the full mesh.
  EXPECT_EQ(StockMeshSteps(TStockShape::Cylinder, ScaleMatrix(0.1f, 0.1f, 10), eye, true, 45, 25, 0), TMeshSteps{});
  EXPECT_EQ(StockMeshSteps(TStockShape::Ellipsoid, ScaleMatrix(30, 30, 30), eye, true, 45, 25, 600), TMeshSteps{});
  // The rod's sub-grid: 8 × 1 cells of the 257 × 257 vertices.
  std::vector<uint32_t> rod;
  CoarseTriangles(257, 257, 32, 256, rod);
  EXPECT_EQ(rod.size(), 8u * 1u * 6u);
  EXPECT_EQ(*std::max_element(rod.begin(), rod.end()), 257u * 257u - 1);
}

}  // namespace
