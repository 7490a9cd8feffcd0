// What the scene's settings window needs of the engine, behind plain types: the engine's headers and the themed
// controls' headers name some of the same things, so no unit can include both.
#pragma once

#include <functional>

#include "OptionsWindowFrame.h"

class QWidget;
class TDrawable3D;
class TDrawableOptionsFrm3D;

// The drawable's GUID.
TGUID GUIDOf3D(const TDrawable3D* ADrawable);
// Calls AHandler after each change of the object list of AScene's view; 0 (nothing registered) without a view.
int32_t WatchSceneObjects(TDrawable3D* AScene, std::function<void()> AHandler);
// Unregisters; nothing when the scene of that GUID is gone with its view.
void UnwatchSceneObjects(const TGUID& AScene, int32_t AKey);
// The parts of AScene's view: the camera, the axes and the object list as "View", "Axes" and "Objects" (the zero
// GUID for a part the view lacks), then every top-level object of the view but the axes, in the view's order, by
// its Name. AScene must be a scene root ("Invalid class typecast").
TOptionsParts SceneParts(TDrawable3D* AScene);
// The drawable registered under the GUID (as a visual object), or nullptr when it was freed.
TDrawable3D* RegisteredDrawable3D(const TGUID& AGUID);
TVisObj* RegisteredScenePart(const TGUID& AGUID);
// A new settings frame of the drawable APart on AOwner, of its frame class; nullptr when it has none.
TDrawableOptionsFrm3D* NewScenePartFrame(TVisObj* APart, QWidget* AOwner);
