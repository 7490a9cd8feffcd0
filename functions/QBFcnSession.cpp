// The session as a program sees it: names of variables, functions and operators, the last error and the details
// of a failure, the names and categories of a built-in function, output buffers and print, the command history.
#include "QBCommandHistory.h"
#include "QBFcnFamilies.h"
#include "QBFunctionValues.h"
#include "QBKernelChannel.h"
#include "QBLanguageStructs.h"
#include "QBStructs.h"

namespace {

TQBObjectPtr Null() { return std::make_unique<TQuorbexNullObject>(); }
TQBObjectPtr Success() { return TQuorbexSuccessIndication::CreateWithValue(true); }

// A zero-terminated wide text as a command parameter; it lives as long as the string.
intptr_t TextParam(const String& AText) { return reinterpret_cast<intptr_t>(AText.c_str()); }

}  // namespace

class FCN_Variables : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_Variables, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    ArgCursor().CheckNoMoreArgs();
    Value = QBFamilyResults::AsValue(GetContext().GetVariableList());
  }
};
QB_REGISTER_FUNCTION(FCN_Variables, FunctionAttribute(u"variables"), CategoryAttribute(fcSystem))

class FCN_Functions : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_Functions, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    ArgCursor().CheckNoMoreArgs();
    Value = QBFamilyResults::AsValue(GetContext().GetFunctionList());
  }
};
QB_REGISTER_FUNCTION(FCN_Functions, FunctionAttribute(u"functions"), CategoryAttribute(fcSystem))

class FCN_Operators : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_Operators, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    ArgCursor().CheckNoMoreArgs();
    Value = GetContext().GetOperatorList();
  }
};
QB_REGISTER_FUNCTION(FCN_Operators, FunctionAttribute(u"operators"), CategoryAttribute(fcSystem))

// LastError(): a copy of the session's last failure, which then passes this node like any failure; null when none.
class FCN_LastError : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_LastError, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    ArgCursor().CheckNoMoreArgs();
    Value = GetContext().GetLastError();
  }
};
QB_REGISTER_FUNCTION(FCN_LastError, FunctionAttribute(u"LastError"), CategoryAttribute(fcSystem))

// ErrorInfo(e): the argument is evaluated here, not through the child protocol, so its failure stops at this node
// and becomes the structure of its reason and chain; any other value gives null.
class FCN_ErrorInfo : public TQBFunction {
  QB_NODE_CLASS(FCN_ErrorInfo, TQBFunction)
 protected:
  void DoExecute() override {
    TQBExprNode* arg = GetExprChild(0);
    arg->Evaluate();
    if (const auto* f = QBOCast<TQuorbexFailure>(arg->Value.get()))
      Value = NewErrorInfoStruct(f->FailureReason(), f->Source());
    else
      Value = Null();
    arg->Value.reset();
  }
};
QB_REGISTER_FUNCTION(FCN_ErrorInfo, FunctionAttribute(u"ErrorInfo"), CategoryAttribute(fcSystem), ArgCountAttribute(1))

class FCN_LoadDefVars : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_LoadDefVars, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    ArgCursor().CheckNoMoreArgs();
    GetContext().LoadDefVars();
    Value = Success();
  }
};
QB_REGISTER_FUNCTION(FCN_LoadDefVars, FunctionAttribute(u"LoadDefVars"), CategoryAttribute(fcSystem))

// --- a built-in function by value or name -------------------------------------------------------------------

// The one argument names a built-in function: a built-in function value, or a registered name (case-sensitive).
class TKernelFunctionFcn : public TQBSimpleFunction {
 public:
  using TQBSimpleFunction::TQBSimpleFunction;

 protected:
  virtual void KernelFunction(TQBFunctionClass AFuncClass) = 0;

  void SimpleFunction() override {
    TQBFunctionClass cls;
    const TQuorbexObject* first = ArgCursor().ArgValue(0);
    if (first && first->Is<TQuorbexFunctionObject>()) {
      TKernelFunctionObj* f;
      ArgCursor().Get(f).CheckNoMoreArgs();
      cls = f->FuncClass();
    } else {
      String name;
      ArgCursor().GetString(name).CheckNoMoreArgs();
      cls = FindFunctionClass(name);
      if (!cls) Raise(TMsg::UnknownIdentifier, name);
    }
    KernelFunction(cls);
  }
};

