// The plain drawable's and the geometric object's frames: style (tag 10) and transformation (tag 20) rows in one
// grid, so that hiding one group lets the other take its place; the card "Simple" or "Manual" says which
// transformation the object uses.
#include "GeoObjSettingsFrm3D.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QSignalBlocker>
#include <QStackedWidget>

#include "ColorContainer.h"
#include "FrameFields.h"
#include "GeometricObject3D.h"
#include "QtText.h"
#include "ScatterPlots.h"
#include "ScrollBoxEx.h"
#include "VectorField3D.h"

namespace {

// Fills the controls of the settings frames from the edited drawable and writes them back. The
// constructors lay out the rows, Initialize copies the drawable into the fields, and
// UpdateDrawable parses the fields into the drawable once FInitialized is set. The size frames
// wrap both steps of the geometric object's frame and reuse its line-width field. Customize trims
// a frame by tags put on the widgets at construction; the flags it keeps also stop a hidden group
// from being loaded or applied.
constexpr const char* TagProperty = "qbTag";
// A widget without the property reads as 0 in Customize, so it matches neither group and stays
// visible.
constexpr int StyleTag = 10, TransformTag = 20;

// Returns its argument so that tagging can sit inside a layout call. Customize looks only at the
// direct children of the content, so the tag belongs on the outermost widget of a cell.
QWidget* Tagged(QWidget* AWidget, int ATag) {
  AWidget->setProperty(TagProperty, ATag);
  return AWidget;
}

// A field with a unit label after it.
QWidget* WithUnit(QWidget* AParent, QWidget* AField, QLabel*& AUnit, StringView AText) {
  auto* row = new QWidget(AParent);
  auto* h = new QHBoxLayout(row);
  h->setContentsMargins(0, 0, 0, 0);
  // The field moves from the content into the row, so hiding the row hides field and unit
  // together.
  AField->setParent(row);
  h->addWidget(AField, 1);
  AUnit = new QLabel(QStr(AText), row);
  // The width stays reserved when a size frame clears the text, so the field does not change its
  // width.
  AUnit->setMinimumWidth(24);
  h->addWidget(AUnit);
  return row;
}

TFrameEdit* SmallField(QWidget* AParent, const char* AName) {
  return NewField3D(AParent, AName, 80);
}

}  // namespace

zglv ReadVector(TFrameEdit* AX, TFrameEdit* AY, TFrameEdit* AZ) {
  // Declarators are evaluated from left to right, so a bad X raises before Y is looked at, and no
  // partly read vector is returned.
  const float x = float(ReadFloat(AX)), y = float(ReadFloat(AY)), z = float(ReadFloat(AZ));
  return {x, y, z};
}

void ShowVector(const zglv& AV, TFrameEdit* AX, TFrameEdit* AY, TFrameEdit* AZ) {
  SetFieldText(AX, LocalSingleText(AV.x));
  SetFieldText(AY, LocalSingleText(AV.y));
  SetFieldText(AZ, LocalSingleText(AV.z));
}

QWidget* FieldRow(QWidget* AParent, std::initializer_list<QWidget*> AFields, StringView AUnit) {
  auto* row = new QWidget(AParent);
  auto* h = new QHBoxLayout(row);
  h->setContentsMargins(0, 0, 0, 0);
  for (QWidget* f : AFields) {
    f->setParent(row);
    // Equal stretch shares the width evenly among the fields; the unit label takes only what it
    // needs.
    h->addWidget(f, 1);
  }
  if (!AUnit.empty()) h->addWidget(new QLabel(QStr(AUnit), row));
  return row;
}

// --- The plain drawable ---

TVis3D_DrawableSettingsFrm::TVis3D_DrawableSettingsFrm(QWidget* AOwner, TDrawable3D* ADrawable)
    : TDrawableOptionsFrm3D(AOwner, ADrawable) {
  setWindowTitle(QStr(u"Object Settings"));
  QGridLayout* g = BuildFieldFrame();
  QWidget* p = g->parentWidget();
  AddCaption(g, u"Style");
  QLabel* unit = nullptr;
  eLineWidth = NewField3D(p, "eLineWidth");
  // The buddy is the edit field itself, because the widget in the grid is only the container
  // around field and unit.
  AddRow(g, u"&Lines:", WithUnit(p, eLineWidth, unit, u"px"))->setBuddy(eLineWidth);
}

void TVis3D_DrawableSettingsFrm::Initialize() {
  TDrawableOptionsFrm3D::Initialize();
  SetFieldText(eLineWidth, LocalSingleText(Drawable()->LineWidth()));
}

