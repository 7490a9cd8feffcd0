// The scene window frees the shown frame before it makes the next, so a frame never outlives its selection, and a
// button keeps only a GUID: an object deleted meanwhile is found missing, never touched.
#include "SceneSettingsFrm3D.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QResizeEvent>
#include <QTimer>
#include <QVBoxLayout>

#include "ClientDefs.h"
#include "DrawableButton.h"
#include "QtText.h"
#include "SceneParts3D.h"
#include "ScrollBoxEx.h"
#include "TDMessageBox.h"

namespace {

// The scroll box's content: the buttons keep their left and right edges at the column's edges.
class TButtonColumn : public QWidget {
 public:
  using QWidget::QWidget;

 protected:
  void resizeEvent(QResizeEvent* AEvent) override {
    QWidget::resizeEvent(AEvent);
    for (QObject* o : children())
      if (auto* b = dynamic_cast<TDrawableButton*>(o)) b->resize(width(), b->height());
  }
};

// The busy cursor and suspended painting of the client area, undone whatever happens.
struct TFrameSwitch {
  QWidget* Client;
  explicit TFrameSwitch(QWidget* AClient) : Client(AClient) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Client->setUpdatesEnabled(false);
  }
  ~TFrameSwitch() {
    Client->setUpdatesEnabled(true);
    Client->update();
    QApplication::restoreOverrideCursor();
  }
};

// The first control inside AFrame that takes the focus by Tab.
QWidget* FirstFocusable(QWidget* AFrame) {
  for (QWidget* w = AFrame->nextInFocusChain(); w && w != AFrame; w = w->nextInFocusChain())
    if (AFrame->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(AFrame) && w->isEnabled())
      return w;
  return nullptr;
}

}  // namespace

TVis3D_SceneSettingsFrm::TVis3D_SceneSettingsFrm(QWidget* AOwner, TDrawable3D* ADrawable)
    : TDrawableOptionsFrm3D(AOwner, ADrawable) {
  setWindowTitle(QStr(u"Visualisation Settings"));
  resize(700, 600);
  FrameLayout()->setContentsMargins(0, 0, 0, 0);
  auto* row = new QHBoxLayout;
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  FrameLayout()->addLayout(row, 1);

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
  FColumn = new TButtonColumn(sbToolbar);
  sbToolbar->setWidget(FColumn);
  // The bar's colour shows between and below the buttons (setWidget turns filling on).
  FColumn->setAutoFillBackground(false);

  FScene = GUIDOf3D(ADrawable);
  RebuildButtons();
  // Objects deleted or added elsewhere (the object manager, the program) change the column; the rebuild waits for
  // the event loop, since the change may come from a click on one of the buttons.
  FWatchKey = WatchSceneObjects(ADrawable, [this] { QueueRebuild(0); });
}

void TVis3D_SceneSettingsFrm::QueueRebuild(int32_t AMs) {
  if (FRebuildQueued) return;
  FRebuildQueued = true;
  QTimer::singleShot(AMs, this, [this] {
    FRebuildQueued = false;
    // A click's handler (and the message box it may show) still holds its button: the column waits for it.
    if (FInClick > 0)
      QueueRebuild(50);
    else
      RebuildButtons();
  });
}

TVis3D_SceneSettingsFrm::~TVis3D_SceneSettingsFrm() {
  if (FWatchKey) UnwatchSceneObjects(FScene, FWatchKey);
}

void TVis3D_SceneSettingsFrm::RebuildButtons() {
  TDrawable3D* scene = RegisteredDrawable3D(FScene);
  if (!scene) return;
  const TSceneParts parts = SceneParts(scene);
  std::vector<std::pair<String, TGUID>> wanted, shown;
  for (const auto* list : {&parts.Fixed, &parts.Objects})
    for (const TScenePart& p : *list) wanted.emplace_back(p.Caption, p.GUID);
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
  for (const TScenePart& p : parts.Fixed) AddButton(p.Caption, p.GUID, y);
  y += DpiScale(20);
  for (const TScenePart& p : parts.Objects) AddButton(p.Caption, p.GUID, y);
  FColumn->setMinimumHeight(y);
  for (TDrawableButton* b : FButtons) b->show();
  TDrawableButton* again = nullptr;
  for (TDrawableButton* b : FButtons)
    if (b->DrawableRef == selected && RegisteredDrawable3D(selected)) again = b;
  if (again) {
    // The frame on view stays; only the pressed look moves to the new button.
    for (TDrawableButton* b : FButtons) b->SetDown(b == again);
  } else if (FFirstButton) {
    ButtonClick(FFirstButton);
  }
}

void TVis3D_SceneSettingsFrm::AddButton(const String& ACaption, const TGUID& AGUID, int32_t& Y) {
  auto* b = new TDrawableButton(FColumn);
  b->SetCaption(ACaption);
  b->setGeometry(0, Y, pnToolbar->width(), DpiScale(40));
  b->DrawableRef = AGUID;
  b->OnClick = [this, b] { ButtonClick(b); };
  Y += b->height();
  FButtons.push_back(b);
  if (!FFirstButton) FFirstButton = b;
}

void TVis3D_SceneSettingsFrm::ButtonClick(QObject* ASender) {
  auto* button = dynamic_cast<TDrawableButton*>(ASender);
  if (!button) return;
  ++FInClick;
  struct TDone {
    int32_t& Count;
    ~TDone() { --Count; }
  } done{FInClick};
  TDrawable3D* drawable = RegisteredDrawable3D(button->DrawableRef);
  if (!drawable) {
    button->setEnabled(false);
    TaskMessageBox(FromQStr(windowTitle()), u"This object has been deleted.", u"", tdiInformation,
                   ButtonSet({tcbOk}));
    return;
  }
  if (button->Down() && Frm && Frm->Drawable() == drawable) return;
  for (TDrawableButton* b : FButtons) b->SetDown(b == button);
  ShowFrameOf(drawable);
}

void TVis3D_SceneSettingsFrm::ShowFrameOf(TDrawable3D* ADrawable) {
  TFrameSwitch suspended(pnClient);
  // Edits not applied in the old frame go with it.
  delete Frm;
  Frm = nullptr;
  const String frameClass = FrameClassOf3D(ADrawable);
  if (frameClass.empty()) return;
  Frm = CreateByClassName(frameClass, this, ADrawable);
  if (!Frm) return;
  Embed(Frm, pnClient);
  if (isVisible() && Frm->isEnabled()) {
    if (QWidget* first = FirstFocusable(Frm)) first->setFocus(Qt::OtherFocusReason);
    else Frm->setFocus(Qt::OtherFocusReason);
  }
}
