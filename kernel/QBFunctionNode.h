// Function nodes: the shared evaluation protocol, the base classes of the function families and the list node.
#pragma once

#include <initializer_list>

#include "QBExpression.h"
#include "QBNumberValues.h"

struct TArgCursor;
enum class TKernelStructType : uint8_t;

class TQBFunction : public TQBExprNode {
  QB_NODE_CLASS(TQBFunction, TQBExprNode)
 public:
  // Recursion depths above this fail with "Too deep recursion.".
  static constexpr int32_t MaxRecursionDepth = 512;

  // Keeps EnterFcn and LeaveFcn balanced whatever leaves the evaluation; a context's direct counter is counted
  // in place. Depth() is the depth with this node counted.
  class TDepthScope {
   public:
    explicit TDepthScope(TExecutionContextRef& AContext) : FContext(AContext), FDirect(AContext.DirectDepth()) {
      if (FDirect) {
        FDepth = FDirect->load(std::memory_order_relaxed) + 1;
        FDirect->store(FDepth, std::memory_order_relaxed);
      } else {
        FContext.EnterFcn();
      }
    }
    ~TDepthScope() {
      if (FDirect)
        FDirect->store(FDirect->load(std::memory_order_relaxed) - 1, std::memory_order_relaxed);
      else
        FContext.LeaveFcn();
    }
    int32_t Depth() const { return FDirect ? FDepth : FContext.RecursionDepth(); }
    TDepthScope(const TDepthScope&) = delete;
    TDepthScope& operator=(const TDepthScope&) = delete;

   private:
    TExecutionContextRef& FContext;
    std::atomic<int32_t>* FDirect;
    int32_t FDepth = 0;
  };
  // Zero when no abort or pause is requested; nullptr for a context without a request word.
  static const std::atomic<uint8_t>* RequestWord(TExecutionContextRef& AContext) {
    return AContext.DirectDepth() ? AContext.DirectRequests() : AContext.Requests();
  }
  // The depth of function nodes now being evaluated.
  static int32_t CurrentDepth(TExecutionContextRef& AContext) {
    const std::atomic<int32_t>* direct = AContext.DirectDepth();
    return direct ? direct->load(std::memory_order_relaxed) : AContext.RecursionDepth();
  }

  // The registered primary name of the class, else its class name.
  static String ClassNodeName(TTreeNodeClass AClass);
  String NodeName() const { return NodeClassType()->NodeName(NodeClassType()); }

  // Runs the body with the abort and pause checks, then (in worker floating-point mode) turns a pending
  // invalid, division-by-zero or overflow flag into its error; every exception becomes a failure value that
  // records the chain of classes it has passed.
  void Evaluate() override;

  // The arity checks (messages in QBArgErrors.h); a registration's ArgCountAttribute runs them before the body.
  void CheckArgCount(int32_t N) const;

  // Argument checks and extraction; the typed forms and the cursor are in QBArgCursor.h.
  TArgCursor ArgCursor(int32_t AStart = 0);
  void CheckMinArgCount(int32_t N) const;
  // A braced list of counts, read where it stands: a node checks it on every evaluation.
  void CheckArgCounts(std::initializer_list<int32_t> ACounts) const;
  // The class test ("is") for AClass, or for a typed structure of a kernel structure type.
  void CheckArg(int32_t AIndex, TQuorbexObjectClass AClass) const;
  void CheckArg(int32_t AIndex, TKernelStructType AType) const;
  template <class T>
  void CheckArg(int32_t AIndex) const;
  // The type error naming the expected class (or kernel structure type) and the argument's value.
  [[noreturn]] void RaiseArgTypeError(int32_t AIndex, TQuorbexObjectClass AClass) const;
  [[noreturn]] void RaiseArgStructTypeError(TKernelStructType AType, int32_t AIndex) const;
  // Whether any argument's value is complex; an argument without a value is not.
  bool HasComplexArg() const;
  // The argument's current value, class-tested, borrowed; nothing is evaluated.
  template <class T>
  void Extract(int32_t AIndex, T*& AValue) const;
  // A variable (or its member or element) is read where it is stored; any other argument is evaluated and its
  // value read. False when the evaluation gave a control-flow value, which is then this node's Value.
  bool ExtractRef(int32_t AIndex, TQuorbexObjectClass AClass, TQuorbexObject*& AValue);
  bool ExtractRef(int32_t AIndex, TQuorbexObject*& AValue);
  template <class T>
  bool ExtractRef(int32_t AIndex, T*& AValue);
  // The stored object of an assignment-target argument, else nullptr and False.
  bool TryGetArgRef(int32_t AIndex, TQuorbexObject*& AValue);
  // The stored object of an assignment target; EIllegalLValue otherwise.
  TQuorbexObject* GetLValueRef(int32_t AIndex);
  TQuorbexObject* GetLValueRef(int32_t AIndex, TQuorbexObjectClass AClass);
  template <class T>
  T* GetLValueRef(int32_t AIndex);
  // Value := a clone of the value at this node's own target path; False without path or value.
  bool EvalAsLValueValue();
  // True (with the number of targets) when this node is the right side of an assignment.
  bool IsInMultiAssignment(int32_t& ACount) const;
  // Raises unless the argument node is a symbol node.
  void CheckSymbol(int32_t AIndex) const;

