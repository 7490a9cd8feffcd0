// The task dialog's window: its elements laid out from the dialog's settings, its buttons and keys.
#include "TaskDialog.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "QtText.h"

// Builds a modal task dialog from a settings object, runs it and writes the answers back into that
// object. Execute makes the form on the stack, lets a hook adjust it, runs its event loop and
// reads the radio button and check box while the form still exists. Each push button closes the
// form with its own modal result, while Escape and the title bar first pass the cancellation test.
// The form holds a reference to the settings, so they must outlive it; a clicked link is stored
// there and reported during the loop.
int32_t CommonButtonResult(TTaskDialogCommonButton AButton) {
  switch (AButton) {
    case tcbOk: return mrOk;
    case tcbYes: return mrYes;
    case tcbNo: return mrNo;
    case tcbCancel: return mrCancel;
    case tcbRetry: return mrRetry;
    case tcbClose: return mrClose;
  }
  return mrNone;
}

namespace {
const char* CommonButtonCaption(TTaskDialogCommonButton AButton) {
  switch (AButton) {
    case tcbOk: return "OK";
    case tcbYes: return "&Yes";
    case tcbNo: return "&No";
    case tcbCancel: return "Cancel";
    case tcbRetry: return "&Retry";
    case tcbClose: return "&Close";
  }
  return "";
}

// Values without a case, tdiNone included, give a null icon, which makes IconLabel hide its label.
QIcon StandardIcon(TTaskDialogIcon AIcon) {
  QStyle* style = QApplication::style();
  switch (AIcon) {
    case tdiWarning: return style->standardIcon(QStyle::SP_MessageBoxWarning);
    case tdiError: return style->standardIcon(QStyle::SP_MessageBoxCritical);
    case tdiInformation: return style->standardIcon(QStyle::SP_MessageBoxInformation);
    case tdiShield: return style->standardIcon(QStyle::SP_VistaShield);
    default: return QIcon();
  }
}

// The texts are plain; with links enabled their <a href="…">…</a> elements become links and the rest stays text.
QString LabelText(StringView AText, bool ALinks) {
  const QString text = QStr(AText);
  if (!ALinks) return text;
  // The lazy group ends at the first closing tag, so two links in one text stay two matches. The
  // dot also matches line breaks, so a link's text may span lines.
  static const QRegularExpression anchor(R"re(<a\s+href\s*=\s*"([^"]*)"\s*>(.*?)</a>)re",
                                         QRegularExpression::CaseInsensitiveOption |
                                             QRegularExpression::DotMatchesEverythingOption);
  QString html;
  qsizetype pos = 0;
  // pos is the end of what has been copied. With a link at characters 4 to 29, the first 4
  // characters are escaped and copied, then the link, and pos becomes 30 for what follows.
  for (auto it = anchor.globalMatch(text); it.hasNext();) {
    const auto m = it.next();
    html += text.mid(pos, m.capturedStart() - pos).toHtmlEscaped();
    // Both markers are replaced in one pass, so a %2 inside the link's target is not taken for the
    // place of the link's text.
    html += QString("<a href=\"%1\">%2</a>").arg(m.captured(1).toHtmlEscaped(), m.captured(2).toHtmlEscaped());
    pos = m.capturedEnd();
  }
  html += text.mid(pos).toHtmlEscaped();
  // Rich text treats a bare line break as a space. CR LF is replaced first, or its CR would stay
  // in front of the break.
  html.replace("\r\n", "<br>").replace('\n', "<br>");
  return html;
}

QLabel* TextLabel(QWidget* AParent, const char* AName, StringView AText, bool ALinks) {
  auto* label = new QLabel(LabelText(AText, ALinks), AParent);
  label->setObjectName(AName);
  label->setWordWrap(true);
  // The format is set rather than detected, so a plain text that happens to look like HTML is
  // shown as typed.
  label->setTextFormat(ALinks ? Qt::RichText : Qt::PlainText);
  label->setTextInteractionFlags(ALinks ? Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard
                                        : Qt::TextSelectableByMouse);
  // With this on, Qt would open the target itself instead of emitting linkActivated, which the
  // form relies on.
  label->setOpenExternalLinks(false);
  // A hidden label takes no room in the layout, so an empty text leaves no gap.
  label->setVisible(!AText.empty());
  return label;
}

QLabel* IconLabel(QWidget* AParent, const QIcon& AIcon, int ASize) {
  auto* label = new QLabel(AParent);
  if (!AIcon.isNull()) label->setPixmap(AIcon.pixmap(ASize, ASize));
  label->setVisible(!AIcon.isNull());
  label->setAlignment(Qt::AlignTop);
  return label;
}
}  // namespace

// Adds content, button row and footer to one column from top to bottom. The texts are read once
// here, so changing them later does not alter a window already built.
TTaskDialogForm::TTaskDialogForm(TTaskDialog& ADialog, QWidget* AParent) : QDialog(AParent), FDialog(ADialog) {
  const TTaskDialogFlags flags = ADialog.Flags;
  const bool links = HasFlag(flags, tfEnableHyperlinks);
  setWindowTitle(ADialog.Caption.empty() ? QApplication::applicationName() : QStr(ADialog.Caption));
  setSizeGripEnabled(false);

  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);

