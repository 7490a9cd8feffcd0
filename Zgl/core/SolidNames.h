// The language's names of the built-in solids and the registry of solid classes behind them: one table, filled with
// the built-in names and class names at start-up, so the kernel's 3D-object conversion reads it without the GL
// library; the GL library attaches each class's constructor to it.
#pragma once

#include "Drawable3D.h"
#include "QBString.h"

// The class name of the solid called AName (case-sensitive: "cube" → "TSolidCube"); false for any other name.
bool TrySolidClassName(const String& AName, String& AClassName);

// Registers AClass under AName (case-sensitive). A name already in the table takes the new class record: that is how
// the GL library attaches its constructors to the built-in names.
void RegisterSolidClass(const TDrawable3DClass& AClass, const String& AName);
// The class record registered under AName, or nullptr; its Create is empty until the GL library attached it.
const TDrawable3DClass* FindSolidClass(const String& AName);
