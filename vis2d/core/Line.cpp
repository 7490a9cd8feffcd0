// Lines and their line-end markers.
#include "Line.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "DiagramSVGBuilder.h"
#include "DrawableConverters.h"
#include "QBFormat.h"

// --- TLineEndMarkerDrawable ---

TLineEndMarkerDrawable::TLineEndMarkerDrawable(TDiagramHost* ACtl, TView2D* AView) : TDrawable(ACtl, AView) {
  FName = u"Line ending";
  FOptionsFrmClass = u"TVis2D_LineEndSettingsFrm";
}

void TLineEndMarkerDrawable::SetKind(TLineEndMarker AValue) {
  if (FLineEndMarker == AValue) return;
  FLineEndMarker = AValue;
  Changed();
}

void TLineEndMarkerDrawable::SetFilled(bool AValue) {
  if (FFilled == AValue) return;
  FFilled = AValue;
  Changed();
}

void TLineEndMarkerDrawable::SetPoint(TPointD AValue) {
  if (FPoint == AValue) return;
  FPoint = AValue;
  Changed();
}

void TLineEndMarkerDrawable::SetAngle(double AValue) {
  if (FAngle == AValue) return;
  FAngle = AValue;
  Changed();
}

void TLineEndMarkerDrawable::SetSizeX(double AValue) {
  if (FSizeX == AValue) return;
  FSizeX = AValue;
  Changed();
}

void TLineEndMarkerDrawable::SetSizeY(double AValue) {
  if (FSizeY == AValue) return;
  FSizeY = AValue;
  Changed();
}

void TLineEndMarkerDrawable::SetSize(double AValue) {
  if (FSizeX == AValue && FSizeY == AValue) return;
  FSizeX = FSizeY = AValue;
  Changed();
}

void TLineEndMarkerDrawable::SetWidth(int32_t AValue) {
  if (FWidth == AValue) return;
  FWidth = AValue;
  Changed();
}

void TLineEndMarkerDrawable::SetColor(TColor AValue) {
  if (FColor == AValue) return;
  FColor = AValue;
  Changed();
}

void TLineEndMarkerDrawable::SetLineColor(bool AValue) {
  if (FLineColor == AValue) return;
  FLineColor = AValue;
  Changed();
}

// Refreshes point, angle and width from the line just before the marker is drawn or exported, so
// values set on the marker itself do not last. The end marker points along the line and the start
// marker the opposite way: for a pixel direction of (1, -1) the end gets atan2(1, 1) = π/4 and the
// start 5π/4.
void TLineEndMarkerDrawable::UpdateFromLine() {
  if (!FLine) return;
  // Straight into the fields: a notification here would repaint from within painting.
  FWidth = FLine->Style().BorderWidth();
  const TPointD d = FLine->PixelDirection();
  const double a = std::atan2(-d.Y, d.X);
  if (this == FLine->FEndMarker.get()) {
    FPoint = FLine->FEnd;
    FAngle = a;
  } else {
    FPoint = FLine->FStart;
    FAngle = a + std::numbers::pi;
  }
}

// How far the stroke stops short of the line's end to make room for the marker. A filled square or
// disk needs no room, as it is painted over the line. A negative result lengthens the stroke:
// lemBroken with width 3 gives -1.5. The width comes from the line itself, because CanvasEnds asks
// for the inset before UpdateFromLine has refreshed FWidth.
double TLineEndMarkerDrawable::Inset() const {
  const double depth = FSizeY * MarkerScale;
  const int32_t lineWidth = FLine ? FLine->Style().BorderWidth() : FWidth;
  switch (FLineEndMarker) {
    case TLineEndMarker::lemLineArrow:
      return lineWidth;
    case TLineEndMarker::lemSolidArrow:
      return depth * MarkerSqrt2;
    case TLineEndMarker::lemSemiArrow:
      return depth * MarkerSqrtHalf;
    case TLineEndMarker::lemSquare:
      return FFilled ? 0 : depth * MarkerSqrtHalf;
    case TLineEndMarker::lemDisk:
    case TLineEndMarker::lemSquare2:
      return FFilled ? 0 : depth * 0.5;
    case TLineEndMarker::lemBroken:
      return -lineWidth / 2.0;
    default:
      return 0;
  }
}

TColor TLineEndMarkerDrawable::DrawColor() const {
  return FLineColor && FLine ? FLine->Style().BorderColor() : FColor;
}