void TVis3D_DrawableSettingsFrm::UpdateDrawable() {
  // Before that the fields do not hold the drawable's values yet, and applying them would
  // overwrite it.
  if (!FInitialized) return;
  Drawable()->SetLineWidth(float(ReadFloat(eLineWidth)));
  TDrawableOptionsFrm3D::UpdateDrawable();
}

// --- The geometric object ---

TVis3D_GeoObjSettingsFrm::TVis3D_GeoObjSettingsFrm(QWidget* AOwner, TDrawable3D* ADrawable)
    : TDrawableOptionsFrm3D(AOwner, ADrawable) {
  setWindowTitle(QStr(u"Object Settings"));
  QGridLayout* g = BuildFieldFrame();
  QWidget* p = g->parentWidget();

  lblStyle = Named(AddCaption(g, u"Style"), "lblStyle");
  Tagged(lblStyle, StyleTag);
  ccColor = Named(NewColorField(p), "ccColor");
  lblColor = Named(AddRow(g, u"&Colour:", Tagged(ccColor, StyleTag)), "lblColor");
  Tagged(lblColor, StyleTag);
  eLineWidth = NewField3D(p, "eLineWidth");
  // The tag goes on the container, which is the direct child of the content; the field inside
  // needs none.
  QWidget* lineRow = Tagged(WithUnit(p, eLineWidth, lblLineWidthUnit, u"px"), StyleTag);
  Named(lblLineWidthUnit, "lblLineWidthUnit");
  lblLineWidth = Named(AddRow(g, u"&Lines:", lineRow), "lblLineWidth");
  lblLineWidth->setBuddy(eLineWidth);
  Tagged(lblLineWidth, StyleTag);

  // The group's heading and the choice of card share a row.
  const int row = g->rowCount();
  lblTransformation = Named(new QLabel(QStr(u"Transformation"), p), "lblTransformation");
  QFont bold = lblTransformation->font();
  bold.setBold(true);
  lblTransformation->setFont(bold);
  lblTransformation->setContentsMargins(0, 8, 0, 0);
  cbTransKind = Named(new QComboBox(p), "cbTransKind");
  // The item order is the card order: index 0 is cardSimple, index 1 cardManual. The index is
  // passed straight to cTrans.
  cbTransKind->addItems({QStr(u"Simple"), QStr(u"Advanced")});
  g->addWidget(Tagged(lblTransformation, TransformTag), row, 0);
  g->addWidget(Tagged(cbTransKind, TransformTag), row, 1, Qt::AlignLeft | Qt::AlignBottom);

  cTrans = Named(new QStackedWidget(p), "cTrans");
  AddWide(g, Tagged(cTrans, TransformTag));
  // Created without a parent; cTrans takes ownership when the card is added.
  auto* simple = Named(new QWidget, "cardSimple");
  auto* s = new QGridLayout(simple);
  s->setContentsMargins(0, 0, 0, 0);
  // Adds one labelled row of three fields and stores them through the references. The base name
  // gets the axis as a suffix: "ePos" gives ePosX, ePosY and ePosZ.
  const auto tripleRow = [&](int ARow, StringView ALabel, TFrameEdit*& AX, TFrameEdit*& AY, TFrameEdit*& AZ,
                             const char* AName) {
    const std::string base(AName);
    AX = SmallField(simple, (base + "X").c_str());
    AY = SmallField(simple, (base + "Y").c_str());
    AZ = SmallField(simple, (base + "Z").c_str());
    auto* label = new QLabel(QStr(ALabel), simple);
    label->setBuddy(AX);
    s->addWidget(label, ARow, 0);
    s->addWidget(AX, ARow, 1);
    s->addWidget(AY, ARow, 2);
    s->addWidget(AZ, ARow, 3);
  };
  tripleRow(0, u"&Position:", ePosX, ePosY, ePosZ, "ePos");
  tripleRow(1, u"&Direction:", eDirX, eDirY, eDirZ, "eDir");
  tripleRow(2, u"&Scale:", eScaleX, eScaleY, eScaleZ, "eScale");
  eRot = SmallField(simple, "eRot");
  auto* rotLabel = new QLabel(QStr(u"&Rotation:"), simple);
  rotLabel->setBuddy(eRot);
  s->addWidget(rotLabel, 3, 0);
  s->addWidget(eRot, 3, 1);
  // The empty row below the last one takes surplus height, so the fields stay together at the top
  // of the card.
  s->setRowStretch(4, 1);
  cTrans->addWidget(simple);

  auto* manual = Named(new QWidget, "cardManual");
  auto* mg = new QGridLayout(manual);
  mg->setContentsMargins(0, 0, 0, 0);
  auto* matrixLabel = new QLabel(QStr(u"&Matrix:"), manual);
  mg->addWidget(matrixLabel, 0, 0, Qt::AlignTop);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) {
      // The names count from 1 while the indices count from 0: m[0][3] is "m14". Grid column 0
      // holds the label, hence c + 1 below.
      const std::string name = "m" + std::to_string(r + 1) + std::to_string(c + 1);
      m[r][c] = SmallField(manual, name.c_str());
      mg->addWidget(m[r][c], r, c + 1);
    }
  matrixLabel->setBuddy(m[0][0]);
  mg->setRowStretch(4, 1);
  cTrans->addWidget(manual);

  pmSimple = new QMenu(simple);
  miUseAsAdvanced = Named(pmSimple->addAction(QStr(u"Use as advanced matrix")), "miUseAsAdvanced");
  miUseAsAdvanced->setStatusTip(
      QStr(u"Changes the advanced matrix to reflect the transformation given by the current simple settings."));
  simple->setContextMenuPolicy(Qt::CustomContextMenu);
  // The point arrives in the card's own coordinates, while popup expects global ones.
  connect(simple, &QWidget::customContextMenuRequested, this,
          [this, simple](const QPoint& APoint) { pmSimple->popup(simple->mapToGlobal(APoint)); });
  connect(miUseAsAdvanced, &QAction::triggered, this, [this] { UseAsAdvancedMatrix(); });

  ccColor->OnChange = [this] { UpdateDrawable(); };
  // Connected after addItems, so the combo box's first change of index, from -1 to 0, does not
  // reach the handler.
  connect(cbTransKind, &QComboBox::currentIndexChanged, this, [this](int AIndex) {
    // The card must change first, because UpdateDrawable decides by cTrans which transformation to
    // apply.
    cTrans->setCurrentIndex(AIndex);
    UpdateDrawable();
  });
}

