// Expression trees: the expression with its context, the value-holding node, its leaf kinds and subtree helpers.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "QBKernelServices.h"
#include "QBObjStore.h"
#include "QBObjectBase.h"
#include "QBTree.h"

class TQBExprNode;
class TQBExpression;

// Source node → copy, filled by Assign and Clone when given.
using TNodeMapping = std::map<const TQBExprNode*, TQBExprNode*>;
using TQBExprNodeList = std::vector<TQBExprNode*>;
// One row per parameter of a user function: the body's symbol nodes that name it (borrowed).
using TParameterTable = std::vector<TQBExprNodeList>;

enum class TResumeAction : uint8_t { raResume, raAbort };

// An assignment-target path for one use on this thread (a step's v[j], inc(c), v[j] ≔ e): its vector is one the
// thread keeps and gets back emptied when the path ends, so a step builds its path without allocating.
class TLValuePath {
 public:
  TLValuePath();
  ~TLValuePath();
  TLValuePath(const TLValuePath&) = delete;
  TLValuePath& operator=(const TLValuePath&) = delete;

  // Whether the last build gave a path.
  explicit operator bool() const { return FBuilt; }
  TLValueData& operator*() const { return *FData; }
  TLValueData* operator->() const { return FData; }

 private:
  friend class TQBExprNode;
  TLValueData* FData;
  bool FBuilt = false;
};

class TQBExpression : public TTree {
 public:
  // The class must be an expression-node class: "An expression tree can only have expression nodes.".
  explicit TQBExpression(TTreeNodeClass ARootClass);
  // Root = a literal node that takes the value (freed when construction fails).
  explicit TQBExpression(TQBObjectPtr ALiteral);
  // Root = a symbol node.
  explicit TQBExpression(const String& ASymbol);

  // Borrowed; nullptr until the caller sets it.
  TExecutionContextRef* Context = nullptr;

  TQBExprNode* GetRoot() const;
  void Evaluate();
  void Reset();
  // Same context, a deep copy of the root; "Cannot clone a rootless expression." without a root.
  std::unique_ptr<TQBExpression> Clone(TNodeMapping* AMapping = nullptr) const;
  // The root's SubtreeAsString(0), or "(null graph)".
  String ToString() const;

 protected:
  TQBExpression() = default;
  void CreateRoot(TTreeNodeClass ARootClass) override;
  friend class TQBExprNode;
};

class TQBExprNode : public TTreeNode {
  QB_NODE_CLASS(TQBExprNode, TTreeNode)
 public:
  // Node depth limit: a child below this depth raises "Expression is too deep.".
  static constexpr int32_t MaxDepth = 255;

  // The last evaluation's result, owned; nullptr before the first evaluation and after Reset.
  TQBObjectPtr Value;
  int32_t Tag = 0;
  int32_t Depth = 0;
  // Set by a parent that never reads this node's value (a loop's body, a statement before ";"): the node may then
  // leave Value empty instead of making a value nobody reads. Failures, break and continue are still values.
  bool ValueDiscarded = false;
  // Short loops (i138v2): whether a built-in function below this node, a loop's body, is called with a name as an
  // argument (1) or not (0), -1 until a short loop asks; kept with FirstOfUnchangingChildren's answer.
  int8_t CallsOnNames = -1;

  virtual void Evaluate() = 0;
  // Deep copy of ASource's subtree into this node; Value and Tag are not copied.
  virtual void Assign(const TQBExprNode& ASource, TNodeMapping* AMapping = nullptr);
  // Whether the node can be part of an assignment target.
  virtual bool LValuePart() const { return false; }
  // Whether evaluating the subtree can change no variable: literals, symbols and nodes that only read their
  // operands, at most ALevels below this node (deeper subtrees count as changing).
  bool ChangesNoVariable(int32_t ALevels = 2) const;
  // The first child from which on every later child changes no variable (ChangesNoVariable), or 0; kept until
  // the shape of the subtree three levels down changes.
  int32_t FirstOfUnchangingChildren();
  // Which of the first 64 children are literal and which symbol nodes, bit i for child i; kept with
  // FirstOfUnchangingChildren's answer and valid once it was asked.
  uint64_t LiteralChildren() const { return FLiteralChildren; }
  uint64_t SymbolChildren() const { return FSymbolChildren; }
  // Adds this node's step to an assignment-target path, then lets its container child add its own.
  virtual bool BuildLValue(TLValueData& ALValueData) { return false; }
  // The assignment-target path of this node (outermost step first, the variable's name last), or False and no
  // path when the node is no target or building it fails.
  bool BuildLValueData(std::unique_ptr<TLValueData>& ALValueData);
  // The same into a path of the thread's, the form of the steps that build one each time they run.
  bool BuildLValueData(TLValuePath& APath);

