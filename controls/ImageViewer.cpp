// The image viewer: zoom modes and their sizes, scrolling, painting, panning, keys, the context menu and the
// windows it opens; the status-bar panel with its logarithmic zoom slider.
#include "ImageViewer.h"

#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QLocale>
#include <QPainter>
#include <QRegularExpression>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QTouchEvent>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

#include "ApplicationEvents.h"
#include "ClientDefs.h"
#include "ColorDialog.h"
#include "QtText.h"
#include "UxPanel.h"
#include "ZoomControl.h"
#include "qbpixmapfiles.h"

namespace {
// Shows an image in a scroll area at a fixed or a fitted zoom, and wraps the viewer in a panel
// with a status bar and a zoom slider. FZoomMode, FZoom and FScrollPos are the shared state: keys,
// wheel, mouse, touch, menu and scroll bars change it through SetZoomAt, SetZoomMode and
// SetScrollPos, and painting reads it. In fitted modes ZoomedSize derives FZoom from the client
// size. Callbacks carry zoom and bitmap changes to the panel, whose slider calls SetZoom in turn.
// Windows opened from the viewer hold their own panel, and an application-wide event filter
// handles their closing.
constexpr double MinZoom = 0.01, MaxZoom = 1000;
int32_t Round(double X) { return static_cast<int32_t>(std::nearbyint(X)); }

constexpr const char* ClientAligned = "qbClientAligned";
// Its presence marks a window handled by TImgWnd, whose deletion follows its close; its value
// tells whether Escape closes that window.
constexpr const char* EscapeCloses = "qbEscapeCloses";

// A window of the viewer's: an image viewer panel filling it, with a copy of the image and the caption.
TImageViewerGUI* FillWithViewer(QWidget* AForm, const TImageViewer& ASource) {
  auto* layout = new QVBoxLayout(AForm);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* gui = new TImageViewerGUI(AForm);
  SetClientAligned(gui);
  layout->addWidget(gui);
  gui->ImageViewer()->SetBitmap(ASource.Bitmap() ? &ASource.Bitmap()->Image() : nullptr);
  // SetBitmap clears the caption, so this has to come after it.
  gui->ImageViewer()->SetCaption(ASource.Caption());
  return gui;
}

void SetBackground(QWidget* AForm, Qt::GlobalColor AColor) {
  QPalette p = AForm->palette();
  p.setColor(QPalette::Window, AColor);
  AForm->setPalette(p);
  AForm->setAutoFillBackground(true);
}
}  // namespace

// ---- TImageViewer ----

TImageViewer::TImageViewer(QWidget* AParent)
    : QAbstractScrollArea(AParent), LineSize(DpiScale(10)), FColor(clWindow), FContextMenu(new QMenu(this)) {
  setFocusPolicy(Qt::StrongFocus);
  setFrameShape(QFrame::NoFrame);
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  viewport()->setMouseTracking(false);
  // Touches pan here, one finger or more; the scroll area's own two-finger gesture would pan a second time.
  viewport()->setAttribute(Qt::WA_AcceptTouchEvents);
  viewport()->ungrabGesture(Qt::PanGesture);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto follow = [this](bool AVertical) {
    return [this, AVertical](int AValue) {
      // UpdateScrollBars moves the bars to match FScrollPos; following those moves would write
      // half-updated positions back.
      if (FUpdatingBars) return;
      SetScrollPos(AVertical ? QPoint(FScrollPos.x(), AValue) : QPoint(AValue, FScrollPos.y()));
    };
  };
  connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, follow(false));
  connect(verticalScrollBar(), &QScrollBar::valueChanged, this, follow(true));
  BuildMenu();
  // A menu is a window of its own, where status tips stop; the hovered item's hint is passed on from here.
  auto hint = [this](QAction* AAction) {
    QStatusTipEvent tip(AAction ? AAction->statusTip() : QString());
    QApplication::sendEvent(this, &tip);
  };
  for (QMenu* m : {FContextMenu, FmiZoomLevel->menu()}) {
    connect(m, &QMenu::hovered, this, hint);
    connect(m, &QMenu::aboutToHide, this, [hint] { hint(nullptr); });
  }
}

TImageViewer::~TImageViewer() = default;

QSize TImageViewer::ClientSize() const { return viewport()->size(); }

void TImageViewer::SetBitmap(const QImage* AValue) {
  if (!FBitmap) FBitmap = std::make_unique<TNotifyingImage>();
  FCaption.clear();
  // The copy itself is announced once, below.
  FBitmap->OnChange = nullptr;
  FBitmap->Assign(AValue ? *AValue : QImage());
  FBitmap->OnChange = [this] { BitmapChanged(); };
  // Unlike a change made inside the bitmap, a new one starts at the top left corner; the zoom mode
  // carries over.
  FScrollPos = {0, 0};
  UpdateScrollBars();
  viewport()->update();
  if (OnBitmapChanged) OnBitmapChanged(*this);
}

