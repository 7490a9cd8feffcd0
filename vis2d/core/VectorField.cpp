// Vector fields.
#include "VectorField.h"

#include <cmath>
#include <numbers>

#include "DrawableConverters.h"
#include "SVGBuilder.h"

// Keeps samples of a plane vector field and paints them as arrows on the canvas or as uses of one
// SVG symbol. Samples are collected first and then closed with EndAddVector, which builds one
// matrix per sample; Draw depends on that list matching the samples in number and order. The
// largest length is shared state: it scales the arrows in both outputs, so changing it calls for
// new matrices. WriteSVG works from the samples directly and does not use the matrices.
TVectorField::TVectorField(TDiagramHost* ACtl, TView2D* AView)
    : TDrawable(ACtl, AView), FStyle(std::make_unique<TElementStyle>(ACtl, AView)) {
  FBehindAxes = true;
  FName = u"Vector field";
  FOptionsFrmClass = u"TVis2D_VectorFieldSettingsFrm";
  // Set before OnChange is assigned, so this default does not reach ChildChanged.
  FStyle->SetBorderWidth(0);
  FStyle->OnChange = [this](void* Sender) { ChildChanged(Sender); };
}

TVectorField::~TVectorField() = default;

const std::vector<TPointF>& TVectorField::ArrowPolygon() {
  static const std::vector<TPointF> arrow = {{1, 10}, {1, -5}, {3, -5}, {0, -10}, {-3, -5}, {-1, -5}, {-1, 10}};
  return arrow;
}

void TVectorField::AddVector(TPointD APosition, TPointD AVector) {
  const double length = std::hypot(AVector.X, AVector.Y);
  // Not-a-number lengths fail the test too: such a vector has no direction.
  if (!(length > 1e-12)) return;
  FVectors.push_back({APosition, AVector});
  // The maximum only grows here, and matrices already built keep the old one until EndAddVector
  // rebuilds them.
  FMaxMag = std::max(FMaxMag, length);
}

void TVectorField::EndAddVector() {
  UpdateMatrices();
  Changed();
}

void TVectorField::Clear() {
  FMaxMag = 0;
  if (FVectors.empty()) return;
  FVectors.clear();
  UpdateMatrices();
  Changed();
}

void TVectorField::SetUseMagnitude(bool AValue) {
  if (FUseMag == AValue) return;
  FUseMag = AValue;
  UpdateMatrices();
  Changed();
}

void TVectorField::SetArrowScale(double AValue) {
  // Written as a negated test because every comparison with NaN is false, so NaN is refused too.
  if (!(AValue >= 0) || AValue == FArrowScale) return;
  FArrowScale = AValue;
  UpdateMatrices();
  Changed();
}

double TVectorField::ArrowFactor(const TVectorFieldElement& E, double AMaxMag) const {
  // With scale 2, vector (3, 4) and a maximum of 10, the factor is 2 * 5 / 10 = 1. The division
  // relies on AMaxMag being above 0.
  return FUseMag ? FArrowScale * std::hypot(E.Vector.X, E.Vector.Y) / AMaxMag : FArrowScale;
}

double TVectorField::ArrowAngle(const TVectorFieldElement& E) {
  // The vector (1, 0) gives 90, turning the upward arrow to the right; (0, 1) gives 0 and (0, -1)
  // gives 180.
  return 90 - std::atan2(E.Vector.Y, E.Vector.X) * 180 / std::numbers::pi;
}

void TVectorField::UpdateMatrices() {
  FMatrices.clear();
  FMatrices.reserve(FVectors.size());
  for (const TVectorFieldElement& e : FVectors) {
    const auto s = static_cast<float>(ArrowFactor(e, FMaxMag));
    FMatrices.push_back(TMatrix2D::Scale(s, s) * TMatrix2D::Rotation(static_cast<float>(ArrowAngle(e))));
  }
}

void TVectorField::Draw() {
  TCanvas2D* canvas = Canvas();
  if (!canvas) return;
  if (!FArrow) {
    const std::vector<TPointF>& a = ArrowPolygon();
    TPathFigure f;
    f.Start = a.front();
    f.Filled = f.Closed = true;
    for (size_t i = 1; i < a.size(); ++i) f.Segments.push_back(TPathSegment::LineTo(a[i]));
    FArrow = TPathGeometry{std::move(f)};
  }
  canvas->Brush = {FStyle->Color(), FStyle->Opacity(), TBrushStyle::bsSolid};
  canvas->Pen = {FStyle->BorderColor(), static_cast<float>(FStyle->BorderWidth()), TPenStyle::psSolid};
  // Between AddVector and EndAddVector the counts differ, and indexing the matrices by sample
  // would run past their end.
  if (FMatrices.size() != FVectors.size()) return;
  struct TReset {
    TCanvas2D& C;
    ~TReset() { C.SetTransform(TMatrix2D::Identity()); }
  } reset{*canvas};
  for (size_t i = 0; i < FVectors.size(); ++i) {
    TPointF p;
    if (!FCtl->TrySpaceToD2d1(FVectors[i].Position, p)) continue;
    // The translation comes last, so scaling and rotation act around the arrow's middle and leave
    // the sample's position alone.
    canvas->SetTransform(FMatrices[i] * TMatrix2D::Translation(p.X, p.Y));
    canvas->FillPath(*FArrow);
    if (canvas->Pen.Width > 0) canvas->DrawPath(*FArrow);
  }
}

void TVectorField::WriteSVG(TSVGBuilder& B) {
  if (FVectors.empty()) return;
  if (!B.HasID(u"vf-arrow")) {
    B.DefSymbol(u"vf-arrow", TViewBox(-6, -20, 12, 40)).Append();
    B.GroupDescription(u"The arrow used for vector fields.").Append();
    std::vector<TPoint> points;
    for (const TPointF& p : ArrowPolygon()) points.push_back({static_cast<int32_t>(p.X), static_cast<int32_t>(p.Y)});
    B.Polygon(points).Append();
    B.EndDefSymbol();
  }
  const double m = FMaxMag > 0 ? FMaxMag : 1;
  FStyle->WithAttributes(B.BeginGroup().Class(u"vector-field")).Append();
  B.GroupTitle(FTitle).Append();
  B.GroupDescription(FDescription).Append();
  for (const TVectorFieldElement& e : FVectors) {
    // Here the rightmost transform acts first: it moves the 12 by 40 symbol's centre to the
    // origin, so that scaling and rotation turn it about its middle.
    const TTransform t = TTransform::Translation(FCtl->SpaceToCanvas(e.Position)) *
                         TTransform::Rotation(static_cast<float>(ArrowAngle(e))) *
                         TTransform::Scaling(static_cast<float>(ArrowFactor(e, m))) * TTransform::Translation(-6, -20);
    B.Use(u"#vf-arrow").Width(12).Height(40).Transform(t).Append();
  }
  B.EndGroup().Append();
}

void TVectorField::Configure(const TQuorbexStructure& ASettings) {
  TDrawable::Configure(ASettings);
  ForEachSetting(ASettings, [&](const TMemberRef& m) {
    if (m.Name == u"arrowscale") SetArrowScale(ConfigReal(*m.Value));
    else if (m.Name == u"usemagnitude") SetUseMagnitude(ConfigBoolean(*m.Value));
  });
  FStyle->Configure(ASettings);
}
