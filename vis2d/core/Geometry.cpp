// Geometric primitives: rectangles, circles and polygons over the shared shape base.
#include "Geometry.h"

#include <numbers>

#include "DrawableConverters.h"
#include "SVGBuilder.h"
#include "View2D.h"

// --- TGeometry ---

TGeometry::TGeometry(TDiagramHost* ACtl, TView2D* AView)
    : TDrawable(ACtl, AView), FStyle(std::make_unique<TElementStyle>(ACtl, AView)) {
  FOptionsFrmClass = u"TVis2D_ElementSettingsFrm";
  SetShapeName(u"Geometry");
  FStyle->OnChange = [this](void* Sender) { ChildChanged(Sender); };
}

TGeometry::~TGeometry() = default;

// Names the shape and its style alike, so derived constructors call this and do not set FName
// alone.
void TGeometry::SetShapeName(const String& AName) {
  FName = AName;
  FStyle->SetName(AName);
}

// Scales lengths, not positions: no origin is subtracted. With a canvas 400 pixels wide and an x
// span of 10, AX = 2 becomes 80. Without a control or view, or on an axis whose span is 0, the
// length comes back unscaled.
TPointD TGeometry::PixelExtent(double AX, double AY) const {
  if (!FCtl || !FView) return {AX, AY};
  const TRect c = FCtl->CanvasRect();
  const double xspan = FView->XSpan(), yspan = FView->YSpan();
  return {xspan == 0 ? AX : AX * c.Right / xspan, yspan == 0 ? AY : AY * c.Bottom / yspan};
}

void TGeometry::Configure(const TQuorbexStructure& ASettings) {
  TDrawable::Configure(ASettings);
  FStyle->Configure(ASettings);
}

// --- TRectangle ---

TRectangle::TRectangle(TDiagramHost* ACtl, TView2D* AView) : TGeometry(ACtl, AView) { SetShapeName(u"Rectangle"); }

void TRectangle::SetRect(const TRectD& AValue) {
  if (FRect == AValue) return;
  FRect = AValue;
  Changed();
}

void TRectangle::SetAngle(double AValue) {
  if (FRotAngle == AValue) return;
  FRotAngle = AValue;
  Changed();
}

void TRectangle::Draw() {
  TCanvas2D* canvas = Canvas();
  if (!canvas) return;
  Style().ApplyTo(*canvas);
  // Not flipped: the canvas rectangle's (Left, Top) stays the lower-left corner, the pivot of the rotation.
  const TRectD r = FCtl->SpaceToCanvas(FRect, false);
  if (FRotAngle != 0) {
    DrawRotatedRectangle(r, FRotAngle);
    return;
  }
  TRect ri;
  // Unrotated edges are drawn on whole pixels; when the corners do not convert to integers,
  // nothing is drawn.
  if (r.TryToInt(ri))
    canvas->Rectangle({static_cast<float>(ri.Left), static_cast<float>(ri.Top), static_cast<float>(ri.Right),
                       static_cast<float>(ri.Bottom)});
}

void TRectangle::WriteSVG(TSVGBuilder& B) {
  TRectD r = FCtl->SpaceToCanvas(FRect, false);
  // The pivot must be read before the swap below, while TopLeft is still the lower-left corner.
  // The swap then puts the smaller y in Top, as an SVG rectangle needs a height that is not
  // negative.
  const TPointD pivot = r.TopLeft();
  std::swap(r.Top, r.Bottom);
  // FRotAngle is in radians and counterclockwise, while SVG turns clockwise for positive degrees,
  // hence the sign: π / 2 becomes -90.
  const auto degrees = static_cast<float>(-FRotAngle * 180 / std::numbers::pi);
  Style()
      .WithAttributes(B.Rect(TSvgRect(r)))
      .TransformIf(TTransform::Rotation(degrees, static_cast<float>(pivot.X), static_cast<float>(pivot.Y)),
                   FRotAngle != 0)
      .Append();
}

void TRectangle::Configure(const TQuorbexStructure& ASettings) {
  TGeometry::Configure(ASettings);
  ForEachSetting(ASettings, [&](const TMemberRef& m) {
    // Starts from the current rectangle for each member, so sides that are not given keep their
    // values. Sides are stored one at a time, and each one that differs fires its own change.
    TRectD r = FRect;
    if (m.Name == u"top") r.Top = ConfigReal(*m.Value);
    else if (m.Name == u"left") r.Left = ConfigReal(*m.Value);
    else if (m.Name == u"right") r.Right = ConfigReal(*m.Value);
    else if (m.Name == u"bottom") r.Bottom = ConfigReal(*m.Value);
    else if (m.Name == u"rotation") SetAngle(ConfigReal(*m.Value));
    // For a key that names no side, r still equals FRect and SetRect returns without a change.
    SetRect(r);
  });
}

