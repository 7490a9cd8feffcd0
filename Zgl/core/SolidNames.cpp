// The solid registry: an ordered table of names and class records.
#include "SolidNames.h"

#include <utility>
#include <vector>

namespace {

struct TSolidEntry {
  String Name;
  TDrawable3DClass Class;
};

// Constructed on first use, so registrations from other units' start-up find it.
std::vector<TSolidEntry>& Solids() {
  static std::vector<TSolidEntry> table = [] {
    // The built-in solids in registration order, without constructors.
    constexpr std::pair<const char16_t*, const char16_t*> builtIn[] = {
        {u"cube", u"TSolidCube"},
        {u"cylinder", u"TSolidCylinder"},
        {u"cone", u"TSolidCone"},
        {u"tetrahedron", u"TSolidTetrahedron"},
        {u"octahedron", u"TSolidOctahedron"},
        {u"dodecahedron", u"TSolidDodecahedron"},
        {u"icosahedron", u"TSolidIcosahedron"},
        {u"pyramid", u"TSolidPyramid"},
    };
    std::vector<TSolidEntry> t;
    for (const auto& [name, className] : builtIn) t.push_back({name, {className, nullptr}});
    return t;
  }();
  return table;
}

}  // namespace

void RegisterSolidClass(const TDrawable3DClass& AClass, const String& AName) {
  for (TSolidEntry& e : Solids())
    if (e.Name == AName) {
      e.Class = AClass;
      return;
    }
  Solids().push_back({AName, AClass});
}

const TDrawable3DClass* FindSolidClass(const String& AName) {
  for (const TSolidEntry& e : Solids())
    if (e.Name == AName) return &e.Class;
  return nullptr;
}

bool TrySolidClassName(const String& AName, String& AClassName) {
  const TDrawable3DClass* c = FindSolidClass(AName);
  if (!c) return false;
  AClassName = c->Name;
  return true;
}
