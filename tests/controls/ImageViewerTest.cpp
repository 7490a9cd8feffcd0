// The image viewer offscreen: the zoom modes' sizes and factors, zooming around a point, keys and characters,
// scrolling, the context menu's state, and the panel's slider mappings and labels.
#include <QAction>
#include <QClipboard>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest/QTest>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QWheelEvent>

#include "ApplicationEvents.h"
#include "ClientDefs.h"
#include "ColorDialog.h"
#include "ControlsFixture.h"
#include "colorWin.h"
#include "ImageViewer.h"
#include "ZoomControl.h"

namespace {
// A picture whose every pixel is distinct: red the column, green the row.
QImage Gradient(int W, int H) {
  QImage image(W, H, QImage::Format_ARGB32);
  // Blue holds what red and green lose by wrapping at 256: column 300 of row 10 gives red 44,
  // green 10 and blue 16. Without it, columns 256 apart would look the same. The pixels stay
  // distinct up to 4096 x 4096, where blue reaches 15 * 16 + 15 = 255.
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) image.setPixel(x, y, qRgb(x % 256, y % 256, (x / 256) * 16 + (y / 256)));
  return image;
}

// Gives each test a fresh viewer with a client area of 200 x 200 as long as no scroll bars show.
// The rectangles and scroll positions expected below are worked out from that size, so changing
// the geometry in SetUp means recalculating them.
class ImageViewer : public ::testing::Test {
 protected:
  void SetUp() override {
    Form = ShownForm(300, 300);
    // Form is passed as the parent and is the only owner held here; V is a plain pointer that the
    // fixture never deletes.
    V = new TImageViewer(Form.get());
    V->setGeometry(0, 0, 200, 200);
    V->show();
    // Counts from before the first bitmap is set, so a test should compare the counter with an
    // earlier reading and not with zero.
    V->OnZoomChange = [this](TImageViewer&) { ++ZoomChanges; };
    ProcessEvents();
  }
  void Show(int W, int H) {
    // The picture ends with this method, while tests go on painting and reading the bitmap
    // afterwards; they rely on the viewer keeping its own copy.
    const QImage image = Gradient(W, H);
    V->SetBitmap(&image);
    ProcessEvents();
  }
  void Key(int AKey, Qt::KeyboardModifiers AMods = Qt::NoModifier, const QString& AText = {}) {
    // sendEvent delivers the key before it returns, so a test can check the result on the next
    // line. Key code and text are passed separately because a real key event carries both.
    QKeyEvent e(QEvent::KeyPress, AKey, AMods, AText);
    QApplication::sendEvent(V, &e);
  }
  QAction* MenuItem(const QString& ACaption) const {
    // The caption has to match in full, including the tab and the shortcut text after it. Only the
    // top level is searched, not the submenus, and null comes back when nothing matches.
    for (QAction* a : V->ContextMenu()->actions())
      if (a->text() == ACaption) return a;
    return nullptr;
  }
  std::unique_ptr<QWidget> Form;
  TImageViewer* V = nullptr;
  int ZoomChanges = 0;
};
}  // namespace

TEST_F(ImageViewer, FitModesSizeAndFactor) {
  Show(400, 200);
  EXPECT_EQ(V->ZoomMode(), zmProportionalFit);
  // The tighter side decides: min(200 / 400, 200 / 200) = 0.5, so the picture becomes 200 x 100
  // and is centred with (200 - 100) / 2 = 50 rows above it.
  EXPECT_EQ(V->ImageRect(), QRect(0, 50, 200, 100));
  EXPECT_DOUBLE_EQ(V->Zoom(), 0.5);
  V->SetZoomMode(zmStretchFit);
  EXPECT_EQ(V->ZoomedSize(), QSize(200, 200));
  // The two axes have different factors here, 200 / 400 = 0.5 across and 200 / 200 = 1 down; the
  // single factor reported is their mean.
  EXPECT_DOUBLE_EQ(V->Zoom(), 0.75);
  Show(100, 50);
  V->SetZoomMode(zmProportionalShrinkFit);
  // A picture that already fits is not enlarged: it keeps its 100 x 50 pixels and is centred at
  // ((200 - 100) / 2, (200 - 50) / 2).
  EXPECT_EQ(V->ImageRect(), QRect(50, 75, 100, 50));
  EXPECT_DOUBLE_EQ(V->Zoom(), 1);
  // Too large, the same mode shrinks like the proportional fit.
  Show(800, 100);
  // The factor is 200 / 800 = 0.25, which gives 200 x 25. The top edge would be at 87.5 and is cut
  // to 87.
  EXPECT_EQ(V->ImageRect(), QRect(0, 87, 200, 25));
  V->SetBitmap(nullptr);
  EXPECT_EQ(V->ZoomedSize(), QSize(0, 0));
}

