// XY plots and regions.
#include "XYPlot.h"

#include <cmath>

#include "DrawableConverters.h"
#include "SVGBuilder.h"

// --- TXYPlot ---

TXYPlot::TXYPlot(TDiagramHost* ACtl, TView2D* AView)
    : TDrawable(ACtl, AView), FStyle(std::make_unique<TElementStyle>(ACtl, AView)) {
  FName = u"XY plot";
  FOptionsFrmClass = u"TVis2D_XYPlotSettingsFrm";
  // The callback holds a raw this, which stays valid because the plot alone owns the style through
  // its unique_ptr.
  FStyle->OnChange = [this](void* Sender) { ChildChanged(Sender); };
}

TXYPlot::~TXYPlot() = default;

void TXYPlot::SetData(const std::vector<TPointD>& AValue) {
  FData = AValue;
  Changed();
}

void TXYPlot::SetData(std::vector<TPointD>&& AValue) {
  FData = std::move(AValue);
  Changed();
}

void TXYPlot::SetPointSize(int32_t AValue) {
  // An equal value returns before Changed, so setting the same size again causes no notification;
  // the flag setters below follow the same rule.
  if (FPointSize == AValue) return;
  FPointSize = AValue;
  Changed();
}

void TXYPlot::SetPoints(bool AValue) {
  if (FPoints == AValue) return;
  FPoints = AValue;
  Changed();
}

void TXYPlot::SetLines(bool AValue) {
  if (FLines == AValue) return;
  FLines = AValue;
  Changed();
}

void TXYPlot::SetArea(bool AValue) {
  if (FArea == AValue) return;
  FArea = AValue;
  Changed();
}

// Appends one figure to the geometry: the first point becomes the start and each further one a
// segment, so 4 points give a start and 3 segments. ACount must be at least 1, since point 0 is
// read and ACount - 1 would wrap at zero. A closed figure is also marked filled, an open one is
// neither.
void TXYPlot::AddFigure(TPathGeometry& AGeometry, const TPointF* APoints, size_t ACount, bool AClosed) {
  // Built in place: a braced list would copy the figure's segments.
  TPathFigure& f = AGeometry.emplace_back();
  f.Start = APoints[0];
  f.Filled = f.Closed = AClosed;
  f.Segments.resize(ACount - 1);
  for (size_t i = 1; i < ACount; ++i) f.Segments[i - 1].Point = APoints[i];
}

TPathGeometry TXYPlot::Figure(const std::vector<TPointF>& APoints, bool AClosed) {
  TPathGeometry g;
  AddFigure(g, APoints.data(), APoints.size(), AClosed);
  return g;
}

// Scans the data once and collects half-open index ranges. With 5 points of which 0, 1 and 3 are
// shown, the result is [0, 2) and [3, 4). AShown is asked twice about the first point of a run, so
// it must answer the same both times.
std::vector<std::pair<size_t, size_t>> TXYPlot::Runs(const std::function<bool(size_t)>& AShown) const {
  std::vector<std::pair<size_t, size_t>> runs;
  const size_t n = FData.size();
  for (size_t i = 0; i < n;) {
    if (!AShown(i)) {
      ++i;
      continue;
    }
    const size_t first = i;
    while (i < n && AShown(i)) ++i;
    runs.emplace_back(first, i);
  }
  return runs;
}

void TXYPlot::DrawDots(const std::vector<TPointF>& APoints, float R) {
  TCanvas2D* canvas = Canvas();
  for (const TPointF& p : APoints) canvas->Ellipse(p, R, R);
}

