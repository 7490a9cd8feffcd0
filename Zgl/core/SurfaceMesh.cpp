// Surface triangulation and the stock surface procedures.
#include "SurfaceMesh.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "QBException.h"

namespace {

// Samples parametric surfaces on a rectangular grid and produces vertices, triangle indices and
// index pairs for the grid curves. Both triangulators check their arguments, fill the grid, take
// normals from a function or from neighbouring points, and then build the index lists. The stock
// surfaces supply formulas and ranges and follow the same path. A second group of functions
// chooses the detail: it measures a transformed shape in pixels, turns that into grid steps, and
// indexes a coarser grid over existing vertices. All index code shares one layout, in which point
// (i, j) has index j · ANu + i.
constexpr double Pi = std::numbers::pi;

// The parameter of grid index i of n over [a, b], both ends sampled, in extended precision.
double GridParam(double A, double B, int32_t I, int32_t N) {
  // Needs N of at least 2, which Valid ensures before the triangulators sample. Index 1 of 5 over
  // [0, 1] gives 0.25.
  return static_cast<double>(static_cast<long double>(A) + I * (static_cast<long double>(B) - A) / (N - 1));
}

// Ties to even, as the layer rounds everywhere.
int32_t RoundRatio(int32_t A, int32_t B) { return static_cast<int32_t>(std::nearbyint(double(A) / B)); }

// The normals from grid differences: forward on the first row and column, backward elsewhere.
template <typename TGet>
std::vector<zglv> DifferenceNormals(int32_t ANu, int32_t ANv, TGet APosition) {
  std::vector<zglv> n(std::size_t(ANu) * ANv);
  for (int32_t j = 0; j < ANv; ++j)
    for (int32_t i = 0; i < ANu; ++i) {
      // The first row and column have no predecessor, so they use the next point and flip the
      // sign; du and dv then point towards growing u and v everywhere, and the normals do not
      // change side at the border. Both counts must be at least 2.
      const int32_t i1 = i == 0 ? 1 : i - 1, j1 = j == 0 ? 1 : j - 1;
      const float si = i == 0 ? -1.0f : 1.0f, sj = j == 0 ? -1.0f : 1.0f;
      const zglv p = APosition(j * ANu + i);
      const zglv du = (p - APosition(j * ANu + i1)) * si;
      const zglv dv = (p - APosition(j1 * ANu + i)) * sj;
      n[std::size_t(j) * ANu + i] = (du ^ dv).Normalized();
    }
  return n;
}

// Splits each grid cell into two triangles along the diagonal from (i, j + 1) to (i + 1, j). With
// ANu = 4 the first cell gives 0, 4, 1 and 1, 4, 5. CoarseTriangles lists its corners in the same
// order, so both face the same way.
void Triangles(int32_t ANu, int32_t ANv, std::vector<uint32_t>& AIndices) {
  AIndices.reserve(std::size_t(ANu - 1) * (ANv - 1) * 6);
  for (int32_t j = 0; j + 1 < ANv; ++j)
    for (int32_t i = 0; i + 1 < ANu; ++i) {
      const uint32_t b = uint32_t(j * ANu + i), nu = uint32_t(ANu);
      AIndices.insert(AIndices.end(), {b, b + nu, b + 1, b + 1, b + nu, b + nu + 1});
    }
}

// The grid lines 0, AStep, 2·AStep, … and N − 1.
std::vector<int32_t> GridLines(int32_t AN, int32_t AStep) {
  std::vector<int32_t> lines;
  // Stops short of the last line, which is then added once whether or not the step meets it: 10
  // lines with step 4 give 0, 4, 8, 9, and 9 lines give 0, 4, 8.
  for (int32_t i = 0; i < AN - 1; i += AStep) lines.push_back(i);
  lines.push_back(AN - 1);
  return lines;
}

// Appends index pairs, one per line segment, first for the curves of constant u and then for those
// of constant v. The requested counts are targets: 129 points and 64 curves give a spacing of 2
// and so 65 curves.
void Curves(int32_t ANu, int32_t ANv, int32_t ANCurvesU, int32_t ANCurvesV, std::vector<uint32_t>& ACurves) {
  // Clamping to the point count keeps the rounded spacing at 1 or more, so the remainders below
  // never divide by zero.
  const int32_t cu = std::clamp(ANCurvesU, 1, ANu), cv = std::clamp(ANCurvesV, 1, ANv);
  const int32_t lu = RoundRatio(ANu, cu), lv = RoundRatio(ANv, cv);
  for (int32_t i = 0; i < ANu; ++i)
    if (i % lu == 0)
      for (int32_t j = 0; j + 1 < ANv; ++j) ACurves.insert(ACurves.end(), {uint32_t(j * ANu + i), uint32_t((j + 1) * ANu + i)});
  for (int32_t j = 0; j < ANv; ++j)
    if (j % lv == 0)
      for (int32_t i = 0; i + 1 < ANu; ++i) ACurves.insert(ACurves.end(), {uint32_t(j * ANu + i), uint32_t(j * ANu + i + 1)});
}

// Accepts exactly one source of points, a function or a data grid; both or neither fails. Data
// must hold one entry per grid point, and each direction needs at least 2 points.
bool Valid(bool AHasFunction, std::size_t ADataSize, double AUMin, double AUMax, double AVMin, double AVMax,
           int32_t ANu, int32_t ANv) {
  // Written so that a NaN bound fails too.
  if (AHasFunction == (ADataSize > 0) || !(AUMax > AUMin) || !(AVMax > AVMin) || ANu <= 1 || ANv <= 1) return false;
  return AHasFunction || ADataSize == std::size_t(ANu) * std::size_t(ANv);
}

// Shared by the stock surface procedures. The counts are local copies, so filling in defaults does
// not reach the caller.
template <typename TVertex>
void StockSurface(std::vector<TVertex>& AVertices, std::vector<uint32_t>& AIndices, std::vector<uint32_t>& ACurves,
                  int32_t ANu, int32_t ANv, int32_t ANCurvesU, int32_t ANCurvesV, bool ACurvesOnly, double AUMin,
                  double AUMax, double AVMin, double AVMax, const TSurfParamFcn& APosition,
                  const TSurfParamFcn& ANormal) {
  AVertices.clear();
  AIndices.clear();
  ACurves.clear();
  // Zero means default: 129 points, that is 128 segments, and 64 curves in each direction.
  zdef({&ANu, &ANv, &ANCurvesU, &ANCurvesV}, {129, 129, 64, 64});
  // ANu stands before the ranges and ANv after them. Normalising is off because the normals of the
  // stock surfaces already have length 1.
  TriangulateSurface(APosition, ANormal, ANu, AUMin, AUMax, AVMin, AVMax, ANv, ANCurvesU, ANCurvesV, false,
                     AVertices, AIndices, ACurves, ACurvesOnly, {});
}

}  // namespace

