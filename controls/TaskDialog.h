// The task dialog: a modal window with main instruction, content, icon, common and custom buttons, radio buttons,
// expandable details, verification check box and footer, on QDialog; QStyle provides the icons.
#pragma once

#include <QDialog>

#include <cstdint>
#include <functional>
#include <vector>

#include "QBString.h"

class QButtonGroup;
class QCheckBox;
class QIcon;

enum TTaskDialogCommonButton : int32_t { tcbOk, tcbYes, tcbNo, tcbCancel, tcbRetry, tcbClose };
// A set of common buttons: bit (1 << button).
using TTaskDialogCommonButtons = uint32_t;
constexpr TTaskDialogCommonButtons ButtonSet(std::initializer_list<TTaskDialogCommonButton> AButtons) {
  TTaskDialogCommonButtons s = 0;
  for (TTaskDialogCommonButton b : AButtons) s |= 1u << b;
  return s;
}

enum TTaskDialogFlag : int32_t {
  tfEnableHyperlinks,
  tfUseHiconMain,
  tfUseHiconFooter,
  tfAllowDialogCancellation,
  tfUseCommandLinks,
  tfUseCommandLinksNoIcon,
  tfExpandFooterArea,
  tfExpandedByDefault,
  tfVerificationFlagChecked,
  tfShowProgressBar,
  tfShowMarqueeProgressBar,
  tfCallbackTimer,
  tfPositionRelativeToWindow,
  tfRtlLayout,
  tfNoDefaultRadioButton,
  tfCanBeMinimized,
  tfSizeToContent
};
// A set of flags: bit (1 << flag).
using TTaskDialogFlags = uint32_t;
constexpr TTaskDialogFlags FlagSet(std::initializer_list<TTaskDialogFlag> AFlags) {
  TTaskDialogFlags s = 0;
  for (TTaskDialogFlag f : AFlags) s |= 1u << f;
  return s;
}
constexpr bool HasFlag(TTaskDialogFlags AFlags, TTaskDialogFlag AFlag) { return (AFlags >> AFlag) & 1; }

// 0 none, 1 warning, 2 error, 3 information, 4 shield.
using TTaskDialogIcon = int32_t;
constexpr TTaskDialogIcon tdiNone = 0, tdiWarning = 1, tdiError = 2, tdiInformation = 3, tdiShield = 4;

// Modal results of the common buttons.
constexpr int32_t mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5, mrYes = 6, mrNo = 7,
                  mrClose = 8;
int32_t CommonButtonResult(TTaskDialogCommonButton AButton);

struct TTaskDialogButtonItem {
  String Caption;
  int32_t ModalResult = 0;
  bool Default = false;
};

class TTaskDialog {
 public:
  String Caption;  // empty: the application's name
  String Title;    // the main instruction
  String Text;     // the content
  TTaskDialogCommonButtons CommonButtons = 0;  // none and no custom buttons: one OK button
  TTaskDialogCommonButton DefaultButton = tcbOk;
  std::vector<TTaskDialogButtonItem> Buttons;
  std::vector<String> RadioButtons;
  int32_t DefaultRadioButton = 0;
  String ExpandButtonCaption;
  String ExpandedText;
  TTaskDialogFlags Flags = 0;
  TTaskDialogIcon MainIcon = tdiNone;
  const QIcon* CustomMainIcon = nullptr;  // shown with tfUseHiconMain; not owned
  String FooterText;
  TTaskDialogIcon FooterIcon = tdiNone;
  const QIcon* CustomFooterIcon = nullptr;  // shown with tfUseHiconFooter; not owned
  String VerificationText;                  // empty: no check box
  // A link of the texts was clicked (with tfEnableHyperlinks); URL holds its target meanwhile.
  std::function<void(TTaskDialog&)> OnHyperlinkClicked;
  String URL;
  // The dialog's window once it is built and when it is about to go (before Execute returns).
  std::function<void(TTaskDialog&, QWidget& AWindow)> OnDialogConstructed;
  std::function<void(TTaskDialog&)> OnDialogDestroyed;

  // After Execute: the closing button's modal result, the selected radio button (-1 for none) and, in Flags, the
  // check box's state as tfVerificationFlagChecked.
  int32_t ModalResult = 0;
  int32_t RadioButton = -1;

  virtual ~TTaskDialog() = default;
  // Shows the dialog modally over AParent (or the active window); true when it was shown.
  virtual bool Execute(QWidget* AParent = nullptr);
};

// The window of a task dialog; Execute makes one, drivers may show one themselves.
class TTaskDialogForm : public QDialog {
  Q_OBJECT
 public:
  TTaskDialogForm(TTaskDialog& ADialog, QWidget* AParent);
  // Escape and the title-bar button close the window only while cancellation is allowed.
  bool CancellationAllowed() const;
  int32_t SelectedRadioButton() const;
  bool VerificationChecked() const;
  void reject() override;

 protected:
  void closeEvent(QCloseEvent* AEvent) override;

 private:
  TTaskDialog& FDialog;
  QButtonGroup* FRadios = nullptr;
  QCheckBox* FVerification = nullptr;
};
