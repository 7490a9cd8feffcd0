// The kernel's dialog commands over the program's task dialog and Qt's input dialog.
#include "QtKernelDialogs.h"

#include <QApplication>
#include <QFontDialog>
#include <QFontInfo>
#include <QFileDialog>
#include <QInputDialog>

#include "ColorDialog.h"
#include "TaskDialog.h"
#include "ClientDefs.h"
#include "ModalDialog.h"

namespace {

// Custom buttons answer 1000 + their index; the cancel button answers the cancel result.
constexpr int32_t FirstButtonResult = 1000;

// Case is ignored, so "Warning" and "WARNING" give the same icon; an empty or unknown name gives
// none instead of failing.
TTaskDialogIcon IconOf(const String& AName) {
  const QString n = QString::fromStdU16String(AName).toLower();
  if (n == QLatin1String("information")) return tdiInformation;
  if (n == QLatin1String("warning")) return tdiWarning;
  if (n == QLatin1String("error")) return tdiError;
  return tdiNone;
}

}  // namespace

// The answer returns in AInfo.Result as an index into AInfo.Buttons. With three buttons and
// CancelButton 2, the dialog results are 1000, 1001 and mrCancel, which come back as 0, 1 and 2.
void TQtKernelDialogs::MessageBox(TMsgBoxInfo& AInfo) {
  TTaskDialog dlg;
  dlg.Caption = QApplication::applicationName().toStdU16String();
  dlg.Text = AInfo.Text;
  dlg.MainIcon = IconOf(AInfo.Icon);
  dlg.Flags |= FlagSet({tfPositionRelativeToWindow});
  const int32_t count = static_cast<int32_t>(AInfo.Buttons.size());
  for (int32_t i = 0; i < count; ++i) {
    // A DefButton of -1 marks the first button; any other index outside the list marks none.
    const bool isDefault = i == AInfo.DefButton || (i == 0 && AInfo.DefButton == -1);
    dlg.Buttons.push_back({AInfo.Buttons[static_cast<size_t>(i)],
                           i == AInfo.CancelButton ? mrCancel : FirstButtonResult + i, isDefault});
  }
  // With a cancel button, closing the window or Escape chooses it.
  if (AInfo.CancelButton >= 0 && AInfo.CancelButton < count) dlg.Flags |= FlagSet({tfAllowDialogCancellation});
  ExecuteModal(dlg);
  // Without custom buttons there is no 1000-based result to convert, so whatever is not mrCancel
  // counts as button 0.
  if (count == 0) AInfo.Result = dlg.ModalResult == mrCancel ? AInfo.CancelButton : 0;  // the lone OK button
  else if (dlg.ModalResult >= FirstButtonResult) AInfo.Result = dlg.ModalResult - FirstButtonResult;
  else AInfo.Result = AInfo.CancelButton;
}

// AText is written only on acceptance, so a cancelled dialog leaves the caller's value alone.
// Accepting an empty line still returns true, which keeps it distinct from cancelling.
bool TQtKernelDialogs::InputBox(const String& APrompt, const String& ADefault, String& AText) {
  QInputDialog dlg;
  dlg.setWindowTitle(QApplication::applicationName());
  dlg.setLabelText(QString::fromStdU16String(APrompt));
  dlg.setTextValue(QString::fromStdU16String(ADefault));
  if (ShowModal(dlg) != QDialog::Accepted) return false;
  AText = dlg.textValue().toStdU16String();
  return true;
}

// Chosen paths are appended to AChosen without clearing it first, and a cancelled dialog adds
// nothing. MultiSel counts only when opening; a save takes one name, which need not exist yet.
bool TQtKernelDialogs::FileDialog(const TFileDialogInfo& AInfo, const std::vector<TFileType>& ATypes,
                                  const String& ADefaultExt, std::vector<String>& AChosen) {
  const bool save = AInfo.DialogKind == fdkSave;
  QFileDialog dlg(nullptr, QApplication::applicationName());
  dlg.setOption(QFileDialog::DontUseNativeDialog);
  dlg.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dlg.setFileMode(save ? QFileDialog::AnyFile : AInfo.MultiSel ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
  if (!save) dlg.setOption(QFileDialog::DontConfirmOverwrite);
  QStringList filters;
  // Qt separates the patterns inside a filter's parentheses by spaces, so the mask's semicolons
  // are replaced: name "Text" with mask "*.txt;*.log" becomes "Text (*.txt *.log)".
  for (const TFileType& t : ATypes)
    filters << QString::fromStdU16String(t.Name) + QStringLiteral(" (") +
                   QString::fromStdU16String(t.Mask).replace(QLatin1Char(';'), QLatin1Char(' ')) + QLatin1Char(')');
  if (!filters.isEmpty()) dlg.setNameFilters(filters);
  // Qt adds this suffix only to a file name entered without one.
  if (save && !ADefaultExt.empty()) dlg.setDefaultSuffix(QString::fromStdU16String(ADefaultExt));
  if (!AInfo.FileName.empty()) dlg.selectFile(QString::fromStdU16String(AInfo.FileName));
  if (ShowModal(dlg) != QDialog::Accepted) return false;
  for (const QString& f : dlg.selectedFiles()) AChosen.push_back(f.toStdU16String());
  return true;
}

// AColor is both the colour preselected and the result; cancelling leaves it unchanged.
bool TQtKernelDialogs::ColorDialog(uint32_t& AColor) {
  TColorDialog dlg;
  dlg.SetColor(AColor);
  if (!dlg.Execute()) return false;
  AColor = dlg.Color();
  return true;
}

// AFont supplies the starting selection and receives the choice. Its fields are written only after
// acceptance, so cancelling keeps the whole request as it was.
bool TQtKernelDialogs::FontDialog(TFontRequest& AFont) {
  QFont font(QString::fromStdU16String(AFont.Name));
  // Qt rejects point sizes of zero or less, so such a request keeps the default font's size.
  if (AFont.Size > 0) font.setPointSize(AFont.Size);
  font.setBold(AFont.Bold);
  font.setItalic(AFont.Italic);
  font.setUnderline(AFont.Underline);
  font.setStrikeOut(AFont.Strikethrough);
  // The dialog lists installed families: an alias such as "Sans Serif" is shown as the family it resolves to.
  font.setFamily(QFontInfo(font).family());
  QFontDialog dlg(font, nullptr);
  dlg.setWindowTitle(QApplication::applicationName());
  // The colour travels with the font although Qt's dialog does not show it.
  dlg.setOption(QFontDialog::DontUseNativeDialog);
  if (ShowModal(dlg) != QDialog::Accepted) return false;
  const QFont chosen = dlg.selectedFont();
  AFont.Name = chosen.family().toStdU16String();
  // pointSize() is -1 for a font sized in pixels; the requested size then stays.
  AFont.Size = chosen.pointSize() > 0 ? chosen.pointSize() : AFont.Size;
  AFont.Bold = chosen.bold();
  AFont.Italic = chosen.italic();
  AFont.Underline = chosen.underline();
  AFont.Strikethrough = chosen.strikeOut();
  return true;
}