TEST_F(ImageViewer, ZoomIsClampedAndSwitchesToFixed) {
  Show(400, 200);
  const struct {
    double Set, Stored;
  } cases[] = {{5000, 1000}, {0, 0.01}, {-3, 0.01}, {2.5, 2.5}};
  // Factors are held between 0.01 and 1000, so zero and negative values end at the lower bound.
  // The 2.5 has to stay the last case, because the size check after the loop uses the factor it
  // leaves: 400 * 2.5 = 1000 and 200 * 2.5 = 500.
  for (const auto& c : cases) {
    V->SetZoom(c.Set);
    EXPECT_DOUBLE_EQ(V->Zoom(), c.Stored) << c.Set;
    EXPECT_EQ(V->ZoomMode(), zmFixed);
  }
  EXPECT_EQ(V->ZoomedSize(), QSize(1000, 500));
  // The same factor again changes nothing and fires nothing.
  const int changes = ZoomChanges;
  V->SetZoom(2.5);
  EXPECT_EQ(ZoomChanges, changes);
}

TEST_F(ImageViewer, CtrlWheelKeepsThePixelUnderTheMouse) {
  Show(400, 400);
  // At factor 2 the picture measures 800 x 800, far more than the client area, so the scroll
  // position set next is within range and is not clamped.
  V->SetZoom(2);
  V->SetScrollPos({300, 200});
  const QPoint at(60, 80);
  const QPoint before = V->ScrollPos() + at;  // zoomed pixel under the mouse
  // One wheel notch is 120 units and multiplies the factor by 1.1, from 2 to 2.2. The mouse is
  // over zoomed pixel (360, 280), which is image pixel (180, 140). At 2.2 that pixel lies at (396,
  // 308), so the scroll position has to become about (336, 228).
  QWheelEvent e(QPointF(at), QPointF(V->mapToGlobal(at)), QPoint(), QPoint(0, 120), Qt::NoButton,
                Qt::ControlModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(V->viewport(), &e);
  EXPECT_DOUBLE_EQ(V->Zoom(), 2.2);
  const QPoint after = V->ScrollPos() + at;
  // Dividing by the factor turns zoomed pixels back into image pixels. Scroll positions are whole
  // numbers, so the match is only good to a fraction of an image pixel.
  EXPECT_NEAR(after.x() / 2.2, before.x() / 2.0, 0.5);
  EXPECT_NEAR(after.y() / 2.2, before.y() / 2.0, 0.5);
  // Without Ctrl the wheel scrolls down by a line.
  const int y = V->ScrollPos().y();
  QWheelEvent down(QPointF(at), QPointF(V->mapToGlobal(at)), QPoint(), QPoint(0, -120), Qt::NoButton,
                   Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(V->viewport(), &down);
  EXPECT_EQ(V->ScrollPos().y(), y + V->LineSize);
}

TEST_F(ImageViewer, CharactersSetFactorsAndModes) {
  Show(400, 200);
  for (int d = 1; d <= 9; ++d) {
    // Qt numbers the digit keys consecutively, so adding the digit to Key_0 gives the matching key
    // code.
    Key(Qt::Key_0 + d, Qt::NoModifier, QString::number(d));
    EXPECT_DOUBLE_EQ(V->Zoom(), d);
    EXPECT_EQ(V->ZoomMode(), zmFixed);
  }
  // Scrolls away from the origin first, so that the zero position checked after the next key shows
  // a real reset.
  V->SetScrollPos({100, 100});
  EXPECT_EQ(V->ScrollPos(), QPoint(100, 100));
  Key(Qt::Key_Asterisk, Qt::NoModifier, "*");
  EXPECT_EQ(V->ZoomMode(), zmProportionalFit);
  EXPECT_EQ(V->ScrollPos(), QPoint(0, 0));
  // Leaves the fit mode again, because a scroll position other than zero needs a fixed factor.
  V->SetZoom(3);
  V->SetScrollPos({50, 50});
  Key(Qt::Key_Slash, Qt::NoModifier, "/");
  EXPECT_EQ(V->ZoomMode(), zmProportionalShrinkFit);
  EXPECT_EQ(V->ScrollPos(), QPoint(0, 0));
  Key(Qt::Key_AsciiTilde, Qt::NoModifier, "~");
  EXPECT_EQ(V->ZoomMode(), zmStretchFit);
  // Zero stands for factor 1, the same as the digit one, and not for a factor of zero.
  Key(Qt::Key_0, Qt::NoModifier, "0");
  EXPECT_DOUBLE_EQ(V->Zoom(), 1);
}

TEST_F(ImageViewer, ScrollKeysWorkOnlyInFixedMode) {
  Show(400, 200);
  // The whole picture is visible in a fit mode, so there is nothing to scroll and each of these
  // keys has to leave the origin alone.
  for (int k : {Qt::Key_Right, Qt::Key_Down, Qt::Key_End, Qt::Key_Home, Qt::Key_PageDown}) {
    Key(k);
    EXPECT_EQ(V->ScrollPos(), QPoint(0, 0)) << k;
  }
  EXPECT_FALSE(V->horizontalScrollBar()->isVisible());
  V->SetZoom(1);  // around the centre: from 0.5 the scroll position becomes 100
  // The client centre at x = 100 shows image column 200 at factor 0.5. At factor 1 that column
  // lies at zoomed x = 200, and keeping it in the centre takes a scroll position of 200 - 100.
  EXPECT_EQ(V->ScrollPos().x(), 100);
  V->SetScrollPos({0, 0});
  ProcessEvents();
  EXPECT_TRUE(V->horizontalScrollBar()->isVisible());
  EXPECT_EQ(V->horizontalScrollBar()->maximum(), 400 - V->viewport()->width());
  // A plain arrow key moves by LineSize and Shift reduces the step to one pixel, hence the sum
  // expected after the second key.
  Key(Qt::Key_Right);
  EXPECT_EQ(V->ScrollPos().x(), V->LineSize);
  Key(Qt::Key_Right, Qt::ShiftModifier);
  EXPECT_EQ(V->ScrollPos().x(), V->LineSize + 1);
  Key(Qt::Key_End);
  // The greatest scroll position is the zoomed width less the visible width. It is taken from the
  // viewport because the scroll bars make that narrower than the viewer.
  const int right = V->ZoomedWidth() - V->viewport()->width();
  EXPECT_EQ(V->ScrollPos().x(), right);
  Key(Qt::Key_Right, Qt::ControlModifier);
  EXPECT_EQ(V->ScrollPos().x(), right);  // clamped
  Key(Qt::Key_Home);
  EXPECT_EQ(V->ScrollPos().x(), 0);
  // The link works in both directions: the keys above moved the view, and here the scroll bar
  // itself sets the position.
  V->horizontalScrollBar()->setValue(30);
  EXPECT_EQ(V->ScrollPos().x(), 30);
}

TEST_F(ImageViewer, FixedModeSamplesNearestPixels) {
  Show(80, 80);
  V->SetZoom(4);
  V->SetScrollPos({8, 12});
  ProcessEvents();
  // The viewport is grabbed, not the viewer, so points in the shot are client coordinates. Points
  // (0, 0) and (3, 3) both fall on image pixel (2, 3), while (4, 0) already falls on (3, 3).
  // Smooth scaling would blend neighbours and miss these exact colours. The mask leaves alpha out
  // of the comparison.
  const QImage shot = V->viewport()->grab().toImage();
  // Client pixel (x, y) shows image pixel ((8 + x) / 4, (12 + y) / 4).
  for (QPoint p : {QPoint(0, 0), QPoint(3, 3), QPoint(4, 0), QPoint(101, 57), QPoint(179, 179)})
    EXPECT_EQ(shot.pixel(p) & 0xFFFFFF, Gradient(80, 80).pixel((8 + p.x()) / 4, (12 + p.y()) / 4) & 0xFFFFFF)
        << p.x() << "," << p.y();
}

TEST_F(ImageViewer, MenuStateFollowsTheViewer) {
  QMenu* m = V->ContextMenu();
  auto find = [m](const QString& ACaption, QMenu* AIn = nullptr) -> QAction* {
    for (QAction* a : (AIn ? AIn : m)->actions())
      if (a->text() == ACaption) return a;
    return nullptr;
  };
  // Brings the items up to date without opening the menu. The states checked are those of the
  // latest call, so it is repeated after each change to the viewer.
  V->PrepareContextMenu();
  ASSERT_NE(find("Copy\tCtrl+C"), nullptr);
  EXPECT_FALSE(find("Copy\tCtrl+C")->isEnabled());
  EXPECT_FALSE(find("Exit fullscreen\tEsc")->isVisible());
  EXPECT_TRUE(find("Fullscreen\tCtrl+F")->isVisible());
  Show(400, 200);
  V->SetZoom(5);
  V->PrepareContextMenu();
  EXPECT_TRUE(find("Copy\tCtrl+C")->isEnabled());
  EXPECT_TRUE(find("Fixed zoom level")->isChecked());
  QMenu* factors = find("Zoom factor")->menu();
  ASSERT_NE(factors, nullptr);
  // The submenu is also read by position below, so adding or moving a factor shifts the indices 3
  // and 10.
  ASSERT_EQ(factors->actions().size(), 11);
  EXPECT_EQ(factors->actions()[3]->text(), "100%\t1");
  EXPECT_EQ(factors->actions()[10]->text(), "1000%");
  EXPECT_TRUE(find("500%\t5", factors)->isChecked());
  // 1.1 is not one of the factors offered, so no item may stay checked, including the 500% item
  // checked a moment ago.
  V->SetZoom(1.1);
  V->PrepareContextMenu();
  for (QAction* a : factors->actions()) EXPECT_FALSE(a->isChecked()) << a->text().toStdString();
  // trigger runs the item's action directly, so the menu need not be shown.
  find("150%", factors)->trigger();
  EXPECT_DOUBLE_EQ(V->Zoom(), 1.5);
  // A normal window is not full screen: the exit item is hidden and does nothing.
  EXPECT_FALSE(V->IsFullscreen());
  find("Exit fullscreen\tEsc")->trigger();
  EXPECT_TRUE(Form->isVisible());
}

TEST(ImageViewerGUI, SliderMapsLevelsToFactors) {
  // The scale is logarithmic with a different slope on each side of level 50. Below it 50 levels
  // span two decades: level 45 gives 10^(-5 / 25) = 0.63. Above it they span three: level 60 gives
  // 10^(10 * 3 / 50) = 3.98. The labels agree with rounding to two significant digits without
  // trailing zeros, so 31.62 reads 32x.
  const struct {
    double Level, Factor;
    const char16_t* Label;
  } cases[] = {{50, 1, u"1x"}, {75, 31.6227766, u"32x"}, {0, 0.01, u"0.01x"}, {100, 1000, u"1000x"},
               {60, 3.98107, u"4x"}, {55, 1.99526, u"2x"}, {40, 0.398107, u"0.4x"}, {45, 0.630957, u"0.63x"}};
  for (const auto& c : cases) {
    // The factors in the table are rounded, so the tolerance grows with the factor. A fixed one
    // would be too strict at 1000 or too loose at 0.01.
    EXPECT_NEAR(TImageViewerGUI::LevelToFactor(c.Level), c.Factor, c.Factor * 1e-5) << c.Level;
    EXPECT_NEAR(TImageViewerGUI::FactorToLevel(c.Factor), c.Level, 1e-4) << c.Level;
    EXPECT_EQ(TImageViewerGUI::FactorLabel(c.Level), String(c.Label)) << c.Level;
  }
}

TEST(ImageViewerGUI, PanelFollowsTheViewer) {
  auto form = ShownForm(600, 400);
  auto* gui = new TImageViewerGUI(form.get());
  gui->setGeometry(0, 0, 600, 400);
  gui->show();
  ProcessEvents();
  EXPECT_EQ(gui->SizeText(), "");
  const QImage image = Gradient(400, 200);
  gui->ImageViewer()->SetBitmap(&image);
  EXPECT_EQ(gui->SizeText(), QString("400") + QChar(0x00D7) + "200");
  gui->ImageViewer()->SetZoom(10);
  // Factor 10 is one of the three decades that share the 50 levels above the middle, so the slider
  // has to stand a third of the way up, at about 66.67.
  EXPECT_NEAR(gui->ZoomControl()->ZoomLevel(), 50 + 50.0 / 3, 1e-9);
  EXPECT_EQ(gui->ZoomControl()->Text(), u"10x");
  // The slider drives the viewer.
  SendKey(gui->ZoomControl(), QEvent::KeyPress, Qt::Key_Space);  // back to the initial level 50
  EXPECT_DOUBLE_EQ(gui->ImageViewer()->Zoom(), 1);
  EXPECT_EQ(gui->ImageViewer()->ZoomMode(), zmFixed);
}

namespace {
// Finds a visible window by its class and exact title, or returns null. With QWidget as the class
// the title alone decides, so it has to be one that no other open window uses.
template <typename T>
T* TopLevel(const QString& ATitle) {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* t = qobject_cast<T*>(w); t && t->isVisible() && t->windowTitle() == ATitle) return t;
  return nullptr;
}
}  // namespace

TEST_F(ImageViewer, NewAndFullScreenWindowsShowACopy) {
  Show(40, 30);
  V->SetCaption(u"Plot: 1/2");
  // Makes V the parent of the window it opens, which is checked below through parentWidget.
  V->SetOwnsSecondaryWindows(true);
  V->NewWindow();
  ProcessEvents();
  QWidget* w = TopLevel<QWidget>("Plot: 1/2");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->parentWidget(), V);
  EXPECT_EQ(w->size(), QSize(DpiScale(800), DpiScale(600)));
  auto* copy = w->findChild<TImageViewer*>();
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->Bitmap()->Image().size(), QSize(40, 30));
  EXPECT_EQ(copy->Caption(), u"Plot: 1/2");
  EXPECT_FALSE(copy->IsFullscreen());
  // Escape does not close a normal window; closing frees it.
  QPointer<QWidget> window(w);
  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(copy, &escape);
  EXPECT_TRUE(w->isVisible());
  w->close();
  // The window is deleted through a posted event. Running these events here makes the deletion
  // happen before the next check.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(window.isNull());

  V->Fullscreen();
  ProcessEvents();
  TFullscreenForm* f = TopLevel<TFullscreenForm>("Plot: 1/2");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->geometry(), f->screen()->geometry());
  auto* full = f->findChild<TImageViewer*>();
  ASSERT_NE(full, nullptr);
  EXPECT_TRUE(full->IsFullscreen());
  // The status bar is still created in full screen but starts hidden.
  EXPECT_FALSE(f->findChild<QStatusBar*>()->isVisible());
  full->PrepareContextMenu();
  EXPECT_TRUE(full->ContextMenu()->actions().first()->isVisible());  // "Exit fullscreen"
  QPointer<TFullscreenForm> alive(f);
  Key(Qt::Key_Escape);  // to the normal viewer: nothing
  EXPECT_TRUE(Form->isVisible());
  // Escape reaches the form before any of its controls: here the slider of its panel.
  auto* panel = f->findChild<TImageViewerGUI*>();
  // Makes the bar hidden in full screen visible before the Escape goes to the panel's slider.
  panel->StatusBar()->show();
  QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(panel->ZoomControl(), &esc);
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(alive.isNull());
}

