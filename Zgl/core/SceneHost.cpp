// The 3D view as its drawables see it, and the headless host.
#include "SceneHost.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Drawable3D.h"
#include "View3D.h"
#include "ZglError.h"

// Holds the objects, camera and display settings of a 3D view and turns their changes into repaint
// requests. Set-up and teardown have two phases: a descendant's constructor calls
// CreateSceneObjects and its destructor DestroySceneObjects, because the scene objects need
// services that only the descendant implements. Added objects report to ObjectChanged, and changes
// of the list also run the registered watchers. The headless descendant answers GL calls by
// appending text to Calls.
TSceneHost::TSceneHost() = default;

// Covers a descendant that has not done it; after one that has, resetting empty pointers does
// nothing.
TSceneHost::~TSceneHost() { DestroySceneObjects(); }

void TSceneHost::CreateSceneObjects() {
  FScene = std::make_unique<TScene>(this);
  FCamera = std::make_unique<TView3D>(this);
  FCamera->OnChange = [this](void*) { CameraChanged(); };
  FObjects = std::make_unique<TDrawableList3D>(this);
  FObjects->OnChange = [this](void*) {
    ObjectChanged();
    // A handler may unregister itself (or another): each runs from a copy.
    const auto watchers = FListWatchers;
    // A handler that an earlier one unregisters during this round still runs, because the copy
    // holds it.
    for (const auto& [key, handler] : watchers) handler();
  };
}

void TSceneHost::SetSceneFit(const TSceneFit& AFit) {
  FFit = AFit;
  FFitted = true;
  Invalidate();
}

zglv TSceneHost::FromFitted(const zglv& APoint) const {
  if (!FFitted) return APoint;
  // Undoes Scale · (p − Centre) on each axis: with centre 10 and scale 2, a 4 becomes 10 + 4 / 2 =
  // 12, and (12 − 10) · 2 is 4 again.
  return {FFit.Centre.x + APoint.x / FFit.Scale.x, FFit.Centre.y + APoint.y / FFit.Scale.y,
          FFit.Centre.z + APoint.z / FFit.Scale.z};
}

TBox3D TSceneHost::DataBox() const {
  TBox3D box;
  if (!FObjects) return box;
  for (int32_t i = 0; i < FObjects->ItemCount(); ++i) {
    const TDrawable3D* o = FObjects->GetItem(i);
    if (!o->Parent() && !o->Protected && o != Axes() && o->Visible()) box.Grow(o->DataBounds());
  }
  return box;
}

int32_t TSceneHost::WatchObjectList(std::function<void()> AHandler) {
  // Keys count up from 1 and are not reused after an unregistration, so an old key cannot remove a
  // newer handler.
  FListWatchers.emplace_back(++FNextWatchKey, std::move(AHandler));
  return FNextWatchKey;
}

void TSceneHost::UnwatchObjectList(int32_t AKey) {
  std::erase_if(FListWatchers, [AKey](const auto& AEntry) { return AEntry.first == AKey; });
}

void TSceneHost::DestroySceneObjects() {
  // The reverse of the creation order: objects go while the camera and scene root still exist.
  FObjects.reset();
  FCamera.reset();
  FScene.reset();
}

zglv TSceneHost::Eye() const { return TSphericalCoordinates{float(r), float(Theta), float(Phi)}; }

void TSceneHost::SetProjection(TProjection AValue) {
  if (FProjection == AValue) return;
  FProjection = AValue;
  if (FObjects)
    for (int32_t i = 0; i < FObjects->ItemCount(); ++i) FObjects->GetItem(i)->ProjectionChanged();
  Invalidate();
}

void TSceneHost::SetFOV(double AValue) {
  if (FFOV == AValue) return;
  FFOV = AValue;
  Invalidate();
}

void TSceneHost::SetLightPos(const zglv& AValue) {
  if (FLightPos == AValue) return;
  FLightPos = AValue;
  Invalidate();
}

