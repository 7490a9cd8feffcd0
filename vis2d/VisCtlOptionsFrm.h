// The diagram's options window: a column of buttons, one per part of the diagram and per drawable, and the
// settings frame of the selected one beside it.
#pragma once

#include <vector>

#include "DrawableOptionsFrm.h"
#include "QBGuid.h"

class TDrawableButton;
class TUxButton;
class TUxClient;

class TVisCtlOptionsFrm : public TDrawableOptionsFrm {
  Q_OBJECT

 public:
  // ADrawable is the diagram root; the first button is selected at once.
  TVisCtlOptionsFrm(QWidget* AOwner, TDrawable* ADrawable);

  TUxClient* pnToolbar;
  QWidget* pnClient;
  TScrollBoxEx* sbToolbar;
  // The frame shown in pnClient, or nullptr; owned.
  TDrawableOptionsFrm* Frm = nullptr;
  TUxButton* FFirstButton = nullptr;
  // The buttons in column order.
  const std::vector<TDrawableButton*>& Buttons() const { return FButtons; }

  // What a click on a button does; senders other than the column's buttons are ignored.
  void ButtonClick(QObject* ASender);

 private:
  std::vector<TDrawableButton*> FButtons;
  QWidget* FColumn;
  void AddButton(const String& ACaption, const TGUID& AGUID, int32_t& Y);
  void ShowFrameOf(TDrawable* ADrawable);
};
