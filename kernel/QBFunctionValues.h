// Functions as values: a built-in function class, and a user function made of a body and its parameters.
#pragma once

#include <span>

#include "QBFunctionNode.h"

class TKernelFunctionObj : public TQuorbexFunctionObject {
  QBO_CLASS(TKernelFunctionObj, TQuorbexFunctionObject)
 public:
  explicit TKernelFunctionObj(TQBFunctionClass AFuncClass);
  // From another kernel function value; any other source is refused.
  explicit TKernelFunctionObj(const TQuorbexObject& AObject);
  TQBFunctionClass FuncClass() const { return FFuncClass; }

  TQBObjectPtr Execute(TExecutionContextRef* AContext, TQBExprNode* AArgNode) override;
  TQBObjectPtr Execute(TExecutionContextRef* AContext, std::vector<TQBObjectPtr> AValues) override;
  TQBObjectPtr Execute(TExecutionContextRef* AContext, const std::vector<const TQuorbexObject*>& AValues) override;
  bool Equals(const TQuorbexObject* Obj) const override;
  // The class's display name.
  String ToString() const override;

 private:
  TQBFunctionClass FFuncClass;
  TQBObjectPtr Run(TExecutionContextRef* AContext, std::vector<TQBObjectPtr> AValues, bool AAsLiterals);
};

class TCompiledLoopBody;
class TCompiledListRecursion;

class TCustomFunctionObj : public TQuorbexFunctionObject {
  QBO_CLASS(TCustomFunctionObj, TQuorbexFunctionObject)
 public:
  // The body, its parameter rows and the nodes a call binds. A call holds the body while it runs, so the call
  // outlives a reassignment of the variable that held the function; a call of a body that is already running (a
  // recursion) runs a copy of it.
  struct TBody {
    std::unique_ptr<TQBExpression> Expression;
    TParameterTable Arguments;
    // The symbol nodes a call may bind (the parameters, and names no binding held when the function was made);
    // their bindings are dropped after each call, with the values the nodes kept.
    std::vector<TQBSymbolExprNode*> Bindable;
    bool Running = false;
    // Copies a recursion ran its inner calls in, kept for the next recursion's.
    std::vector<std::shared_ptr<TBody>> Spares;
    // The compiled form of a call from the tree, kept for the next calls while what it was compiled against
    // holds (TCompiledLoopBody::TryCall); a copy of the body starts without one.
    mutable std::shared_ptr<TCompiledLoopBody> CompiledCall;
    // Compiled recursion over lists: the form of a call from the tree of a body that builds lists
    // (TCompiledListRecursion::TryCall), or its refusal; a copy of the body starts without one.
    mutable std::shared_ptr<TCompiledListRecursion> ListRecursion;
  };
  using TBodyRef = std::shared_ptr<TBody>;

  // Takes the body; each row lists the body's symbol nodes of one parameter.
  TCustomFunctionObj(std::unique_ptr<TQBExpression> AExpression, TParameterTable AArguments);
  // A copy of ABody's subtree with the rows filled by FindSymbolNodes for each parameter name, in order.
  static std::unique_ptr<TCustomFunctionObj> FromBody(const TQBExprNode& ABody, const std::vector<String>& AParams);
  // A deep copy sharing nothing with its source; any other source is refused.
  explicit TCustomFunctionObj(const TQuorbexObject& AObject);

  TQBExpression& Expression() const { return *FBody->Expression; }
  const TParameterTable& Arguments() const { return FBody->Arguments; }
  // The body as a call holds it.
  const TBodyRef& Body() const { return FBody; }

  // Calls the body with the values handed over as the parameters' values; one vector or list for several
  // parameters is spread over them. A failure of the body raises ERuntimeException.
  static TQBObjectPtr Call(const TBodyRef& ABody, TExecutionContextRef* AContext, std::span<TQBObjectPtr> AValues);
  // The same where ALent[i], when set, stands for AValues[i]: a value the caller keeps unchanged until the call
  // ends, which the parameter reads where it is kept.
  static TQBObjectPtr Call(const TBodyRef& ABody, TExecutionContextRef* AContext, std::span<TQBObjectPtr> AValues,
                           std::span<const TQuorbexObject* const> ALent);

  TQBObjectPtr Execute(TExecutionContextRef* AContext, TQBExprNode* AArgNode) override;
  TQBObjectPtr Execute(TExecutionContextRef* AContext, std::vector<TQBObjectPtr> AValues) override;
  TQBObjectPtr Execute(TExecutionContextRef* AContext, const std::vector<const TQuorbexObject*>& AValues) override;
  // Equal bodies with equally numbered parameters, whatever the parameter names.
  bool Equals(const TQuorbexObject* Obj) const override;
  // Strict: the body with parameters shown as (i); otherwise "Arguments: " and the names, then the body.
  String ExprAsStr(bool AStrict) const;
  String ToString() const override { return ExprAsStr(false); }

 private:
  TBodyRef FBody;

  // A body sharing nothing with ASource, with no call's bindings in it.
  static TBodyRef CopyBody(const TBody& ASource);
  // The parameters bound to the values, then the body evaluated; no spreading. The parameters read the values
  // where the caller keeps them, so they must outlive the call.
  static TQBObjectPtr Run(const TBodyRef& ABody, TExecutionContextRef* AContext, std::span<TQBObjectPtr> AValues,
                          std::span<const TQuorbexObject* const> ALent = {});
};
