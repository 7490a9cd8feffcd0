// The diagram's save-as-SVG dialog: a file dialog of our own with the export's extra fields (title, description,
// width, height, stretching), which keeps itself open with an error box while the size texts do not parse.
#pragma once

#include <QFileDialog>

#include <memory>

#include "QBString.h"

class QCheckBox;
class QLineEdit;

// The extra fields as typed, from the user's confirmation to the writing of the file.
class TSaveDialogSVGData {
 public:
  String Title, Description, Width, Height;
  bool DoStretch = false;
};

class TSaveAsSVGFileDialog : public QFileDialog {
  Q_OBJECT

 public:
  // Width and height start as the client size.
  TSaveAsSVGFileDialog(QWidget* AParent, int32_t AClientWidth, int32_t AClientHeight);
  ~TSaveAsSVGFileDialog() override;
  // The confirmed fields; nullptr before a confirmation or when reading them failed.
  std::unique_ptr<TSaveDialogSVGData> TakeData() { return std::move(FData); }

 public slots:
  // Checks that the file's folder exists, then parses the size texts; an error shows its message captioned
  // "Save as SVG" and the dialog stays open.
  void accept() override;

 private:
  QLineEdit* FTitle = nullptr;
  QLineEdit* FDescription = nullptr;
  QLineEdit* FWidth = nullptr;
  QLineEdit* FHeight = nullptr;
  QCheckBox* FStretch = nullptr;
  std::unique_ptr<TSaveDialogSVGData> FData;

  // An error box captioned "Save as SVG"; the dialog stays open behind it.
  void ShowError(const String& AMessage);
  // The extra fields below the dialog's own; a failure leaves out what was not added.
  void AddExtraControls(int32_t AClientWidth, int32_t AClientHeight);
};
