// The cell style dialog.
#include "TableStyleDialogWin.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>

#include "ColorContainer.h"
#include "FontCombobox.h"
#include "ModalDialog.h"
#include "QtText.h"

// Shows one set of cell attributes as rows of a value control and a Use box, and turns the rows
// back into attributes on OK. ExecuteStyleDialog hands the attributes in; Execute converts them to
// a dialog state, Load fills the controls, and after the modal run Read collects them for the
// conversion back. The rows, their Use boxes and the state's flags share one index, the sr
// constants, which holds all of this together.
void InstallDialogFontSubstitutes() {
  // A static's initialiser runs once, on the first call, so every dialog's constructor can call
  // this without adding the substitutes again.
  static const bool installed = [] {
    for (const char* name : {"Tahoma", "Segoe UI"}) QFont::insertSubstitution(name, "DejaVu Sans");
    return true;
  }();
  (void)installed;
}

namespace {
// Digits only and at most three of them as the user types; a longer loaded text is kept whole.
QLineEdit* DigitsEdit(QWidget* AParent, const QString& AText) {
  auto* e = new QLineEdit(AText, AParent);
  // The validator is a child of the edit and is freed with it.
  e->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]{0,3}"), e));
  return e;
}

QComboBox* List(QWidget* AParent, const QStringList& AItems, int AChosen) {
  auto* c = new QComboBox(AParent);
  c->addItems(AItems);
  c->setCurrentIndex(AChosen);
  return c;
}
}  // namespace

