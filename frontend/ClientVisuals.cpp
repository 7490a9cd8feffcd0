// Where visuals go and how a payload becomes a drawable there.
#include "ClientVisuals.h"

#include "BackgroundPaint.h"
#include "Builders2D.h"
#include "DiagramHost.h"
#include "Drawable.h"
#include "Drawable3D.h"
#include "QBException.h"
#include "QBKernelChannel.h"
#include "QBMessages.h"
#include "QBReferenceValues.h"
#include "QBStructValues.h"
#include "QBVisualRec.h"
#include "QBVisualization.h"
#include "SceneBuilders.h"
#include "SceneHost.h"

namespace {

// Replacing the temporary controls frees both kinds, and clearing frees drawables: neither while a settings window
// of either kind is open, since its drawable may be among them.
void CheckNoSettingsWindow() {
  if (SettingsDialogCount > 0 || OpenSettingsDialogs3D > 0)
    throw Exception(u"Cannot remove a drawable object when a settings dialog is open.");
}

// Decimal digits are ASCII, so widening them char by char is exact: u"Unnamed scene " and 12 give
// "Unnamed scene 12".
String Numbered(const char16_t* ACaption, uint64_t ANumber) {
  const std::string number = std::to_string(ANumber);
  return ACaption + String(number.begin(), number.end());
}

// The built drawable into its control, the view procedure on a new (or empty) control only, then the own procedure;
// all inside the control's paint bracket.
template <class THost, class TBuild, class TSetup>
void AddVisualTo(THost& AHost, bool ANewControl, const TBuild& ABuild, const TSetup& AViewSetup,
                 const TSetup& AOwnSetup, TQBObjectPtr* ARef) {
  // Declared first and so destroyed last: building, adding, the setup procedures and a rollback
  // all happen before the bracket closes.
  const TBackgroundPaint<THost> bracket(AHost);
  auto drawable = ABuild(AHost);
  if (!drawable) return;
  // The pointer is kept because the next line moves the ownership into the host, while the setup
  // procedures, the rollback and the reference still need the drawable.
  auto* added = drawable.get();
  AHost.AddObject(std::move(drawable));
  try {
    if (ANewControl && AViewSetup) AViewSetup(AHost, *added);
    if (AOwnSetup) AOwnSetup(AHost, *added);
  } catch (...) {
    // The function fails, so nothing of it may stay on view.
    AHost.RemoveObject(added);
    throw;
  }
  // Reached only when both procedures have succeeded, so the caller's reference is not touched by
  // a drawable that was taken out again.
  if (ARef) *ARef = added->CreateReference();
}

}  // namespace

TDiagramHost& TClientVisuals::ClientTargetDiagram(bool& ANewControl) {
  ANewControl = true;
  if (!FState.DiagramName.empty()) {
    // Without a registry the name counts as not found, and a new named control is made.
    if (TDiagramRegistry* registry = ManagedDiagrams()) {
      if (TDiagramHost* found = registry->Find(FState.DiagramName)) {
        ANewControl = false;
        return *found;
      }
    }
    // The check stands before the removal, so a refusal leaves the temporary controls in place and
    // creates nothing.
    CheckNoSettingsWindow();
    FFactory.RemoveTemporaryControls();
    return FFactory.NewNamedDiagram(FState.DiagramName);
  }
  // A pop-up frees no control, so open settings windows do not matter here. The count is raised
  // before use: from 0 the first caption is "Unnamed diagram 1".
  if (FState.PopupTarget) return FFactory.NewPopupDiagram(Numbered(u"Unnamed diagram ", ++FState.UnnamedDiagramCount));
  CheckNoSettingsWindow();
  FFactory.RemoveTemporaryControls();
  return FFactory.NewTemporaryDiagram();
}

TSceneHost& TClientVisuals::ClientTargetScene(bool& ANewControl) {
  // Called for the error it raises, not for a reference. It stands before the count and the
  // temporary controls are touched.
  if (!FFactory.ScenesAvailable()) TNoVisualLayer::TargetSceneReference();
  ANewControl = true;
  if (!FState.SceneName.empty()) {
    // Scene names live in a registry of their own, so a diagram and a scene can share a name.
    if (TSceneRegistry* registry = ManagedScenes()) {
      if (TSceneHost* found = registry->Find(FState.SceneName)) {
        ANewControl = false;
        return *found;
      }
    }
    CheckNoSettingsWindow();
    FFactory.RemoveTemporaryControls();
    return FFactory.NewNamedScene(FState.SceneName);
  }
  if (FState.PopupTarget) return FFactory.NewPopupScene(Numbered(u"Unnamed scene ", ++FState.UnnamedSceneCount));
  CheckNoSettingsWindow();
  FFactory.RemoveTemporaryControls();
  return FFactory.NewTemporaryScene();
}

