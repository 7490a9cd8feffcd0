// The plain task-dialog message box.
#include "TDMessageBox.h"

#include <QApplication>
#include <QIcon>

#include "ClientDefs.h"

// Shows a one-off task dialog from plain arguments and returns its modal result.
int32_t TaskMessageBox(StringView ACaption, StringView ATitle, StringView AText, TTaskDialogIcon AIcon,
                       TTaskDialogCommonButtons AButtons) {
  TTaskDialog dialog;
  dialog.Caption = String(ACaption);
  dialog.Title = String(ATitle);
  dialog.Text = String(AText);
  dialog.MainIcon = AIcon;
  dialog.CommonButtons = AButtons;
  dialog.Flags |= FlagSet({tfPositionRelativeToWindow});
  const QIcon appIcon = QApplication::windowIcon();
  // tdiApplication is replaced by no standard icon plus a custom one; appIcon is a local that
  // stays alive through ExecuteModal.
  if (AIcon == tdiApplication) {
    dialog.MainIcon = tdiNone;
    dialog.CustomMainIcon = &appIcon;
    dialog.Flags |= FlagSet({tfUseHiconMain});
  }
  return ExecuteModal(dialog) ? dialog.ModalResult : 0;
}
