// The scene graph: the base of everything shown in a 3D view (its protocol, common settings keys, parent and child
// links), the class records that stand for virtual constructors, the process-wide GUID registry, the object list a
// view owns and draws, and the scene root.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "DrawableBase.h"
#include "QBReferenceValues.h"
#include "QBStructValues.h"
#include "SceneHost.h"
#include "VisCtl.h"

class TDrawable3D;

// A drawable class as a value: its name and its constructor on a view.
struct TDrawable3DClass {
  const char16_t* Name;
  std::function<std::unique_ptr<TDrawable3D>(TSceneHost*)> Create;
};

// The number of 3D settings dialogs shown right now; the front end refuses removals while it is above 0.
extern int32_t OpenSettingsDialogs3D;

// How a drawable's settings frame is shown: the frames install their service; without one, a drawable answers
// "This object has no configurable properties.".
using IDrawable3DOptionsService = IDrawableSettingsService<TDrawable3D>;
// nullptr uninstalls.
void SetDrawable3DOptionsService(IDrawable3DOptionsService* AService);
IDrawable3DOptionsService* Drawable3DOptionsService();
// The messages asked for while no service was installed (for tests).
std::vector<String>& HeadlessDrawable3DMessages();

class TDrawable3D : public TDrawableBase<TSceneHost> {
 public:
  // Registered under a new GUID while it lives.
  explicit TDrawable3D(TSceneHost* ACtl);
  // GL resources are freed before, by PreDestroy.
  ~TDrawable3D() override;
  String ClassName() const override { return u"TDrawable3D"; }

  // The step before deletion that a base destructor cannot take: the object's FreeGLResources while it is whole,
  // when its view has a context.
  void PreDestroy();

  intptr_t Tag = 0;
  // Hidden without a change notice (an object whose set-up failed).
  void HideSilently() { FVisible = false; }
  const String& DefaultProgram() const { return FDefaultProgram; }
  void SetDefaultProgram(const String& AValue) { FDefaultProgram = AValue; }
  float LineWidth() const { return GetLineWidth(); }
  double AnimationSpeed() const { return FAnimationSpeed; }
  void SetAnimationSpeed(double AValue);
  TDrawable3D* Parent() const { return FParent; }
  const std::vector<TDrawable3D*>& Children() const { return FChildren; }
  int32_t ChildCount() const { return static_cast<int32_t>(FChildren.size()); }
  // Children()[AIndex]; EArgumentOutOfRangeException outside.
  TDrawable3D* GetChild(int32_t AIndex) const;
  uintptr_t ParentTag = 0;
  bool Protected = false;
  // Visible, and so is every ancestor.
  bool Displayed() const;

  // --- The protocol ---
  void ShowOptionsForm(void* AParent) override;
  static String Realm() { return u"ℝ³"; }
  String GetRealm() const override { return Realm(); }
  virtual void Draw(double AGlobalTime) {}
  virtual void Setup() {}
  virtual void DataChanged() {}
  virtual void ProjectionChanged() {}
  // The box of what the object shows, in scene coordinates, for fitting the view to it; empty when it has none.
  virtual TBox3D DataBounds() const { return {}; }
  // Runs for every object before each frame is drawn, with the frame's camera and viewport in place: objects sized
  // by the screen (shafts, rods) adjust here.
  virtual void BeforeFrame() {}
  virtual void FreeGLResources() {}
  virtual void ResetGLHandles() {}
  virtual float GetLineWidth() const { return FLineWidth; }
  // NaN counts as changed.
  virtual void SetLineWidth(float AValue);
  // The common keys, "linewidth", "visible" and "animationspeed"; a subclass calls this first and then reads its own
  // keys.
  virtual void Configure(const TQuorbexStructure& ASettings);
  virtual std::unique_ptr<TQuorbexReference> CreateReference() const;

