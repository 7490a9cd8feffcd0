// The windows of unnamed diagrams.
#include "ClientVisualWindows.h"

#include <QVBoxLayout>

#include "VisCtl2D.h"

TDiagramHost& TClientVisualWindows::NewPopupDiagram(const String& ACaption) {
  auto* window = new QWidget(&FOwner, Qt::Window);
  window->setWindowTitle(QString::fromStdU16String(ACaption));
  auto* layout = new QVBoxLayout(window);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* ctl = new TVisCtl2D(window);
  layout->addWidget(ctl);
  window->resize(640, 480);
  window->show();
  return *ctl;
}