void TImageViewer::BitmapChanged() {
  // The size may have changed with the pixels.
  ClampScrollPos();
  UpdateScrollBars();
  UpdateCursor();
  viewport()->update();
  if (OnBitmapChanged) OnBitmapChanged(*this);
}

void TImageViewer::SetColor(TColor AValue) {
  if (AValue == FColor) return;
  FColor = AValue;
  viewport()->update();
}

// Gives the size of the whole image at the current zoom, and in the fitted modes also sets FZoom
// and may fire OnZoomChangeDyn. Calling it is therefore not a plain read. Without an image it
// leaves FZoom alone.
QSize TImageViewer::ZoomedSize() {
  if (!HasImage()) return {0, 0};
  const int32_t bw = FBitmap->Width(), bh = FBitmap->Height();
  const QSize c = ClientSize();
  const int32_t cw = c.width(), ch = c.height();
  QSize fit(0, 0);
  if (cw > 0 && ch > 0) {
    // The proportions decide which side fills the client: a 400 by 200 image in a 300 by 300
    // client takes the full width and becomes 300 by 150. The test on cw and ch above avoids
    // dividing by zero.
    if (static_cast<double>(bw) / bh >= static_cast<double>(cw) / ch) fit = {cw, Round(bh * (double(cw) / bw))};
    else fit = {Round(bw * (double(ch) / bh)), ch};
  }
  QSize result;
  switch (FZoomMode) {
    case zmProportionalFit: result = fit; break;
    case zmStretchFit: result = c; break;
    // Only an image larger than the client along some axis is shrunk; a smaller one keeps its own
    // size, so its zoom is 1.
    case zmProportionalShrinkFit: result = bw > cw || bh > ch ? fit : QSize(bw, bh); break;
    case zmFixed: return {Round(bw * FZoom), Round(bh * FZoom)};
  }
  // A stretched image has two scales and FZoom takes their mean: 400 by 200 stretched to 300 by
  // 300 gives (0.75 + 1.5) / 2 = 1.125. In the proportional modes both are equal apart from
  // rounding.
  const double z = std::clamp((double(result.width()) / bw + double(result.height()) / bh) / 2, MinZoom, MaxZoom);
  if (z != FZoom) {
    FZoom = z;
    if (OnZoomChangeDyn) OnZoomChangeDyn(*this);
  }
  return result;
}

// The part of the viewport the image covers: centred along an axis where it is smaller, the whole
// axis where it is larger. 300 by 150 in a 300 by 300 client starts at y = 75.
QRect TImageViewer::ImageRect() {
  const QSize z = ZoomedSize(), c = ClientSize();
  return QRect(std::max(0, (c.width() - z.width()) / 2), std::max(0, (c.height() - z.height()) / 2),
               std::min(z.width(), c.width()), std::min(z.height(), c.height()));
}

void TImageViewer::SetZoom(double AValue) {
  const QRect r = viewport()->rect();
  SetZoomAt(QPoint((r.left() + r.right() + 1) / 2, (r.top() + r.bottom() + 1) / 2), AValue);
}

void TImageViewer::SetZoomAt(QPoint ACentre, double AFactor) {
  const double z = std::clamp(AFactor, MinZoom, MaxZoom);
  if (std::abs(FZoom) > 1e-12) {
    // Keeps the image point under ACentre in place. With scroll 100, centre 50 and zoom going from
    // 1 to 2, the new scroll is 2 * 150 - 50 = 250, and (250 + 50) / 2 is again image pixel 150.
    FScrollPos = {Round(z / FZoom * (FScrollPos.x() + ACentre.x()) - ACentre.x()),
                  Round(z / FZoom * (FScrollPos.y() + ACentre.y()) - ACentre.y())};
  }
  if (FZoomMode == zmFixed && z == FZoom) return;
  FZoomMode = zmFixed;
  FZoom = z;
  // Clamping reads the mode and the factor through ZoomedSize, so both must be stored first.
  ClampScrollPos();
  UpdateScrollBars();
  viewport()->update();
  UpdateCursor();
  if (OnZoomChange) OnZoomChange(*this);
}

void TImageViewer::ZoomIn() { SetZoom(FZoom * 1.1); }
void TImageViewer::ZoomIn(QPoint ACentre) { SetZoomAt(ACentre, FZoom * 1.1); }
// Not the inverse of ZoomIn: one step in and one out takes 1 to 0.99.
void TImageViewer::ZoomOut() { SetZoom(FZoom * 0.9); }
void TImageViewer::ZoomOut(QPoint ACentre) { SetZoomAt(ACentre, FZoom * 0.9); }

