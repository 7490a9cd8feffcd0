// TMultiInputBox: the one-value dialogs built in code each time: a prompt on a white band, one edit box (with an
// up-down control for integers), OK and Cancel; the kind's check decides whether OK is enabled.
#include "MultiInput.h"
#include "ModalDialog.h"

#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QValidator>

#include <algorithm>
#include <limits>
#include <memory>

namespace {
// The width is fixed; the height follows from the wrapped prompt.
constexpr int FormWidth = 400;
constexpr int ButtonWidth = 75, ButtonHeight = 23;
constexpr QRgb BandLineColor = 0xDFDFDF;
constexpr QRgb PromptColor = 0x003399;  // the packed colour 0x993300: red 0, green 51, blue 153

// Turns typed and pasted letters into the edit's case; with DigitsOnly anything but 0–9 is refused.
class TEditValidator : public QValidator {
 public:
  TEditValidator(TEditCharCase ACase, bool ADigitsOnly, QObject* AParent)
      : QValidator(AParent), FCase(ACase), FDigitsOnly(ADigitsOnly) {}
  // Rewrites the text in place, so a letter appears in the edit's case as it is typed. Invalid
  // makes the edit refuse the change. Empty text is acceptable even with DigitsOnly, so whether it
  // may be confirmed is left to the kind's check.
  State validate(QString& AInput, int&) const override {
    if (FCase == ecUpperCase) AInput = AInput.toUpper();
    else if (FCase == ecLowerCase) AInput = AInput.toLower();
    if (FDigitsOnly && std::any_of(AInput.begin(), AInput.end(), [](QChar c) { return c < '0' || c > '9'; }))
      return Invalid;
    return Acceptable;
  }

 private:
  TEditCharCase FCase;
  bool FDigitsOnly;
};

// The up-down control beside the integer edit: its arrows and the arrow keys step the position within the range
// and write it into the edit as plain decimal.
class TUpDown : public QWidget {
 public:
  // The edit must already have its geometry, because the arrows take their place from it. Both
  // arrows repeat while held down.
  TUpDown(QLineEdit* ABuddy, int32_t AMin, int32_t AMax, int32_t APosition, QWidget* AParent)
      : QWidget(AParent), FBuddy(ABuddy), FMin(AMin), FMax(AMax), FPosition(APosition) {
    setObjectName(QStringLiteral("updown"));
    auto* up = new QToolButton(this);
    auto* down = new QToolButton(this);
    up->setArrowType(Qt::UpArrow);
    down->setArrowType(Qt::DownArrow);
    up->setAutoRaise(true);
    down->setAutoRaise(true);
    up->setAutoRepeat(true);
    down->setAutoRepeat(true);
    connect(up, &QToolButton::clicked, this, [this] { Step(1); });
    connect(down, &QToolButton::clicked, this, [this] { Step(-1); });
    // Aligned right: the buddy gives up its right part to the arrows.
    const QRect r = ABuddy->geometry();
    const int w = 17;
    ABuddy->resize(r.width() - w, r.height());
    // An edit at 11 that is 378 wide shrinks to 361, and the arrows start at 372, right where it
    // now ends.
    setGeometry(r.right() - w + 1, r.top(), w, r.height());
    up->setGeometry(0, 0, w, r.height() / 2);
    // The lower arrow takes the odd pixel: a height of 23 splits into 11 and 12.
    down->setGeometry(0, r.height() / 2, w, r.height() - r.height() / 2);
    ABuddy->installEventFilter(this);
  }
  // Steps from what is in the edit, not from the last step. Text that is no integer leaves
  // FPosition as the starting point.
  void Step(int ADelta) {
    // An empty range has no value to step to, and std::clamp is undefined when the lower bound is
    // above the upper.
    if (FMin > FMax) return;
    int32_t v;
    // Parsed against the full 32-bit range so that a number outside the limits still counts: with
    // 1 to 10 and 50 typed, a step up gives 51, which is then clamped to 10.
    if (IntCheck(FBuddy->text().toStdU16String(), std::numeric_limits<int32_t>::min(),
                 std::numeric_limits<int32_t>::max(), &v))
      FPosition = v;
    // The sum is formed in 64 bits, so a step up from the largest int32_t does not overflow.
    const int64_t next = std::clamp<int64_t>(static_cast<int64_t>(FPosition) + ADelta, FMin, FMax);
    FPosition = static_cast<int32_t>(next);
    // Setting the text fires textChanged, which runs the check and updates the OK button.
    FBuddy->setText(QString::number(FPosition));
  }

