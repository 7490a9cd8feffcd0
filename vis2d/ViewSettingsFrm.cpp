// The view frame sets all four bounds at once through the validated setter, so a reversed range changes nothing.
#include "ViewSettingsFrm.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QResizeEvent>

#include "DiagramHost.h"
#include "FrameFields.h"
#include "QtText.h"
#include "View2D.h"

TVis2D_ViewSettingsFrm::TVis2D_ViewSettingsFrm(QWidget* AOwner, TDrawable* ADrawable)
    : TDrawableOptionsFrm(AOwner, ADrawable) {
  setWindowTitle(QStr(u"View Settings"));
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Qt::white);
  setPalette(pal);
  // Placed by hand, not by the base's layout, so that it stays centred at its own size.
  pnControls = new QWidget(this);
  auto* g = new QGridLayout(pnControls);
  eXmin = NewEditField(pnControls);
  eXmax = NewEditField(pnControls);
  eYmax = NewEditField(pnControls);
  eYmin = NewEditField(pnControls);
  btnApply = new TFrameButton(pnControls, u"Apply");
  btnRight = new TFrameButton(pnControls, u"▶");
  btnLeft = new TFrameButton(pnControls, u"◀");
  btnUp = new TFrameButton(pnControls, u"▲");
  btnDown = new TFrameButton(pnControls, u"▼");
  for (TFrameEdit* e : {eXmin, eXmax, eYmax, eYmin}) e->setFixedWidth(120);
  // The themed buttons have no size of their own.
  btnApply->setMinimumSize(90, 26);
  for (TFrameButton* b : {btnRight, btnLeft, btnUp, btnDown}) b->setFixedSize(32, 28);
  // Ymax above, Ymin below, Xmin left and Xmax right of the centre, like the rectangle itself.
  g->addWidget(new QLabel(QStr(u"Y max:"), pnControls), 0, 2);
  g->addWidget(eYmax, 1, 2);
  g->addWidget(new QLabel(QStr(u"X min:"), pnControls), 2, 0);
  g->addWidget(eXmin, 3, 0);
  g->addWidget(btnApply, 3, 2);
  g->addWidget(new QLabel(QStr(u"X max:"), pnControls), 2, 4);
  g->addWidget(eXmax, 3, 4);
  g->addWidget(eYmin, 5, 2);
  g->addWidget(new QLabel(QStr(u"Y min:"), pnControls), 4, 2);
  g->addWidget(btnUp, 6, 2);
  g->addWidget(btnLeft, 7, 1);
  g->addWidget(btnRight, 7, 3);
  g->addWidget(btnDown, 8, 2);
  // The panel keeps the size of its contents: the fields know their height only once their font is measured.
  g->setSizeConstraint(QLayout::SetFixedSize);
  pnControls->installEventFilter(this);

  btnApply->OnClick = [this] { UpdateDrawable(); };
  btnRight->OnClick = [this] { Move(1, 0); };
  btnLeft->OnClick = [this] { Move(-1, 0); };
  btnUp->OnClick = [this] { Move(0, 1); };
  btnDown->OnClick = [this] { Move(0, -1); };
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* ANow) { FocusChanged(ANow); });
}

void TVis2D_ViewSettingsFrm::resizeEvent(QResizeEvent* AEvent) {
  TDrawableOptionsFrm::resizeEvent(AEvent);
  pnControls->move((width() - pnControls->width()) / 2, (height() - pnControls->height()) / 2);
}

bool TVis2D_ViewSettingsFrm::eventFilter(QObject* AWatched, QEvent* AEvent) {
  if (AWatched == pnControls && AEvent->type() == QEvent::Resize)
    pnControls->move((width() - pnControls->width()) / 2, (height() - pnControls->height()) / 2);
  return TDrawableOptionsFrm::eventFilter(AWatched, AEvent);
}

void TVis2D_ViewSettingsFrm::Initialize() {
  TDrawableOptionsFrm::Initialize();
  const TView2D& v = Edited<TView2D>();
  SetFieldText(eXmin, LocalFloatText(v.XMin()));
  SetFieldText(eXmax, LocalFloatText(v.XMax()));
  SetFieldText(eYmin, LocalFloatText(v.YMin()));
  SetFieldText(eYmax, LocalFloatText(v.YMax()));
}

void TVis2D_ViewSettingsFrm::UpdateDrawable() {
  if (!FInitialized) return;
  // Every field is read before anything is written.
  const double x0 = ReadFloat(eXmin), x1 = ReadFloat(eXmax), y0 = ReadFloat(eYmin), y1 = ReadFloat(eYmax);
  Edited<TView2D>().Set(x0, x1, y0, y1, false);
  TDrawableOptionsFrm::UpdateDrawable();
}

void TVis2D_ViewSettingsFrm::Move(int32_t ATenthsX, int32_t ATenthsY) {
  TView2D& v = Edited<TView2D>();
  if (TDiagramHost* ctl = v.Control()) ctl->Translate(ATenthsX * v.XSpan() / 10, ATenthsY * v.YSpan() / 10);
  Initialize();
}

void TVis2D_ViewSettingsFrm::FocusChanged(QWidget* ANow) {
  bool inEditor = false;
  for (TFrameEdit* e : {eXmin, eXmax, eYmax, eYmin})
    if (ANow && (ANow == e || e->isAncestorOf(ANow))) inEditor = true;
  if (btnApply->Default() != inEditor) btnApply->SetDefault(inEditor);
}
