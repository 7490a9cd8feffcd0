// The member definitions of TOptionsWindowFrame, for the units that instantiate it. The window frees the shown
// frame before it makes the next, so a frame never outlives its selection.
#pragma once

#include <QApplication>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <utility>

#include "ClientDefs.h"
#include "DrawableButton.h"
#include "OptionsWindowFrame.h"
#include "QtText.h"
#include "ScrollBoxEx.h"
#include "TDMessageBox.h"

// The scroll box's content, on which the buttons keep their left and right edges at the column's edges.
QWidget* NewOptionsButtonColumn(QWidget* AParent);
// The first control inside AFrame that takes the focus by Tab.
QWidget* FirstFocusableIn(QWidget* AFrame);

// The busy cursor and suspended painting of the client area, undone whatever happens.
class TOptionsFrameSwitch {
 public:
  explicit TOptionsFrameSwitch(QWidget* AClient);
  ~TOptionsFrameSwitch();
  TOptionsFrameSwitch(const TOptionsFrameSwitch&) = delete;
  TOptionsFrameSwitch& operator=(const TOptionsFrameSwitch&) = delete;

 private:
  QWidget* FClient;
};

template <class TFrameBase>
void TOptionsWindowFrame<TFrameBase>::BuildLayout() {
  this->FrameLayout()->setContentsMargins(0, 0, 0, 0);
  auto* row = new QHBoxLayout;
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  this->FrameLayout()->addLayout(row, 1);

  pnToolbar = new TUxClient(this);
  pnToolbar->setFixedWidth(145);
  pnClient = new QWidget(this);
  auto* clientLayout = new QVBoxLayout(pnClient);
  clientLayout->setContentsMargins(0, 0, 0, 0);
  row->addWidget(pnToolbar);
  row->addWidget(pnClient, 1);

  sbToolbar = new TScrollBoxEx(pnToolbar);
  sbToolbar->setFrameShape(QFrame::NoFrame);
  sbToolbar->setWidgetResizable(true);
  sbToolbar->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  sbToolbar->setAutoFillBackground(false);
  sbToolbar->viewport()->setAutoFillBackground(false);
  auto* toolbarLayout = new QVBoxLayout(pnToolbar);
  toolbarLayout->setContentsMargins(0, 0, 0, 0);
  toolbarLayout->addWidget(sbToolbar);
  FColumn = NewOptionsButtonColumn(sbToolbar);
  sbToolbar->setWidget(FColumn);
  // The bar's colour shows between and below the buttons (setWidget turns filling on).
  FColumn->setAutoFillBackground(false);
}

template <class TFrameBase>
void TOptionsWindowFrame<TFrameBase>::RebuildButtons() {
  TOptionsParts parts;
  if (!Parts(parts)) return;
  std::vector<std::pair<String, TGUID>> wanted, shown;
  for (const auto* list : {&parts.Fixed, &parts.Objects})
    for (const TOptionsPart& p : *list) wanted.emplace_back(p.Caption, p.GUID);
  TGUID selected;
  for (TDrawableButton* b : FButtons) {
    shown.emplace_back(b->Caption(), b->DrawableRef);
    if (b->Down()) selected = b->DrawableRef;
  }
  if (!FButtons.empty() && wanted == shown) return;
  for (TDrawableButton* b : FButtons) delete b;
  FButtons.clear();
  FFirstButton = nullptr;
  int32_t y = 0;
  for (const TOptionsPart& p : parts.Fixed) AddButton(p.Caption, p.GUID, y);
  y += DpiScale(20);
  for (const TOptionsPart& p : parts.Objects) AddButton(p.Caption, p.GUID, y);
  FColumn->setMinimumHeight(y);
  for (TDrawableButton* b : FButtons) b->show();
  TDrawableButton* again = nullptr;
  for (TDrawableButton* b : FButtons)
    if (b->DrawableRef == selected && RegisteredPart(selected)) again = b;
  if (again) {
    // The frame on view stays; only the pressed look moves to the new button.
    for (TDrawableButton* b : FButtons) b->SetDown(b == again);
  } else if (FFirstButton) {
    ButtonClick(FFirstButton);
  }
}

template <class TFrameBase>
void TOptionsWindowFrame<TFrameBase>::AddButton(const String& ACaption, const TGUID& AGUID, int32_t& Y) {
  auto* b = new TDrawableButton(FColumn);
  b->SetCaption(ACaption);
  b->setGeometry(0, Y, pnToolbar->width(), DpiScale(40));
  b->DrawableRef = AGUID;
  b->OnClick = [this, b] { ButtonClick(b); };
  Y += b->height();
  FButtons.push_back(b);
  if (!FFirstButton) FFirstButton = b;
}

template <class TFrameBase>
void TOptionsWindowFrame<TFrameBase>::ButtonClick(QObject* ASender) {
  auto* button = dynamic_cast<TDrawableButton*>(ASender);
  if (!button) return;
  ++FInClick;
  struct TDone {
    int32_t& Count;
    ~TDone() { --Count; }
  } done{FInClick};
  TVisObj* drawable = RegisteredPart(button->DrawableRef);
  if (!drawable) {
    button->setEnabled(false);
    TaskMessageBox(FromQStr(this->windowTitle()), u"This object has been deleted.", u"", tdiInformation,
                   ButtonSet({tcbOk}));
    return;
  }
  if (button->Down() && Frm && Frm->EditedObject() == drawable) return;
  for (TDrawableButton* b : FButtons) b->SetDown(b == button);
  ShowFrameOf(drawable);
}

template <class TFrameBase>
void TOptionsWindowFrame<TFrameBase>::ShowFrameOf(TVisObj* AObject) {
  TOptionsFrameSwitch suspended(pnClient);
  // Edits not applied in the old frame go with it.
  delete Frm;
  Frm = NewPartFrame(AObject);
  if (!Frm) return;
  TFrameBase::Embed(Frm, pnClient);
  if (this->isVisible() && Frm->isEnabled()) {
    if (QWidget* first = FirstFocusableIn(Frm))
      first->setFocus(Qt::OtherFocusReason);
    else
      Frm->setFocus(Qt::OtherFocusReason);
  }
}
