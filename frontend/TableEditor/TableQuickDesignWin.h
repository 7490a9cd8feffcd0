// The quick design dialog "Quick Design": one base colour and the parts of the table to highlight, with a preview
// of the user's table in that scheme.
#pragma once

#include <QDialog>

#include <array>

#include "QBTable.h"
#include "TableQuickDesign.h"

class QCheckBox;
class QGroupBox;
class QMenu;
class QPushButton;
class QSlider;
class THSColorMap;
class TQBTableEditor;

class TTableQuickDesignFrm : public QDialog {
  Q_OBJECT
 public:
  explicit TTableQuickDesignFrm(QWidget* AOwner = nullptr);

  // The table the preview copies when the dialog shows; not changed, not owned.
  const TQBTable* Table() const { return FTable; }
  void SetTable(const TQBTable* AValue) { FTable = AValue; }
  // The preview's own table, valid until the dialog is freed.
  const TQBTable& PreviewTable() const;
  TQBTableEditor* PreviewEditor() const { return FPreviewEditor; }
  // The colours of the last update.
  const TSchemeColors& SchemeColors() const { return FScheme; }

 protected:
  void showEvent(QShowEvent* AEvent) override;
  void resizeEvent(QResizeEvent* AEvent) override;

 private:
  const TQBTable* FTable = nullptr;
  TQBTableEditor* FPreviewEditor;
  QMenu* FPopupMenu;
  TSchemeColors FScheme;
  bool FShown = false;
  QGroupBox *gbColors, *gbOptions, *gbPreview;
  THSColorMap* HSColorMap;
  QSlider* tbValue;
  QCheckBox *cbFirstRow, *cbFirstCol, *cbEvenRows, *cbEvenCols, *cbLastRow, *cbLastCol, *cbGridlinesX,
      *cbGridlinesY, *cbDarkBackground;
  QPushButton *btnOk, *btnCancel;

  void FormShow();
  void UpdatePreview();
  void tbValueChange();
};
