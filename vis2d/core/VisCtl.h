// The bases shared by the 2D and 3D engines: visual objects, view controls, and the process-wide change hook.
#pragma once

#include <cstdint>
#include <functional>

#include "QBGuid.h"
#include "QBPersistent.h"
#include "QBString.h"

// A notification with its sender (the shape the editor's events use too).
using TNotifyEvent = std::function<void(void* Sender)>;

// A 2D drawable or a 3D scene node: display name, user-visible metadata and the GUID the kernel names it by.
class TVisObj : public TPersistent {
 public:
  String ClassName() const override { return u"TVisObj"; }

  const String& Name() const { return FName; }
  void SetName(const String& AValue) { FName = AValue; }
  const String& Title() const { return FTitle; }
  void SetTitle(const String& AValue) { FTitle = AValue; }
  const String& Description() const { return FDescription; }
  void SetDescription(const String& AValue) { FDescription = AValue; }
  const TGUID& GUID() const { return FGUID; }

  // Shows the object's settings window; AParent is the GUI library's parent window (nullptr: the form
  // holding the object's control). Empty in the base.
  virtual void ShowOptionsForm(void* AParent) {}
  // The mathematical space the object lives in; Realm answers without an instance.
  static String Realm() { return String(); }
  virtual String GetRealm() const { return Realm(); }

 protected:
  String FName;
  String FTitle;
  String FDescription;
  TGUID FGUID;
};

// The window control that shows a diagram or a scene. The hooks reach the window hosting the control;
// they are empty here and the front end's managed controls override them.
class TVisCtl {
 public:
  virtual ~TVisCtl() = default;
  virtual void SetWindowWidth(int32_t AValue) {}
  virtual void SetWindowHeight(int32_t AValue) {}
  virtual void SetDetached(bool AValue) {}
};

// Called, when assigned, whenever the set of visual objects or their metadata changes; the front end's
// visual-object manager installs it while it exists. Never destroyed, so objects freed at exit may still ask.
TNotifyEvent& VisObjectsChanged();
// Calls VisObjectsChanged when it is assigned.
void NotifyVisObjectsChanged(void* ASender);
