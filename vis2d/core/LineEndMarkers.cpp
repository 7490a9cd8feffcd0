// The line-end marker names and figures.
#include "LineEndMarkers.h"

#include <array>

#include "SVGBuilder.h"
#include <vector>

namespace {

constexpr float SqrtHalf = MarkerSqrtHalf;
constexpr float Sqrt2 = MarkerSqrt2;

// Scales the points by MarkerScale, so callers pass unscaled coordinates: (0.75, -1) becomes
// (3.5625, -4.75). AClosed decides filling and closing together; a figure that is closed but
// hollow cannot be made here.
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
  // Two half circles, because an arc from a point back to itself is empty. Both carry the same
  // direction flag, so the second covers the other half instead of retracing the first.
  f.Segments.push_back(TPathSegment::ArcTo({r, 0}, {r, r}, 0, true, false));
  f.Segments.push_back(TPathSegment::ArcTo({-r, 0}, {r, r}, 0, true, false));
  return f;
}

// The index is the numeric value of TLineEndMarker, so the entries must follow the enum's order.
// Entry 0 stays empty and stands for no marker.
std::array<TPathGeometry, 9> MakeGeometries() {
  std::array<TPathGeometry, 9> g;
  g[1] = {Polyline({{-0.75f, -1}, {0, 0}, {0.75f, -1}}, false)};
  // The tip lies on the line's end and the base is as wide as the figure is deep, √2 before
  // scaling, which gives it area 1 like the two squares.
  g[2] = {Polyline({{-SqrtHalf, -Sqrt2}, {0, 0}, {SqrtHalf, -Sqrt2}}, true)};
  g[3] = {Polyline({{-SqrtHalf, -Sqrt2}, {0, 0}, {SqrtHalf, -Sqrt2}, {0, -SqrtHalf}}, true)};
  g[4] = {Disk()};
  g[5] = {Polyline({{-SqrtHalf, 0}, {0, SqrtHalf}, {SqrtHalf, 0}, {0, -SqrtHalf}}, true)};
  g[6] = {Polyline({{-0.5f, -0.5f}, {-0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, -0.5f}}, true)};
  g[7] = {Polyline({{-0.5f, 0}, {0.5f, 0}}, false)};
  // Runs to positive y, so this zigzag reaches past the line's end, by 1.25 * 4.75 = 5.9375.
  g[8] = {Polyline({{0, 0}, {-0.5f, 0.25f}, {0.5f, 0.5f}, {0, 0.75f}, {0, 1.25f}}, false)};
  return g;
}

}  // namespace

namespace {

// Ordered like the enum too: a name's position is cast to the kind and back.
constexpr std::array<const char16_t*, 9> MarkerNames = {u"none",   u"line arrow", u"triangle", u"semiarrow", u"disk",
                                                        u"square", u"square 2",   u"bar",      u"broken"};

}  // namespace

const char16_t* LineEndMarkerName(TLineEndMarker AKind) {
  const auto i = static_cast<size_t>(AKind);
  return MarkerNames[i < MarkerNames.size() ? i : 0];
}

// On failure AKind keeps its former value, so a caller may preset a default.
bool TryStrToLineEndMarker(const String& AName, TLineEndMarker& AKind) {
  for (size_t i = 0; i < MarkerNames.size(); ++i)
    if (AName == MarkerNames[i]) {
      AKind = static_cast<TLineEndMarker>(i);
      return true;
    }
  return false;
}

// Must agree with the figures built closed in MakeGeometries: the SVG templates choose between
// polygon and polyline by this answer, not by the figure's own flag.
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

namespace {

TTag MakeSvgTemplate(TSVGBuilder& B, TLineEndMarker AKind, bool AFilled, bool AStart) {
  // The disk has to leave before the point list below, which keeps just the segments' end points
  // and would flatten its arcs to a line.
  if (AKind == TLineEndMarker::lemDisk) {
    TTag circle = B.Circle(0.5 * MarkerScale);
    return AFilled ? circle.Stroke(u"none") : circle.Fill(u"none");
  }
  const TPathGeometry& g = LineEndMarkerGeometry(AKind);
  // Without a figure there is no g[0] to read.
  if (g.empty()) return {};
  std::vector<TPointF> points;
  // 0 − v rather than −v, so that no coordinate is written as −0.
  const auto turned = [AStart](TPointF P) { return TPointF{AStart ? 0.0f - P.Y : P.Y + 0.0f, 0.0f - P.X}; };
  // An end marker maps (x, y) to (y, -x), so the triangle corner (-3.36, -6.72) becomes (-6.72,
  // 3.36); the start variant mirrors that to (6.72, 3.36). The origin stays put.
  points.push_back(turned(g[0].Start));
  for (const TPathSegment& s : g[0].Segments) points.push_back(turned(s.Point));
  if (!IsClosedMarker(AKind)) return B.PolyLine(points);
  TTag polygon = B.Polygon(points);
  return AFilled ? polygon.Stroke(u"none") : polygon.Fill(u"none");
}

}  // namespace

const TTag& LineEndMarkerSvgTemplate(TLineEndMarker AKind, bool AFilled, bool AStart) {
  static const std::array<TTag, 36> templates = [] {
    std::array<TTag, 36> t;
    TSVGBuilder abstract(true);
    for (size_t kind = 0; kind < 9; ++kind)
      for (int filled = 0; filled < 2; ++filled)
        for (int start = 0; start < 2; ++start)
          t[kind * 4 + filled * 2 + start] =
              MakeSvgTemplate(abstract, static_cast<TLineEndMarker>(kind), filled == 1, start == 1);
    return t;
  }();
  const auto i = static_cast<size_t>(AKind);
  // Same layout as the filling loop, kind * 4 + filled * 2 + start: a filled disk at the start is
  // 4 * 4 + 2 + 1 = 19. A kind out of range falls back to the empty tags of none.
  return templates[(i < 9 ? i : 0) * 4 + (AFilled ? 2 : 0) + (AStart ? 1 : 0)];
}
