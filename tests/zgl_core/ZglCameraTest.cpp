// The camera: ranges of r, θ and φ, the rectangular conversions, writes that change nothing, the eased animation
// on the manual clock (the short way round through φ = 0), and the option tables.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "QBTestSupport.h"
#include "View3D.h"
#include "ZglSceneTestSupport.h"

namespace {

// Drives a camera through the headless scene host, whose clock moves only when a test calls
// Advance, so the animation is checked at chosen times without a window. The tests write through
// setters, Configure or AnimateTo and read the result from the camera's getters or from the host's
// r, Theta and Phi. SetTheta and SetPhi take degrees while the getters, the spherical records and
// the settings keys use radians.
constexpr double Pi = std::numbers::pi;

TEST(ZglCameraRanges, WritesAreClampedOrReducedAndEqualWritesFireNothing) {
  THeadlessSceneHost host;
  TView3D& c = host.Camera();
  int changes = 0;
  c.OnChange = [&](void*) { ++changes; };
  c.SetR(0);
  EXPECT_EQ(c.r(), 0.01);
  c.SetR(1000);
  EXPECT_EQ(c.r(), 900);
  c.SetTheta(200);
  EXPECT_DOUBLE_EQ(c.Theta(), Pi);
  c.SetTheta(-10);
  EXPECT_EQ(c.Theta(), 0);
  c.SetPhi(-90);
  EXPECT_DOUBLE_EQ(c.Phi(), 3 * Pi / 2);
  c.SetPhi(720);
  EXPECT_NEAR(c.Phi(), 0, 1e-12);
  EXPECT_EQ(changes, 6);
  // Both writes carry the values the camera already holds, so the count must stay at the six real
  // changes above.
  c.SetR(900);
  c.SetCameraPosition(c.CameraPosition());
  EXPECT_EQ(changes, 6);

  struct TCase {
    zglv Point;
    float R, Theta, Phi;
  };
  // On the z axis φ has no meaning and comes out as 0, and the origin gets the smallest radius,
  // 0.01. For (0, -3, 0) the angle -π/2 is reduced to 3π/2.
  for (const TCase& t : {TCase{{0, 0, 5}, 5, 0, 0}, TCase{{0, 0, -5}, 5, float(Pi), 0}, TCase{{0, 0, 0}, 0.01f, 0, 0},
                         TCase{{0, -3, 0}, 3, float(Pi / 2), float(3 * Pi / 2)}}) {
    const TSphericalCoordinates s(t.Point);
    EXPECT_FLOAT_EQ(s.r, t.R);
    EXPECT_FLOAT_EQ(s.theta, t.Theta);
    EXPECT_FLOAT_EQ(s.phi, t.Phi);
  }
  const zglv back = TSphericalCoordinates(2, float(Pi / 2), float(Pi / 2));
  EXPECT_NEAR(back.x, 0, 1e-6);
  EXPECT_NEAR(back.y, 2, 1e-6);
  EXPECT_EQ(MessageText([] { RealVectorAsSphericalCoordinates(TRealVector{1, 2}); }), "Vector must be three-dimensional.");
}

TEST(ZglCameraAnimation, EasedOverOneSecondTheShortWayRound) {
  THeadlessSceneHost host;
  TView3D& c = host.Camera();
  c.SetCameraPositionSp({10, float(Pi / 2), 0.1f});
  c.AnimateTo(TSphericalCoordinates(10, float(Pi / 2), 6.2f));
  ASSERT_TRUE(c.Animating());
  // The weights of the ease: slow, fast in the middle, slow; symmetric.
  const auto& k = c.Keyframes();
  EXPECT_FLOAT_EQ(k[0].phi, 0.1f);
  // From 0.1 up to 6.2 would be 6.1 radians, back through 0 only about 0.18. The last keyframe
  // therefore holds about -0.083, left unreduced so that the interpolation has no jump.
  EXPECT_NEAR(k[29].phi, 6.2 - 2 * Pi, 1e-5);
  bool throughZero = false;
  // A rise of more than π between two readings can only be the reduction from just above 0 to just
  // under 2π, which shows the path crossed zero.
  double previous = c.Phi();
  while (c.Animating()) {
    host.Advance(30);
    // Decreasing through 0 and reduced back into [0, 2π).
    if (c.Phi() > previous + Pi) throughZero = true;
    EXPECT_GE(c.Phi(), 0);
    EXPECT_LT(c.Phi(), 2 * Pi);
    previous = c.Phi();
  }
  EXPECT_TRUE(throughZero);
  EXPECT_NEAR(c.Phi(), 6.2, 1e-5);

  // Keyframe 15 half-way: 510 ms into the animation to (0, 0, 5) from the start values.
  THeadlessSceneHost fresh;
  fresh.Camera().Configure(Settings().Vector(u"xyzt", TRealVector{0, 0, 5}));
  fresh.Advance(510);
  // The eased weight at this time is 0.551691, so r has gone from 25 towards 5 as far as about
  // 13.97.
  EXPECT_NEAR(fresh.r, 25 * (1 - 0.551691) + 5 * 0.551691, 1e-4);
  EXPECT_NEAR(fresh.Theta, Pi / 4 * (1 - 0.551691), 1e-4);
  fresh.Advance(600);
  EXPECT_FALSE(fresh.Camera().Animating());
  EXPECT_EQ(fresh.r, 5);
  EXPECT_EQ(fresh.Theta, 0);
}

TEST(ZglCameraKeys, TheCamerasSettingsAndTheOptionTables) {
  THeadlessSceneHost host;
  // The fov key is in radians too, but FOV() answers in degrees: π/4 reads back as 45. The capital
  // in the projection's name does not matter.
  host.Camera().Configure(Settings().Real(u"θ", Pi / 2).Real(u"φ", Pi).Real(u"fov", Pi / 4).Add(
      u"projection", std::make_unique<TQuorbexString>(u"Orthographic")));
  EXPECT_DOUBLE_EQ(host.Theta, Pi / 2);
  EXPECT_DOUBLE_EQ(host.Phi, Pi);
  EXPECT_DOUBLE_EQ(host.FOV(), 45);
  EXPECT_EQ(host.Projection(), TProjection::Orthographic);
  EXPECT_EQ(MessageText([&] {
              host.Camera().Configure(Settings().Add(u"projection", std::make_unique<TQuorbexString>(u"oblique")));
            }),
            "Unknown projection: \"oblique\".");
  EXPECT_EQ(ProjectionToString(TProjection::Perspective), u"perspective");
  EXPECT_EQ(TransparentColorModeFromString(u"bipolar"), TTransparentColorMode::tcmBipolar);
  EXPECT_EQ(MessageText([] { TransparentColorModeFromString(u"Opaque"); }), "Unknown transparency mode: \"Opaque\".");
  EXPECT_EQ(TransparentColorModeToString(TTransparentColorMode::tcmEqual), u"Single-colour transparency");
  // A value outside the enumeration gives an empty text, whereas an unknown name raises an error.
  EXPECT_EQ(TransparentColorModeToString(static_cast<TTransparentColorMode>(7)), u"");
  EXPECT_EQ(EffectDisplayName(TPPE::ppFlipH), u"Horizontal flip");
  EXPECT_EQ(EffectFromName(u"edge DETECTION"), TPPE::ppEdgeDetect);
}

}  // namespace
