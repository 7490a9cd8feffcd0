// The diagram control's Qt-free part and the headless host.
#include "DiagramHost.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Axes.h"
#include "Drawable.h"
#include "DrawableList.h"
#include "GridLines.h"
#include "SVGTypes.h"
#include "View2D.h"

// Keeps the visible coordinate range of a diagram, turns mouse and key input into changes of it,
// and paints the layers. Input goes to the view, whose OnChange leads to ViewChanged; that copies
// the range into FXMin to FYMax and asks for a repaint. The conversions between space, canvas and
// SVG coordinates read these copies, not the view. A concrete host calls CreateDiagramObjects in
// its constructor and DestroyDiagramObjects in its destructor.
TDiagramHost::TDiagramHost() = default;

TDiagramHost::~TDiagramHost() { DestroyDiagramObjects(); }

void TDiagramHost::CreateDiagramObjects() {
  FInvalidationTimer = CreateTimer();
  FInvalidationTimer->SetInterval(50);
  // Stops itself before repainting, so however many requests arrive while it runs, they end in one
  // Invalidate.
  FInvalidationTimer->OnTimer = [this](TTimer* ATimer) {
    ATimer->SetEnabled(false);
    Invalidate();
  };
  // The first tick after creation repaints once and stops the timer.
  FInvalidationTimer->SetEnabled(true);
  // The view comes before the grid lines, axes, diagram and list, which are handed its raw
  // pointer. ViewChanged is called by hand because the range set during construction came before
  // the handler, and the copies would otherwise stay unfilled.
  FView = std::make_unique<TView2D>(this);
  FView->OnChange = [this](void* Sender) { ViewChanged(Sender); };
  ViewChanged(FView.get());
  FGridLines = std::make_unique<TGridLineFamilies>(this, FView.get());
  FGridLines->OnChange = [this](void* Sender) { ObjectChanged(Sender); };
  FAxes = std::make_unique<TAxes>(this, FView.get());
  FAxes->OnChange = [this](void* Sender) { ObjectChanged(Sender); };
  FDiagram = std::make_unique<TDiagram>(this, FView.get());
  FObjs = std::make_unique<TDrawableList>(this, FView.get());
  FObjs->OnChange = [this](void* Sender) { ObjectChanged(Sender); };
}

// Can run twice, as it does when a derived destructor calls it before the base one: resetting an
// empty pointer does nothing. Each reset also nulls its member before deleting the object, so
// methods that test the pointer skip it during the teardown.
void TDiagramHost::DestroyDiagramObjects() {
  // Drawables go before the objects they map through, timers last.
  FObjs.reset();
  FDiagram.reset();
  FAxes.reset();
  FGridLines.reset();
  FView.reset();
  FInvalidationTimer.reset();
}

void TDiagramHost::SetColor(TColor AValue) {
  if (FColor == AValue) return;
  FColor = AValue;
  Invalidate();
}

// Takes ownership in every case: an object passed before the list exists is destroyed on return.
// Any handler the object had is replaced.
void TDiagramHost::AddObject(std::unique_ptr<TDrawable> AObject) {
  if (!AObject || !FObjs) return;
  AObject->OnChange = [this](void* Sender) { ObjectChanged(Sender); };
  FObjs->Add(std::move(AObject));
}

void TDiagramHost::RemoveObject(TDrawable* AObject) {
  if (FObjs) FObjs->Remove(AObject);
}

void TDiagramHost::ClearDiagram() {
  if (FObjs) FObjs->Clear();
}

TDrawable* TDiagramHost::GetObject(int32_t AIndex) const { return FObjs ? FObjs->GetItem(AIndex) : nullptr; }

int32_t TDiagramHost::ObjectCount() const { return FObjs ? FObjs->ItemCount() : 0; }