// Replaces only zeros. A negative point count passes through and is refused later by Valid. The
// sizes are compared first, so a mismatch throws before any value is changed.
void zdef(std::initializer_list<int32_t*> AValues, std::initializer_list<int32_t> ADefaults) {
  if (AValues.size() != ADefaults.size()) throw Exception(u"zdef: Invalid parameters.");
  auto d = ADefaults.begin();
  for (int32_t* v : AValues) {
    if (*v == 0) *v = *d;
    ++d;
  }
}

void CoarseTriangles(int32_t ANu, int32_t ANv, int32_t AStep, std::vector<uint32_t>& AIndices) {
  CoarseTriangles(ANu, ANv, AStep, AStep, AIndices);
}

// The indices address the vertices of the full ANu × ANv grid, so one vertex list serves every
// step. Counts below 2 or steps below 1 leave the list empty.
void CoarseTriangles(int32_t ANu, int32_t ANv, int32_t AStepU, int32_t AStepV, std::vector<uint32_t>& AIndices) {
  AIndices.clear();
  if (ANu < 2 || ANv < 2 || AStepU < 1 || AStepV < 1) return;
  const std::vector<int32_t> us = GridLines(ANu, AStepU), vs = GridLines(ANv, AStepV);
  AIndices.reserve((us.size() - 1) * (vs.size() - 1) * 6);
  for (size_t j = 0; j + 1 < vs.size(); ++j)
    for (size_t i = 0; i + 1 < us.size(); ++i) {
      // Goes from positions in the thinned lists back to the full grid: with ANu = 5 and step 2,
      // the second column of the second row is 2 · 5 + 2 = 12.
      const auto at = [&](size_t ii, size_t jj) { return uint32_t(vs[jj] * ANu + us[ii]); };
      AIndices.insert(AIndices.end(), {at(i, j), at(i, j + 1), at(i + 1, j), at(i + 1, j), at(i, j + 1), at(i + 1, j + 1)});
    }
}

