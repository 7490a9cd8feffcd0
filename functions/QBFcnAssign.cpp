// Statements of the language as functions: assignment, raising and catching failures, assertions, piecewise
// choice, leaving the program, clearing the console and starting another program.
#include "QBArgCursor.h"
#include "QBMessages.h"
#include "QBFailures.h"
#include "QBFcnMgr.h"
#include "QBFormat.h"
#include "QBKernelChannel.h"
#include "QBValueFactories.h"

// targets ≔ values: the parser hands over both sides as list nodes.
class FCN_Assign : public TQBFunction {
  QB_NODE_CLASS(FCN_Assign, TQBFunction)
 protected:
  void DoExecute() override {
    TQBExprNode* targets = GetExprChild(0);
    TQBExprNode* values = GetExprChild(1);
    if (!IsListNode(targets) || !IsListNode(values))
      Raise(TMsg::AssignmentNodeWithoutListChildren);
    const int32_t targetCount = targets->ChildCount();
    const int32_t valueCount = values->ChildCount();
    if (valueCount == 1) {
      if (!EvalSingleValue(values)) return;
      const TQuorbexObject* value = values->Value.get();
      const auto* list = QBOCast<TQuorbexAssignmentList>(value);
      // Where nobody reads this node's value, the one value goes to its variable without a copy.
      if (!list && targetCount == 1 && ValueDiscarded) {
        Store(targets->GetExprChild(0), std::move(values->Value));
        return;
      }
      if (list && list->GetElementCount() != targetCount) RaiseCountMismatch(targetCount, list->GetElementCount());
      for (int32_t i = 0; i < targetCount; ++i)
        Store(targets->GetExprChild(i), (list ? list->GetElement(i + 1) : value)->Clone());
      Value = std::move(values->Value);
      return;
    }
    if (targetCount != valueCount) RaiseCountMismatch(targetCount, valueCount);
    // Every value before the first store: a, b ≔ b, a swaps.
    if (!values->EvalChildren(0)) {
      Value = std::move(values->Value);
      return;
    }
    for (int32_t i = 0; i < targetCount; ++i) Store(targets->GetExprChild(i), values->GetExprChild(i)->Value->Clone());
    if (valueCount > 0) Value = std::move(values->GetExprChild(valueCount - 1)->Value);
  }

 private:
  // The list node of one value, evaluated as its own evaluation would do it: the depth counted, its child's value
  // moved up, a failure passing it recorded. Its body only moves a value, so the rest of a node's protocol is
  // left out, unless a request is waiting or the depth is at the limit, where the list node evaluates itself.
  bool EvalSingleValue(TQBExprNode* AValues) {
    TExecutionContextRef& ctx = GetContext();
    if (const std::atomic<uint8_t>* requests = RequestWord(ctx);
        !requests || requests->load(std::memory_order_relaxed) || CurrentDepth(ctx) >= MaxRecursionDepth ||
        AValues->NodeClassType()->ArgCounts.Kind != TArgCountRule::acAny)
      return EvalChild(1);
    {
      TDepthScope depth(ctx);
      TQBExprNode* child = AValues->GetExprChild(0);
      child->Evaluate();
      AValues->Value = std::move(child->Value);
    }
    if (!AValues->Value) AValues->Value = std::make_unique<TQuorbexNullObject>();
    if (auto* f = QBOCast<TQuorbexFailure>(AValues->Value.get())) f->Source().push_back(AValues->NodeClassType());
    return !TakeControlFlow(AValues);
  }
  [[noreturn]] static void RaiseCountMismatch(int32_t ATargets, int32_t AValues) {
    Raise(TMsg::AssignmentCountMismatch, ATargets, AValues);
  }
  void Store(TQBExprNode* ATarget, TQBObjectPtr AValue) {
    // A plain name, the common target, needs no path built: it is the path's only step.
    if (auto* symbol = NodeCast<TQBSymbolExprNode>(ATarget); symbol && symbol->LValuePart()) {
      symbol->StoreVariable(std::move(AValue));
      return;
    }
    TLValuePath path;
    if (!ATarget->BuildLValueData(path)) Raise(TMsg::IllegalLValue);
    GetContext().SaveVariable(*path, std::move(AValue));
  }
};
QB_REGISTER_FUNCTION(FCN_Assign, FunctionAttribute(u"assign"), CategoryAttribute(fcSystem), ArgCountAttribute(2))

