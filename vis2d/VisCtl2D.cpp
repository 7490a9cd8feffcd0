// The diagram control on Qt Widgets: window facts, painting, input, context menu and clipboard.
#include "VisCtl2D.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QWheelEvent>

#include <chrono>
#include <cmath>

#include "DrawableOptionsFrm.h"
#include "QPainterCanvas2D.h"
#include "SaveAsSVGDialog.h"
#include "ModalDialog.h"

namespace {

// The engine's timer on a QTimer of the GUI thread.
class TQtDiagramTimer final : public TTimer {
 public:
  TQtDiagramTimer() {
    FTimer.setInterval(static_cast<int>(FInterval));
    // The connection has no context object, but FTimer is its sender and a member of this class,
    // so it ends together with the object whose pointer the lambda holds.
    QObject::connect(&FTimer, &QTimer::timeout, [this] { if (OnTimer) OnTimer(this); });
  }
  bool Enabled() const override { return FTimer.isActive(); }
  void SetEnabled(bool AValue) override {
    if (AValue)
      FTimer.start();
    else
      FTimer.stop();
  }
  void SetInterval(uint32_t AValue) override {
    TTimer::SetInterval(AValue);
    // QTimer takes a signed int, so a larger value is held at INT32_MAX instead of turning
    // negative.
    FTimer.setInterval(static_cast<int>(std::min<uint32_t>(AValue, INT32_MAX)));
  }

 private:
  QTimer FTimer;
};

TDiagramShift ShiftOf(Qt::KeyboardModifiers M) {
  return {M.testFlag(Qt::ShiftModifier), M.testFlag(Qt::ControlModifier)};
}

// Floor, not truncation: a drag that leaves the control at x = -0.5 gives -1, where a plain cast
// would give 0, a point inside.
TPoint PointOf(QPointF P) { return {static_cast<int32_t>(std::floor(P.x())), static_cast<int32_t>(std::floor(P.y()))}; }

}  // namespace

TVisCtl2D::TVisCtl2D(QWidget* AParent) : QWidget(AParent) {
  setFocusPolicy(Qt::StrongFocus);
  // Qt no longer clears the background before paintEvent, so Paint has to cover the whole control.
  setAttribute(Qt::WA_OpaquePaintEvent);
  // Runs in the body and not in a base constructor, because virtual calls reach this class's
  // overrides, such as CreateTimer, only from here on.
  CreateDiagramObjects();
  BuildMenu();
  InstallDrawableOptionsFrames();
}

TVisCtl2D::~TVisCtl2D() {
  FMenu.close();
  // Done while this class's members and overrides still exist; from the base destructor virtual
  // calls would no longer reach them.
  DestroyDiagramObjects();
}

int32_t TVisCtl2D::PixelsPerInch() const {
  const QScreen* s = screen();
  return s ? static_cast<int32_t>(std::lround(s->logicalDotsPerInch())) : 96;
}

TCanvas2D* TVisCtl2D::Canvas() {
  // During a paint the live canvas wins, so measuring and drawing share one state. The other one
  // is built from the image up, as the painter needs a device and the canvas a painter.
  if (FPaintCanvas) return FPaintCanvas;
  if (!FMeasureCanvas) {
    FMeasureImage = std::make_unique<QImage>(1, 1, QImage::Format_ARGB32_Premultiplied);
    FMeasurePainter = std::make_unique<QPainter>(FMeasureImage.get());
    FMeasureCanvas = std::make_unique<TQPainterCanvas2D>(*FMeasurePainter, PixelsPerInch());
  }
  return FMeasureCanvas.get();
}

std::unique_ptr<TTimer> TVisCtl2D::CreateTimer() { return std::make_unique<TQtDiagramTimer>(); }

uint64_t TVisCtl2D::NowMs() const {
  // A steady clock counts from an arbitrary start and doesn't jump back, so only the difference
  // between two results means anything.
  return static_cast<uint64_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count());
}

void TVisCtl2D::MoveCursor(TPoint AClientPos) { QCursor::setPos(mapToGlobal(QPoint(AClientPos.X, AClientPos.Y))); }