  // Creates an object of the class on the same view, adds it to the view and links it as the last child.
  TDrawable3D* AddChild(const TDrawable3DClass& AClass);
  // Removes the child and its descendants from the view (which frees them) when it is one of the children.
  void DeleteChild(TDrawable3D* AChild);
  // DeleteChild for every child whose ParentTag has a bit of the mask, collected first in child order.
  void DeleteChildren(uintptr_t AMask);
  // Unlinks a child without removing it (the view's removal does it).
  void UnlinkChild(TDrawable3D* AChild);

  bool TryContextCurrent() const;
  // Whether the object is still registered.
  bool Verify() const;
  // False when the GUID is not registered (the object was freed) or the registry is gone.
  static bool TryGetDrawableByGUID(const TGUID& AGUID, TDrawable3D*& ADrawable);
  // The GUIDs of every registered drawable, in the registry's order (none when the registry is gone).
  static std::vector<TGUID> RegisteredGUIDs();
  // Every registered drawable with its GUID, in the registry's order; the visit must not create or free drawables.
  static void ForEachRegistered(const std::function<void(const TGUID&, TDrawable3D&)>& AVisit);
  // How many drawables are registered now (0 without the registry).
  static int32_t RegisteredCount();

 protected:
  String FDefaultProgram = u"default";
  float FLineWidth = 1.5f;
  double FAnimationSpeed = 0;
  TDrawable3D* FParent = nullptr;
  std::vector<TDrawable3D*> FChildren;
};

// Every drawable of a view, owned, and the order they are drawn in: opaque objects grouped by program, then the
// transparent ones ("z" programs) far to near without depth writes.
class TDrawableList3D : public TDrawable3D {
 public:
  explicit TDrawableList3D(TSceneHost* ACtl);
  ~TDrawableList3D() override;
  String ClassName() const override { return u"TDrawableList3D"; }

  int32_t ItemCount() const { return static_cast<int32_t>(FList.size()); }
  TDrawable3D* GetItem(int32_t AIndex) const;
  // Replaces an entry; the old object is freed.
  void SetItem(int32_t AIndex, std::unique_ptr<TDrawable3D> AObject);
  TDrawable3D* Add(std::unique_ptr<TDrawable3D> AObject);
  // Frees the object (PreDestroy, then delete); false when it is not in the list.
  bool Remove(TDrawable3D* AObject);
  int32_t IndexOf(const TDrawable3D* AObject) const;
  // One place towards the front or the end; EArgumentOutOfRangeException at the ends; nothing for an object that
  // is not in the list. The draw order stays.
  void MoveUp(TDrawable3D* AObject);
  void MoveDown(TDrawable3D* AObject);

  void Draw(double AGlobalTime) override;
  void FreeGLResources() override;
  void ResetGLHandles() override;
  bool TimeDependent() const { return FTimeDependent; }
  // The object of a stencil value of the last hit-test pass while it is still in the list, else nullptr.
  TDrawable3D* ObjectOfStencil(int32_t AValue) const;
  // The draw order as it stands (rebuilt by Draw when needed).
  const std::vector<TDrawable3D*>& DrawOrder() const { return FSortedList; }

 private:
  std::vector<std::unique_ptr<TDrawable3D>> FList;
  std::vector<TDrawable3D*> FSortedList;
  bool FTimeDependent = false;
  bool FAlphaBlending = false;
  zglv FPrevCameraPos;
  TDrawable3D* FStencilIDs[256] = {};
  bool FSortOrderDirty = true;

  void ListChanged();
  void Resort();
};

// The root that stands for the whole view in the kernel's references; draws nothing.
class TScene : public TDrawable3D {
 public:
  explicit TScene(TSceneHost* ACtl);
  String ClassName() const override { return u"TScene"; }
  // The base keys, then "antialiasing", "lightpos" and "effects".
  void Configure(const TQuorbexStructure& ASettings) override;
  // The scene's GUID with "view" (the camera), "axes" (when the view has them) and "objects".
  std::unique_ptr<TQuorbexReference> CreateReference() const override;
};

// Whether a program name marks a transparent object.
inline bool IsTransparentProgram(const String& AName) { return !AName.empty() && AName[0] == u'z'; }