  // The content area on the window colour: icon, main instruction, content, details, radio buttons.
  auto* content = new QWidget(this);
  content->setObjectName("Content");
  content->setAutoFillBackground(true);
  content->setBackgroundRole(QPalette::Base);
  auto* contentRow = new QHBoxLayout(content);
  contentRow->setContentsMargins(12, 12, 12, 12);
  contentRow->setSpacing(10);
  // The custom icon needs both the flag and a pointer; with the flag but no pointer, MainIcon is
  // used.
  const QIcon mainIcon = HasFlag(flags, tfUseHiconMain) && ADialog.CustomMainIcon ? *ADialog.CustomMainIcon
                                                                                  : StandardIcon(ADialog.MainIcon);
  QLabel* mainIconLabel = IconLabel(content, mainIcon, 32);
  mainIconLabel->setObjectName("MainIcon");
  contentRow->addWidget(mainIconLabel);
  auto* texts = new QVBoxLayout();
  texts->setSpacing(8);
  contentRow->addLayout(texts, 1);
  QLabel* title = TextLabel(content, "Title", ADialog.Title, links);
  QFont titleFont = title->font();
  titleFont.setPointSizeF(titleFont.pointSizeF() * 1.3);
  title->setFont(titleFont);
  title->setForegroundRole(QPalette::Link);
  texts->addWidget(title);
  texts->addWidget(TextLabel(content, "Text", ADialog.Text, links));
  const bool detailsInFooter = HasFlag(flags, tfExpandFooterArea);
  // Created even for an empty text and first placed under the content area; the footer block below
  // moves it when the details belong there.
  QLabel* details = TextLabel(content, "ExpandedText", ADialog.ExpandedText, links);
  if (!detailsInFooter) texts->addWidget(details);
  if (!ADialog.RadioButtons.empty()) {
    FRadios = new QButtonGroup(this);
    for (size_t i = 0; i < ADialog.RadioButtons.size(); ++i) {
      auto* radio = new QRadioButton(QStr(ADialog.RadioButtons[i]), content);
      radio->setObjectName(QString("Radio%1").arg(i));
      // The id is the index in RadioButtons, so checkedId gives the answer without a lookup.
      FRadios->addButton(radio, static_cast<int>(i));
      texts->addWidget(radio);
    }
    if (!HasFlag(flags, tfNoDefaultRadioButton)) {
      // An index without a button gives null and falls back to the first one: with three buttons,
      // a default of 5 checks button 0.
      QAbstractButton* def = FRadios->button(ADialog.DefaultRadioButton);
      (def ? def : FRadios->button(0))->setChecked(true);
    }
  }
  texts->addStretch(1);
  outer->addWidget(content, 1);

