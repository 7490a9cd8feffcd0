// The engine's factory by class name.
#include "DrawableClasses.h"

#include "Arrow3D.h"
#include "Axes3D.h"
#include "Curves.h"
#include "ScatterPlots.h"
#include "Solids.h"
#include "Surfaces.h"
#include "TextRects.h"
#include "VectorField3D.h"

// Finds the class record for a class name in two steps: first a fixed table of drawable classes,
// then the registry of solids. AClass is written only when a match is found, so on false the
// caller's value is unchanged.
bool TryFindDrawableClass(const String& AClassName, TDrawable3DClass& AClass) {
  // Built once, on the first call, and searched in order. A class missing here and from the solids
  // below cannot be made by name.
  static const TDrawable3DClass classes[] = {
      DrawableClassOf<TSphere>(u"TSphere"),
      DrawableClassOf<TEllipsoid>(u"TEllipsoid"),
      DrawableClassOf<TCylinder>(u"TCylinder"),
      DrawableClassOf<TCone>(u"TCone"),
      DrawableClassOf<TPlane>(u"TPlane"),
      DrawableClassOf<TDisk>(u"TDisk"),
      DrawableClassOf<TInfinitePlane>(u"TInfinitePlane"),
      DrawableClassOf<TCustomSurface>(u"TCustomSurface"),
      DrawableClassOf<TCustomColoredSurface>(u"TCustomColoredSurface"),
      DrawableClassOf<TCurve3D>(u"TCurve3D"),
      DrawableClassOf<TColoredCurve3D>(u"TColoredCurve3D"),
      DrawableClassOf<TSimpleScatterPlot>(u"TSimpleScatterPlot"),
      DrawableClassOf<TAdvScatterPlot>(u"TAdvScatterPlot"),
      DrawableClassOf<zgl::TVectorField>(u"TVectorField"),
      DrawableClassOf<TImageRect>(u"TImageRect"),
      DrawableClassOf<TTextRect>(u"TTextRect"),
      DrawableClassOf<TObjModel>(u"TObjModel"),
      DrawableClassOf<TArrow>(u"TArrow"),
      DrawableClassOf<zgl::TAxes>(u"TAxes"),
  };
  for (const TDrawable3DClass& c : classes)
    if (AClassName == c.Name) {
      AClass = c;
      return true;
    }
  // The solids by their class names, as the registry holds them.
  RegisterBuiltInSolids();
  // These are registry keys, not class names; the comparison below uses the record's Name, so
  // asking for "cube" does not match unless a record bears that name.
  for (const char16_t* name : {u"cube", u"cylinder", u"cone", u"tetrahedron", u"octahedron", u"dodecahedron",
                               u"icosahedron", u"pyramid"}) {
    const TDrawable3DClass* c = FindSolidClass(name);
    // Keys without a record, and records without a constructor, are passed over.
    if (c && c->Create && AClassName == c->Name) {
      AClass = *c;
      return true;
    }
  }
  return false;
}