TEST_F(ImageViewer, DraggingPansWithTheHandCursors) {
  Show(400, 400);
  QWidget* vp = V->viewport();
  // Follows Qt's rule for mouse events: a move names no button of its own and only reports those
  // held, while a press or release names the left one.
  auto mouse = [vp](QEvent::Type AType, QPoint APos, Qt::MouseButtons AHeld) {
    QMouseEvent e(AType, QPointF(APos), QPointF(vp->mapToGlobal(APos)),
                  AType == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, AHeld, Qt::NoModifier);
    QApplication::sendEvent(vp, &e);
  };
  mouse(QEvent::MouseButtonPress, {100, 100}, Qt::LeftButton);
  EXPECT_EQ(vp->cursor().shape(), Qt::ArrowCursor);  // a fit mode does not pan
  mouse(QEvent::MouseButtonRelease, {100, 100}, Qt::NoButton);
  V->SetZoom(1);
  V->SetScrollPos({50, 50});
  EXPECT_EQ(vp->cursor().shape(), Qt::OpenHandCursor);
  mouse(QEvent::MouseButtonPress, {100, 100}, Qt::LeftButton);
  EXPECT_EQ(vp->cursor().shape(), Qt::ClosedHandCursor);
  mouse(QEvent::MouseMove, {60, 70}, Qt::LeftButton);
  // The picture follows the hand, so moving left and up raises the scroll position: 50 + (100 -
  // 60) = 90 and 50 + (100 - 70) = 80.
  EXPECT_EQ(V->ScrollPos(), QPoint(90, 80));
  // Unclamped this would be 50 + (100 - 300) = -150 on both axes.
  mouse(QEvent::MouseMove, {300, 300}, Qt::LeftButton);
  EXPECT_EQ(V->ScrollPos(), QPoint(0, 0));  // clamped
  mouse(QEvent::MouseButtonRelease, {300, 300}, Qt::NoButton);
  EXPECT_EQ(vp->cursor().shape(), Qt::OpenHandCursor);
  mouse(QEvent::MouseMove, {200, 200}, Qt::NoButton);
  EXPECT_EQ(V->ScrollPos(), QPoint(0, 0));
}

