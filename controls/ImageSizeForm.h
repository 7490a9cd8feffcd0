// The image size dialog: a width and a height from 1 to 64000, optionally tied to an aspect ratio of two whole
// terms.
#pragma once

#include <QDialog>
#include <QSpinBox>

#include <cstdint>
#include <optional>

#include "QBString.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// A size edit with its up-down: the text is free (digits and spaces) and read by the dialog's rule; the
// position stays the last text that read within 1 to 64000.
class TSizeSpinBox : public QSpinBox {
  Q_OBJECT
 public:
  explicit TSizeSpinBox(QWidget* AParent);
  QLineEdit* Edit() const { return lineEdit(); }

 protected:
  QValidator::State validate(QString& AText, int& APos) const override;
  int valueFromText(const QString& AText) const override;
  QString textFromValue(int AValue) const override;
};

class TImageSizeFrm : public QDialog {
  Q_OBJECT
 public:
  explicit TImageSizeFrm(QWidget* AOwner = nullptr);
  // The caller's size and ratio (0 for none) in the controls.
  void Setup(int32_t AWidth, int32_t AHeight, double AAspect);
  int32_t WidthValue() const;
  int32_t HeightValue() const;
  double Aspect() const { return FAspect; }
  // Cancelling and closing answer mrCancel.
  void reject() override;

  // A whole 32-bit integer after every space and no-break space is removed.
  static std::optional<int32_t> ReadNumber(const QString& AText);
  // The integer with its thousands grouped by spaces.
  static QString AspectTermText(int64_t AValue);

  QLabel* Label1;
  QLabel* Label2;
  QLabel* Label3;
  TSizeSpinBox* eWidth;
  TSizeSpinBox* eHeight;
  QCheckBox* cbMaintainAspectRatio;
  QLineEdit* eWidthAspect;
  QLineEdit* eHeightAspect;
  QPushButton* btnOk;
  QPushButton* btnCancel;

 protected:
  void paintEvent(QPaintEvent* AEvent) override;
  bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

 private:
  void eWidthChange();
  void eHeightChange();
  void eWidthAspectChange();
  void cbMaintainAspectRatioClick();
  void AREditExit(QLineEdit* AEdit);
  void UpdateRatio();
  void UpdateOk();
  // Sets a size edit from a computed value (1 when not positive).
  void Put(TSizeSpinBox* AEdit, int64_t AValue);

  double FAspect = 0;
  // Each computed size changes the other edit, whose handler answers; the depth bounds that exchange.
  int32_t FDepth = 0;
};

// Asks for a size; true when the user confirmed, and only then the width, height and ratio are written back.
bool ShowImageSizeDialog(QWidget* AOwner, int32_t& AWidth, int32_t& AHeight, double& AAspect);
