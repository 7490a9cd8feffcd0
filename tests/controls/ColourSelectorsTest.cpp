// The colour bars and maps: gradients, markers, the mouse, the hue bar's menu and Immune mode, and what code
// assignments do not do.
#include <QMenu>
#include <QMouseEvent>

#include "ControlsFixture.h"
#include "HSColorMap.h"
#include "HueSelector.h"
#include "SVColorMap.h"
#include "SaturationSelector.h"
#include "ValueSelector.h"

namespace {
// Checks the colour bars and maps by sending mouse events straight to the widgets and reading back
// components, markers and painted pixels. A press picks the colour under it and a left drag
// follows the pointer, both raising OnChange, while setters called from code raise nothing. Along
// an axis of N pixels, pixel i stands for i / (N - 1) of the range, so the sizes here are chosen
// to give round numbers. Colours are TColor values with red in the lowest byte.
void Mouse(QWidget& AWidget, QEvent::Type AType, QPoint APos, Qt::MouseButton AButton, Qt::MouseButtons AButtons) {
  QMouseEvent e(AType, QPointF(APos), QPointF(AWidget.mapToGlobal(APos)), AButton, AButtons, Qt::NoModifier);
  QApplication::sendEvent(&AWidget, &e);
}

void Press(QWidget& W, QPoint P, Qt::MouseButton B = Qt::LeftButton) { Mouse(W, QEvent::MouseButtonPress, P, B, B); }
// A move has no button of its own, just the ones held down, which is how Qt reports a drag.
void Drag(QWidget& W, QPoint P, Qt::MouseButtons B = Qt::LeftButton) {
  Mouse(W, QEvent::MouseMove, P, Qt::NoButton, B);
}
void Release(QWidget& W, QPoint P, Qt::MouseButton B = Qt::LeftButton) {
  Mouse(W, QEvent::MouseButtonRelease, P, B, Qt::NoButton);
}

// Counts the paint events of a widget.
struct TPaintCounter : QObject {
  int Paints = 0;
  bool eventFilter(QObject*, QEvent* AEvent) override {
    if (AEvent->type() == QEvent::Paint) ++Paints;
    // Returning false lets the paint event go on to the widget.
    return false;
  }
};

template <typename T>
std::unique_ptr<T> Shown(int W, int H) {
  auto c = std::make_unique<T>();
  c->resize(W, H);
  c->show();
  ProcessEvents();
  return c;
}

TColor Pixel(QWidget& W, int X, int Y) { return PixelAt(W, X, Y); }
}  // namespace

TEST(ColourSelectors, DrawColourRoundsTiesToEven) {
  EXPECT_EQ(HSVDrawColor({0, 1, 0.1}), 0x00001Au);  // 25.5 → 26
  EXPECT_EQ(HSVDrawColor({0, 1, 0.5}), 0x000080u);  // 127.5 → 128
  // Red is 0.1 * 255 = 25.5, rounded to 26 (1A); the other channels are 25.5 * 0.9 = 22.95,
  // rounded to 23 (17).
  EXPECT_EQ(HSVDrawColor({0, 0.1, 0.1}), 0x17171Au);
  EXPECT_EQ(HSVDrawColor({120, 1, 1}), 0x00FF00u);
}

TEST(ColourSelectors, ValueBarMarkerColumnAndColour) {
  auto bar = Shown<TValueSelector>(101, 20);
  EXPECT_EQ(bar->Color().hsvValue, 1.0);
  bar->SetValue(0.5);
  EXPECT_EQ(bar->MarkerColumn(), 50);
  EXPECT_EQ(Pixel(*bar, 50, 10), 0xFFFFFFu);
  EXPECT_EQ(Pixel(*bar, 0, 10), 0x000000u);
  EXPECT_EQ(Pixel(*bar, 100, 10), 0x0000FFu);  // red at full value
  EXPECT_EQ(Pixel(*bar, 10, 10), 0x00001Au);
  // The marker changes from white to black between 0.5 and 0.51, to stand out against the brighter
  // gradient.
  bar->SetValue(0.51);
  EXPECT_EQ(bar->MarkerColumn(), 51);
  EXPECT_EQ(Pixel(*bar, 51, 10), 0x000000u);
  EXPECT_EQ(Pixel(*bar, 50, 10), HSVDrawColor({0, 1, 0.5}));  // the old column is gradient again
}

