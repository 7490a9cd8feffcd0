// TUxForm: the frame, its zones and window menu, the keyboard move and size modes, the client window.
#include "UxForm.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <QWindow>

#include "ClientDefs.h"
#include "MainForm.h"
#include "QtText.h"
#include "TaskDialog.h"

namespace {

// The owner a tool window needs, checked before the window exists.
QWidget* CheckedOwner(QWidget* AOwner) {
  // The constructor calls this in its initialiser list, so the exception leaves before the QDialog
  // base is built.
  if (!AOwner || !AOwner->isWindow()) throw Exception(u"TUxForm.CreateNew: Owner must be a TCustomForm.");
  return AOwner;
}

// The distance the arrow keys move a window or its edges in the keyboard modes.
constexpr int32_t KeyboardStep = 8;

// Zones that do not size the window, the caption and the client area, give an empty set. It tests
// as false, so mousePressEvent starts no resize for them.
Qt::Edges EdgesOf(TUxFormZone AZone) {
  switch (AZone) {
    case uzLeft: return Qt::LeftEdge;
    case uzRight: return Qt::RightEdge;
    case uzBottom: return Qt::BottomEdge;
    case uzTopLeft: return Qt::TopEdge | Qt::LeftEdge;
    case uzTopRight: return Qt::TopEdge | Qt::RightEdge;
    case uzBottomLeft: return Qt::BottomEdge | Qt::LeftEdge;
    case uzBottomRight: return Qt::BottomEdge | Qt::RightEdge;
    default: return {};
  }
}

Qt::CursorShape CursorOf(TUxFormZone AZone) {
  switch (AZone) {
    case uzLeft:
    case uzRight: return Qt::SizeHorCursor;
    case uzBottom: return Qt::SizeVerCursor;
    case uzTopLeft:
    case uzBottomRight: return Qt::SizeFDiagCursor;
    case uzTopRight:
    case uzBottomLeft: return Qt::SizeBDiagCursor;
    default: return Qt::ArrowCursor;
  }
}

}  // namespace

TUxForm::TUxForm(QWidget* AOwner, int32_t, int32_t APixelsPerInch)
    : QDialog(CheckedOwner(AOwner), Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowMaximizeButtonHint) {
  // An argument of 0 or less takes the screen's value.
  const TUxFormMetrics m = UxFormMetrics(APixelsPerInch > 0 ? APixelsPerInch : ScreenPixelsPerInch());
  const QFont mainFont = QuorbexMainForm ? QuorbexMainForm->font() : AOwner->font();
  setFont(mainFont);
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Qt::white);
  setPalette(pal);
  resize(m.Width, m.Height);
  setMinimumSize(m.MinWidth, m.MinHeight);
  // Tracking delivers moves without a pressed button, and those are the moves on which
  // mouseMoveEvent picks the zone cursor.
  setMouseTracking(true);

  pn = new TUxPanelCT(this);
  pn->SetCaption(FromQStr(windowTitle()));
  pn->SetBorderWidth(m.FrameWidth);
  pn->SetAlignment(taCenter);
  auto* formLayout = new QVBoxLayout(this);
  formLayout->setContentsMargins(0, 0, 0, 0);
  formLayout->addWidget(pn);

  pmWindow = new QMenu(this);
  const struct {
    const char* Caption;
    const char* Hint;
    int32_t Command;
  } items[] = {{"&Move", "Moves this window using the arrow keys.", SC_MOVE},
               {"&Size", "Resizes this window using the arrow keys.", SC_SIZE},
               {nullptr, nullptr, 0},
               {"&Close", "Closes this window.", SC_CLOSE}};
  for (const auto& i : items) {
    // The entry without a caption stands for a separator. The others carry their command in the
    // action's data, where WindowMenuItemClick reads it back.
    if (!i.Caption) {
      pmWindow->addSeparator();
      continue;
    }
    QAction* a = pmWindow->addAction(QString::fromUtf8(i.Caption));
    a->setStatusTip(QString::fromUtf8(i.Hint));
    a->setData(i.Command);
    connect(a, &QAction::triggered, this, [this, a] { WindowMenuItemClick(a); });
  }

  cpn = new TClientWindow(pn);
  cpn->setFont(mainFont);
  // The frame's zone cursors are the panel's; the contents keep the arrow.
  cpn->setCursor(Qt::ArrowCursor);
  auto* panelLayout = new QVBoxLayout(pn);
  panelLayout->setContentsMargins(0, 0, 0, 0);
  panelLayout->addWidget(cpn);
  // The filter sits on the application because a key press goes to the focused control first; from
  // here the form sees it before that control does. Qt drops the filter when the form is
  // destroyed.
  qApp->installEventFilter(this);
}