TEST(ImageViewerGUI, MenuHintsReachTheStatusBar) {
  auto form = ShownForm(600, 400);
  auto* gui = new TImageViewerGUI(form.get());
  SetClientAligned(gui);
  gui->setGeometry(0, 0, 600, 400);
  gui->show();
  ProcessEvents();
  QMenu* m = gui->ImageViewer()->ContextMenu();
  QAction* copy = nullptr;
  for (QAction* a : m->actions())
    if (a->text() == "Copy\tCtrl+C") copy = a;
  ASSERT_NE(copy, nullptr);
  // Emitting the menu's own signals plays the mouse moving over an item and the menu closing,
  // without showing the menu.
  emit m->hovered(copy);
  EXPECT_EQ(gui->HintText(), "Copies the image to clipboard.");
  emit m->aboutToHide();
  EXPECT_EQ(gui->HintText(), "");
}

TEST(ImageViewerGUI, HintPanelTakesTheApplicationHintOnlyWhenFillingAForm) {
  // The hint of any control of the application counts, not only those inside the panel.
  auto elsewhere = ShownForm(100, 100);
  auto* button = new QPushButton("b", elsewhere.get());
  const struct {
    bool InForm, Aligned;
    const char* Shown;
  } cases[] = {{true, true, "Evaluates."}, {true, false, ""}, {false, true, ""}};
  for (const auto& c : cases) {
    auto form = ShownForm(600, 400);
    QWidget* host = form.get();
    // Puts a plain widget between the form and the panel. The panel still covers the same area,
    // but its direct parent is no longer the form.
    if (!c.InForm) {
      host = new QWidget(form.get());
      host->setGeometry(0, 0, 600, 400);
    }
    auto* gui = new TImageViewerGUI(host);
    SetClientAligned(gui, c.Aligned);
    gui->setGeometry(0, 0, 600, 400);
    gui->show();
    ProcessEvents();
    // The hint belongs to the whole application, so each round starts by clearing what the round
    // before left behind.
    TApplicationEvents::SetHint(QString());
    QStatusTipEvent tip("Evaluates.");
    QApplication::sendEvent(button, &tip);
    // Shows that the hint did reach the application. An empty panel in the other two cases then
    // means that the panel did not take it, not that the event got lost.
    EXPECT_EQ(TApplicationEvents::Hint(), "Evaluates.");
    EXPECT_EQ(gui->HintText(), c.Shown) << c.InForm << c.Aligned;
    // An empty hint empties the panel.
    if (c.InForm && c.Aligned) {
      // The braces are needed: with round brackets the line would declare a function instead of an
      // event.
      QStatusTipEvent empty{QString()};
      QApplication::sendEvent(button, &empty);
      EXPECT_EQ(gui->HintText(), "");
    }
  }
}

