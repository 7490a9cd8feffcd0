// The imaging panel's children, the visualisation windows and the docking of named controls.
#include "ImagingPanel.h"

#include <QAction>
#include <QLayout>
#include <QMenu>
#include <QVBoxLayout>

#include "ManagedVisCtl2D.h"
#include "ManagedVisCtl3D.h"
#include "VisForm.h"

namespace {

// Visualisation controls move between the imaging panel, which shows one at a time, and windows of
// their own. A control's parent widget is the only record of where it is: TDockingPlace reads it
// to choose between Detach and Dock, and both work by giving the control a new parent. Detach goes
// through NewVisualWindow and Dock through ShowInImagingPanel.
QLayout& PanelLayout(QWidget& APanel) {
  if (!APanel.layout()) {
    auto* layout = new QVBoxLayout(&APanel);
    layout->setSpacing(0);
  }
  return *APanel.layout();
}

bool IsTemporary(QObject* AChild) {
  return dynamic_cast<TTemporaryVisCtl2D*>(AChild) || dynamic_cast<TTemporaryVisCtl3D*>(AChild);
}

}  // namespace

void ShowInImagingPanel(const TImagingPanel& APanel, QWidget& AControl) {
  QLayout& layout = PanelLayout(*APanel.Panel);
  if (AControl.parentWidget() != APanel.Panel) AControl.setParent(APanel.Panel);
  // A control shown before is still in the layout and must not be added twice.
  if (layout.indexOf(&AControl) < 0) layout.addWidget(&AControl);
  for (QObject* child : APanel.Panel->children()) {
    // Siblings are only hidden, so they can be shown again later; windows that have the panel as
    // parent stay open.
    if (auto* w = qobject_cast<QWidget*>(child); w && w != &AControl && !w->isWindow()) w->hide();
  }
  // Needed even for a new arrival, since setParent hides a widget.
  AControl.show();
}

void RemoveTemporaryControls(const TImagingPanel& APanel) {
  // A copy of the list, because each delete takes the child out of the panel's own list during the
  // loop.
  const QObjectList children = APanel.Panel->children();
  for (auto it = children.rbegin(); it != children.rend(); ++it)
    if (IsTemporary(*it)) delete *it;
}

// The window becomes the control's parent and so its owner. It is returned unshown; the caller
// shows it.
TVisFrm* NewVisualWindow(QWidget& AOwner, const String& ACaption, QWidget& AControl) {
  auto* window = new TVisFrm(&AOwner);
  window->setWindowTitle(QString::fromStdU16String(ACaption));
  auto* layout = new QVBoxLayout(window);
  layout->setContentsMargins(0, 0, 0, 0);
  AControl.setParent(window);
  layout->addWidget(&AControl);
  window->Hold(AControl);
  // A child hidden explicitly stays hidden when its window opens, so it is shown here by itself.
  AControl.show();
  return window;
}

bool IsVisualControl(const QWidget* AWidget) {
  return dynamic_cast<const TVisCtl2D*>(AWidget) || dynamic_cast<const TVisCtl3D*>(AWidget);
}

String VisualControlName(const QWidget* AWidget) {
  if (auto* d = dynamic_cast<const TManagedVisCtl2D*>(AWidget)) return d->DiagramName();
  if (auto* s = dynamic_cast<const TManagedVisCtl3D*>(AWidget)) return s->SceneName();
  return String();
}

std::vector<QAction*> VisualControlMenuItems(QWidget* AWidget) {
  std::vector<QAction*> items;
  if (auto* d = dynamic_cast<TVisCtl2D*>(AWidget)) {
    // Runs before the entries are read, so that a handler can first bring their visibility up to
    // date.
    if (d->OnBeforeContextPopup) d->OnBeforeContextPopup(d);
    for (QAction* a : d->ContextMenu().actions()) items.push_back(a);
    // The custom entries join the menu only as it pops up; they are the control's own children.
    for (QAction* a : d->findChildren<QAction*>(Qt::FindDirectChildrenOnly))
      if (!d->ContextMenu().actions().contains(a)) items.push_back(a);
  } else if (auto* s = dynamic_cast<TVisCtl3D*>(AWidget)) {
    for (QAction* a : s->PrepareContextMenu(s->rect().center(), true, false)->actions()) items.push_back(a);
  }
  return items;
}

TDockingPlace::TDockingPlace(QWidget& AControl, const String& AName, const TImagingPanel& APanel,
                             const char16_t* AKind)
    : FControl(AControl), FName(AName), FPanel(APanel) {
  const QString kind = QString::fromStdU16String(AKind);
  FMnuDetach = new QAction(QStringLiteral("Detach"), &AControl);
  FMnuDetach->setStatusTip(QStringLiteral("Detaches this %1 from the main form.").arg(kind));
  // The actions belong to the control, but their handlers use this object, so it must live as long
  // as they can be triggered.
  QObject::connect(FMnuDetach, &QAction::triggered, &AControl, [this] { Detach(); });
  FMnuDock = new QAction(QStringLiteral("Dock"), &AControl);
  FMnuDock->setStatusTip(QStringLiteral("Attaches this %1 in the main form.").arg(kind));
  QObject::connect(FMnuDock, &QAction::triggered, &AControl, [this] { Dock(); });
}

void TDockingPlace::BeforeContextPopup() {
  // Both entries are hidden when the control is neither in the panel nor in a visualisation
  // window.
  FMnuDetach->setVisible(Docked());
  FMnuDock->setVisible(InWindow());
}

bool TDockingPlace::Docked() const { return FControl.parentWidget() == FPanel.Panel; }
bool TDockingPlace::InWindow() const { return qobject_cast<TVisFrm*>(FControl.parentWidget()) != nullptr; }

void TDockingPlace::Detach() {
  if (!Docked()) return;
  FPanel.Panel->layout()->removeWidget(&FControl);
  // A control the panel had hidden must not arrive as an empty window.
  NewVisualWindow(*FPanel.Owner, FName, FControl)->show();
}

void TDockingPlace::Dock() {
  // Kept now, because docking changes the control's parent.
  QWidget* window = FControl.parentWidget();
  if (!qobject_cast<TVisFrm*>(window)) return;
  ShowInImagingPanel(FPanel, FControl);
  // Only after the control has moved out: a window deletes its children with it.
  delete window;
}

void TDockingPlace::SetWindowWidth(int32_t AValue) {
  // A docked control gets its window first; for one already in a window this does nothing. A width
  // of 640 then turns a 400 by 300 window into 640 by 300.
  Detach();
  if (QWidget* w = FControl.parentWidget(); InWindow()) w->resize(AValue, w->height());
}

void TDockingPlace::SetWindowHeight(int32_t AValue) {
  Detach();
  // The parent is read after Detach, which may just have changed it; without a visualisation
  // window nothing is resized.
  if (QWidget* w = FControl.parentWidget(); InWindow()) w->resize(w->width(), AValue);
}
