// TQuorbexMainForm: the three layouts (console, imaging, full), the docking of the identifier window, the size
// limits, the resize handler, the layout commands; the keyboard resize mode with its key hook, the divider
// highlight and the divider menu.
#include "MainFormLayout.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QSplitterHandle>
#include <QVBoxLayout>

#include "ClientDefs.h"
#include "IdentForm.h"
#include "MainForm.h"
#include "QtText.h"
#include "TextEditor.h"
#include "UxPanel.h"
#include "Zux.h"

namespace {

// Arranges the main window's panels and lets the user resize them. A layout command posts an
// event, and ApplyGUIMode carries the change out: it shows and hides panels, renews the size
// limits and has the table FResizeModes apply the sizes. That table reaches the widgets through
// TMainFormResizeView and also serves divider drags, window resizes, the keyboard mode and the
// divider menu. FResizeMode holds the divider being resized by keyboard, 0 for none.
// CreateResizeModeData needs the splitters filled with their panels, and it and
// CreateLayoutActions must both have run before a layout is applied.
bool CanFocus(const QWidget* AControl) {
  return AControl && AControl->isVisible() && AControl->isEnabled() && AControl->focusPolicy() != Qt::NoFocus;
}

}  // namespace

// ---- The widgets as the table sees them

bool TMainFormResizeView::IsVerticalSplitter(const QWidget* ASplitter) const {
  // A handle reports its splitter's orientation: Vertical means stacked panels, so the divider is
  // a flat bar that moves up and down.
  const auto* h = qobject_cast<const QSplitterHandle*>(ASplitter);
  return h && h->orientation() == Qt::Vertical;
}

bool TMainFormResizeView::IsControlShown(const QWidget* AControl) const {
  // The window is tested for being hidden rather than for being visible, so its panels already
  // count while its show is still under way.
  return AControl && AControl->isVisibleTo(AControl->window()) && !AControl->window()->isHidden();
}

int32_t TMainFormResizeView::ControlSize(const QWidget* APanel, bool AVertical) const {
  return AVertical ? APanel->height() : APanel->width();
}

void TMainFormResizeView::SetControlSize(QWidget* APanel, bool, int32_t AValue) {
  const int32_t lower = DpiScale(100);
  if (APanel == FForm.Sidebar) {
    // The width limits hold only in the full layout, so that the sidebar can fill the window in the other.
    if (FForm.GUIMode() == guiMixed) AValue = ClampSize(AValue, lower, FForm.width() - lower);
    // The sidebar is the splitter's second widget and the console takes the rest: with 1000
    // pixels, a handle of 6 and a value of 300, the sizes are 694 and 300.
    const int32_t total = FForm.VSplitter->contentsRect().width() - FForm.VSplitter->handleWidth();
    FForm.VSplitter->setSizes({total - AValue, AValue});
    return;
  }
  AValue = ClampSize(AValue, lower, FForm.SidebarClientHeight() - lower);
  QList<int> sizes = FForm.HSplitter->sizes();
  const int index = FForm.HSplitter->indexOf(APanel);
  // Index 0 is the imaging panel, which gets the remainder and is not sized directly; -1 means the
  // panel is not in this splitter. The sum below needs exactly three sizes.
  if (index < 1 || sizes.size() != 3) return;
  sizes[index] = AValue;
  // The imaging panel above takes what the lower panels leave.
  sizes[0] = FForm.SidebarClientHeight() - 2 * FForm.HSplitter->handleWidth() - sizes[1] - sizes[2];
  // With a height of 900, handles of 6 and lower panels of 300 and 180, the imaging panel gets 900
  // - 12 - 480 = 408.
  FForm.HSplitter->setSizes(sizes);
}

int32_t TMainFormResizeView::SplitterThickness(const QWidget* ASplitter, bool AVertical) const {
  return AVertical ? ASplitter->height() : ASplitter->width();
}

int32_t TMainFormResizeView::ClientWidth() const { return FForm.width(); }
int32_t TMainFormResizeView::ClientHeight() const { return FForm.height(); }
int32_t TMainFormResizeView::Scale(int32_t APixels) const { return DpiScale(APixels); }
void TMainFormResizeView::InvalidateSplitter(QWidget* ASplitter) { ASplitter->update(); }

// ---- Construction

QWidget* TQuorbexMainForm::VDivider() const { return VSplitter->handle(1); }
// Qt numbers a handle after the widget below it and keeps handle 0 hidden, so 1 lies above the
// identifier panel and 2 above the task panel.
QWidget* TQuorbexMainForm::HDivider(int32_t AIndex) const { return HSplitter->handle(AIndex); }

