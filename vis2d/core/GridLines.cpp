// The grid-line families and their collection.
#include "GridLines.h"

#include <cmath>
#include <numbers>

#include "DrawableConverters.h"
#include "SVGBuilder.h"
#include "View2D.h"

namespace {
// Draws the diagram's grid on the canvas and exports it to SVG. A family turns its range, narrowed
// by optional limits, into multiples of its distance, and the subclass maps each multiple to end
// points; the circular family replaces the base loop with ellipses or arcs. Both outputs share one
// density check and the same start and step, so they work through the same multiples. The
// collection owns the seven families, passes on their change notices and walks them in one fixed
// order.
constexpr int32_t MaxLines = 200;
// Circles get a higher ceiling than straight lines. Each constant serves twice: as the density
// limit given to Drawable and as the cap on the loop counter.
constexpr int32_t MaxCircles = 1000;
}  // namespace

// --- TGridLineFamily ---

TGridLineFamily::TGridLineFamily(TDiagramHost* ACtl, TView2D* AView) : TDrawable(ACtl, AView) {
  FVisible = false;
  FName = u"Grid lines";
  FOptionsFrmClass = u"TVis2D_GridSettingsFrm";
}

void TGridLineFamily::SetReal(double& AField, double AValue) {
  // A NaN always counts as a change.
  if (AField == AValue) return;
  AField = AValue;
  Changed();
}

void TGridLineFamily::SetAxMin(double AValue) { SetReal(FMin, AValue); }
void TGridLineFamily::SetAxMax(double AValue) { SetReal(FMax, AValue); }
void TGridLineFamily::SetLineBegin(double AValue) { SetReal(FBegin, AValue); }
void TGridLineFamily::SetLineEnd(double AValue) { SetReal(FEnd, AValue); }
void TGridLineFamily::SetDistance(double AValue) { SetReal(FDistance, AValue); }

void TGridLineFamily::SetWidth(int32_t AValue) {
  if (FWidth == AValue) return;
  FWidth = AValue;
  Changed();
}

void TGridLineFamily::SetColor(TColor AValue) {
  if (FColor == AValue) return;
  FColor = AValue;
  Changed();
}

void TGridLineFamily::SetPenStyle(TPenStyle AValue) {
  if (FPenStyle == AValue) return;
  FPenStyle = AValue;
  Changed();
}

// A limit can narrow the range but not widen it, because the larger of AxMin and the range's start
// wins. In a view from -5 to 20, the limits 0 and 10 give 0 here and 10 from amax, since one
// non-zero value switches both on.
double TGridLineFamily::amin(bool ALim) const { return ALim && Limited() ? std::max(FMin, RangeMin()) : RangeMin(); }

double TGridLineFamily::amax(bool ALim) const { return ALim && Limited() ? std::min(FMax, RangeMax()) : RangeMax(); }

// Keeps the drawing loops from a zero step and from too dense a grid. The count uses the full
// range, not the limited one: a span of 1000 with distance 1 fails for 200 lines even when AxMin
// and AxMax leave only ten units.
bool TGridLineFamily::Drawable(int32_t AMaxCount) const {
  // A span or distance that is not a finite number (a bound of NaN or ∞) counts as a non-positive one; the
  // view's own spans map every line to the canvas.
  const double span = amax(false) - amin(false);
  const auto usable = [](double X) { return std::isfinite(X) && X > 0; };
  if (!usable(FDistance) || !usable(span) || !usable(FView->XSpan()) || !usable(FView->YSpan())) return false;
  return span / FDistance < AMaxCount;
}

// Line limits are values of the family's second coordinate: x for a horizontal line, the distance
// from the origin for a ray. Without them the subclass supplies the ends.
void TGridLineFamily::LineEnds(double S, TPointD& P1, TPointD& P2) const {
  if (LineLimited()) {
    P1 = AxPScr(S, FBegin);
    P2 = AxPScr(S, FEnd);
  } else {
    P1 = FirstScrPoint(S, 0, 0);
    P2 = LastScrPoint(S, 0, 0);
  }
}

