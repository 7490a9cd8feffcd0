// Drawables, their GUID registry and the diagram root object.
#include "Drawable.h"

#include <cmath>
#include <numbers>

#include "Axes.h"
#include "DrawableConverters.h"
#include "DrawableList.h"
#include "GridLines.h"
#include "OptionsService.h"
#include "View2D.h"

// Ties each drawable to the process-wide registry and to its control, and does the measuring,
// configuring and drawing work that subclasses share. The constructor enters the object in the
// registry, and the GUID it gets there serves both lookups and references. Canvas and control are
// asked for on each use and may be absent: drawing helpers then do nothing, and text measuring
// falls back to the font's size. TDiagram adds the references of the control's parts to its own.
int32_t SettingsDialogCount = 0;

// --- The registry ---

namespace {

// constinit rules out dynamic initialisation, so a drawable created while another file's globals
// are being set up already finds the registry constructed.
constinit TVisObjRegistry GRegistry;
const TVisObjRegistry::TLifetime GRegistryLifetime(GRegistry);

}  // namespace

size_t TDrawable::RegisteredCount() { return GRegistry.Count(); }

std::vector<TGUID> TDrawable::RegisteredGUIDs() { return GRegistry.GUIDs(); }

void TDrawable::ForEachRegistered(const std::function<void(const TGUID&, TDrawable&)>& AVisit) {
  // The downcast holds because the registry is private to this file and only TDrawable's
  // constructor passes it on.
  GRegistry.ForEach([&](const TGUID& AGUID, TVisObj& AObject) { AVisit(AGUID, static_cast<TDrawable&>(AObject)); });
}

bool TDrawable::TryGetDrawableByGUID(const TGUID& AGUID, TDrawable*& ADrawable) {
  TVisObj* found = GRegistry.Find(AGUID);
  // On a miss the caller's pointer keeps its old value, so the result must be tested before the
  // pointer is used.
  if (found) ADrawable = static_cast<TDrawable*>(found);
  return found;
}

// --- TDrawable ---

TDrawable::TDrawable(TDiagramHost* ACtl, TView2D* AView) : TDrawableBase(ACtl, GRegistry, String()), FView(AView) {}

TCanvas2D* TDrawable::Canvas() const { return FCtl ? FCtl->Canvas() : nullptr; }

const TFont& TDrawable::SvgFont(const TFont* AFont) const {
  // Static because a reference to it is returned.
  static const TFont None;
  return AFont ? *AFont : FCtl ? FCtl->Font() : None;
}

double TDrawable::SvgBaselineY(double AY, TVerticalAlignment AAlign, const TFont* AFont) const {
  const TFont& font = SvgFont(AFont);
  // The estimate used without a canvas: a pixel height of 20 gives an ascent of 16, so the
  // baseline lies at AY + 16 for top, AY - 4 for bottom and AY + 6 for centre.
  double height = font.PixelHeight(), ascent = height * 4 / 5;
  if (TCanvas2D* canvas = Canvas()) {
    // The canvas font is shared with the painting code, so it is put back after measuring.
    TFont saved;
    saved.Assign(canvas->Font);
    canvas->Font.Assign(font);
    height = canvas->TextExtent(u"X").cy;
    ascent = canvas->TextAscent();
    canvas->Font.Assign(saved);
  }
  switch (AAlign) {
    case TVerticalAlignment::taAlignTop: return AY + ascent;
    case TVerticalAlignment::taAlignBottom: return AY - (height - ascent);
    case TVerticalAlignment::taVerticalCenter: break;
  }
  return AY - height / 2 + ascent;
}

bool TDrawable::FitLabel(TRectD& ABox, const TRectD& ABounds, bool AAlongX) {
  const auto fit = [](double& ALow, double& AHigh, double ABoundLow, double ABoundHigh) {
    const double size = AHigh - ALow;
    // Once the size is known to fit, moving the box to one bound cannot push it over the other.
    if (size > ABoundHigh - ABoundLow) return false;
    const double shift = ALow < ABoundLow ? ABoundLow - ALow : AHigh > ABoundHigh ? ABoundHigh - AHigh : 0;
    // With bounds 0 to 100, a box from -5 to 15 moves by 5 to 0 to 20; one from -12 to 8 would
    // need 12, more than half its size of 20, and is refused unchanged.
    if (std::fabs(shift) > size / 2) return false;
    ALow += shift;
    AHigh += shift;
    return true;
  };
  // Across, a label outside (an axis at the control's edge) is only left out; a pixel of rounding is no reason.
  const auto inside = [](double ALow, double AHigh, double ABoundLow, double ABoundHigh) {
    return ALow >= ABoundLow - 1 && AHigh <= ABoundHigh + 1;
  };
  // The test across runs first, so a box that fails it is not moved.
  return AAlongX ? inside(ABox.Top, ABox.Bottom, ABounds.Top, ABounds.Bottom) &&
                       fit(ABox.Left, ABox.Right, ABounds.Left, ABounds.Right)
                 : inside(ABox.Left, ABox.Right, ABounds.Left, ABounds.Right) &&
                       fit(ABox.Top, ABox.Bottom, ABounds.Top, ABounds.Bottom);
}

void TDrawable::Configure(const TQuorbexStructure& ASettings) {
  ForEachSetting(ASettings, [&](const TMemberRef& m) {
    // Keys that ConfigureCommonKey handles end here, as do unknown ones, which a subclass may
    // still read itself.
    if (ConfigureCommonKey(m) || m.Name != u"autonormalize") return;
    const bool b = ConfigBoolean(*m.Value);
    if (FCtl) FCtl->SetAutoNormalize(b);
  });
}

