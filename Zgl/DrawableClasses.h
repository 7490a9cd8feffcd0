// The engine's factory by class name: the class record (name and constructor on a view) of every drawable class a
// kernel payload can name, so the front end builds a 3D object from the name the worker sent.
#pragma once

#include "Drawable3D.h"

// True and the class record for a class name ("TSphere", "TSolidCube", "TObjModel", "TAxes", …; exact case).
bool TryFindDrawableClass(const String& AClassName, TDrawable3DClass& AClass);