  void Clear() override;

  // Each sets the child's depth and raises "Expression is too deep." beyond MaxDepth.
  TQBExprNode* AddChild(TTreeNodeClass AClass);
  // A literal child taking the value; the value is freed when adding fails.
  TQBExprNode* AddChild(TQBObjectPtr ALiteral);
  TQBExprNode* AddChild(const String& ASymbol);

  TQBExpression* GetExpression() const { return static_cast<TQBExpression*>(Tree()); }
  TQBExprNode* GetParent() const { return static_cast<TQBExprNode*>(Parent()); }
  TQBExprNode* GetExprChild(int32_t AIndex) const { return static_cast<TQBExprNode*>(GetChild(AIndex)); }
  TTreeNodeClass ExprNodeClassType() const { return NodeClassType(); }
  // The expression's context; "No context defined." without one.
  TExecutionContextRef& GetContext() const {
    TQBExpression* e = GetExpression();
    if (!e || !e->Context) RaiseNoContext();
    return *e->Context;
  }

  // Evaluates a child; a control-flow value moves up into Value and gives False.
  bool EvalChild(int32_t AIndex);
  // For loop bodies: True after a continue; a continue and a break that ends here become the null value.
  bool EvalChildCtrl(int32_t AIndex);
  // Children from AFrom on, stopping at the first control-flow value (moved up, False).
  bool EvalChildren(int32_t AFrom);
  // Frees the values of the subtree, children first.
  void Reset();
  // A new expression with this context whose root is a deep copy of this node.
  std::unique_ptr<TQBExpression> ExpressionRootedHere() const;

  virtual String ToString() const { return NodeClassType()->ClassName; }
  String SubtreeAsString(int32_t ALevel) const;
  // Symbol nodes listed in row i of the table show as "(i)".
  String SubtreeAsString(const TParameterTable& AParams, int32_t ALevel) const;

  // The thread that started the program, where the kernel evaluates synchronously.
  static bool OnMainThread();
  // Off the main thread: raises EManualAbort on abort, waits while a pause is requested.
  void CheckAbortOrPause() { CheckAbortOrPause(GetContext()); }
  static void CheckAbortOrPause(TExecutionContextRef& AContext);
  TResumeAction DoPause(TKernelEvent* AResumeEvent, TKernelEvent* AAbortEvent) {
    return DoPause(GetContext(), AResumeEvent, AAbortEvent);
  }
  static TResumeAction DoPause(TExecutionContextRef& AContext, TKernelEvent* AResumeEvent, TKernelEvent* AAbortEvent);
  [[noreturn]] static void ManualAbort();

 protected:
  void ValidatePlacement(TTree* ATree, TTreeNode* AParent) override;
  TTreeNode* DoAddChild(TTreeNodeClass AClass) override;
  // True for a node whose own work reads its children's values and makes a new one, changing no variable.
  virtual bool OnlyReadsOperands() const { return false; }
  // Moves a control-flow value of a child into Value.
  bool TakeControlFlow(TQBExprNode* AChild);
  void ChildrenChanged() override;

 private:
  // FirstOfUnchangingChildren's answer; -1 until asked.
  int32_t FUnchangingFrom = -1;
  uint64_t FLiteralChildren = 0, FSymbolChildren = 0;
  [[noreturn]] static void RaiseNoContext();
  void AppendSubtree(String& AOut, const TParameterTable* AParams, int32_t ALevel) const;
  virtual String ParamText(const TParameterTable* AParams) const { return ToString(); }
  friend class TQBExpression;
};

class TQBLiteralExprNode : public TQBExprNode {
  QB_NODE_CLASS(TQBLiteralExprNode, TQBExprNode)
 public:
  static String ClassNodeName(TTreeNodeClass) { return u"literal node"; }
  TQBObjectPtr Literal;
  void Evaluate() override;
  void Assign(const TQBExprNode& ASource, TNodeMapping* AMapping = nullptr) override;
  void Clear() override;
  // ShortLiteralText of the literal's input form.
  String ToString() const override;