  // The button row: details toggle, verification check box, custom then common buttons.
  auto* buttonRow = new QHBoxLayout();
  buttonRow->setContentsMargins(12, 8, 12, 8);
  if (!ADialog.ExpandedText.empty()) {
    auto* expand = new QToolButton(this);
    expand->setObjectName("ExpandButton");
    expand->setCheckable(true);
    expand->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    expand->setText(ADialog.ExpandButtonCaption.empty() ? QString("Details") : QStr(ADialog.ExpandButtonCaption));
    const bool expanded = HasFlag(flags, tfExpandedByDefault);
    expand->setChecked(expanded);
    expand->setArrowType(expanded ? Qt::UpArrow : Qt::DownArrow);
    // Overrides the visibility TextLabel chose from the text, so the details start in the state
    // the toggle shows.
    details->setVisible(expanded);
    connect(expand, &QToolButton::toggled, this, [expand, details](bool on) {
      details->setVisible(on);
      expand->setArrowType(on ? Qt::UpArrow : Qt::DownArrow);
    });
    buttonRow->addWidget(expand);
  }
  if (!ADialog.VerificationText.empty()) {
    FVerification = new QCheckBox(QStr(ADialog.VerificationText), this);
    FVerification->setObjectName("Verification");
    FVerification->setChecked(HasFlag(flags, tfVerificationFlagChecked));
    buttonRow->addWidget(FVerification);
  }
  buttonRow->addStretch(1);
  QPushButton* defaultButton = nullptr;
  auto addButton = [&](const QString& ACaption, int32_t AResult) {
    auto* b = new QPushButton(ACaption, this);
    b->setObjectName(QString("Button%1").arg(AResult));
    // Push buttons in a QDialog are auto-default; left so, Enter would follow the focused button
    // instead of the chosen default.
    b->setAutoDefault(false);
    // The result is captured by value because the click comes long after this constructor's locals
    // are gone.
    connect(b, &QPushButton::clicked, this, [this, AResult] { done(AResult); });
    buttonRow->addWidget(b);
    return b;
  };
  for (const TTaskDialogButtonItem& item : ADialog.Buttons) {
    QPushButton* b = addButton(QStr(item.Caption), item.ModalResult);
    // The first item marked as default wins; later marks are ignored.
    if (item.Default && !defaultButton) defaultButton = b;
  }
  TTaskDialogCommonButtons common = ADialog.CommonButtons;
  // Changes the local copy only, so the OK button added here does not alter the caller's
  // CommonButtons.
  if (common == 0 && ADialog.Buttons.empty()) common = ButtonSet({tcbOk});
  QPushButton* first = nullptr;
  QPushButton* commonDefault = nullptr;
  // The row follows this list, not the enum's order: a set of tcbCancel and tcbRetry (16 + 8 = 24)
  // shows Retry before Cancel.
  for (TTaskDialogCommonButton b : {tcbOk, tcbYes, tcbNo, tcbRetry, tcbCancel, tcbClose}) {
    if (!(common & ButtonSet({b}))) continue;
    QPushButton* pb = addButton(CommonButtonCaption(b), CommonButtonResult(b));
    if (!first) first = pb;
    if (b == ADialog.DefaultButton) commonDefault = pb;
  }
  // A marked custom button comes first, then DefaultButton if it is in the set, then the first
  // common button. With Yes and No and DefaultButton left at tcbOk, Yes becomes the default.
  if (!defaultButton) defaultButton = commonDefault ? commonDefault : first;
  // Reached when there are custom buttons, none of them marked, and no common ones; the first push
  // button found is taken.
  if (!defaultButton) defaultButton = findChild<QPushButton*>();
  if (defaultButton) {
    defaultButton->setDefault(true);
    defaultButton->setFocus();
  }
  outer->addLayout(buttonRow);

