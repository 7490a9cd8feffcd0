// The scene graph: drawables, their registry, the object list and the scene root.
#include "Drawable3D.h"

#include <algorithm>
#include <cmath>

#include "DrawableConverters.h"
#include "GeometricObject3D.h"
#include "View3D.h"
#include "ZglError.h"
#include "ZglLog.h"

int32_t OpenSettingsDialogs3D = 0;

// --- The registry ---

namespace {

// constinit has the registry initialised before any start-up code runs, so a drawable built by
// another file's static initialiser already finds it in place.
constinit TVisObjRegistry GRegistry;
const TVisObjRegistry::TLifetime GRegistryLifetime(GRegistry);

IDrawable3DOptionsService* GOptionsService = nullptr;

}  // namespace

void SetDrawable3DOptionsService(IDrawable3DOptionsService* AService) { GOptionsService = AService; }
IDrawable3DOptionsService* Drawable3DOptionsService() { return GOptionsService; }
std::vector<String>& HeadlessDrawable3DMessages() {
  static std::vector<String> messages;
  return messages;
}

// The cast down holds because the registry is local to this file and is handed out only by the
// TDrawable3D constructor.
void TDrawable3D::ForEachRegistered(const std::function<void(const TGUID&, TDrawable3D&)>& AVisit) {
  GRegistry.ForEach([&](const TGUID& AGUID, TVisObj& AObject) { AVisit(AGUID, static_cast<TDrawable3D&>(AObject)); });
}

std::vector<TGUID> TDrawable3D::RegisteredGUIDs() { return GRegistry.GUIDs(); }

// ADrawable is left as it was when the result is false.
bool TDrawable3D::TryGetDrawableByGUID(const TGUID& AGUID, TDrawable3D*& ADrawable) {
  TVisObj* const found = GRegistry.Find(AGUID);
  if (!found) return false;
  ADrawable = static_cast<TDrawable3D*>(found);
  return true;
}

int32_t TDrawable3D::RegisteredCount() { return static_cast<int32_t>(GRegistry.Count()); }

bool TDrawable3D::Verify() const { return GRegistry.Contains(this); }

// --- TDrawable3D ---

TDrawable3D::TDrawable3D(TSceneHost* ACtl) : TDrawableBase(ACtl, GRegistry, u"TVis3D_DrawableSettingsFrm") {}

// The links are plain pointers, so clearing them frees no child; the view's object list owns the
// drawables.
TDrawable3D::~TDrawable3D() { FChildren.clear(); }

void TDrawable3D::PreDestroy() {
  if (FCtl && FCtl->HasContext()) FreeGLResources();
}

// An equal value causes no change notice. A speed other than 0 on a displayed object makes the
// list's Draw report the view as time dependent.
void TDrawable3D::SetAnimationSpeed(double AValue) {
  if (FAnimationSpeed == AValue) return;
  FAnimationSpeed = AValue;
  Changed();
}

void TDrawable3D::SetLineWidth(float AValue) {
  if (FLineWidth == AValue) return;
  FLineWidth = AValue;
  Changed();
}

// Climbs the parent links, so hiding one object hides its whole subtree while the descendants keep
// their own FVisible and reappear with it.
bool TDrawable3D::Displayed() const { return FVisible && (!FParent || FParent->Displayed()); }

TDrawable3D* TDrawable3D::GetChild(int32_t AIndex) const {
  if (AIndex < 0 || AIndex >= ChildCount()) throw EArgumentOutOfRangeException();
  return FChildren[static_cast<std::size_t>(AIndex)];
}

// A key taken by ConfigureCommonKey goes no further. Names not matched here are passed over
// without an error, which lets a subclass walk the same settings again for its own keys.
void TDrawable3D::Configure(const TQuorbexStructure& ASettings) {
  ForEachSetting(ASettings, [&](const TMemberRef& m) {
    if (ConfigureCommonKey(m)) return;
    const TQuorbexObject& v = *m.Value;
    if (m.Name == u"linewidth")
      SetLineWidth(static_cast<float>(ConfigReal(v)));
    else if (m.Name == u"visible")
      SetVisible(ConfigBoolean(v));
    else if (m.Name == u"animationspeed")
      SetAnimationSpeed(ConfigReal(v));
  });
}

