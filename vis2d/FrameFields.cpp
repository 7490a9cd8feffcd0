// Number texts in the user's format, opacity in percent, the edit fields, buttons and the font field.
#include "FrameFields.h"

#include <QCheckBox>
#include <QFontDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>

#include <algorithm>
#include <cmath>

#include "ColorContainer.h"
#include "QBException.h"
#include "QBFormat.h"
#include "QtText.h"
#include "TextEditor.h"
#include "UxPanel.h"
#include "ModalDialog.h"

namespace {

// Grouping separators would make "1.5" read as 15 in a decimal-comma locale.
QLocale UserLocale() {
  QLocale locale = QLocale::system();
  // The two options work as a pair: OmitGroupSeparator shapes the text that is written,
  // RejectGroupSeparator the text that is read. With both set, 1234.5 is shown without grouping
  // and the shown text reads back as the same number.
  locale.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
  return locale;
}

}  // namespace

QLabel* AddRow(QGridLayout* AGrid, StringView ALabel, QWidget* AField) {
  // The row is read once, before either widget is added, because adding one raises the count and
  // would put label and field in different rows. An empty QGridLayout already reports one row, so
  // the first field lands in row 1.
  const int row = AGrid->rowCount();
  auto* label = new QLabel(QStr(ALabel), AGrid->parentWidget());
  label->setBuddy(AField);
  AGrid->addWidget(label, row, 0);
  AGrid->addWidget(AField, row, 1);
  return label;
}

QCheckBox* NewCheck(QWidget* AParent, StringView ACaption) { return new QCheckBox(QStr(ACaption), AParent); }

TColorContainer* NewColorField(QWidget* AParent) {
  auto* c = new TColorContainer(AParent);
  c->SetInteractive(true);
  c->setMinimumSize(90, 22);
  return c;
}

void AddWide(QGridLayout* AGrid, QWidget* AWidget) { AGrid->addWidget(AWidget, AGrid->rowCount(), 0, 1, 2); }

QLabel* AddCaption(QGridLayout* AGrid, StringView ACaption) {
  auto* label = new QLabel(QStr(ACaption), AGrid->parentWidget());
  QFont bold = label->font();
  bold.setBold(true);
  label->setFont(bold);
  // An empty grid reports one row; its first caption needs no space above.
  const bool first = AGrid->count() == 0;
  if (!first) label->setContentsMargins(0, 8, 0, 0);
  AddWide(AGrid, label);
  return label;
}

// Fifteen digits hide binary noise, so 0.1 + 0.2 shows as 0.3. The price is that some doubles
// change when the text is read back: 1.0 / 3 comes back slightly smaller.
String LocalFloatText(double AValue) { return FromQStr(UserLocale().toString(AValue, 'g', 15)); }

String LocalIntText(int32_t AValue) { return FromQStr(QString::number(AValue)); }

String LocalSingleText(float AValue) {
  const QLocale locale = UserLocale();
  // Tries 6, 7 and 8 digits and keeps the first text that parses back to the same float. 0.1f
  // passes at once as 0.1; 16777216 fails at 6 and 7 digits and passes at 8.
  for (int digits = 6; digits < 9; ++digits) {
    const QString text = locale.toString(double(AValue), 'g', digits);
    bool ok = false;
    if (float(locale.toDouble(text, &ok)) == AValue && ok) return FromQStr(text);
  }
  // Nine digits identify every finite float, so this last try needs no check. NaN ends up here
  // too, as it never compares equal to itself.
  return FromQStr(locale.toString(double(AValue), 'g', 9));
}

String LocalPictureText(double AValue, StringView APicture) {
  // Only the characters after the point count; a picture without one gives no decimals. "0.00###"
  // yields minDecimals 2 and maxDecimals 5.
  const size_t point = APicture.find(u'.');
  int minDecimals = 0, maxDecimals = 0;
  if (point != StringView::npos)
    for (char16_t c : APicture.substr(point + 1)) {
      if (c == u'0') ++minDecimals;
      if (c == u'0' || c == u'#') ++maxDecimals;
    }
  const QLocale locale = UserLocale();
  if (!std::isfinite(AValue)) return FromQStr(locale.toString(AValue));
  // Rounded in decimal, away from zero at a half, as the picture's digits show it.
  // Beyond 2^53 a double has no fraction left to round.
  const double scale = std::pow(10.0, maxDecimals), magnitude = std::abs(AValue);
  const double rounded = magnitude * scale < 0x1p53 ? std::round(magnitude * scale) / scale : magnitude;
  // The text is built from the magnitude with all the allowed decimals, and the sign follows at
  // the end. With "0.00###", 1.5 becomes 1.50000 here, before the surplus zeros go.
  QString text = locale.toString(rounded, 'f', maxDecimals);
  const QString decimal = locale.decimalPoint();
  const qsizetype at = text.indexOf(decimal);
  // Without decimals there is no separator and nothing to trim, which also keeps the zeros of a
  // whole number such as 100.
  if (at >= 0) {
    qsizetype end = text.size();
    while (end > at + decimal.size() + minDecimals && text[end - 1] == locale.zeroDigit()[0]) --end;
    // When no decimals are left, the separator goes as well: with "0.###", 2.000 is cut to 2. Its
    // length is taken from the locale rather than assumed to be one character.
    if (end == at + decimal.size()) end = at;
    text.truncate(end);
  }
  // Testing the rounded value keeps -0.001 under "0.00" from showing as a negative zero.
  if (AValue < 0 && rounded != 0) text.prepend(locale.negativeSign());
  return FromQStr(text);
}