// While the background paint level is above 0, requests are gathered by the timer; otherwise each
// one invalidates at once.
void TDiagramHost::LowPriorityInvalidate() {
  if (FBackgroundPaintLevel > 0 && FInvalidationTimer)
    FInvalidationTimer->SetEnabled(true);
  else
    Invalidate();
}

void TDiagramHost::Paint() {
  TCanvas2D* canvas = Canvas();
  if (!canvas) return;
  canvas->Clear(FColor);
  // The order is the stacking: one layer of objects lies under the grid lines and axes, the other
  // over them, and the zoom rectangle on top.
  if (FObjs) FObjs->DrawLayer(true);
  if (FGridLines) FGridLines->Draw();
  if (FAxes) FAxes->Draw();
  if (FObjs) FObjs->DrawLayer(false);
  if (!FZoomRect) return;
  // Objects may leave a transform behind, and the rectangle is already in canvas coordinates.
  // Opacity 128 of 255 lets about half of the diagram show through.
  canvas->SetTransform(TMatrix2D::Identity());
  canvas->Pen.Style = TPenStyle::psClear;
  canvas->Brush = {kSysColorFlag | COLOR_HIGHLIGHT, 128, TBrushStyle::bsSolid};
  const TRectD r = PixelsToDips(ZoomRect());
  canvas->Rectangle({static_cast<float>(r.Left), static_cast<float>(r.Top), static_cast<float>(r.Right),
                     static_cast<float>(r.Bottom)});
}

void TDiagramHost::ViewChanged(void* Sender) {
  FXMin = FView->XMin();
  FXMax = FView->XMax();
  FYMin = FView->YMin();
  FYMax = FView->YMax();
  LowPriorityInvalidate();
}

void TDiagramHost::ObjectChanged(void* Sender) { LowPriorityInvalidate(); }

// Switching on applies command 12 at once; switching off leaves the range as it is.
void TDiagramHost::SetAutoNormalize(bool AValue) {
  if (FAutoNormalize == AValue) return;
  FAutoNormalize = AValue;
  if (AValue) ExecCommand(12);
}

void TDiagramHost::Translate(double DX, double DY) {
  if (FView) FView->Set(FView->XMin() + DX, FView->XMax() + DX, FView->YMin() + DY, FView->YMax() + DY, false);
}

void TDiagramHost::Zoom(double Factor) {
  if (FView) ZoomAbout(Factor, FView->CenterPoint());
}

// Scales the distances from AFixed to all four edges, so that point keeps its place on the screen.
// With x from -10 to 10, AFixed.X = 5 and Factor 0.9, the range becomes -8.5 to 9.5, and 5 still
// lies three quarters across.
void TDiagramHost::ZoomAbout(double Factor, TPointD AFixed) {
  const double hx = Factor * (FXMax - FXMin) / 2, hy = Factor * (FYMax - FYMin) / 2;
  // Tests the half spans the zoom would give. Either axis at its limit stops both, but just in the
  // direction that would go further, so the way back stays open.
  for (double h : {hx, hy})
    if ((h <= 1e-12 && Factor <= 1) || (h >= 1e37 && Factor >= 1)) return;
  if (FView)
    FView->Set(AFixed.X - Factor * (AFixed.X - FXMin), AFixed.X + Factor * (FXMax - AFixed.X),
               AFixed.Y - Factor * (AFixed.Y - FYMin), AFixed.Y + Factor * (FYMax - AFixed.Y), false);
}

// Adds A percent of the span at both ends: 10 turns -10..10 into -12..12, and -10 shrinks by a
// fifth. A must stay above -50, or the ends meet or cross.
void TDiagramHost::ZoomX(double A) {
  const double d = (FXMax - FXMin) * A / 100;
  if (FView) FView->Set(FXMin - d, FXMax + d, FYMin, FYMax, false);
}

void TDiagramHost::ZoomY(double A) {
  const double d = (FYMax - FYMin) * A / 100;
  if (FView) FView->Set(FXMin, FXMax, FYMin - d, FYMax + d, false);
}

