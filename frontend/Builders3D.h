// The 3D drawables that visual payloads aimed at a scene ask for: one builder per kind a scene accepts, installed
// in the scene builder table at start-up.
#pragma once

#include <memory>

#include "QBVisualization.h"

class TDrawable3D;
class TSceneHost;

// Each creates the drawable on ACtl (registered under a new GUID, in no object list) and fills it from the
// payload's data; the caller adds it. Data of the wrong class raises "Invalid class typecast" (curves and surfaces:
// "Unknown space curve data class.", "Unknown surface data class."), a model's text the OBJ reader's error; what
// was built is freed first, so the drawable registry ends as it was. Scatter data of neither class gives nullptr.
std::unique_ptr<TDrawable3D> BuildVectorField3D(TSceneHost& ACtl, const TVisual& AVisual);
std::unique_ptr<TDrawable3D> BuildImageRect(TSceneHost& ACtl, const TVisual& AVisual);
std::unique_ptr<TDrawable3D> BuildTextRect(TSceneHost& ACtl, const TVisual& AVisual);
std::unique_ptr<TDrawable3D> BuildScatterPlot3D(TSceneHost& ACtl, const TVisual& AVisual);
std::unique_ptr<TDrawable3D> BuildSurface(TSceneHost& ACtl, const TVisual& AVisual);
std::unique_ptr<TDrawable3D> BuildSpaceCurve(TSceneHost& ACtl, const TVisual& AVisual);
std::unique_ptr<TDrawable3D> BuildObject3D(TSceneHost& ACtl, const TVisual& AVisual);
std::unique_ptr<TDrawable3D> BuildArrow3D(TSceneHost& ACtl, const TVisual& AVisual);

// Installs the eight builders under their kinds (7, 8, 9, 14, 15, 16, 17, 18, 19).
void InstallSceneBuilders3D();
