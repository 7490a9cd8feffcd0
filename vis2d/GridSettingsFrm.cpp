// The grid line frame writes visibility first and the colour last; the families frame switches between them.
#include "GridSettingsFrm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "ColorContainer.h"
#include "FrameFields.h"
#include "GridLines.h"
#include "QtText.h"

// Edits grid line families: one frame shows a single family's fields, the other picks a family
// from a list and hosts that frame for it. Initialize copies the family into the controls, and
// UpdateDrawable copies them back. Check boxes and the colour call UpdateDrawable directly, while
// typed text is picked up whenever it next runs. In the hosting frame a choice leads to
// ShowFamily, which creates the inner frame or points it at another family.
TVis2D_GridSettingsFrm::TVis2D_GridSettingsFrm(QWidget* AOwner, TDrawable* ADrawable)
    : TDrawableOptionsFrm(AOwner, ADrawable) {
  setWindowTitle(QStr(u"Grid Settings"));
  QGridLayout* g = BuildFieldFrame(true);
  QWidget* p = g->parentWidget();
  cbVisible = NewCheck(p, u"&Visible");
  AddWide(g, cbVisible);
  ccGrid = NewColorField(p);
  AddRow(g, u"&Colour:", ccGrid);
  AddCaption(g, u"Range");
  cbRangeUnlimited = NewCheck(p, u"&Unlimited");
  AddWide(g, cbRangeUnlimited);
  eRangeFrom = NewEditField(p);
  lbRangeFrom = AddRow(g, u"&From:", eRangeFrom);
  eRangeTo = NewEditField(p);
  lbRangeTo = AddRow(g, u"&To:", eRangeTo);
  eDistance = NewEditField(p);
  AddRow(g, u"&Distance:", eDistance);
  AddCaption(g, u"Lines");
  cbLinesUnlimited = NewCheck(p, u"U&nlimited");
  AddWide(g, cbLinesUnlimited);
  eLinesBegin = NewEditField(p);
  lbLinesBegin = AddRow(g, u"F&rom:", eLinesBegin);
  eLinesEnd = NewEditField(p);
  lbLinesEnd = AddRow(g, u"T&o:", eLinesEnd);
  eWidth = NewEditField(p);
  AddRow(g, u"&Width:", eWidth);

  connect(cbVisible, &QCheckBox::toggled, this, [this] { UpdateDrawable(); });
  for (QCheckBox* c : {cbRangeUnlimited, cbLinesUnlimited})
    connect(c, &QCheckBox::toggled, this, [this] {
      // Enabling comes first because UpdateDrawable can throw on unreadable text, and the fields
      // must match the check box even then.
      EnableRanges();
      UpdateDrawable();
    });
  ccGrid->OnChange = [this] { UpdateDrawable(); };
}

void TVis2D_GridSettingsFrm::EnableRanges() {
  const bool range = !cbRangeUnlimited->isChecked(), lines = !cbLinesUnlimited->isChecked();
  for (QWidget* w : std::initializer_list<QWidget*>{eRangeFrom, eRangeTo, lbRangeFrom, lbRangeTo})
    w->setEnabled(range);
  for (QWidget* w : std::initializer_list<QWidget*>{eLinesBegin, eLinesEnd, lbLinesBegin, lbLinesEnd})
    w->setEnabled(lines);
}

void TVis2D_GridSettingsFrm::Initialize() {
  TDrawableOptionsFrm::Initialize();
  TGridLineFamily& f = Edited<TGridLineFamily>();
  NameLabel()->setText(QStr(f.Name()));
  cbVisible->setChecked(f.Visible());
  cbRangeUnlimited->setChecked(!f.Limited());
  SetFieldText(eRangeFrom, LocalFloatText(f.AxMin()));
  SetFieldText(eRangeTo, LocalFloatText(f.AxMax()));
  SetFieldText(eDistance, LocalFloatText(f.Distance()));
  cbLinesUnlimited->setChecked(!f.LineLimited());
  SetFieldText(eLinesBegin, LocalFloatText(f.LineBegin()));
  SetFieldText(eLinesEnd, LocalFloatText(f.LineEnd()));
  SetFieldText(eWidth, LocalIntText(f.Width()));
  ccGrid->SetColor(f.Color());
  // Needed although the check boxes have handlers: setChecked emits toggled only when the state
  // changes, so an unchanged box would leave the fields' enabling untouched.
  EnableRanges();
}

