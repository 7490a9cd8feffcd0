// The message-box builder's methods, each on a copy, and its Execute over the task dialog.
#include "TDMB.h"

#include <QDesktopServices>
#include <QUrl>

#include "QBModalLevel.h"
#include "QtText.h"

// Collects the description of a message box in a value and then shows it as a task dialog. MsgBox
// starts the chain with the cancel and window-relative flags set, and the builder methods change a
// copy, so an earlier value can be reused as a template. Execute lets ApplyTo translate the fields
// into a TTaskDialog, runs it and writes the radio and check box results back. Icons and the check
// box variable are held as bare pointers, so they must live until Execute returns.
TMsgBox MsgBox(StringView AText) {
  TMsgBox m;
  m.FFlags = FlagSet({tfAllowDialogCancellation, tfPositionRelativeToWindow});
  return m.Text(AText);
}

// The texts fill slots in order: MsgBox("A").Text("B").Text("C") gives the main text "A" and the
// second text "B", a blank line, "C". An empty text leaves its slot open for the next call.
TMsgBox TMsgBox::Text(StringView AText) const {
  TMsgBox m = *this;
  if (m.FMainText.empty()) m.FMainText = String(AText);
  else if (m.FSecondText.empty()) m.FSecondText = String(AText);
  else m.FSecondText += u"\r\n\r\n" + String(AText);
  return m;
}

TMsgBox TMsgBox::TextFmt(StringView AText, std::initializer_list<TFormatArg> Args) const {
  return Text(FormatV(AText, Args));
}

TMsgBox TMsgBox::WindowCaption(StringView AText) const {
  TMsgBox m = *this;
  m.FCaption = String(AText);
  return m;
}

namespace {
// The parameter is already the copy to change, so the caller's builder keeps its icon.
TMsgBox WithIcon(TMsgBox m, TTaskDialogIcon AIcon) {
  m.FIcon = AIcon;
  return m;
}
}  // namespace

TMsgBox TMsgBox::Info() const { return WithIcon(*this, tdiInformation); }
TMsgBox TMsgBox::Warning() const { return WithIcon(*this, tdiWarning); }
TMsgBox TMsgBox::Error() const { return WithIcon(*this, tdiError); }
TMsgBox TMsgBox::Shield() const { return WithIcon(*this, tdiShield); }

TMsgBox TMsgBox::CustomIcon(const QIcon* AIcon) const {
  TMsgBox m = *this;
  m.FCustomIcon = AIcon;
  return m;
}

// Replaces the common buttons and drops the custom ones, so AddButton has to come after OK, YesNo
// and the like in a chain.
TMsgBox TMsgBox::WithButtons(TTaskDialogCommonButtons AButtons) const {
  TMsgBox m = *this;
  m.FButtons = AButtons;
  m.FCustomButtons.clear();
  return m;
}

TMsgBox TMsgBox::OK() const { return WithButtons(ButtonSet({tcbOk})); }
TMsgBox TMsgBox::OKCancel() const { return WithButtons(ButtonSet({tcbOk, tcbCancel})); }
TMsgBox TMsgBox::YesNo() const {
  TMsgBox m = WithButtons(ButtonSet({tcbYes, tcbNo}));
  // A yes-or-no question must be answered, so the cancellation flag from MsgBox is taken out.
  m.FFlags &= ~FlagSet({tfAllowDialogCancellation});
  return m;
}
TMsgBox TMsgBox::YesNoCancel() const { return WithButtons(ButtonSet({tcbYes, tcbNo, tcbCancel})); }
TMsgBox TMsgBox::Close() const { return WithButtons(ButtonSet({tcbClose})); }

TMsgBox TMsgBox::AddButton(StringView ACaption, int32_t AModalResult, bool ADefault) const {
  TMsgBox m = *this;
  m.FCustomButtons.push_back({String(ACaption), AModalResult, ADefault});
  return m;
}

TMsgBox TMsgBox::DefButton(TTaskDialogCommonButton AButton) const {
  TMsgBox m = *this;
  m.FDefButton = AButton;
  return m;
}

TMsgBox TMsgBox::AddRadioButton(StringView ACaption) const {
  TMsgBox m = *this;
  m.FRadioButtons.emplace_back(ACaption);
  return m;
}

TMsgBox TMsgBox::AddRadioButtons(const std::vector<String>& ACaptions) const {
  TMsgBox m = *this;
  m.FRadioButtons.insert(m.FRadioButtons.end(), ACaptions.begin(), ACaptions.end());
  return m;
}

TMsgBox TMsgBox::DefRadioButton(int32_t AIndex) const {
  TMsgBox m = *this;
  m.FDefRadioButton = AIndex;
  // The index -1 is also recorded as a flag; a later SetFlags would drop it again.
  if (AIndex == -1) m.FFlags |= FlagSet({tfNoDefaultRadioButton});
  return m;
}

TMsgBox TMsgBox::Details(StringView AText, TDetailsPosition APosition, StringView ACaption, bool AExpanded) const {
  TMsgBox m = *this;
  m.FDetailsText = String(AText);
  m.FDetailsPosition = APosition;
  m.FDetailsCaption = String(ACaption);
  m.FDetailsExpanded = AExpanded;
  return m;
}

TMsgBox TMsgBox::Footer(StringView AText, TTaskDialogIcon AIcon, const QIcon* ACustomIcon) const {
  TMsgBox m = *this;
  m.FFooterText = String(AText);
  m.FFooterIcon = AIcon;
  m.FCustomFooterIcon = ACustomIcon;
  return m;
}