void TGridLineFamily::Draw() {
  TCanvas2D* canvas = Canvas();
  if (!canvas || !FVisible || !Drawable(MaxLines)) return;
  canvas->Pen = {FColor, static_cast<float>(FWidth), FPenStyle};
  const double hi = amax(true);
  // Truncation rounds towards zero, so a negative lower bound starts at the first multiple inside
  // the range: -7.3 with distance 2 gives trunc(-3.65) · 2 = -6, then -4, -2, 0 and so on.
  double s = std::trunc(amin(true) / FDistance) * FDistance;
  // The counter also ends the loop when adding the distance no longer changes s: near 1e17 doubles
  // lie 16 apart, so a step of 1 is lost to rounding.
  for (int32_t i = 0; s <= hi && i < MaxLines; ++i, s += FDistance) {
    TPointD p1, p2;
    LineEnds(s, p1, p2);
    DrawLine(p1, p2);
  }
}

// The guard comes before the group is opened, so a hidden or too dense family leaves no empty
// group. Colour and width sit on the group, and the lines inherit them.
void TGridLineFamily::WriteSVG(TSVGBuilder& B) {
  if (!FVisible || !Drawable(MaxLines)) return;
  B.BeginGroup().Class(u"grid").Class(FName).Stroke(FColor).StrokeWidthPx(FWidth).Append();
  const double hi = amax(true);
  double s = std::trunc(amin(true) / FDistance) * FDistance;
  for (int32_t i = 0; s <= hi && i < MaxLines; ++i, s += FDistance) {
    TPointD p1, p2;
    LineEnds(s, p1, p2);
    B.Line(p1, p2).Append();
  }
  B.EndGroup().Append();
}

// Any orientation will do as the source, because only base fields are copied; the collection's
// Assign relies on this to spread one family over all seven. Writing the fields directly gives
// listeners one notice instead of one per setter.
void TGridLineFamily::Assign(const TPersistent* Source) {
  const auto* family = dynamic_cast<const TGridLineFamily*>(Source);
  if (!family) {
    TDrawable::Assign(Source);
    return;
  }
  FMin = family->FMin;
  FMax = family->FMax;
  FDistance = family->FDistance;
  FVisible = family->FVisible;
  FWidth = family->FWidth;
  FColor = family->FColor;
  FPenStyle = family->FPenStyle;
  Changed();
}

void TGridLineFamily::Configure(const TQuorbexStructure& ASettings) {
  TDrawable::Configure(ASettings);
  ForEachSetting(ASettings, [&](const TMemberRef& m) {
    const TQuorbexObject& v = *m.Value;
    if (m.Name == u"distance") SetDistance(ConfigReal(v));
    else if (m.Name == u"axmin") SetAxMin(ConfigReal(v));
    else if (m.Name == u"axmax") SetAxMax(ConfigReal(v));
    else if (m.Name == u"linestart") SetLineBegin(ConfigReal(v));
    else if (m.Name == u"lineend") SetLineEnd(ConfigReal(v));
    else if (m.Name == u"visible") SetVisible(ConfigBoolean(v));
    else if (m.Name == u"width") SetWidth(ConfigInt32(v));
    else if (m.Name == u"color") SetColor(ConfigColor(v));
  });
}

// --- The four orientations ---

double THorizontalGridLineFamily::RangeMin() const { return FView->YMin(); }
double THorizontalGridLineFamily::RangeMax() const { return FView->YMax(); }

// Only the y of the mapped point is used, so the x of 0 is a placeholder and the line starts at
// the canvas's left edge.
TPointD THorizontalGridLineFamily::FirstScrPoint(double A, int32_t, int32_t) const {
  return {0, FCtl->SpaceToCanvas(TPointD(0, A)).Y};
}

TPointD THorizontalGridLineFamily::LastScrPoint(double A, int32_t, int32_t) const {
  return {static_cast<double>(FCtl->CanvasRect().Right), FCtl->SpaceToCanvas(TPointD(0, A)).Y};
}

TPointD THorizontalGridLineFamily::AxisScrPoint(double A, int32_t D, int32_t D2) const {
  return FCtl->SpaceToCanvas(TPointD(0, A), D, D2);
}

double TVerticalGridLineFamily::RangeMin() const { return FView->XMin(); }
double TVerticalGridLineFamily::RangeMax() const { return FView->XMax(); }

TPointD TVerticalGridLineFamily::FirstScrPoint(double A, int32_t, int32_t) const {
  return {FCtl->SpaceToCanvas(TPointD(A, 0)).X, 0};
}

TPointD TVerticalGridLineFamily::LastScrPoint(double A, int32_t, int32_t) const {
  return {FCtl->SpaceToCanvas(TPointD(A, 0)).X, static_cast<double>(FCtl->CanvasRect().Bottom)};
}

