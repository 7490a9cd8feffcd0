// The camera of a 3D view and the option tables.
#include "View3D.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "DrawableConverters.h"
#include "QBFormat.h"
#include "QBRealVector.h"
#include "ZglError.h"
#include "ZglNumText.h"

namespace {

// Moves the camera held by the scene host: setters compare the request with the host's value,
// store it clamped or reduced, and call Changed when it differs. The position lives in FCtl as a
// distance and two angles in radians, so the view itself keeps just the animation state. AnimateTo
// fills a table of keyframes and starts the timer, whose ticks play them through
// SetCameraPositionSp until the end time has passed. Configure routes settings keys to these
// methods, and the last functions translate option texts and enum values.
constexpr double Pi = std::numbers::pi;
constexpr double RMin = 0.01, RMax = 900;

// The tolerance is relative to the smaller magnitude but never below AFactor itself: with 1e-12 it
// is 9e-10 around 900 and 1e-12 around 0.01.
bool SameWithin(double A, double B, double AFactor) {
  return std::fabs(A - B) <= std::max(std::min(std::fabs(A), std::fabs(B)) * AFactor, AFactor);
}

}  // namespace

// The floor lifts negative angles too: -π/2 gives a floor of -1 and so 3π/2.
double ReduceAzimuth(double A) { return A - std::floor(A / (2 * Pi)) * 2 * Pi; }

TSphericalCoordinates::TSphericalCoordinates(const zglv& AV) {
  // Only the distance is clamped; the angles come from the original vector, so a point 2000 away
  // keeps its direction at 900.
  r = static_cast<float>(std::clamp<double>(AV.Norm(), RMin, RMax));
  const double rho = std::hypot(double(AV.x), double(AV.y));
  // On the z axis the quotient below would divide by zero, so the sign of z picks the pole; the
  // origin counts as the upper one.
  if (rho <= 1e-4)
    theta = AV.z >= 0 ? 0.0f : static_cast<float>(Pi);
  else
    theta = static_cast<float>(std::clamp(Pi / 2 - std::atan(AV.z / rho), 0.0, Pi));
  phi = static_cast<float>(ReduceAzimuth(std::atan2(double(AV.y), double(AV.x))));
}

TSphericalCoordinates::operator zglv() const {
  const double st = std::sin(double(theta));
  return {static_cast<float>(r * st * std::cos(double(phi))), static_cast<float>(r * st * std::sin(double(phi))),
          static_cast<float>(r * std::cos(double(theta)))};
}

TSphericalCoordinates RealVectorAsSphericalCoordinates(const TRealVector& AV) {
  if (AV.Length() != 3) throw Exception(u"Vector must be three-dimensional.");
  return {static_cast<float>(AV[0]), static_cast<float>(AV[1]), static_cast<float>(AV[2])};
}

TAnimationTimer::TAnimationTimer(TSceneHost* AControl) : FControl(AControl), FTimer(AControl->CreateTimer()) {
  // Slightly shorter than the 1000 / 29 ≈ 34.5 ms between keyframes.
  FTimer->SetInterval(30);
  FTimer->SetEnabled(false);
}

TView3D::TView3D(TSceneHost* ACtl) : TDrawable3D(ACtl), FAnimationTimer(ACtl) {
  SetName(u"View");
  FOptionsFrmClass = u"TVis3D_ViewSettingsFrm";
  FAnimationTimer.Timer().OnTimer = [this](TTimer*) { AnimationTick(); };
}

// The handler captures this, so it is detached before the members it uses are destroyed.
TView3D::~TView3D() { FAnimationTimer.Timer().OnTimer = nullptr; }

void TView3D::SetR(double AValue) {
  if (SameWithin(AValue, FCtl->r, 1e-12)) return;
  FCtl->r = std::clamp(AValue, RMin, RMax);
  Changed();
}

void TView3D::SetTheta(double ADegrees) {
  const double a = ADegrees * Pi / 180;
  if (SameWithin(a, FCtl->Theta, 1e-16)) return;
  FCtl->Theta = std::clamp(a, 0.0, Pi);
  Changed();
}

void TView3D::SetPhi(double ADegrees) {
  const double a = ADegrees * Pi / 180;
  if (SameWithin(a, FCtl->Phi, 1e-16)) return;
  FCtl->Phi = ReduceAzimuth(a);
  Changed();
}

void TView3D::SetCameraPosition(const zglv& AValue) {
  if (AValue == FCtl->Eye()) return;
  const TSphericalCoordinates s(AValue);
  FCtl->r = s.r;
  FCtl->Theta = s.theta;
  FCtl->Phi = s.phi;
  Changed();
}

TSphericalCoordinates TView3D::CameraPositionSp() const {
  return {static_cast<float>(FCtl->r), static_cast<float>(FCtl->Theta), static_cast<float>(FCtl->Phi)};
}

void TView3D::SetCameraPositionSp(const TSphericalCoordinates& AValue) {
  // The stored doubles were widened from singles, so a repeated keyframe already in range compares
  // equal and raises no second change.
  if (double(AValue.r) == FCtl->r && double(AValue.theta) == FCtl->Theta && double(AValue.phi) == FCtl->Phi) return;
  FCtl->r = std::clamp<double>(AValue.r, RMin, RMax);
  FCtl->Theta = std::clamp<double>(AValue.theta, 0, Pi);
  FCtl->Phi = ReduceAzimuth(AValue.phi);
  Changed();
}

