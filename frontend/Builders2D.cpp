// One builder per 2D kind: the drawable created on the control's view, its data read by a checked cast and set
// in a fixed order. A drawable that fails half-built goes with its unique_ptr, and with it its registration.
#include "Builders2D.h"

#include <cfloat>
#include <cmath>

#include "BarChart.h"
#include "DiagramHost.h"
#include "Geometry.h"
#include "Histogram.h"
#include "Line.h"
#include "PieChart.h"
#include "Pixmap.h"
#include "QBAllocator.h"
#include "QBException.h"
#include "Text.h"
#include "VectorField.h"
#include "XYPlot.h"

namespace {

template <class T>
std::unique_ptr<T> New(TDiagramHost& ACtl) {
  return std::make_unique<T>(&ACtl, &ACtl.View());
}

std::unique_ptr<TDrawable> BuildBarChart(TDiagramHost& ACtl, const TVisual& AVisual) {
  auto chart = New<TBarChart>(ACtl);
  for (const TCategoryData& item : VisualDataAs<TCategoryDataList>(AVisual).Items)
    chart->AddBar(item.Name, RealToDouble(item.Value));
  return chart;
}

// Each new slice takes the chart's next colour.
std::unique_ptr<TDrawable> BuildPieChart(TDiagramHost& ACtl, const TVisual& AVisual) {
  auto chart = New<TPieChart>(ACtl);
  for (const TCategoryData& item : VisualDataAs<TCategoryDataList>(AVisual).Items)
    chart->AddSlice(item.Name, RealToDouble(item.Value));
  return chart;
}

std::unique_ptr<TDrawable> BuildHistogram(TDiagramHost& ACtl, const TVisual& AVisual) {
  auto histogram = New<THistogram>(ACtl);
  histogram->SetData(RealsToDoubles(VisualDataAs<THistogramData>(AVisual).Numbers));
  return histogram;
}

std::unique_ptr<TDrawable> BuildXYPlot(TDiagramHost& ACtl, const TVisual& AVisual) {
  auto plot = New<TXYPlot>(ACtl);
  plot->SetData(R2ArrayToPoints(VisualDataAs<TScatterDataR2>(AVisual).Points));
  return plot;
}

std::unique_ptr<TDrawable> BuildRegion(TDiagramHost& ACtl, const TVisual& AVisual) {
  auto region = New<TRegion>(ACtl);
  const TRegionDataR2& data = VisualDataAs<TRegionDataR2>(AVisual);
  region->SetSliceData(data.Slices);
  region->SetAxis(data.Axis);
  region->SetUnboundedMin(data.UnboundedMin);
  region->SetUnboundedMax(data.UnboundedMax);
  region->SetPoints(false);
  region->SetLines(false);
  return region;
}

void SetPixmapBitmap(TPixmap& ADrawable, const TQBPixmap& APixmap) {
  const std::unique_ptr<TBitmap> bitmap = APixmap.CreateGDIBitmap();
  ADrawable.SetBitmap(*bitmap);
}

std::unique_ptr<TDrawable> BuildHeatmap(TDiagramHost& ACtl, const TVisual& AVisual) {
  auto heatmap = New<THeatmap>(ACtl);
  const THeatmapData& data = VisualDataAs<THeatmapData>(AVisual);
  SetPixmapBitmap(*heatmap, data.Pixmap);
  // Top holds y1: the pixmap's first row lies at the upper bound.
  heatmap->SetRect(TRectD(RealToDouble(data.x0), RealToDouble(data.y1), RealToDouble(data.x1), RealToDouble(data.y0)));
  return heatmap;
}

// The data first, then the field: a wrong class creates no drawable at all.
std::unique_ptr<TDrawable> BuildVectorField2D(TDiagramHost& ACtl, const TVisual& AVisual) {
  const TVectorFieldDataR2& data = VisualDataAs<TVectorFieldDataR2>(AVisual);
  auto field = New<TVectorField>(ACtl);
  struct TBatch {
    TVectorField& Field;
    explicit TBatch(TVectorField& AField) : Field(AField) { Field.BeginAddVector(); }
    ~TBatch() { Field.EndAddVector(); }
  } batch(*field);
  for (const auto& [position, vector] : data.Vectors) field->AddVector(position, vector);
  return field;
}

// The payload's rectangle holds its lower edge in Top, as rectangles of diagram space do; the drawable puts the
// picture's first row at its Top. Exchanged, the picture stands upright, as a heat map's does.
std::unique_ptr<TDrawable> BuildPixmap2D(TDiagramHost& ACtl, const TVisual& AVisual) {
  auto pixmap = New<TPixmap>(ACtl);
  const TPixmapData& data = VisualDataAs<TPixmapData>(AVisual);
  pixmap->SetRect(TRectD(data.Rect.Left, data.Rect.Bottom, data.Rect.Right, data.Rect.Top));
  SetPixmapBitmap(*pixmap, data.Pixmap);
  return pixmap;
}

std::unique_ptr<TDrawable> BuildText2D(TDiagramHost& ACtl, const TVisual& AVisual) {
  auto text = New<TText>(ACtl);
  const TTextData& data = VisualDataAs<TTextData>(AVisual);
  text->SetPosition(data.Position);
  text->SetText(data.Text);
  return text;
}

std::unique_ptr<TDrawable> BuildLine(TDiagramHost& ACtl, const TVisual& AVisual) {
  auto line = New<TLine>(ACtl);
  const TLineDataR2& data = VisualDataAs<TLineDataR2>(AVisual);
  line->SetStart(data.a);
  line->SetEnd(data.b);
  return line;
}

// Top is a.y − h, the smaller y for a positive height; sums in extended precision, rounded once.
std::unique_ptr<TDrawable> BuildRectangle(TDiagramHost& ACtl, const TVisual& AVisual) {
  auto rectangle = New<TRectangle>(ACtl);
  const TRectangleData& data = VisualDataAs<TRectangleData>(AVisual);
  const long double x = data.a.X, y = data.a.Y;
  rectangle->SetRect(TRectD(data.a.X, RealToDouble(y - data.h), RealToDouble(x + data.w), data.a.Y));
  return rectangle;
}

std::unique_ptr<TDrawable> BuildCircle(TDiagramHost& ACtl, const TVisual& AVisual) {
  auto circle = New<TCircle>(ACtl);
  const TCircleData& data = VisualDataAs<TCircleData>(AVisual);
  circle->SetCenter(data.a);
  circle->SetRadius(RealToDouble(data.r));
  return circle;
}

std::unique_ptr<TDrawable> BuildPolygon(TDiagramHost& ACtl, const TVisual& AVisual) {
  auto polygon = New<TPolygon>(ACtl);
  polygon->SetPoints(R2ArrayToPoints(VisualDataAs<TScatterDataR2>(AVisual).Points));
  return polygon;
}

std::unique_ptr<TDrawable> BuildArrow2D(TDiagramHost& ACtl, const TVisual& AVisual) {
  auto line = New<TLine>(ACtl);
  const TArrowDataR2& data = VisualDataAs<TArrowDataR2>(AVisual);
  line->SetStart(data.a);
  line->SetEnd(TPointD(RealToDouble(static_cast<long double>(data.a.X) + data.v.X),
                       RealToDouble(static_cast<long double>(data.a.Y) + data.v.Y)));
  line->EndMarker().SetKind(TLineEndMarker::lemSemiArrow);
  return line;
}

}  // namespace

