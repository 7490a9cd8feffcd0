// The 3D view as its drawables see it: camera, projection, light, anti-aliasing, effects, the hit-test flag, the
// object list with the scene root and the camera drawable, and the GL services a drawable asks for (programs,
// uniforms, depth writes, the stencil reference, the context). The view control implements the GL services;
// THeadlessSceneHost records them and keeps a manual clock, for tests and drivers.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "ManualClock.h"
#include "QBTimer.h"
#include "SceneFit.h"
#include "VisCtl.h"
#include "ZglEffects.h"
#include "ZglMatrices.h"

class TDrawable3D;
class TDrawableList3D;
class TScene;
class TView3D;

enum class TProjection : uint8_t { Orthographic, Perspective };

// TVisCtl is a virtual base: the GL view control is a TVisCtl through its GL window control too.
class TSceneHost : public virtual TVisCtl {
 public:
  TSceneHost();
  // A descendant calls DestroySceneObjects in its own destructor, while its GL services still exist.
  ~TSceneHost() override;
  TSceneHost(const TSceneHost&) = delete;
  TSceneHost& operator=(const TSceneHost&) = delete;

  // --- The camera: spherical coordinates (z up), kept in range by the camera drawable ---
  double r = 25;
  double Theta = std::numbers::pi / 4;
  double Phi = std::numbers::pi / 4;
  // The rectangular eye position of r, θ, φ.
  zglv Eye() const;
  // Runs when the camera drawable changed r, θ or φ: repaints.
  virtual void CameraChanged() { Invalidate(); }

  TProjection Projection() const { return FProjection; }
  // Tells every object (ProjectionChanged) and repaints.
  void SetProjection(TProjection AValue);
  // The vertical field of view in degrees.
  double FOV() const { return FFOV; }
  void SetFOV(double AValue);
  const zglv& LightPos() const { return FLightPos; }
  void SetLightPos(const zglv& AValue);
  uint8_t SampleCount() const { return FSampleCount; }
  virtual void SetMSAA(uint8_t AValue);
  TPPEs Effects() const { return FEffects; }
  void SetEffects(TPPEs AValue);
  // Set while the view renders a hit-test pass.
  bool Stencil = false;

  // --- Objects ---
  TDrawableList3D& Objects() const { return *FObjects; }
  TView3D& Camera() const { return *FCamera; }
  TScene& Scene() const { return *FScene; }
  // Takes the object over into the object list, hooks its OnChange to ObjectChanged and queues it for its GL
  // set-up (QueueSetup).
  TDrawable3D* AddObject(std::unique_ptr<TDrawable3D> AObject);
  // Removes a top-level object with its descendants from the view (which frees them). EZglError "Cannot remove
  // protected object." for a protected one, "Cannot remove child object." for one with a parent.
  void RemoveObject(TDrawable3D* AObject);
  // The removal of a child and its descendants (the parent's child list is the caller's); a protected one raises.
  void RemoveChildObject(TDrawable3D* AObject);
  // Every top-level object that is not protected.
  void ClearScene();
  // Runs when an object or the object list changed: repaints.
  virtual void ObjectChanged() { Invalidate(); }
  // Handlers called after each change of the object list (objects added, removed or moved); the key unregisters.
  int32_t WatchObjectList(std::function<void()> AHandler);
  void UnwatchObjectList(int32_t AKey);

  // The view's coordinate system (protected, made with the view), or nullptr.
  virtual TDrawable3D* Axes() const { return nullptr; }
  // The pixel height of the screen the view is on, which sizes text pictures; ScreenHeightOverride above 0 stands
  // in for it (tests, drivers).
  virtual int32_t ScreenHeight() const { return ScreenHeightOverride > 0 ? ScreenHeightOverride : 1080; }
  int32_t ScreenHeightOverride = 0;
  // The screen's device pixels per inch, which size texts meant for reading.
  virtual double ScreenPPI() const { return 96; }
  // The pixel height of the frame being drawn; 0 where there is none (headless), which draws every mesh in full.
  virtual int32_t ViewportHeight() const { return 0; }

