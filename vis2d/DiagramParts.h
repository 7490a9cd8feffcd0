// What the options window needs of the engine, behind plain types: the engine's headers and the themed controls'
// headers name some of the same things, so no unit can include both.
#pragma once

#include <vector>

#include "QBGuid.h"
#include "QBString.h"

class TDrawable;

struct TDiagramPart {
  String Caption;
  TGUID GUID;
};

struct TDiagramParts {
  // The view, the axes, the grid families and the object list as "View", "Axes", "Grids" and "Objects".
  std::vector<TDiagramPart> Fixed;
  // Every drawable of the object list in list order, by its Name.
  std::vector<TDiagramPart> Objects;
};

// The parts of ADiagram's control; ADiagram must be a diagram root ("Invalid class typecast").
TDiagramParts DiagramParts(TDrawable* ADiagram);
// The drawable registered under the GUID, or nullptr when it was freed.
TDrawable* RegisteredDrawable(const TGUID& AGUID);
// The drawable's settings frame class; empty when it has none.
String FrameClassOf(const TDrawable* ADrawable);