double ProjectedRadius(const zglm4& AObject, const zglv& AEye, bool APerspective, double AFovDegrees,
                       double AOrthoExtent, int32_t AViewportHeight) {
  if (AViewportHeight <= 0) return 0;
  // The image of the origin is used without dividing by w, so the matrix is taken to be affine.
  const zglv4 c4 = AObject * zglv4(0, 0, 0, 1);
  const zglv centre(c4.x, c4.y, c4.z);
  // The unit shapes fit in the sphere of radius √2 about their origin; the longest image of an axis bounds the rest.
  float axis = 0;
  for (const zglv4& e : {zglv4(1, 0, 0, 0), zglv4(0, 1, 0, 0), zglv4(0, 0, 1, 0)}) {
    const zglv4 a = AObject * e;
    axis = std::max(axis, zglv(a.x, a.y, a.z).Norm());
  }
  const double radius = std::numbers::sqrt2 * axis;
  double extent = AOrthoExtent;
  if (APerspective) {
    const double distance = (AEye - centre).Norm();
    // With the eye inside the sphere no finite size bounds the image; StockMeshSteps answers
    // infinity with its default steps.
    if (distance <= radius) return std::numeric_limits<double>::infinity();
    // Half the height visible at that distance; dividing by 360 halves the angle and converts it
    // to radians in one step. AOrthoExtent takes the same role, so it is a half height too.
    extent = distance * std::tan(AFovDegrees * std::numbers::pi / 360);
  }
  // The negated test also catches NaN.
  if (!(extent > 0)) return std::numeric_limits<double>::infinity();
  return radius / extent * AViewportHeight / 2;
}

// The scale at one point, without a bounding sphere: at distance 10 with a 90 degree field of
// view, 1000 pixels of height give 50 pixels per unit. An eye exactly at the point gives an extent
// of 0 and so infinity.
double PixelsPerUnit(const zglv& APoint, const zglv& AEye, bool APerspective, double AFovDegrees, double AOrthoExtent,
                     int32_t AViewportHeight) {
  if (AViewportHeight <= 0) return 0;
  double extent = AOrthoExtent;
  if (APerspective) extent = (AEye - APoint).Norm() * std::tan(AFovDegrees * std::numbers::pi / 360);
  if (!(extent > 0)) return std::numeric_limits<double>::infinity();
  return AViewportHeight / 2.0 / extent;
}

namespace {

// The step that gives at least ASegments segments over the 256 of a stock mesh's direction.
int32_t StepFor(double ASegments) {
  // Halving from 256 keeps the step a power of two, so it always divides the 256 segments evenly.
  // A request for 50 stops at step 4, which gives 64 segments; requests above 256 end at step 1.
  int32_t step = 256;
  while (step > 1 && 256.0 / step < ASegments) step /= 2;
  return step;
}

}  // namespace

// Returns the steps for u and v, matching the parameter order of the stock surfaces: polar angle
// then azimuth for the ellipsoid, angle then height for the cylinder, radius then angle for the
// disk. An empty viewport or a size that is not finite gives a default TMeshSteps.
TMeshSteps StockMeshSteps(TStockShape AShape, const zglm4& AObject, const zglv& AEye, bool APerspective,
                          double AFovDegrees, double AOrthoExtent, int32_t AViewportHeight) {
  if (AViewportHeight <= 0) return {};
  // Serves only as a test here: it is infinite when the eye is inside the bounding sphere, a case
  // the scale at the centre alone would miss.
  const double radius = ProjectedRadius(AObject, AEye, APerspective, AFovDegrees, AOrthoExtent, AViewportHeight);
  if (!std::isfinite(radius)) return {};
  const zglv4 c4 = AObject * zglv4(0, 0, 0, 1);
  const double ppu = PixelsPerUnit({c4.x, c4.y, c4.z}, AEye, APerspective, AFovDegrees, AOrthoExtent, AViewportHeight);
  if (!std::isfinite(ppu)) return {};
  // The lengths in pixels of the unit shape's axes.
  double L[3];
  for (int i = 0; i < 3; ++i) {
    zglv4 e(0, 0, 0, 0);
    (&e.x)[i] = 1;
    const zglv4 a = AObject * e;
    L[i] = zglv(a.x, a.y, a.z).Norm() * ppu;
  }
  // A segment for every 4 pixels of a curved direction looks round.
  constexpr double PixelsPerSegment = 4;
  // The circumference in pixels over the segment length. An axis of 40 pixels gives 62.8, hence 64
  // segments and step 4.
  const double round = 2 * std::numbers::pi * std::max(L[0], L[1]) / PixelsPerSegment;
  switch (AShape) {
    case TStockShape::Ellipsoid:
      // From pole to pole is half a circle, so it needs half as many segments as a full turn.
      // Straight directions below use 256, a single segment. The minimums of 4 and 8 keep tiny
      // shapes from collapsing.
      return {StepFor(std::max(4.0, std::numbers::pi * std::max({L[0], L[1], L[2]}) / PixelsPerSegment)),
              StepFor(std::max(8.0, round))};
    case TStockShape::Cylinder: return {StepFor(std::max(8.0, round)), 256};
    case TStockShape::Plane: return {256, 256};
    case TStockShape::Disk: return {256, StepFor(std::max(8.0, round))};
  }
  return {};
}