// try(a) and try(a, b): the value of a, or (null or) b's when a fails.
class FCN_Try : public TQBFunction {
  QB_NODE_CLASS(FCN_Try, TQBFunction)
 protected:
  void DoExecute() override {
    // Evaluated directly: its failure must not end this node, while a break or continue passes on.
    TQBExprNode* first = GetExprChild(0);
    first->Evaluate();
    if (!IsFailure(first->Value.get())) {
      Value = std::move(first->Value);
      return;
    }
    if (ChildCount() == 2 && EvalChild(1)) Value = std::move(GetExprChild(1)->Value);
  }
};
QB_REGISTER_FUNCTION(FCN_Try, FunctionAttribute(u"try"), CategoryAttribute(fcSystem), ArgCountAttribute({1, 2}))

// error(reason) / fail(reason): a failure value with the plain text of the first argument as its reason.
class FCN_Fail : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_Fail, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    Value = std::make_unique<TQuorbexFailure>(ChildCount() > 0 ? GetExprChild(0)->Value->ToString() : String());
  }
};
QB_REGISTER_FUNCTION(FCN_Fail, FunctionAttribute(u"error", u"fail"), CategoryAttribute(fcSystem))

// assert(b, reason): null when b holds, else a failure with the reason.
class FCN_Assert : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_Assert, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    bool holds = false;
    String reason;
    ArgCursor().GetBoolean(holds).GetStringOpt(reason, String()).CheckNoMoreArgs();
    if (!holds) Value = std::make_unique<TQuorbexFailure>(std::move(reason));
  }
};
QB_REGISTER_FUNCTION(FCN_Assert, FunctionAttribute(u"assert"), CategoryAttribute(fcSystem))

// succeeded(a): whether a's value is no failure; break and continue count as success.
class FCN_Succeeded : public TQBFunction {
  QB_NODE_CLASS(FCN_Succeeded, TQBFunction)
 protected:
  void DoExecute() override {
    TQBExprNode* arg = GetExprChild(0);
    arg->Evaluate();
    Value = NewBoolean(!IsFailure(arg->Value.get()));
  }
};
QB_REGISTER_FUNCTION(FCN_Succeeded, FunctionAttribute(u"succeeded"), CategoryAttribute(fcSystem), ArgCountAttribute(1))

// piecewise(v1, c1, v2, c2, ...): the first value whose condition holds; later pairs are not looked at.
class FCN_Piecewise : public TQBFunction {
  QB_NODE_CLASS(FCN_Piecewise, TQBFunction)
 protected:
  void DoExecute() override {
    if (ChildCount() % 2 != 0) Raise(TMsg::PiecewiseOddArgCount);
    for (int32_t k = 0; k < ChildCount(); k += 2) {
      if (!EvalChild(k + 1)) return;
      bool holds = false;
      ArgCursor(k + 1).GetBoolean(holds);
      if (holds) {
        TQBExprNode* value = GetExprChild(k);
        value->Evaluate();
        Value = std::move(value->Value);
        return;
      }
    }
  }
};
QB_REGISTER_FUNCTION(FCN_Piecewise, FunctionAttribute(u"piecewise"), CategoryAttribute(fcMath))

// exit(): asks the front end to close the main window and leaves every loop and program.
class FCN_Exit : public TQBFunction {
  QB_NODE_CLASS(FCN_Exit, TQBFunction)
 protected:
  void DoExecute() override {
    GetContext().Perform(pcCloseMainWindow, 0, 0, 0, 0);
    Value = NewBreak(TQuorbexBreak::ExitDepth);
  }
};
QB_REGISTER_FUNCTION(FCN_Exit, FunctionAttribute(u"exit"), CategoryAttribute(fcSystem), ArgCountAttribute(0))

// cls() clears the console; cls(name) clears that output buffer first.
class FCN_Cls : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_Cls, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    if (ChildCount() == 0) {
      GetContext().Perform(pcClearConsole, 0, 0, 0, 0);
      return;
    }
    String buffer;
    ArgCursor().GetString(buffer);
    GetContext().ClearBuffer(buffer);
    GetContext().Perform(pcClearConsole, reinterpret_cast<intptr_t>(buffer.c_str()), 0, 0, 0);
  }
};
QB_REGISTER_FUNCTION(FCN_Cls, FunctionAttribute(u"cls"), CategoryAttribute(fcSystem), ArgCountAttribute({0, 1}))

// system(file, params): opens a file, document or program through the front end.
class FCN_System : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_System, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    String file, params;
    ArgCursor().GetString(file).GetStringOpt(params, String()).CheckNoMoreArgs();
    const bool opened = GetContext().Perform(pcShellExecute, reinterpret_cast<intptr_t>(file.c_str()),
                                             reinterpret_cast<intptr_t>(params.c_str()), 0, 0);
    Value = TQuorbexSuccessIndication::CreateWithValue(opened);
  }
};
QB_REGISTER_FUNCTION(FCN_System, FunctionAttribute(u"system"), CategoryAttribute(fcSystem))
