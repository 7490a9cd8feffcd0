// The line-end marker figures.
#include "LineEndMarkers.h"

#include <array>
#include <vector>

namespace {

constexpr float SqrtHalf = 0.70710678f;
constexpr float Sqrt2 = 1.41421356f;

TPathFigure Polyline(std::initializer_list<TPointF> APoints, bool AClosed) {
  TPathFigure f;
  f.Filled = AClosed;
  f.Closed = AClosed;
  const auto s = static_cast<float>(MarkerScale);
  bool first = true;
  for (TPointF p : APoints) {
    const TPointF q{p.X * s, p.Y * s};
    if (first)
      f.Start = q;
    else
      f.Segments.push_back(TPathSegment::LineTo(q));
    first = false;
  }
  return f;
}

TPathFigure Disk() {
  const auto r = static_cast<float>(0.5 * MarkerScale);
  TPathFigure f;
  f.Filled = true;
  f.Closed = true;
  f.Start = {-r, 0};
  f.Segments.push_back(TPathSegment::ArcTo({r, 0}, {r, r}, 0, true, false));
  f.Segments.push_back(TPathSegment::ArcTo({-r, 0}, {r, r}, 0, true, false));
  return f;
}

std::array<TPathGeometry, 9> MakeGeometries() {
  std::array<TPathGeometry, 9> g;
  g[1] = {Polyline({{-0.75f, -1}, {0, 0}, {0.75f, -1}}, false)};
  g[2] = {Polyline({{-SqrtHalf, -Sqrt2}, {0, 0}, {SqrtHalf, -Sqrt2}}, true)};
  g[3] = {Polyline({{-SqrtHalf, -Sqrt2}, {0, 0}, {SqrtHalf, -Sqrt2}, {0, -SqrtHalf}}, true)};
  g[4] = {Disk()};
  g[5] = {Polyline({{-SqrtHalf, 0}, {0, SqrtHalf}, {SqrtHalf, 0}, {0, -SqrtHalf}}, true)};
  g[6] = {Polyline({{-0.5f, -0.5f}, {-0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, -0.5f}}, true)};
  g[7] = {Polyline({{-0.5f, 0}, {0.5f, 0}}, false)};
  g[8] = {Polyline({{0, 0}, {-0.5f, 0.25f}, {0.5f, 0.5f}, {0, 0.75f}, {0, 1.25f}}, false)};
  return g;
}

}  // namespace

bool IsClosedMarker(TLineEndMarker AKind) {
  switch (AKind) {
    case TLineEndMarker::lemSolidArrow:
    case TLineEndMarker::lemSemiArrow:
    case TLineEndMarker::lemDisk:
    case TLineEndMarker::lemSquare:
    case TLineEndMarker::lemSquare2:
      return true;
    default:
      return false;
  }
}

const TPathGeometry& LineEndMarkerGeometry(TLineEndMarker AKind) {
  static const std::array<TPathGeometry, 9> geometries = MakeGeometries();
  const auto i = static_cast<size_t>(AKind);
  return geometries[i < geometries.size() ? i : 0];
}