// Numbers without a case are ignored. SetAutoNormalize and Resized rely on 12, and 14 comes back
// here with 12 when it switches the option on.
void TDiagramHost::ExecCommand(int32_t ACommand) {
  switch (ACommand) {
    case 10: if (FDiagram) FDiagram->ShowOptionsForm(nullptr); break;
    case 11: if (FView) FView->AnimateTo(TPointD(0, 0), false); break;
    case 12: if (FView) FView->Normalize(TCartesianAxis::X); break;
    case 13: if (FView) FView->Normalize(TCartesianAxis::Y); break;
    case 14: SetAutoNormalize(!FAutoNormalize); break;
    case 15: SaveAsSVGDialog(); break;
    case 16: CopyToClipboard(); break;
    default: break;
  }
}

// --- Mouse and keys ---

void TDiagramHost::MouseDown(TDiagramButton AButton, TDiagramShift AShift, TPoint APos) {
  if (AButton == TDiagramButton::Left) FPrevMousePos = APos;
  if ((AButton == TDiagramButton::Left && AShift.Ctrl) || AButton == TDiagramButton::Middle) {
    FZoomRect = true;
    // Both corners start at the press, so the rectangle has no size until the mouse moves.
    FZoomCorner = FZoomCorner2 = APos;
  }
}

void TDiagramHost::MouseMove(bool ALeftDown, bool AMiddleDown, TPoint APos) {
  // MouseUp sets Y to -1 to mark that no drag is under way, so a move with the left button held
  // does not pan until the next press.
  if (ALeftDown && FPrevMousePos.Y != -1) {
    if (FZoomRect) {
      FZoomCorner2 = APos;
      Invalidate();
    } else {
      const int32_t cw = ClientWidth(), ch = ClientHeight();
      // Pans by the pixel distance scaled to the span: with a span of 20 on a client 400 wide,
      // moving 40 to the right shifts the range by -2, so the diagram follows the mouse. Y has the
      // opposite sign because pixels count downwards.
      if (cw > 0 && ch > 0)
        Translate((FXMax - FXMin) * (FPrevMousePos.X - APos.X) / cw, (FYMax - FYMin) * (APos.Y - FPrevMousePos.Y) / ch);
    }
    FPrevMousePos = APos;
  } else if (AMiddleDown && FZoomRect) {
    FZoomCorner2 = APos;
    Invalidate();
  }
}

void TDiagramHost::MouseUp(TPoint APos) {
  if (FZoomRect) {
    FZoomRect = false;
    Invalidate();
    // The corners are converted with the range in force at release, before AnimateTo changes it.
    const TPointD a = CanvasToSpace(PixelsToDips(FZoomCorner)), b = CanvasToSpace(PixelsToDips(FZoomCorner2));
    if (FView) FView->AnimateTo(a, b);
  }
  FPrevMousePos = {-1, -1};
}

void TDiagramHost::MouseWheel(bool AUp, TPoint APos) {
  // The point under the cursor stays where it is. One step in and one out give 0.9 * 1.1 = 0.99 of
  // the span, not quite the old one.
  ZoomAbout(AUp ? 0.9 : 1.1, CanvasToSpace(PixelsToDips(APos)));
}

void TDiagramHost::DoubleClick(TPoint APos) {
  if (FView) FView->AnimateTo(CanvasToSpace(PixelsToDips(APos)), true);
}

