// TQuorbexMainForm: the bottom bar's text (status and hints), its size grip as the window's sizing corner,
// fullscreen, and the modal begin and end handlers with the modality warning.
#include "MainFormStatus.h"

#include <QAction>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QStyle>
#include <QWindow>

#include <algorithm>
#include <climits>

#include "ApplicationEvents.h"
#include "MainForm.h"
#include "ModalProtection.h"
#include "ModalityWarning.h"
#include "QtText.h"
#include "TDMB.h"
#include "TextEditor.h"
#include "UxPanel.h"

// Runs the main window's bottom bar, modal state and borderless fullscreen. Hints and status text
// share the bar, and an empty hint brings the status text back. Fullscreen has no flag of its own:
// it is the frameless window flag, set and cleared by aFullscreenExecute, and moves and resizes
// then go through SnapFullscreen to hold the window on the monitor picked here. The event filter
// gives the bar its sizing corner and serves the splitters, the find field and the console's
// status bar.
QRect NearestScreenRect(const QRect& AWindow, const std::vector<QRect>& AScreens) {
  if (AScreens.empty()) return AWindow;
  const QRect* best = nullptr;
  int64_t bestArea = 0;
  for (const QRect& s : AScreens) {
    const QRect i = s.intersected(AWindow);
    // Widened before multiplying so that the area cannot overflow an int.
    const int64_t area = i.isEmpty() ? 0 : int64_t(i.width()) * i.height();
    // Strictly greater: of equal overlaps the earlier screen wins, and a screen without overlap is
    // never picked here.
    if (area > bestArea) best = &s, bestArea = area;
  }
  if (best) return *best;
  int64_t bestDistance = INT64_MAX;
  for (const QRect& s : AScreens) {
    // The gap along one axis, 0 where the ranges overlap. QRect::right() is the last pixel inside,
    // so a window at x 2000 beside a screen covering 0 to 1919 gives 2000 - 1919 = 81.
    const int64_t dx = std::max({0, s.left() - AWindow.right(), AWindow.left() - s.right()});
    const int64_t dy = std::max({0, s.top() - AWindow.bottom(), AWindow.top() - s.bottom()});
    if (dx * dx + dy * dy < bestDistance) best = &s, bestDistance = dx * dx + dy * dy;
  }
  // Set by now: the list is not empty and the first distance is below INT64_MAX.
  return *best;
}

// Each CR LF pair becomes one space, so "a\r\nb" shows as "a b"; a lone CR or LF is kept. A new
// status text goes on the bar at once, even over a hint.
void TQuorbexMainForm::SetStatusText(const String& AText, bool AIsHint) {
  String text;
  for (size_t i = 0; i < AText.size(); ++i) {
    if (AText[i] == u'\r' && i + 1 < AText.size() && AText[i + 1] == u'\n') {
      text += u' ';
      ++i;
    } else {
      text += AText[i];
    }
  }
  if (AIsHint) {
    FSBHintText = text;
    FrontEndStatusBar->SetCaption(AText.empty() ? FSBStatusText : FSBHintText);
  } else {
    FSBStatusText = text;
    FrontEndStatusBar->SetCaption(FSBStatusText);
  }
}

void TQuorbexMainForm::CreateApplicationEvents() {
  ApplicationEvents = new TApplicationEvents(this);
  ApplicationEvents->OnHint = [this](TApplicationEvents&) { SetStatusText(FromQStr(TApplicationEvents::Hint()), true); };
  ApplicationEvents->OnModalBegin = [this](TApplicationEvents&) { ApplicationEventsModalBegin(); };
  ApplicationEvents->OnModalEnd = [this](TApplicationEvents&) { ApplicationEventsModalEnd(); };

  // The bar's mouse reaches eventFilter through the application's filter (installed with the resize data).
  FrontEndStatusBar->setMouseTracking(true);

  aFullscreen = new QAction(QStringLiteral("Fullscreen"), this);
  aFullscreen->setStatusTip(QStringLiteral("Displays Quorbex in a fullscreen window."));
  aFullscreen->setShortcut(QKeySequence(Qt::Key_F11));
  // Lets F11 work while another window of the program is active.
  aFullscreen->setShortcutContext(Qt::ApplicationShortcut);
  aFullscreen->setCheckable(true);
  connect(aFullscreen, &QAction::triggered, this, [this] { aFullscreenExecute(); });
  // The shortcut takes effect only once the action belongs to a widget.
  addAction(aFullscreen);
}

void TQuorbexMainForm::ApplicationEventsModalBegin() {
  btnQuorbex->setEnabled(false);
  FrontEndStatusBar->SetSizeGrip(false);
  NotifyModalBegin();
}

void TQuorbexMainForm::ApplicationEventsModalEnd() {
  FrontEndStatusBar->SetSizeGrip(true);
  btnQuorbex->setEnabled(true);
  NotifyModalEnd();
}

// Hands the kernel's state and actions as callbacks to the free function of the same name; the
// leading :: is needed, or the call would find this method. FNoModalWarnings goes along as its
// state.
void TQuorbexMainForm::ShowModalityWarning() {
  TQBKernel* kernel = FKernel.get();
  if (!kernel) return;
  TModalityWarningPorts ports;
  ports.JobRunning = [kernel] { return kernel->AsyncRunning(); };
  // Copies just the identifiers, so the caller gets a snapshot of the queue rather than its items.
  ports.QueueUIDs = [kernel] {
    std::vector<TGUID> ids;
    for (const TQBKernel::TWorkQueueItem& item : kernel->WorkQueue()) ids.push_back(item.UID);
    return ids;
  };
  // Cancelling is switched off, so the user has to choose Yes or No; only Yes gives true. The
  // check box reports through AMute.
  ports.Ask = [](bool& AMute) {
    return MsgBox(u"It seems like the currently executing program displays many modal dialogs.")
               .Text(u"This may prevent you from terminating the program. Do you wish to terminate it now?")
               .WindowCaption(u"Program Modality Warning")
               .Warning()
               .YesNo()
               .ClearFlag(tfAllowDialogCancellation)
               .Verification(u"Don't ask again while executing this program.", &AMute)
               .Execute(nullptr) == mrYes;
  };
  ports.AbortAll = [kernel] { kernel->AbortAll(); };
  ::ShowModalityWarning(ports, FNoModalWarnings);
}