void TClientVisuals::ClientAddVisual(const TVisual& AVisual, TQBObjectPtr* ARef) {
  bool created = false;
  // Each target has its own pair of setup procedures in the payload; whatever is not vt2D takes
  // the scene road.
  if (AVisual.Target == TVisualizationTarget::vt2D) {
    TDiagramHost& host = ClientTargetDiagram(created);
    // The first visual in an empty diagram (named, or cleared, before anything was drawn) fits the view as in a
    // new one.
    created = created || host.ObjectCount() == 0;
    AddVisualTo(
        host, created, [&](TDiagramHost& AHost) { return Build2DDrawable(AHost, AVisual); }, AVisual.ViewSetupProc2D,
        AVisual.OwnSetupProc2D, ARef);
  } else {
    TSceneHost& host = ClientTargetScene(created);
    AddVisualTo(
        host, created, [&](TSceneHost& AHost) { return Build3DDrawable(AHost, AVisual); }, AVisual.ViewSetupProc3D,
        AVisual.OwnSetupProc3D, ARef);
  }
}

TQBObjectPtr TClientVisuals::TargetDiagramReference(bool AClear) {
  // Checked before the target is chosen: a refused clear must not leave a new window behind or use
  // up a number. The check inside ClientTargetDiagram does not cover this, as it is passed over
  // for an existing named control and for pop-ups.
  if (AClear) CheckNoSettingsWindow();
  bool created = false;
  TDiagramHost& host = ClientTargetDiagram(created);
  if (AClear) host.ClearDiagram();
  return host.Diagram().CreateReference();
}

TQBObjectPtr TClientVisuals::TargetSceneReference(bool AClear) {
  // Ahead of the target choice for the same reason as with diagrams. Where scenes cannot exist and
  // a settings window is open, the settings error therefore comes first.
  if (AClear) CheckNoSettingsWindow();
  bool created = false;
  TSceneHost& host = ClientTargetScene(created);
  if (AClear) host.ClearScene();
  return host.Scene().CreateReference();
}

// The parameters are pointers carried as integers, and the command decides what each one points
// to. The caller must match these types exactly, as the casts cannot check them.
bool TClientVisuals::VisualCommand(uint32_t ACommand, intptr_t AParam1, intptr_t AParam2, intptr_t AParam3) {
  // Read only by the commands that name an object, so a zero first parameter is refused there with
  // a typecast error and does not disturb commands passed on to the default branch.
  const auto guid = [AParam1]() -> const TGUID& {
    if (!AParam1) Raise(TMsg::InvalidClassTypecast);
    return *reinterpret_cast<const TGUID*>(AParam1);
  };
  switch (ACommand) {
    case pcAddVisual: {
      const auto* visual = reinterpret_cast<const TVisual*>(AParam1);
      if (!visual) Raise(TMsg::InvalidClassTypecast);
      ClientAddVisual(*visual, reinterpret_cast<TQBObjectPtr*>(AParam2));
      return true;
    }
    case pcRemoveVisual: FObjects.ClientRemoveVisual(guid()); return true;
    case pcAdjustVisual: FObjects.ClientAdjustVisual(guid(), CommandValue<TQuorbexStructure>(AParam2)); return true;
    case pcExportVisual: {
      // Options are optional: a null pointer is replaced by an empty structure, which the export
      // takes by reference.
      const TQuorbexStructure* options = CommandValue<TQuorbexStructure>(AParam3);
      FObjects.ClientExportVisual(guid(), CommandText(AParam2), options ? *options : TQuorbexStructure());
      return true;
    }
    case pcGetVisualInfo:
      if (!AParam1) Raise(TMsg::InvalidClassTypecast);
      // Here the result is the answer itself: false means that the GUID names nothing, while the
      // other commands handled here return true once they have run.
      return TClientVisualObjects::ClientGetVisualInfo(*reinterpret_cast<TVisualRec*>(AParam1));
    case pcListVisuals:
      if (!AParam1) Raise(TMsg::InvalidClassTypecast);
      TClientVisualObjects::ClientListVisuals(*reinterpret_cast<std::vector<TGUID>*>(AParam1));
      return true;
    default: return TNoVisualLayer::VisualCommand(ACommand, AParam1, AParam2, AParam3);
  }
}
