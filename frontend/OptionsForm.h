// The console options dialog: four check boxes for the console (caret beyond the end of line, line highlight, hidden
// characters, math input) on the themed tool window, each click applied and saved at once, and a Close button.
#pragma once

#include "UxForm.h"

class QCheckBox;
class TUxButton;

class TOptionsForm : public TUxForm {
  Q_OBJECT
 public:
  using TUxForm::TUxForm;

  // Every box's click: the four states go to the console and the main window and are written at once. A failed write
  // goes to the application's exception box; the dialog stays open.
  void SaveSettings();

  QCheckBox* cbCaretAfterEOL = nullptr;
  QCheckBox* cbLineHighlight = nullptr;
  QCheckBox* cbShowHidden = nullptr;
  QCheckBox* cbMathInput = nullptr;
  TUxButton* btnClose = nullptr;
};

// The dialog over the main window, shown modally and freed afterwards.
void ShowOptionsDialog();
// Builds it, hidden, owned by AOwner (not a window: the tool window's owner error), its boxes showing the state of the
// main window's console now; sizes at APixelsPerInch (0: the screen's).
TOptionsForm* CreateOptionsDialog(QWidget* AOwner, int32_t APixelsPerInch = 0);