void TDiagramHost::KeyDown(TDiagramKey AKey, TDiagramShift AShift) {
  const double xspan = FXMax - FXMin, yspan = FYMax - FYMin;
  if (AKey == TDiagramKey::Escape) {
    // Dropping the flag abandons the rectangle: MouseUp then finds it unset and leaves the view
    // alone.
    if (FZoomRect) {
      FZoomRect = false;
      Invalidate();
    }
    return;
  }
  if (AShift.Shift) {
    // With Shift the arrows zoom one axis by 10 percent per side, or 1 percent with Ctrl.
    const double a = AShift.Ctrl ? 1 : 10;
    switch (AKey) {
      case TDiagramKey::Left: ZoomX(a); break;
      case TDiagramKey::Right: ZoomX(-a); break;
      case TDiagramKey::Up: ZoomY(-a); break;
      case TDiagramKey::Down: ZoomY(a); break;
      default: break;
    }
    return;
  }
  // Without Shift they pan by a tenth of the span, or a two-hundredth with Ctrl: 2 or 0.1 for a
  // span of 20.
  const double q = AShift.Ctrl ? 200 : 10;
  switch (AKey) {
    case TDiagramKey::Left: Translate(-xspan / q, 0); break;
    case TDiagramKey::Right: Translate(xspan / q, 0); break;
    case TDiagramKey::Up: Translate(0, yspan / q); break;
    case TDiagramKey::Down: Translate(0, -yspan / q); break;
    default: break;
  }
}

void TDiagramHost::CtrlCharacter(char16_t AChar) {
  if (AChar == u'c' || AChar == u'C') CopyToClipboard();
  if (AChar == u's' || AChar == u'S') SaveAsSVGDialog();
}

// Sorts the corners, so a drag in any direction gives Left <= Right and Top <= Bottom.
TRect TDiagramHost::ZoomRect() const {
  return {std::min(FZoomCorner.X, FZoomCorner2.X), std::min(FZoomCorner.Y, FZoomCorner2.Y),
          std::max(FZoomCorner.X, FZoomCorner2.X), std::max(FZoomCorner.Y, FZoomCorner2.Y)};
}

void TDiagramHost::Resized() {
  Invalidate();
  if (FAutoNormalize) ExecCommand(12);
}

// --- Conversions ---

TRect TDiagramHost::CanvasRect() const {
  const int64_t ppi = PixelsPerInch();
  if (ppi <= 0) return {};
  // The product is taken in 64 bits because Width times 96 can overflow 32. The division
  // truncates: 1001 pixels at 144 per inch give 667.
  return {0, 0, static_cast<int32_t>(int64_t{Width()} * 96 / ppi), static_cast<int32_t>(int64_t{Height()} * 96 / ppi)};
}

// The inverse of SpaceToCanvas, with y flipped since canvas y grows downwards. On an 800 by 400
// canvas showing x -10..10 and y -5..5, (600, 100) gives (5, 2.5).
TPointD TDiagramHost::CanvasToSpace(TPointD C) const {
  const TRect r = CanvasRect();
  const double w = r.Right, h = r.Bottom;
  if (w == 0 || h == 0) return {};
  return {(FXMax - FXMin) * C.X / w + FXMin, (FYMax - FYMin) * (h - C.Y) / h + FYMin};
}

TPointD TDiagramHost::SpaceToCanvas(TPointD S, double DX, double DY) const {
  const double xspan = FXMax - FXMin, yspan = FYMax - FYMin;
  // Written as a negation so that a NaN span is refused along with an empty or reversed one.
  if (!(xspan > 0) || !(yspan > 0)) return {};
  const TRect r = CanvasRect();
  // DX and DY are added after the mapping, so they are canvas distances that do not grow with the
  // zoom.
  return {r.Right * (S.X - FXMin) / xspan + DX, r.Bottom * (1 - (S.Y - FYMin) / yspan) + DY};
}

TPointD TDiagramHost::SpaceToCanvas(TPointD S, int32_t DX, int32_t DY) const {
  // The casts select the double overload; with plain integers this function would call itself
  // without end.
  return SpaceToCanvas(S, static_cast<double>(DX), static_cast<double>(DY));
}

TPointD TDiagramHost::SpaceToCanvas(double X, double Y, int32_t DX, int32_t DY) const {
  return SpaceToCanvas(TPointD(X, Y), DX, DY);
}