int32_t TQuorbexMainForm::SidebarClientHeight() const {
  // The sidebar spans the console splitter's height, also while it is hidden and not laid out.
  return VSplitter->contentsRect().height();
}

void TQuorbexMainForm::CreateResizeModeData() {
  // The empty entry at index 0 lets a mode's number be its index, with 0 for no divider. The
  // lambdas measure when called, not now: a width of 1200 gives the sidebar 600, a height of 900
  // gives the lower panels 300 and 180.
  FResizeModeData = {
      TResizeModeDataItem{},
      {VDivider(), Sidebar, 0, [this] { return width() / 2; }, false},
      {HDivider(1), IdentPanel, 0, [this] { return SidebarClientHeight() / 3; }, false},
      {HDivider(2), TaskPanel, 0, [this] { return SidebarClientHeight() / 5; }, false},
  };
  FResizeView = std::make_unique<TMainFormResizeView>(*this);
  FResizeModes = std::make_unique<TResizeModeTable>(FResizeModeData, *FResizeView);
  // The dividers: dragged, painted, their menu.
  for (TUxSplitter* s : {VSplitter, HSplitter})
    connect(s, &QSplitter::splitterMoved, this, [this, s](int, int AIndex) {
      // Qt sends splitterMoved for a moved handle but not for setSizes, so a drag makes the
      // divider manual while automatic sizing leaves the flag alone.
      const TResizeMode m = FResizeModes->FromSplitter(s->handle(AIndex));
      if (m == 0) return;
      FResizeModes->SaveSize(m);
      FResizeModes->SetManual(m, true);
    });
  for (TResizeMode m = 1; m < FResizeModes->Count(); ++m) {
    QWidget* divider = FResizeModeData[static_cast<size_t>(m)].Splitter;
    divider->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(divider, &QWidget::customContextMenuRequested, this, [this, divider](const QPoint& APos) {
      ShowSplitterMenu(FResizeModes->FromSplitter(divider), divider->mapToGlobal(APos));
    });
  }
  // Seen before dispatch: the keys and clicks of the resize mode, the dividers' paint, the sidebar's resizes.
  qApp->installEventFilter(this);
  connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* AWindow) {
    // A null window, sent when the program loses the focus, is skipped. The last window stays
    // remembered, so that SetResizeMode(0) still passes its active-window test during
    // deactivation.
    if (AWindow) FScreenActiveForm = AWindow;
  });
  connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState AState) {
    if (AState != Qt::ApplicationActive) ApplicationEventsDeactivate();
  });
}

void TQuorbexMainForm::CreateLayoutActions() {
  auto action = [this](const char* ACaption, const char* AHint, QKeySequence AKey) {
    auto* a = new QAction(QString::fromUtf8(ACaption), this);
    a->setStatusTip(QString::fromUtf8(AHint));
    if (!AKey.isEmpty()) {
      a->setShortcut(AKey);
      // From every window of the program, as the main window's other commands; a modal dialog blocks them.
      a->setShortcutContext(Qt::ApplicationShortcut);
    }
    // A shortcut works just while its action belongs to a widget, and these actions are attached
    // to the window for that.
    addAction(a);
    return a;
  };
  aMixed = action("Full GUI", "Displays the console, the imaging panel, the identifiers panel, and the tasks panel",
                  QKeySequence(Qt::Key_F4));
  aConsole = action("Console only", "Displays only the console.", QKeySequence());
  aImaging = action("Imaging only", "Displays the imaging panel only.", QKeySequence());
  aMaximizedView = action("Toggle console/imaging", "Switches between console and imaging mode.", QKeySequence(Qt::Key_F5));
  aResizePanels = action("Resize panels", "Resizes the panels in the main window.", QKeySequence(Qt::Key_F8));
  const std::pair<QAction*, TGUIMode> layouts[] = {{aMixed, guiMixed}, {aConsole, guiConsole}, {aImaging, guiGallery}};
  for (const auto& [a, mode] : layouts) {
    a->setCheckable(true);
    connect(a, &QAction::triggered, this, [this, a = a, mode = mode] {
      SetGUIMode(mode);
      // The check mark follows the layout shown, which changes only when the posted change arrives.
      a->setChecked(FGUIMode == mode);
    });
  }
  // From the full layout, as from imaging, this goes to the console; only the console layout leads
  // to imaging.
  connect(aMaximizedView, &QAction::triggered, this,
          [this] { SetGUIMode(FGUIMode == guiConsole ? guiGallery : guiConsole); });
  connect(aResizePanels, &QAction::triggered, this, [this] { SetResizeMode(FResizeModes->Next(FResizeMode)); });

  pmSplitters = new QMenu(this);
  mnuAutoSizePanel = pmSplitters->addAction(QStringLiteral("Auto-size"));
  mnuAutoSizePanel->setStatusTip(
      QStringLiteral("If checked, the panels on each side of this divider are automatically sized."));
  mnuAutoSizePanel->setCheckable(true);
  connect(mnuAutoSizePanel, &QAction::triggered, this, [this] {
    // The menu shows the reverse of Manual, so a click flips Manual; target 0 has no divider to
    // change.
    if (FSplitterMenuTarget == 0) return;
    FResizeModes->SetManual(FSplitterMenuTarget, !FResizeModes->Item(FSplitterMenuTarget).Manual);
  });
}