void TImageViewer::SetZoomMode(TZoomMode AValue) {
  // Values outside the enumeration are refused. Switching to zmFixed keeps the factor last derived
  // by the fitted mode, so the image stays at that scale.
  if (AValue > zmFixed || AValue < zmProportionalFit || AValue == FZoomMode) return;
  FZoomMode = AValue;
  FScrollPos = {0, 0};
  UpdateScrollBars();
  viewport()->update();
  UpdateCursor();
  if (OnZoomChange) OnZoomChange(*this);
}

void TImageViewer::ClampScrollPos() {
  const QSize z = ZoomedSize(), c = ClientSize();
  // The inner maximum keeps the upper bound from falling below 0, which std::clamp does not allow.
  // A zoomed width of 500 in a client 300 wide allows 0 to 200.
  FScrollPos = {std::clamp(FScrollPos.x(), 0, std::max(0, z.width() - c.width())),
                std::clamp(FScrollPos.y(), 0, std::max(0, z.height() - c.height()))};
}

void TImageViewer::SetScrollPos(QPoint AValue) {
  // The fitted modes have nothing to scroll. Callers may pass positions past either end and rely
  // on the clamping here.
  if (FZoomMode != zmFixed) return;
  const QPoint old = FScrollPos;
  FScrollPos = AValue;
  ClampScrollPos();
  if (FScrollPos == old) return;
  UpdateScrollBars();
  viewport()->update();
}

