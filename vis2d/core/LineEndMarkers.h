// The line-end marker kinds and their figures in marker coordinates: the line's end at the origin, y along
// the line (negative towards the other end), x across it, already scaled by MarkerScale.
#pragma once

#include <cstdint>

#include "Canvas2D.h"

enum class TLineEndMarker : uint8_t {
  lemNone, lemLineArrow, lemSolidArrow, lemSemiArrow, lemDisk, lemSquare, lemSquare2, lemLine, lemBroken
};

// Every figure's coordinates are multiplied by this once.
constexpr double MarkerScale = 4.75;

// Triangle, semiarrow, disk, square and square 2.
bool IsClosedMarker(TLineEndMarker AKind);
// The kind's figure (empty for none): filled and closed for the closed kinds, hollow and open for the others.
const TPathGeometry& LineEndMarkerGeometry(TLineEndMarker AKind);
