// TColorBox: a drop-down list of named colours (standard, extended and system colours) with a custom entry that
// opens the colour dialog; each item shows a swatch and the colour's descriptive name.
#pragma once

#include <QComboBox>

#include <functional>

#include "QBSysColors.h"

class TColorBox : public QComboBox {
 public:
  explicit TColorBox(QWidget* AParent = nullptr);
  // The selected colour (a system colour keeps its system-colour value).
  TColor Selected() const;
  // Selects the listed colour of that value, or shows it as the custom entry.
  void SetSelected(TColor AColor);
  // The custom entry's colour dialog; tests and hosts may replace it (false: cancelled).
  std::function<bool(TColor& AColor)> OnCustomColor;
  // Called on every change of the selection by the user or by SetSelected.
  std::function<void()> OnChange;

 private:
  TColor FCustomColor = 0;
  int FPreviousIndex = -1;
  void SetCustomColor(TColor AColor);
  void Activated(int AIndex);
};
