// The options window's button: a themed toggle button that keeps only the GUID of the drawable it selects. No
// meta-object of its own: the moc units are compiled together with the engine's headers, which clash with these.
#pragma once

#include "QBGuid.h"
#include "UxPanel.h"

class TDrawableButton : public TUxButton {
 public:
  using TUxButton::TUxButton;
  TGUID DrawableRef{};
};