// The controls get their starting values before any handler is connected, so a new dialog opens
// with every Use box clear until Load or the user ticks one.
TTableStyleDialogFrm::TTableStyleDialogFrm(QWidget* AOwner) : QDialog(AOwner) {
  InstallDialogFontSubstitutes();
  setWindowTitle("Style");
  QFont f("Tahoma");
  f.setPixelSize(11);
  setFont(f);
  setFixedSize(421, 335);
  FPages = new QTabWidget(this);
  FPages->setGeometry(8, 8, 405, 289);
  // Tab indexes both the tab pages and the line counters that place the row on its page.
  struct TRow {
    int Tab;
    const char* Label;
    QWidget* Control;
    const char* UseName;
  };
  QWidget* tabs[4];
  const char* tabNames[4] = {"Background", "Border", "Text", "Alignment"};
  for (int i = 0; i < 4; ++i) {
    tabs[i] = new QWidget(FPages);
    FPages->addTab(tabs[i], tabNames[i]);
  }
  auto swatch = [](QWidget* AParent) {
    auto* c = new TColorContainer(AParent);
    c->SetInteractive(true);
    c->SetColor(0x000000);
    return c;
  };
  ccBackgroundColor = swatch(tabs[0]);
  ccBorderColor = swatch(tabs[1]);
  eBorderWidth = DigitsEdit(tabs[1], "1");
  cbTextFont = new TFontCombobox(tabs[2]);
  cbTextFont->LoadItems();
  eTextSize = DigitsEdit(tabs[2], "12");
  ccTextColor = swatch(tabs[2]);
  cbTextWeight = List(tabs[2], {"Normal", "Bold"}, 0);
  cbTextStyle = List(tabs[2], {"Normal", "Italic"}, 0);
  cbTextUnderline = List(tabs[2], {"No", "Yes"}, 0);
  cbTextStrikeThrough = List(tabs[2], {"No", "Yes"}, 0);
  cbAlignment = List(tabs[3], {"Left", "Centre", "Right"}, 0);
  // Index 1, so the list starts at Yes, unlike the other lists, which start at their first item.
  cbEllipsis = List(tabs[3], {"No", "Yes"}, 1);
  // The order must match the sr constants: FUse is filled by position here but read by those
  // constants in the handlers and in Load. The last entry also creates ePadding, so that member is
  // not set before this point.
  const TRow rows[kStyleRowCount] = {
      {0, "&Colour:", ccBackgroundColor, "cbBackgroundColor"}, {1, "&Colour:", ccBorderColor, "cbBorderColor"},
      {1, "&Width:", eBorderWidth, "cbBorderWidth"},           {2, "&Font:", cbTextFont, "cbUseTextFont"},
      {2, "&Size:", eTextSize, "cbTextSize"},                  {2, "&Colour:", ccTextColor, "cbUseTextColor"},
      {2, "&Weight:", cbTextWeight, "cbUseTextWeight"},        {2, "S&tyle:", cbTextStyle, "cbUseTextStyle"},
      {2, "&Underline:", cbTextUnderline, "cbUseTextUnderline"},
      {2, "Stri&ke-through:", cbTextStrikeThrough, "cbUseTextStrikeThrough"},
      {3, "&Alignment:", cbAlignment, "cbUseAlignment"},       {3, "&Ellipsis:", cbEllipsis, "cbUseEllipsis"},
      {3, "&Padding:", ePadding = DigitsEdit(tabs[3], "1"), "cbPadding"}};
  // In the same order as the rows above; a row inserted there needs its name at the same place
  // here.
  const char* controlNames[kStyleRowCount] = {"ccBackgroundColor", "ccBorderColor",  "eBorderWidth",
                                              "cbTextFont",        "eTextSize",      "ccTextColor",
                                              "cbTextWeight",      "cbTextStyle",    "cbTextUnderline",
                                              "cbTextStrikeThrough", "cbAlignment", "cbEllipsis",
                                              "ePadding"};
  int line[4] = {};
  for (int i = 0; i < kStyleRowCount; ++i) {
    const TRow& r = rows[i];
    // Each page counts its own lines, 32 pixels apart. The text colour is the third row of its
    // page, so its line is 2 and y is 21 + 64 = 85.
    const int y = 21 + 32 * line[r.Tab]++;
    auto* label = new QLabel(r.Label, tabs[r.Tab]);
    label->setGeometry(16, y + 3, 86, 17);
    // The buddy makes the label's shortcut letter move the focus to the row's control.
    label->setBuddy(r.Control);
    r.Control->setObjectName(controlNames[i]);
    r.Control->setGeometry(104, y, 161, 23);
    FUse[i] = new QCheckBox("Use", tabs[r.Tab]);
    FUse[i]->setObjectName(r.UseName);
    FUse[i]->setGeometry(280, y + 3, 97, 17);
    // Tab goes from a value to its own Use box, although the controls were all created before the
    // boxes.
    QWidget::setTabOrder(r.Control, FUse[i]);
  }
  // A handler only ever ticks its own box: the swatches and lists on the user's choice, the edits on every text.
  auto tick = [this](int ARow) { return [this, ARow] { FUse[ARow]->setChecked(true); }; };
  ccBackgroundColor->OnChange = tick(srBackgroundColor);
  ccBorderColor->OnChange = tick(srBorderColor);
  ccTextColor->OnChange = tick(srTextColor);
  // textChanged is sent for text set by code too, so filling an edit ticks its box just as typing
  // does.
  connect(eBorderWidth, &QLineEdit::textChanged, this, tick(srBorderWidth));
  connect(eTextSize, &QLineEdit::textChanged, this, tick(srFontSize));
  connect(ePadding, &QLineEdit::textChanged, this, tick(srPadding));
  connect(cbTextFont, &QComboBox::editTextChanged, this, tick(srFontFamily));
  // activated is sent only for a choice by the user, so Load can set a list's index without
  // ticking its box.
  connect(cbTextWeight, &QComboBox::activated, this, tick(srBold));
  connect(cbTextStyle, &QComboBox::activated, this, tick(srItalic));
  connect(cbTextUnderline, &QComboBox::activated, this, tick(srUnderline));
  connect(cbTextStrikeThrough, &QComboBox::activated, this, tick(srStrikeThrough));
  connect(cbAlignment, &QComboBox::activated, this, tick(srTextAlign));
  connect(cbEllipsis, &QComboBox::activated, this, tick(srNoEllipsis));

  auto* ok = new QPushButton("OK", this);
  ok->setObjectName("btnOk");
  ok->setGeometry(257, 303, 75, 25);
  ok->setDefault(true);
  auto* cancel = new QPushButton("Cancel", this);
  cancel->setObjectName("btnCancel");
  cancel->setGeometry(338, 303, 75, 25);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  QWidget::setTabOrder(FPages, ok);
  QWidget::setTabOrder(ok, cancel);
}

