// The table of 3D drawable builders by payload kind.
#include "SceneBuilders.h"

#include <array>

#include "Drawable3D.h"

namespace {

// Keeps one drawable builder per payload kind, indexed by the kind's numeric value; a kind past
// vkArrow is ignored on install and builds nullptr.
constexpr size_t KindCount = static_cast<size_t>(TVisualKind::vkArrow) + 1;

// Constructed on first use, so a call during static initialisation finds it ready.
std::array<TSceneBuilder, KindCount>& Builders() {
  static std::array<TSceneBuilder, KindCount> table;
  return table;
}

}  // namespace

void SetSceneBuilder(TVisualKind AKind, TSceneBuilder ABuilder) {
  const auto index = static_cast<size_t>(AKind);
  if (index < KindCount) Builders()[index] = std::move(ABuilder);
}

std::unique_ptr<TDrawable3D> Build3DDrawable(TSceneHost& ACtl, const TVisual& AVisual) {
  const auto index = static_cast<size_t>(AVisual.Kind);
  if (index >= KindCount || !Builders()[index]) return nullptr;
  return Builders()[index](ACtl, AVisual);
}
