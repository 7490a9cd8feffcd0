// What the drawables of both engines have alike: visibility and its change notice, the control they belong to, the
// class of their settings frame, the settings keys every drawable reads, the settings window's bracket, and their
// registration by GUID for their lifetime. THost is the engine's control as drawables see it.
#pragma once

#include <cstdint>

#include "QBStructValues.h"
#include "VisCtl.h"
#include "VisObjRegistry.h"

// How a drawable's settings frame is shown: the GUI library installs its service. TDrawableT is the engine's drawable.
template <class TDrawableT>
class IDrawableSettingsService {
 public:
  virtual ~IDrawableSettingsService() = default;
  // Shows the frame class AFrameClass for ADrawable modally; AParent as ShowOptionsForm received it.
  virtual void ShowOptionsFrame(const String& AFrameClass, TDrawableT& ADrawable, void* AParent) = 0;
  // A simple message box.
  virtual void ShowMessage(const String& AText) = 0;
};

// ConfigureCommonKey of a drawable on the control ACtl (nullptr: none).
bool ConfigureVisObjKey(TVisObj& AObject, TVisCtl* ACtl, const TMemberRef& AMember);

template <class THost>
class TDrawableBase : public TVisObj {
 public:
  TDrawableBase(const TDrawableBase&) = delete;
  TDrawableBase& operator=(const TDrawableBase&) = delete;

  bool Visible() const { return FVisible; }
  void SetVisible(bool AValue) {
    if (FVisible == AValue) return;
    FVisible = AValue;
    Changed();
  }
  THost* Control() const { return FCtl; }
  // The class name of the object's settings frame; empty when it has none.
  const String& OptionsFormClass() const { return FOptionsFrmClass; }
  void SetOptionsFormClass(const String& AValue) { FOptionsFrmClass = AValue; }
  TNotifyEvent OnChange;

 protected:
  // Registers the object under a new GUID; when no GUID can be made it stays all zero and unregistered.
  TDrawableBase(THost* ACtl, TVisObjRegistry& ARegistry, const String& AOptionsFrmClass)
      : FCtl(ACtl), FOptionsFrmClass(AOptionsFrmClass), FRegistry(ARegistry) {
    if (CreateGUID(FGUID)) FRegistry.Add(FGUID, *this);
  }
  // Unregisters; never raises.
  ~TDrawableBase() override { FRegistry.Remove(FGUID); }

  bool FVisible = true;
  THost* FCtl;
  String FOptionsFrmClass;

  // Fires OnChange when it is assigned; every setter calls it after storing a changed value.
  void Changed() {
    if (OnChange) OnChange(this);
  }
  // Calls AHandle with every member of the settings that has a value, first to last.
  template <class F>
  static void ForEachSetting(const TQuorbexStructure& ASettings, F AHandle) {
    const int32_t n = ASettings.MemberCount();
    for (int32_t i = 1; i <= n; ++i) {
      const TMemberRef m = ASettings.GetMember(i);
      if (m.Value) AHandle(m);
    }
  }
  // The keys every drawable reads: "title", "description", and the control's "windowwidth", "windowheight" and
  // "detached"; false for any other key.
  bool ConfigureCommonKey(const TMemberRef& AMember) { return ConfigureVisObjKey(*this, FCtl, AMember); }
  // The settings frame through AService, counted in AOpenCount while it is shown, or the message "This object has no
  // configurable properties." when the object has no frame class.
  template <class TDrawableT>
  void ShowSettings(IDrawableSettingsService<TDrawableT>& AService, TDrawableT& ASelf, int32_t& AOpenCount,
                    void* AParent) {
    if (FOptionsFrmClass.empty()) {
      AService.ShowMessage(NoSettingsText());
      return;
    }
    struct TCounted {
      int32_t& Count;
      explicit TCounted(int32_t& ACount) : Count(ACount) { ++Count; }
      ~TCounted() { --Count; }
    } counted(AOpenCount);
    AService.ShowOptionsFrame(FOptionsFrmClass, ASelf, AParent);
  }
  static String NoSettingsText() { return u"This object has no configurable properties."; }

 private:
  TVisObjRegistry& FRegistry;
};
