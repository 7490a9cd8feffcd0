// The base of the plotting and drawing functions: a member builds the payload, the base hands it over.
#pragma once

#include <memory>

#include "QBFunctionNode.h"
#include "QBVisualization.h"

// Sends the payload with command 302 and gives the front end's reference; without one it raises "The front-end
// couldn't handle the visualization request.". The payload is freed on every path.
TQBObjectPtr HandOverVisual(TExecutionContextRef& AContext, std::unique_ptr<TVisual> AVisual);

// A member's SimpleFunction reads its arguments, sets FVisual and then calls this one, which sends the payload with
// command 302 and makes the front end's reference the value; without a reference it raises "The front-end couldn't
// handle the visualization request.". The payload is freed on every path; a member that raises before setting it
// leaves nothing to send.
class TQBVisualizationFunction : public TQBSimpleFunction {
  QB_NODE_CLASS(TQBVisualizationFunction, TQBSimpleFunction)
 protected:
  std::unique_ptr<TVisual> FVisual;
  void SimpleFunction() override;
};
