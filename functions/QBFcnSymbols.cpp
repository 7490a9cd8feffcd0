// Functions on a variable as such: its record, a copy of its value, deletion and protection.
#include "QBArgCursor.h"
#include "QBFailures.h"
#include "QBFcnMgr.h"
#include "QBMessages.h"
#include "QBStructs.h"
#include "QBStructValues.h"
#include "QBValueFactories.h"

// The one argument names a variable: written as an identifier it stays unevaluated, otherwise its value must be
// the name as a string.
class TSymbolNameFcn : public TQBFunction {
  QB_NODE_CLASS(TSymbolNameFcn, TQBFunction)
 protected:
  // Runs the steps shared by the functions derived from this class: check for one argument, settle
  // the name, then hand it to SymbolFunction, which sets Value.
  void DoExecute() override {
    CheckArgCount(1);
    String name;
    // This test must come before any evaluation. If x holds "y", delete(x) acts on x itself, while
    // delete("y") and delete("a" + "b") act on y and ab.
    if (IsSymbolNode(GetExprChild(0))) {
      name = static_cast<const TQBSymbolExprNode*>(GetExprChild(0))->Symbol;
    } else {
      // When evaluation reports failure, SymbolFunction is not called, so no variable is looked up
      // or changed.
      if (!EvalChildren(0)) return;
      ArgCursor().GetString(name).CheckNoMoreArgs();
    }
    SymbolFunction(name);
  }
  // Receives the settled name, whichever way it was written; an override need not look at the
  // argument again.
  virtual void SymbolFunction(const String& AName) = 0;

  // The innermost variable of that name.
  TQuorbexVariable& Variable(const String& AName) {
    TQuorbexVariable* variable = nullptr;
    // Raise must not return here, because the next line dereferences the pointer that the lookup
    // fills in.
    if (!GetContext().TryGetVariable(AName, variable)) Raise(TMsg::UnknownIdentifier, AName);
    return *variable;
  }
  // The shared result of delete, protect and unprotect: signal code 0 with an empty text.
  static TQBObjectPtr Success() { return CreateSignalObject(0, u""); }
};
QB_DEFINE_NODE_CLASS(TSymbolNameFcn)

class FCN_Variable : public TSymbolNameFcn {
  QB_NODE_CLASS(FCN_Variable, TSymbolNameFcn)
 protected:
  void SymbolFunction(const String& AName) override { Value = Variable(AName).CreateStructure(); }
};
QB_REGISTER_FUNCTION(FCN_Variable, FunctionAttribute(u"variable"), CategoryAttribute(fcSystem))

class FCN_Object : public TSymbolNameFcn {
  QB_NODE_CLASS(FCN_Object, TSymbolNameFcn)
 protected:
  // Asks the context to fill Value directly, without going through Variable(), so an unknown name
  // is handled by GetValue and not by the Raise above.
  void SymbolFunction(const String& AName) override { GetContext().GetValue(AName, Value); }
};
QB_REGISTER_FUNCTION(FCN_Object, FunctionAttribute(u"object"), CategoryAttribute(fcSystem))

class FCN_Metadata : public TSymbolNameFcn {
  QB_NODE_CLASS(FCN_Metadata, TSymbolNameFcn)
 protected:
  void SymbolFunction(const String& AName) override { Value = Variable(AName).CreateMetadataStructure(); }
};
QB_REGISTER_FUNCTION(FCN_Metadata, FunctionAttribute(u"metadata"), CategoryAttribute(fcSystem))

class FCN_Description : public TSymbolNameFcn {
  QB_NODE_CLASS(FCN_Description, TSymbolNameFcn)
 protected:
  void SymbolFunction(const String& AName) override { Value = NewString(Variable(AName).Description()); }
};
QB_REGISTER_FUNCTION(FCN_Description, FunctionAttribute(u"description"), CategoryAttribute(fcSystem))

// The store refuses a protected variable with its own message.
class FCN_Delete : public TSymbolNameFcn {
  QB_NODE_CLASS(FCN_Delete, TSymbolNameFcn)
 protected:
  void SymbolFunction(const String& AName) override {
    // A false result is reported as an unknown identifier, so Success() is reached only after a
    // removal.
    if (!GetContext().TryRemoveVariable(AName)) Raise(TMsg::UnknownIdentifier, AName);
    Value = Success();
  }
};
QB_REGISTER_FUNCTION(FCN_Delete, FunctionAttribute(u"delete"), CategoryAttribute(fcSystem))

class FCN_Protect : public TSymbolNameFcn {
  QB_NODE_CLASS(FCN_Protect, TSymbolNameFcn)
 protected:
  void SymbolFunction(const String& AName) override {
    // Variable() returns a reference, so the flag is set on the record found by the lookup. The
    // earlier state is not checked, so protecting twice also succeeds.
    Variable(AName).SetIsProtected(true);
    Value = Success();
  }
};
QB_REGISTER_FUNCTION(FCN_Protect, FunctionAttribute(u"protect"), CategoryAttribute(fcSystem))

class FCN_Unprotect : public TSymbolNameFcn {
  QB_NODE_CLASS(FCN_Unprotect, TSymbolNameFcn)
 protected:
  void SymbolFunction(const String& AName) override {
    // Clears the flag that protect sets, through the same lookup; an unprotected variable is
    // accepted too.
    Variable(AName).SetIsProtected(false);
    Value = Success();
  }
};
QB_REGISTER_FUNCTION(FCN_Unprotect, FunctionAttribute(u"unprotect"), CategoryAttribute(fcSystem))
