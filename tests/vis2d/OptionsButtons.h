// The options window's buttons as the tests read and press them; in a unit of their own, since the themed
// controls' header cannot meet the engine's.
#pragma once

#include <QRect>

#include <string>
#include <vector>

class QWidget;
class TVisCtlOptionsFrm;

struct TButtonState {
  std::string Caption;
  bool Down;
  bool Enabled;
  QRect Geometry;
};

std::vector<TButtonState> ButtonStates(const TVisCtlOptionsFrm& AFrame);
// The tool column's panel.
QWidget* ToolbarPanel(const TVisCtlOptionsFrm& AFrame);
// The button's click, as the user's.
void ClickButton(TVisCtlOptionsFrm& AFrame, size_t AIndex);