bool TQuorbexMainForm::IsFullscreen() const { return windowFlags().testFlag(Qt::FramelessWindowHint); }

// The grip is a square with the side of a scroll bar's thickness: with 17 pixels on an 800 by 24
// bar it starts at (783, 7). A maximized or fullscreen window has none.
bool TQuorbexMainForm::GripHit(const QPoint& ABarPoint) const {
  if (isMaximized() || IsFullscreen()) return false;
  const int32_t g = FrontEndStatusBar->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, FrontEndStatusBar);
  const QRect grip(FrontEndStatusBar->width() - g, FrontEndStatusBar->height() - g, g, g);
  return grip.contains(ABarPoint);
}

// Sees events of other objects too, hence the tests of AWatched. Returning true swallows the
// event; the resize branches fall through so that the widget still handles its own resize. The
// resize mode's keys come first, ahead of the find field's Return.
bool TQuorbexMainForm::eventFilter(QObject* AWatched, QEvent* AEvent) {
  if (ResizeModeKeyHook(AWatched, AEvent)) return true;
  if (AEvent->type() == QEvent::Paint && FResizeModes && AWatched->isWidgetType() &&
      FResizeModes->FromSplitter(static_cast<QWidget*>(AWatched)) != 0 && SplitterPaint(static_cast<QWidget*>(AWatched)))
    return true;
  if (AWatched == Sidebar && AEvent->type() == QEvent::Resize) UpdateSizeLimits();
  if (eFind && AWatched == static_cast<QObject*>(eFind) && AEvent->type() == QEvent::KeyPress) {
    const auto* k = static_cast<QKeyEvent*>(AEvent);
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
      FindFieldKey(k->modifiers());
      return true;
    }
  }
  if (AWatched == ConsoleStatusBar && AEvent->type() == QEvent::Resize) LayoutConsoleStatusBar();
  if (AWatched == ConsoleStatusBar && AEvent->type() == QEvent::MouseButtonDblClick) {
    ConsoleStatusBarDblClick(static_cast<QMouseEvent*>(AEvent)->position().toPoint().x());
    return true;
  }
  if (AWatched == FrontEndStatusBar) {
    if (AEvent->type() == QEvent::MouseMove) {
      const auto* e = static_cast<QMouseEvent*>(AEvent);
      if (GripHit(e->position().toPoint())) FrontEndStatusBar->setCursor(Qt::SizeFDiagCursor);
      else FrontEndStatusBar->unsetCursor();
    } else if (AEvent->type() == QEvent::MouseButtonPress) {
      const auto* e = static_cast<QMouseEvent*>(AEvent);
      // The square in the bar's bottom-right corner sizes the window as its bottom-right border does.
      if (e->button() == Qt::LeftButton && GripHit(e->position().toPoint()) && windowHandle()) {
        windowHandle()->startSystemResize(Qt::BottomEdge | Qt::RightEdge);
        return true;
      }
    }
  }
  return QWidget::eventFilter(AWatched, AEvent);
}

QRect TQuorbexMainForm::FullscreenRect() const {
  std::vector<QRect> screens;
  // The full screen area, not the available one, so a taskbar's strip is covered too.
  for (const QScreen* s : QGuiApplication::screens()) screens.push_back(s->geometry());
  return NearestScreenRect(frameGeometry(), screens);
}

void TQuorbexMainForm::SetBorderless(bool AValue) {
  // Read before the flag changes, since the change hides the window; a window that was hidden
  // stays hidden.
  const bool visible = isVisible();
  // Qt hides a window whose frame changes; it shows again at once, active as before.
  setWindowFlag(Qt::FramelessWindowHint, AValue);
  if (visible) {
    show();
    activateWindow();
  }
}

void TQuorbexMainForm::aFullscreenExecute() {
  if (!IsFullscreen()) {
    // Both rectangles are taken while the window still has its frame; afterwards the windowed
    // bounds would be lost.
    FWindowedBoundsRect = geometry();
    const QRect target = FullscreenRect();
    SetBorderless(true);
    setGeometry(target);
  } else {
    // The flag has to go first: with it still set, the move made by setGeometry would make
    // SnapFullscreen put the window back on the whole screen.
    SetBorderless(false);
    setGeometry(FWindowedBoundsRect);
  }
  // Triggering has already toggled the check mark; this ties it to the real state, and setChecked
  // does not trigger the action again.
  aFullscreen->setChecked(IsFullscreen());
}

// Called after each move and resize. A fullscreen window moved mostly onto another monitor gets
// that monitor's rectangle.
void TQuorbexMainForm::SnapFullscreen() {
  if (!IsFullscreen()) return;
  // Only a change is applied, so the move it makes does not come back here for ever.
  const QRect target = FullscreenRect();
  if (geometry() != target) setGeometry(target);
}

void TQuorbexMainForm::moveEvent(QMoveEvent* AEvent) {
  QWidget::moveEvent(AEvent);
  SnapFullscreen();
}

String TQuorbexMainForm::BarText() const { return FrontEndStatusBar->Caption(); }
