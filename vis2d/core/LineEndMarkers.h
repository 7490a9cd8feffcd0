// The line-end marker kinds and their figures in marker coordinates: the line's end at the origin, y along
// the line (negative towards the other end), x across it, already scaled by MarkerScale.
#pragma once

#include <cstdint>

#include "Canvas2D.h"
#include "SVGTag.h"

enum class TLineEndMarker : uint8_t {
  lemNone, lemLineArrow, lemSolidArrow, lemSemiArrow, lemDisk, lemSquare, lemSquare2, lemLine, lemBroken
};

// "none", "line arrow", "triangle", "semiarrow", "disk", "square", "square 2", "bar", "broken".
const char16_t* LineEndMarkerName(TLineEndMarker AKind);
// The kind of an exact (case-sensitive) name; false for any other text.
bool TryStrToLineEndMarker(const String& AName, TLineEndMarker& AKind);

// Every figure's coordinates are multiplied by this once.
constexpr double MarkerScale = 4.75;
// √½ and √2 as the figures hold them, in single precision.
constexpr float MarkerSqrtHalf = 0.70710678f;
constexpr float MarkerSqrt2 = 1.41421356f;

// Triangle, semiarrow, disk, square and square 2.
bool IsClosedMarker(TLineEndMarker AKind);
// The kind's figure (empty for none): filled and closed for the closed kinds, hollow and open for the others.
const TPathGeometry& LineEndMarkerGeometry(TLineEndMarker AKind);

// The prepared SVG marker content of a kind, built once per process on an abstract builder: the figure turned to
// point along +x (backwards for the start variant) as a polygon (closed kinds: stroke "none" when filled, fill
// "none" when not), a polyline (open kinds) or a circle of radius 2.375 (the disk); an empty tag for none.
const TTag& LineEndMarkerSvgTemplate(TLineEndMarker AKind, bool AFilled, bool AStart);
