// How a drawable's settings window is shown: the GUI library installs its service; without one the headless
// service records what was asked.
#pragma once

#include <vector>

#include "DrawableBase.h"
#include "QBString.h"

class TDrawable;

using IDrawableOptionsService = IDrawableSettingsService<TDrawable>;

class THeadlessOptionsService : public IDrawableOptionsService {
 public:
  struct TRequest {
    String FrameClass;
    TDrawable* Drawable;
    void* Parent;
    // SettingsDialogCount while the frame was "shown".
    int32_t DialogCount;
  };
  std::vector<TRequest> Requests;
  std::vector<String> Messages;

  void ShowOptionsFrame(const String& AFrameClass, TDrawable& ADrawable, void* AParent) override;
  void ShowMessage(const String& AText) override { Messages.push_back(AText); }
};

// The installed service, or the process's headless one; nullptr uninstalls.
IDrawableOptionsService& DrawableOptionsService();
void SetDrawableOptionsService(IDrawableOptionsService* AService);
THeadlessOptionsService& HeadlessOptionsService();
