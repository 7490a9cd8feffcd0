// The image size dialog's layout, reading rule and aspect-ratio handlers.
#include "ImageSizeForm.h"

#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpressionValidator>

#include <cmath>
#include <limits>

#include "ClientDefs.h"
#include "QBRational.h"
#include "QtText.h"
#include "TableDialog.h"
#include "TaskDialog.h"
#include "ModalDialog.h"

namespace {
// Runs a dialog that edits an image size and can tie it to a ratio of two whole terms. Text
// changes in any edit run a handler that reads the texts through ReadNumber, computes the
// dependent size when FAspect is not 0, and then sets the OK button. A changed width yields the
// height, while a changed height or ratio yields the width. FAspect is the shared state: 0 means
// no usable ratio, either because the box is unticked or because a term does not read as positive.
// The caller's variables are written only after OK.
int32_t S(int32_t AValue) { return DpiScale(AValue); }
constexpr int32_t MinSize = 1, MaxSize = 64000;

// Digits, with the spaces of a grouped number allowed.
QRegularExpressionValidator* DigitsValidator(QObject* AParent) {
  return new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9 \u00A0]*")), AParent);
}

// r(x): to the nearest integer, ties to even, kept inside the 64-bit range.
int64_t RoundToInt(double AValue) {
  // Positive infinity gives the largest 32-bit value; negative infinity and NaN give 0. Finite
  // values are clamped to 9.0e15, under 2^53, where a double still holds whole numbers exactly.
  // 562.5 rounds to 562, the even neighbour.
  if (!std::isfinite(AValue)) return AValue > 0 ? std::numeric_limits<int32_t>::max() : 0;
  return static_cast<int64_t>(std::nearbyint(std::clamp(AValue, -9.0e15, 9.0e15)));
}
}  // namespace

TSizeSpinBox::TSizeSpinBox(QWidget* AParent) : QSpinBox(AParent) {
  setRange(MinSize, MaxSize);
  setGroupSeparatorShown(false);
  setKeyboardTracking(true);
}

QValidator::State TSizeSpinBox::validate(QString& AText, int&) const {
  for (QChar c : AText)
    if (!c.isDigit() && c != ' ' && c != QChar(0x00A0)) return QValidator::Invalid;
  const std::optional<int32_t> v = TImageSizeFrm::ReadNumber(AText);
  // An empty text, 0 or 70000 is Intermediate rather than Invalid, so it may stand in the edit
  // while the user types; UpdateOk keeps OK disabled meanwhile.
  return v && *v >= minimum() && *v <= maximum() ? QValidator::Acceptable : QValidator::Intermediate;
}

int TSizeSpinBox::valueFromText(const QString& AText) const {
  // Text that does not read keeps the current value.
  return TImageSizeFrm::ReadNumber(AText).value_or(value());
}

QString TSizeSpinBox::textFromValue(int AValue) const { return QString::number(AValue); }

std::optional<int32_t> TImageSizeFrm::ReadNumber(const QString& AText) {
  QString t = AText;
  t.remove(' ').remove(QChar(0x00A0));
  bool ok = false;
  const int v = t.toInt(&ok, 10);
  // A sign reads too: a pasted negative number is read, then fails the range test.
  return ok ? std::optional<int32_t>(v) : std::nullopt;
}

QString TImageSizeFrm::AspectTermText(int64_t AValue) {
  // Negating after the cast to unsigned gives the right magnitude even for the smallest 64-bit
  // integer, whose negation overflows int64_t.
  const QString digits = QString::number(AValue < 0 ? -static_cast<uint64_t>(AValue) : static_cast<uint64_t>(AValue));
  QString r = AValue < 0 ? "-" : "";
  for (qsizetype i = 0; i < digits.size(); ++i) {
    // A space goes in wherever the number of digits left is a multiple of three: 1234567 gets one
    // before 2 and 5, giving 1 234 567.
    if (i > 0 && (digits.size() - i) % 3 == 0) r += ' ';
    r += digits[i];
  }
  return r;
}

