// Functions as values: a built-in function class, and a user function made of a body and its parameters.
#pragma once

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

class TCustomFunctionObj : public TQuorbexFunctionObject {
  QBO_CLASS(TCustomFunctionObj, TQuorbexFunctionObject)
 public:
  // Takes the body; each row lists the body's symbol nodes of one parameter.
  TCustomFunctionObj(std::unique_ptr<TQBExpression> AExpression, TParameterTable AArguments);
  // A copy of ABody's subtree with the rows filled by FindSymbolNodes for each parameter name, in order.
  static std::unique_ptr<TCustomFunctionObj> FromBody(const TQBExprNode& ABody, const std::vector<String>& AParams);
  // A deep copy sharing nothing with its source; any other source is refused.
  explicit TCustomFunctionObj(const TQuorbexObject& AObject);

  TQBExpression& Expression() const { return *FExpression; }
  const TParameterTable& Arguments() const { return FArguments; }

  TQBObjectPtr Execute(TExecutionContextRef* AContext, TQBExprNode* AArgNode) override;
  TQBObjectPtr Execute(TExecutionContextRef* AContext, std::vector<TQBObjectPtr> AValues) override;
  TQBObjectPtr Execute(TExecutionContextRef* AContext, const std::vector<const TQuorbexObject*>& AValues) override;
  // Equal bodies with equally numbered parameters, whatever the parameter names.
  bool Equals(const TQuorbexObject* Obj) const override;
  // Strict: the body with parameters shown as (i); otherwise "Arguments: " and the names, then the body.
  String ExprAsStr(bool AStrict) const;
  String ToString() const override { return ExprAsStr(false); }

 private:
  std::unique_ptr<TQBExpression> FExpression;
  TParameterTable FArguments;
};
