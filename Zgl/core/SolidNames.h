// The language's names of the built-in solids and the 3D classes they stand for: one table, read by the kernel's
// 3D-object conversion and by the solid registry.
#pragma once

#include "QBString.h"

// The class name of the solid called AName (case-sensitive: "cube" → "TSolidCube"); false for any other name.
bool TrySolidClassName(const String& AName, String& AClassName);