 protected:
  bool eventFilter(QObject* AWatched, QEvent* AEvent) override {
    if (AWatched == FBuddy && AEvent->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(AEvent)->key();
      if (key == Qt::Key_Up || key == Qt::Key_Down) {
        Step(key == Qt::Key_Up ? 1 : -1);
        // The key is swallowed here, so the edit does not handle it as well.
        return true;
      }
    }
    return QWidget::eventFilter(AWatched, AEvent);
  }

 private:
  QLineEdit* FBuddy;
  int32_t FMin, FMax, FPosition;
};

// The box being shown (one at a time, each modal). Title, prompt and verifier keep their last values.
struct TBoxState {
  QDialog* Form = nullptr;
  QLineEdit* Edit = nullptr;
  QPushButton* OK = nullptr;
  QPushButton* Cancel = nullptr;
  TUpDown* UpDown = nullptr;
  String Title, Prompt;
  // The limits of each kind are kept here because the check functions passed to Run capture
  // nothing and read them from the box.
  bool AllowEmpty = true;
  TAllowOnlyOptions AllowOnly;
  int32_t IntMin = 0, IntMax = 0;
  double FloatMin = 0, FloatMax = 0;
  TInputVerifierFunc Verifier;
  QRect PromptRect;
  int BandHeight = 0;
};
// Shared by the dialog kinds, the painting and the checks. Opening a second input box from a
// verifier would overwrite the values the first one still uses.
TBoxState Box;

// Used for measuring in BuildDialog and for drawing in paintEvent; the two must agree, or the
// prompt no longer fits its rectangle.
QFont PromptFont(const QWidget* AForm) {
  QFont f = AForm->font();
  f.setPointSize(12);
  return f;
}

class TInputForm : public QDialog {
 public:
  explicit TInputForm(QWidget* AOwner) : QDialog(AOwner) {}

 protected:
  // The band is painted behind the edit, which is a child widget and draws itself on top. Box must
  // be filled before the form is shown.
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(QRect(0, 0, width(), Box.BandHeight), Qt::white);
    p.setPen(QPen(QColor(BandLineColor), 1));
    p.drawLine(0, Box.BandHeight, width(), Box.BandHeight);
    p.setFont(PromptFont(this));
    p.setPen(QColor(PromptColor));
    p.drawText(Box.PromptRect, Qt::TextWordWrap, QString::fromStdU16String(Box.Prompt));
  }
};