class FCN_Function : public TKernelFunctionFcn {
  QB_NODE_CLASS(FCN_Function, TKernelFunctionFcn)
 protected:
  void KernelFunction(TQBFunctionClass AFuncClass) override { Value = std::make_unique<TKernelFunctionObj>(AFuncClass); }
};
QB_REGISTER_FUNCTION(FCN_Function, FunctionAttribute(u"function"), CategoryAttribute(fcSystem))

class FCN_Categories : public TKernelFunctionFcn {
  QB_NODE_CLASS(FCN_Categories, TKernelFunctionFcn)
 protected:
  void KernelFunction(TQBFunctionClass AFuncClass) override {
    const std::vector<TFcnCategory>* categories = FunctionCategories(AFuncClass);
    if (!categories || categories->empty()) {
      Value = Null();
      return;
    }
    std::vector<String> names;
    for (TFcnCategory c : *categories) names.push_back(FcnCategoryName(c));
    Value = QBFamilyResults::AsValue(names);
  }
};
QB_REGISTER_FUNCTION(FCN_Categories, FunctionAttribute(u"categories"), CategoryAttribute(fcSystem))

class FCN_FcnName : public TKernelFunctionFcn {
  QB_NODE_CLASS(FCN_FcnName, TKernelFunctionFcn)
 protected:
  void KernelFunction(TQBFunctionClass AFuncClass) override {
    const std::vector<String>* names = FunctionNames(AFuncClass);
    Value = names && !names->empty() ? TQBObjectPtr(NewString(names->front())) : Null();
  }
};
QB_REGISTER_FUNCTION(FCN_FcnName, FunctionAttribute(u"FcnName"), CategoryAttribute(fcSystem))

class FCN_FcnNames : public TKernelFunctionFcn {
  QB_NODE_CLASS(FCN_FcnNames, TKernelFunctionFcn)
 protected:
  void KernelFunction(TQBFunctionClass AFuncClass) override {
    const std::vector<String>* names = FunctionNames(AFuncClass);
    Value = names && !names->empty() ? QBFamilyResults::AsValue(*names) : Null();
  }
};
QB_REGISTER_FUNCTION(FCN_FcnNames, FunctionAttribute(u"FcnNames"), CategoryAttribute(fcSystem))

// --- output buffers and print -----------------------------------------------------------------------------------

// print(x) writes the plain text to the console; print(b, x) appends it as a line to buffer b and to the front end's
// window of that name. What the front end answers is not looked at.
class FCN_Print : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_Print, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    TExecutionContextRef& ctx = GetContext();
    TQuorbexObject* x;
    if (ChildCount() == 1) {
      ArgCursor().GetObject(x).CheckNoMoreArgs();
      const String text = x->ToString();
      ctx.Perform(pcOutput, 0, TextParam(text), 0, 0);
    } else {
      String buffer;
      ArgCursor().GetString(buffer).GetObject(x).CheckNoMoreArgs();
      const String text = x->ToString();
      ctx.BufferAppend(buffer, text);
      ctx.Perform(pcOutput, TextParam(buffer), TextParam(text), 0, 0);
    }
    Value = Null();
  }
};
QB_REGISTER_FUNCTION(FCN_Print, FunctionAttribute(u"print"), CategoryAttribute(fcSystem), ArgCountAttribute({1, 2}))

class FCN_RemoveBuffer : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_RemoveBuffer, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    String buffer;
    ArgCursor().GetString(buffer).CheckNoMoreArgs();
    GetContext().RemoveBuffer(buffer);
    GetContext().Perform(pcRemoveBuffer, TextParam(buffer), 0, 0, 0);
    Value = Null();
  }
};
QB_REGISTER_FUNCTION(FCN_RemoveBuffer, FunctionAttribute(u"RemoveBuffer"), CategoryAttribute(fcSystem))