std::unique_ptr<TQuorbexReference> TDrawable::CreateReference() const { return NewReference(FGUID); }

void TDrawable::ShowOptionsForm(void* AParent) {
  ShowSettings(DrawableOptionsService(), *this, SettingsDialogCount, AParent);
}

TPointD TDrawable::AxPScr(double A, double B) const { return FCtl ? FCtl->SpaceToCanvas(AxP(A, B)) : TPointD(); }

void TDrawable::ExportSVG(TSVGBuilder& ABuilder) {
  BeginSVG(ABuilder);
  WriteSVG(ABuilder);
  EndSVG(ABuilder);
}

TPointD TDrawable::DirectionVector(double AAngle) { return {std::cos(AAngle), std::sin(AAngle)}; }

// --- Drawing helpers ---

void TDrawable::DrawLine(TPointD P1, TPointD P2) {
  TCanvas2D* canvas = Canvas();
  TPoint a, b;
  // Both ends are rounded to whole canvas units, and if either does not convert nothing is drawn.
  if (!canvas || !P1.TryToInt(a) || !P2.TryToInt(b)) return;
  canvas->Line(TPointF{static_cast<float>(a.X), static_cast<float>(a.Y)},
               TPointF{static_cast<float>(b.X), static_cast<float>(b.Y)});
}

void TDrawable::TextOutAt(const String& AText, double X, double Y) {
  TCanvas2D* canvas = Canvas();
  TPoint p;
  if (canvas && TPointD(X, Y).TryToInt(p)) canvas->TextOut(p.X, p.Y, AText);
}

void TDrawable::DrawRotatedRectangle(const TRectD& ARect, double AAngle) {
  TCanvas2D* canvas = Canvas();
  TRect r;
  if (!canvas || !ARect.TryToInt(r)) return;
  // The angle changes sign and goes from radians to degrees: π/2 becomes -90.
  const auto deg = static_cast<float>(-AAngle * 180 / std::numbers::pi);
  const TPointF corner{static_cast<float>(r.Left), static_cast<float>(r.Top)};
  canvas->SetTransform(TMatrix2D::Rotation(deg, corner));
  // The reset sits in a destructor so that an exception from Rectangle cannot leave later drawing
  // rotated.
  struct TResetTransform {
    TCanvas2D* C;
    ~TResetTransform() { C->SetTransform(TMatrix2D::Identity()); }
  } reset{canvas};
  canvas->Rectangle(TRectF{static_cast<float>(r.Left), static_cast<float>(r.Top), static_cast<float>(r.Right),
                           static_cast<float>(r.Bottom)});
}

void TDrawable::DrawLineEndMarker(TLineEndMarker AKind, bool AFilled, TPointD APoint, double ASizeX, double ASizeY,
                                  double AAngle) {
  TCanvas2D* canvas = Canvas();
  TPointF at;
  if (!canvas || AKind == TLineEndMarker::lemNone || !FCtl || !FCtl->TrySpaceToD2d1(APoint, at)) return;
  // An angle of π/2 gives 0 degrees and leaves the figure as defined; an angle of 0 turns it by
  // -90.
  const auto rotation = static_cast<float>(AAngle * 180 / std::numbers::pi - 90);
  // The order matters: scaling acts along the figure's own axes, rotation turns it about its
  // origin, and only then is it moved to the canvas point.
  const TMatrix2D m = TMatrix2D::Scale(static_cast<float>(ASizeX), static_cast<float>(ASizeY)) *
                      TMatrix2D::Rotation(rotation) * TMatrix2D::Translation(at.X, at.Y);
  // The figure is moved point by point, so the pen keeps its width; a mirroring scale turns arcs round.
  const bool mirrored = ASizeX * ASizeY < 0;
  TPathGeometry g = LineEndMarkerGeometry(AKind);
  for (TPathFigure& f : g) {
    f.Start = m.Apply(f.Start);
    for (TPathSegment& s : f.Segments) {
      s.Point = m.Apply(s.Point);
      if (s.Kind == TPathSegment::TKind::Arc) {
        // Radii are lengths, so they take the factors without sign; the mirroring goes into the
        // arc's direction below.
        s.Radii = {static_cast<float>(s.Radii.Width * std::fabs(ASizeX)),
                   static_cast<float>(s.Radii.Height * std::fabs(ASizeY))};
        s.RotationDeg += rotation;
        // Inequality of two bools flips the direction only when mirrored: factors 2 and -3 reverse
        // the arc, while -2 and -3 amount to a half turn and keep it.
        s.Clockwise = s.Clockwise != mirrored;
      }
    }
  }
  if (AFilled && IsClosedMarker(AKind))
    canvas->FillPath(g);
  else
    canvas->DrawPath(g);
}

// --- TDiagram ---

TDiagram::TDiagram(TDiagramHost* ACtl, TView2D* AView) : TDrawable(ACtl, AView) {
  FName = u"Diagram";
  FOptionsFrmClass = u"TVisCtlOptionsFrm";
}

std::unique_ptr<TQuorbexReference> TDiagram::CreateReference() const {
  // The base call supplies the reference with this object's own GUID; without a control it stays
  // without parts.
  std::unique_ptr<TQuorbexReference> ref = TDrawable::CreateReference();
  if (FCtl) {
    // These accessors dereference the control's owned pointers, so the axes, grid lines, view and
    // list must exist when a reference is made.
    ref->AddSubref(u"axes", FCtl->Axes().CreateReference());
    ref->AddSubref(u"grids", FCtl->GridLines().CreateReference());
    ref->AddSubref(u"view", FCtl->View().CreateReference());
    ref->AddSubref(u"objects", FCtl->ObjectMgr().CreateReference());
  }
  return ref;
}
