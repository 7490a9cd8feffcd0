// The engine's font descriptions as Qt fonts for the font fields, and back.
#pragma once

#include <QFont>

#include "Canvas2D.h"

QFont ToQFont(const TFont& AFont);
// ABase with the name, size and styles of AFont; colour and pixels per inch stay.
TFont WithQFont(const TFont& ABase, const QFont& AFont);
