// TRulerPropertiesFrm: the fixed layout of the ruler dialog and its handlers.
#include "RulerPropertiesWin.h"

#include <QFontDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QShowEvent>
#include <QTabWidget>

#include <cmath>

#include "ColorBox.h"
#include "ModalDialog.h"

TStaticText::TStaticText(const QString& AText, QWidget* AParent) : QLabel(AText, AParent) {
  setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  setWordWrap(false);
}

TRulerPropertiesFrm::TRulerPropertiesFrm(QWidget* AOwner) : QDialog(AOwner) {
  setWindowTitle(QStringLiteral("Ruler Properties"));
  QFont font(QStringLiteral("Segoe UI"));
  // The size is in pixels, like the fixed geometry below, so the captions keep their proportion to
  // their boxes at any font resolution.
  font.setPixelSize(11);
  setFont(font);
  setFixedSize(395, 280);
  setSizeGripEnabled(false);
  setBackgroundRole(QPalette::Button);
  setAutoFillBackground(true);

  PageControl1 = new QTabWidget(this);
  PageControl1->setGeometry(8, 8, 379, 227);
  TabSheet1 = new QWidget;
  PageControl1->addTab(TabSheet1, QStringLiteral("Appearance"));
  QWidget* t = TabSheet1;

  lblFont = new TStaticText(QStringLiteral("Font:"), t);
  lblFont->setGeometry(24, 23, 79, 25);
  stFontName = new TStaticText(QStringLiteral("Segoe UI"), t);
  stFontName->setGeometry(109, 23, 164, 25);
  btnFontChange = new QPushButton(QStringLiteral("&Change..."), t);
  btnFontChange->setGeometry(279, 23, 75, 25);
  lblFont->setBuddy(btnFontChange);
  stFontName->setBuddy(btnFontChange);
  rbDefColors = new QRadioButton(QStringLiteral("&Default colors"), t);
  rbDefColors->setGeometry(24, 57, 113, 17);
  rbCustColors = new QRadioButton(QStringLiteral("C&ustom colors:"), t);
  rbCustColors->setGeometry(24, 80, 113, 17);
  lblBg = new TStaticText(QStringLiteral("&Background:"), t);
  lblBg->setGeometry(53, 103, 79, 22);
  cbBgColor = new TColorBox(t);
  cbBgColor->setGeometry(138, 103, 153, 22);
  // The buddy makes the label's mnemonic work: Alt+B moves the focus to the colour box.
  lblBg->setBuddy(cbBgColor);
  lblFg = new TStaticText(QStringLiteral("&Foreground:"), t);
  lblFg->setGeometry(53, 133, 78, 22);
  cbFgColor = new TColorBox(t);
  cbFgColor->setGeometry(138, 133, 153, 22);
  lblFg->setBuddy(cbFgColor);
  lblWidth = new TStaticText(QStringLiteral("&Width:"), t);
  lblWidth->setGeometry(24, 169, 79, 21);
  eWidth = new QLineEdit(QStringLiteral("8"), t);
  eWidth->setGeometry(109, 169, 59, 21);
  // Typing is limited to digits, so no sign can be entered, but an empty text and numbers too
  // large for an int still pass; ApplyChanges deals with those.
  eWidth->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), eWidth));
  lblWidth->setBuddy(eWidth);

  btnOk = new QPushButton(QStringLiteral("OK"), this);
  btnOk->setGeometry(150, 247, 75, 25);
  btnOk->setDefault(true);
  btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
  btnCancel->setGeometry(231, 247, 75, 25);
  btnApply = new QPushButton(QStringLiteral("Apply"), this);
  btnApply->setGeometry(312, 247, 75, 25);
  btnApply->setEnabled(false);

  // Design values: white background, black foreground, neither radio button checked.
  cbBgColor->SetSelected(0xFFFFFF);
  // The handlers are connected after these initial values are set, so filling the controls here
  // cannot enable Apply.
  cbFgColor->SetSelected(0x000000);

  connect(btnFontChange, &QPushButton::clicked, this, [this] { btnFontChangeClick(); });
  // Switching between the radio buttons toggles both of them; testing AOn runs the shared handler
  // once, for the button that became checked.
  connect(rbDefColors, &QRadioButton::toggled, this, [this](bool AOn) { if (AOn) rbDefColorsClick(); });
  connect(rbCustColors, &QRadioButton::toggled, this, [this](bool AOn) { if (AOn) rbDefColorsClick(); });
  cbBgColor->OnChange = [this] { cbBgColorChange(); };
  cbFgColor->OnChange = [this] { cbBgColorChange(); };
  connect(eWidth, &QLineEdit::textChanged, this, [this] { cbBgColorChange(); });
  connect(btnApply, &QPushButton::clicked, this, [this] { btnApplyClick(); });
  // The values are stored and OnApply is called before accept closes the dialog. Cancel only
  // closes it and does not take back an earlier Apply.
  connect(btnOk, &QPushButton::clicked, this, [this] {
    btnOkClick();
    accept();
  });
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TRulerPropertiesFrm::showEvent(QShowEvent* AEvent) {
  QDialog::showEvent(AEvent);
  // Spontaneous show events come from the window system, for example when a minimised window is
  // restored; reloading the fields then would discard unsaved edits.
  if (!AEvent->spontaneous()) FormShow();
}

