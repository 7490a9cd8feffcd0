// The message-box builder: a value that collects texts, icons, buttons, radio buttons, details, footer and
// verification check box in one chained expression from MsgBox to Execute.
#pragma once

#include <functional>
#include <initializer_list>
#include <vector>

#include "QBFormat.h"
#include "TaskDialog.h"

struct TTaskDialogButtonRec {
  String Caption;
  int32_t ModalResult = 0;
  bool Default = false;
};

enum TDetailsPosition : int32_t { dpMain, dpFooter };

// Receives the target of a clicked link.
using TLinkHandler = std::function<void(const String&)>;

class TMsgBox {
 public:
  friend TMsgBox MsgBox(StringView AText);

  TMsgBox Text(StringView AText) const;
  // Format with the arguments (the system's invariant conventions), then Text.
  TMsgBox TextFmt(StringView AText, std::initializer_list<TFormatArg> Args) const;
  TMsgBox WindowCaption(StringView AText) const;
  TMsgBox Info() const;
  TMsgBox Warning() const;
  TMsgBox Error() const;
  TMsgBox Shield() const;
  TMsgBox CustomIcon(const QIcon* AIcon) const;
  TMsgBox OK() const;
  TMsgBox OKCancel() const;
  TMsgBox YesNo() const;
  TMsgBox YesNoCancel() const;
  TMsgBox Close() const;
  TMsgBox AddButton(StringView ACaption, int32_t AModalResult, bool ADefault = false) const;
  TMsgBox DefButton(TTaskDialogCommonButton AButton) const;
  TMsgBox AddRadioButton(StringView ACaption) const;
  TMsgBox AddRadioButtons(const std::vector<String>& ACaptions) const;
  TMsgBox DefRadioButton(int32_t AIndex) const;
  TMsgBox Details(StringView AText, TDetailsPosition APosition = dpMain, StringView ACaption = u"",
                  bool AExpanded = false) const;
  TMsgBox Footer(StringView AText, TTaskDialogIcon AIcon = tdiNone, const QIcon* ACustomIcon = nullptr) const;
  TMsgBox Verification(StringView AText, bool* AChecked) const;
  TMsgBox Hypertext(TLinkHandler ALinkHandler) const;
  TMsgBox SetFlags(TTaskDialogFlags AFlags) const;
  TMsgBox AddFlag(TTaskDialogFlag AFlag) const;
  TMsgBox ClearFlag(TTaskDialogFlag AFlag) const;

  // The closing button's modal result (Escape and the title-bar button give mrCancel); the second form also
  // reports the selected radio button, -1 for none.
  int32_t Execute(QWidget* AOwnerForm = nullptr);
  int32_t Execute(int32_t& ARadioButton, QWidget* AOwnerForm = nullptr);

  // The task dialog the value describes (what Execute shows).
  void ApplyTo(TTaskDialog& ADialog) const;
  // Runs when a link is clicked in the dialog: the handler, else the desktop for http, https and mailto links.
  void LinkClicked(const String& ATarget) const;

  QWidget* FOwner = nullptr;
  String FCaption;
  String FMainText;
  String FSecondText;
  String FDetailsCaption;
  String FDetailsText;
  TDetailsPosition FDetailsPosition = dpMain;
  bool FDetailsExpanded = false;
  TTaskDialogIcon FIcon = tdiNone;
  const QIcon* FCustomIcon = nullptr;
  TTaskDialogCommonButtons FButtons = 0;
  TTaskDialogCommonButton FDefButton = tcbOk;
  std::vector<TTaskDialogButtonRec> FCustomButtons;
  String FFooterText;
  TTaskDialogIcon FFooterIcon = tdiNone;
  const QIcon* FCustomFooterIcon = nullptr;
  String FVerificationText;
  bool FVerificationChecked = false;
  bool* FVerificationCheckedRes = nullptr;
  TTaskDialogFlags FFlags = 0;
  bool FHyperlinks = false;
  std::vector<String> FRadioButtons;
  int32_t FDefRadioButton = 0;
  TLinkHandler FLinkHandler;
  int32_t FRadioOut = 0;

 private:
  TMsgBox() = default;
  TMsgBox WithButtons(TTaskDialogCommonButtons AButtons) const;
};

// A cleared builder that may cancel and shows relative to its window, with AText as its first text.
TMsgBox MsgBox(StringView AText);
