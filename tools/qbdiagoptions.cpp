// The options window's shot, in a unit of its own: the button's themed-control header cannot meet the engine's.
#include "qbdiagoptions.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QImage>
#include <QPixmap>
#include <QVBoxLayout>

#include "DrawableButton.h"
#include "VisCtlOptionsFrm.h"

bool ShootOptionsWindow(QWidget* AParent, TDrawable* ADiagram, int AButton, const QString& AFile) {
  QDialog dialog(AParent);
  auto* layout = new QVBoxLayout(&dialog);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* frame = TDrawableOptionsFrm::Create<TVisCtlOptionsFrm>(&dialog, ADiagram);
  const QSize size = frame->size();
  layout->addWidget(frame);
  dialog.setWindowTitle(frame->windowTitle());
  dialog.resize(size);
  dialog.show();
  QApplication::processEvents();
  if (AButton < 1 || AButton > static_cast<int>(frame->Buttons().size())) return false;
  frame->Buttons()[static_cast<size_t>(AButton - 1)]->Click();
  // The single-line fields take their height when first painted; the layout follows a round later.
  QElapsedTimer settle;
  settle.start();
  while (settle.elapsed() < 300) QApplication::processEvents(QEventLoop::AllEvents, 20);
  return dialog.grab().toImage().save(AFile, "PNG");
}