// Lays the form out from top to bottom: the prompt is measured first, and the edit, the band, the
// buttons and the form's height follow from it.
void BuildDialog(QDialog* AForm) {
  QFont font(QStringLiteral("Segoe UI"));
  font.setPointSize(9);
  AForm->setFont(font);
  AForm->setWindowTitle(QString::fromStdU16String(Box.Title));
  // The prompt is painted, not a label: assistive tools and drivers read it here.
  AForm->setAccessibleDescription(QString::fromStdU16String(Box.Prompt));
  const int clientWidth = FormWidth;
  const QFontMetrics metrics(PromptFont(AForm));
  // The height of 2 is only a start; the measured rectangle grows downwards with the wrapped
  // lines.
  const QRect measured = metrics.boundingRect(QRect(11, 11, clientWidth - 22, 2), Qt::TextWordWrap,
                                              QString::fromStdU16String(Box.Prompt));
  Box.PromptRect = QRect(11, 11, clientWidth - 22, std::max(measured.height(), 2));

  Box.Edit = new QLineEdit(AForm);
  Box.Edit->setObjectName(QStringLiteral("edit"));
  // For a prompt 20 high the rectangle ends at 30 and the edit starts at 36. An edit 22 high then
  // gives a band of 69, buttons at 81 and a form 115 high.
  const int editTop = Box.PromptRect.bottom() + 1 + 5;
  const int editHeight = Box.Edit->sizeHint().height();
  Box.Edit->setGeometry(11, editTop, clientWidth - 22, editHeight);
  Box.BandHeight = editTop + editHeight + 11;

  Box.OK = new QPushButton(QStringLiteral("OK"), AForm);
  Box.OK->setObjectName(QStringLiteral("ok"));
  // Enter presses the default button, but not while it is disabled, so the keyboard cannot get
  // past the check either.
  Box.OK->setDefault(true);
  QObject::connect(Box.OK, &QPushButton::clicked, AForm, &QDialog::accept);
  Box.Cancel = new QPushButton(QStringLiteral("Cancel"), AForm);
  Box.Cancel->setObjectName(QStringLiteral("cancel"));
  QObject::connect(Box.Cancel, &QPushButton::clicked, AForm, &QDialog::reject);
  const int buttonTop = editTop + editHeight + 23;
  // Placed from the right edge: Cancel at 400 - 75 - 11 = 314 and OK at 314 - 75 - 7 = 232.
  const int cancelLeft = clientWidth - ButtonWidth - 11;
  Box.Cancel->setGeometry(cancelLeft, buttonTop, ButtonWidth, ButtonHeight);
  Box.OK->setGeometry(cancelLeft - ButtonWidth - 7, buttonTop, ButtonWidth, ButtonHeight);
  AForm->setFixedSize(clientWidth, buttonTop + ButtonHeight + 11);
  AForm->setSizeGripEnabled(false);
  // Centred over the owner's whole window, not over the owning widget. Without an owner the
  // position is left to the system.
  if (QWidget* owner = AForm->parentWidget()) {
    const QRect o = owner->window()->frameGeometry();
    AForm->move(o.center() - QPoint(AForm->width() / 2, AForm->height() / 2));
  }
}

// Builds the form, attaches the check and runs it; true for OK. The form is freed before the return, also when
// an exception passes.
bool Run(QWidget* AOwner, const String& AText, TEditCharCase ACharCase, bool ADigitsOnly, int AMaxLength,
         const std::function<bool(const String&)>& ACheck, String& AResult, int32_t AUpDownPosition = 0,
         bool AUpDown = false) {
  TInputForm form(AOwner);
  Box.Form = &form;
  // Declared after the form and so destroyed before it: the pointers in Box are cleared before the
  // widgets they refer to are gone.
  struct TReset {
    ~TReset() { Box.Form = nullptr, Box.Edit = nullptr, Box.OK = Box.Cancel = nullptr, Box.UpDown = nullptr; }
  } reset;
  BuildDialog(&form);
  // Comes after BuildDialog, which creates and places the edit that the arrows attach to.
  if (AUpDown) Box.UpDown = new TUpDown(Box.Edit, Box.IntMin, Box.IntMax, AUpDownPosition, &form);
  Box.Edit->setText(QString::fromStdU16String(AText));
  Box.Edit->setValidator(new TEditValidator(ACharCase, ADigitsOnly, Box.Edit));
  QLineEdit* edit = Box.Edit;
  QPushButton* ok = Box.OK;
  // Takes the two widgets and a copy of the check by value, so it does not depend on the pointers
  // in Box.
  auto check = [edit, ok, ACheck] { ok->setEnabled(ACheck(edit->text().toStdU16String())); };
  QObject::connect(edit, &QLineEdit::textChanged, &form, check);
  // Zero means no limit of its own; the edit keeps Qt's default.
  if (AMaxLength > 0) edit->setMaxLength(AMaxLength);
  // Run once by hand, because the first text was set before the signal was connected and OK would
  // otherwise start out enabled.
  check();
  if (ShowModal(form) != QDialog::Accepted) return false;
  AResult = edit->text().toStdU16String();
  return true;
}
}  // namespace