double ReadFloat(const String& AText) {
  bool ok = false;
  // Spaces around the number are dropped, but the rest must be a number as a whole; an empty field
  // fails and throws.
  const double v = UserLocale().toDouble(QStr(AText).trimmed(), &ok);
  if (!ok) throw EConvertError(Format(u"'%s' is not a valid floating point value", AText));
  return v;
}

int32_t ReadInt(const String& AText) {
  bool ok = false;
  // Reads plain decimal digits without the locale, matching LocalIntText. Text such as 2.5, an
  // empty field or a number outside the 32-bit range throws.
  const int32_t v = QStr(AText).trimmed().toInt(&ok, 10);
  if (!ok) throw EConvertError(Format(u"'%s' is not a valid integer value", AText));
  return v;
}

// std::nearbyint rounds halves to even in the default rounding mode.
int32_t OpacityPercent(uint8_t AOpacity) { return static_cast<int32_t>(std::nearbyint(AOpacity * 100.0 / 255)); }

uint8_t OpacityFromPercent(double APercent) {
  // Whole percents from 0 to 100 survive the trip to a byte and back, but bytes need not: 127
  // shows as 50, and 50 gives 127.5, which rounds to the even 128.
  const double v = std::nearbyint(APercent * 255 / 100);
  if (!(v > 0)) return 0;  // also NaN
  // The limit comes before the cast because converting a double beyond the target's range is
  // undefined; 120 percent gives 306 and ends as 255.
  return static_cast<uint8_t>(std::min(v, 255.0));
}

TFrameEdit::TFrameEdit(QWidget* AParent, bool AMultiLine) : QWidget(AParent) {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  FEditor = new TTextEditor(this);
  FEditor->SetErrorMessageOnReadOnlyError(false);
  // The dialog's font, as the labels beside the field have it.
  FEditor->SetFont(font());
  if (!AMultiLine) {
    FEditor->SetSingleLine(true);
    setMinimumWidth(120);
  }
  layout->addWidget(FEditor);
  // Focus given to this wrapper, for example by the mnemonic of its label from AddRow, passes on
  // to the editor inside.
  setFocusProxy(FEditor);
  // The handler looks up OnChange at each call, so an owner can set it after construction. The
  // test is needed because calling an empty std::function throws.
  FEditor->OnChange = [this](void*) {
    if (OnChange) OnChange();
  };
}

String TFrameEdit::Text() const { return FEditor->PlainText(); }

void TFrameEdit::SetText(const String& AText) { FEditor->SetPlainText(AText); }

std::vector<String> TFrameEdit::Lines() const {
  std::vector<String> lines;
  const int32_t n = FEditor->LineCount();
  for (int32_t i = 0; i < n; ++i) {
    // Empty lines are skipped, so an index in the result can differ from the line's number in the
    // editor.
    String line = FEditor->GetLine(i);
    if (!line.empty()) lines.push_back(std::move(line));
  }
  return lines;
}

void TFrameEdit::Fill(const std::vector<String>& ALines) {
  // The visual update encloses both the clearing and the added batch, and the two brackets must
  // close in reverse order.
  FEditor->BeginVisualUpdate();
  FEditor->Clear();
  FEditor->BeginAddLine();
  for (const String& line : ALines) FEditor->AddLine(line);
  FEditor->EndAddLine();
  FEditor->EndVisualUpdate(true);
}

TFrameButton::TFrameButton(QWidget* AParent, StringView ACaption) : QWidget(AParent) {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  FButton = new TUxButton(this);
  FButton->SetCaption(ACaption);
  FButton->OnClick = [this] {
    if (OnClick) OnClick();
  };
  layout->addWidget(FButton);
  setFocusProxy(FButton);
}

String TFrameButton::Caption() const { return FButton->Caption(); }
bool TFrameButton::Down() const { return FButton->Down(); }
void TFrameButton::SetDown(bool AValue) { FButton->SetDown(AValue); }
bool TFrameButton::Default() const { return FButton->Default(); }
void TFrameButton::SetDefault(bool AValue) { FButton->SetDefault(AValue); }
void TFrameButton::Click() { FButton->Click(); }

QWidget* NewPageBar(QWidget* AParent) { return new TUxClient(AParent); }

TFontField::TFontField(QWidget* AParent) : QWidget(AParent) {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  FPanel = new QLabel(this);
  FPanel->setFrameShape(QFrame::StyledPanel);
  FPanel->setMinimumWidth(160);
  auto* button = new TFrameButton(this, u"…");
  button->setFixedWidth(28);
  button->OnClick = [this] { ChooseFont(); };
  layout->addWidget(FPanel, 1);
  layout->addWidget(button);
  // Gives the panel its caption for the default font until SetFont is called. This is the class's
  // own refresh, not QWidget::show.
  Show();
}

// Does not fire OnChange, so a frame can fill the field without setting off its own change
// handler.
void TFontField::SetFont(const QFont& AFont) {
  FFont = AFont;
  Show();
}

String TFontField::Caption() const { return Format(u"%s, %d pt", FromQStr(FFont.family()), FFont.pointSize()); }

void TFontField::ChooseFont() {
  QFontDialog dialog(FFont, this);
  // Anything but acceptance leaves the font and the panel as they were and fires nothing.
  if (ShowModal(dialog) != QDialog::Accepted) return;
  FFont = dialog.selectedFont();
  Show();
  // Fired last, so a handler that calls Font or Caption already gets the new choice.
  if (OnChange) OnChange();
}

void TFontField::Show() {
  FPanel->setFont(FFont);
  FPanel->setText(QStr(Caption()));
}