// Only ticks boxes and never clears one, and rows not in use keep the value they had. On a new
// dialog those are the constructor's starting values.
void TTableStyleDialogFrm::Load(const TStyleDialogState& S) {
  // Each box first, so that an edit's change while loading finds its box ticked already.
  for (int i = 0; i < kStyleRowCount; ++i)
    if (S.Use[i]) FUse[i]->setChecked(true);
  if (S.Use[srBackgroundColor]) ccBackgroundColor->SetColor(S.BackgroundColor);
  if (S.Use[srBorderColor]) ccBorderColor->SetColor(S.BorderColor);
  if (S.Use[srBorderWidth]) eBorderWidth->setText(QStr(S.BorderWidth));
  if (S.Use[srFontFamily]) cbTextFont->setEditText(QStr(S.FontFamily));
  if (S.Use[srFontSize]) eTextSize->setText(QStr(S.TextSize));
  if (S.Use[srTextColor]) ccTextColor->SetColor(S.TextColor);
  if (S.Use[srBold]) cbTextWeight->setCurrentIndex(S.Weight);
  if (S.Use[srItalic]) cbTextStyle->setCurrentIndex(S.Style);
  if (S.Use[srUnderline]) cbTextUnderline->setCurrentIndex(S.Underline);
  if (S.Use[srStrikeThrough]) cbTextStrikeThrough->setCurrentIndex(S.StrikeThrough);
  // Set whether or not the row is in use, so the list can show an alignment while its box stays
  // clear.
  cbAlignment->setCurrentIndex(S.Alignment);
  if (S.Use[srNoEllipsis]) cbEllipsis->setCurrentIndex(S.Ellipsis);
  if (S.Use[srPadding]) ePadding->setText(QStr(S.Padding));
}

// Collects the values of all rows, also of those not ticked; the Use flags go along to tell them
// apart. The edits are passed on as text and may be empty, and the lists as indexes, so the item
// order in the constructor carries meaning: Bold is 1, Right is 2.
TStyleDialogState TTableStyleDialogFrm::Read() const {
  TStyleDialogState s;
  for (int i = 0; i < kStyleRowCount; ++i) s.Use[i] = FUse[i]->isChecked();
  s.BackgroundColor = ccBackgroundColor->Color();
  s.BorderColor = ccBorderColor->Color();
  s.TextColor = ccTextColor->Color();
  s.BorderWidth = FromQStr(eBorderWidth->text());
  s.FontFamily = FromQStr(cbTextFont->currentText());
  s.TextSize = FromQStr(eTextSize->text());
  s.Padding = FromQStr(ePadding->text());
  s.Weight = cbTextWeight->currentIndex();
  s.Style = cbTextStyle->currentIndex();
  s.Underline = cbTextUnderline->currentIndex();
  s.StrikeThrough = cbTextStrikeThrough->currentIndex();
  s.Alignment = cbAlignment->currentIndex();
  s.Ellipsis = cbEllipsis->currentIndex();
  return s;
}

// FAttributes is both the input and the result, and it is replaced only after OK; a cancelled run
// answers false and leaves it as it was.
bool TTableStyleDialogFrm::Execute() {
  Load(LoadStyleDialog(FAttributes));
  FPages->setCurrentIndex(0);
  if (ShowModal(*this) != QDialog::Accepted) return false;
  FAttributes = WriteStyleDialog(Read());
  return true;
}

// AAttributes is written only after OK. An empty caption keeps the title Style.
bool ExecuteStyleDialog(QWidget* AOwner, const String& ACaption, TQBAttributes& AAttributes) {
  TTableStyleDialogFrm dialog(AOwner);
  if (!ACaption.empty()) dialog.setWindowTitle(QStr(ACaption));
  dialog.SetAttributes(AAttributes);
  const bool ok = dialog.Execute();
  // The dialog ends with this function, so the caller gets a clone of its attributes.
  if (ok) AAttributes = dialog.Attributes().Clone();
  return ok;
}
