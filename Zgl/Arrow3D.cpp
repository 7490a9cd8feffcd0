// The 3D arrow.
#include "Arrow3D.h"

#include <algorithm>
#include <cmath>

#include "DrawableConverters.h"
#include "SurfaceMesh.h"
#include "Solids.h"
#include "Surfaces.h"

// Draws a vector as two child solids, a cone and a cylinder, laid out along the local z axis while
// SetDirection turns the whole arrow. The setters store a value and call DataChanged, which lays
// out again only once Setup has run; until then the values just wait for it. Setup gives the shaft
// its nominal radius, and BeforeFrame then widens it for the current view where it would look too
// thin.
TArrow::TArrow(TSceneHost* ACtl) : TGeometricObject3D(ACtl) {
  SetName(u"Arrow");
  FOptionsFrmClass = u"TVis3D_ArrowSettingsFrm";
  FLineWidth = 0.02f;
  FHead = static_cast<TSolidCone*>(AddChild(DrawableClassOf<TSolidCone>(u"TSolidCone")));
  FLine = static_cast<TSolidCylinder*>(AddChild(DrawableClassOf<TSolidCylinder>(u"TSolidCylinder")));
  if (FHead) FHead->SetName(u"Head");
  if (FLine) {
    FLine->SetName(u"Line");
    // The shaft is as thick as the line width from the start, not only after the first layout.
    FLine->SetRadius(FLineWidth);
  }
}

void TArrow::SetVector(const zglv& AValue) {
  if (AValue == FVector) return;
  FVector = AValue;
  SetDirection(AValue);
  DataChanged();
  Changed();
}

void TArrow::SetHeadSize(float AValue) {
  if (AValue == FHeadSize) return;
  FHeadSize = AValue;
  DataChanged();
  Changed();
}

void TArrow::SetAspect(float AValue) {
  if (AValue == FAspect) return;
  FAspect = AValue;
  DataChanged();
  Changed();
}

// The width set, not the one the screen asked for.
float TArrow::GetLineWidth() const { return FLineWidth; }

float TArrow::DrawnHeadSize() const {
  const float L = FVector.Norm();
  // With the default head size 0.2, a length of 1 keeps 0.2, a length of 10 raises it to 1 and a
  // length of 0.5 lowers it to 0.1. std::clamp needs its upper bound no smaller than its lower.
  return std::clamp(FHeadSize, L / 10, std::max(L / 5, L / 10));
}

void TArrow::BeforeFrame() {
  if (!FLine || !FCtl || !FSetup) return;
  const float L = FVector.Norm();
  // The scale is measured at the arrow's midpoint, since in perspective it changes with the
  // distance from the eye.
  const zglv4 mid = FCtl->SceneMatrix() * (FObjectMatrix * zglv4(0, 0, L / 2, 1));
  const double ppu = PixelsPerUnit({mid.x, mid.y, mid.z}, FCtl->Eye(), FCtl->Projection() == TProjection::Perspective,
                                   FCtl->FOV(), FCtl->r, FCtl->ViewportHeight());
  float radius = FLineWidth;
  if (ppu > 0 && std::isfinite(ppu)) {
    // The scene's mean scale turns the shaft's units into the camera's.
    const TSceneFit& fit = FCtl->Fit();
    const double scale = FCtl->Fitted() ? std::cbrt(std::fabs(double(fit.Scale.x) * fit.Scale.y * fit.Scale.z)) : 1;
    // Half of MinShaftPixels is a radius of one pixel: at 25 pixels per unit and scale 1 that is
    // 0.04, which replaces a line width of 0.02.
    radius = std::max(radius, float(MinShaftPixels / 2 / ppu / scale));
  }
  if (FLine->Radius() != radius) FLine->SetRadius(radius);
}

// Only the axis from tail to tip counts; the thickness of head and shaft is left out.
TBox3D TArrow::DataBounds() const {
  TBox3D box;
  box.Grow({0, 0, 0});
  box.Grow({0, 0, FVector.Norm()});
  return box.Transformed(FObjectMatrix);
}

void TArrow::SetLineWidth(float AValue) {
  TGeometricObject3D::SetLineWidth(AValue);
  if (FLine) FLine->SetRadius(AValue);
}

TColor TArrow::GetColor() const { return FLine ? FLine->Color() : FColor; }

void TArrow::SetColor(TColor AValue) {
  TGeometricObject3D::SetColor(AValue);
  if (FLine) FLine->SetColor(AValue);
  if (FHead) FHead->SetColor(AValue);
}

void TArrow::Setup() {
  TZglContext* ctx = ContextOf(FCtl);
  if (!ctx) return;
  ctx->MakeCurrent(u"TArrow.Setup");
  const float L = FVector.Norm(), h = DrawnHeadSize();
  // Tests the head size set, not h: h is at most a fifth of L, so a test against it would never
  // hide the arrow. With 0.2 the limit is 0.02.
  const bool visible = L >= FHeadSize / 10;
  if (FHead) {
    FHead->SetHeight(h);
    FHead->SetRadius(FAspect * h);
    // For L = 1 and h = 0.2 the head is placed at 0.8, which is also the shaft's height, so the
    // two meet there.
    FHead->SetPosition({0, 0, L - h});
    FHead->SetVisible(visible);
  }
  if (FLine) {
    FLine->SetHeight(L - (FHead ? FHead->Height() : h));
    FLine->SetRadius(FLineWidth);
    FLine->SetVisible(visible);
  }
  FSetup = true;
}

void TArrow::DataChanged() {
  if (FSetup) Setup();
}

void TArrow::Configure(const TQuorbexStructure& ASettings) {
  TGeometricObject3D::Configure(ASettings);
  ForEachSetting(ASettings, [&](const TMemberRef& m) {
    if (m.Name == u"vector")
      SetVector(zglv(ConfigVector(*m.Value)));
    else if (m.Name == u"headsize")
      SetHeadSize(static_cast<float>(ConfigReal(*m.Value)));
    else if (m.Name == u"headaspect")
      SetAspect(static_cast<float>(ConfigReal(*m.Value)));
  });
}

std::unique_ptr<TQuorbexReference> TArrow::CreateReference() const {
  std::unique_ptr<TQuorbexReference> ref = TGeometricObject3D::CreateReference();
  if (FHead) ref->AddSubref(u"head", FHead->CreateReference());
  if (FLine) ref->AddSubref(u"line", FLine->CreateReference());
  return ref;
}