void TUxForm::SetClientSize(const QSize& ASize) {
  // The layouts first, so the client window's size belongs to the window's present size.
  layout()->activate();
  pn->layout()->activate();
  // The frame's share is the window's size less the client window's, and it is added to the wanted
  // size. With a window 500 wide, a client window 480 wide and 300 wanted, the new width is 500 +
  // 300 - 480 = 320.
  setGeometry(QRect(geometry().topLeft(), QSize(width() + ASize.width() - cpn->width(),
                                                height() + ASize.height() - cpn->height())));
}

void TUxForm::WindowMenuItemClick(QObject* ASender) {
  if (auto* a = qobject_cast<QAction*>(ASender)) SysCommand(a->data().toInt());
}

void TUxForm::SysCommand(int32_t ACommand) {
  switch (ACommand) {
    case SC_MOVE: StartKeyboardMode(kmMove); break;
    case SC_SIZE: StartKeyboardMode(kmSize); break;
    case SC_CLOSE: close(); break;
    default: break;
  }
}

// The panel's top contents margin serves as the depth of the title band, so the caption zone ends
// where the panel's contents begin.
TUxFormZone TUxForm::ZoneAt(const QPoint& APos) const {
  return HitTest(APos.x(), APos.y(), width(), height(), pn->BorderWidth(), pn->contentsMargins().top());
}

QPoint TUxForm::InnerTopLeft() const { return pn->mapTo(this, QPoint(pn->contentsMargins().left(), pn->contentsMargins().top())); }

void TUxForm::showEvent(QShowEvent* AEvent) {
  QDialog::showEvent(AEvent);
  // Controls a derived window put on the window itself belong in the frame.
  const QObjectList children = this->children();  // reparenting changes the list
  for (QObject* o : children) {
    auto* w = qobject_cast<QWidget*>(o);
    // The panel stays where it is, and so do children that are windows themselves, such as the
    // window menu. On a later show only controls added to the form since then are still found
    // here.
    if (!w || w == pn || w->isWindow()) continue;
    // setParent hides a widget, so its own hidden state is read first and only controls that were
    // not hidden are shown again. The position is kept as numbers: a control at (20, 30) in the
    // form lands at (20, 30) in the client window.
    const bool hidden = w->isHidden();
    const QPoint at = w->pos();
    w->setParent(cpn);
    w->move(at);
    if (!hidden) w->show();
  }
  // Only the first show centres the window over its owner; later shows leave it where the user
  // moved it.
  if (!FPlaced && parentWidget()) {
    FPlaced = true;
    QRect r = frameGeometry();
    r.moveCenter(parentWidget()->window()->frameGeometry().center());
    move(r.topLeft());
  }
}

void TUxForm::hideEvent(QHideEvent* AEvent) {
  // Hiding must end the mode, or the keyboard would stay grabbed by an invisible window. The
  // geometry reached so far is kept.
  if (FKeyMode != kmNone) EndKeyboardMode(false);
  QDialog::hideEvent(AEvent);
}

void TUxForm::changeEvent(QEvent* AEvent) {
  QDialog::changeEvent(AEvent);
  // The check of pn covers a title change that comes before the panel exists; the constructor
  // copies the title itself once it has made the panel.
  if (AEvent->type() == QEvent::WindowTitleChange && pn) pn->SetCaption(FromQStr(windowTitle()));
}

void TUxForm::mouseMoveEvent(QMouseEvent* AEvent) {
  QDialog::mouseMoveEvent(AEvent);
  // With a button held the cursor stays as it is. It is set on the panel, which fills the form and
  // whose cursor is therefore the one seen over the frame.
  if (AEvent->buttons() == Qt::NoButton) pn->setCursor(CursorOf(ZoneAt(AEvent->position().toPoint())));
}

