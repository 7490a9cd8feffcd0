// The camera of a 3D view: spherical coordinates, the camera drawable with its settings keys and its eased
// one-second animation, the 30 ms animation timer, and the option tables of projections and transparency modes.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "Drawable3D.h"
#include "QBTimer.h"

class TRealVector;

// (r, θ, φ) in singles: distance, polar angle from +z, azimuth from +x towards +y.
struct TSphericalCoordinates {
  float r = 0, theta = 0, phi = 0;

  TSphericalCoordinates() = default;
  TSphericalCoordinates(float AR, float ATheta, float APhi) : r(AR), theta(ATheta), phi(APhi) {}
  // The spherical coordinates of a rectangular point: r clamped to [0.01, 900], θ in [0, π], φ in [0, 2π).
  TSphericalCoordinates(const zglv& AV);
  operator zglv() const;
  friend TSphericalCoordinates operator+(const TSphericalCoordinates& A, const TSphericalCoordinates& B) {
    return {A.r + B.r, A.theta + B.theta, A.phi + B.phi};
  }
  friend TSphericalCoordinates operator*(const TSphericalCoordinates& A, float S) {
    return {A.r * S, A.theta * S, A.phi * S};
  }
  friend bool operator==(const TSphericalCoordinates& A, const TSphericalCoordinates& B) {
    return A.r == B.r && A.theta == B.theta && A.phi == B.phi;
  }
};
// A real vector read as (r, θ, φ); another length raises "Vector must be three-dimensional.".
TSphericalCoordinates RealVectorAsSphericalCoordinates(const TRealVector& AV);
// a − ⌊a / 2π⌋ · 2π.
double ReduceAzimuth(double A);

// A timer of 30 ms on the view's timers, serving the view it was made for.
class TAnimationTimer {
 public:
  explicit TAnimationTimer(TSceneHost* AControl);
  TSceneHost* Control() const { return FControl; }
  TTimer& Timer() { return *FTimer; }
  bool Enabled() const { return FTimer->Enabled(); }
  void SetEnabled(bool AValue) { FTimer->SetEnabled(AValue); }

 private:
  TSceneHost* FControl;
  std::unique_ptr<TTimer> FTimer;
};

class TView3D : public TDrawable3D {
 public:
  explicit TView3D(TSceneHost* ACtl);
  ~TView3D() override;
  String ClassName() const override { return u"TView3D"; }

  double r() const { return FCtl->r; }
  // Clamped to [0.01, 900].
  void SetR(double AValue);
  // Radians.
  double Theta() const { return FCtl->Theta; }
  // Degrees; clamped to [0, π] once in radians.
  void SetTheta(double ADegrees);
  double Phi() const { return FCtl->Phi; }
  // Degrees; reduced into [0, 2π) once in radians.
  void SetPhi(double ADegrees);
  zglv CameraPosition() const { return FCtl->Eye(); }
  void SetCameraPosition(const zglv& AValue);
  TSphericalCoordinates CameraPositionSp() const;
  void SetCameraPositionSp(const TSphericalCoordinates& AValue);

  // Moves the camera to the point in one second along an eased path, the short way round the z axis.
  void AnimateTo(const zglv& ATarget);
  bool Animating() const { return FAnimationTimer.Enabled(); }
  void AnimationTick();
  const std::array<TSphericalCoordinates, 30>& Keyframes() const { return FAnimation; }

  // The base keys, then "r", "θ", "φ", "xyz", "rθφ", "xyzt", "rθφt", "projection", "fov".
  void Configure(const TQuorbexStructure& ASettings) override;

 private:
  TAnimationTimer FAnimationTimer;
  uint64_t FAnimationBegin = 0;
  uint64_t FAnimationEnd = 0;
  std::array<TSphericalCoordinates, 30> FAnimation{};
};

// "orthographic", "perspective" matched without regard to case; EZglError "Unknown projection: "%s"." else.
TProjection ProjectionFromString(const String& AText);
// The key text; "unknown projection" for any other value.
String ProjectionToString(TProjection AValue);

enum class TTransparentColorMode : uint8_t { tcmOff, tcmEqual, tcmDistance, tcmBipolar };
// "opaque", "equal", "distance", "bipolar" exactly; EZglError "Unknown transparency mode: "%s"." else.
TTransparentColorMode TransparentColorModeFromString(const String& AText);
// The display name ("Opaque", "Single-colour transparency", …); empty for any other value.
String TransparentColorModeToString(TTransparentColorMode AValue);
