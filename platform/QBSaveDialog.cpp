// The headless save dialog and the slot holding the dialog in use.
#include "QBSaveDialog.h"

#include <atomic>

// Answers save requests from a reply stored by SetReply, and hands out either an installed dialog
// or this shared headless one.
void THeadlessSaveDialog::SetReply(bool AConfirm, String AFileName, int32_t AFileTypeIndex) {
  FConfirm = AConfirm;
  FFileName = std::move(AFileName);
  FFileTypeIndex = AFileTypeIndex;
}

bool THeadlessSaveDialog::Execute(const TSaveDialogRequest& ARequest, String& AFileName, int32_t& AFileTypeIndex) {
  FLastRequest = ARequest;
  // On cancel both output parameters keep the caller's values.
  if (!FConfirm) return false;
  AFileName = FFileName;
  AFileTypeIndex = FFileTypeIndex;
  return true;
}

THeadlessSaveDialog& HeadlessSaveDialog() {
  static THeadlessSaveDialog dialog;
  return dialog;
}

namespace {
std::atomic<ISaveDialog*> InstalledDialog{nullptr};
}

ISaveDialog& SaveDialog() {
  // Loaded once, so the pointer tested is the one dereferenced.
  ISaveDialog* d = InstalledDialog.load();
  return d ? *d : HeadlessSaveDialog();
}

void SetSaveDialog(ISaveDialog* ADialog) { InstalledDialog.store(ADialog); }
