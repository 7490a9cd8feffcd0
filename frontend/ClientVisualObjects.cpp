// Visual objects found again by GUID and acted on.
#include "ClientVisualObjects.h"

#include <limits>

#include "BackgroundPaint.h"
#include "DiagramHost.h"
#include "Drawable.h"
#include "Drawable3D.h"
#include "QBCharClass.h"
#include "QBException.h"
#include "QBFormat.h"
#include "QBStructValues.h"
#include "QBVisualRec.h"
#include "SVGExportOptions.h"
#include "SceneHost.h"

namespace {

// Turns the registry's found flag and out parameter into one pointer, null for an unknown GUID.
// The caller does not own the drawable.
TDrawable* Find2D(const TGUID& AGUID) {
  TDrawable* d = nullptr;
  return TDrawable::TryGetDrawableByGUID(AGUID, d) ? d : nullptr;
}

TDrawable3D* Find3D(const TGUID& AGUID) {
  TDrawable3D* d = nullptr;
  return TDrawable3D::TryGetDrawableByGUID(AGUID, d) ? d : nullptr;
}

// The caller passes the count for its own realm: diagrams and scenes count their dialogs
// separately, so an open 3D dialog does not block removing a 2D drawable.
void CheckNoSettingsWindow(int32_t AOpenCount) {
  if (AOpenCount > 0) throw Exception(u"Cannot remove a drawable object when a settings dialog is open.");
}

// A missing member reads as an empty string, so a caller that must tell missing from empty has to
// ask HasMember itself.
String TextMember(const TQuorbexStructure& AOptions, const String& AName) {
  return AOptions.HasMember(AName) ? AOptions.GetValue(AName)->ToString() : String();
}

// A scene image's side from the options, checked before the request is recorded.
int32_t ImageSide(const TQuorbexStructure& AOptions, const String& AName, int32_t ADefault) {
  if (!AOptions.HasMember(AName)) return ADefault;
  const int64_t value = AOptions.GetValue(AName)->ToInteger();
  // The range is checked on the 64-bit value because narrowing could hide a bad size: 4294967297
  // would become 1 and pass the caller's test for sides below 1.
  if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
    throw Exception(u"Object cannot be represented as a 32-bit integer.");
  return static_cast<int32_t>(value);
}

// The image formats a scene saves to, by the extension after the last dot of the last path component.
void CheckImageExtension(const String& AFileName) {
  if (AFileName.empty()) return;
  const size_t slash = AFileName.find_last_of(u'/');
  const size_t dot = AFileName.find_last_of(u'.');
  String ext;
  // A dot counts only after the last slash. "/a.b/c" has its dot at 2 and its slash at 4, so the
  // extension stays empty and is refused, while "/a.b/c.PNG" yields "PNG" and passes once lowered.
  if (dot != String::npos && (slash == String::npos || dot > slash)) ext = AFileName.substr(dot + 1);
  const String lower = TextToLower(ext);
  if (lower != u"bmp" && lower != u"png" && lower != u"jpg" && lower != u"jpeg")
    throw Exception(Format(u"Unsupported file extension: \"%s\".", ext));
}

}  // namespace

// The 2D registry is asked first, then the 3D one; null means that neither knows the GUID.
TVisObj* FindVisObj(const TGUID& AGUID) {
  if (TDrawable* d = Find2D(AGUID)) return d;
  return Find3D(AGUID);
}

void TClientVisualObjects::ClientAdjustVisual(const TGUID& AGUID, const TQuorbexStructure* ASettings) {
  if (TDrawable* d = Find2D(AGUID)) {
    // Declared ahead of the branch so that the bracket spans either the configuring or the options
    // form, and closes even if one of them raises. An unknown GUID falls through both lookups and
    // does nothing.
    const TBackgroundPaint<TDiagramHost> bracket(*d->Control());
    if (ASettings) d->Configure(*ASettings);
    else d->ShowOptionsForm(FHolders.SettingsParent());
  } else if (TDrawable3D* d3 = Find3D(AGUID)) {
    const TBackgroundPaint<TSceneHost> bracket(*d3->Control());
    if (ASettings) d3->Configure(*ASettings);
    else d3->ShowOptionsForm(FHolders.SettingsParent());
  }
}

