// The colour dialog component around the colour selector form.
#include "ColorDialog.h"

#include <QDialog>

#include "ZColors.h"
#include "colorWin.h"
#include "qbcolors.h"
#include "ModalDialog.h"

// Holds one colour that the hexadecimal text and the modal form both read and replace.
String TColorDialog::ColorAsHex() const { return ColorToHex(FColor); }

void TColorDialog::SetColorAsHex(StringView AText) {
  const TColor c = ZColors::HexToColor(AText);
  FColor = c == clNone ? DefaultColor : c;
}

bool TColorDialog::Execute() {
  TcolorDlg form(nullptr);
  form.SetColor(FColor);
  const bool ok = ShowModal(form) == QDialog::Accepted;
  // FColor changes only after OK, so a cancelled form leaves the earlier colour.
  if (ok) FColor = form.Color();
  return ok;
}