TImageSizeFrm::TImageSizeFrm(QWidget* AOwner) : QDialog(AOwner) {
  setWindowTitle("Size");
  QFont f = font();
  if (HeadingFont().family() == "Segoe UI") f.setFamily("Segoe UI");
  f.setPointSize(9);
  setFont(f);
  setFixedSize(S(312), S(173));

  Label1 = new QLabel("Please enter image size:", this);
  Label1->setFont(HeadingFont());
  QPalette heading = Label1->palette();
  heading.setColor(QPalette::WindowText, ToQColor(0x993300));
  Label1->setPalette(heading);
  Label1->move(S(16), S(16));
  Label1->adjustSize();

  auto sizeEdit = [this](int32_t ATop, const char* AHint) {
    auto* e = new TSizeSpinBox(this);
    e->setGeometry(S(112), ATop, S(84 + 17), S(23));
    e->setToolTip(AHint);
    return e;
  };
  eWidth = sizeEdit(S(53), "Specifies the width of the image.");
  eHeight = sizeEdit(S(82), "Specifies the height of the image.");
  Label2 = new QLabel("&Width:", this);
  Label3 = new QLabel("&Height:", this);
  Label2->move(S(48), S(56));
  Label3->move(S(48), S(85));
  Label2->setBuddy(eWidth);
  Label3->setBuddy(eHeight);
  Label2->adjustSize();
  Label3->adjustSize();

  cbMaintainAspectRatio = new QCheckBox("&AR:", this);
  cbMaintainAspectRatio->move(S(241), S(21));
  cbMaintainAspectRatio->adjustSize();
  cbMaintainAspectRatio->setToolTip("If checked, the aspect ratio of the image will be fixed to a specified value.");

  auto aspectEdit = [this](int32_t ATop, const char* AHint) {
    auto* e = new QLineEdit("1", this);
    e->setGeometry(S(241), ATop, S(48), S(23));
    e->setValidator(DigitsValidator(e));
    e->setToolTip(AHint);
    e->setEnabled(false);
    e->installEventFilter(this);
    return e;
  };
  eWidthAspect = aspectEdit(S(53), "Specifies the width part (numerator) of the aspect ratio.");
  eHeightAspect = aspectEdit(S(82), "Specifies the height part (denominator) of the aspect ratio.");

  btnOk = new QPushButton("OK", this);
  btnOk->setGeometry(S(133), S(140), S(75), S(25));
  btnOk->setDefault(true);
  btnOk->setEnabled(false);
  btnCancel = new QPushButton("Cancel", this);
  btnCancel->setGeometry(S(214), S(140), S(75), S(25));
  btnCancel->setAutoDefault(false);

  // Connected last, once every control that the handlers read exists. The edits' textChanged also
  // reports texts outside the range, which the OK button must react to.
  connect(eWidth->Edit(), &QLineEdit::textChanged, this, [this] { eWidthChange(); });
  connect(eHeight->Edit(), &QLineEdit::textChanged, this, [this] { eHeightChange(); });
  connect(eWidthAspect, &QLineEdit::textChanged, this, [this] { eWidthAspectChange(); });
  connect(eHeightAspect, &QLineEdit::textChanged, this, [this] { eWidthAspectChange(); });
  connect(cbMaintainAspectRatio, &QCheckBox::clicked, this, [this] { cbMaintainAspectRatioClick(); });
  connect(btnOk, &QPushButton::clicked, this, [this] { done(mrOk); });
  connect(btnCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
  QWidget* order[] = {eWidth, eHeight, cbMaintainAspectRatio, eWidthAspect, eHeightAspect, btnOk, btnCancel};
  for (size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);
}

void TImageSizeFrm::Setup(int32_t AWidth, int32_t AHeight, double AAspect) {
  eWidth->setValue(AWidth);
  eHeight->setValue(AHeight);
  const TRationalNumber ratio = AAspect != 0 && std::isfinite(AAspect) ? RealToRational(AAspect) : TRationalNumber(0);
  const bool fixed = AAspect != 0 && ratio.valid();
  cbMaintainAspectRatio->setChecked(fixed);
  if (fixed) {
    eWidthAspect->setText(AspectTermText(ratio.Numerator));
    eHeightAspect->setText(AspectTermText(ratio.Denominator));
  }
  // setChecked does not emit clicked, so the handler is called here to enable the ratio edits and
  // compute FAspect.
  cbMaintainAspectRatioClick();
}

int32_t TImageSizeFrm::WidthValue() const { return eWidth->value(); }
int32_t TImageSizeFrm::HeightValue() const { return eHeight->value(); }

void TImageSizeFrm::reject() { done(mrCancel); }

void TImageSizeFrm::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(0, 0, S(312), S(133), Qt::white);
  p.fillRect(0, S(133), S(312), 1, ToQColor(0xDFDFDF));
}