void TVisCtl2D::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  TQPainterCanvas2D canvas(painter, PixelsPerInch());
  canvas.Font.Assign(Font());
  // Points at a local object, so it must be cleared on every way out, exceptions included;
  // otherwise Canvas() would hand out a dead canvas after the paint.
  FPaintCanvas = &canvas;
  try {
    Paint();
  } catch (...) {
    FPaintCanvas = nullptr;
    throw;
  }
  FPaintCanvas = nullptr;
}

void TVisCtl2D::resizeEvent(QResizeEvent* AEvent) {
  QWidget::resizeEvent(AEvent);
  Resized();
}

void TVisCtl2D::mousePressEvent(QMouseEvent* AEvent) {
  QWidget::mousePressEvent(AEvent);
  setFocus(Qt::MouseFocusReason);
  const Qt::MouseButton b = AEvent->button();
  if (b != Qt::LeftButton && b != Qt::MiddleButton && b != Qt::RightButton) return;
  const TDiagramButton button = b == Qt::LeftButton     ? TDiagramButton::Left
                                : b == Qt::MiddleButton ? TDiagramButton::Middle
                                                        : TDiagramButton::Right;
  MouseDown(button, ShiftOf(AEvent->modifiers()), PointOf(AEvent->position()));
}

void TVisCtl2D::mouseMoveEvent(QMouseEvent* AEvent) {
  QWidget::mouseMoveEvent(AEvent);
  MouseMove(AEvent->buttons().testFlag(Qt::LeftButton), AEvent->buttons().testFlag(Qt::MiddleButton),
            PointOf(AEvent->position()));
}

void TVisCtl2D::mouseReleaseEvent(QMouseEvent* AEvent) {
  QWidget::mouseReleaseEvent(AEvent);
  MouseUp(PointOf(AEvent->position()));
}

void TVisCtl2D::mouseDoubleClickEvent(QMouseEvent* AEvent) {
  // Qt's default handler calls mousePressEvent, which is virtual, so the second press goes through
  // MouseDown before DoubleClick runs.
  QWidget::mouseDoubleClickEvent(AEvent);
  DoubleClick(PointOf(AEvent->position()));
}

void TVisCtl2D::wheelEvent(QWheelEvent* AEvent) {
  const int dy = AEvent->angleDelta().y();
  // Only the sign counts, so one event is one step whatever its angle. A purely horizontal turn
  // has dy = 0 and is dropped, yet accepted, so that it doesn't scroll a parent.
  if (dy != 0) MouseWheel(dy > 0, PointOf(AEvent->position()));
  AEvent->accept();
}

void TVisCtl2D::keyPressEvent(QKeyEvent* AEvent) {
  const TDiagramShift shift = ShiftOf(AEvent->modifiers());
  switch (AEvent->key()) {
    case Qt::Key_Left: KeyDown(TDiagramKey::Left, shift); break;
    case Qt::Key_Right: KeyDown(TDiagramKey::Right, shift); break;
    case Qt::Key_Up: KeyDown(TDiagramKey::Up, shift); break;
    case Qt::Key_Down: KeyDown(TDiagramKey::Down, shift); break;
    case Qt::Key_Escape: KeyDown(TDiagramKey::Escape, shift); break;
    case Qt::Key_C:
    case Qt::Key_S:
      if (shift.Ctrl && !shift.Shift) {
        // Key_C and Key_S have the codes of the capital letters, so the cast gives 'C' or 'S'
        // whatever case was typed.
        CtrlCharacter(static_cast<char16_t>(AEvent->key()));
        break;
      }
      // With other modifiers the letter is treated like an unknown key: the base class ignores the
      // event and Qt offers it to the parent.
      [[fallthrough]];
    default: QWidget::keyPressEvent(AEvent); return;
  }
  AEvent->accept();
}