void TXYPlot::Draw() {
  TCanvas2D* canvas = Canvas();
  if (!canvas) return;
  FStyle->ApplyTo(*canvas);
  // Dividing by 2.0 keeps the half pixel of odd sizes: a size of 3 gives a radius of 1.5.
  const float r = static_cast<float>(FPointSize / 2.0);
  const size_t n = FData.size();
  if (n == 0) return;
  // A point that is not finite, or lies too far out to be mapped, breaks the curve: the runs between such points
  // are drawn each on its own.
  std::vector<TPointF> points(n);
  std::vector<bool> mapped(n);
  for (size_t i = 0; i < n; ++i) mapped[i] = FCtl->TrySpaceToD2d1(FData[i], points[i]);
  const auto runs = Runs([&](size_t i) { return mapped[i]; });
  if (FArea) {
    TPathGeometry area;
    std::vector<TPointF> figure;
    for (const auto& [first, last] : runs) {
      // A single point spans no width, so it adds no area.
      if (last - first < 2) continue;
      figure.resize(last - first + 2);
      // The outline starts and ends on the x axis, below or above the run's first and last points,
      // so a run of 3 points has 5 vertices. When either foot cannot be mapped, only this run's
      // area is dropped; its line and dots are still drawn.
      if (!FCtl->TrySpaceToD2d1(TPointD(FData[first].X, 0), figure.front()) ||
          !FCtl->TrySpaceToD2d1(TPointD(FData[last - 1].X, 0), figure.back()))
        continue;
      std::copy(points.begin() + first, points.begin() + last, figure.begin() + 1);
      AddFigure(area, figure.data(), figure.size(), true);
    }
    if (!area.empty()) canvas->FillPath(area);
  }
  if (FLines) {
    TPathGeometry line;
    for (const auto& [first, last] : runs)
      if (last - first >= 2) AddFigure(line, points.data() + first, last - first, false);
    if (!line.empty()) canvas->DrawPath(line);
  }
  // Runs of one point count here too, so an isolated point shows as a dot although it has neither
  // line nor area.
  if (FPoints)
    for (const auto& [first, last] : runs)
      for (size_t i = first; i < last; ++i) canvas->Ellipse(points[i], r, r);
}

// Keeps a circle when its bounding square reaches the view box, edges included. With Xmin 0 and a
// radius of 1, a centre at X = -1 is written and one at -1.5 is not.
void TXYPlot::WriteSvgCircles(TSVGBuilder& B, const std::vector<TPointD>& APoints) const {
  const double r = FPointSize / 2.0;
  const TSvgValue radius(SvgDecimal3(r) + u"px");
  const TViewBox& v = B.ViewBox;
  for (const TPointD& p : APoints)
    if (p.X + r >= v.Xmin && p.X - r <= v.Xmin + v.Width && p.Y + r >= v.Ymin && p.Y - r <= v.Ymin + v.Height)
      B.Circle(static_cast<float>(p.X), static_cast<float>(p.Y), radius).Append();
}

void TXYPlot::WriteSVG(TSVGBuilder& B) {
  const size_t n = FData.size();
  // Leaving before the first BeginGroup keeps the groups balanced, as nothing has been opened yet.
  if (n == 0 || !(FArea || FLines || FPoints)) return;
  B.BeginGroup().Class(u"xy-plot").Append();
  B.GroupTitle(FTitle).Append();
  B.GroupDescription(FDescription).Append();
  // As on the canvas, a point that is not finite breaks the curve and the area.
  const auto runs = Runs([this](size_t i) { return std::isfinite(FData[i].X) && std::isfinite(FData[i].Y); });
  std::vector<TPointD> points(n);
  // Every point is converted, even a non-finite one, so that the indices in the runs fit this
  // vector as well as FData. The loops below read only indices inside runs.
  for (size_t i = 0; i < n; ++i) points[i] = FCtl->SpaceToSvg(B.ViewBox, FData[i]);
  if (FArea)
    for (const auto& [first, last] : runs) {
      if (last - first < 2) continue;
      std::vector<TPointD> area;
      area.reserve(last - first + 2);
      area.push_back(FCtl->SpaceToSvg(B.ViewBox, TPointD(FData[first].X, 0)));
      area.insert(area.end(), points.begin() + first, points.begin() + last);
      area.push_back(FCtl->SpaceToSvg(B.ViewBox, TPointD(FData[last - 1].X, 0)));
      B.Polygon(area).Fill(FStyle->Color()).FillOpacity(FStyle->OpacityFraction()).Stroke(u"none").Append();
    }
  if (FLines)
    for (const auto& [first, last] : runs)
      if (last - first >= 2)
        B.PolyLine(std::vector<TPointD>(points.begin() + first, points.begin() + last))
            .Stroke(FStyle->BorderColor())
            .StrokeWidthPx(FStyle->BorderWidth())
            .Append();
  if (FPoints) {
    // The style goes on the group, as WriteSvgCircles gives the single circles nothing but centre
    // and radius.
    FStyle->WithAttributes(B.BeginGroup()).Append();
    std::vector<TPointD> shown;
    for (const auto& [first, last] : runs) shown.insert(shown.end(), points.begin() + first, points.begin() + last);
    WriteSvgCircles(B, shown);
    B.EndGroup().Append();
  }
  B.EndGroup().Append();
}

