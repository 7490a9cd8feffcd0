// Reads and presses the options window's buttons.
#include "OptionsButtons.h"

#include "DrawableButton.h"
#include "VisCtlOptionsFrm.h"

// The states are copies in the frame's button order, so an index into the result also fits
// ClickButton, where at() throws for an index out of range.
std::vector<TButtonState> ButtonStates(const TVisCtlOptionsFrm& AFrame) {
  std::vector<TButtonState> r;
  for (const TDrawableButton* b : AFrame.Buttons())
    r.push_back({Utf16ToUtf8(b->Caption()), b->Down(), b->isEnabled(), b->geometry()});
  return r;
}

void ClickButton(TVisCtlOptionsFrm& AFrame, size_t AIndex) { AFrame.Buttons().at(AIndex)->Click(); }

QWidget* ToolbarPanel(const TVisCtlOptionsFrm& AFrame) { return AFrame.pnToolbar; }
