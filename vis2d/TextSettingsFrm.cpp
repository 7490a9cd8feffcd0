// The text frame writes the text page first, then the position page; the anchors are two 3 × 3 button grids.
#include "TextSettingsFrm.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>

#include "ElementSettingsFrm.h"
#include "FrameFields.h"
#include "FrameFonts.h"
#include "QtText.h"
#include "Text.h"

namespace {

// Edits a TText on three pages: text and font, position and size, and an embedded style frame. The
// constructor builds and connects the controls, Initialize() fills them from the object, and
// UpdateDrawable() writes them all back together. Text, font, check boxes, anchors and radio
// buttons trigger that write at once; the position and size fields get no handler here, so their
// contents go along with the next write. An anchor is held only as the pressed button of its grid,
// whose index doubles as the TAnchorPoint value.
constexpr const char16_t* kAnchorGlyphs[9] = {u"┏", u"━", u"┓", u"┃", u"▪", u"┃", u"┗", u"━", u"┛"};

// A 3 × 3 grid of anchor buttons on a new widget.
QWidget* AnchorGrid(QWidget* AParent, std::array<TFrameButton*, 9>& AButtons) {
  auto* box = new QWidget(AParent);
  auto* grid = new QGridLayout(box);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setSpacing(1);
  for (int i = 0; i < 9; ++i) {
    auto* b = new TFrameButton(box, kAnchorGlyphs[i]);
    b->setFixedSize(26, 26);
    // Filled row by row: button 5 sits in row 1, column 2. Changing this order changes the anchor
    // a button stands for, because PressedAnchor casts the index.
    grid->addWidget(b, i / 3, i % 3);
    AButtons[static_cast<size_t>(i)] = b;
  }
  return box;
}

}  // namespace

TVis2D_TextSettingsFrm::TVis2D_TextSettingsFrm(QWidget* AOwner, TDrawable* ADrawable)
    : TDrawableOptionsFrm(AOwner, ADrawable) {
  setWindowTitle(QStr(u"Text Settings"));
  TText& text = Edited<TText>();
  QWidget* textPage = AddPage(u"&Text");
  QWidget* positionPage = AddPage(u"&Position");
  QWidget* stylePage = AddPage(u"&Style");

  QGridLayout* t = BuildFieldFrame(false, false, textPage);
  eText = NewEditField(t->parentWidget());
  AddRow(t, u"T&ext:", eText);
  pnFont = new TFontField(t->parentWidget());
  AddRow(t, u"&Font:", pnFont);
  cbZoomable = NewCheck(t->parentWidget(), u"&Zoomable");
  AddWide(t, cbZoomable);
  cbFramed = NewCheck(t->parentWidget(), u"&Fr&amed");
  AddWide(t, cbFramed);

  QGridLayout* g = BuildFieldFrame(false, true, positionPage);
  QWidget* p = g->parentWidget();
  auto* position = new QWidget(p);
  auto* row = new QHBoxLayout(position);
  row->setContentsMargins(0, 0, 0, 0);
  eAnchorX = NewEditField(position);
  eAnchorY = NewEditField(position);
  row->addWidget(eAnchorX);
  row->addWidget(eAnchorY);
  // The row's widget is a mere container for two edits, so the label's shortcut is pointed at the
  // X edit.
  AddRow(g, u"P&osition:", position)->setBuddy(eAnchorX);
  AddRow(g, u"&Box:", AnchorGrid(p, BoxAnchors));
  rbAutoSize = new QRadioButton(QStr(u"&Auto-size box"), p);
  AddWide(g, rbAutoSize);
  rbFixedSize = new QRadioButton(QStr(u"&Fixed-size box"), p);
  AddWide(g, rbFixedSize);
  lbTextAnchor = AddRow(g, u"Te&xt:", AnchorGrid(p, TextAnchors));
  eWidth = NewEditField(p);
  lbWidth = AddRow(g, u"&Width:", eWidth);
  eHeight = NewEditField(p);
  lbHeight = AddRow(g, u"&Height:", eHeight);
  ePadding = NewEditField(p);
  lbPadding = AddRow(g, u"Pa&dding:", ePadding);
  // The unit pair is a group of its own, apart from the size pair.
  auto* units = new QWidget(p);
  auto* unitRow = new QHBoxLayout(units);
  unitRow->setContentsMargins(0, 0, 0, 0);
  rbPixels = new QRadioButton(QStr(u"P&ixels"), units);
  rbSpaceUnits = new QRadioButton(QStr(u"Space &units"), units);
  unitRow->addWidget(rbPixels);
  unitRow->addWidget(rbSpaceUnits);
  AddWide(g, units);

  // Create also fills the style frame, so it is already initialised when it is moved onto its
  // page.
  FStyle = Create<TVis2D_ElementSettingsFrm>(this, &text.Style());
  Embed(FStyle, stylePage);

  auto apply = [this] { UpdateDrawable(); };
  eText->OnChange = [this] { UpdateDrawable(); };
  pnFont->OnChange = apply;
  // toggled fires for setChecked() as well, so Initialize() sets this off too; the FInitialized
  // test in UpdateDrawable stops the write.
  connect(cbZoomable, &QCheckBox::toggled, this, apply);
  connect(cbFramed, &QCheckBox::toggled, this, apply);
  for (TFrameButton* b : BoxAnchors) b->OnClick = [this, b] { SetAnchor(BoxAnchors, b); };
  for (TFrameButton* b : TextAnchors) b->OnClick = [this, b] { SetAnchor(TextAnchors, b); };
  // clicked comes from the user's action and not from setChecked(), which is why Initialize() has
  // to call EnableSizeFields() itself.
  for (QRadioButton* r : {rbAutoSize, rbFixedSize})
    connect(r, &QRadioButton::clicked, this, [this] {
      EnableSizeFields();
      UpdateDrawable();
    });
  for (QRadioButton* r : {rbPixels, rbSpaceUnits}) connect(r, &QRadioButton::clicked, this, apply);
  SetPage(FPageButtons.front());
}

