// The 2D drawables that visual payloads aimed at a diagram ask for: one builder per kind a diagram accepts.
#pragma once

#include <memory>
#include <vector>

#include "DoublePoint.h"
#include "QBNumUtils.h"
#include "QBVisualization.h"

class TDiagramHost;
class TDrawable;

// The language's 80-bit reals as the doubles the engine stores: rounded to nearest; a finite value beyond the
// double range raises "Floating point overflow" (the GUI thread masks the hardware fault, so it is checked here).
double RealToDouble(long double AValue);
std::vector<double> RealsToDoubles(const std::vector<long double>& AValues);
std::vector<TPointD> R2ArrayToPoints(const std::vector<TQBR2>& APoints);

// The drawable of the payload's kind on ACtl and its view, registered under a new GUID and in no object list; the
// caller adds it. A kind the diagram does not accept gives nullptr. A failure ("Invalid class typecast", "Floating
// point overflow", …) frees what was built, so the drawable registry ends as it was.
std::unique_ptr<TDrawable> Build2DDrawable(TDiagramHost& ACtl, const TVisual& AVisual);
