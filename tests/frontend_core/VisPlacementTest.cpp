// The placement of visualisation windows beside the main window and the width a kept ratio gives.
#include <gtest/gtest.h>

#include "VisPlacement.h"

namespace {

// A generator that records its bound and answers its largest value.
struct TRandom {
  std::vector<int32_t> Asked;
  int32_t operator()(int32_t n) {
    Asked.push_back(n);
    return n > 0 ? n - 1 : 0;
  }
};

const TRect Work{0, 0, 1600, 900};

TEST(PlacementSide, RoomsTiesAndTheMinimum) {
  const struct {
    TRect Main;
    int32_t Side;
  } cases[] = {
      {{0, 0, 800, 900}, 2},      // room right 800
      {{400, 0, 1200, 900}, 2},   // right and left 400: the tie goes right; 400 qualifies
      {{401, 0, 1201, 900}, 4},   // 399 right, 401 left
      {{0, 0, 1600, 900}, 0},     // maximized
      {{0, 0, 1201, 900}, 0},     // the largest room one pixel below 400
      {{300, 400, 1300, 500}, 1}, // equal rooms above and below: above
      {{0, -50, 1600, 400}, 3},   // reaching above the work area: only the others count
  };
  for (const auto& c : cases) EXPECT_EQ(ChooseSide(c.Main, Work, 400), c.Side) << c.Main.Left << "," << c.Main.Top;
}

TEST(PlacementWindow, BesideTheMainWindow) {
  TRandom r;
  TVisBounds b = PlaceVisWindow({0, 0, 800, 900}, Work, std::ref(r));
  EXPECT_EQ(b, (TVisBounds{800, 299, 800, 600}));
  EXPECT_EQ(r.Asked, std::vector<int32_t>{300}) << "one number, top from 0 to 299";
  b = PlaceVisWindow({400, 0, 1200, 900}, Work, [](int32_t) { return 0; });
  EXPECT_EQ(b, (TVisBounds{1200, 0, 400, 600}));
  // Above: the room's height, touching the main window's top.
  b = PlaceVisWindow({300, 500, 1300, 900}, Work, [](int32_t) { return 10; });
  EXPECT_EQ(b, (TVisBounds{10, 0, 800, 500}));
  // Left, the room smaller than the default width.
  b = PlaceVisWindow({500, 0, 1600, 900}, Work, [](int32_t) { return 0; });
  EXPECT_EQ(b, (TVisBounds{0, 0, 500, 600}));
  // At 120 pixels per inch the defaults are 1000 × 750 and the minimum room 500.
  b = PlaceVisWindow({0, 0, 600, 900}, Work, [](int32_t) { return 0; }, 120);
  EXPECT_EQ(b, (TVisBounds{600, 0, 1000, 750}));
}

TEST(PlacementWindow, TheFallbackAndNarrowWorkAreas) {
  TRandom r;
  TVisBounds b = PlaceVisWindow({0, 0, 1600, 900}, Work, std::ref(r));
  EXPECT_EQ(b, (TVisBounds{800, 299, 800, 600}));
  // A work area narrower than the default width: the whole width from its left edge.
  const TRect narrow{100, 0, 700, 900};
  r.Asked.clear();
  b = PlaceVisWindow({100, 0, 700, 900}, narrow, std::ref(r));
  EXPECT_EQ(b, (TVisBounds{100, 299, 600, 600}));
  b = PlaceVisWindow({100, 500, 700, 900}, narrow, std::ref(r));
  EXPECT_EQ(b, (TVisBounds{100, 0, 600, 500}));
  EXPECT_EQ(r.Asked.back(), 0) << "random(0) is asked once and gives 0";
  // A main window on a second screen: that screen's work area.
  const TRect second{1600, 0, 3520, 1080};
  b = PlaceVisWindow({1600, 0, 2400, 1080}, second, [](int32_t) { return 0; });
  EXPECT_EQ(b, (TVisBounds{2400, 0, 800, 600}));
}

TEST(PlacementWindow, MakeFullyVisible) {
  EXPECT_EQ(MakeFullyVisible({1000, 500, 800, 600}, Work), (TVisBounds{800, 300, 800, 600}));
  EXPECT_EQ(MakeFullyVisible({-10, -5, 100, 100}, Work), (TVisBounds{0, 0, 100, 100}));
  // Wider than the work area: the left edge wins.
  EXPECT_EQ(MakeFullyVisible({500, 0, 2000, 100}, Work), (TVisBounds{0, 0, 2000, 100}));
}

TEST(PlacementAspect, HalvesToEvenAndAtLeast64) {
  EXPECT_EQ(AspectWidth(1.5, 101), 152);
  EXPECT_EQ(AspectWidth(1.5, 99), 148);
  EXPECT_EQ(AspectWidth(2, 300), 600);
  EXPECT_EQ(AspectWidth(2, 20), 64);
}

}  // namespace