void TVis2D_TextSettingsFrm::SetAnchor(std::array<TFrameButton*, 9>& AGrid, TFrameButton* AButton) {
  // Releases the other eight buttons before the write, since UpdateDrawable reads the anchor back
  // from the pressed states.
  for (TFrameButton* b : AGrid) b->SetDown(b == AButton);
  UpdateDrawable();
}

TAnchorPoint TVis2D_TextSettingsFrm::PressedAnchor(const std::array<TFrameButton*, 9>& AGrid) {
  for (size_t i = 0; i < AGrid.size(); ++i)
    if (AGrid[i]->Down()) return static_cast<TAnchorPoint>(i);
  // With no button pressed the anchor falls back to the top left.
  return TAnchorPoint::apTopLeft;
}

void TVis2D_TextSettingsFrm::EnableSizeFields() {
  // Padding applies to the auto-sized box only; text anchor, width, height and their unit apply to
  // the fixed one only. Disabled fields keep their values, and UpdateDrawable still writes them.
  const bool fixed = rbFixedSize->isChecked();
  ePadding->setEnabled(!fixed);
  lbPadding->setEnabled(!fixed);
  for (TFrameButton* b : TextAnchors) b->setEnabled(fixed);
  for (QWidget* w : std::initializer_list<QWidget*>{lbTextAnchor, eWidth, lbWidth, eHeight, lbHeight, rbPixels,
                                                    rbSpaceUnits})
    w->setEnabled(fixed);
}

void TVis2D_TextSettingsFrm::Initialize() {
  TDrawableOptionsFrm::Initialize();
  TText& t = Edited<TText>();
  SetFieldText(eText, t.Text());
  pnFont->SetFont(ToQFont(t.Font()));
  cbZoomable->setChecked(t.ZoomText());
  cbFramed->setChecked(t.Boxed());
  SetFieldText(eAnchorX, LocalFloatText(t.Position().X));
  SetFieldText(eAnchorY, LocalFloatText(t.Position().Y));
  for (size_t i = 0; i < 9; ++i) {
    // The reverse of PressedAnchor: the button whose index equals the stored anchor goes down and
    // the rest come up, so each grid starts with a single choice.
    BoxAnchors[i]->SetDown(i == static_cast<size_t>(t.AnchorPoint()));
    TextAnchors[i]->SetDown(i == static_cast<size_t>(t.TextAnchorPoint()));
  }
  (t.UseRect() ? rbFixedSize : rbAutoSize)->setChecked(true);
  SetFieldText(eWidth, LocalFloatText(t.Width()));
  SetFieldText(eHeight, LocalFloatText(t.Height()));
  SetFieldText(ePadding, LocalIntText(t.Padding()));
  (t.ZoomRect() ? rbSpaceUnits : rbPixels)->setChecked(true);
  EnableSizeFields();
  // On the first fill the style frame already holds this style from the constructor. It is pointed
  // elsewhere only after the frame has been given another text.
  if (FStyle->Drawable() != &t.Style()) FStyle->Reassign(&t.Style());
}

void TVis2D_TextSettingsFrm::UpdateDrawable() {
  // Without this, the first control that Initialize() changes would write the others, still
  // unfilled, over the object.
  if (!FInitialized) return;
  TText& t = Edited<TText>();
  t.SetText(FieldText(eText));
  t.SetFont(WithQFont(t.Font(), pnFont->Font()));
  t.SetZoomText(cbZoomable->isChecked());
  t.SetBoxed(cbFramed->isChecked());
  // C++ leaves the order of evaluating function arguments open; the local makes sure X is read
  // before Y.
  const double x = ReadFloat(eAnchorX);
  t.SetPosition(TPointD(x, ReadFloat(eAnchorY)));
  t.SetAnchorPoint(PressedAnchor(BoxAnchors));
  t.SetTextAnchorPoint(PressedAnchor(TextAnchors));
  t.SetUseRect(rbFixedSize->isChecked());
  t.SetWidth(ReadFloat(eWidth));
  t.SetHeight(ReadFloat(eHeight));
  t.SetPadding(ReadInt(ePadding));
  t.SetZoomRect(rbSpaceUnits->isChecked());
  // Comes last because the base write-back ends in OnChange, whose listeners should find every
  // property already set.
  TDrawableOptionsFrm::UpdateDrawable();
}