void TImageViewer::UpdateScrollBars() {
  FUpdatingBars = true;
  const QSize c = ClientSize();
  bool showH = false, showV = false;
  if (FZoomMode == zmFixed && HasImage() && !c.isEmpty()) {
    const QSize z = ZoomedSize();
    showV = c.height() < z.height();
    showH = c.width() < z.width();
    verticalScrollBar()->setRange(0, std::max(0, z.height() - c.height()));
    verticalScrollBar()->setPageStep(c.height());
    verticalScrollBar()->setSingleStep(LineSize);
    verticalScrollBar()->setValue(FScrollPos.y());
    horizontalScrollBar()->setRange(0, std::max(0, z.width() - c.width()));
    horizontalScrollBar()->setPageStep(c.width());
    horizontalScrollBar()->setSingleStep(LineSize);
    horizontalScrollBar()->setValue(FScrollPos.x());
  }
  // Showing a bar shrinks the viewport; resizeEvent then clamps and computes again with the
  // smaller client size.
  setVerticalScrollBarPolicy(showV ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  setHorizontalScrollBarPolicy(showH ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  FUpdatingBars = false;
}

void TImageViewer::UpdateCursor(Qt::MouseButtons AButtons) {
  const QSize c = ClientSize();
  // The hand needs fixed zoom and an image that reaches the client size along at least one axis;
  // it is closed while the left button is down.
  const bool pannable = FZoomMode == zmFixed && HasImage() &&
                        (FBitmap->Width() * FZoom >= c.width() || FBitmap->Height() * FZoom >= c.height());
  if (!pannable) viewport()->unsetCursor();
  else viewport()->setCursor(AButtons & Qt::LeftButton ? Qt::ClosedHandCursor : Qt::OpenHandCursor);
}

void TImageViewer::resizeEvent(QResizeEvent* AEvent) {
  QAbstractScrollArea::resizeEvent(AEvent);
  // In the fitted modes this also derives the new FZoom, through ZoomedSize, and reports it
  // through OnZoomChangeDyn.
  ClampScrollPos();
  UpdateScrollBars();
}

void TImageViewer::paintEvent(QPaintEvent*) {
  const QSize c = ClientSize();
  if (c.isEmpty()) return;
  QPainter p(viewport());
  const QColor back = ToQColor(FColor);
  if (!HasImage()) {
    p.fillRect(viewport()->rect(), back);
    return;
  }
  const QImage& bitmap = FBitmap->Image();
  const QRect r = ImageRect();
  // The viewport is not erased before painting, so the surroundings of the image are filled here;
  // the image area is left out to avoid painting it twice.
  QRegion outside(viewport()->rect());
  outside -= QRegion(r);
  for (const QRect& part : outside) p.fillRect(part, back);
  if (FZoomMode != zmFixed) {
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(r, bitmap);
    return;
  }
  if (FZoom == 0 || r.isEmpty()) return;
  // The last row and column to be looked up. With height 300, scroll 200 and zoom 2 the row is 499
  // / 2 = 249; the test below stops lookups outside the bitmap.
  const int32_t lastRow = static_cast<int32_t>((r.height() + FScrollPos.y() - 1) / FZoom);
  const int32_t lastCol = static_cast<int32_t>((r.width() + FScrollPos.x() - 1) / FZoom);
  if (FScrollPos.x() < 0 || FScrollPos.y() < 0 || lastRow >= bitmap.height() || lastCol >= bitmap.width())
    return;
  // Nearest neighbour: each shown pixel takes the image pixel it falls in, so magnified pixels stay sharp.
  QImage part(r.size(), QImage::Format_ARGB32);
  std::vector<int32_t> cols(r.width());
  for (int32_t i = 0; i < r.width(); ++i) cols[i] = static_cast<int32_t>((FScrollPos.x() + i) / FZoom);
  for (int32_t row = 0; row < r.height(); ++row) {
    const auto* src = reinterpret_cast<const QRgb*>(
        bitmap.constScanLine(static_cast<int32_t>((FScrollPos.y() + row) / FZoom)));
    auto* dst = reinterpret_cast<QRgb*>(part.scanLine(row));
    for (int32_t i = 0; i < r.width(); ++i) dst[i] = src[cols[i]];
  }
  p.drawImage(r.topLeft(), part);
}

void TImageViewer::enterEvent(QEnterEvent* AEvent) {
  QAbstractScrollArea::enterEvent(AEvent);
  UpdateCursor();
}

bool TImageViewer::viewportEvent(QEvent* AEvent) {
  switch (AEvent->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate: {
      const auto* touch = static_cast<QTouchEvent*>(AEvent);
      const QList<QEventPoint>& points = touch->points();
      if (points.isEmpty()) return true;
      // The mean of all fingers is tracked: x 100 and 200 give 150. Moving it left by 10 raises
      // the scroll position by 10, so the image follows the fingers.
      QPointF centre;
      for (const QEventPoint& p : points) centre += p.position();
      centre /= points.size();
      if (AEvent->type() == QEvent::TouchBegin) setFocus(Qt::MouseFocusReason);
      // A finger more or less moves the mean without any panning: start again from there.
      else if (points.size() == FTouchPoints) SetScrollPos(FScrollPos + (FTouchPos - centre).toPoint());
      FTouchPos = centre;
      FTouchPoints = points.size();
      // An accepted TouchBegin is what makes Qt deliver the updates that follow.
      AEvent->accept();
      return true;
    }
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
      FTouchPoints = 0;
      AEvent->accept();
      return true;
    default: return QAbstractScrollArea::viewportEvent(AEvent);
  }
}

namespace {
// Mouse events that Qt makes up from touches: the touch handling pans already.
bool FromTouch(const QMouseEvent* AEvent) {
  return AEvent->device() && AEvent->device()->type() == QInputDevice::DeviceType::TouchScreen;
}
}  // namespace

void TImageViewer::mousePressEvent(QMouseEvent* AEvent) {
  if (FromTouch(AEvent)) return;
  setFocus(Qt::MouseFocusReason);
  FDragPos = AEvent->position().toPoint();
  UpdateCursor(AEvent->buttons());
}

void TImageViewer::mouseMoveEvent(QMouseEvent* AEvent) {
  if (FromTouch(AEvent)) return;
  // (-1, -1) stands for no drag, as after a release; a move without its own press does nothing.
  if (!(AEvent->buttons() & Qt::LeftButton) || FDragPos == QPoint(-1, -1)) return;
  const QPoint p = AEvent->position().toPoint();
  SetScrollPos(FScrollPos + FDragPos - p);
  FDragPos = p;
}

void TImageViewer::mouseReleaseEvent(QMouseEvent* AEvent) {
  if (FromTouch(AEvent)) return;
  FDragPos = {-1, -1};
  UpdateCursor(AEvent->buttons());
}

void TImageViewer::wheelEvent(QWheelEvent* AEvent) {
  if (!HasImage()) {
    AEvent->ignore();
    return;
  }
  AEvent->accept();
  const int delta = AEvent->angleDelta().y();
  if (delta == 0) return;
  if (AEvent->modifiers() & Qt::ControlModifier) {
    const QPoint at = AEvent->position().toPoint();
    if (delta > 0) ZoomIn(at);
    else ZoomOut(at);
    return;
  }
  if (FZoomMode != zmFixed) return;
  const int32_t step = AEvent->modifiers() & Qt::ShiftModifier ? 1 : LineSize;
  ScrollBy(0, delta < 0 ? step : -step);
}

void TImageViewer::keyPressEvent(QKeyEvent* AEvent) {
  if (!HasImage()) {
    QAbstractScrollArea::keyPressEvent(AEvent);
    return;
  }
  const bool ctrl = AEvent->modifiers() & Qt::ControlModifier;
  // Arrow keys move LineSize pixels, ten times that with Ctrl and a single pixel with Shift; Ctrl
  // wins when both are held.
  const int32_t a = ctrl ? 10 * LineSize : AEvent->modifiers() & Qt::ShiftModifier ? 1 : LineSize;
  const QSize c = ClientSize();
  switch (AEvent->key()) {
    case Qt::Key_PageUp:
      if (ctrl) SetScrollPos({FScrollPos.x(), 0});
      else ScrollBy(0, -c.height());
      return;
    case Qt::Key_PageDown:
      // Zoomed height minus client height is the last valid position; it is negative for a small
      // image, and SetScrollPos turns that into 0.
      if (ctrl) SetScrollPos({FScrollPos.x(), ZoomedHeight() - c.height()});
      else ScrollBy(0, c.height());
      return;
    case Qt::Key_Home:
      SetScrollPos(ctrl ? QPoint(0, 0) : QPoint(0, FScrollPos.y()));
      return;
    case Qt::Key_End: {
      const QSize z = ZoomedSize();
      SetScrollPos(ctrl ? QPoint(z.width() - c.width(), z.height() - c.height())
                        : QPoint(z.width() - c.width(), FScrollPos.y()));
      return;
    }
    case Qt::Key_Left: ScrollBy(-a, 0); return;
    case Qt::Key_Right: ScrollBy(a, 0); return;
    case Qt::Key_Up: ScrollBy(0, -a); return;
    case Qt::Key_Down: ScrollBy(0, a); return;
    case Qt::Key_Plus: ZoomIn(); return;
    case Qt::Key_Minus: ZoomOut(); return;
    default: break;
  }
  // The character commands.
  if (ctrl) {
    // These are matched by key, because with Ctrl held the event's text is a control character
    // rather than the letter.
    switch (AEvent->key()) {
      case Qt::Key_C: Copy(); return;
      case Qt::Key_F:
        if (!IsFullscreen()) Fullscreen();
        return;
      case Qt::Key_N: NewWindow(); return;
      case Qt::Key_S: Save(); return;
      default: break;
    }
  }
  const QString t = AEvent->text();
  // Matching the typed character instead of the key makes * and / work from the main keys and the
  // keypad alike. Text of any other length gives a null character, which matches nothing below.
  // Digits are whole factors: 5 sets 5x, and 0 sets 1x just as 1 does.
  const QChar ch = t.size() == 1 ? t[0] : QChar();
  if (ch == '*') SetZoomMode(zmProportionalFit);
  else if (ch == '/') SetZoomMode(zmProportionalShrinkFit);
  else if (ch == '~') SetZoomMode(zmStretchFit);
  else if (ch >= '0' && ch <= '9') SetZoom(ch == '0' ? 1 : ch.unicode() - '0');
  // Other keys (Escape of the full-screen window among them) go on to the parents.
  else AEvent->ignore();
}

// ---- Menu ----

void TImageViewer::BuildMenu() {
  QMenu* m = FContextMenu;
  // A null menu means the context menu itself. The text after the tab in a caption is only shown
  // as the shortcut; keyPressEvent does the work.
  auto item = [this, m](QMenu* AMenu, const QString& ACaption, const QString& AHint, auto AAction) {
    QAction* a = (AMenu ? AMenu : m)->addAction(ACaption);
    a->setStatusTip(AHint);
    connect(a, &QAction::triggered, this, AAction);
    return a;
  };
  FmiExitFullscreen = item(nullptr, "Exit fullscreen\tEsc", "Closes this full-screen window.", [this] { ExitFullscreen(); });
  m->addSeparator();
  auto* modes = new QActionGroup(this);
  auto mode = [&](const QString& ACaption, const QString& AHint, TZoomMode AMode) {
    QAction* a = item(nullptr, ACaption, AHint, [this, AMode] { SetZoomMode(AMode); });
    a->setCheckable(true);
    a->setData(AMode);
    modes->addAction(a);
    return a;
  };
  FmiProportionalShrinkFit = mode("Proportional auto-shrink\t/",
                                  "Proportionally shrinks, if necessary, the image to fit the window.",
                                  zmProportionalShrinkFit);
  FmiProportionalFit = mode("Proportional auto-fit\t*",
                            "Proportionally shrinks or magnifies the image to precisely fit the window.",
                            zmProportionalFit);
  FmiStretchFit = mode("Stretch to fit\t~", "Stretches the image to precisely cover the entire window.", zmStretchFit);
  FmiFixed = mode("Fixed zoom level", "Sets and keeps the zoom level at a precise value.", zmFixed);
  m->addSeparator();
  FmiZoomIn = item(nullptr, "Zoom in\t+", "Increases the zoom level.", [this] { ZoomIn(); });
  FmiZoomOut = item(nullptr, QString("Zoom out\t") + QChar(0x2212), "Decreases the zoom level.", [this] { ZoomOut(); });
  QMenu* factors = m->addMenu("Zoom factor");
  FmiZoomLevel = factors->menuAction();
  auto* levels = new QActionGroup(this);
  for (std::size_t i = 0; i < ZoomFactors.size(); ++i) {
    const double f = ZoomFactors[i];
    const QString percent = QString::number(Round(f * 100)) + "%";
    QString caption = percent;
    if (f == std::floor(f) && f < 10) caption += "\t" + QString::number(static_cast<int>(f));
    // Factors are kept in thousandths as whole numbers, so the mark can be found by an exact
    // comparison: 0.25 has the tag 250.
    const int tag = Round(f * 1000);
    QAction* a = item(factors, caption, "Sets the zoom level to " + percent, [this, tag] { SetZoom(tag / 1000.0); });
    a->setCheckable(true);
    a->setData(tag);
    levels->addAction(a);
    FmiZoomLevels[i] = a;
  }
  m->addSeparator();
  FmiCopy = item(nullptr, "Copy\tCtrl+C", "Copies the image to clipboard.", [this] { Copy(); });
  FmiSaveAs = item(nullptr, "Save as...\tCtrl+S", "Saves the image to a file.", [this] { Save(); });
  FmiNewWindow = item(nullptr, "New window\tCtrl+N", "Creates a new window with this image.", [this] { NewWindow(); });
  FmiFullscreen = item(nullptr, "Fullscreen\tCtrl+F", "Displays this image in a full-screen window.", [this] { Fullscreen(); });
  m->addSeparator();
  FmiShowStatusbar = item(nullptr, "Status bar", "Shows or hides the status bar.", [this] {
    if (auto* gui = qobject_cast<TImageViewerGUI*>(parentWidget()))
      gui->StatusBar()->setVisible(!gui->StatusBar()->isVisible());
  });
  FmiShowStatusbar->setCheckable(true);
  FmiSetBackground = item(nullptr, "Background color...", "Sets the image viewer's background colour.", [this] {
    TColorDialog d;
    d.SetColor(FColor);
    if (d.Execute()) SetColor(d.Color());
  });
}

// Brings the menu in line with the current state and has to run before each popup, since mode,
// zoom and image may have changed in between.
void TImageViewer::PrepareContextMenu() {
  const bool image = HasImage();
  for (QAction* a : {FmiProportionalShrinkFit, FmiProportionalFit, FmiStretchFit, FmiFixed, FmiZoomIn, FmiZoomOut,
                     FmiZoomLevel, FmiCopy, FmiSaveAs, FmiNewWindow})
    a->setEnabled(image);
  for (QAction* a : {FmiProportionalShrinkFit, FmiProportionalFit, FmiStretchFit, FmiFixed})
    a->setChecked(a->data().toInt() == FZoomMode);
  const int tag = Round(FZoom * 1000);
  for (QAction* a : FmiZoomLevels) {
    a->setEnabled(image);
    // An exclusive group keeps one mark; none matches when the factor is not in the list.
    a->actionGroup()->setExclusive(false);
    a->setChecked(a->data().toInt() == tag);
    a->actionGroup()->setExclusive(true);
  }
  const bool full = IsFullscreen();
  FmiFullscreen->setEnabled(image && !full);
  FmiFullscreen->setVisible(!full);
  FmiExitFullscreen->setVisible(full);
  // Two items stay hidden unless Shift is down while the menu opens; the status bar item also
  // needs a TImageViewerGUI parent.
  const bool shift = IsKeyDown(VK_SHIFT);
  auto* gui = qobject_cast<TImageViewerGUI*>(parentWidget());
  FmiShowStatusbar->setVisible(gui && shift);
  FmiShowStatusbar->setChecked(gui && gui->StatusBar()->isVisible());
  FmiSetBackground->setVisible(shift);
}

void TImageViewer::contextMenuEvent(QContextMenuEvent* AEvent) {
  QPoint at;
  if (AEvent->reason() == QContextMenuEvent::Keyboard) {
    at = viewport()->rect().center();
  } else {
    at = viewport()->mapFrom(this, AEvent->pos());
    if (at.x() >= ClientSize().width() || at.y() >= ClientSize().height()) {
      QAbstractScrollArea::contextMenuEvent(AEvent);
      return;
    }
  }
  PrepareContextMenu();
  FContextMenu->popup(viewport()->mapToGlobal(at));
}

// ---- Actions and windows ----

bool TImageViewer::IsFullscreen() const {
  const QWidget* form = window();
  // Full screen means a frameless window in which each widget between the viewer and the window is
  // marked as client aligned. A viewer in an unmarked panel of such a window does not count.
  if (!(form->windowFlags() & Qt::FramelessWindowHint)) return false;
  for (const QWidget* w = this; w && w != form; w = w->parentWidget())
    if (w != this && !w->property(ClientAligned).toBool()) return false;
  return true;
}

void TImageViewer::Copy() {
  if (HasImage()) QApplication::clipboard()->setImage(FBitmap->Image());
}

void TImageViewer::Save() {
  if (!HasImage()) return;
  // ARGB32 rows are the bitmap's BGRA bytes on little-endian machines.
  const QImage& image = FBitmap->Image();
  TBitmap b(image.width(), image.height(), TPixelFormat::pf32bit);
  // Copies as many bytes as a TBitmap row has, so the image's rows must be at least that long and
  // 32 bits per pixel.
  for (int32_t y = 0; y < b.Height(); ++y) std::copy_n(image.constScanLine(y), b.BytesPerLine(), b.ScanLine(y));
  SaveBitmapWithDialog(b, window(), StripChars(FCaption));
}

void TImageViewer::NewWindow() {
  // With FOwnsSecondaryWindows the window is a child and goes when the viewer is destroyed;
  // otherwise it lives until it is closed.
  auto* form = new QWidget(FOwnsSecondaryWindows ? this : nullptr, Qt::Window);
  TImgWnd::Attach(*form, false);
  SetBackground(form, Qt::white);
  form->setWindowTitle(QStr(FCaption));
  FillWithViewer(form, *this);
  form->resize(DpiScale(800), DpiScale(600));
  form->show();
}

void TImageViewer::Fullscreen() {
  auto* form = new TFullscreenForm();
  TImgWnd::Attach(*form, true);
  form->setWindowTitle(QStr(FCaption));
  QScreen* screen = window()->screen();
  if (QScreen* at = QGuiApplication::screenAt(mapToGlobal(rect().center()))) screen = at;
  if (screen) form->setGeometry(screen->geometry());
  TImageViewerGUI* gui = FillWithViewer(form, *this);
  gui->StatusBar()->hide();
  form->show();
}

void TImageViewer::ExitFullscreen() {
  // The close filter set up by Attach has the window deleted later from the event loop, so the
  // viewer is still alive when close returns.
  if (IsFullscreen()) window()->close();
}

// ---- TFullscreenForm ----

TFullscreenForm::TFullscreenForm(QWidget* AParent) : QWidget(AParent, Qt::Window | Qt::FramelessWindowHint) {
  SetBackground(this, Qt::black);
}

void TFullscreenForm::FitToScreen() {
  if (!(windowFlags() & Qt::FramelessWindowHint)) return;
  QScreen* s = QGuiApplication::screenAt(geometry().center());
  if (!s) s = screen();
  // setGeometry can raise another move event; the comparison ends that exchange once the window
  // matches the screen.
  if (s && geometry() != s->geometry()) setGeometry(s->geometry());
}

void TFullscreenForm::moveEvent(QMoveEvent* AEvent) {
  QWidget::moveEvent(AEvent);
  FitToScreen();
}

// ---- TImgWnd ----

namespace {
// The forms' closes and, for the forms that Escape closes, every key on its way to any of their controls (the
// application's filter sees a key before the focused control does).
class TImgWndHooks : public QObject {
 protected:
  bool eventFilter(QObject* AWatched, QEvent* AEvent) override {
    // The filter sits on the application and sees events of objects of every kind; the property
    // tests below pick out the attached windows.
    if (!AWatched->isWidgetType()) return false;
    auto* w = static_cast<QWidget*>(AWatched);
    // isValid also accepts a stored false, so a window that Escape does not close is still deleted
    // after closing.
    if (AEvent->type() == QEvent::Close && w->isWindow() && w->property(EscapeCloses).isValid())
      TImgWnd::FormClose(*w);
    else if (AEvent->type() == QEvent::KeyPress && w->window()->property(EscapeCloses).toBool())
      return TImgWnd::FormKeyDownEscClose(*w->window(), *static_cast<QKeyEvent*>(AEvent));
    return false;
  }
};

TImgWndHooks& Hooks() {
  // The application owns the filter. QPointer turns null when the application is destroyed, so a
  // later one gets a new filter.
  static QPointer<TImgWndHooks> hooks;
  if (!hooks) {
    hooks = new TImgWndHooks;
    hooks->setParent(qApp);
    qApp->installEventFilter(hooks);
  }
  return *hooks;
}
}  // namespace

void TImgWnd::FormClose(QWidget& AForm) { AForm.setAttribute(Qt::WA_DeleteOnClose); }

bool TImgWnd::FormKeyDownEscClose(QWidget& AForm, const QKeyEvent& AKey) {
  if (AKey.key() != Qt::Key_Escape) return false;
  AForm.close();
  return true;
}

void TImgWnd::Attach(QWidget& AForm, bool AEscapeCloses) {
  AForm.setProperty(EscapeCloses, AEscapeCloses);
  Hooks();
}

void SetClientAligned(QWidget* AWidget, bool AValue) { AWidget->setProperty(ClientAligned, AValue); }
bool IsClientAligned(const QWidget* AWidget) { return AWidget->property(ClientAligned).toBool(); }

// ---- TImageViewerGUI ----

TImageViewerGUI::TImageViewerGUI(QWidget* AParent)
    : QWidget(AParent),
      FImageViewer(new TImageViewer(this)),
      FStatusBar(new QStatusBar(this)),
      FHint(new QLabel(FStatusBar)),
      FSize(new QLabel(FStatusBar)),
      FZoomControl(new TZoomControl(FStatusBar)),
      FAppEvents(new TApplicationEvents(this)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  SetClientAligned(FImageViewer);
  layout->addWidget(FImageViewer, 1);
  layout->addWidget(FStatusBar);
  FStatusBar->setFixedHeight(DpiScale(24));
  FSize->setAlignment(Qt::AlignCenter);
  FSize->setFixedWidth(100);
  FZoomControl->setFixedWidth(200);
  // The bar places its permanent widgets left of its size grip.
  FStatusBar->addWidget(FHint, 1);
  FStatusBar->addPermanentWidget(FSize);
  FStatusBar->addPermanentWidget(FZoomControl);

  FImageViewer->OnZoomChange = [this](TImageViewer&) { SyncSlider(); };
  FImageViewer->OnZoomChangeDyn = [this](TImageViewer&) { SyncSlider(); };
  FImageViewer->OnBitmapChanged = [this](TImageViewer&) { UpdateSizePanel(); };

  TZoomControl& z = *FZoomControl;
  z.SetZoomMin(0);
  z.SetZoomMax(100);
  z.SetInitialZoom(50);
  z.SetStep(1);
  // The levels are already logarithmic through the two conversion functions, so the control itself
  // runs linearly over 0 to 100, with 50 for 1x.
  z.SetLinearScale(true);
  z.SetLabelWidth(50);
  z.OnGetZoomLabel = [](TZoomControl&, double ALevel, String& AText) { AText = FactorLabel(ALevel); };
  z.FactorToLevelFcn = FactorToLevel;
  z.LevelToFactorFcn = LevelToFactor;
  z.OnChange = [this](TZoomControl& ASender) { FImageViewer->SetZoom(LevelToFactor(ASender.ZoomLevel())); };
  SyncSlider();
  FAppEvents->OnHint = [this](TApplicationEvents&) { ApplicationHint(); };
}

void TImageViewerGUI::ApplicationHint() {
  const QWidget* parent = parentWidget();
  // Hints appear only in a panel that is marked client aligned and sits directly in a window.
  if (parent && parent->isWindow() && IsClientAligned(this) && FStatusBar) FHint->setText(TApplicationEvents::Hint());
}

QString TImageViewerGUI::HintText() const { return FHint->text(); }
QString TImageViewerGUI::SizeText() const { return FSize->text(); }

double TImageViewerGUI::FactorToLevel(double AFactor) {
  // Each side of 1 has its own scale, so that the zoom limits land on the slider's ends: 0.01
  // gives 50 - 2 * 25 = 0, and 1000 gives 50 + 3 * 50 / 3 = 100.
  return 50 + std::log10(AFactor) * (AFactor >= 1 ? 50.0 / 3 : 25);
}

double TImageViewerGUI::LevelToFactor(double ALevel) {
  // The inverse of FactorToLevel, as 0.04 is 1 / 25 and 0.06 is 3 / 50: level 25 gives 0.1 and
  // level 75 about 31.6.
  return std::pow(10.0, (ALevel - 50) * (ALevel < 50 ? 0.04 : 0.06));
}

String TImageViewerGUI::FactorLabel(double ALevel) {
  const double z = LevelToFactor(ALevel);
  QString t;
  // A factor within rounding error of 1 reads exactly 1. Below 1 two decimals are kept, then
  // trailing zeros dropped, so 0.50 reads 0.5; below 10 one decimal is kept, so 2.0 reads 2; from
  // 10 up whole numbers are shown.
  if (std::abs(z - 1) <= std::max(1e-12, 1e-12 * std::min(std::abs(z), 1.0))) t = "1";
  else if (z < 1) t = QLocale::c().toString(z, 'f', 2).remove(QRegularExpression("\\.?0+$"));
  else if (z < 10) t = QLocale::c().toString(z, 'f', 1).remove(QRegularExpression("\\.0$"));
  else t = QString::number(Round(z));
  return FromQStr(t + "x");
}

void TImageViewerGUI::SyncSlider() {
  // OnChange is set aside while the slider follows the viewer. Left in place, it could call
  // SetZoom and turn a fitted mode into fixed zoom. The destructor puts it back on every way out,
  // exceptions included.
  auto change = std::move(FZoomControl->OnChange);
  FZoomControl->OnChange = nullptr;
  struct TRestore {
    TZoomControl* Z;
    std::function<void(TZoomControl&)>& Change;
    ~TRestore() { Z->OnChange = std::move(Change); }
  } restore{FZoomControl, change};
  FZoomControl->SetZoomLevel(FactorToLevel(FImageViewer->Zoom()));
}

void TImageViewerGUI::UpdateSizePanel() {
  const TNotifyingImage* b = FImageViewer->Bitmap();
  FSize->setText(b && !b->IsEmpty() ? QString("%1%2%3").arg(b->Width()).arg(QChar(0x00D7)).arg(b->Height())
                                    : QString());
}