std::unique_ptr<TQuorbexReference> TDrawable3D::CreateReference() const { return NewReference(FGUID); }

void TDrawable3D::ShowOptionsForm(void* AParent) {
  if (GOptionsService)
    ShowSettings(*GOptionsService, *this, OpenSettingsDialogs3D, AParent);
  else
    HeadlessDrawable3DMessages().push_back(NoSettingsText());
}

// The view's list takes ownership and FChildren keeps just a link. The parent is set before the
// matrix update because a geometric child is placed relative to it. Without a view there is
// nothing to own the child, so the result is nullptr.
TDrawable3D* TDrawable3D::AddChild(const TDrawable3DClass& AClass) {
  if (!FCtl) return nullptr;
  TDrawable3D* child = FCtl->AddObject(AClass.Create(FCtl));
  child->FParent = this;
  FChildren.push_back(child);
  // A geometric child places itself inside its parent.
  if (auto* g = dynamic_cast<TGeometricObject3D*>(child)) g->UpdateObjectMatrix();
  return child;
}

void TDrawable3D::UnlinkChild(TDrawable3D* AChild) { std::erase(FChildren, AChild); }

// The search compares addresses and does not read AChild, so a pointer that is no child here is
// simply ignored. Unlinking comes first so that FChildren holds no dangling pointer once the view
// frees the object.
void TDrawable3D::DeleteChild(TDrawable3D* AChild) {
  if (!FCtl || std::find(FChildren.begin(), FChildren.end(), AChild) == FChildren.end()) return;
  UnlinkChild(AChild);
  FCtl->RemoveChildObject(AChild);
}

// Collected first because DeleteChild erases from FChildren, which would upset a loop over it.
// Mask 6 (binary 110) takes tags 2 and 12 but not 1; a ParentTag of 0 matches no mask.
void TDrawable3D::DeleteChildren(uintptr_t AMask) {
  std::vector<TDrawable3D*> matching;
  for (TDrawable3D* c : FChildren)
    if (c->ParentTag & AMask) matching.push_back(c);
  for (TDrawable3D* c : matching) DeleteChild(c);
}

bool TDrawable3D::TryContextCurrent() const { return FCtl && FCtl->HasContext() && FCtl->TryContextCurrent(); }

// --- TDrawableList3D ---

TDrawableList3D::TDrawableList3D(TSceneHost* ACtl) : TDrawable3D(ACtl) {
  SetName(u"Collection");
  FOptionsFrmClass = u"TVis3D_DrawableListSettingsFrm";
}

// Runs PreDestroy over the whole list before freeing anything, so GL resources are released while
// the objects are still complete.
TDrawableList3D::~TDrawableList3D() {
  FSortedList.clear();
  // Children before parents would not matter: links are plain pointers and nothing is drawn any more.
  for (auto& o : FList) {
    // A destructor never raises: a failed release (an internal error) is logged and the rest still go.
    try {
      o->PreDestroy();
    } catch (const std::exception& e) {
      DebugLog(Utf8ToUtf16(e.what()));
    }
  }
  FList.clear();
}

TDrawable3D* TDrawableList3D::GetItem(int32_t AIndex) const {
  if (AIndex < 0 || AIndex >= ItemCount()) throw EArgumentOutOfRangeException();
  return FList[static_cast<std::size_t>(AIndex)].get();
}

// The old object leaves the draw order and releases its GL resources before the assignment frees
// it. AObject must not be null, as ListChanged reads its program; the new object enters the draw
// order at the next Resort.
void TDrawableList3D::SetItem(int32_t AIndex, std::unique_ptr<TDrawable3D> AObject) {
  if (AIndex < 0 || AIndex >= ItemCount()) throw EArgumentOutOfRangeException();
  auto& slot = FList[static_cast<std::size_t>(AIndex)];
  std::erase(FSortedList, slot.get());
  slot->PreDestroy();
  slot = std::move(AObject);
  ListChanged();
}