void TUxForm::mousePressEvent(QMouseEvent* AEvent) {
  QDialog::mousePressEvent(AEvent);
  // The window handle is null until the native window has been created, and both requests below
  // need it.
  if (AEvent->button() != Qt::LeftButton || !windowHandle()) return;
  // Without a window manager both requests do nothing.
  const TUxFormZone zone = ZoneAt(AEvent->position().toPoint());
  if (zone == uzCaption) windowHandle()->startSystemMove();
  else if (const Qt::Edges edges = EdgesOf(zone)) windowHandle()->startSystemResize(edges);
}

void TUxForm::mouseReleaseEvent(QMouseEvent* AEvent) {
  QDialog::mouseReleaseEvent(AEvent);
  if (ZoneAt(AEvent->position().toPoint()) != uzCaption) return;
  if (AEvent->button() == Qt::RightButton) {
    pmWindow->popup(AEvent->globalPosition().toPoint());
  } else if (AEvent->button() == Qt::MiddleButton) {
    // A modal run ends as cancelled; a window shown without one only keeps the result.
    if (isModal()) done(mrCancel);
    else setResult(mrCancel);
  }
}

// Sees the key presses of the whole application and keeps only those aimed at widgets of this
// window. An open menu is a window of its own, so its keys pass through. A running keyboard mode
// comes before Alt+Space, so the menu cannot be opened by key until the mode ends.
bool TUxForm::eventFilter(QObject* AWatched, QEvent* AEvent) {
  if (AEvent->type() != QEvent::KeyPress) return QDialog::eventFilter(AWatched, AEvent);
  auto* w = qobject_cast<QWidget*>(AWatched);
  if (!w || w->window() != this) return QDialog::eventFilter(AWatched, AEvent);
  auto* key = static_cast<QKeyEvent*>(AEvent);
  if (FKeyMode != kmNone) return KeyboardModeKey(key->key());
  if (key->key() == Qt::Key_Space && (key->modifiers() & Qt::AltModifier)) {
    pmWindow->popup(mapToGlobal(InnerTopLeft()));
    return true;
  }
  return QDialog::eventFilter(AWatched, AEvent);
}

void TUxForm::StartKeyboardMode(TKeyMode AMode) {
  // A mode that is still running ends where it stands, so the geometry saved next, to which Esc
  // returns, is the one at the start of the new mode.
  if (FKeyMode != kmNone) EndKeyboardMode(false);
  FKeyMode = AMode;
  FKeyModeStart = geometry();
  // With the grab the keys arrive at the form itself whichever control has the focus, and
  // eventFilter hands them to KeyboardModeKey. EndKeyboardMode must release it.
  grabKeyboard();
  pn->setCursor(AMode == kmMove ? Qt::SizeAllCursor : Qt::SizeFDiagCursor);
}

void TUxForm::EndKeyboardMode(bool ARestore) {
  if (ARestore) setGeometry(FKeyModeStart);
  FKeyMode = kmNone;
  releaseKeyboard();
  // The arrow is only for the moment: the next mouse move over the frame sets the cursor of its
  // zone again.
  pn->setCursor(Qt::ArrowCursor);
}

bool TUxForm::KeyboardModeKey(int AKey) {
  int dx = 0, dy = 0;
  switch (AKey) {
    case Qt::Key_Left: dx = -KeyboardStep; break;
    case Qt::Key_Right: dx = KeyboardStep; break;
    case Qt::Key_Up: dy = -KeyboardStep; break;
    case Qt::Key_Down: dy = KeyboardStep; break;
    case Qt::Key_Return:
    case Qt::Key_Enter: EndKeyboardMode(false); return true;
    case Qt::Key_Escape: EndKeyboardMode(true); return true;
    default: return true;  // the mode keeps the keyboard
  }
  // Sizing leaves the top-left corner in place and moves the right or bottom edge: Right takes a
  // width of 500 to 508, Up takes a height of 400 to 392. The minimum size set in the constructor
  // stops the shrinking.
  if (FKeyMode == kmMove) move(pos() + QPoint(dx, dy));
  else resize(width() + dx, height() + dy);
  return true;
}