TEST_F(ImageViewer, ChangingTheBitmapInPlaceIsShownAndAnnounced) {
  int changes = 0;
  V->OnBitmapChanged = [&changes](TImageViewer&) { ++changes; };
  Show(400, 400);
  EXPECT_EQ(changes, 1);
  V->SetZoom(1);
  V->SetScrollPos({200, 200});
  // The function edits the stored picture itself. The viewer then has to repaint and report one
  // change without another SetBitmap.
  V->Bitmap()->Change([](QImage& AImage) { AImage.fill(Qt::red); });
  EXPECT_EQ(changes, 2);
  ProcessEvents();
  EXPECT_EQ(V->viewport()->grab().toImage().pixel(10, 10) & 0xFFFFFF, 0xFF0000u);
  // A smaller image: the scroll position follows it, and the copy is still 32 bits per pixel.
  V->Bitmap()->Change([](QImage& AImage) { AImage = QImage(250, 300, QImage::Format_RGB16); });
  EXPECT_EQ(changes, 3);
  // The edit put a 16-bit picture in place, so it has to be converted back after the function has
  // run.
  EXPECT_EQ(V->Bitmap()->Image().format(), QImage::Format_ARGB32);
  const QSize client = V->viewport()->size();
  // The old position (200, 200) lies beyond the smaller picture and is pulled back to the new
  // limit, which is the picture size less the visible size.
  EXPECT_EQ(V->ScrollPos(), QPoint(250 - client.width(), 300 - client.height()));
  // An edit that fails part-way still announces what it may have changed.
  EXPECT_THROW(V->Bitmap()->Change([](QImage& AImage) {
    AImage.fill(Qt::blue);
    throw std::runtime_error("half done");
  }),
               std::runtime_error);
  EXPECT_EQ(changes, 4);
}

