// One builder per 3D kind. Data that every later step needs is taken by its checked cast before anything is
// created where creating has effects beyond the object (the arrow adds its children to the view); elsewhere a
// drawable that fails half-built goes with its unique_ptr, and with it its registration.
#include "Builders3D.h"

#include "Arrow3D.h"
#include "Curves.h"
#include "DrawableClasses.h"
#include "ScatterPlots.h"
#include "SceneBuilders.h"
#include "Solids.h"
#include "Surfaces.h"
#include "TextRects.h"
#include "VectorField3D.h"

namespace {

// Red: 255 in the low byte.
constexpr TColor Red = 255;

}  // namespace

// The payload is cast before the field exists, so data of the wrong class raises with nothing
// created. The zgl qualifier matters: Builders2D.cpp uses the plain name TVectorField for the
// diagram's drawable.
std::unique_ptr<TDrawable3D> BuildVectorField3D(TSceneHost& ACtl, const TVisual& AVisual) {
  const auto& data = VisualDataAs<TVectorFieldDataR3>(AVisual);
  auto field = std::make_unique<zgl::TVectorField>(&ACtl);
  field->SetData(data.Vectors);
  field->SetPerVertexColors(data.Colored);
  return field;
}

std::unique_ptr<TDrawable3D> BuildImageRect(TSceneHost& ACtl, const TVisual& AVisual) {
  auto rect = std::make_unique<TImageRect>(&ACtl);
  // Only the picture is read; the payload's Rect, which the 2D builder applies, plays no part
  // here. The bitmap belongs to this function and dies on return, so the rect must not keep the
  // reference it is given.
  const std::unique_ptr<TBitmap> bitmap = VisualDataAs<TPixmapData>(AVisual).Pixmap.CreateGDIBitmap();
  rect->SetBitmap(*bitmap);
  return rect;
}

std::unique_ptr<TDrawable3D> BuildTextRect(TSceneHost& ACtl, const TVisual& AVisual) {
  auto rect = std::make_unique<TTextRect>(&ACtl);
  rect->SetText(VisualDataAs<TTextData>(AVisual).Text);
  return rect;
}

std::unique_ptr<TDrawable3D> BuildScatterPlot3D(TSceneHost& ACtl, const TVisual& AVisual) {
  // The data class decides, not the kind.
  if (const auto* d = dynamic_cast<const TScatterDataR3*>(AVisual.Data.get())) {
    auto plot = std::make_unique<TSimpleScatterPlot>(&ACtl);
    // The named coordinates are repacked as X, Y, Z triples, still in extended precision; the
    // order within each triple is what tells the plot which axis is which.
    std::vector<std::array<long double, 3>> points;
    points.reserve(d->Points.size());
    for (const TQBR3& p : d->Points) points.push_back({p.X, p.Y, p.Z});
    plot->SetDataAsDoubles(points);
    return plot;
  }
  if (const auto* d = dynamic_cast<const TScatterDataR3cs*>(AVisual.Data.get())) {
    auto plot = std::make_unique<TAdvScatterPlot>(&ACtl);
    plot->SetDataAsDoubles(d->Points);
    return plot;
  }
  // Null data ends here too, since dynamic_cast of a null pointer gives null. Surfaces and curves
  // raise in the same case, so only this builder makes the caller test the result.
  return nullptr;
}

std::unique_ptr<TDrawable3D> BuildSurface(TSceneHost& ACtl, const TVisual& AVisual) {
  // dynamic_cast also accepts derived classes, so for data that would pass both tests the order
  // decides, and the colored surface wins. It gets no fixed color, unlike the plain one below.
  if (const auto* d = dynamic_cast<const TColoredSurfaceData*>(AVisual.Data.get())) {
    auto s = std::make_unique<TCustomColoredSurface>(&ACtl);
    s->SetData(d->Data);
    s->SetDomain(d->Domain);
    s->Nx = d->Nx;
    s->Ny = d->Ny;
    return s;
  }
  if (const auto* d = dynamic_cast<const TSurfaceData*>(AVisual.Data.get())) {
    auto s = std::make_unique<TCustomSurface>(&ACtl);
    s->SetData(d->Data);
    s->SetDomain(d->Domain);
    s->Nx = d->Nx;
    s->Ny = d->Ny;
    s->SetColor(Red);
    return s;
  }
  // Reached for null data as well as for a foreign class. Raise must leave by an exception,
  // because no return follows it.
  Raise(TMsg::UnknownSurfaceData);
}