void TXYPlot::Configure(const TQuorbexStructure& ASettings) {
  TDrawable::Configure(ASettings);
  // Values go through the setters, so a setting equal to the current value does not call Changed.
  ForEachSetting(ASettings, [&](const TMemberRef& m) {
    if (m.Name == u"pointsize") SetPointSize(ConfigInt32(*m.Value));
    else if (m.Name == u"points") SetPoints(ConfigBoolean(*m.Value));
    else if (m.Name == u"lines") SetLines(ConfigBoolean(*m.Value));
    else if (m.Name == u"area") SetArea(ConfigBoolean(*m.Value));
  });
  FStyle->Configure(ASettings);
}

// --- TRegion ---

TRegion::TRegion(TDiagramHost* ACtl, TView2D* AView) : TXYPlot(ACtl, AView) {
  FName = u"Region";
  // Turns the plot's defaults round, from dots only to area only. The same three flags steer the
  // band drawn from the slices.
  SetPoints(false);
  SetLines(false);
  SetArea(true);
}

void TRegion::SetAxis(TCartesianAxis AValue) {
  if (FAxis == AValue) return;
  FAxis = AValue;
  Changed();
}

void TRegion::SetUnboundedMin(bool AValue) {
  if (FUnboundedMin == AValue) return;
  FUnboundedMin = AValue;
  Changed();
}

void TRegion::SetUnboundedMax(bool AValue) {
  if (FUnboundedMax == AValue) return;
  FUnboundedMax = AValue;
  Changed();
}

// The slices are used in the order given and nothing sorts them, so t should run in one direction
// or the band folds over itself.
void TRegion::SetSliceData(const std::vector<TSlice>& AValue) {
  FSliceData = AValue;
  Changed();
}

void TRegion::SetValidateRegion(bool AValue) {
  if (FValidateRegion == AValue) return;
  FValidateRegion = AValue;
  Changed();
}

// Yields one point per slice, in slice order, so index i of both sides belongs to the same slice.
// For t = 1, a = 5, b = 3 with validation on, both sides get 5 and the band has no thickness
// there; with it off the upper side gets 3. Along the X axis the lower point is (1, 5), otherwise
// (5, 1).
std::vector<TPointD> TRegion::Side(bool AUpper) const {
  std::vector<TPointD> r;
  r.reserve(FSliceData.size());
  for (const TSlice& s : FSliceData) {
    const double v = !AUpper || (FValidateRegion && s.a > s.b) ? s.a : s.b;
    r.push_back(FAxis == TCartesianAxis::X ? TPointD(s.t, v) : TPointD(v, s.t));
  }
  return r;
}

// Works on canvas coordinates, where Y grows downwards: the upper side moves to 0 and the lower
// one to the bottom. It must therefore run after the mapping. Only the value coordinate is
// replaced; the position along the axis stays.
void TRegion::PushToEdge(bool AUpper, TPointD& P) const {
  if (Bounded(AUpper)) return;
  const TRect c = FCtl->CanvasRect();
  if (FAxis == TCartesianAxis::X)
    P.Y = AUpper ? 0 : c.Bottom;
  else
    P.X = AUpper ? c.Right : 0;
}

