// The cell style dialog "Style": the thirteen attributes of one style list on four tabs, each with a "Use" box;
// OK rebuilds the list from the ticked attributes.
#pragma once

#include <QDialog>

#include "QBAttributes.h"
#include "QBString.h"
#include "TableStyleModel.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class TColorContainer;
class TFontCombobox;

class TTableStyleDialogFrm : public QDialog {
  Q_OBJECT
 public:
  explicit TTableStyleDialogFrm(QWidget* AOwner = nullptr);

  const TQBAttributes& Attributes() const { return FAttributes; }
  void SetAttributes(const TQBAttributes& AValue) { FAttributes = AValue.Clone(); }
  // Loads the list, shows the dialog modally; on OK the list holds the ticked attributes. Whether it was OK.
  bool Execute();

  QTabWidget* PageControl() const { return FPages; }

 private:
  TQBAttributes FAttributes;
  QTabWidget* FPages;
  TColorContainer *ccBackgroundColor, *ccBorderColor, *ccTextColor;
  QLineEdit *eBorderWidth, *eTextSize, *ePadding;
  TFontCombobox* cbTextFont;
  QComboBox *cbTextWeight, *cbTextStyle, *cbTextUnderline, *cbTextStrikeThrough, *cbAlignment, *cbEllipsis;
  std::array<QCheckBox*, kStyleRowCount> FUse{};

  void Load(const TStyleDialogState& AState);
  TStyleDialogState Read() const;
};

// The dialog on a copy of AAttributes, with ACaption in place of "Style" when it is not empty; on OK the copy
// goes back into AAttributes. Whether it was OK.
bool ExecuteStyleDialog(QWidget* AOwner, const String& ACaption, TQBAttributes& AAttributes);

// Fonts the dialogs name that the system may lack are drawn in DejaVu Sans instead.
void InstallDialogFontSubstitutes();
