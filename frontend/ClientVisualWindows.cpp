// The controls the diagram target selector asks for, over the main window.
#include "ClientVisualWindows.h"

#include "ManagedVisCtl2D.h"

TDiagramHost& TClientVisualWindows::NewPopupDiagram(const String& ACaption) {
  auto* ctl = new TVisCtl2D;
  NewVisualWindow(*FPanel.Owner, ACaption, *ctl)->show();
  return *ctl;
}

TDiagramHost& TClientVisualWindows::NewNamedDiagram(const String& AName) {
  auto* ctl = new TManagedVisCtl2D(AName, FPanel);
  ShowInImagingPanel(FPanel, *ctl);
  return *ctl;
}

TDiagramHost& TClientVisualWindows::NewTemporaryDiagram() {
  auto* ctl = new TTemporaryVisCtl2D(FPanel.Panel);
  ShowInImagingPanel(FPanel, *ctl);
  return *ctl;
}

void TClientVisualWindows::RemoveTemporaryControls() { ::RemoveTemporaryControls(FPanel); }
