// The controls the target selectors ask for, over the main window.
#include "ClientVisualWindows.h"

#include <QGuiApplication>

#include "ManagedVisCtl2D.h"
#include "ManagedVisCtl3D.h"
#include "VisForm.h"

namespace {

// The control in a new, shown window of the owner.
template <class TControl>
TControl& InNewWindow(QWidget& AOwner, const String& ACaption) {
  auto* ctl = new TControl;
  NewVisualWindow(AOwner, ACaption, *ctl)->show();
  return *ctl;
}

template <class TControl>
TControl& InPanel(const TImagingPanel& APanel, TControl* AControl) {
  ShowInImagingPanel(APanel, *AControl);
  return *AControl;
}

}  // namespace

TDiagramHost& TClientVisualWindows::NewPopupDiagram(const String& ACaption) {
  return InNewWindow<TVisCtl2D>(*FPanel.Owner, ACaption);
}

TDiagramHost& TClientVisualWindows::NewNamedDiagram(const String& AName) {
  return InPanel(FPanel, new TManagedVisCtl2D(AName, FPanel));
}

TDiagramHost& TClientVisualWindows::NewTemporaryDiagram() { return InPanel(FPanel, new TTemporaryVisCtl2D(FPanel.Panel)); }

bool TClientVisualWindows::ScenesAvailable() const {
  const QString platform = QGuiApplication::platformName();
  return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

TSceneHost& TClientVisualWindows::NewPopupScene(const String& ACaption) {
  return InNewWindow<TVisCtl3D>(*FPanel.Owner, ACaption);
}

TSceneHost& TClientVisualWindows::NewNamedScene(const String& AName) {
  return InPanel(FPanel, new TManagedVisCtl3D(AName, FPanel));
}

TSceneHost& TClientVisualWindows::NewTemporaryScene() { return InPanel(FPanel, new TTemporaryVisCtl3D(FPanel.Panel)); }

void TClientVisualWindows::RemoveTemporaryControls() { ::RemoveTemporaryControls(FPanel); }
