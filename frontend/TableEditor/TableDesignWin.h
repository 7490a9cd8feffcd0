// The table design dialog "Table Design": border, grid, default cell size, column widths and the nine style
// layers of one table, written back on OK and on Apply.
#pragma once

#include <QDialog>

#include <array>
#include <functional>

#include "TableDesignModel.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class TColorContainer;
class TTextEditor;

class TTableDesignFrm : public QDialog {
  Q_OBJECT
 public:
  explicit TTableDesignFrm(QWidget* AOwner = nullptr);

  // The table designed in place; not owned. Set it before the dialog is shown.
  TQBTable* Table() const { return FTable; }
  void SetTable(TQBTable* AValue) { FTable = AValue; }
  // Called after each write-back.
  std::function<void(TTableDesignFrm& ASender)> OnApply;

  // The working copy of one layer, as the "..." buttons edit it.
  const TQBAttributes& Layer(TDesignLayer ALayer) const { return FState.Layers[ALayer]; }

 protected:
  void showEvent(QShowEvent* AEvent) override;

 private:
  TQBTable* FTable = nullptr;
  TDesignDialogState FState;
  bool FLoaded = false;
  TColorContainer *ccBorderColor, *ccGridColorX, *ccGridColorY;
  QLineEdit *eBorderWidth, *eGridWidthX, *eGridWidthY, *eCellWidth, *eCellHeight;
  TTextEditor* teColWidths;
  std::array<QLabel*, kDesignLayerCount> FLayerLabels{};
  std::array<QLabel*, kDesignLayerCount> FMemos{};

  void FormShow();
  void ApplyChanges();
  // The cell style dialog on one working copy, titled by the row's label; whether it was accepted.
  bool EditStyle(QToolButton* ASender, TDesignLayer ALayer);
};