TRectD TDiagramHost::SpaceToCanvas(const TRectD& S, bool AFlipped) const {
  TRectD r(SpaceToCanvas(S.TopLeft()), SpaceToCanvas(S.BottomRight()));
  // The mapping reverses y, so a rectangle whose Top has the smaller y comes out upside down;
  // AFlipped puts its edges back in order.
  if (AFlipped) std::swap(r.Top, r.Bottom);
  return r;
}

bool TDiagramHost::TrySpaceToD2d1(TPointD S, TPointF& P) const {
  const TPointD c = SpaceToCanvas(S);
  constexpr double limit = std::numeric_limits<float>::max();
  // Converting a double beyond the float range is undefined, hence the test first. The negated
  // form also rejects NaN, and P keeps its value on failure.
  if (!(std::fabs(c.X) <= limit) || !(std::fabs(c.Y) <= limit)) return false;
  P = TPointF(c);
  return true;
}

TPointD TDiagramHost::SpaceToSvg(const TViewBox& B, TPointD P, int32_t DX, int32_t DY) const {
  const double xspan = FXMax - FXMin, yspan = FYMax - FYMin;
  if (!(B.Width > 0) || !(B.Height > 0) || !(xspan > 0) || !(yspan > 0)) return {};
  // The same mapping as SpaceToCanvas, but into the view box, whose origin is added.
  return {(P.X - FXMin) * B.Width / xspan + B.Xmin + DX, (1 - (P.Y - FYMin) / yspan) * B.Height + B.Ymin + DY};
}

TPointD TDiagramHost::PixelsToDips(TPoint P) const {
  const double ppi = PixelsPerInch();
  return {P.X * 96.0 / ppi, P.Y * 96.0 / ppi};
}

TRectD TDiagramHost::PixelsToDips(const TRect& R) const {
  return {PixelsToDips(TPoint{R.Left, R.Top}), PixelsToDips(TPoint{R.Right, R.Bottom})};
}

namespace {
int32_t SaturatedRound(double X) {
  // NaN fails both comparisons below and would reach the cast, which is undefined for it and for
  // values outside the int range.
  if (std::isnan(X)) return 0;
  if (X <= -2147483648.0) return std::numeric_limits<int32_t>::min();
  if (X >= 2147483647.0) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(std::nearbyint(X));
}
}  // namespace

TPoint TDiagramHost::DipsToPixels(TPointD P) const {
  const double ppi = PixelsPerInch();
  return {SaturatedRound(P.X * ppi / 96), SaturatedRound(P.Y * ppi / 96)};
}

TRect TDiagramHost::DipsToPixels(const TRectD& R) const {
  // Corners are rounded separately, so rectangles that share an edge in DIPs share it in pixels.
  const TPoint a = DipsToPixels(R.TopLeft()), b = DipsToPixels(R.BottomRight());
  return {a.X, a.Y, b.X, b.Y};
}

// --- The headless host ---

THeadlessDiagramHost::THeadlessDiagramHost(int32_t AWidth, int32_t AHeight, int32_t APixelsPerInch)
    : FWidth(AWidth), FHeight(AHeight), FPPI(APixelsPerInch) {
  // Called here and not in the base constructor, where virtual calls would not reach this class.
  // The size and resolution are already set by then.
  CreateDiagramObjects();
}

// Tears the objects down while this class's members still exist, since they hold pointers to the
// host.
THeadlessDiagramHost::~THeadlessDiagramHost() { DestroyDiagramObjects(); }

void THeadlessDiagramHost::MoveCursor(TPoint AClientPos) { CursorMoves.push_back(AClientPos); }

void THeadlessDiagramHost::SetSize(int32_t AWidth, int32_t AHeight) {
  if (AWidth == FWidth && AHeight == FHeight) return;
  FWidth = AWidth;
  FHeight = AHeight;
  // Comes after both fields are set, so the repaint and any normalizing work with the new size.
  Resized();
}