class FCN_BufferText : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_BufferText, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    String buffer;
    ArgCursor().GetString(buffer).CheckNoMoreArgs();
    Value = NewString(GetContext().GetBufferText(buffer));
  }
};
QB_REGISTER_FUNCTION(FCN_BufferText, FunctionAttribute(u"BufferText"), CategoryAttribute(fcSystem))

class FCN_Buffers : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_Buffers, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    ArgCursor().CheckNoMoreArgs();
    Value = QBFamilyResults::AsValue(GetContext().GetBuffers());
  }
};
QB_REGISTER_FUNCTION(FCN_Buffers, FunctionAttribute(u"buffers"), CategoryAttribute(fcSystem))

// --- the command history: 1 the oldest item, negative indexes from the newest --------------------------------

class FCN_History : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_History, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    int32_t index;
    ArgCursor().GetInt32(index).CheckNoMoreArgs();
    std::unique_ptr<TCmdHistoryItem> item = GetContext().HistItem(index);
    Value = NewHistoryItemStruct(item->Cmd, std::move(item->Result), item->EvalTime, item->StartTime);
  }
};
QB_REGISTER_FUNCTION(FCN_History, FunctionAttribute(u"history"), CategoryAttribute(fcSystem))

class FCN_Input : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_Input, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    int32_t index;
    ArgCursor().GetInt32(index).CheckNoMoreArgs();
    Value = NewString(GetContext().HistItemNoObj(index)->Cmd);
  }
};
QB_REGISTER_FUNCTION(FCN_Input, FunctionAttribute(u"input"), CategoryAttribute(fcSystem))

class FCN_Inputs : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_Inputs, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    ArgCursor().CheckNoMoreArgs();
    TExecutionContextRef& ctx = GetContext();
    std::vector<String> commands;
    for (int32_t k = 1, n = ctx.HistLength(); k <= n; ++k) commands.push_back(ctx.HistItemNoObj(k)->Cmd);
    Value = QBFamilyResults::AsValue(commands);
  }
};
QB_REGISTER_FUNCTION(FCN_Inputs, FunctionAttribute(u"inputs"), CategoryAttribute(fcSystem))

// output(i), also the prefix §: the stored result of item i, null when the item keeps none.
class FCN_Output : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_Output, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    int32_t index;
    ArgCursor().GetInt32(index).CheckNoMoreArgs();
    std::unique_ptr<TCmdHistoryItem> item = GetContext().HistItem(index);
    Value = item->Result ? std::move(item->Result) : Null();
  }
};
QB_REGISTER_FUNCTION(FCN_Output, FunctionAttribute(u"output"), CategoryAttribute(fcSystem))

class FCN_HistoryLength : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_HistoryLength, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    ArgCursor().CheckNoMoreArgs();
    Value = NewInteger(GetContext().HistLength());
  }
};
QB_REGISTER_FUNCTION(FCN_HistoryLength, FunctionAttribute(u"HistoryLength"), CategoryAttribute(fcSystem))

// ClearHistory() empties the history; ClearHistory(i) frees only the stored result of item i.
class FCN_ClearHistory : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_ClearHistory, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    if (ChildCount() == 0) {
      GetContext().ClearHistory();
    } else {
      int32_t index;
      ArgCursor().GetInt32(index).CheckNoMoreArgs();
      GetContext().ClearHistoryRes(index);
    }
    Value = Success();
  }
};
QB_REGISTER_FUNCTION(FCN_ClearHistory, FunctionAttribute(u"ClearHistory"), CategoryAttribute(fcSystem),
                     ArgCountAttribute({0, 1}))

// SaveHistory(b): whether the items of later commands keep a copy of their result.
class FCN_SaveHistory : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_SaveHistory, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    bool state;
    ArgCursor().GetBoolean(state).CheckNoMoreArgs();
    GetContext().SaveHistory(state);
    Value = Null();
  }
};
QB_REGISTER_FUNCTION(FCN_SaveHistory, FunctionAttribute(u"SaveHistory"), CategoryAttribute(fcSystem))