void TVis3D_GeoObjSettingsFrm::Initialize() {
  TDrawableOptionsFrm3D::Initialize();
  auto& o = Edited<TGeometricObject3D>();
  if (!FNoStyle) {
    const bool applies = !o.ColorNotApplicable();
    lblColor->setEnabled(applies);
    ccColor->setEnabled(applies);
    if (applies) ccColor->SetColor(o.Color());
    // The picture shows at most three decimals and drops trailing zeros: 2 appears as "2", 1.25
    // with both decimals.
    SetFieldText(eLineWidth, LocalPictureText(o.LineWidth(), u"0.###"));
  }
  if (!FNoTransforms) {
    ShowVector(o.Position(), ePosX, ePosY, ePosZ);
    ShowVector(o.Direction(), eDirX, eDirY, eDirZ);
    ShowVector(o.Scale(), eScaleX, eScaleY, eScaleZ);
    SetFieldText(eRot, LocalSingleText(o.Rotation()));
    // Both cards are filled whichever is in use, because switching cards applies the fields of the
    // newly shown one at once.
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 4; ++c) SetFieldText(m[r][c], LocalSingleText(o.ManualMatrix().m(r, c)));
    const int card = o.UseManualMatrix() ? 1 : 0;
    // Set directly, since the blocked combo box below will not run the handler that normally
    // switches the card.
    cTrans->setCurrentIndex(card);
    // Showing the card applies nothing; the blocker lets the signal through again even when this raises.
    const QSignalBlocker quiet(cbTransKind);
    cbTransKind->setCurrentIndex(card);
  }
}

void TVis3D_GeoObjSettingsFrm::UpdateDrawable() {
  if (!FInitialized) return;
  auto& o = Edited<TGeometricObject3D>();
  if (!FNoStyle) {
    o.SetColor(ccColor->Color());
    o.SetLineWidth(float(ReadFloat(eLineWidth)));
  }
  if (!FNoTransforms) {
    // Only the visible card is applied; pending edits on the other one are not read. On the simple
    // card each value is set as soon as it is read, so a direction that does not parse leaves the
    // new position in place and scale and rotation as they were.
    if (cTrans->currentIndex() == 0) {
      o.SetUseManualMatrix(false);
      o.SetPosition(ReadVector(ePosX, ePosY, ePosZ));
      o.SetDirection(ReadVector(eDirX, eDirY, eDirZ));
      o.SetScale(ReadVector(eScaleX, eScaleY, eScaleZ));
      o.SetRotation(float(ReadFloat(eRot)));
    } else {
      // All sixteen entries are parsed before the object is touched, so a bad one leaves its
      // matrix and mode unchanged. The mode is switched on last, when the new matrix is already
      // there.
      zglm4 matrix;
      for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) matrix.m(r, c) = float(ReadFloat(m[r][c]));
      o.SetManualMatrix(matrix);
      o.SetUseManualMatrix(true);
    }
  }
  TDrawableOptionsFrm3D::UpdateDrawable();
}