// ---- Layouts

void TQuorbexMainForm::SetGUIMode(TGUIMode AValue) { PostGUIMode(AValue); }

// Takes a plain number without checking it; ApplyGUIMode rejects bad ones. The event is made with
// new because Qt's queue takes ownership and deletes it.
void TQuorbexMainForm::PostGUIMode(int32_t AValue) {
  QCoreApplication::postEvent(this, new TGUIModeEvent(AValue));
}

void TQuorbexMainForm::ApplyGUIMode(int32_t AValue) {
  // The unsigned cast catches negative values in the same test: -1 becomes 4294967295, far above
  // guiMixed.
  if (static_cast<uint32_t>(AValue) > guiMixed) return;
  FGUIMode = static_cast<TGUIMode>(AValue);
  const bool visible = isVisible();
  QWidget* focus = nullptr;
  switch (FGUIMode) {
    case guiConsole:
      pnConsole->show();
      Sidebar->hide();
      focus = teConsole;
      break;
    case guiGallery: {
      pnConsole->hide();
      Sidebar->show();
      // The console layout needs no such step, because hiding the sidebar takes its panels along.
      // The full layout has to show both again.
      for (QWidget* w : {static_cast<QWidget*>(IdentPanel), static_cast<QWidget*>(TaskPanel)}) w->hide();
      QWidget* first = nullptr;
      for (QWidget* child : GalleryPanel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!first) first = child;
      // Before the window is shown no child passes CanFocus, so the panel itself is chosen.
      focus = first && CanFocus(first) ? first : GalleryPanel;
      break;
    }
    case guiMixed:
      pnConsole->show();
      Sidebar->show();
      IdentPanel->show();
      TaskPanel->show();
      focus = teConsole;
      break;
  }
  for (QAction* a : {aMixed, aConsole, aImaging}) a->setChecked(false);
  (FGUIMode == guiMixed ? aMixed : FGUIMode == guiConsole ? aConsole : aImaging)->setChecked(true);
  // Laid out now within the new limits, so that the sizes below are measured against the new arrangement.
  UpdateSizeLimits();
  if (QLayout* l = layout()) l->activate();
  VSplitter->refresh();
  HSplitter->refresh();
  if (visible && CanFocus(focus)) focus->setFocus(Qt::OtherFocusReason);
  if (FGUIMode == guiMixed) {
    // The identifier window goes into its panel before the sizes are applied, so that they meet
    // the final contents.
    DockIdentWindow();
    FResizeModes->ApplySizes();
  }
  FResizeModes->SaveSizes();
}

void TQuorbexMainForm::UpdateSizeLimits() {
  if (!FResizeModes) return;
  const int32_t lower = DpiScale(100);
  auto limit = [](QWidget* AControl, bool AVertical, int32_t ALower, int32_t AUpper) {
    // As the clamp: an upper bound below the lower one wins.
    const int32_t lo = std::max(0, std::min(ALower, AUpper)), hi = std::max(0, AUpper);
    if (AVertical) {
      AControl->setMinimumHeight(lo);
      AControl->setMaximumHeight(hi);
    } else {
      AControl->setMinimumWidth(lo);
      AControl->setMaximumWidth(hi);
    }
  };
  if (FGUIMode == guiMixed) {
    limit(Sidebar, false, lower, width() - lower);
  } else {
    // The limits of the full layout would keep the sidebar from filling the window in the imaging
    // layout.
    Sidebar->setMinimumWidth(0);
    Sidebar->setMaximumWidth(QWIDGETSIZE_MAX);
  }
  for (QWidget* panel : {static_cast<QWidget*>(IdentPanel), static_cast<QWidget*>(TaskPanel)})
    limit(panel, true, lower, SidebarClientHeight() - lower);
}

