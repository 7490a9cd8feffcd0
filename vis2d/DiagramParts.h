// What the options window needs of the engine, behind plain types: the engine's headers and the themed controls'
// headers name some of the same things, so no unit can include both.
#pragma once

#include "OptionsWindowFrame.h"

class QWidget;
class TDrawable;
class TDrawableOptionsFrm;

// The parts of ADiagram's control: "View", "Axes", "Grids" and "Objects" (the object list), then every drawable of
// the object list in list order, by its Name. ADiagram must be a diagram root ("Invalid class typecast").
TOptionsParts DiagramParts(TDrawable* ADiagram);
// The drawable registered under the GUID, or nullptr when it was freed.
TVisObj* RegisteredDiagramPart(const TGUID& AGUID);
// A new settings frame of the drawable APart on AOwner, of its frame class; nullptr when it has none.
TDrawableOptionsFrm* NewDiagramPartFrame(TVisObj* APart, QWidget* AOwner);
