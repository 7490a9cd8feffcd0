// The diagram controls of the imaging panel.
#include "ManagedVisCtl2D.h"

#include <QLayout>
#include <QVBoxLayout>

#include "ClientVisuals.h"

namespace {

const char* const WindowProperty = "qbVisualWindow";

QLayout& PanelLayout(QWidget& APanel) {
  if (!APanel.layout()) {
    auto* layout = new QVBoxLayout(&APanel);
    layout->setSpacing(0);
  }
  return *APanel.layout();
}

}  // namespace

void ShowInImagingPanel(const TImagingPanel& APanel, QWidget& AControl) {
  QLayout& layout = PanelLayout(*APanel.Panel);
  if (AControl.parentWidget() != APanel.Panel) AControl.setParent(APanel.Panel);
  if (layout.indexOf(&AControl) < 0) layout.addWidget(&AControl);
  for (QObject* child : APanel.Panel->children()) {
    if (auto* w = qobject_cast<QWidget*>(child); w && w != &AControl && !w->isWindow()) w->hide();
  }
  AControl.show();
}

void RemoveTemporaryControls(const TImagingPanel& APanel) {
  for (QObject* child : APanel.Panel->children()) {
    if (dynamic_cast<TTemporaryVisCtl2D*>(child)) delete child;
  }
}

QWidget* NewVisualWindow(QWidget& AOwner, const String& ACaption, QWidget& AControl) {
  auto* window = new QWidget(&AOwner, Qt::Window);
  window->setProperty(WindowProperty, true);
  window->setWindowTitle(QString::fromStdU16String(ACaption));
  auto* layout = new QVBoxLayout(window);
  layout->setContentsMargins(0, 0, 0, 0);
  AControl.setParent(window);
  layout->addWidget(&AControl);
  AControl.show();
  window->resize(640, 480);
  return window;
}

TManagedVisCtl2D::TManagedVisCtl2D(const String& AName, const TImagingPanel& APanel)
    : FDiagramName(AName), FPanel(APanel) {
  if (TDiagramRegistry* registry = ManagedDiagrams()) registry->Add(FDiagramName, *this);
  FMnuDetach = new QAction(QStringLiteral("Detach"), this);
  FMnuDetach->setStatusTip(QStringLiteral("Detaches this diagram from the main form."));
  connect(FMnuDetach, &QAction::triggered, this, [this] { Detach(); });
  FMnuDock = new QAction(QStringLiteral("Dock"), this);
  FMnuDock->setStatusTip(QStringLiteral("Attaches this diagram in the main form."));
  connect(FMnuDock, &QAction::triggered, this, [this] { Dock(); });
  AddMenuItem(FMnuDetach);
  AddMenuItem(FMnuDock);
  OnBeforeContextPopup = [this](void*) {
    FMnuDetach->setVisible(Docked());
    FMnuDock->setVisible(parentWidget() && parentWidget()->property(WindowProperty).toBool());
  };
}

TManagedVisCtl2D::~TManagedVisCtl2D() {
  if (TDiagramRegistry* registry = ManagedDiagrams()) registry->Remove(FDiagramName, *this);
}

void TManagedVisCtl2D::Detach() {
  if (!Docked()) return;
  FPanel.Panel->layout()->removeWidget(this);
  // A control the panel had hidden must not arrive as an empty window.
  NewVisualWindow(*FPanel.Owner, FDiagramName, *this)->show();
}

void TManagedVisCtl2D::Dock() {
  QWidget* window = parentWidget();
  if (!window || !window->property(WindowProperty).toBool()) return;
  ShowInImagingPanel(FPanel, *this);
  delete window;
}

void TManagedVisCtl2D::SetWindowWidth(int32_t AValue) {
  Detach();
  if (QWidget* w = parentWidget(); w && w->property(WindowProperty).toBool()) w->resize(AValue, w->height());
}

void TManagedVisCtl2D::SetWindowHeight(int32_t AValue) {
  Detach();
  if (QWidget* w = parentWidget(); w && w->property(WindowProperty).toBool()) w->resize(w->width(), AValue);
}
