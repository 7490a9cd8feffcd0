// The table of 3D drawable builders by payload kind. The builders create drawables of the GL layer, so the layer
// above that links it installs them at start-up; a kind without a builder builds nothing.
#pragma once

#include <functional>
#include <memory>

#include "QBVisualization.h"

class TDrawable3D;
class TSceneHost;

// The drawable of the payload's kind on ACtl, registered under a new GUID and in no object list; the caller adds it.
// A builder that fails frees what it built, so the drawable registry ends as it was.
using TSceneBuilder = std::function<std::unique_ptr<TDrawable3D>(TSceneHost& ACtl, const TVisual& AVisual)>;

// Installs (or, with an empty builder, removes) the builder of a kind; a later one replaces an earlier one.
void SetSceneBuilder(TVisualKind AKind, TSceneBuilder ABuilder);
// nullptr when no builder is installed for the payload's kind.
std::unique_ptr<TDrawable3D> Build3DDrawable(TSceneHost& ACtl, const TVisual& AVisual);
