// The diagram's options window reads the engine through DiagramParts, since the engine's headers and the themed
// controls' headers cannot meet in one unit.
#include "VisCtlOptionsFrm.h"

#include "DiagramParts.h"
#include "OptionsWindowFrameImpl.h"

template class TOptionsWindowFrame<TDrawableOptionsFrm>;

TVisCtlOptionsFrm::TVisCtlOptionsFrm(QWidget* AOwner, TDrawable* ADrawable) : TOptionsWindowFrame(AOwner, ADrawable) {
  setWindowTitle(QStr(u"Visualisation Settings"));
  setAutoFillBackground(true);
  QPalette white = palette();
  white.setColor(QPalette::Window, Qt::white);
  setPalette(white);
  pnClient->setAutoFillBackground(true);
  pnClient->setPalette(white);
  resize(641, 554);
  RebuildButtons();
}

bool TVisCtlOptionsFrm::Parts(TOptionsParts& AParts) const {
  AParts = DiagramParts(Drawable());
  return true;
}

TVisObj* TVisCtlOptionsFrm::RegisteredPart(const TGUID& AGUID) const { return RegisteredDiagramPart(AGUID); }

TDrawableOptionsFrm* TVisCtlOptionsFrm::NewPartFrame(TVisObj* AObject) { return NewDiagramPartFrame(AObject, this); }
