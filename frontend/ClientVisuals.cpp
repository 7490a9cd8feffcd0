// Where diagram visuals go and how a payload becomes a drawable there.
#include "ClientVisuals.h"

#include <vector>

#include "Builders2D.h"
#include "DiagramHost.h"
#include "Drawable.h"
#include "Drawable3D.h"
#include "QBException.h"
#include "QBKernelChannel.h"
#include "QBMessages.h"
#include "QBReferenceValues.h"
#include "QBVisualization.h"

namespace {

// Keeps the control's background-paint bracket open for a scope, closed on every way out.
class TBackgroundPaint {
 public:
  explicit TBackgroundPaint(TDiagramHost& AHost) : FHost(AHost) { FHost.BeginBackgroundPaint(); }
  ~TBackgroundPaint() { FHost.EndBackgroundPaint(); }
  TBackgroundPaint(const TBackgroundPaint&) = delete;
  TBackgroundPaint& operator=(const TBackgroundPaint&) = delete;

 private:
  TDiagramHost& FHost;
};

std::unique_ptr<TDiagramRegistry> GManagedDiagrams;

// Replacing the temporary controls frees both kinds, and clearing frees drawables: neither while a settings window
// of either kind is open, since its drawable may be among them.
void CheckNoSettingsWindow() {
  if (SettingsDialogCount > 0 || OpenSettingsDialogs3D > 0)
    throw Exception(u"Cannot remove a drawable object when a settings dialog is open.");
}

}  // namespace

void TDiagramRegistry::Add(const String& AName, TDiagramHost& AControl) {
  if (!FControls.emplace(AName, &AControl).second) throw Exception(u"Duplicates not allowed");
}

void TDiagramRegistry::Remove(const String& AName, const TDiagramHost& AControl) {
  const auto it = FControls.find(AName);
  if (it != FControls.end() && it->second == &AControl) FControls.erase(it);
}

TDiagramHost* TDiagramRegistry::Find(const String& AName) const {
  const auto it = FControls.find(AName);
  return it == FControls.end() ? nullptr : it->second;
}

TDiagramRegistry* ManagedDiagrams() { return GManagedDiagrams.get(); }
void CreateManagedDiagrams() { GManagedDiagrams = std::make_unique<TDiagramRegistry>(); }

void SweepManagedDiagrams() {
  if (!GManagedDiagrams) return;
  std::vector<TDiagramHost*> controls;
  for (const auto& [name, control] : GManagedDiagrams->FControls) controls.push_back(control);
  for (TDiagramHost* control : controls) delete control;
  GManagedDiagrams.reset();
}

TDiagramHost& TClientVisuals::ClientTargetDiagram(bool& ANewControl) {
  ANewControl = true;
  if (!FState.DiagramName.empty()) {
    if (TDiagramRegistry* registry = ManagedDiagrams()) {
      if (TDiagramHost* found = registry->Find(FState.DiagramName)) {
        ANewControl = false;
        return *found;
      }
    }
    CheckNoSettingsWindow();
    FFactory.RemoveTemporaryControls();
    return FFactory.NewNamedDiagram(FState.DiagramName);
  }
  if (FState.PopupTarget) {
    ++FState.UnnamedDiagramCount;
    const std::string number = std::to_string(FState.UnnamedDiagramCount);
    return FFactory.NewPopupDiagram(u"Unnamed diagram " + String(number.begin(), number.end()));
  }
  CheckNoSettingsWindow();
  FFactory.RemoveTemporaryControls();
  return FFactory.NewTemporaryDiagram();
}

void TClientVisuals::ClientAddVisual(const TVisual& AVisual, TQBObjectPtr* ARef) {
  if (AVisual.Target != TVisualizationTarget::vt2D) TNoVisualLayer::TargetSceneReference();
  bool created = false;
  TDiagramHost& host = ClientTargetDiagram(created);
  const TBackgroundPaint bracket(host);
  std::unique_ptr<TDrawable> drawable = Build2DDrawable(host, AVisual);
  if (!drawable) return;
  TDrawable* added = drawable.get();
  host.AddObject(std::move(drawable));
  try {
    if (created && AVisual.ViewSetupProc2D) AVisual.ViewSetupProc2D(host, *added);
    if (AVisual.OwnSetupProc2D) AVisual.OwnSetupProc2D(host, *added);
  } catch (...) {
    // The function fails, so nothing of it may stay on view.
    host.RemoveObject(added);
    throw;
  }
  if (ARef) *ARef = added->CreateReference();
}

TQBObjectPtr TClientVisuals::TargetDiagramReference(bool AClear) {
  if (AClear) CheckNoSettingsWindow();
  bool created = false;
  TDiagramHost& host = ClientTargetDiagram(created);
  if (AClear) host.ClearDiagram();
  return host.Diagram().CreateReference();
}

bool TClientVisuals::VisualCommand(uint32_t ACommand, intptr_t AParam1, intptr_t AParam2, intptr_t AParam3) {
  if (ACommand != pcAddVisual) return TNoVisualLayer::VisualCommand(ACommand, AParam1, AParam2, AParam3);
  const auto* visual = reinterpret_cast<const TVisual*>(AParam1);
  if (!visual) Raise(TMsg::InvalidClassTypecast);
  ClientAddVisual(*visual, reinterpret_cast<TQBObjectPtr*>(AParam2));
  return true;
}