bool TRegion::CanvasSide(bool AUpper, std::vector<TPointF>& APoints) const {
  const std::vector<TPointD> side = Side(AUpper);
  APoints.resize(side.size());
  for (size_t i = 0; i < side.size(); ++i) {
    // The mapping comes before the push, so even an unbounded side needs values that can be
    // mapped. One failure ends the whole side and leaves APoints partly filled, to be discarded by
    // the caller.
    if (!FCtl->TrySpaceToD2d1(side[i], APoints[i])) return false;
    TPointD p(APoints[i]);
    PushToEdge(AUpper, p);
    APoints[i] = TPointF(p);
  }
  return true;
}

void TRegion::Draw() {
  TCanvas2D* canvas = Canvas();
  if (!canvas || FSliceData.empty()) return;
  Style().ApplyTo(*canvas);
  const float r = static_cast<float>(PointSize() / 2.0);
  std::vector<TPointF> low, high;
  if (!CanvasSide(false, low) || !CanvasSide(true, high)) return;
  const size_t n = FSliceData.size();
  if (Area() && n >= 2) {
    // The lower side runs forwards and the upper one backwards, so the outline goes round the band
    // instead of crossing it: for 3 slices low 0, 1, 2, then high 2, 1, 0.
    std::vector<TPointF> band(low);
    band.insert(band.end(), high.rbegin(), high.rend());
    canvas->FillPath(Figure(band, true));
  }
  if (Lines() && n >= 2) {
    // A side pushed to the edge is no real boundary, so it gets neither line nor dots, though it
    // still limits the filled band.
    if (Bounded(false)) canvas->DrawPath(Figure(low, false));
    if (Bounded(true)) canvas->DrawPath(Figure(high, false));
  }
  if (Points()) {
    if (Bounded(false)) DrawDots(low, r);
    if (Bounded(true)) DrawDots(high, r);
  }
}

void TRegion::WriteSVG(TSVGBuilder& B) {
  // The base closes its own group before returning, or writes nothing when Data is empty, so the
  // slices' elements follow it as siblings.
  TXYPlot::WriteSVG(B);
  if (FSliceData.empty()) return;
  std::vector<TPointD> low = Side(false), high = Side(true);
  for (TPointD& p : low) {
    p = FCtl->SpaceToCanvas(p);
    PushToEdge(false, p);
  }
  for (TPointD& p : high) {
    p = FCtl->SpaceToCanvas(p);
    PushToEdge(true, p);
  }
  const size_t n = FSliceData.size();
  const TElementStyle& style = Style();
  if (Area() && n >= 2) {
    std::vector<TPointD> band(low);
    band.insert(band.end(), high.rbegin(), high.rend());
    B.Polygon(band).Fill(style.Color()).FillOpacity(style.OpacityFraction()).Stroke(u"none").Append();
  }
  if (Lines() && n >= 2) {
    // The first pass takes the lower side and the second the upper; the flag selects the points,
    // the class and the bound to test.
    for (const bool upper : {false, true})
      if (Bounded(upper))
        B.PolyLine(upper ? high : low)
            .Class(upper ? u"high-bound" : u"low-bound")
            .Fill(u"none")
            .Stroke(style.BorderColor())
            .StrokeWidthPx(style.BorderWidth())
            .Append();
  }
  if (Points()) {
    // The outer group carries the style for both sides, while each inner group only adds the class
    // that tells them apart.
    style.WithAttributes(B.BeginGroup()).Append();
    for (const bool upper : {false, true}) {
      if (!Bounded(upper)) continue;
      B.BeginGroup().Class(upper ? u"high-bound" : u"low-bound").Append();
      WriteSvgCircles(B, upper ? high : low);
      B.EndGroup().Append();
    }
    B.EndGroup().Append();
  }
}