void TQuorbexMainForm::FormResize() {
  if (FSettings) DelaySaveSettings(csFormSize);
  if (!FResizeModes) return;
  // The limits come before the sizes: Qt holds a panel within its minimum and maximum, so limits
  // from the old window size would cut the new sizes.
  UpdateSizeLimits();
  FResizeModes->ApplySizes();
}

void TQuorbexMainForm::DockIdentWindow() {
  if (!IdentFrm) return;
  // The panel's layout is made at the first docking and reused at later switches to the full
  // layout.
  auto* layout = IdentPanel->layout();
  if (!layout) {
    layout = new QVBoxLayout(IdentPanel);
    layout->setContentsMargins(0, 0, 0, 0);
  }
  IdentFrm->setParent(IdentPanel, Qt::Widget);
  layout->addWidget(IdentFrm);
  IdentFrm->OnShowObject = [this](const TQuorbexObject& AValue, const String& ACaption) {
    FFrontEndCommands->ShowObject(&AValue, ACaption, true);
  };
  // Qt hides a widget when its parent is set, even if it was visible before, so it has to be shown
  // again.
  IdentFrm->show();
  IdentFrm->UpdateIdents(FKernel.get());
}

// ---- The keyboard resize mode

void TQuorbexMainForm::SetResizeMode(TResizeMode AValue) {
  if (!FResizeModes->IsValid(AValue) || !FResizeModes->IsAssigned(AValue)) return;
  // Until a focus change has been seen, FScreenActiveForm is null and Qt's active window decides
  // instead.
  const bool activeForm = FScreenActiveForm ? FScreenActiveForm == windowHandle() : QApplication::activeWindow() == this;
  if (!activeForm || AValue == FResizeMode) return;
  FResizeModes->SaveSize(FResizeMode);
  // Recorded just on entry from no mode. Stepping from one divider to the next keeps the first
  // cursor position and focus, which are what the end of the mode restores.
  if (FResizeMode == 0) {
    FPreResizeModeCP = QCursor::pos();
    FPreResizeFocusCtl = QApplication::focusWidget();
  }
  FResizeMode = AValue;
  // This is the size Escape returns to, so after a step to another divider Escape undoes the
  // changes of that divider alone.
  FResizeModes->SaveSize(FResizeMode);
  FResizeModes->InvalidateSplitters();
  if (FResizeMode != 0) {
    // Keys go to the window itself while the mode runs.
    if (QWidget* f = QApplication::focusWidget(); f && f->window() == this) f->clearFocus();
    QWidget* divider = FResizeModes->Item(FResizeMode).Splitter;
    QCursor::setPos(divider->mapToGlobal(divider->rect().center()));
    SetStatusText(FResizeModes->IsVertical(FResizeMode) ? u"Use the up and down arrow keys to resize the panels."
                                                       : u"Use the left and right arrow keys to resize the panels.",
                  true);
    return;
  }
  SetStatusText(u"", true);
  // When the program is losing the focus, the pointer and the keyboard belong to another program;
  // moving either back would disturb the user there.
  if (FDeactivating || QGuiApplication::applicationState() != Qt::ApplicationActive) return;
  QCursor::setPos(FPreResizeModeCP);
  if (FPreResizeFocusCtl && isVisible() && CanFocus(FPreResizeFocusCtl)) FPreResizeFocusCtl->setFocus(Qt::OtherFocusReason);
}

void TQuorbexMainForm::ResizeModeStep(TResizeKey AKey) {
  if (FResizeMode == 0 || !FResizeModes->IsValid(FResizeMode)) return;
  TResizeModeTable& t = *FResizeModes;
  // The sign turns the arrow into growth or shrinkage of the panel: a size of 300 with sign -1 and
  // a step of 10 becomes 290.
  t.SetSize(FResizeMode, t.Size(FResizeMode) + t.KeySign(FResizeMode, AKey) * t.StepSize(FResizeMode));
  QWidget* divider = t.Item(FResizeMode).Splitter;
  // The pointer is placed after the resize, so that it follows the divider to its new place.
  QCursor::setPos(divider->mapToGlobal(divider->rect().center()));
  // As after a drag, the size is now the user's choice.
  t.SetManual(FResizeMode, true);
}

void TQuorbexMainForm::ApplicationEventsDeactivate() {
  // The flag tells SetResizeMode to end the mode without restoring pointer and focus, whatever
  // state Qt reports at that moment.
  FDeactivating = true;
  SetResizeMode(0);
  FDeactivating = false;
}