void TSceneHost::SetMSAA(uint8_t AValue) {
  if (FSampleCount == AValue) return;
  FSampleCount = AValue;
  Invalidate();
}

void TSceneHost::SetEffects(TPPEs AValue) {
  if (FEffects == AValue) return;
  FEffects = AValue;
  Invalidate();
}

TDrawable3D* TSceneHost::AddObject(std::unique_ptr<TDrawable3D> AObject) {
  // On this early return a passed object is freed with the parameter, since ownership has already
  // come here.
  if (!AObject || !FObjects) return nullptr;
  TDrawable3D* o = FObjects->Add(std::move(AObject));
  o->OnChange = [this](void*) { ObjectChanged(); };
  QueueSetup(o);
  return o;
}

void TSceneHost::RemoveObject(TDrawable3D* AObject) {
  if (!AObject || !FObjects) return;
  if (AObject->Protected) throw EZglError(u"Cannot remove protected object.");
  if (AObject->Parent()) throw EZglError(u"Cannot remove child object.");
  RemoveChildObject(AObject);
}

void TSceneHost::RemoveChildObject(TDrawable3D* AObject) {
  if (!AObject || !FObjects) return;
  if (AObject->Protected) throw EZglError(u"Cannot remove protected object.");
  // Descendants first; those removed before a protected one stay removed.
  while (!AObject->Children().empty()) {
    TDrawable3D* child = AObject->Children().front();
    RemoveChildObject(child);
    // Unlinking shortens the child list, which lets the loop reach its end.
    AObject->UnlinkChild(child);
  }
  // Leaves the set-up queue first, since the removal below frees the object and a queued pointer
  // would dangle.
  Unqueue(AObject);
  FObjects->Remove(AObject);
}

void TSceneHost::ClearScene() {
  if (!FObjects) return;
  // Collected first, because each removal changes the list being indexed. Children are left out:
  // they go with their parent, and RemoveObject raises for them. A protected descendant raises
  // from the loop below and ends the clearing there.
  std::vector<TDrawable3D*> top;
  for (int32_t i = 0; i < FObjects->ItemCount(); ++i) {
    TDrawable3D* o = FObjects->GetItem(i);
    if (!o->Parent() && !o->Protected) top.push_back(o);
  }
  for (TDrawable3D* o : top) RemoveObject(o);
}

// --- The headless host ---

namespace {

// Joins values with single spaces at up to six significant digits: 0.5 and 1 give "0.5 1".
std::string Numbers(const float* AValues, int ACount) {
  std::string s;
  char buf[32];
  for (int i = 0; i < ACount; ++i) {
    std::snprintf(buf, sizeof buf, "%s%g", i ? " " : "", static_cast<double>(AValues[i]));
    s += buf;
  }
  return s;
}

}  // namespace

// By now the clock member and this class's overrides are in place, so the scene objects can ask
// for timers.
THeadlessSceneHost::THeadlessSceneHost() { CreateSceneObjects(); }

// Must happen here: by the time the base destructor runs, the clock is already gone.
THeadlessSceneHost::~THeadlessSceneHost() { DestroySceneObjects(); }

void THeadlessSceneHost::UseProgram(const String& AName) { Calls.push_back("UseProgram " + Utf16ToUtf8(AName)); }
void THeadlessSceneHost::SetProgramColor(const zglv& AValue) { Calls.push_back("Color " + Numbers(AValue.ptr(), 3)); }
void THeadlessSceneHost::SetProgramObjectMatrix(const zglm4& AValue) { Calls.push_back("OM " + Numbers(AValue.ptr(), 16)); }
void THeadlessSceneHost::SetProgramNormalMatrix(const zglm& AValue) {
  Calls.push_back("NormalMatrix " + Numbers(AValue.ptr(), 9));
}
void THeadlessSceneHost::SetDepthWrites(bool AValue) { Calls.push_back(AValue ? "DepthWrites 1" : "DepthWrites 0"); }
void THeadlessSceneHost::SetStencilReference(int32_t AValue) { Calls.push_back("Stencil " + std::to_string(AValue)); }
