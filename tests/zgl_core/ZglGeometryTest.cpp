// The geometric object base: the direction matrix and its thresholds, the order of the simple transformation, the
// manual matrix, the animated rotation, the keys with a failing member, and children placed inside their parent.
#include <gtest/gtest.h>

#include <numbers>

#include "QBTestSupport.h"
#include "ZglSceneTestSupport.h"

namespace {

// Checks how a geometric object turns its scale, rotation, position, direction or manual matrix
// into one object matrix, mostly by sending a known vector through it. A w of 1 makes that vector
// a point that takes up the translation, and a w of 0 a direction that ignores it. The headless
// host records in Calls what Draw sends, and OnChange counters show which writes count as changes.
void ExpectNear(const zglv4& A, const zglv4& B) {
  EXPECT_NEAR(A.x, B.x, 1e-5);
  EXPECT_NEAR(A.y, B.y, 1e-5);
  EXPECT_NEAR(A.z, B.z, 1e-5);
  EXPECT_NEAR(A.w, B.w, 1e-5);
}

TEST(ZglGeometryMatrices, DirectionThresholdsAndTheOrderOfTheSteps) {
  // Straight down is answered with a mirror in z, not with a half turn, and the length 2 of the
  // direction plays no part.
  zglm4 reflect = zglm4::Identity();
  reflect.m(2, 2) = -1;
  EXPECT_EQ(TGeometricObject3D::DirectionMatrix({0, 0, -2}), reflect);
  EXPECT_EQ(TGeometricObject3D::DirectionMatrix({0, 0, 0}), zglm4::Identity());
  EXPECT_EQ(TGeometricObject3D::DirectionMatrix({0.00005f, 0, 1}), zglm4::Identity());
  // The local z axis turned onto +x: a quarter turn about +y.
  ExpectNear(TGeometricObject3D::DirectionMatrix({3, 0, 0}) * zglv4(0, 0, 1, 0), {1, 0, 0, 0});

  THeadlessSceneHost host;
  TGeometricObject3D o(&host);
  o.SetScale({2, 1, 1});
  o.SetRotation(90);
  o.SetPosition({0, 0, 5});
  // Scaled, then turned about z, then translated: (1, 0, 0) → (2, 0, 0) → (0, 2, 0) → (0, 2, 5).
  ExpectNear(o.ObjectMatrix() * zglv4(1, 0, 0, 1), {0, 2, 5, 1});
  // The normal matrix undoes the scale's distortion of normals.
  const zglv n = o.NormalMatrix() * zglv(1, 0, 0);
  // The inverse transpose halves x where the scale doubled it, and the quarter turn takes (0.5, 0,
  // 0) to (0, 0.5, 0). The result is not normalized.
  EXPECT_NEAR(n.y, 0.5, 1e-6);
}

TEST(ZglGeometryMatrices, TheManualMatrixAndTheAnimatedRotation) {
  THeadlessSceneHost host;
  TGeometricObject3D o(&host);
  int changes = 0;
  o.OnChange = [&](void*) { ++changes; };
  o.SetManualMatrix(TranslationMatrix(1, 2, 3));
  // The matrix is only stored while its use is switched off, so nothing visible has changed and no
  // event fires.
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(o.ObjectMatrix(), zglm4::Identity());
  o.SetUseManualMatrix(true);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(o.ObjectMatrix(), TranslationMatrix(1, 2, 3));
  o.SetUseManualMatrix(false);
  o.SetPosition({4, 0, 0});
  // Without an argument the current object matrix is copied into the manual one, here just the
  // translation by 4.
  o.SetManualMatrix();
  EXPECT_EQ(o.ManualMatrix(), TranslationMatrix(4, 0, 0));

  changes = 0;
  o.SetAnimationSpeed(30);
  // Cleared again so that only events raised by Draw are counted. Draw(2) turns the object by 30 ·
  // 2 = 60 degrees without firing OnChange.
  changes = 0;
  host.Calls.clear();
  o.Draw(2);
  EXPECT_EQ(o.Rotation(), 60.0f);
  EXPECT_EQ(changes, 0);
  ExpectNear(o.ObjectMatrix() * zglv4(1, 0, 0, 0), {0.5f, 0.8660254f, 0, 0});
  ASSERT_EQ(host.Calls.size(), 3u);
  EXPECT_EQ(host.Calls[0], "Color 0 0 0");
  // The matrix is written row by row: cos 60°, -sin 60°, 0 and then the x translation.
  EXPECT_TRUE(host.Calls[1].starts_with("OM 0.5 -0.866025 0 4 "));
}

TEST(ZglGeometryKeys, MembersApplyInOrderUntilOneFails) {
  THeadlessSceneHost host;
  TGeometricObject3D o(&host);
  const std::string error = MessageText([&] {
    o.Configure(Settings()
                    .Add(u"color", std::make_unique<TQuorbexColor>(TColor{0x0080FF}, 1.0))
                    .Vector(u"position", TRealVector{1, 2})
                    .Vector(u"scale", TRealVector{2, 2, 2}));
  });
  EXPECT_EQ(error, "Vector must be three-dimensional.");
  EXPECT_EQ(o.Color(), TColor{0x0080FF});
  // Colour was applied before the two-element position failed; scale comes after it and keeps its
  // default.
  EXPECT_EQ(o.Scale(), zglv(1, 1, 1));
  o.Configure(Settings().Real(u"rotation", std::numbers::pi_v<long double> / 2).Vector(u"direction", TRealVector{0, 0, -1}));
  EXPECT_FLOAT_EQ(o.Rotation(), 90);
  EXPECT_EQ(o.Direction(), zglv(0, 0, -1));
}

TEST(ZglGeometryNesting, AChildMovesWithItsParent) {
  THeadlessSceneHost host;
  auto* parent = static_cast<TGeometricObject3D*>(host.AddObject(std::make_unique<TGeometricObject3D>(&host)));
  parent->SetPosition({1, 0, 0});
  auto* child = static_cast<TGeometricObject3D*>(parent->AddChild(
      {u"TGeometricObject3D", [](TSceneHost* h) { return std::make_unique<TGeometricObject3D>(h); }}));
  child->SetPosition({0, 1, 0});
  ExpectNear(child->ObjectMatrix() * zglv4(0, 0, 0, 1), {1, 1, 0, 1});
  parent->SetPosition({0, 0, 7});
  // The child was not touched: its own (0, 1, 0) is added to the parent's new (0, 0, 7) when the
  // matrix is asked for.
  ExpectNear(child->ObjectMatrix() * zglv4(0, 0, 0, 1), {0, 1, 7, 1});
}

}  // namespace