 protected:
  bool OnlyReadsOperands() const override { return true; }
};

// A symbol node's binding: a value it owns, or one it reads where another keeps it (a call's argument, kept by
// the call while its body runs). Nothing changes a bound value, so a binding may be lent on without a copy.
class TBoundValue {
 public:
  TBoundValue() = default;
  TBoundValue(const TBoundValue&) = delete;
  TBoundValue& operator=(const TBoundValue&) = delete;
  TBoundValue& operator=(TQBObjectPtr AValue) {
    FOwned = std::move(AValue);
    FValue = FOwned.get();
    return *this;
  }
  // Reads AValue, which must outlive the binding (or the next change of it).
  void Borrow(const TQuorbexObject* AValue) {
    FOwned.reset();
    FValue = AValue;
  }
  void reset() {
    FOwned.reset();
    FValue = nullptr;
  }
  // The owned value handed over (nullptr for a borrowed one); the binding is empty afterwards.
  TQBObjectPtr Release() {
    FValue = nullptr;
    return std::move(FOwned);
  }
  const TQuorbexObject* get() const { return FValue; }
  const TQuorbexObject* operator->() const { return FValue; }
  explicit operator bool() const { return FValue != nullptr; }

 private:
  TQBObjectPtr FOwned;
  const TQuorbexObject* FValue = nullptr;
};

class TQBSymbolExprNode : public TQBExprNode {
  QB_NODE_CLASS(TQBSymbolExprNode, TQBExprNode)
 public:
  static String ClassNodeName(TTreeNodeClass) { return u"symbol node"; }
  String Symbol;
  // A value bound in place of the variable; normally none.
  TBoundValue Preloaded;
  void Evaluate() override;
  void Assign(const TQBExprNode& ASource, TNodeMapping* AMapping = nullptr) override;
  void Clear() override;
  bool LValuePart() const override { return !Preloaded; }
  // The variable's name as the path's root step.
  bool BuildLValue(TLValueData& ALValueData) override;
  String ToString() const override { return Symbol; }
  // The value Evaluate would copy when it is the preloaded value or a variable's, where it is kept; nullptr
  // otherwise (a function name, an unknown name, no context). Nothing is raised.
  const TQuorbexObject* StoredValue();
  // Stores into the variable of that name as the context's SaveVariable does, through the same lookup cache.
  void StoreVariable(TQBObjectPtr AValue);

 protected:
  bool OnlyReadsOperands() const override { return true; }

 private:
  TVariableLookupCache FLookup;

  String ParamText(const TParameterTable* AParams) const override;
};

// A placeholder child whose Value is set from outside before its parent is evaluated.
class TQBArgExprNode : public TQBExprNode {
  QB_NODE_CLASS(TQBArgExprNode, TQBExprNode)
 public:
  static String ClassNodeName(TTreeNodeClass) { return u"argument node"; }
  void Evaluate() override {}
  void Assign(const TQBExprNode& ASource, TNodeMapping* AMapping = nullptr) override;

 protected:
  bool OnlyReadsOperands() const override { return true; }
};

bool IsSymbolNode(const TQBExprNode* ANode);
bool IsListNode(const TQBExprNode* ANode);
// The name x when ANode's first operand is that name and ANode is the whole value of the statement x ≔ f(x, …):
// the statement that may work on x's own value in place; nullptr for any other node.
const TQBSymbolExprNode* SelfAssignedName(const TQBExprNode* ANode);
bool IsSymbolNamed(const TQBExprNode* ANode, const String& AName);
bool IsSymbolNamedOneOf(const TQBExprNode* ANode, const std::vector<String>& ANames);
// Depth first, left to right; a matching node is not descended into.
void FindSymbolNodes(TQBExprNode* ARoot, const String& AName, TQBExprNodeList& AList);
// Each listed node gets a clone of the value as Preloaded; the value is consumed in every case.
void PopulateSymbolNodes(const TQBExprNodeList& AList, TQBObjectPtr AValue);
// At most 64 characters (longer: 64 and "..."), line breaks as single spaces.
String ShortLiteralText(const String& AText);
