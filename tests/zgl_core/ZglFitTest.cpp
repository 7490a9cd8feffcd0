// Fitting a scene to its data: the box rounded out to label steps with the origin in it, the per-axis scale that
// gives the box its shape, and the camera distance; the objects' data boxes and the host's fitted space.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <limits>

#include "SceneFit.h"
#include "ZglSceneTestSupport.h"

namespace {

TBox3D Box(zglv ALo, zglv AHi) {
  TBox3D b;
  b.Grow(ALo);
  b.Grow(AHi);
  return b;
}

TEST(ZglFitSteps, NiceStepsAndTheirDecimals) {
  const struct {
    double Range, Step;
    int32_t Decimals;
  } cases[] = {{20, 5, 0}, {2, 0.5, 1}, {8, 2, 0}, {4, 1, 0}, {0.3, 0.1, 1}, {0.1, 0.02, 2}, {0, 1, 0}, {-1, 1, 0}, {1000, 200, 0}};
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(NiceStep(c.Range), c.Step) << c.Range;
    EXPECT_EQ(StepDecimals(NiceStep(c.Range)), c.Decimals) << c.Range;
  }
}

TEST(ZglFitBox, GrowLeavesOutWhatIsNotFinite) {
  TBox3D b;
  EXPECT_TRUE(b.Empty());
  b.Grow({std::nanf(""), 1, 1});
  b.Grow({1, std::numeric_limits<float>::infinity(), 1});
  EXPECT_TRUE(b.Empty());
  b.Grow({1, 2, 3});
  b.Grow({-1, 5, 0});
  EXPECT_EQ(b.Lo, zglv(-1, 2, 0));
  EXPECT_EQ(b.Hi, zglv(1, 5, 3));
  const TBox3D moved = b.Transformed(TranslationMatrix(10, 0, 0));
  EXPECT_EQ(moved.Lo, zglv(9, 2, 0));
}

// sin x · cos y over (−10…10)²: labels every 5 on the floor and every 0.5 up, the height scaled fivefold so that it
// shows, and the camera as far as the box's sphere needs in a 45° view.
TEST(ZglFitScene, AWideFlatSurfaceGetsItsHeightAndTheCamera) {
  const TSceneFit f = FitScene(Box({-10, -10, -1}, {10, 10, 1}), 45, 4.0 / 3);
  EXPECT_EQ(f.Lo, zglv(-10, -10, -1));
  EXPECT_EQ(f.Hi, zglv(10, 10, 1));
  EXPECT_EQ(f.Step, zglv(5, 5, 0.5f));
  EXPECT_EQ(f.Scale, zglv(1, 1, 5));
  EXPECT_EQ(f.Centre, zglv(0, 0, 0));
  EXPECT_NEAR(f.Radius, 15, 1e-6);
  EXPECT_NEAR(f.R, 15 / std::sin(22.5 * std::numbers::pi / 180), 1e-3);
  // The fitted box's top corner in the camera's space.
  const zglv4 corner = f.Matrix() * zglv4(10, 10, 1, 1);
  EXPECT_NEAR(corner.z, 5, 1e-5);
}

TEST(ZglFitScene, TallSmallAndDistantDataComeToTheSameSizedBox) {
  struct TCase {
    const char* What;
    TBox3D Data;
    zglv Lo, Hi, Scale;
  };
  const TCase cases[] = {
      // z = x·y over (−2…2)²: the height halved to the floor's width, the whole box to 20 units.
      {"tall", Box({-2, -2, -4}, {2, 2, 4}), {-2, -2, -4}, {2, 2, 4}, {5, 5, 2.5f}},
      // Away from the origin: the box reaches back to it, since the axes start there.
      {"distant", Box({500, 0, 0}, {1000, 1000, 500}), {0, 0, 0}, {1000, 1000, 500}, {0.02f, 0.02f, 0.02f}},
      // A flat plane gets a step each way up and down.
      {"flat", Box({0, 0, 0}, {1, 1, 0}), {0, 0, -1}, {1, 1, 1}, {20, 20, 10}},
  };
  for (const TCase& c : cases) {
    const TSceneFit f = FitScene(c.Data, 45, 1);
    EXPECT_EQ(f.Lo, c.Lo) << c.What;
    EXPECT_EQ(f.Hi, c.Hi) << c.What;
    EXPECT_NEAR(f.Scale.x, c.Scale.x, 1e-6) << c.What;
    EXPECT_NEAR(f.Scale.z, c.Scale.z, 1e-6) << c.What;
    // Every fitted box is 20 units across at its longest, so one camera distance range serves all.
    const zglv4 hi = f.Matrix() * zglv4(f.Hi.x, f.Hi.y, f.Hi.z, 1), lo = f.Matrix() * zglv4(f.Lo.x, f.Lo.y, f.Lo.z, 1);
    EXPECT_NEAR(std::max({hi.x - lo.x, hi.y - lo.y, hi.z - lo.z}), 20, 1e-3) << c.What;
    EXPECT_LT(f.R, 100) << c.What;
  }
}

TEST(ZglFitScene, TheHostTakesTheFitAndGivesBackSceneCoordinates) {
  THeadlessSceneHost host;
  EXPECT_EQ(host.FromFitted({1, 2, 3}), zglv(1, 2, 3));
  EXPECT_TRUE(host.DataBox().Empty());
  const TSceneFit f = FitScene(Box({0, 0, 0}, {10, 10, 1}), 45, 1);
  host.SetSceneFit(f);
  const zglv4 p = f.Matrix() * zglv4(3, 4, 0.5f, 1);
  const zglv back = host.FromFitted({p.x, p.y, p.z});
  EXPECT_NEAR(back.x, 3, 1e-5);
  EXPECT_NEAR(back.y, 4, 1e-5);
  EXPECT_NEAR(back.z, 0.5, 1e-5);
}

}  // namespace