// The returned pointer stays valid when FList grows, because the vector moves the owners and not
// the objects.
TDrawable3D* TDrawableList3D::Add(std::unique_ptr<TDrawable3D> AObject) {
  FList.push_back(std::move(AObject));
  ListChanged();
  return FList.back().get();
}

// Compares addresses without reading AObject, so Remove and ObjectOfStencil can ask about a
// pointer whose object may be gone.
int32_t TDrawableList3D::IndexOf(const TDrawable3D* AObject) const {
  for (std::size_t i = 0; i < FList.size(); ++i)
    if (FList[i].get() == AObject) return static_cast<int32_t>(i);
  return -1;
}

// Parent and child links are not touched here; DeleteChild drops the parent's link before it turns
// to the view.
bool TDrawableList3D::Remove(TDrawable3D* AObject) {
  const int32_t i = IndexOf(AObject);
  if (i < 0) return false;
  std::erase(FSortedList, AObject);
  AObject->PreDestroy();
  // Out of the list before it is freed, so its destruction finds a consistent list.
  std::unique_ptr<TDrawable3D> owned = std::move(FList[static_cast<std::size_t>(i)]);
  FList.erase(FList.begin() + i);
  owned.reset();
  ListChanged();
  return true;
}

void TDrawableList3D::MoveUp(TDrawable3D* AObject) {
  const int32_t i = IndexOf(AObject);
  if (i < 0) return;
  if (i == 0) throw EArgumentOutOfRangeException();
  std::swap(FList[static_cast<std::size_t>(i)], FList[static_cast<std::size_t>(i - 1)]);
  Changed();
}

void TDrawableList3D::MoveDown(TDrawable3D* AObject) {
  const int32_t i = IndexOf(AObject);
  if (i < 0) return;
  if (i + 1 >= ItemCount()) throw EArgumentOutOfRangeException();
  std::swap(FList[static_cast<std::size_t>(i)], FList[static_cast<std::size_t>(i + 1)]);
  Changed();
}

// Caches whether anything is transparent, so that Draw can tell without a scan whether a camera
// move calls for a new order.
void TDrawableList3D::ListChanged() {
  FAlphaBlending = std::any_of(FList.begin(), FList.end(),
                               [](const auto& o) { return IsTransparentProgram(o->DefaultProgram()); });
  FSortOrderDirty = true;
  Changed();
}

void TDrawableList3D::Resort() {
  FSortOrderDirty = false;
  FSortedList.clear();
  for (const auto& o : FList) FSortedList.push_back(o.get());
  const zglv eye = FCtl->Eye();
  const auto distance = [&](const TDrawable3D* d) {
    const zglv p = static_cast<const TGeometricObject3D*>(d)->Position() - eye;
    // The squared distance is enough for comparing: 3 and 5 become 9 and 25, in the same order,
    // with no square root.
    return p * p;
  };
  std::sort(FSortedList.begin(), FSortedList.end(), [&](const TDrawable3D* a, const TDrawable3D* b) {
    const bool za = IsTransparentProgram(a->DefaultProgram()), zb = IsTransparentProgram(b->DefaultProgram());
    // When just one of the two is transparent, a goes first exactly if b is the transparent one.
    // Two opaque objects are ordered by program name, which puts users of the same program side by
    // side.
    if (za != zb) return zb;
    if (!za) return a->DefaultProgram() < b->DefaultProgram();
    const bool ga = dynamic_cast<const TGeometricObject3D*>(a), gb = dynamic_cast<const TGeometricObject3D*>(b);
    if (!ga || !gb) return false;
    // The farther object comes first, 25 before 9, so that the nearer one is blended over it. The
    // cast inside distance relies on both having been checked as geometric above.
    return distance(a) > distance(b);
  });
}