 protected:
  // The body: reads its children as it needs and leaves its result in Value.
  virtual void DoExecute() = 0;
  // The argument counts the class's registration declares, tested at the call site that AAfterArguments
  // names: before the body, or after the arguments' evaluation in a family that evaluates them first.
  void CheckDeclaredArgCount(bool AAfterArguments) const {
    const TArgCountRule& rule = NodeClassType()->ArgCounts;
    if (rule.Kind != TArgCountRule::acAny && rule.AfterArguments == AAfterArguments) CheckArgCountRule(rule);
  }
  // For a body that only reads its operands: the children evaluated in order as EvalChildren does, except that
  // a literal's value, and a variable's where no later child can change a variable, are read where they are
  // kept instead of copied. AValues gets ChildCount() entries, borrowed until the body ends. False at a
  // control-flow value, which is then this node's Value; an operand without a value raises the type error, as
  // does one that fails the class test of AClasses[i] where AClasses is given (the readers' errors, in order).
  bool ReadOperands(const TQuorbexObject** AValues, const TQuorbexObjectClass* AClasses = nullptr);
  // Evaluate's protocol around ABody; APoll answers a waiting request first.
  template <class TBody>
  void EvaluateWith(bool APoll, TBody&& ABody);

 private:
  // The count test of a declared rule.
  void CheckArgCountRule(const TArgCountRule& ARule) const;
  // Index assertion, then the class test; the value borrowed.
  TQuorbexObject* ExtractChecked(int32_t AIndex, TQuorbexObjectClass AClass) const;
  // The argument's current value, nullptr when it has none.
  TQuorbexObject* ArgValueAt(int32_t AIndex) const { return GetExprChild(AIndex)->Value.get(); }
  friend struct TArgCursor;
};

// All children are evaluated first; a control-flow value among them is the result.
class TQBSimpleFunction : public TQBFunction {
  QB_NODE_CLASS(TQBSimpleFunction, TQBFunction)
 public:
  // The body on the argument values its caller has put in the children's Value, with Evaluate's protocol around
  // it but without the abort and pause check: for a compiled caller, which answers requests itself.
  void EvaluateOnArguments();

 protected:
  void DoExecute() override;
  virtual void SimpleFunction() = 0;
};

// One number: rfcn of a real-valued number, cfcn of a complex one.
class TQBSimpleFunctionNum : public TQBSimpleFunction {
  QB_NODE_CLASS(TQBSimpleFunctionNum, TQBSimpleFunction)
 protected:
  TRealFunction rfcn = nullptr;
  TComplexFunction cfcn = nullptr;
  void SimpleFunction() override;
  // The single number argument, with the arity and type errors of the argument readers.
  const TQuorbexNumber& SingleNumber();
};

// As above, but a real x outside rdom is computed as cfcn(x + 0i).
class TQBSimpleFunctionNumDom : public TQBSimpleFunctionNum {
  QB_NODE_CLASS(TQBSimpleFunctionNumDom, TQBSimpleFunctionNum)
 protected:
  TSimpleDomainDescription rdom;
  void SimpleFunction() override;
};

// One real (an integer, rational, real, or complex number with zero imaginary part).
class TQBSimpleFunctionReal : public TQBSimpleFunction {
  QB_NODE_CLASS(TQBSimpleFunctionReal, TQBSimpleFunction)
 protected:
  TRealFunction rfcn = nullptr;
  void SimpleFunction() override;
};

// Groups the operands of "≔" and the parameters of "↦": its value is the last child's value, moved out.
class TQBListExprNode : public TQBSimpleFunction {
  QB_NODE_CLASS(TQBListExprNode, TQBSimpleFunction)
 public:
  static String ClassNodeName(TTreeNodeClass) { return u"list node"; }

 protected:
  void SimpleFunction() override;
};

// A registered function whose body is not part of the program yet: evaluating it fails as not available.
class TQBUnavailableFunction : public TQBFunction {
  QB_NODE_CLASS(TQBUnavailableFunction, TQBFunction)
 protected:
  void DoExecute() override;
};

// A failure becomes ERuntimeException with its reason and a copy of its chain; otherwise False.
bool RaiseIfFailure(const TQuorbexObject* AValue);

// NodeName for node classes, the class name for other chain entries, "" for none.
String NodeClassName(const TQBFunctionClassInfo* AClass);
std::vector<String> NodeClassNames(const TQBFunctionClassList& AClasses);

// The context of the innermost function node whose body runs on this thread, nullptr outside every body.
inline thread_local TExecutionContextRef* GPollContext = nullptr;

// The per-thread poll slot as the running function node sets it: the outermost body installs one hook that checks
// through GPollContext, and restores the outer hook on the way out; nested bodies of the same context cost one
// comparison.
class TAbortPollHookScope {
 public:
  explicit TAbortPollHookScope(TExecutionContextRef& AContext) : FSaved(GPollContext) {
    if (FSaved != &AContext) Enter(AContext);
  }
  ~TAbortPollHookScope() {
    if (GPollContext != FSaved) Leave();
  }
  TAbortPollHookScope(const TAbortPollHookScope&) = delete;
  TAbortPollHookScope& operator=(const TAbortPollHookScope&) = delete;

 private:
  TExecutionContextRef* FSaved;
  void Enter(TExecutionContextRef& AContext);
  void Leave();
};