TEST_F(ImageViewer, TouchPansLikeADrag) {
  Show(400, 400);
  V->SetZoom(1);
  V->SetScrollPos({100, 100});
  QPointingDevice* screen = QTest::createTouchDevice();
  QWidget* vp = V->viewport();
  // Each touchEvent statement sends its points when its temporary object ends, so every line is
  // one complete event.
  QTest::touchEvent(vp, screen).press(0, {100, 100});
  QTest::touchEvent(vp, screen).move(0, {70, 80});
  // 100 + (100 - 70) = 130 and 100 + (100 - 80) = 120, the same rule as for a mouse drag.
  EXPECT_EQ(V->ScrollPos(), QPoint(130, 120));
  // A second finger: the mean jumps, the image does not; then both move together.
  QTest::touchEvent(vp, screen).move(0, {70, 80}).press(1, {90, 80});
  // The mean of the fingers went from (70, 80) to (80, 80). Taking that as a movement would have
  // scrolled by 10 pixels, so the starting point has to be reset when the number of fingers
  // changes.
  EXPECT_EQ(V->ScrollPos(), QPoint(130, 120));
  // Both fingers move by (-10, -10), and so does their mean, from (80, 80) to (70, 70); the
  // position grows by 10 on each axis.
  QTest::touchEvent(vp, screen).move(0, {60, 70}).move(1, {80, 70});
  EXPECT_EQ(V->ScrollPos(), QPoint(140, 130));
  QTest::touchEvent(vp, screen).release(0, {60, 70}).release(1, {80, 70});
  // In a fit mode the fingers move nothing.
  V->SetZoomMode(zmProportionalFit);
  QTest::touchEvent(vp, screen).press(0, {100, 100});
  QTest::touchEvent(vp, screen).move(0, {10, 10});
  QTest::touchEvent(vp, screen).release(0, {10, 10});
  EXPECT_EQ(V->ScrollPos(), QPoint(0, 0));
}

