// The settings service both engines install: a drawable's settings frame in a modal window, its messages in the
// themed message box.
#pragma once

#include "DrawableBase.h"
#include "SettingsFrame.h"

// TFrame is the engine's frame base with its CreateByClassName.
template <class TDrawableT, class TFrame>
class TModalSettingsService : public IDrawableSettingsService<TDrawableT> {
 public:
  void ShowOptionsFrame(const String& AFrameClass, TDrawableT& ADrawable, void* AParent) override {
    ShowSettingsWindow(NewSettingsWindow(static_cast<QWidget*>(AParent), dynamic_cast<QWidget*>(ADrawable.Control()),
                                         [&](QWidget* AOwner) -> TSettingsFrame* {
                                           return TFrame::CreateByClassName(AFrameClass, AOwner, &ADrawable);
                                         }));
  }
  void ShowMessage(const String& AText) override { ShowSettingsMessage(AText); }
};
