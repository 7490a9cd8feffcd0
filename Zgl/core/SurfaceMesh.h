// Surface triangulation: a grid of vertices sampled over a rectangle of parameters, the triangles tiling it and the
// index pairs of its parameter curves; the stock surface procedures of the ellipsoid, cylinder, cone, plane and disk.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

#include "ZglMatrices.h"
#include "ZglRecords.h"

class TDrawable3D;

// A point (or normal) of the surface at (u, v); an empty function is none.
using TSurfParamFcn = std::function<zglv(double u, double v)>;
// A colour (red, green, blue in 0 … 1) at (u, v).
using TSurfParamColorFcn = std::function<zglv(double u, double v)>;

// A surface procedure: fills the three arrays for a grid of Nu × Nv vertices with NCurvesU × NCurvesV parameter
// curves (0 takes the defaults 129, 129, 64, 64) for the asking surface.
template <typename TVertex>
using TParamSurfProc = void (*)(std::vector<TVertex>& AVertices, std::vector<uint32_t>& AIndices,
                                std::vector<uint32_t>& ACurveIndices, int32_t ANu, int32_t ANv, int32_t ANCurvesU,
                                int32_t ANCurvesV, bool ACurvesOnly, const TDrawable3D* AObject);

// Every referenced integer that is 0 takes the default at its place; "zdef: Invalid parameters." when the two
// lists differ in length.
void zdef(std::initializer_list<int32_t*> AValues, std::initializer_list<int32_t> ADefaults);

// Position, normal. Vertex k = j·Nu + i; exactly one of the position function and the data (Nu·Nv points) is
// given; without a normal function the normals come from grid differences. "TriangulateSurface: Invalid
// parameters." for a call that breaks these rules or an empty range. With ACurvesOnly only the curve pairs.
void TriangulateSurface(const TSurfParamFcn& APosition, const TSurfParamFcn& ANormal, int32_t ANu, double AUMin,
                        double AUMax, double AVMin, double AVMax, int32_t ANv, int32_t ANCurvesU, int32_t ANCurvesV,
                        bool ANormalizeNormals, std::vector<GLfloat6>& AVertices, std::vector<uint32_t>& AIndices,
                        std::vector<uint32_t>& ACurveIndices, bool ACurvesOnly, const std::vector<zglv>& AData);
// Position, colour, normal; the colour from the colour function (black without one) or from the data.
void TriangulateColoredSurface(const TSurfParamFcn& APosition, const TSurfParamColorFcn& AColor,
                               const TSurfParamFcn& ANormal, double AUMin, double AUMax, double AVMin, double AVMax,
                               int32_t ANu, int32_t ANv, int32_t ANCurvesU, int32_t ANCurvesV, bool ANormalizeNormals,
                               std::vector<GLfloat9>& AVertices, std::vector<uint32_t>& AIndices,
                               std::vector<uint32_t>& ACurveIndices, bool ACurvesOnly,
                               const std::vector<GLr3c3v>& AData);

// The triangles of the sub-grid through every AStep-th vertex line of an ANu × ANv grid (vertex k = j·ANu + i),
// the last lines always included: a mesh of the same vertices, with fewer triangles, for a surface drawn small.
void CoarseTriangles(int32_t ANu, int32_t ANv, int32_t AStep, std::vector<uint32_t>& AIndices);
// The same with a step of its own in each direction.
void CoarseTriangles(int32_t ANu, int32_t ANv, int32_t AStepU, int32_t AStepV, std::vector<uint32_t>& AIndices);
// The sub-grid step of a coarse stock mesh (257 lines give 33).
constexpr int32_t CoarseMeshStep = 8;
// The vertex lines of every stock mesh: 257 × 257, so that each power of two up to 256 is a step.
constexpr int32_t StockMeshLines = 257;

// The shape of a stock mesh, as its stock index says: what each parameter direction of the unit shape is.
enum class TStockShape : uint8_t { Ellipsoid = 1, Cylinder = 2, Plane = 3, Disk = 4 };
// The sub-grid steps (powers of two, 1 … 256) of a stock mesh drawn under AObject in a view AViewportHeight pixels
// high: a segment for every few pixels of the shape on the screen in each direction, no more than one along a
// straight direction (the cylinder's height, the disk's radius, the plane), at least eight round a closed one. A
// view of no height, or the camera inside the shape, draws the full mesh (steps 1).
struct TMeshSteps {
  int32_t U = 1, V = 1;
  friend bool operator==(const TMeshSteps&, const TMeshSteps&) = default;
};
TMeshSteps StockMeshSteps(TStockShape AShape, const zglm4& AObject, const zglv& AEye, bool APerspective,
                          double AFovDegrees, double AOrthoExtent, int32_t AViewportHeight);
// The pixels one unit at APoint spans on the screen (0 for a view of no height, infinite at the camera).
double PixelsPerUnit(const zglv& APoint, const zglv& AEye, bool APerspective, double AFovDegrees, double AOrthoExtent,
                     int32_t AViewportHeight);
// The radius in pixels of the unit shape under AObject as the camera at AEye (scene coordinates) shows it in a view
// AViewportHeight pixels high: with the vertical field of view in degrees, or orthographic over ±AOrthoExtent.
// Infinite when the camera is inside the shape's bounding sphere, 0 for a view of no height.
double ProjectedRadius(const zglm4& AObject, const zglv& AEye, bool APerspective, double AFovDegrees,
                       double AOrthoExtent, int32_t AViewportHeight);

// The stock shapes: u over the first range, v over the second.
void EllipsoidSurfProc(std::vector<GLfloat6>& AVertices, std::vector<uint32_t>& AIndices,
                       std::vector<uint32_t>& ACurveIndices, int32_t ANu, int32_t ANv, int32_t ANCurvesU,
                       int32_t ANCurvesV, bool ACurvesOnly, const TDrawable3D* AObject);
void CylinderSurfProc(std::vector<GLfloat6>& AVertices, std::vector<uint32_t>& AIndices,
                      std::vector<uint32_t>& ACurveIndices, int32_t ANu, int32_t ANv, int32_t ANCurvesU,
                      int32_t ANCurvesV, bool ACurvesOnly, const TDrawable3D* AObject);
void ConeSurfProc(std::vector<GLfloat6>& AVertices, std::vector<uint32_t>& AIndices,
                  std::vector<uint32_t>& ACurveIndices, int32_t ANu, int32_t ANv, int32_t ANCurvesU, int32_t ANCurvesV,
                  bool ACurvesOnly, const TDrawable3D* AObject);
void PlaneSurfProc(std::vector<GLfloat6>& AVertices, std::vector<uint32_t>& AIndices,
                   std::vector<uint32_t>& ACurveIndices, int32_t ANu, int32_t ANv, int32_t ANCurvesU,
                   int32_t ANCurvesV, bool ACurvesOnly, const TDrawable3D* AObject);
void DiskSurfProc(std::vector<GLfloat6>& AVertices, std::vector<uint32_t>& AIndices,
                  std::vector<uint32_t>& ACurveIndices, int32_t ANu, int32_t ANv, int32_t ANCurvesU, int32_t ANCurvesV,
                  bool ACurvesOnly, const TDrawable3D* AObject);