  // --- Fit to the data ---
  // The scale and centre of the fitted scene (none until a fit): the scene matrix Scale · Translation(−Centre) takes
  // scene coordinates to the space the camera circles the origin of.
  zglm4 SceneMatrix() const { return FFitted ? FFit.Matrix() : zglm4::Identity(); }
  const TSceneFit& Fit() const { return FFit; }
  bool Fitted() const { return FFitted; }
  // Takes the fit's scale and centre, and repaints.
  void SetSceneFit(const TSceneFit& AFit);
  // A point of the camera's space in scene coordinates (where the lit programs want the eye and the light).
  zglv FromFitted(const zglv& APoint) const;
  // The box of every visible top-level object that is not protected, in scene coordinates; empty without data.
  TBox3D DataBox() const;
  // The view fits itself to the first data it shows while this is set; cleared when it has (or the caller wants a
  // fixed view).
  bool AutoFit = true;

  // --- Repainting ---
  // A counter, so brackets nest: while it is above 0 the view leaves the repaints that changes ask for to its timer.
  void BeginBackgroundPaint() { ++FBackgroundPaintLevel; }
  void EndBackgroundPaint() {
    if (FBackgroundPaintLevel > 0) --FBackgroundPaintLevel;
  }
  int32_t BackgroundPaintLevel() const { return FBackgroundPaintLevel; }

  // --- GL services ---
  virtual void UseProgram(const String& AName) = 0;
  virtual void SetProgramColor(const zglv& AValue) = 0;
  virtual void SetProgramObjectMatrix(const zglm4& AValue) = 0;
  virtual void SetProgramNormalMatrix(const zglm& AValue) = 0;
  virtual void SetDepthWrites(bool AValue) = 0;
  // The stencil function GL_ALWAYS with this reference and mask 0 (a hit-test pass).
  virtual void SetStencilReference(int32_t AValue) = 0;
  virtual bool HasContext() const = 0;
  virtual bool TryContextCurrent() = 0;

  // --- Window services ---
  virtual std::unique_ptr<TTimer> CreateTimer() = 0;
  // A steady clock in milliseconds.
  virtual uint64_t NowMs() const = 0;
  virtual void Invalidate() = 0;

 protected:
  // The GL set-up queue of the view; nothing here.
  virtual void QueueSetup(TDrawable3D* AObject) {}
  virtual void Unqueue(TDrawable3D* AObject) {}
  // Made by the descendant's constructor (they need its timers) and freed by its destructor.
  void CreateSceneObjects();
  void DestroySceneObjects();

 private:
  TProjection FProjection = TProjection::Perspective;
  double FFOV = 45;
  zglv FLightPos{0, 0, 0};
  uint8_t FSampleCount = 0;
  int32_t FBackgroundPaintLevel = 0;
  TPPEs FEffects;
  TSceneFit FFit;
  bool FFitted = false;
  std::unique_ptr<TScene> FScene;
  std::unique_ptr<TView3D> FCamera;
  std::unique_ptr<TDrawableList3D> FObjects;
  std::vector<std::pair<int32_t, std::function<void()>>> FListWatchers;
  int32_t FNextWatchKey = 0;
};

// The host without a window: GL services as text lines in Calls ("UseProgram uclight", "Color 1 0 0",
// "DepthWrites 0", "Stencil 5", …), a context flag, timers on a manual clock that Advance moves.
class THeadlessSceneHost : public TSceneHost {
 public:
  THeadlessSceneHost();
  ~THeadlessSceneHost() override;

  void UseProgram(const String& AName) override;
  void SetProgramColor(const zglv& AValue) override;
  void SetProgramObjectMatrix(const zglm4& AValue) override;
  void SetProgramNormalMatrix(const zglm& AValue) override;
  void SetDepthWrites(bool AValue) override;
  void SetStencilReference(int32_t AValue) override;
  bool HasContext() const override { return Context; }
  bool TryContextCurrent() override { return Context; }
  std::unique_ptr<TTimer> CreateTimer() override { return FClock.CreateTimer(); }
  uint64_t NowMs() const override { return FClock.Now(); }
  void Invalidate() override { ++InvalidateCount; }

  // Moves the clock forward; every enabled timer ticks each time its interval has passed, in time order.
  void Advance(uint64_t AMs) { FClock.Advance(AMs); }

  std::vector<std::string> Calls;
  bool Context = false;
  int32_t InvalidateCount = 0;

 private:
  TManualClock FClock;
};