void TView3D::AnimateTo(const zglv& ATarget) {
  TSphericalCoordinates t(ATarget);
  TSphericalCoordinates c = CameraPositionSp();
  // A gap over π means the direct path goes the long way round. From φ = 6.0 to 0.2 the start
  // becomes about -0.28, leaving 0.48 to travel instead of 5.8; negative angles are reduced again
  // on playback.
  if (std::fabs(double(t.phi) - c.phi) > Pi) {
    if (c.phi >= t.phi)
      c.phi = static_cast<float>(c.phi - 2 * Pi);
    else
      t.phi = static_cast<float>(t.phi - 2 * Pi);
  }
  for (int i = 0; i < 30; ++i) {
    // The weight runs from 0 at i = 0 to 1 at i = 29, slow at the ends and fast in the middle: the
    // first step covers about 0.7 % of the way, the step from 14 to 15 about 10 %.
    const float w = static_cast<float>((std::atan(4 * (2.0 * i / 29 - 1)) / std::atan(4.0) + 1) / 2);
    // Blending angles and distance, not points, makes the camera swing around the origin instead
    // of cutting through it.
    FAnimation[static_cast<std::size_t>(i)] = c * (1 - w) + t * w;
  }
  FAnimationBegin = FCtl->NowMs();
  FAnimationEnd = FAnimationBegin + 1000;
  FAnimationTimer.SetEnabled(true);
}

void TView3D::AnimationTick() {
  const uint64_t now = FCtl->NowMs();
  // There is no return here: this last tick still applies keyframe 29, so the camera reaches its
  // target even when ticks come late.
  if (now > FAnimationEnd) FAnimationTimer.SetEnabled(false);
  const double span = double(FAnimationEnd - FAnimationBegin);
  // The comparison keeps the unsigned subtraction from wrapping if the clock reads earlier than
  // the start.
  const double t = std::clamp(now >= FAnimationBegin ? double(now - FAnimationBegin) / span : 0.0, 0.0, 1.0);
  const int k = std::clamp(static_cast<int>(std::nearbyint(29 * t)), 0, 29);
  SetCameraPositionSp(FAnimation[static_cast<std::size_t>(k)]);
}

void TView3D::Configure(const TQuorbexStructure& ASettings) {
  TDrawable3D::Configure(ASettings);
  ForEachSetting(ASettings, [&](const TMemberRef& m) {
    const TQuorbexObject& v = *m.Value;
    if (m.Name == u"r") {
      SetR(ConfigReal(v));
    } else if (m.Name == u"θ") {
      // Settings give angles in radians while the setter takes degrees; "rθφ" below goes in
      // without conversion.
      SetTheta(ConfigReal(v) * 180 / Pi);
    } else if (m.Name == u"φ") {
      SetPhi(ConfigReal(v) * 180 / Pi);
    } else if (m.Name == u"xyz") {
      SetCameraPosition(zglv(ConfigVector(v)));
    } else if (m.Name == u"rθφ") {
      SetCameraPositionSp(RealVectorAsSphericalCoordinates(ConfigVector(v)));
    } else if (m.Name == u"xyzt") {
      AnimateTo(zglv(ConfigVector(v)));
    } else if (m.Name == u"rθφt") {
      AnimateTo(zglv(RealVectorAsSphericalCoordinates(ConfigVector(v))));
    } else if (m.Name == u"projection") {
      FCtl->SetProjection(ProjectionFromString(ConfigText(v)));
    } else if (m.Name == u"fov") {
      FCtl->SetFOV(ConfigReal(v) * 180 / Pi);
    }
  });
}

TProjection ProjectionFromString(const String& AText) {
  if (ZglSameText(AText, u"orthographic")) return TProjection::Orthographic;
  if (ZglSameText(AText, u"perspective")) return TProjection::Perspective;
  throw EZglError(Format(u"Unknown projection: \"%s\".", AText));
}

String ProjectionToString(TProjection AValue) {
  switch (AValue) {
    case TProjection::Orthographic: return u"orthographic";
    case TProjection::Perspective: return u"perspective";
  }
  return u"unknown projection";
}

TTransparentColorMode TransparentColorModeFromString(const String& AText) {
  const char16_t* keys[] = {u"opaque", u"equal", u"distance", u"bipolar"};
  // The position in the list is the enum ordinal, so both must keep the same order: "distance" at
  // 2 gives tcmDistance.
  for (int i = 0; i < 4; ++i)
    if (AText == keys[i]) return static_cast<TTransparentColorMode>(i);
  throw EZglError(Format(u"Unknown transparency mode: \"%s\".", AText));
}

String TransparentColorModeToString(TTransparentColorMode AValue) {
  const char16_t* names[] = {u"Opaque", u"Single-colour transparency", u"Unipolar interpolation",
                             u"Bipolar interpolation"};
  const int i = static_cast<int>(AValue);
  return i < 4 ? names[i] : String();
}