// ---- Checks ----

bool CharCheck(const String& AText, bool AAllowEmpty, TAllowOnlyOptions& AAllowOnly) {
  if (AText.empty() && !AAllowEmpty) return false;
  if (AAllowOnly.Empty()) return true;
  if (AAllowOnly.Contains(aoLetters)) AAllowOnly.Include(aoAZ);
  if (AAllowOnly.Contains(aoAZ)) {
    AAllowOnly.Include(aoCapitalAZ);
    AAllowOnly.Include(aoSmallAZ);
  }
  const TAllowOnlyOptions& s = AAllowOnly;
  for (char16_t c : AText) {
    bool ok;
    if (c >= u'A' && c <= u'Z') ok = s.Contains(aoCapitalAZ);
    else if (c >= u'a' && c <= u'z') ok = s.Contains(aoSmallAZ);
    else if (c >= u'0' && c <= u'9') ok = s.Contains(aoDigits);
    else if (c == u' ') ok = s.Contains(aoSpace);
    else if (c == u'.') ok = s.Contains(aoPeriod);
    else if (c == u',') ok = s.Contains(aoComma);
    else if (c == u';') ok = s.Contains(aoSemicolon);
    else if (c == u'-') ok = s.Contains(aoHyphenMinus);
    else if (c == u'+') ok = s.Contains(aoPlus);
    else if (c == u'_') ok = s.Contains(aoUnderscore);
    else if (c == u'*') ok = s.Contains(aoAsterisk);
    else if (c < 128) ok = false;
    else {
      // Outside ASCII only letters can pass, and only with aoLetters: "é" is allowed by it but not
      // by aoAZ. Half of a surrogate pair is not in a letter category, so characters stored as two
      // units are refused.
      const QChar::Category k = QChar(c).category();
      ok = s.Contains(aoLetters) && (k == QChar::Letter_Uppercase || k == QChar::Letter_Lowercase ||
                                     k == QChar::Letter_Titlecase || k == QChar::Letter_Modifier ||
                                     k == QChar::Letter_Other);
    }
    if (!ok) return false;
  }
  return true;
}

// Accepts one optional sign and plain digits, with no spaces or separators; a sign alone fails.
// AValue may be null and is written only on success.
bool IntCheck(const String& AText, int32_t AMin, int32_t AMax, int32_t* AValue) {
  size_t i = 0;
  bool negative = false;
  if (i < AText.size() && (AText[i] == u'+' || AText[i] == u'-')) negative = AText[i++] == u'-';
  if (i == AText.size()) return false;
  int64_t v = 0;
  for (; i < AText.size(); ++i) {
    const char16_t c = AText[i];
    if (c < u'0' || c > u'9') return false;
    v = v * 10 + (c - u'0');
    // Stopping here keeps a long row of digits from overflowing 64 bits. 2147483648 itself must
    // pass, since with a minus sign it is the smallest int32_t; without one the next range test
    // refuses it.
    if (v > int64_t{1} << 31) return false;
  }
  if (negative) v = -v;
  if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) return false;
  if (v < AMin || v > AMax) return false;
  if (AValue) *AValue = static_cast<int32_t>(v);
  return true;
}

bool FloatCheck(const String& AText, double AMin, double AMax, double* AValue) {
  bool ok = false;
  const double v = QLocale().toDouble(QString::fromStdU16String(AText), &ok);
  // Written as a negated "in range" so that NaN, which fails both comparisons, is refused too.
  if (!ok || !(v >= AMin && v <= AMax)) return false;
  if (AValue) *AValue = v;
  return true;
}