TEST_F(ImageViewer, CopyPutsTheImageOnTheClipboard) {
  Show(30, 20);
  // Empties the clipboard before each attempt, so that a picture left from earlier cannot satisfy
  // the check.
  QApplication::clipboard()->clear();
  MenuItem("Copy\tCtrl+C")->trigger();
  const QImage copied = QApplication::clipboard()->image();
  ASSERT_EQ(copied.size(), QSize(30, 20));
  EXPECT_EQ(copied.pixel(29, 19) & 0xFFFFFF, Gradient(30, 20).pixel(29, 19) & 0xFFFFFF);
  // Ctrl+C does the same; without an image nothing is copied.
  QApplication::clipboard()->clear();
  // With Ctrl held a keyboard delivers a control character as the text, number 3 for C, and not
  // the letter.
  Key(Qt::Key_C, Qt::ControlModifier, QString(QChar(3)));
  EXPECT_EQ(QApplication::clipboard()->image().size(), QSize(30, 20));
  V->SetBitmap(nullptr);
  QApplication::clipboard()->clear();
  V->Copy();
  EXPECT_TRUE(QApplication::clipboard()->image().isNull());
}

TEST_F(ImageViewer, SaveAsProposesTheCaptionWithoutInvalidCharacters) {
  QTemporaryDir dir;
  const QString file = dir.filePath("saved.png");
  Show(30, 20);
  V->SetCaption(u"Plot: 1/2?");
  // Runs the save while AUser acts on the file dialog it shows.
  auto save = [&](std::function<void(QFileDialog&)> AUser, std::function<void()> AStart) {
    bool seen = false;
    QTimer::singleShot(0, [&] {
      auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      if (!d) return;
      seen = true;
      EXPECT_EQ(d->parentWidget(), Form.get());
      // The colon, slash and question mark are dropped from the caption, not replaced.
      // fileNameEdit is the object name inside Qt's own file dialog, so the lookup depends on that
      // dialog being used.
      EXPECT_EQ(d->findChild<QLineEdit*>("fileNameEdit")->text(), "Plot 12");
      AUser(*d);
    });
    AStart();
    EXPECT_TRUE(seen) << "the save dialog did not show";
  };
  save([](QFileDialog& D) { D.reject(); }, [&] { MenuItem("Save as...\tCtrl+S")->trigger(); });
  EXPECT_FALSE(QFile::exists(file));
  save(
      [&](QFileDialog& D) {
        D.selectNameFilter("PNG images (*.png)");
        D.selectFile(file);
        // accept is virtual, so the call through the base class still runs the file dialog's own
        // version.
        static_cast<QDialog&>(D).accept();  // the file dialog hides its accept
      },
      [&] { Key(Qt::Key_S, Qt::ControlModifier, QString(QChar(19))); });
  const QImage saved(file);
  // PNG loses nothing, so the pixels read back can be compared exactly.
  ASSERT_EQ(saved.size(), QSize(30, 20));
  for (QPoint p : {QPoint(0, 0), QPoint(17, 9), QPoint(29, 19)})
    EXPECT_EQ(saved.pixel(p) & 0xFFFFFF, Gradient(30, 20).pixel(p) & 0xFFFFFF) << p.x() << "," << p.y();
}