namespace {

// A size factor in units of 10⁻⁴, rounded and held in the 32-bit range (NaN as 0).
int32_t SizeKey(double ASize) {
  // 1.5 becomes 15000, and sizes as close as 1 and 1.00001 share the key 10000.
  const double v = std::nearbyint(ASize / 0.0001);
  // NaN has to go before the clamp, which would pass it on to the cast. Casting NaN or a value
  // beyond 32 bits is undefined.
  if (std::isnan(v)) return 0;
  return static_cast<int32_t>(std::clamp(v, static_cast<double>(std::numeric_limits<int32_t>::min()),
                                         static_cast<double>(std::numeric_limits<int32_t>::max())));
}

}  // namespace

// Describes the marker by its look, not its position, and lets the builder supply the ID. The
// result is empty when the builder is not a diagram builder, the shape is lemNone or no line is
// attached.
String TLineEndMarkerDrawable::SvgMarkerID(TSVGBuilder& B) {
  auto* diagram = dynamic_cast<TSVGBuilder_VisCtl2D*>(&B);
  if (!diagram || FLineEndMarker == TLineEndMarker::lemNone || !FLine) return {};
  UpdateFromLine();
  TSVGBuilder_VisCtl2D::TMarkerDef d{};
  d.Shape = FLineEndMarker;
  d.Filled = FFilled;
  d.Start = this == FLine->FStartMarker.get();
  d.Width = SizeKey(FSizeX);
  d.Height = SizeKey(FSizeY);
  d.LineWidth = FLine->Style().BorderWidth();
  d.Color = DrawColor();
  return diagram->GetMarker(d, Inset());
}

void TLineEndMarkerDrawable::Assign(const TPersistent* Source) {
  const auto* marker = dynamic_cast<const TLineEndMarkerDrawable*>(Source);
  if (!marker) {
    TDrawable::Assign(Source);
    return;
  }
  FLineEndMarker = marker->FLineEndMarker;
  FPoint = marker->FPoint;
  FAngle = marker->FAngle;
  FSizeX = marker->FSizeX;
  FSizeY = marker->FSizeY;
  FWidth = marker->FWidth;
  FColor = marker->FColor;
}

void TLineEndMarkerDrawable::Draw() {
  TCanvas2D* canvas = Canvas();
  if (!canvas || FLineEndMarker == TLineEndMarker::lemNone || !FLine) return;
  // Has to run before the pen is set, since it refreshes FWidth.
  UpdateFromLine();
  const TColor c = DrawColor();
  canvas->Brush = {c, 255, TBrushStyle::bsSolid};
  canvas->Pen = {c, static_cast<float>(FWidth), TPenStyle::psSolid};
  DrawLineEndMarker(FLineEndMarker, FFilled, FPoint, FSizeX, FSizeY, FAngle);
}

void TLineEndMarkerDrawable::Configure(const TQuorbexStructure& ASettings) {
  TDrawable::Configure(ASettings);
  ForEachSetting(ASettings, [&](const TMemberRef& m) {
    const TQuorbexObject& v = *m.Value;
    if (m.Name == u"shape") {
      const String name = ConfigText(v);
      TLineEndMarker kind;
      // An unknown shape ends the configuration with an exception; settings handled before it stay
      // applied.
      if (!TryStrToLineEndMarker(name, kind)) throw Exception(Format(u"Unknown line end marker: \"%s\"", name));
      SetKind(kind);
    } else if (m.Name == u"filled") {
      SetFilled(ConfigBoolean(v));
    } else if (m.Name == u"sizex") {
      SetSizeX(ConfigReal(v));
    } else if (m.Name == u"sizey") {
      SetSizeY(ConfigReal(v));
    } else if (m.Name == u"size") {
      SetSize(ConfigReal(v));
    } else if (m.Name == u"linewidth") {
      SetWidth(ConfigInt32(v));
    } else if (m.Name == u"color") {
      SetColor(ConfigColor(v));
    } else if (m.Name == u"linecolor") {
      SetLineColor(ConfigBoolean(v));
    }
  });
}

// --- TLine ---

TLine::TLine(TDiagramHost* ACtl, TView2D* AView)
    : TGeometry(ACtl, AView),
      FStartMarker(std::make_unique<TLineEndMarkerDrawable>(ACtl, AView)),
      FEndMarker(std::make_unique<TLineEndMarkerDrawable>(ACtl, AView)) {
  SetShapeName(u"Line");
  FOptionsFrmClass = u"TVis2D_LineSettingsFrm";
  Style().SetParts(ElementStylePart(TElementStylePart::espBorderColor) |
                   ElementStylePart(TElementStylePart::espBorderWidth));
  using TNamed = std::pair<TLineEndMarkerDrawable*, const char16_t*>;
  for (const auto& [marker, name] : {TNamed{FStartMarker.get(), u"Start"}, TNamed{FEndMarker.get(), u"End"}}) {
    marker->SetName(name);
    // Draw and SvgMarkerID return early while FLine is null, so a marker without this link stays
    // invisible. The line owns its markers, and this pointer only leads back.
    marker->SetLine(this);
    marker->OnChange = [this](void* Sender) { ChildChanged(Sender); };
  }
}