TPointD TVerticalGridLineFamily::AxisScrPoint(double A, int32_t D, int32_t D2) const {
  return FCtl->SpaceToCanvas(TPointD(A, 0), D2, -D);
}

// The coordinate is an angle, so the range does not depend on the view: distance π/4 gives 2π /
// (π/4) = 8 steps, well under the limit of 200.
double TRadialGridLineFamily::RangeMin() const { return -std::numbers::pi; }
double TRadialGridLineFamily::RangeMax() const { return std::numbers::pi; }

TPointD TRadialGridLineFamily::AxP(double A, double B) const { return {B * std::cos(A), B * std::sin(A)}; }

TPointD TRadialGridLineFamily::FirstScrPoint(double, int32_t, int32_t) const { return FCtl->SpaceToCanvas(TPointD(0, 0)); }

TPointD TRadialGridLineFamily::LastScrPoint(double A, int32_t, int32_t) const {
  const double r = FView->MaxDistFromZero();
  return FCtl->SpaceToCanvas(TPointD(r * std::cos(A), r * std::sin(A)));
}

double TCircularGridLineFamily::RangeMin() const { return FView->MinDistFromZero(); }
double TCircularGridLineFamily::RangeMax() const { return FView->MaxDistFromZero(); }

TPointD TCircularGridLineFamily::AxP(double A, double B) const { return {A * std::cos(B), A * std::sin(B)}; }

// Arc limits must rise strictly: 0 to π/2 draws, while π/2 to 0 draws nothing. The negated
// comparison turns away NaN as well.
bool TCircularGridLineFamily::ArcsDrawable() const {
  if (!FVisible || (LineLimited() && !(FBegin < FEnd))) return false;
  return Drawable(MaxCircles);
}

// Each axis has its own scale, so a circle can become an ellipse: on an 800 × 600 canvas with both
// spans 20, radius 5 gives 200 and 150.
TPointD TCircularGridLineFamily::CanvasRadii(double R) const {
  const TRect c = FCtl->CanvasRect();
  const double xspan = FView->XSpan(), yspan = FView->YSpan();
  return {xspan != 0 ? R * c.Right / xspan : R, yspan != 0 ? R * c.Bottom / yspan : R};
}

void TCircularGridLineFamily::Draw() {
  TCanvas2D* canvas = Canvas();
  if (!canvas || !ArcsDrawable()) return;
  canvas->Pen = {FColor, static_cast<float>(FWidth), FPenStyle};
  // With a clear brush the circles are outlines and do not cover the smaller ones drawn before
  // them.
  canvas->Brush.Style = TBrushStyle::bsClear;
  TPointF centre;
  if (!FCtl->TrySpaceToD2d1(TPointD(0, 0), centre)) return;
  const double hi = amax(true);
  // Starts at or just below the lower bound: 23 with distance 10 gives 20.
  double r = std::floor(amin(true) / FDistance) * FDistance;
  for (int32_t i = 0; r <= hi && i < MaxCircles; ++i, r += FDistance) {
    const TPointD radii = CanvasRadii(r);
    if (!LineLimited()) {
      canvas->Ellipse(centre, static_cast<float>(radii.X), static_cast<float>(radii.Y));
      continue;
    }
    TPointF from, to;
    if (!FCtl->TrySpaceToD2d1(AxP(r, FBegin), from) || !FCtl->TrySpaceToD2d1(AxP(r, FEnd), to)) continue;
    // Two end points and two radii fit both a short and a long arc. The last flag asks for the
    // long one when the angle exceeds π, as from 0 to 3π/2.
    TPathFigure f;
    f.Start = from;
    // Increasing angle in diagram space runs counter-clockwise on the screen.
    f.Segments.push_back(TPathSegment::ArcTo(to, {static_cast<float>(radii.X), static_cast<float>(radii.Y)}, 0,
                                             false, FEnd - FBegin > std::numbers::pi));
    canvas->DrawPath({f});
  }
}

void TCircularGridLineFamily::WriteSVG(TSVGBuilder& B) {
  if (!ArcsDrawable()) return;
  // SVG fills shapes with black by default, so the group has to switch the fill off.
  B.BeginGroup().Class(u"grid").Class(FName).Stroke(FColor).StrokeWidthPx(FWidth).Fill(u"none").Append();
  const TPointD c = FCtl->SpaceToSvg(B.ViewBox, TPointD(0, 0));
  const double hi = amax(true);
  double r = std::floor(amin(true) / FDistance) * FDistance;
  for (int32_t i = 0; r <= hi && i < MaxCircles; ++i, r += FDistance) {
    const TPointD radii = CanvasRadii(r);
    if (LineLimited())
      B.Arc(c, radii.X, radii.Y, FBegin, FEnd).Append();
    else
      B.Ellipse(c, radii.X, radii.Y).Append();
  }
  B.EndGroup().Append();
}