TEST(ColourSelectors, OwnComponentIgnoredOnATinyBar) {
  auto bar = Shown<TSaturationSelector>(3, 20);
  // A bar 3 pixels wide has no useful room for a marker, so the setter leaves the component at 1.
  // The same call works after the resize.
  bar->SetSaturation(0.25);
  EXPECT_EQ(bar->Saturation(), 1.0);
  bar->resize(50, 20);
  bar->SetSaturation(0.25);
  EXPECT_EQ(bar->Saturation(), 0.25);
}

TEST(ColourSelectors, ClickOnTheLastColumnOfTheHueBarGives360) {
  auto bar = Shown<THueSelector>(361, 20);
  int changes = 0;
  bar->OnChange = [&] { ++changes; };
  Press(*bar, {360, 5});
  Release(*bar, {360, 5});
  // The right end stays 360 and is not folded to 0, though both are red; the marker would
  // otherwise jump to the left end.
  EXPECT_EQ(bar->Hue(), 360.0);
  EXPECT_EQ(changes, 1);
  Press(*bar, {90, 5});
  EXPECT_EQ(bar->Hue(), 90.0);
  Press(*bar, {0, 5}, Qt::RightButton);  // other buttons pick nothing
  EXPECT_EQ(bar->Hue(), 90.0);
  EXPECT_EQ(changes, 2);
}

TEST(ColourSelectors, NamedHueMenu) {
  THueSelector bar;
  int changes = 0;
  bar.OnChange = [&] { ++changes; };
  const QList<QAction*> items = bar.PopupMenu()->actions();
  ASSERT_EQ(items.size(), 7);
  const char* names[] = {"Red", "Yellow", "Green", "Aqua", "Blue", "Fuchsia", "Red"};
  const double hues[] = {0, 60, 120, 180, 240, 300, 360};
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(items[i]->text(), names[i]);
    EXPECT_EQ(items[i]->data().toInt(), hues[i]);
  }
  bar.resize(100, 20);
  // The second Red must give 360, not 0. Unlike a setter, a menu choice raises OnChange.
  items[6]->trigger();
  EXPECT_EQ(bar.Hue(), 360.0);
  items[2]->trigger();
  EXPECT_EQ(bar.Hue(), 120.0);
  EXPECT_EQ(changes, 2);
}

TEST(ColourSelectors, DragOutsideABarStaysAtItsEnds) {
  auto bar = Shown<TValueSelector>(101, 20);
  int changes = 0;
  bar->OnChange = [&] { ++changes; };
  Press(*bar, {50, 5});
  EXPECT_EQ(bar->Value(), 0.5);
  Drag(*bar, {-40, 5});
  EXPECT_EQ(bar->Value(), 0.0);
  Drag(*bar, {300, 50});
  EXPECT_EQ(bar->Value(), 1.0);
  Drag(*bar, {300, 50});  // fired on every move, changed or not
  // One change for the press and one for each of the three moves, including the last, which
  // altered nothing.
  EXPECT_EQ(changes, 4);
  Release(*bar, {300, 50});
  // Without a held button a move is no drag, so column 20 is not picked.
  Drag(*bar, {20, 5}, Qt::NoButton);
  EXPECT_EQ(bar->Value(), 1.0);

  auto hue = Shown<THueSelector>(100, 20);
  Press(*hue, {10, 5});
  Drag(*hue, {500, 5});
  EXPECT_EQ(hue->Hue(), 360.0);
  Drag(*hue, {-5, 5});
  EXPECT_EQ(hue->Hue(), 0.0);
}

TEST(ColourSelectors, SettingTheShownColourFiresAndRepaintsNothing) {
  auto bar = Shown<TSaturationSelector>(100, 20);
  auto map = Shown<TSVColorMap>(60, 60);
  int changes = 0;
  bar->OnChange = map->OnChange = [&] { ++changes; };
  bar->SetColor({30, 0.5, 0.5});
  map->SetColor({30, 0.5, 0.5});
  // Delivers the paints still due before the counter is installed, so they are not counted.
  ProcessEvents();
  TPaintCounter paints;
  bar->installEventFilter(&paints);
  map->installEventFilter(&paints);
  const int builds = map->GradientBuilds();
  // A difference of 1e-15 is rounding noise and counts as the same colour.
  bar->SetColor({30, 0.5, 0.5 + 1e-15});
  map->SetColor({30, 0.5, 0.5});
  ProcessEvents();
  EXPECT_EQ(paints.Paints, 0);
  EXPECT_EQ(map->GradientBuilds(), builds);
  bar->SetColor({30, 0.5, 0.6});
  // The hue sets the colours of this map, so changing it rebuilds the gradient once.
  map->SetColor({40, 0.5, 0.5});
  ProcessEvents();
  EXPECT_EQ(paints.Paints, 2);
  EXPECT_EQ(map->GradientBuilds(), builds + 1);
  EXPECT_EQ(changes, 0);
}

