// The installed settings-window service and the headless one.
#include "OptionsService.h"

#include "Drawable.h"

void THeadlessOptionsService::ShowOptionsFrame(const String& AFrameClass, TDrawable& ADrawable, void* AParent) {
  Requests.push_back({AFrameClass, &ADrawable, AParent, SettingsDialogCount});
}

namespace {
IDrawableOptionsService* GService = nullptr;
}

THeadlessOptionsService& HeadlessOptionsService() {
  static auto* service = new THeadlessOptionsService;  // never destroyed: drawables may ask at exit
  return *service;
}

IDrawableOptionsService& DrawableOptionsService() { return GService ? *GService : HeadlessOptionsService(); }

void SetDrawableOptionsService(IDrawableOptionsService* AService) { GService = AService; }