std::unique_ptr<TDrawable3D> BuildSpaceCurve(TSceneHost& ACtl, const TVisual& AVisual) {
  if (const auto* d = dynamic_cast<const TCurveDataR3c*>(AVisual.Data.get())) {
    auto c = std::make_unique<TColoredCurve3D>(&ACtl);
    c->SetData(d->Points);
    return c;
  }
  if (const auto* d = dynamic_cast<const TCurveDataR3*>(AVisual.Data.get())) {
    auto c = std::make_unique<TCurve3D>(&ACtl);
    c->SetData(d->Points);
    return c;
  }
  Raise(TMsg::UnknownSpaceCurveData);
}

std::unique_ptr<TDrawable3D> BuildObject3D(TSceneHost& ACtl, const TVisual& AVisual) {
  const auto& data = VisualDataAs<TObject3DData>(AVisual);
  TDrawable3DClass objectClass;
  // An unknown class name raises the same error as a payload of the wrong class, and does so
  // before any object is created.
  if (!TryFindDrawableClass(data.ObjectClass, objectClass)) Raise(TMsg::InvalidClassTypecast);
  std::unique_ptr<TDrawable3D> object = objectClass.Create(&ACtl);
  if (!data.Name.empty()) object->SetName(data.Name);
  // Both casts look at the object actually created, whatever name was asked for, and they are
  // independent: an object matching both is colored first and then loaded. Empty model text skips
  // the load; a load that raises frees the object through its unique_ptr.
  if (auto* g = dynamic_cast<TGeometricObject3D*>(object.get())) g->SetColor(Red);
  if (auto* m = dynamic_cast<TObjModel*>(object.get()); m && !data.Data.empty()) m->LoadModel(data.Data);
  return object;
}

std::unique_ptr<TDrawable3D> BuildArrow3D(TSceneHost& ACtl, const TVisual& AVisual) {
  const auto& data = VisualDataAs<TArrowDataR3>(AVisual);
  auto arrow = std::make_unique<TArrow>(&ACtl);
  arrow->SetPosition(data.a);
  // The vector goes in as an offset, not as an end point. With a = (1, 0, 0) and v = (0, 0, 2) the
  // arrow receives (0, 0, 2), whereas the diagram's arrow would compute its tip as a + v.
  arrow->SetVector(data.v);
  arrow->SetColor(Red);
  return arrow;
}

void InstallSceneBuilders3D() {
  SetSceneBuilder(TVisualKind::vkVectorField, &BuildVectorField3D);
  SetSceneBuilder(TVisualKind::vkPixmap, &BuildImageRect);
  SetSceneBuilder(TVisualKind::vkText, &BuildTextRect);
  // Both scatter kinds share one builder, which goes by the data's class and so serves either.
  SetSceneBuilder(TVisualKind::vkXYZPlot, &BuildScatterPlot3D);
  SetSceneBuilder(TVisualKind::vkXYZcsPlot, &BuildScatterPlot3D);
  SetSceneBuilder(TVisualKind::vkSurface, &BuildSurface);
  SetSceneBuilder(TVisualKind::vkSpaceCurve, &BuildSpaceCurve);
  SetSceneBuilder(TVisualKind::vkObject3D, &BuildObject3D);
  SetSceneBuilder(TVisualKind::vkArrow, &BuildArrow3D);
}