void TriangulateSurface(const TSurfParamFcn& APosition, const TSurfParamFcn& ANormal, int32_t ANu, double AUMin,
                        double AUMax, double AVMin, double AVMax, int32_t ANv, int32_t ANCurvesU, int32_t ANCurvesV,
                        bool ANormalizeNormals, std::vector<GLfloat6>& AVertices, std::vector<uint32_t>& AIndices,
                        std::vector<uint32_t>& ACurveIndices, bool ACurvesOnly, const std::vector<zglv>& AData) {
  // Cleared before the check, so a call that throws leaves all three lists empty.
  AVertices.clear();
  AIndices.clear();
  ACurveIndices.clear();
  if (!Valid(bool(APosition), AData.size(), AUMin, AUMax, AVMin, AVMax, ANu, ANv))
    throw Exception(u"TriangulateSurface: Invalid parameters.");
  if (!ACurvesOnly) {
    const std::size_t n = std::size_t(ANu) * ANv;
    std::vector<zglv> positions(n), normals;
    if (ANormal) normals.resize(n);
    for (int32_t j = 0; j < ANv; ++j) {
      const double v = GridParam(AVMin, AVMax, j, ANv);
      for (int32_t i = 0; i < ANu; ++i) {
        const double u = GridParam(AUMin, AUMax, i, ANu);
        const std::size_t k = std::size_t(j) * ANu + i;
        // Valid has made sure that AData covers the grid whenever there is no function.
        positions[k] = APosition ? APosition(u, v) : AData[k];
        if (ANormal) normals[k] = ANormalizeNormals ? ANormal(u, v).Normalized() : ANormal(u, v);
      }
    }
    // Has to wait until the grid is full, because each normal reads neighbouring positions.
    if (!ANormal) normals = DifferenceNormals(ANu, ANv, [&](int32_t k) { return positions[std::size_t(k)]; });
    AVertices.resize(n);
    for (std::size_t k = 0; k < n; ++k)
      AVertices[k] = {positions[k].x, positions[k].y, positions[k].z, normals[k].x, normals[k].y, normals[k].z};
    Triangles(ANu, ANv, AIndices);
  }
  // Runs with ACurvesOnly as well. The vertex list is then empty, and the indices refer to the
  // vertices of a full run with the same ANu and ANv.
  Curves(ANu, ANv, ANCurvesU, ANCurvesV, ACurveIndices);
}

// Works like TriangulateSurface with a colour for each point, but takes both point counts after
// the ranges.
void TriangulateColoredSurface(const TSurfParamFcn& APosition, const TSurfParamColorFcn& AColor,
                               const TSurfParamFcn& ANormal, double AUMin, double AUMax, double AVMin, double AVMax,
                               int32_t ANu, int32_t ANv, int32_t ANCurvesU, int32_t ANCurvesV, bool ANormalizeNormals,
                               std::vector<GLfloat9>& AVertices, std::vector<uint32_t>& AIndices,
                               std::vector<uint32_t>& ACurveIndices, bool ACurvesOnly,
                               const std::vector<GLr3c3v>& AData) {
  AVertices.clear();
  AIndices.clear();
  ACurveIndices.clear();
  if (!Valid(bool(APosition), AData.size(), AUMin, AUMax, AVMin, AVMax, ANu, ANv))
    throw Exception(u"TriangulateColoredSurface: Invalid parameters.");
  if (!ACurvesOnly) {
    const std::size_t n = std::size_t(ANu) * ANv;
    std::vector<GLr3c3v> points(n);
    std::vector<zglv> normals;
    if (ANormal) normals.resize(n);
    for (int32_t j = 0; j < ANv; ++j) {
      const double v = GridParam(AVMin, AVMax, j, ANv);
      for (int32_t i = 0; i < ANu; ++i) {
        const double u = GridParam(AUMin, AUMax, i, ANu);
        const std::size_t k = std::size_t(j) * ANu + i;
        // AColor is used only together with APosition; data points bring their own colour. Without
        // AColor the colour is a default zglv.
        if (APosition)
          points[k] = {APosition(u, v), AColor ? AColor(u, v) : zglv()};
        else
          points[k] = AData[k];
        if (ANormal) normals[k] = ANormalizeNormals ? ANormal(u, v).Normalized() : ANormal(u, v);
      }
    }
    if (!ANormal) normals = DifferenceNormals(ANu, ANv, [&](int32_t k) { return points[std::size_t(k)].r; });
    AVertices.resize(n);
    for (std::size_t k = 0; k < n; ++k) {
      const zglv& p = points[k].r;
      const zglv& c = points[k].c;
      // The order is position, colour, normal, so the normal starts at the seventh float.
      AVertices[k] = {p.x, p.y, p.z, c.x, c.y, c.z, normals[k].x, normals[k].y, normals[k].z};
    }
    Triangles(ANu, ANv, AIndices);
  }
  Curves(ANu, ANv, ANCurvesU, ANCurvesV, ACurveIndices);
}