void TVisCtl2D::BuildMenu() {
  const auto add = [this](QMenu& AMenu, const QString& ACaption, const QString& AHint, int32_t ACommand) {
    QAction* a = AMenu.addAction(ACaption);
    a->setStatusTip(AHint);
    a->setData(ACommand);
    connect(a, &QAction::triggered, this, [this, ACommand] { ExecCommand(ACommand); });
    return a;
  };
  add(FMenu, QStringLiteral("Centre at origin"), QStringLiteral("Centres the view at (0, 0)."), 11);
  QMenu* normalize = FMenu.addMenu(QStringLiteral("Normalize"));
  normalize->menuAction()->setStatusTip(
      QStringLiteral("Adjusts the view so that 1 unit step in the horizontal and vertical directions have the same "
                     "on-screen size."));
  FMnuAutoNormalize = add(*normalize, QStringLiteral("Auto-normalize"),
                          QStringLiteral("Automatically normalizes the view when the window is resized."), 14);
  FMnuAutoNormalize->setCheckable(true);
  normalize->addSeparator();
  add(*normalize, QStringLiteral("Adjust horizontal"), QStringLiteral("Adjusts the horizontal range."), 12);
  add(*normalize, QStringLiteral("Adjust vertical"), QStringLiteral("Adjusts the vertical range."), 13);
  FMenu.addSeparator();
  add(FMenu, QStringLiteral("Settings"), QStringLiteral("Displays the Visualisation Settings dialog box."), 10);
  FMenu.addSeparator();
  // The part after the tab is only shown in the shortcut column; it registers no shortcut, and the
  // keys themselves arrive through keyPressEvent.
  add(FMenu, QStringLiteral("Save as SVG...\tCtrl+S"),
      QStringLiteral("Saves the current view as a Scalable Vector Graphics (SVG) file."), 15);
  add(FMenu, QStringLiteral("Copy as bitmap\tCtrl+C"),
      QStringLiteral("Copies the current view to clipboard as a bitmap."), 16);
  connect(&FMenu, &QMenu::aboutToShow, this, [this] {
    // The mark is taken from the diagram at every opening, so it can't go stale. setChecked
    // doesn't emit triggered, so no command runs, and the handler below finds the menu already up
    // to date.
    FMnuAutoNormalize->setChecked(AutoNormalize());
    if (OnBeforeContextPopup) OnBeforeContextPopup(this);
  });
}

void TVisCtl2D::AddMenuItem(QAction* AMenuItem) {
  // The pointer is kept as it is and used at every opening, so an action must leave this list
  // before its owner deletes it.
  if (AMenuItem) FCustomMenuItems.push_back(AMenuItem);
}

void TVisCtl2D::AddMenuItems(QMenu* AMenu) {
  if (!AMenu) return;
  for (QAction* a : AMenu->actions()) AddMenuItem(a);
}

void TVisCtl2D::RemoveMenuItem(QAction* AMenuItem) { std::erase(FCustomMenuItems, AMenuItem); }

void TVisCtl2D::PopupContextMenu(QPoint AScreenPos) {
  // Custom items move to the end, in the order they were added.
  for (QAction* a : FCustomMenuItems) {
    FMenu.removeAction(a);
    FMenu.addAction(a);
  }
  FMenu.popup(AScreenPos);
}

void TVisCtl2D::contextMenuEvent(QContextMenuEvent* AEvent) {
  const QPoint at = AEvent->reason() == QContextMenuEvent::Keyboard ? mapToGlobal(QPoint(width() / 2, height() / 2)) : AEvent->globalPos();
  PopupContextMenu(at);
  AEvent->accept();
}

// grab() renders the widget anew through paintEvent, so windows lying over it don't show in the
// picture.
void TVisCtl2D::CopyToClipboard() { QApplication::clipboard()->setImage(grab().toImage()); }

void TVisCtl2D::SaveAsSVG() {
  TSaveAsSVGFileDialog dialog(this, ClientWidth(), ClientHeight());
  if (ShowModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  TSVGExportOptions options;
  // Without the extra fields' data the defaults stand: the automatic size and no texts.
  if (const std::unique_ptr<TSaveDialogSVGData> data = dialog.TakeData()) {
    options.Title = data->Title;
    options.Description = data->Description;
    options.Stretch = data->DoStretch;
    options.SetDimensionsFromText(data->Width, data->Height);
  }
  SaveAsSVG(dialog.selectedFiles().first().toStdU16String(), options);
}