TMsgBox TMsgBox::Verification(StringView AText, bool* AChecked) const {
  TMsgBox m = *this;
  m.FVerificationText = String(AText);
  m.FVerificationCheckedRes = AChecked;
  // The variable is read here, while building, for the box's first state, and written by Execute
  // for its last. With null nothing is reported back.
  if (AChecked) m.FVerificationChecked = *AChecked;
  return m;
}

// An empty handler still turns links on; clicks then take the desktop route in LinkClicked.
TMsgBox TMsgBox::Hypertext(TLinkHandler ALinkHandler) const {
  TMsgBox m = *this;
  m.FLinkHandler = std::move(ALinkHandler);
  m.FHyperlinks = true;
  return m;
}

// Replaces the whole set, including the flags MsgBox put in; AddFlag and ClearFlag pass a changed
// copy of the present set.
TMsgBox TMsgBox::SetFlags(TTaskDialogFlags AFlags) const {
  TMsgBox m = *this;
  m.FFlags = AFlags;
  return m;
}

TMsgBox TMsgBox::AddFlag(TTaskDialogFlag AFlag) const { return SetFlags(FFlags | FlagSet({AFlag})); }
TMsgBox TMsgBox::ClearFlag(TTaskDialogFlag AFlag) const { return SetFlags(FFlags & ~FlagSet({AFlag})); }

namespace {
// Sets or clears, so in ApplyTo the builder's field decides over the same flag given by hand:
// AddFlag(tfExpandedByDefault) is cleared again unless Details asked for expansion.
void SetFlag(TTaskDialogFlags& AFlags, TTaskDialogFlag AFlag, bool AOn) {
  if (AOn) AFlags |= FlagSet({AFlag});
  else AFlags &= ~FlagSet({AFlag});
}
}  // namespace

void TMsgBox::ApplyTo(TTaskDialog& ADialog) const {
  // The flags must be copied first, because the SetFlag calls below adjust single bits in them.
  ADialog.Flags = FFlags;
  ADialog.Caption = FCaption;
  ADialog.Title = FMainText;
  ADialog.Text = FSecondText;
  ADialog.CommonButtons = FButtons;
  ADialog.DefaultButton = FDefButton;
  ADialog.Buttons.clear();
  for (const TTaskDialogButtonRec& b : FCustomButtons) ADialog.Buttons.push_back({b.Caption, b.ModalResult, b.Default});
  ADialog.ExpandButtonCaption = FDetailsCaption;
  ADialog.ExpandedText = FDetailsText;
  SetFlag(ADialog.Flags, tfExpandFooterArea, FDetailsPosition == dpFooter);
  SetFlag(ADialog.Flags, tfExpandedByDefault, FDetailsExpanded);
  ADialog.MainIcon = FIcon;
  SetFlag(ADialog.Flags, tfUseHiconMain, FCustomIcon != nullptr);
  ADialog.CustomMainIcon = FCustomIcon;
  ADialog.FooterText = FFooterText;
  ADialog.FooterIcon = FFooterIcon;
  SetFlag(ADialog.Flags, tfUseHiconFooter, FCustomFooterIcon != nullptr);
  ADialog.CustomFooterIcon = FCustomFooterIcon;
  ADialog.VerificationText = FVerificationText;
  SetFlag(ADialog.Flags, tfVerificationFlagChecked, FVerificationChecked);
  ADialog.RadioButtons = FRadioButtons;
  ADialog.DefaultRadioButton = FDefRadioButton;
  SetFlag(ADialog.Flags, tfEnableHyperlinks, FHyperlinks);
  ADialog.OnHyperlinkClicked = nullptr;
  // The callback holds this builder's address, so the builder must outlive the dialog's use of it.
  if (FHyperlinks) ADialog.OnHyperlinkClicked = [this](TTaskDialog& D) { LinkClicked(D.URL); };
}

void TMsgBox::LinkClicked(const String& ATarget) const {
  // A handler receives every target as it is; the scheme test below applies only to the desktop
  // route.
  if (FLinkHandler) {
    FLinkHandler(ATarget);
    return;
  }
  // Only web and mail links go to the desktop: a dialog's text must not start programs or open local files.
  const QUrl url(QStr(ATarget));
  const QString scheme = url.scheme().toLower();
  if (url.isValid() && (scheme == "http" || scheme == "https" || scheme == "mailto")) QDesktopServices::openUrl(url);
}

int32_t TMsgBox::Execute(QWidget* AOwnerForm) {
  FOwner = AOwnerForm;
  TTaskDialog dialog;
  ApplyTo(dialog);
  // This result stands when the dialog's Execute returns false.
  int32_t result = mrCancel;
  ModalStarted();
  try {
    if (dialog.Execute(FOwner)) result = dialog.ModalResult;
  } catch (...) {
    // ModalFinished has to match ModalStarted on the exception path too, before the error travels
    // on.
    ModalFinished();
    throw;
  }
  ModalFinished();
  FRadioOut = FRadioButtons.empty() ? -1 : dialog.RadioButton;
  // The final tick is read from the dialog's flags and stored whichever button closed the dialog.
  if (FVerificationCheckedRes) *FVerificationCheckedRes = HasFlag(dialog.Flags, tfVerificationFlagChecked);
  return result;
}

int32_t TMsgBox::Execute(int32_t& ARadioButton, QWidget* AOwnerForm) {
  const int32_t result = Execute(AOwnerForm);
  ARadioButton = FRadioOut;
  return result;
}