namespace {

// Narrows in one place, since braces do not accept a double for a float without a cast.
zglv F(double x, double y, double z) { return {float(x), float(y), float(z)}; }

}  // namespace

void EllipsoidSurfProc(std::vector<GLfloat6>& V, std::vector<uint32_t>& I, std::vector<uint32_t>& C, int32_t Nu,
                       int32_t Nv, int32_t NCU, int32_t NCV, bool CurvesOnly, const TDrawable3D*) {
  // On the unit sphere the outward normal equals the position, so one function serves as both. u
  // runs down from +z and v goes around the axis.
  const auto p = [](double u, double v) { return F(std::sin(u) * std::cos(v), std::sin(u) * std::sin(v), std::cos(u)); };
  StockSurface(V, I, C, Nu, Nv, NCU, NCV, CurvesOnly, 0, Pi, 0, 2 * Pi, p, p);
}

void CylinderSurfProc(std::vector<GLfloat6>& V, std::vector<uint32_t>& I, std::vector<uint32_t>& C, int32_t Nu,
                      int32_t Nv, int32_t NCU, int32_t NCV, bool CurvesOnly, const TDrawable3D*) {
  // Only the wall is made, without end disks. The normal ignores the height.
  StockSurface(V, I, C, Nu, Nv, NCU, NCV, CurvesOnly, 0, 2 * Pi, 0, 1,
               [](double u, double v) { return F(std::cos(u), std::sin(u), v); },
               [](double u, double) { return F(std::cos(u), std::sin(u), 0); });
}

void ConeSurfProc(std::vector<GLfloat6>& V, std::vector<uint32_t>& I, std::vector<uint32_t>& C, int32_t Nu, int32_t Nv,
                  int32_t NCU, int32_t NCV, bool CurvesOnly, const TDrawable3D*) {
  // The apex is at the origin and the cone opens upwards to radius 1 at z = 1, the reverse of
  // ConeMesh, so the normal points outwards and down. The row v = 0 shrinks to one point, where
  // differences along u would be zero; the formula still gives a normal there.
  StockSurface(V, I, C, Nu, Nv, NCU, NCV, CurvesOnly, 0, 2 * Pi, 0, 1,
               [](double u, double v) { return F(v * std::cos(u), v * std::sin(u), v); },
               [](double u, double) { return F(std::cos(u) / std::sqrt(2.0), std::sin(u) / std::sqrt(2.0), -1 / std::sqrt(2.0)); });
}

void PlaneSurfProc(std::vector<GLfloat6>& V, std::vector<uint32_t>& I, std::vector<uint32_t>& C, int32_t Nu,
                   int32_t Nv, int32_t NCU, int32_t NCV, bool CurvesOnly, const TDrawable3D*) {
  // Spans −1 to 1 in both directions, so its corners lie √2 from the origin, the bound that
  // ProjectedRadius assumes.
  StockSurface(V, I, C, Nu, Nv, NCU, NCV, CurvesOnly, -1, 1, -1, 1, [](double u, double v) { return F(u, v, 0); },
               [](double, double) { return F(0, 0, 1); });
}

void DiskSurfProc(std::vector<GLfloat6>& V, std::vector<uint32_t>& I, std::vector<uint32_t>& C, int32_t Nu, int32_t Nv,
                  int32_t NCU, int32_t NCV, bool CurvesOnly, const TDrawable3D*) {
  // Sine gives x and cosine gives y, so v starts on the +y axis and turns towards +x.
  StockSurface(V, I, C, Nu, Nv, NCU, NCV, CurvesOnly, 0, 1, 0, 2 * Pi,
               [](double u, double v) { return F(u * std::sin(v), u * std::cos(v), 0); },
               [](double, double) { return F(0, 0, 1); });
}