// --- TGridLineFamilies ---

namespace {
// Name and distance are set while OnChange is still empty, so building the collection sends
// nothing to its ChildChanged.
template <class F>
std::unique_ptr<F> NewFamily(TDiagramHost* ACtl, TView2D* AView, const String& AName, double ADistance) {
  auto f = std::make_unique<F>(ACtl, AView);
  f->SetName(AName);
  f->SetDistance(ADistance);
  return f;
}
}  // namespace

TGridLineFamilies::TGridLineFamilies(TDiagramHost* ACtl, TView2D* AView)
    : TDrawable(ACtl, AView),
      FHorizontalPrimary(NewFamily<THorizontalGridLineFamily>(ACtl, AView, u"Primary horisontal", 5)),
      FHorizontalSecondary(NewFamily<THorizontalGridLineFamily>(ACtl, AView, u"Secondary horisontal", 1)),
      FVerticalPrimary(NewFamily<TVerticalGridLineFamily>(ACtl, AView, u"Primary vertical", 5)),
      FVerticalSecondary(NewFamily<TVerticalGridLineFamily>(ACtl, AView, u"Secondary vertical", 1)),
      FRadialPrimary(NewFamily<TRadialGridLineFamily>(ACtl, AView, u"Primary radial", std::numbers::pi / 4)),
      FRadialSecondary(NewFamily<TRadialGridLineFamily>(ACtl, AView, u"Secondary radial", std::numbers::pi / 8)),
      FCircular(NewFamily<TCircularGridLineFamily>(ACtl, AView, u"Primary circular", 10)) {
  FName = u"Grid lines";
  FOptionsFrmClass = u"TVis2D_GridFamiliesSettingsFrm";
  for (TGridLineFamily* f : DrawingOrder()) f->OnChange = [this](void* Sender) { ChildChanged(Sender); };
}

TGridLineFamilies::~TGridLineFamilies() = default;

// The one order used for wiring, drawing, export and assignment. Later entries paint over earlier
// ones, and Assign pairs two collections by index, so a family left out here would be neither
// drawn nor copied nor heard.
std::array<TGridLineFamily*, 7> TGridLineFamilies::DrawingOrder() const {
  return {FCircular.get(),       FHorizontalSecondary.get(), FVerticalSecondary.get(), FRadialSecondary.get(),
          FHorizontalPrimary.get(), FVerticalPrimary.get(),  FRadialPrimary.get()};
}

void TGridLineFamilies::Draw() {
  for (TGridLineFamily* f : DrawingOrder()) f->Draw();
}

void TGridLineFamilies::WriteSVG(TSVGBuilder& ABuilder) {
  for (TGridLineFamily* f : DrawingOrder()) f->ExportSVG(ABuilder);
}

// Each family fires its own change, so one call can send seven notices.
void TGridLineFamilies::Assign(const TPersistent* Source) {
  if (const auto* other = dynamic_cast<const TGridLineFamilies*>(Source)) {
    const auto mine = DrawingOrder(), theirs = other->DrawingOrder();
    for (size_t i = 0; i < mine.size(); ++i) mine[i]->Assign(theirs[i]);
  } else if (const auto* family = dynamic_cast<const TGridLineFamily*>(Source)) {
    for (TGridLineFamily* f : DrawingOrder()) f->Assign(family);
  } else {
    TDrawable::Assign(Source);
  }
}

std::unique_ptr<TQuorbexReference> TGridLineFamilies::CreateReference() const {
  std::unique_ptr<TQuorbexReference> ref = TDrawable::CreateReference();
  ref->AddSubref(u"horizontal", FHorizontalPrimary->CreateReference());
  ref->AddSubref(u"horizontal2", FHorizontalSecondary->CreateReference());
  ref->AddSubref(u"vertical", FVerticalPrimary->CreateReference());
  ref->AddSubref(u"vertical2", FVerticalSecondary->CreateReference());
  ref->AddSubref(u"radial", FRadialPrimary->CreateReference());
  ref->AddSubref(u"radial2", FRadialSecondary->CreateReference());
  ref->AddSubref(u"circular", FCircular->CreateReference());
  return ref;
}
