// The diagram's options window: a column of buttons, one per part of the diagram and per drawable, and the
// settings frame of the selected one beside it.
#pragma once

#include "DrawableOptionsFrm.h"
#include "OptionsWindowFrame.h"

extern template class TOptionsWindowFrame<TDrawableOptionsFrm>;

class TVisCtlOptionsFrm : public TOptionsWindowFrame<TDrawableOptionsFrm> {
  Q_OBJECT

 public:
  // ADrawable is the diagram root; the first button is selected at once.
  TVisCtlOptionsFrm(QWidget* AOwner, TDrawable* ADrawable);

 protected:
  bool Parts(TOptionsParts& AParts) const override;
  TVisObj* RegisteredPart(const TGUID& AGUID) const override;
  TDrawableOptionsFrm* NewPartFrame(TVisObj* AObject) override;
};
