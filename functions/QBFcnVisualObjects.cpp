// The functions that act on visual objects the language holds as references: RemoveVisual, AdjustVisual,
// ClearDiagram, ClearScene, VisualObject and VisualObjects. Each sends its command to the front end, which finds the
// object by its GUID.
#include <vector>

#include "QBArray.h"
#include "QBFcnFamilies.h"
#include "QBFunctionValues.h"
#include "QBGuid.h"
#include "QBKernelChannel.h"
#include "QBReferenceValues.h"
#include "QBStructValues.h"
#include "QBStructs.h"
#include "QBValueFactories.h"
#include "QBVisualRec.h"

namespace {

intptr_t Param(const void* AAddress) { return reinterpret_cast<intptr_t>(AAddress); }

void Send(TExecutionContextRef& AContext, uint32_t ACommand, intptr_t AParam1, intptr_t AParam2 = 0) {
  if (!AContext.Perform(static_cast<int32_t>(ACommand), AParam1, AParam2, 0, 0)) Raise(TMsg::VisualizationRequestFailed);
}

// Commands 307 and 308: the name becomes current, the target is cleared and its reference comes back.
TQBObjectPtr ClearTarget(TExecutionContextRef& AContext, uint32_t ACommand, const String& AName) {
  TQBObjectPtr reference;
  Send(AContext, ACommand, Param(AName.c_str()), Param(&reference));
  if (!reference) return std::make_unique<TQuorbexNullObject>();
  return reference;
}

}  // namespace

// RemoveVisual(r): an unknown GUID is no error.
class FCN_RemoveVisual : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_RemoveVisual, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    TGUID guid{};
    ArgCursor().GetReferenceID(guid).CheckNoMoreArgs();
    Send(GetContext(), pcRemoveVisual, Param(&guid));
  }
};
QB_REGISTER_FUNCTION(FCN_RemoveVisual, FunctionAttribute(u"RemoveVisual"), CategoryAttribute(fcVisualization))

// AdjustVisual(r[, settings]): the reference itself is the value, so calls nest; without settings the object's
// settings window opens. A refused command or a failed Configure fails the call.
class FCN_AdjustVisual : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_AdjustVisual, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    std::unique_ptr<TQuorbexReference> reference;
    const TArgCursor next = ArgCursor().Take(reference);
    std::unique_ptr<TQuorbexStructure> settings;
    if (next.HasMoreArgs()) settings = next.GetMemberStruct();
    Send(GetContext(), pcAdjustVisual, Param(&reference->GUID()), Param(settings.get()));
    Value = std::move(reference);
  }
};
QB_REGISTER_FUNCTION(FCN_AdjustVisual, FunctionAttribute(u"AdjustVisual"), CategoryAttribute(fcVisualization))

// ClearDiagram([name]) and ClearScene([name]): the name becomes current (no mode words here).
class FCN_ClearDiagram : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_ClearDiagram, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    String name;
    ArgCursor().GetStringOpt(name, String()).CheckNoMoreArgs();
    Value = ClearTarget(GetContext(), pcClearDiagram, name);
  }
};
QB_REGISTER_FUNCTION(FCN_ClearDiagram, FunctionAttribute(u"ClearDiagram"), CategoryAttribute(fcVisualization))

class FCN_ClearScene : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_ClearScene, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    String name;
    ArgCursor().GetStringOpt(name, String()).CheckNoMoreArgs();
    Value = ClearTarget(GetContext(), pcClearScene, name);
  }
};
QB_REGISTER_FUNCTION(FCN_ClearScene, FunctionAttribute(u"ClearScene"), CategoryAttribute(fcVisualization))

// VisualObject(r): ID, name, type (the class name without its leading T), realm, title and description; null for an
// object that is gone.
class FCN_VisualObject : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_VisualObject, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    TVisualRec rec;
    ArgCursor().GetReferenceID(rec.ID).CheckNoMoreArgs();
    if (!GetContext().Perform(pcGetVisualInfo, Param(&rec), 0, 0, 0)) {
      Value = std::make_unique<TQuorbexNullObject>();
      return;
    }
    if (rec.ClassName.empty()) Raise(TMsg::VisualizationRequestFailed);
    const String type = rec.ClassName[0] == u'T' ? rec.ClassName.substr(1) : rec.ClassName;
    Value = NewVisualObjectStruct(rec.ID, rec.Name, type, rec.Description, rec.Title, rec.Realm);
  }
};
QB_REGISTER_FUNCTION(FCN_VisualObject, FunctionAttribute(u"VisualObject"), CategoryAttribute(fcVisualization))

// VisualObjects(): a reference to every visual object, the diagrams' and scenes' own parts included.
class FCN_VisualObjects : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_VisualObjects, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    ArgCursor().CheckNoMoreArgs();
    std::vector<TGUID> guids;
    Send(GetContext(), pcListVisuals, Param(&guids));
    std::vector<TQBObjectPtr> references;
    references.reserve(guids.size());
    for (const TGUID& g : guids) references.push_back(std::make_unique<TQuorbexReference>(g));
    Value = std::make_unique<TQuorbexArray>(std::move(references));
  }
};
QB_REGISTER_FUNCTION(FCN_VisualObjects, FunctionAttribute(u"VisualObjects"), CategoryAttribute(fcVisualization))