TEST(ColourSelectors, ImmuneHueBarStaysSaturatedWithABlackMarker) {
  auto bar = Shown<THueSelector>(121, 20);
  bar->SetImmune(true);
  // An immune bar stores saturation and value but paints its gradient with both at full strength.
  // The marker for hue 120 is at 120 / 360 * 120 = column 40.
  bar->SetSaturation(0);
  bar->SetValue(0.2);
  bar->SetHue(120);
  EXPECT_EQ(bar->MarkerColumn(), 40);
  EXPECT_EQ(Pixel(*bar, 40, 10), 0x000000u);
  EXPECT_EQ(Pixel(*bar, 0, 10), 0x0000FFu);
  EXPECT_EQ(Pixel(*bar, 80, 10), 0xFF0000u);  // 240°: blue, fully saturated and bright
  bar->SetColor({0, 0.3, 0.1});
  EXPECT_EQ(bar->Hue(), 0.0);
  EXPECT_EQ(bar->Saturation(), 0.3);
  EXPECT_EQ(Pixel(*bar, 0, 10), 0x000000u);  // the marker, still black
  bar->SetImmune(false);
  EXPECT_EQ(bar->MarkerColor(), 0xFFFFFFu);
  // Outside Immune mode the stored 0.3 and 0.1 show in the gradient again; column 60 is hue 180.
  EXPECT_EQ(Pixel(*bar, 60, 10), HSVDrawColor({180, 0.3, 0.1}));
}

TEST(ColourSelectors, RightClickOnAMapMovesTheCrossOnce) {
  auto map = Shown<TSVColorMap>(101, 101);
  int changes = 0;
  map->OnChange = [&] { ++changes; };
  Press(*map, {20, 80}, Qt::RightButton);
  EXPECT_EQ(map->Saturation(), 0.2);
  EXPECT_EQ(map->Value(), 0.8);
  EXPECT_EQ(map->MarkerPosition(), QPoint(20, 80));
  // A right press picks one point but starts no drag, so this move is ignored.
  Drag(*map, {60, 30}, Qt::RightButton);
  EXPECT_EQ(map->MarkerPosition(), QPoint(20, 80));
  Release(*map, {60, 30}, Qt::RightButton);
  EXPECT_EQ(changes, 1);

  Press(*map, {50, 50});
  // Beyond the edges each axis stops at its own end: saturation 1 on the right, value 0 at the
  // top.
  Drag(*map, {200, -30});
  EXPECT_EQ(map->Saturation(), 1.0);
  EXPECT_EQ(map->Value(), 0.0);
  EXPECT_EQ(changes, 3);
}

TEST(ColourSelectors, MapGradientsAndCross) {
  auto sv = Shown<TSVColorMap>(101, 101);
  sv->SetColor({0, 0.5, 0.5});
  EXPECT_EQ(Pixel(*sv, 50, 10), 0xFFFFFFu);
  EXPECT_EQ(Pixel(*sv, 10, 50), 0xFFFFFFu);
  EXPECT_EQ(Pixel(*sv, 100, 100), 0x0000FFu);
  EXPECT_EQ(Pixel(*sv, 10, 10), 0x17171Au);
  EXPECT_EQ(Pixel(*sv, 0, 0), 0x000000u);  // black at the top

  auto hs = Shown<THSColorMap>(361, 11);
  hs->SetColor({120, 0.5, 1});
  // The column is the hue, and the row is 0.5 * 10 = 5.
  EXPECT_EQ(hs->MarkerPosition(), QPoint(120, 5));
  EXPECT_EQ(Pixel(*hs, 240, 10), 0xFF0000u);  // blue, fully saturated at the bottom
  EXPECT_EQ(Pixel(*hs, 240, 0), 0xFFFFFFu);  // grey (white at value 1) at the top
  // The value setter compares with the value, not with another component.
  const int builds = hs->GradientBuilds();
  hs->SetSaturation(0.3);
  // Value is set to the number saturation already has; comparing with the wrong component would
  // skip the change. The single rebuild belongs to the value, as saturation just moves the marker
  // on this map.
  hs->SetValue(0.3);
  EXPECT_EQ(hs->Value(), 0.3);
  EXPECT_EQ(hs->GradientBuilds(), builds + 1);
  EXPECT_EQ(Pixel(*hs, 240, 10), HSVDrawColor({240, 1, 0.3}));
}