void TRulerPropertiesFrm::FormShow() {
  UpdateFontLabel();
  // clDefault in PrColor stands for the default colours; any other value selects custom ones.
  if (PrColor == clDefault) rbDefColors->setChecked(true);
  else rbCustColors->setChecked(true);
  // Needed besides the toggled handler, because checking a button that is already checked emits no
  // signal.
  UpdateColorsEnabled();
  if (rbCustColors->isChecked()) {
    cbBgColor->SetSelected(PrColor);
    cbFgColor->SetSelected(PrFontColor);
  }
  eWidth->setText(QString::number(PrWidth));
  // This comes last, since the assignments above can fire the change handlers, which enable Apply.
  btnApply->setEnabled(false);
}

void TRulerPropertiesFrm::UpdateColorsEnabled() {
  const bool on = rbCustColors->isChecked();
  for (QWidget* w : {static_cast<QWidget*>(lblBg), static_cast<QWidget*>(cbBgColor), static_cast<QWidget*>(lblFg),
                     static_cast<QWidget*>(cbFgColor)})
    w->setEnabled(on);
}

void TRulerPropertiesFrm::UpdateFontLabel() {
  // The size is rounded to whole points for display only: 9.5 shows as 10, while PrFont keeps its
  // exact size.
  stFontName->setText(QStringLiteral("%1, %2 pt").arg(PrFont.family()).arg(std::lround(PrFont.pointSizeF())));
}

void TRulerPropertiesFrm::rbDefColorsClick() {
  UpdateColorsEnabled();
  btnApply->setEnabled(true);
}

// Shared by both colour boxes and the width field; it only marks that there is something to apply.
void TRulerPropertiesFrm::cbBgColorChange() { btnApply->setEnabled(true); }

void TRulerPropertiesFrm::btnFontChangeClick() {
  QFontDialog dialog(PrFont, nullptr);
  dialog.setOption(QFontDialog::DontUseNativeDialog);
  if (ShowModal(dialog) != QDialog::Accepted) return;
  // The dialog offers no effects: underline and strike-out never reach the ruler.
  QFont chosen = dialog.selectedFont();
  chosen.setUnderline(false);
  chosen.setStrikeOut(false);
  // Only the dialog's copy changes here; the host hears of it through OnApply at the next Apply or
  // OK.
  PrFont = chosen;
  UpdateFontLabel();
  btnApply->setEnabled(true);
}

void TRulerPropertiesFrm::ApplyChanges() {
  // With default colours PrFontColor keeps its previous value.
  if (rbDefColors->isChecked()) {
    PrColor = clDefault;
  } else {
    PrColor = cbBgColor->Selected();
    PrFontColor = cbFgColor->Selected();
  }
  bool ok = false;
  const int width = eWidth->text().toInt(&ok);
  // An empty text or one beyond the int range, such as 3000000000, fails to convert and leaves
  // PrWidth as it was, while the other settings still apply.
  if (ok) PrWidth = width;
  // Called after the fields are stored, so the handler can read the new values from the form.
  if (OnApply) OnApply(this);
  btnApply->setEnabled(false);
}