void TVis3D_GeoObjSettingsFrm::UseAsAdvancedMatrix() {
  if (!FInitialized) return;
  // SetManualMatrix without an argument works from the object and not from the fields, so the
  // edits have to reach the object first.
  UpdateDrawable();
  Edited<TGeometricObject3D>().SetManualMatrix();
  // Brings the new matrix into the m fields. With the old texts left there, switching to the
  // advanced card would write the old matrix back.
  Initialize();
}

void TVis3D_GeoObjSettingsFrm::Customize(bool AStyle, bool ATransforms, bool AChrome) {
  if (FCustomized) return;
  FCustomized = true;
  FNoStyle = !AStyle;
  FNoTransforms = !ATransforms;
  FNoChrome = !AChrome;
  QWidget* content = ScrollBox()->widget();
  for (QObject* child : content->children()) {
    auto* w = qobject_cast<QWidget*>(child);
    // The children include objects that are not widgets, such as the layout.
    if (!w) continue;
    const int tag = w->property(TagProperty).toInt();
    if ((FNoStyle && tag == StyleTag) || (FNoTransforms && tag == TransformTag)) w->hide();
  }
  // Without the style group the transformation heading is the first row: no space above it.
  if (FNoStyle) lblTransformation->setContentsMargins(0, 0, 0, 0);
  // With chrome kept, only the groups are trimmed; margins, scroll bars and size policy stay as
  // they are.
  if (AChrome) return;
  delete FApply;
  FApply = nullptr;
  FrameLayout()->setContentsMargins(0, 0, 0, 0);
  // The content at the corner with 8 pixels to its right and below; the frame as large as the content.
  content->layout()->setContentsMargins(0, 0, 8, 8);
  // The frame is sized to show the whole content, so there is nothing to scroll.
  ScrollBox()->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  ScrollBox()->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  content->layout()->setSizeConstraint(QLayout::SetMinimumSize);
  FFitsContent = true;
  // Measured after the hiding and the new margins, since the layout's hint counts both and leaves
  // out hidden widgets.
  ScrollBox()->setMinimumSize(content->sizeHint());
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

// --- Point sets and vector fields ---

template <class T>
void TVis3D_SizedObjectSettingsFrm<T>::Initialize() {
  // Must run first: it puts the line width into the same field, which the size then replaces.
  TVis3D_GeoObjSettingsFrm::Initialize();
  lblLineWidth->setText(QStr(u"&Size:"));
  lblLineWidthUnit->clear();
  SetFieldText(eLineWidth, LocalPictureText(this->template Edited<T>().Size(), u"0.###"));
}

template <class T>
void TVis3D_SizedObjectSettingsFrm<T>::UpdateDrawable() {
  if (!FInitialized) return;
  // The inherited update reads the same field again as the line width, so an entry of 3 sets both
  // size and line width to 3.
  this->template Edited<T>().SetSize(float(ReadFloat(eLineWidth)));
  TVis3D_GeoObjSettingsFrm::UpdateDrawable();
}

// The template's members are defined only in this source, so another T needs its own instantiation
// here to link.
template class TVis3D_SizedObjectSettingsFrm<TScatterPlot>;
template class TVis3D_SizedObjectSettingsFrm<zgl::TVectorField>;

TVis3D_GeoObjSettingsFrm* EmbedGeoObjFrame(TDrawableOptionsFrm3D* AOwner, TDrawable3D* ADrawable, QWidget* APanel,
                                           const char* AName, bool AStyle, bool ATransforms, bool AChrome) {
  auto* frame = Named(TDrawableOptionsFrm3D::Create<TVis3D_GeoObjSettingsFrm>(AOwner, ADrawable), AName);
  // Trimmed before embedding, so the panel receives the frame at its final size.
  frame->Customize(AStyle, ATransforms, AChrome);
  TDrawableOptionsFrm3D::Embed(frame, APanel);
  return frame;
}
