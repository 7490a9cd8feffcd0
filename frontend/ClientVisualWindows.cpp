// The controls the target selectors ask for, over the main window.
#include "ClientVisualWindows.h"

#include <QGuiApplication>

#include "ManagedVisCtl2D.h"
#include "ManagedVisCtl3D.h"
#include "VisForm.h"

namespace {

// The control in a new, shown window of the owner. The window shows without taking the focus: the console keeps
// it, and what is typed after the plot goes on into the console.
template <class TControl>
TControl& InNewWindow(QWidget& AOwner, const String& ACaption) {
  auto* ctl = new TControl;
  // The control is handed over before the window is shown, so the window appears with its content
  // in place.
  QWidget* window = NewVisualWindow(AOwner, ACaption, *ctl);
  window->setAttribute(Qt::WA_ShowWithoutActivating);
  window->show();
  return *ctl;
}

// Docks a freshly made control in the imaging panel and passes it on. The result keeps the
// control's own type, and each caller returns it as the diagram or scene host it derives from.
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

// Goes by the name of the running platform plugin, so nothing has to be created to find out.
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

// The leading :: is needed: inside the class the method's own name hides the imaging panel's free
// function.
void TClientVisualWindows::RemoveTemporaryControls() { ::RemoveTemporaryControls(FPanel); }

void TClientVisualWindows::RemoveHolder(TVisCtl& AControl) {
  // A cross-cast, since TVisCtl itself is not a widget type here. A control that is no widget,
  // such as a test's fake, is left alone.
  auto* ctl = dynamic_cast<QWidget*>(&AControl);
  if (!ctl) return;
  // Destroyed, not closed: the window's close handling does not run.
  if (auto* window = qobject_cast<TVisFrm*>(ctl->parentWidget())) delete window;
  else if (dynamic_cast<TManagedVisCtl2D*>(ctl) || dynamic_cast<TManagedVisCtl3D*>(ctl)) delete ctl;
}

void TClientVisualWindows::ShowHolder(TVisCtl& AControl) {
  auto* ctl = dynamic_cast<QWidget*>(&AControl);
  if (!ctl) return;
  // A docked control has the panel as its direct parent. Any other one is reached through its
  // top-level window, and a control that is itself top-level is left as it is.
  if (ctl->parentWidget() == FPanel.Panel) {
    // The panel is revealed first, then the control becomes its visible child. Reveal is optional.
    if (FPanel.Reveal) FPanel.Reveal();
    ShowInImagingPanel(FPanel, *ctl);
  } else if (QWidget* window = ctl->window(); window && window != ctl) {
    window->show();
    window->raise();
    if (ActivateShown) window->activateWindow();
  }
}

// For a control that is no TVisCtl3D both sizes keep the caller's values, so the caller should set
// them beforehand.
void TClientVisualWindows::SceneClientSize(TSceneHost& AControl, int32_t& AWidth, int32_t& AHeight) {
  if (auto* ctl = dynamic_cast<TVisCtl3D*>(&AControl)) {
    AWidth = ctl->width();
    AHeight = ctl->height();
  }
}

void TClientVisualWindows::SaveSceneImage(TSceneHost& AControl, const String& AFileName, int32_t AWidth,
                                          int32_t AHeight) {
  if (auto* ctl = dynamic_cast<TVisCtl3D*>(&AControl)) ctl->SaveToBitmap(AFileName, AWidth, AHeight);
}