// --- TCircle ---

TCircle::TCircle(TDiagramHost* ACtl, TView2D* AView) : TGeometry(ACtl, AView) { SetShapeName(u"Circle"); }

void TCircle::SetCenter(TPointD AValue) {
  if (FCenter == AValue) return;
  FCenter = AValue;
  Changed();
}

void TCircle::SetRadius(double AValue) {
  if (FRadius == AValue) return;
  FRadius = AValue;
  Changed();
}

void TCircle::Draw() {
  TCanvas2D* canvas = Canvas();
  TPointF c;
  // The canvas test comes first, so the centre is not converted when there is nothing to draw on.
  // A centre that cannot be converted skips the circle.
  if (!canvas || !FCtl->TrySpaceToD2d1(FCenter, c)) return;
  Style().ApplyTo(*canvas);
  // There is one radius for each axis, so the circle shows as an ellipse when the axes have
  // different scales.
  const TPointD r = PixelRadii();
  canvas->Ellipse(c, static_cast<float>(r.X), static_cast<float>(r.Y));
}

void TCircle::WriteSVG(TSVGBuilder& B) {
  const TPointD r = PixelRadii();
  Style().WithAttributes(B.Ellipse2(FCtl->SpaceToCanvas(FCenter), r.X, r.Y)).Append();
}

void TCircle::Configure(const TQuorbexStructure& ASettings) {
  TGeometry::Configure(ASettings);
  ForEachSetting(ASettings, [&](const TMemberRef& m) {
    if (m.Name == u"position") {
      const TRealVector v = ConfigVector(*m.Value);
      // A vector of another dimension is ignored and the centre stays, whereas a bad "vertices"
      // list of a polygon raises.
      if (v.Dimension() == 2) SetCenter(TPointD(v));
    } else if (m.Name == u"radius") {
      SetRadius(ConfigReal(*m.Value));
    }
  });
}

// --- TPolygon ---

TPolygon::TPolygon(TDiagramHost* ACtl, TView2D* AView) : TGeometry(ACtl, AView) { SetShapeName(u"Polygon"); }

// The lists are not compared, so each call fires a change, even with the same points.
void TPolygon::SetPoints(const std::vector<TPointD>& AValue) {
  FPoints = AValue;
  Changed();
}

void TPolygon::Draw() {
  TCanvas2D* canvas = Canvas();
  const bool filled = Style().Opacity() != 0, outlined = Style().BorderWidth() > 0;
  // At least three points are needed, and either a visible fill or a border.
  if (!canvas || !(filled || outlined) || FPoints.size() <= 2) return;
  TPathFigure f;
  f.Filled = f.Closed = true;
  for (size_t i = 0; i < FPoints.size(); ++i) {
    TPointF p;
    // One vertex that cannot be converted drops the whole polygon, since leaving it out would draw
    // a different shape.
    if (!FCtl->TrySpaceToD2d1(FPoints[i], p)) return;
    if (i == 0)
      f.Start = p;
    else
      f.Segments.push_back(TPathSegment::LineTo(p));
  }
  const TPathGeometry g{std::move(f)};
  Style().ApplyTo(*canvas);
  // The fill goes first so that it does not cover the inner half of the border.
  if (filled) canvas->FillPath(g);
  if (outlined) canvas->DrawPath(g);
}

void TPolygon::WriteSVG(TSVGBuilder& B) {
  std::vector<TPointD> points;
  points.reserve(FPoints.size());
  for (const TPointD& p : FPoints) points.push_back(FCtl->SpaceToCanvas(p));
  Style().WithAttributes(B.Polygon(points)).Append();
}

// PointListFromValue raises before SetPoints is entered, so an invalid list leaves the old
// vertices in place.
void TPolygon::Configure(const TQuorbexStructure& ASettings) {
  TGeometry::Configure(ASettings);
  ForEachSetting(ASettings, [&](const TMemberRef& m) {
    if (m.Name == u"vertices") SetPoints(PointListFromValue(*m.Value));
  });
}