TLine::~TLine() = default;

void TLine::SetStart(TPointD AValue) {
  if (FStart == AValue) return;
  FStart = AValue;
  Changed();
}

void TLine::SetEnd(TPointD AValue) {
  if (FEnd == AValue) return;
  FEnd = AValue;
  Changed();
}

// P and Q are the true ends on the canvas, P2 and Q2 the ends of the stroke after the insets. Each
// is measured from the middle and cannot cross it: between 0 and 100, a start inset of 10 gives 50
// - 40 = 10, while one of 60 stops at 50.
void TLine::CanvasEnds(TPointD& P, TPointD& Q, TPointD& P2, TPointD& Q2) const {
  P = FCtl->SpaceToCanvas(FStart);
  Q = FCtl->SpaceToCanvas(FEnd);
  P2 = P;
  Q2 = Q;
  const double length = TPointD::Distance(P, Q);
  // A line this short has no usable direction to divide out, so its ends stay unshortened. A NaN
  // length leaves here too.
  if (!(length > 1e-12)) return;
  const TPointD u = (Q - P) / length;
  const TPointD mid{(P.X + Q.X) / 2, (P.Y + Q.Y) / 2};
  // An end without inset stays exactly where it is.
  if (const double inset = FStartMarker->Inset(); inset != 0) P2 = mid - std::max(length / 2 - inset, 0.0) * u;
  if (const double inset = FEndMarker->Inset(); inset != 0) Q2 = mid + std::max(length / 2 - inset, 0.0) * u;
}

void TLine::Draw() {
  TCanvas2D* canvas = Canvas();
  if (!canvas) return;
  canvas->Pen = {Style().BorderColor(), static_cast<float>(Style().BorderWidth()), TPenStyle::psSolid};
  TPointD p, q, p2, q2;
  CanvasEnds(p, q, p2, q2);
  DrawLine(p2, q2);
  // The markers follow the stroke so that they lie on top of it; they sit at the line's full ends,
  // not the shortened ones.
  FStartMarker->Draw();
  FEndMarker->Draw();
}

namespace {

// The tolerance is relative for large values and absolute up to 1: 1e-9 at 1000, 1e-12 at 0.5.
// Rounding noise thus does not count as a moved end.
bool SameCoordinate(double A, double B) {
  return std::fabs(A - B) <= 1e-12 * std::max({1.0, std::fabs(A), std::fabs(B)});
}

}  // namespace

void TLine::WriteSVG(TSVGBuilder& B) {
  TPointD p, q, p2, q2;
  CanvasEnds(p, q, p2, q2);
  const String startID = FStartMarker->SvgMarkerID(B), endID = FEndMarker->SvgMarkerID(B);
  TTag line = B.Line(p2, q2)
                  .Stroke(Style().BorderColor())
                  .StrokeWidthPx(Style().BorderWidth())
                  .MarkerStart(startID)
                  .MarkerEnd(endID);
  // Where an inset moved an end, the qbd attributes keep the true coordinate. A horizontal line
  // from 0 to 100 with a start inset of 10 gets a stroke from 10 and qbd:x1 = 0, but no qbd:y1.
  const std::pair<const char16_t*, std::pair<double, double>> ends[] = {
      {u"qbd:x1", {p.X, p2.X}}, {u"qbd:y1", {p.Y, p2.Y}}, {u"qbd:x2", {q.X, q2.X}}, {u"qbd:y2", {q.Y, q2.Y}}};
  for (const auto& [name, values] : ends)
    if (!SameCoordinate(values.first, values.second)) line.Attrib(name, values.first);
  line.Append();
}

void TLine::Configure(const TQuorbexStructure& ASettings) {
  TGeometry::Configure(ASettings);
  ForEachSetting(ASettings, [&](const TMemberRef& m) {
    if (m.Name != u"start" && m.Name != u"end") return;
    const TRealVector v = ConfigVector(*m.Value);
    // A vector of another length is ignored and the end keeps its place.
    if (v.Dimension() != 2) return;
    if (m.Name == u"start")
      SetStart(TPointD(v));
    else
      SetEnd(TPointD(v));
  });
}

// Here "start" and "end" lead to the markers, while in Configure the same keys carry the
// coordinates.
std::unique_ptr<TQuorbexReference> TLine::CreateReference() const {
  std::unique_ptr<TQuorbexReference> ref = TGeometry::CreateReference();
  ref->AddSubref(u"start", FStartMarker->CreateReference());
  ref->AddSubref(u"end", FEndMarker->CreateReference());
  return ref;
}