void TClientVisualObjects::ClientRemoveVisual(const TGUID& AGUID) {
  if (TDrawable* d = Find2D(AGUID)) {
    CheckNoSettingsWindow(SettingsDialogCount);
    // The control is taken from the drawable before the removal, as the bracket's destructor still
    // needs it when the drawable may be gone.
    TDiagramHost& ctl = *d->Control();
    // The diagram is itself a registered drawable, and its GUID stands for the whole holder. This
    // return comes before the bracket opens, whose destructor would otherwise touch a control that
    // may have gone with its holder. The scene branch keeps the same order.
    if (d == &ctl.Diagram()) return FHolders.RemoveHolder(ctl);
    const TBackgroundPaint<TDiagramHost> bracket(ctl);
    ctl.RemoveObject(d);
  } else if (TDrawable3D* d3 = Find3D(AGUID)) {
    CheckNoSettingsWindow(OpenSettingsDialogs3D);
    TSceneHost& ctl = *d3->Control();
    if (d3 == &ctl.Scene()) return FHolders.RemoveHolder(ctl);
    const TBackgroundPaint<TSceneHost> bracket(ctl);
    ctl.RemoveObject(d3);
  }
}

bool TClientVisualObjects::ClientShowVisual(const TGUID& AGUID) {
  if (TDrawable* d = Find2D(AGUID)) {
    if (d->Control()) FHolders.ShowHolder(*d->Control());
    // True means the GUID is known, even when the drawable has no control and nothing was shown.
    return true;
  }
  if (TDrawable3D* d3 = Find3D(AGUID)) {
    if (d3->Control()) FHolders.ShowHolder(*d3->Control());
    return true;
  }
  return false;
}

void TClientVisualObjects::ClientExportVisual(const TGUID& AGUID, const String& AFileName,
                                              const TQuorbexStructure& AOptions) {
  if (TDrawable* d = Find2D(AGUID)) {
    TDiagramHost& ctl = *d->Control();
    // Without a file name the control's own command takes over and the options are not read.
    if (AFileName.empty()) return ctl.ExecCommand(15);
    TSVGExportOptions options;
    options.SetDimensionsFromText(TextMember(AOptions, u"width"), TextMember(AOptions, u"height"));
    if (AOptions.HasMember(u"stretch")) options.Stretch = AOptions.GetValue(u"stretch")->ToBoolean();
    // The HasMember tests keep the defaults of TSVGExportOptions: TextMember alone would overwrite
    // them with an empty string.
    if (AOptions.HasMember(u"title")) options.Title = TextMember(AOptions, u"title");
    if (AOptions.HasMember(u"description")) options.Description = TextMember(AOptions, u"description");
    if (AOptions.HasMember(u"language")) options.Language = TextMember(AOptions, u"language");
    ctl.SaveAsSVG(AFileName, options);
  } else if (TDrawable3D* d3 = Find3D(AGUID)) {
    TSceneHost& ctl = *d3->Control();
    // Checked before the request is recorded: the image is made after the command has answered.
    int32_t width = 0, height = 0;
    // The client size supplies whichever side the options omit, and the proportions are not kept:
    // an 800×600 scene given only a width of 400 is saved as 400×600. The test below therefore
    // covers the client size as well as the options.
    FHolders.SceneClientSize(ctl, width, height);
    width = ImageSide(AOptions, u"width", width);
    height = ImageSide(AOptions, u"height", height);
    if (width < 1 || height < 1) throw Exception(Format(u"Invalid image size %d×%d.", width, height));
    CheckImageExtension(AFileName);
    FHolders.SaveSceneImage(ctl, AFileName, width, height);
  }
}

// ARec.ID is the input and the other fields are the answer; for an unknown GUID the record is left
// untouched.
bool TClientVisualObjects::ClientGetVisualInfo(TVisualRec& ARec) {
  TVisObj* o = FindVisObj(ARec.ID);
  if (!o) return false;
  ARec.Name = o->Name();
  ARec.ClassName = o->ClassName();
  ARec.Realm = o->GetRealm();
  ARec.Title = o->Title();
  ARec.Description = o->Description();
  return true;
}

// Appends to the list without clearing it, the 2D GUIDs before the 3D ones.
void TClientVisualObjects::ClientListVisuals(std::vector<TGUID>& AList) {
  for (const TGUID& g : TDrawable::RegisteredGUIDs()) AList.push_back(g);
  for (const TGUID& g : TDrawable3D::RegisteredGUIDs()) AList.push_back(g);
}
