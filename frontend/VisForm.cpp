// TVisFrm: placement at construction, the window menu and its commands, the key "s", the kept ratio, the close.
#include "VisForm.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QScreen>

#include "ClientDefs.h"
#include "VisCtl2D.h"
#include "VisCtl3D.h"
#include "FormFader.h"
#include "ImageSizeForm.h"
#include "MainForm.h"
#include "QBRandom.h"
#include "VisPlacement.h"
#include "WinMgrForm.h"
#include "WindowPlacement.h"

std::function<bool()> TVisFrm::ShiftHeld = [] { return IsKeyDown(VK_SHIFT); };

namespace {

TRect RectOf(const QRect& AR) { return {AR.left(), AR.top(), AR.left() + AR.width(), AR.top() + AR.height()}; }

}  // namespace

TVisFrm::TVisFrm(QWidget* AOwner, int32_t) : QWidget(AOwner, Qt::Window) {
  setAttribute(Qt::WA_DeleteOnClose, false);
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Qt::white);
  setPalette(pal);

  // Beside the main window, on the screen nearest to it; the program is not DPI-aware, so the sizes are unscaled.
  QWidget* main = QuorbexMainForm ? static_cast<QWidget*>(QuorbexMainForm) : AOwner;
  const QRect mainRect = main ? main->frameGeometry() : QRect();
  QScreen* screen = main ? QGuiApplication::screenAt(mainRect.center()) : nullptr;
  if (!screen && main) screen = main->screen();
  if (!screen) screen = QGuiApplication::primaryScreen();
  const QRect work = screen ? screen->availableGeometry() : QRect(0, 0, 800, 600);
  const TVisBounds b = PlaceVisWindow(RectOf(mainRect), RectOf(work), [](int32_t n) { return RandomInt(n); });
  // The bounds are the frame's: fully visible, frame included, on the screen nearest to where it landed.
  PlaceFrameInWorkArea(*this, QRect(b.Left, b.Top, b.Width, b.Height));

  new TFormFader(this);
  new TWindowWatcher(this);

  FWindowMenu = new QMenu(this);
  FWindowMenu->addSeparator();
  QAction* setSize = FWindowMenu->addAction(QStringLiteral("Set size..."));
  setSize->setData(CmdSetSize);
  FWindowMenu->addSeparator();
  QAction* discard = FWindowMenu->addAction(QStringLiteral("Close and discard\tShift+Alt+F4"));
  discard->setData(CmdCloseAndDiscard);
  for (QAction* a : {setSize, discard})
    connect(a, &QAction::triggered, this, [this, a] { SysCommand(a->data().toInt()); });
  auto* separator = new QAction(this);
  separator->setSeparator(true);
  auto* setSizeItem = new QAction(QStringLiteral("Set size..."), this);
  setSizeItem->setStatusTip(QStringLiteral("Sets the size of the drawing in this window."));
  auto* discardItem = new QAction(QStringLiteral("Close and discard"), this);
  discardItem->setStatusTip(QStringLiteral("Closes this window and frees what it shows."));
  connect(setSizeItem, &QAction::triggered, this, [this] { SysCommand(CmdSetSize); });
  connect(discardItem, &QAction::triggered, this, [this] { SysCommand(CmdCloseAndDiscard); });
  FControlItems = {separator, setSizeItem, discardItem};
  // The keys reach the window before the control inside it.
  qApp->installEventFilter(this);
}

TVisFrm::~TVisFrm() {
  // Before the items go with the window's children: a docked control outlives the window.
  if (auto* d = dynamic_cast<TVisCtl2D*>(FControl.data()))
    for (QAction* a : FControlItems) d->RemoveMenuItem(a);
  else if (auto* s = dynamic_cast<TVisCtl3D*>(FControl.data()))
    for (QAction* a : FControlItems) s->RemoveMenuItem(a);
}

void TVisFrm::Hold(QWidget& AControl) {
  FControl = &AControl;
  if (auto* d = dynamic_cast<TVisCtl2D*>(&AControl))
    for (QAction* a : FControlItems) d->AddMenuItem(a);
  else if (auto* s = dynamic_cast<TVisCtl3D*>(&AControl))
    for (QAction* a : FControlItems) s->AddMenuItem(a);
}

void TVisFrm::SysCommand(int32_t ACommand) {
  if (ACommand == CmdSetSize) {
    int32_t w = width(), h = height();
    double aspect = FAspect;
    if (!ShowImageSizeDialog(this, w, h, aspect)) return;
    FAspect = 0;
    if (isMaximized() || isMinimized()) showNormal();
    resize(w, height());
    resize(w, h);
    FAspect = aspect;
  } else if (ACommand == CmdCloseAndDiscard) {
    hide();
    deleteLater();
  }
}

void TVisFrm::resizeEvent(QResizeEvent* AEvent) {
  QWidget::resizeEvent(AEvent);
  if (FAspect == 0 || FCorrecting) return;
  // Qt has no hook before a size change: the width is corrected once after it, on the outer size.
  const QRect outer = frameGeometry();
  const int32_t wanted = AspectWidth(FAspect, outer.height());
  if (wanted == outer.width()) return;
  FCorrecting = true;
  resize(width() + wanted - outer.width(), height());
  FCorrecting = false;
}

void TVisFrm::closeEvent(QCloseEvent* AEvent) {
  QWidget::closeEvent(AEvent);
  if (ShiftHeld && ShiftHeld()) deleteLater();
}

void TVisFrm::changeEvent(QEvent* AEvent) {
  QWidget::changeEvent(AEvent);
  if (AEvent->type() == QEvent::WindowTitleChange) TWndMgr::CaptionChanged(this);
}

bool TVisFrm::eventFilter(QObject* AWatched, QEvent* AEvent) {
  if (AEvent->type() != QEvent::KeyPress) return QWidget::eventFilter(AWatched, AEvent);
  auto* w = qobject_cast<QWidget*>(AWatched);
  if (!w || w->window() != this) return QWidget::eventFilter(AWatched, AEvent);
  auto* key = static_cast<QKeyEvent*>(AEvent);
  if (key->key() == Qt::Key_Space && (key->modifiers() & Qt::AltModifier)) {
    FWindowMenu->popup(mapToGlobal(QPoint(0, 0)));
    return true;
  }
  // Only the small letter; Ctrl+S and "S" go on to the control.
  if (key->text() == QStringLiteral("s") && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
    SysCommand(CmdSetSize);
    return true;
  }
  return QWidget::eventFilter(AWatched, AEvent);
}
