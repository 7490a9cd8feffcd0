// Showing a value in the front end: display and window, each naming the shown object by its variable or its preview.
#include "QBFcnFamilies.h"
#include "QBKernelChannel.h"

namespace {

// Previews longer than this are cut to CutPreviewLength characters followed by "...".
constexpr size_t MaxPreviewLength = 110;
constexpr size_t CutPreviewLength = 100;

String PreviewName(const TQuorbexObject& AObject) {
  String s = AObject.ToPreviewString();
  if (s.size() > MaxPreviewLength) s = s.substr(0, CutPreviewLength) + u"...";
  return s;
}

}  // namespace

// An object and the name it is shown under. A variable's stored object is passed itself (the front end copies
// what it keeps); any other argument is evaluated.
class TNamedObjFcn : public TQBFunction {
 public:
  using TQBFunction::TQBFunction;

 protected:
  virtual void NamedObjFunction(TQuorbexObject& AObject, const String& AName) = 0;

  void DoExecute() override {
    TQuorbexObject* x;
    if (!ExtractRef(0, x)) return;
    String name;
    if (ChildCount() == 2) {
      TQBExprNode* arg = GetExprChild(1);
      arg->Evaluate();
      if (IsControlFlow(arg->Value.get())) {
        Value = std::move(arg->Value);
        return;
      }
      ArgCursor(1).GetString(name).CheckNoMoreArgs();
    } else if (IsSymbolNode(GetExprChild(0))) {
      name = static_cast<const TQBSymbolExprNode*>(GetExprChild(0))->Symbol;
    } else {
      name = PreviewName(*x);
    }
    NamedObjFunction(*x, name);
    Value = std::make_unique<TQuorbexNullObject>();
  }

  // Sends the object and the name (a zero-terminated text); what the front end answers is not used.
  void SendNamed(TPerformCommand ACommand, TQuorbexObject& AObject, const String& AName) {
    GetContext().Perform(ACommand, reinterpret_cast<intptr_t>(&AObject), reinterpret_cast<intptr_t>(AName.c_str()),
                         0, 0);
  }
};

class FCN_Display : public TNamedObjFcn {
  QB_NODE_CLASS(FCN_Display, TNamedObjFcn)
 protected:
  void NamedObjFunction(TQuorbexObject& AObject, const String& AName) override {
    SendNamed(pcDisplayObject, AObject, AName);
  }
};
QB_REGISTER_FUNCTION(FCN_Display, FunctionAttribute(u"display"), CategoryAttribute(fcSystem), ArgCountAttribute({1, 2}))

class FCN_Window : public TNamedObjFcn {
  QB_NODE_CLASS(FCN_Window, TNamedObjFcn)
 protected:
  void NamedObjFunction(TQuorbexObject& AObject, const String& AName) override {
    SendNamed(pcShowObjectWindow, AObject, AName);
  }
};
QB_REGISTER_FUNCTION(FCN_Window, FunctionAttribute(u"window"), CategoryAttribute(fcSystem), ArgCountAttribute({1, 2}))