double RealToDouble(long double AValue) {
  if (std::isfinite(AValue) && std::fabs(AValue) > static_cast<long double>(DBL_MAX)) throw EOverflow();
  return static_cast<double>(AValue);
}

std::vector<double> RealsToDoubles(const std::vector<long double>& AValues) {
  std::vector<double> out(AValues.size());
  for (size_t i = 0; i < AValues.size(); ++i) out[i] = RealToDouble(AValues[i]);
  return out;
}

std::vector<TPointD> R2ArrayToPoints(const std::vector<TQBR2>& APoints) {
  // Reserved, not sized: a sampled curve's millions of points are written once, not zeroed first.
  std::vector<TPointD> out;
  out.reserve(APoints.size());
  AdviseLargePages(out.data(), out.capacity() * sizeof(TPointD));
  for (const TQBR2& p : APoints) out.emplace_back(RealToDouble(p.X), RealToDouble(p.Y));
  return out;
}

std::unique_ptr<TDrawable> Build2DDrawable(TDiagramHost& ACtl, const TVisual& AVisual) {
  switch (AVisual.Kind) {
    case TVisualKind::vkBarChart: return BuildBarChart(ACtl, AVisual);
    case TVisualKind::vkPieChart: return BuildPieChart(ACtl, AVisual);
    case TVisualKind::vkHistogram: return BuildHistogram(ACtl, AVisual);
    case TVisualKind::vkXYPlot: return BuildXYPlot(ACtl, AVisual);
    case TVisualKind::vkRegion: return BuildRegion(ACtl, AVisual);
    case TVisualKind::vkHeatmap: return BuildHeatmap(ACtl, AVisual);
    case TVisualKind::vkVectorField: return BuildVectorField2D(ACtl, AVisual);
    case TVisualKind::vkPixmap: return BuildPixmap2D(ACtl, AVisual);
    case TVisualKind::vkText: return BuildText2D(ACtl, AVisual);
    case TVisualKind::vkLine: return BuildLine(ACtl, AVisual);
    case TVisualKind::vkRectangle: return BuildRectangle(ACtl, AVisual);
    case TVisualKind::vkCircle: return BuildCircle(ACtl, AVisual);
    case TVisualKind::vkPolygon: return BuildPolygon(ACtl, AVisual);
    case TVisualKind::vkArrow: return BuildArrow2D(ACtl, AVisual);
    default: return nullptr;
  }
}
