// The console options dialog, built in code at 96 pixels per inch and scaled to the screen.
#include "OptionsForm.h"

#include <QCheckBox>
#include <QEvent>
#include <QLayout>

#include <exception>
#include <vector>

#include "ClientDefs.h"
#include "ClientSettings.h"
#include "MainForm.h"
#include "ModalDialog.h"
#include "QtText.h"
#include "QuorbexApplication.h"
#include "TextEditor.h"
#include "UxPanel.h"

namespace {

// The height a check box is created with before it is scaled: the rows are spaced by twice that, unscaled.
constexpr int32_t CreatedCheckBoxHeight = 17;
// The modal result of the Close button.
constexpr int32_t mrClose = 8;

// Keeps the boxes' right margin and the button's corner when the client window is resized.
class TAnchors : public QObject {
 public:
  struct TAnchor {
    QWidget* Control;
    int32_t Right, Bottom;
    bool Stretch;  // left, top and right: the width follows; right and bottom: the place follows
  };
  TAnchors(QWidget* AClient) : QObject(AClient), FClient(AClient) { AClient->installEventFilter(this); }
  void Add(QWidget* AControl, bool AStretch) {
    FAnchors.push_back({AControl, FClient->width() - AControl->geometry().right() - 1,
                        FClient->height() - AControl->geometry().bottom() - 1, AStretch});
  }
  bool eventFilter(QObject* AWatched, QEvent* AEvent) override {
    if (AWatched == FClient && AEvent->type() == QEvent::Resize)
      for (const TAnchor& a : FAnchors) {
        QRect r = a.Control->geometry();
        if (a.Stretch) {
          r.setWidth(FClient->width() - a.Right - r.left());
        } else {
          r.moveRight(FClient->width() - a.Right - 1);
          r.moveBottom(FClient->height() - a.Bottom - 1);
        }
        a.Control->setGeometry(r);
      }
    return false;
  }

 private:
  QWidget* FClient;
  std::vector<TAnchor> FAnchors;
};

}  // namespace

void TOptionsForm::SaveSettings() {
  TQuorbexMainForm& form = *QuorbexMainForm;
  TTextEditor& console = *form.teConsole;
  console.SetCaretAfterEOL(cbCaretAfterEOL->isChecked());
  console.SetLineHighlight(cbLineHighlight->isChecked());
  console.SetShowHiddenCharacters(cbShowHidden->isChecked());
  form.SetMathInputMode(cbMathInput->isChecked());
  try {
    form.SaveSettings(csMathIM | csConsoleHiddenChars | csConsoleLineHighlight | csConsoleCaretBeyondEOL);
  } catch (...) {
    ApplicationEventsException(std::current_exception());
  }
}

TOptionsForm* CreateOptionsDialog(QWidget* AOwner, int32_t APixelsPerInch) {
  auto* dialog = new TOptionsForm(AOwner, 0, APixelsPerInch);
  const int32_t ppi = APixelsPerInch > 0 ? APixelsPerInch : ScreenPixelsPerInch();
  auto S = [ppi](int32_t AValue) { return DpiScale(AValue, ppi); };
  dialog->setWindowTitle(QStringLiteral("Options"));
  QWidget* client = dialog->GetClientWindow();
  // The client window at its size as the base made it, against which the boxes' width and the anchors are taken.
  dialog->layout()->activate();
  dialog->pn->layout()->activate();
  auto* anchors = new TAnchors(client);
  TTextEditor& console = *QuorbexMainForm->teConsole;
  int32_t y = S(24);
  auto addCheckBox = [&](QCheckBox*& AField, const char* AName, const char* ACaption, const char* AHint, bool AState) {
    AField = new QCheckBox(client);
    AField->setObjectName(QString::fromLatin1(AName));
    AField->setGeometry(S(24), y, S(97), CreatedCheckBoxHeight);
    y += 2 * CreatedCheckBoxHeight;
    AField->resize(AField->width(), S(CreatedCheckBoxHeight));
    AField->resize(client->width() - S(24) - S(8), AField->height());
    anchors->Add(AField, true);
    AField->setText(QString::fromUtf8(ACaption));
    AField->setStatusTip(QString::fromUtf8(AHint));
    AField->setChecked(AState);
    // Only now: setting the state saves nothing.
    QObject::connect(AField, &QCheckBox::clicked, dialog, [dialog] { dialog->SaveSettings(); });
  };
  addCheckBox(dialog->cbCaretAfterEOL, "cbCaretAfterEOL", "&Caret beyond EOL",
              "If checked, the caret can be positioned beyond the end of each line.", console.CaretAfterEOL());
  addCheckBox(dialog->cbLineHighlight, "cbLineHighlight", "&Line highlight",
              "If checked, the line with the caret will be highlighted.", console.LineHighlight());
  addCheckBox(dialog->cbShowHidden, "cbShowHidden", "S&how hidden characters",
              "If checked, hidden characters will be displayed.", console.ShowHiddenCharacters());
  addCheckBox(dialog->cbMathInput, "cbMathInput", "&Math input mode",
              "If checked, the keyboard will insert mathematical symbols automatically.",
              QuorbexMainForm->MathInputMode());

  auto* close = new TUxButton(client);
  dialog->btnClose = close;
  close->setObjectName(QStringLiteral("btnClose"));
  close->resize(S(75), S(27));
  close->SetCaption(u"Close");
  close->SetDefault(true);
  close->SetCancel(true);
  close->SetModalResult(mrClose);
  close->move(client->width() - S(8) - close->width(), client->height() - S(8) - close->height());
  anchors->Add(close, false);

  y += close->height();
  dialog->SetClientSize(QSize(S(300), y + S(24)));
  dialog->setMinimumHeight(dialog->height());
  return dialog;
}

void ShowOptionsDialog() {
  TOptionsForm* dialog = CreateOptionsDialog(QuorbexMainForm);
  struct TFree {
    TOptionsForm* Dialog;
    ~TFree() { delete Dialog; }
  } owned{dialog};
  ShowModal(*dialog);
}