// Reorders only when the list has changed, or when the camera has moved and something is
// transparent, since the order of opaque objects does not depend on the eye.
void TDrawableList3D::Draw(double AGlobalTime) {
  const zglv eye = FCtl->Eye();
  if (FSortOrderDirty || (FAlphaBlending && eye != FPrevCameraPos)) Resort();
  FTimeDependent = false;
  FCtl->SetDepthWrites(true);
  bool depthOff = false;
  // Turns depth writes back on however the function is left, even by an exception from an object's
  // Draw. Off is a reference, so it sees the value depthOff has at that moment.
  struct TRestore {
    TSceneHost* Ctl;
    bool& Off;
    ~TRestore() {
      if (Off) Ctl->SetDepthWrites(true);
    }
  } restore{FCtl, depthOff};
  int32_t k = 0;
  for (TDrawable3D* o : FSortedList) {
    if (!o || !o->Displayed()) continue;
    // Numbering starts at 1 because ObjectOfStencil reads 0 as no object, and stops at 255, the
    // last index of FStencilIDs. Hidden objects take no number.
    if (FCtl->Stencil && k != 255) FStencilIDs[++k] = o;
    const String& program = o->DefaultProgram();
    // An object with an empty program name leaves the current program as it is; it counts as
    // opaque and sorts ahead of the named ones.
    if (!program.empty()) {
      FCtl->UseProgram(program);
      // One switch is enough: Resort puts the transparent objects last, so no opaque one follows
      // that would need depth writes.
      if (!depthOff && IsTransparentProgram(program)) {
        FCtl->SetDepthWrites(false);
        depthOff = true;
      }
    }
    if (FCtl->Stencil) FCtl->SetStencilReference(k);
    o->Draw(AGlobalTime);
    // Hidden objects were skipped above, so an animated object that is not displayed does not make
    // the view time dependent.
    FTimeDependent = FTimeDependent || o->AnimationSpeed() != 0;
  }
  FPrevCameraPos = eye;
}

// The table is not cleared when an object is removed, so the stored pointer is looked up in the
// list before it is given out.
TDrawable3D* TDrawableList3D::ObjectOfStencil(int32_t AValue) const {
  if (AValue < 1 || AValue > 255) return nullptr;
  TDrawable3D* o = FStencilIDs[AValue];
  return IndexOf(o) >= 0 ? o : nullptr;
}

void TDrawableList3D::FreeGLResources() {
  for (const auto& o : FList) o->FreeGLResources();
  TDrawable3D::FreeGLResources();
}

void TDrawableList3D::ResetGLHandles() {
  for (const auto& o : FList) o->ResetGLHandles();
  TDrawable3D::ResetGLHandles();
}

// --- TScene ---

TScene::TScene(TSceneHost* ACtl) : TDrawable3D(ACtl) {
  SetName(u"Scene");
  FOptionsFrmClass = u"TVis3D_SceneSettingsFrm";
}

// The base reads its keys first, then the same settings are walked again for the scene's own.
void TScene::Configure(const TQuorbexStructure& ASettings) {
  TDrawable3D::Configure(ASettings);
  ForEachSetting(ASettings, [&](const TMemberRef& m) {
    const TQuorbexObject& v = *m.Value;
    if (m.Name == u"antialiasing") {
      // Keeps the low byte: 4 stays 4, while 260 also becomes 4.
      FCtl->SetMSAA(static_cast<uint8_t>(ConfigInt32(v) & 0xFF));
    } else if (m.Name == u"lightpos") {
      FCtl->SetLightPos(zglv(ConfigVector(v)));
    } else if (m.Name == u"effects") {
      // The set starts empty and replaces the present effects, so an empty list switches them off.
      // Values are counted from 1.
      TPPEs effects;
      const int32_t n = v.GetValueCount();
      for (int32_t i = 1; i <= n; ++i) effects.Include(EffectFromName(ConfigText(*v.GetValue(i))));
      FCtl->SetEffects(effects);
    }
  });
}

std::unique_ptr<TQuorbexReference> TScene::CreateReference() const {
  std::unique_ptr<TQuorbexReference> ref = TDrawable3D::CreateReference();
  // Without a view there is no camera or object list to refer to, and the plain reference from the
  // base is returned.
  if (FCtl) {
    ref->AddSubref(u"view", FCtl->Camera().CreateReference());
    if (TDrawable3D* axes = FCtl->Axes()) ref->AddSubref(u"axes", axes->CreateReference());
    ref->AddSubref(u"objects", FCtl->Objects().CreateReference());
  }
  return ref;
}