// The shortest text that reads back as the same number, in the same locale that FloatCheck parses
// with, so the starting value is understood again.
String FloatText(double AValue) {
  return QLocale().toString(AValue, 'g', QLocale::FloatingPointShortest).toStdU16String();
}

// ---- The five kinds ----

bool TMultiInputBox::TextInputBox(QWidget* AOwner, const String& ATitle, const String& APrompt, String& Value,
                                  TEditCharCase ACharCase, bool AAllowEmptyString, TAllowOnlyOptions AAllowOnly) {
  Box.Title = ATitle;
  Box.Prompt = APrompt;
  Box.AllowEmpty = AAllowEmptyString;
  Box.AllowOnly = AAllowOnly;
  String result;
  if (!Run(AOwner, Value, ACharCase, false, 0,
           [](const String& S) { return CharCheck(S, Box.AllowEmpty, Box.AllowOnly); }, result))
    return false;
  Value = result;
  return true;
}

bool TMultiInputBox::CharInputBox(QWidget* AOwner, const String& ATitle, const String& APrompt, char16_t& Value,
                                  TEditCharCase ACharCase, TAllowOnlyOptions AAllowOnly) {
  Box.Title = ATitle;
  Box.Prompt = APrompt;
  Box.AllowEmpty = false;
  Box.AllowOnly = AAllowOnly;
  String result;
  // A zero character opens the box empty. As empty text is not allowed here, OK stays disabled
  // until a character is entered.
  if (!Run(AOwner, Value ? String(1, Value) : String(), ACharCase, false, 1,
           [](const String& S) { return CharCheck(S, Box.AllowEmpty, Box.AllowOnly); }, result))
    return false;
  Value = result.empty() ? char16_t(0) : result[0];
  return true;
}

bool TMultiInputBox::TextInputBoxEx(QWidget* AOwner, const String& ATitle, const String& APrompt, String& Value,
                                    TEditCharCase ACharCase, const TInputVerifierFunc& AInputVerifierFunc) {
  Box.Title = ATitle;
  Box.Prompt = APrompt;
  Box.Verifier = AInputVerifierFunc;
  String result;
  if (!Run(AOwner, Value, ACharCase, false, 0,
           [](const String& S) { return !Box.Verifier || Box.Verifier(S); }, result))
    return false;
  Value = result;
  return true;
}

bool TMultiInputBox::NumInputBox(QWidget* AOwner, const String& ATitle, const String& APrompt, int32_t& Value,
                                 int32_t AMin, int32_t AMax) {
  Box.Title = ATitle;
  Box.Prompt = APrompt;
  Box.IntMin = AMin;
  Box.IntMax = AMax;
  String result;
  // Only digits can be typed when the range has no negative numbers. Otherwise the minus sign must
  // get through, so other characters do as well, and the check disables OK for them.
  if (!Run(AOwner, Utf8ToUtf16(std::to_string(Value)), ecNormal, AMin >= 0, 0,
           [](const String& S) { return IntCheck(S, Box.IntMin, Box.IntMax); }, result, Value, true))
    return false;
  // OK was enabled only for text that passed this check, so it is run again just to fetch the
  // number.
  IntCheck(result, AMin, AMax, &Value);
  return true;
}

bool TMultiInputBox::FloatInputBox(QWidget* AOwner, const String& ATitle, const String& APrompt, double& Value,
                                   double AMin, double AMax) {
  Box.Title = ATitle;
  Box.Prompt = APrompt;
  Box.FloatMin = AMin;
  Box.FloatMax = AMax;
  String result;
  if (!Run(AOwner, FloatText(Value), ecNormal, false, 0,
           [](const String& S) { return FloatCheck(S, Box.FloatMin, Box.FloatMax); }, result))
    return false;
  // Parses the accepted text once more for its value, since the check inside the dialog returns
  // only yes or no.
  FloatCheck(result, AMin, AMax, &Value);
  return true;
}