void TVis2D_GridSettingsFrm::UpdateDrawable() {
  // Filling the check boxes in Initialize can fire toggled and lead here. While FInitialized is
  // false, the half-filled fields must not be written back.
  if (!FInitialized) return;
  TGridLineFamily& f = Edited<TGridLineFamily>();
  f.SetVisible(cbVisible->isChecked());
  // Unlimited is written as the pair 0, 0. The two edits are not read in that case, so unreadable
  // text in them does not matter.
  if (cbRangeUnlimited->isChecked()) {
    f.SetAxMin(0);
    f.SetAxMax(0);
  } else {
    f.SetAxMin(ReadFloat(eRangeFrom));
    f.SetAxMax(ReadFloat(eRangeTo));
  }
  // The reads throw on bad text: values above are then already in the family, while those below
  // and the base call are skipped.
  f.SetDistance(ReadFloat(eDistance));
  if (cbLinesUnlimited->isChecked()) {
    f.SetLineBegin(0);
    f.SetLineEnd(0);
  } else {
    f.SetLineBegin(ReadFloat(eLinesBegin));
    f.SetLineEnd(ReadFloat(eLinesEnd));
  }
  f.SetWidth(ReadInt(eWidth));
  f.SetColor(ccGrid->Color());
  TDrawableOptionsFrm::UpdateDrawable();
}

TVis2D_GridFamiliesSettingsFrm::TVis2D_GridFamiliesSettingsFrm(QWidget* AOwner, TDrawable* ADrawable)
    : TDrawableOptionsFrm(AOwner, ADrawable) {
  setWindowTitle(QStr(u"Grid Lines"));
  cbFamily = new QComboBox(this);
  layout()->addWidget(cbFamily);
  FClient = new QWidget(this);
  auto* client = new QVBoxLayout(FClient);
  client->setContentsMargins(0, 0, 0, 0);
  static_cast<QVBoxLayout*>(layout())->addWidget(FClient, 1);
  connect(cbFamily, &QComboBox::currentIndexChanged, this, [this](int AIndex) { ShowFamily(AIndex); });
}

void TVis2D_GridFamiliesSettingsFrm::Initialize() {
  TDrawableOptionsFrm::Initialize();
  TGridLineFamilies& g = Edited<TGridLineFamilies>();
  // The order here is the order of the list's items, and ShowFamily uses the list's index directly
  // in this vector. The pointers refer to families inside the edited object, so they are collected
  // anew on each Initialize.
  FFamilies = {&g.HorizontalPrimary(), &g.HorizontalSecondary(), &g.VerticalPrimary(), &g.VerticalSecondary(),
               &g.RadialPrimary(),     &g.RadialSecondary(),     &g.Circular()};
  // Adding the first item to an empty combo box makes it current and emits currentIndexChanged.
  // Blocking that keeps ShowFamily from running during the refill, which is why it is called
  // explicitly at the end.
  const QSignalBlocker quiet(cbFamily);
  cbFamily->clear();
  for (TGridLineFamily* f : FFamilies) cbFamily->addItem(QStr(f->Name()));
  cbFamily->setCurrentIndex(0);
  ShowFamily(0);
}

void TVis2D_GridFamiliesSettingsFrm::ShowFamily(int AIndex) {
  // A combo box without a current item reports -1.
  if (AIndex < 0 || AIndex >= static_cast<int>(FFamilies.size())) return;
  TGridLineFamily* family = FFamilies[static_cast<size_t>(AIndex)];
  // The inner frame is created on first use with the class the family names. If creation gives
  // null, Frm stays null and the next choice tries again.
  if (!Frm) {
    Frm = CreateByClassName(family->OptionsFormClass(), this, family);
    if (Frm) Embed(Frm, FClient);
  } else if (Frm->Drawable() != family) {
    Frm->Reassign(family);
  }
}