bool TImageSizeFrm::eventFilter(QObject* AWatched, QEvent* AEvent) {
  if (AEvent->type() == QEvent::FocusOut && (AWatched == eWidthAspect || AWatched == eHeightAspect))
    AREditExit(static_cast<QLineEdit*>(AWatched));
  return QDialog::eventFilter(AWatched, AEvent);
}

void TImageSizeFrm::Put(TSizeSpinBox* AEdit, int64_t AValue) {
  // At most five nested calls may set an edit; a deeper one returns without writing.
  if (FDepth > 4) return;
  ++FDepth;
  // Computed sizes above 64000 are cut to 64000.
  AEdit->setValue(AValue > 0 ? static_cast<int>(std::min<int64_t>(AValue, MaxSize)) : 1);
  --FDepth;
}

void TImageSizeFrm::cbMaintainAspectRatioClick() {
  const bool on = cbMaintainAspectRatio->isChecked();
  eWidthAspect->setEnabled(on);
  eHeightAspect->setEnabled(on);
  UpdateRatio();
}

void TImageSizeFrm::UpdateRatio() {
  const std::optional<int32_t> a = ReadNumber(eWidthAspect->text()), b = ReadNumber(eHeightAspect->text());
  // Both terms must be positive, which also rules out division by zero. 16 and 9 give 1.778;
  // without the cast the integer division would give 1.
  FAspect = cbMaintainAspectRatio->isChecked() && a && b && *a > 0 && *b > 0 ? static_cast<double>(*a) / *b : 0;
  const std::optional<int32_t> w = ReadNumber(eWidth->text()), h = ReadNumber(eHeight->text());
  if (FAspect != 0 && w && h) {
    // A new ratio refits the width from the height: height 900 at 4:3 gives 1200.
    const int64_t width = RoundToInt(*h * FAspect);
    if (width != *w) Put(eWidth, width);
  }
  UpdateOk();
}

void TImageSizeFrm::eWidthAspectChange() { UpdateRatio(); }

void TImageSizeFrm::eWidthChange() {
  const std::optional<int32_t> w = ReadNumber(eWidth->text()), h = ReadNumber(eHeight->text());
  if (FAspect != 0 && w && h) {
    // At 16:9 a width of 1920 gives 1080.
    const int64_t height = RoundToInt(*w / FAspect);
    if (height != *h) Put(eHeight, height);
  }
  UpdateOk();
}

void TImageSizeFrm::eHeightChange() {
  const std::optional<int32_t> w = ReadNumber(eWidth->text()), h = ReadNumber(eHeight->text());
  if (FAspect != 0 && w && h) {
    const int64_t width = RoundToInt(*h * FAspect);
    if (width != *w) Put(eWidth, width);
  }
  UpdateOk();
}

void TImageSizeFrm::AREditExit(QLineEdit* AEdit) {
  // Setting the text fires textChanged, so the ratio is recomputed at once.
  if (AEdit->text().isEmpty()) AEdit->setText("1");
}

void TImageSizeFrm::UpdateOk() {
  const std::optional<int32_t> w = ReadNumber(eWidth->text()), h = ReadNumber(eHeight->text());
  const auto inRange = [](int32_t v) { return v >= MinSize && v <= MaxSize; };
  // Rounding a size breaks the exact ratio, so 1.5 pixels of width are tolerated: 1000 by 562 at
  // 16:9 is off by 0.9. With the box ticked and FAspect 0, widths from 2 up keep OK disabled.
  btnOk->setEnabled(w && h && inRange(*w) && inRange(*h) &&
                    (!cbMaintainAspectRatio->isChecked() || std::abs(*w - *h * FAspect) <= 1.5));
}

bool ShowImageSizeDialog(QWidget* AOwner, int32_t& AWidth, int32_t& AHeight, double& AAspect) {
  TImageSizeFrm form(AOwner);
  form.Setup(AWidth, AHeight, AAspect);
  if (ShowModal(form) != mrOk) return false;
  AWidth = form.WidthValue();
  AHeight = form.HeightValue();
  // This is the quotient of the two terms, or 0 with the box unticked, not the value passed in.
  AAspect = form.Aspect();
  return true;
}