  // The footer: its icon and text, and the details when they belong there.
  if (!ADialog.FooterText.empty() || (detailsInFooter && !ADialog.ExpandedText.empty())) {
    auto* footer = new QWidget(this);
    footer->setObjectName("Footer");
    auto* footerColumn = new QVBoxLayout(footer);
    footerColumn->setContentsMargins(12, 6, 12, 8);
    auto* footerRow = new QHBoxLayout();
    const QIcon footerIcon = HasFlag(flags, tfUseHiconFooter) && ADialog.CustomFooterIcon
                                 ? *ADialog.CustomFooterIcon
                                 : StandardIcon(ADialog.FooterIcon);
    QLabel* footerIconLabel = IconLabel(footer, footerIcon, 16);
    footerIconLabel->setObjectName("FooterIcon");
    footerRow->addWidget(footerIconLabel);
    footerRow->addWidget(TextLabel(footer, "FooterText", ADialog.FooterText, links), 1);
    footerColumn->addLayout(footerRow);
    if (detailsInFooter) {
      // setParent hides the widget it moves, so the visibility is set again below.
      details->setParent(footer);
      footerColumn->addWidget(details);
      details->setVisible(HasFlag(flags, tfExpandedByDefault));
    }
    outer->addWidget(footer);
  }

  // Runs after the footer is built so that its labels are found too.
  if (links)
    for (QLabel* label : findChildren<QLabel*>())
      connect(label, &QLabel::linkActivated, this, [this](const QString& ATarget) {
        // The target is stored before the handler runs, as the handler gets only the dialog and
        // reads the target from it.
        FDialog.URL = FromQStr(ATarget);
        if (FDialog.OnHyperlinkClicked) FDialog.OnHyperlinkClicked(FDialog);
      });
  setMinimumWidth(360);
}

// A custom button whose result is mrCancel does not count here; it takes the flag or the common
// Cancel button to allow Escape and the title bar.
bool TTaskDialogForm::CancellationAllowed() const {
  return HasFlag(FDialog.Flags, tfAllowDialogCancellation) || (FDialog.CommonButtons & ButtonSet({tcbCancel}));
}

// -1 stands both for no radio buttons and for none checked, as checkedId uses the same value.
int32_t TTaskDialogForm::SelectedRadioButton() const { return FRadios ? FRadios->checkedId() : -1; }

bool TTaskDialogForm::VerificationChecked() const { return FVerification && FVerification->isChecked(); }

// QDialog calls this on Escape; doing nothing keeps the window open.
void TTaskDialogForm::reject() {
  if (CancellationAllowed()) done(mrCancel);
}

void TTaskDialogForm::closeEvent(QCloseEvent* AEvent) {
  if (CancellationAllowed()) {
    done(mrCancel);
    AEvent->accept();
  } else {
    AEvent->ignore();
  }
}

bool TTaskDialog::Execute(QWidget* AParent) {
  if (!AParent) AParent = QApplication::activeWindow();
  TTaskDialogForm form(*this, AParent);
  form.setWindowModality(Qt::ApplicationModal);
  // Declared after the form and so destroyed before it: the handler runs while the window still
  // exists, even when an exception leaves Execute.
  struct TDestroyed {
    TTaskDialog& Dialog;
    ~TDestroyed() {
      if (Dialog.OnDialogDestroyed) Dialog.OnDialogDestroyed(Dialog);
    }
  } destroyed{*this};
  if (OnDialogConstructed) OnDialogConstructed(*this, form);
  const int result = form.exec();
  // QDialog::Rejected is 0, so a window closed with 0 reports mrCancel (2); other results, such as
  // 6 for Yes, pass unchanged.
  ModalResult = result == QDialog::Rejected ? mrCancel : result;
  RadioButton = form.SelectedRadioButton();
  // Written on every run: without a check box the flag is cleared even if the caller had set it.
  // Otherwise the next Execute starts with the state the user left.
  Flags = form.VerificationChecked() ? Flags | FlagSet({tfVerificationFlagChecked})
                                     : Flags & ~FlagSet({tfVerificationFlagChecked});
  return true;
}
