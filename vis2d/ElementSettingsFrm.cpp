// Style fields enabled by the style's parts yet always written in full; the category frame adds label and value.
#include "ElementSettingsFrm.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>

#include "ColorContainer.h"
#include "ElementStyle.h"
#include "FrameFields.h"
#include "QtText.h"

// Provides the colour, opacity, border and displacement rows that the style frame and the category
// frame share. TStyleFields builds the rows and moves values between them and a style; the frames
// decide which style that is and when it is written. Colour changes run the given callback at
// once, while the numeric fields wait for the frame's next write.
TStyleFields::TStyleFields(QGridLayout* AGrid, const std::function<void()>& AApply) {
  QWidget* p = AGrid->parentWidget();
  AddCaption(AGrid, u"Fill");
  ccArea = NewColorField(p);
  lbArea = AddRow(AGrid, u"&Colour:", ccArea);
  auto* opacity = new QWidget(p);
  auto* row = new QHBoxLayout(opacity);
  row->setContentsMargins(0, 0, 0, 0);
  eOpacity = NewEditField(opacity);
  lbPercent = new QLabel(QStr(u"%"), opacity);
  row->addWidget(eOpacity, 1);
  row->addWidget(lbPercent);
  lbOpacity = AddRow(AGrid, u"&Opacity:", opacity);
  lbOpacity->setBuddy(eOpacity);
  AddCaption(AGrid, u"Border");
  ccBorder = NewColorField(p);
  lbBorder = AddRow(AGrid, u"Colo&ur:", ccBorder);
  eBorderWidth = NewEditField(p);
  lbBorderWidth = AddRow(AGrid, u"&Width:", eBorderWidth);
  eDisplacement = NewEditField(p);
  lbDisplacement = AddRow(AGrid, u"&Displacement:", eDisplacement);
  ccArea->OnChange = AApply;
  ccBorder->OnChange = AApply;
}

// Every value is shown, even for a part the style does not use; the parts decide only which rows
// are enabled. With AByParts false all rows are enabled.
void TStyleFields::Fill(const TElementStyle& AStyle, bool AByParts) {
  // Parts() is a bit set, so each test masks out the bit of one part.
  const auto has = [&](TElementStylePart APart) { return !AByParts || (AStyle.Parts() & ElementStylePart(APart)); };
  ccArea->SetColor(AStyle.Color());
  SetFieldText(eOpacity, LocalIntText(OpacityPercent(AStyle.Opacity())));
  ccBorder->SetColor(AStyle.BorderColor());
  SetFieldText(eBorderWidth, LocalIntText(AStyle.BorderWidth()));
  SetFieldText(eDisplacement, LocalFloatText(AStyle.Displacement()));
  const bool color = has(TElementStylePart::espColor), opacity = has(TElementStylePart::espOpacity),
             border = has(TElementStylePart::espBorderColor), width = has(TElementStylePart::espBorderWidth),
             displacement = has(TElementStylePart::espDisplacement);
  ccArea->setEnabled(color);
  lbArea->setEnabled(color);
  for (QWidget* w : std::initializer_list<QWidget*>{eOpacity, lbOpacity, lbPercent}) w->setEnabled(opacity);
  ccBorder->setEnabled(border);
  lbBorder->setEnabled(border);
  eBorderWidth->setEnabled(width);
  lbBorderWidth->setEnabled(width);
  eDisplacement->setEnabled(displacement);
  lbDisplacement->setEnabled(displacement);
}

// Disabled fields are written too. They still hold what Fill put there, so the style gets its own
// values back, the opacity by way of its percentage.
void TStyleFields::Write(TElementStyle& AStyle) const {
  AStyle.SetColor(ccArea->Color());
  AStyle.SetOpacity(OpacityFromPercent(ReadFloat(eOpacity)));
  AStyle.SetBorderColor(ccBorder->Color());
  AStyle.SetBorderWidth(ReadInt(eBorderWidth));
  AStyle.SetDisplacement(ReadFloat(eDisplacement));
}

// The rows are built in the initializer list, which works because the base class is complete by
// then. The callback only captures the frame and runs later, on a change.
TVis2D_ElementSettingsFrm::TVis2D_ElementSettingsFrm(QWidget* AOwner, TDrawable* ADrawable)
    : TDrawableOptionsFrm(AOwner, ADrawable), Fields(BuildFieldFrame(true), [this] { UpdateDrawable(); }) {
  setWindowTitle(QStr(u"Style"));
}

void TVis2D_ElementSettingsFrm::Initialize() {
  TDrawableOptionsFrm::Initialize();
  TDrawable* d = Drawable();
  // A drawable that is not a style but owns one is replaced by that style as the edited object.
  // SetDrawable only switches the object, which suffices because the fields are filled just below.
  // Without a style of its own, the drawable fails the cast in Edited.
  if (d && !dynamic_cast<TElementStyle*>(d))
    if (TElementStyle* own = d->StyleObject()) SetDrawable(own);
  TElementStyle& style = Edited<TElementStyle>();
  NameLabel()->setText(QStr(style.Name()));
  Fields.Fill(style, true);
}

void TVis2D_ElementSettingsFrm::UpdateDrawable() {
  if (!FInitialized) return;
  Fields.Write(Edited<TElementStyle>());
  TDrawableOptionsFrm::UpdateDrawable();
}

TVis2D_CategorySettingsFrm::TVis2D_CategorySettingsFrm(QWidget* AOwner, TDrawable* ADrawable)
    : TDrawableOptionsFrm(AOwner, ADrawable) {
  setWindowTitle(QStr(u"Category Settings"));
  QGridLayout* g = BuildFieldFrame(false);
  eLabel = NewEditField(g->parentWidget());
  AddRow(g, u"&Label:", eLabel);
  eValue = NewEditField(g->parentWidget());
  AddRow(g, u"&Value:", eValue);
  // Created after the label and value rows so that the style rows follow them in the grid.
  Fields = std::make_unique<TStyleFields>(g, [this] { UpdateDrawable(); });
  // The label is applied while it is edited, but the value has no handler and waits for the next
  // write.
  eLabel->OnChange = [this] { UpdateDrawable(); };
}

void TVis2D_CategorySettingsFrm::Initialize() {
  TDrawableOptionsFrm::Initialize();
  TCategoryElement& c = Edited<TCategoryElement>();
  SetFieldText(eLabel, c.Label());
  SetFieldText(eValue, LocalFloatText(c.Value()));
  // Passing false leaves all style rows enabled, whatever parts the category's style reports.
  Fields->Fill(c.Style(), false);
}

void TVis2D_CategorySettingsFrm::UpdateDrawable() {
  if (!FInitialized) return;
  TCategoryElement& c = Edited<TCategoryElement>();
  c.SetLabel(FieldText(eLabel));
  c.SetValue(ReadFloat(eValue));
  // Writes into the category's own style through the reference, before the base is told of the
  // update.
  Fields->Write(c.Style());
  TDrawableOptionsFrm::UpdateDrawable();
}
