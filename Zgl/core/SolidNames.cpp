// The built-in solids by their language names, in registration order.
#include "SolidNames.h"

namespace {

struct TSolidName {
  const char16_t* Name;
  const char16_t* ClassName;
};

constexpr TSolidName SolidNames[] = {
    {u"cube", u"TSolidCube"},
    {u"cylinder", u"TSolidCylinder"},
    {u"cone", u"TSolidCone"},
    {u"tetrahedron", u"TSolidTetrahedron"},
    {u"octahedron", u"TSolidOctahedron"},
    {u"dodecahedron", u"TSolidDodecahedron"},
    {u"icosahedron", u"TSolidIcosahedron"},
    {u"pyramid", u"TSolidPyramid"},
};

}  // namespace

bool TrySolidClassName(const String& AName, String& AClassName) {
  for (const TSolidName& s : SolidNames)
    if (AName == s.Name) {
      AClassName = s.ClassName;
      return true;
    }
  return false;
}
