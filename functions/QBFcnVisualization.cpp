// The hand-over of visual payloads to the front end (command 302), the diagram and scene targets (301, 306) and
// MatrixPlot, which paints a matrix without the front end.
#include <cmath>

#include "QBFcnMatrixColouring.h"
#include "QBFcnPixmapArgs.h"
#include "QBFcnVisualization.h"
#include "QBFunctionValues.h"
#include "QBKernelChannel.h"
#include "QBPixmapValues.h"
#include "QBValueFactories.h"
#include "QBReferenceValues.h"

namespace {

intptr_t Param(const void* AAddress) { return reinterpret_cast<intptr_t>(AAddress); }

// Commands 301 and 306: the name (or a mode word) and a slot for the target's reference.
TQBObjectPtr SelectTarget(TExecutionContextRef& AContext, uint32_t ACommand, const String& AName) {
  TQBObjectPtr reference;
  if (!AContext.Perform(static_cast<int32_t>(ACommand), Param(AName.c_str()), Param(&reference), 0, 0))
    Raise(TMsg::VisualizationRequestFailed);
  if (!reference) return std::make_unique<TQuorbexNullObject>();
  return reference;
}

}  // namespace

QB_DEFINE_NODE_CLASS(TQBVisualizationFunction)

TQBObjectPtr HandOverVisual(TExecutionContextRef& AContext, std::unique_ptr<TVisual> AVisual) {
  // The payload goes whatever the outcome: the front end keeps nothing of it.
  const std::unique_ptr<TVisual> visual = std::move(AVisual);
  TQBObjectPtr reference;
  const bool handled = AContext.Perform(pcAddVisual, Param(visual.get()), Param(&reference), 0, 0);
  if (!handled || !reference) Raise(TMsg::VisualizationRequestFailed);
  return reference;
}

void TQBVisualizationFunction::SimpleFunction() {
  if (!FVisual) return;
  Value = HandOverVisual(GetContext(), std::move(FVisual));
}

// diagram([name]) and scene([name]): the current target; "@popup" and "@panel" choose where unnamed visuals go.
class FCN_Diagram : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_Diagram, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    String name;
    ArgCursor().GetStringOpt(name, String()).CheckNoMoreArgs();
    Value = SelectTarget(GetContext(), pcSelectDiagram, name);
  }
};
QB_REGISTER_FUNCTION(FCN_Diagram, FunctionAttribute(u"diagram"), CategoryAttribute(fcVisualization))

class FCN_Scene : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_Scene, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    String name;
    ArgCursor().GetStringOpt(name, String()).CheckNoMoreArgs();
    Value = SelectTarget(GetContext(), pcSelectScene, name);
  }
};
QB_REGISTER_FUNCTION(FCN_Scene, FunctionAttribute(u"scene"), CategoryAttribute(fcVisualization))

// MatrixPlot(A [, colouring [, symmetric [, width [, height]]]]): the second argument's class chooses the colouring:
// a function of t in [0, 1], a list of two or three colours, or one colour (black at 0).
class FCN_MatrixPlot : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_MatrixPlot, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    TRealMatrix a;
    TMatrixColouring colouring;
    TArgCursor next = colouring.Read(ArgCursor().GetRealMatrix(a));
    bool symmetric = false;
    int32_t width = 200;
    next = next.GetBooleanOpt(symmetric, false).GetPositiveInt32Opt(width, 200);
    const long double defaultHeight = std::ceil(static_cast<long double>(width) * a.Rows() / a.Cols());
    int32_t height = 0;
    next.GetPositiveInt32Opt(height, static_cast<int32_t>(std::min<long double>(defaultHeight, INT32_MAX)))
        .CheckNoMoreArgs();
    CheckResultSize(std::max(width, a.Cols()), std::max(height, a.Rows()));
    const uint8_t scaling = symmetric ? 2 : 1;
    const TQBPixmap pixmap = colouring.Paint(a, width, height, scaling, GetContext());
    Value = std::make_unique<TQuorbexPixmap>(pixmap);
  }
};
QB_REGISTER_FUNCTION(FCN_MatrixPlot, FunctionAttribute(u"MatrixPlot"), CategoryAttribute(fcMath, fcPixmaps))