TEST_F(ImageViewer, BackgroundColourIsChosenInTheColourDialog) {
  Show(400, 200);
  QAction* item = MenuItem("Background color...");
  ASSERT_NE(item, nullptr);
  // Works like the save helper above: the timer acts inside the modal dialog that trigger opens.
  // APreset is the colour the dialog has to start with, AColor the one entered before the button
  // named AButton is clicked.
  auto choose = [&](TColor APreset, TColor AColor, const char* AButton) {
    bool seen = false;
    QTimer::singleShot(0, [&] {
      auto* form = qobject_cast<TcolorDlg*>(QApplication::activeModalWidget());
      if (!form) return;
      seen = true;
      EXPECT_EQ(form->Color(), APreset);
      form->SetColor(AColor);
      form->findChild<QPushButton*>(AButton)->click();
    });
    item->trigger();
    EXPECT_TRUE(seen) << "the colour dialog did not show";
  };
  V->SetColor(0x808080);
  choose(0x808080, 0xFF0000, "btnOk");  // blue
  EXPECT_EQ(V->Color(), TColor(0xFF0000));
  // The preset also shows that the blue just accepted is handed to the next dialog. Cancel then
  // has to drop the green entered there.
  choose(0xFF0000, 0x00FF00, "btnCancel");
  EXPECT_EQ(V->Color(), TColor(0xFF0000));
  ProcessEvents();
  // TColor keeps red in the lowest byte and QImage keeps blue there, so 0xFF0000 in the viewer
  // reads as 0x0000FF in the shot. The fitted picture begins at row 50, so row 10 is background.
  EXPECT_EQ(V->viewport()->grab().toImage().pixel(100, 10) & 0xFFFFFF, 0x0000FFu);  // above the image
}