// Returns true for a key the mode has used up and false for an event that is to go on to its
// receiver.
bool TQuorbexMainForm::ResizeModeKeyHook(QObject*, QEvent* AEvent) {
  // A menu open over the window (the divider menu) takes its own keys and clicks.
  if (FResizeMode == 0 || QApplication::activePopupWidget()) return false;
  if (AEvent->type() == QEvent::MouseButtonPress) {
    // The left click ends the mode and still reaches what was clicked; other buttons leave the
    // mode on.
    if (static_cast<QMouseEvent*>(AEvent)->button() == Qt::LeftButton) SetResizeMode(0);
    return false;
  }
  if (AEvent->type() != QEvent::KeyPress && AEvent->type() != QEvent::ShortcutOverride) return false;
  const auto* e = static_cast<QKeyEvent*>(AEvent);
  // Alt and its combinations, and F10, are the system keys: they end the mode and go on.
  if (e->key() == Qt::Key_Alt || (e->modifiers() & Qt::AltModifier) || e->key() == Qt::Key_F10) {
    SetResizeMode(0);
    return false;
  }
  // A key is offered to the shortcuts before it is pressed: a key that ends the mode ends it there, so that the
  // shortcut it reaches runs with the mode already off; the mode's own keys wait for the press.
  if (AEvent->type() == QEvent::ShortcutOverride) {
    // F5, for example, ends the mode here and then switches the layout. F8 must not end it, since
    // its command steps on from the current FResizeMode, and the Menu key needs the mode for the
    // divider menu.
    switch (e->key()) {
      case Qt::Key_Shift: case Qt::Key_Menu: case Qt::Key_F8: case Qt::Key_Return: case Qt::Key_Enter:
      case Qt::Key_Escape: case Qt::Key_Left: case Qt::Key_Up: case Qt::Key_Right: case Qt::Key_Down:
        return false;
      default:
        SetResizeMode(0);
        return false;
    }
  }
  switch (e->key()) {
    case Qt::Key_Shift:
    case Qt::Key_Menu:
    case Qt::Key_F8:
      return false;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // The size reached is kept, since nothing is restored.
      SetResizeMode(0);
      return true;
    case Qt::Key_Escape:
      // Restored before the mode ends, because SetResizeMode saves the current size on leaving and
      // would overwrite the one to go back to.
      FResizeModes->RestoreSavedSize(FResizeMode);
      SetResizeMode(0);
      return true;
    case Qt::Key_Left: ResizeModeStep(TResizeKey::Left); return true;
    case Qt::Key_Up: ResizeModeStep(TResizeKey::Up); return true;
    case Qt::Key_Right: ResizeModeStep(TResizeKey::Right); return true;
    case Qt::Key_Down: ResizeModeStep(TResizeKey::Down); return true;
    default:
      // Reached by a key press that was not offered as a shortcut first; otherwise the mode would
      // already be off.
      SetResizeMode(0);
      return false;
  }
}

// True means the divider is fully painted in the highlight colour; false leaves it to its normal
// painting, as for the dividers not being resized.
bool TQuorbexMainForm::SplitterPaint(QWidget* ASplitter) {
  if (FResizeMode == 0 || FResizeModes->FromSplitter(ASplitter) != FResizeMode) return false;
  QPainter p(ASplitter);
  p.fillRect(ASplitter->rect(), ToQColor(TUx::CurrentTheme().ActiveCaptionColor));
  return true;
}

void TQuorbexMainForm::ShowSplitterMenu(TResizeMode ATarget, const QPoint& AGlobal) {
  // Set before the menu opens, because exec returns after the choice and the item's handler reads
  // the target while the menu runs.
  FSplitterMenuTarget = ATarget;
  mnuAutoSizePanel->setChecked(ATarget != 0 && !FResizeModes->Item(ATarget).Manual);
  pmSplitters->exec(AGlobal);
}

// While the mode runs, the menu opens at the centre of the divider being resized, wherever the
// request came from; otherwise the event takes Qt's usual way.
void TQuorbexMainForm::contextMenuEvent(QContextMenuEvent* AEvent) {
  if (FResizeMode == 0 || !FResizeModes->IsValid(FResizeMode)) return QWidget::contextMenuEvent(AEvent);
  QWidget* divider = FResizeModes->Item(FResizeMode).Splitter;
  if (!divider) return QWidget::contextMenuEvent(AEvent);
  ShowSplitterMenu(FResizeMode, divider->mapToGlobal(divider->rect().center()));
  AEvent->accept();
}
