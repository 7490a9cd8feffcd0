// Loop bodies of integer and real arithmetic run on machine numbers, with the results the tree would give.
#pragma once

#include <cstdint>
#include <vector>

#include "QBFunctionNode.h"

class TQuorbexVariable;

// An integer or real number as a compiled body takes it in: no value object, no format code.
struct TLoopNumber {
  // One of the two, as IsReal says; an integer is set without touching the real.
  union {
    int64_t Integer = 0;
    long double Real;
  };
  bool IsReal = false;
  // Set field by field: a whole copy of a number just built would wait for its parts' stores.
  void SetInteger(int64_t N) {
    Integer = N;
    IsReal = false;
  }
  void SetReal(long double X) {
    Real = X;
    IsReal = true;
  }
};

// A finite integer or real of the default format as a loop number; False for any other value.
bool AsLoopNumber(const TQuorbexObject* AValue, TLoopNumber& ANumber);

// A loop body made only of integer and real arithmetic (+ − ⋅ / ^ and negation), assignments to single
// variables, sequences and list nodes, and calls of user functions whose bodies are of the same kind, compiled
// against the variables it reads and assigns, each operation typed by the values they hold when it is compiled.
// Each step runs on machine numbers by the integer and real routines' own rules. A step whose result the
// compiled form cannot give (an integer result falling back to a real, a rational or complex result, an error,
// a result that is not finite, a floating-point fault) is undone and run by the tree; the next step compiles
// again against the values as they are then, a few times before the tree runs the rest of the loop. Between
// steps a waiting abort or pause request ends the run with the variables written back, so that the tree answers
// the request.
class TCompiledLoopBody {
 public:
  // ALoop evaluates ABody once per step with the loop variable's symbol nodes ALoopNodes bound to the step's
  // value; all three outlive this object.
  TCompiledLoopBody(TQBFunction& ALoop, TQBExprNode& ABody, const TQBExprNodeList& ALoopNodes);
  // The body of a while loop (AConditionFirst) or an until loop with its condition, an order relation of two
  // numbers; both outlive this object.
  TCompiledLoopBody(TQBFunction& ALoop, TQBExprNode& ABody, TQBExprNode& ACondition, bool AConditionFirst);
  ~TCompiledLoopBody();
  TCompiledLoopBody(const TCompiledLoopBody&) = delete;
  TCompiledLoopBody& operator=(const TCompiledLoopBody&) = delete;

  // The steps run compiled in this process so far, all threads together.
  static uint64_t StepsRun();

  // Runs steps of a while or until loop, each from its start, for as long as the body and the condition compile
  // and the steps stay within them. True when the condition ended the loop; False leaves the next step to the
  // tree. The first steps of a loop are left to the tree, as the loop may be short.
  bool RunConditional();

  // Runs the steps AIndex .. ALast (AValueAt(k, v) gives step k's loop value, False for one that is no finite
  // integer or real) for as long as the body compiles and the steps stay within it. True when the last step is
  // done; otherwise AIndex is the first step not done, for the tree to run. Short runs are left to the tree.
  template <class TValueAt>
  bool Run(int64_t& AIndex, int64_t ALast, TValueAt AValueAt) {
    TLoopNumber value;
    if (!Worthwhile(AIndex, ALast)) return false;
    if (!AValueAt(AIndex, value)) {
      ++FFallbacks;
      return false;
    }
    if (!Prepare(&value)) return false;
    bool finished = false;
    for (;;) {
      if (RequestWaiting()) break;
      if (!Step(value)) {
        ++FFallbacks;
        break;
      }
      if (AIndex == ALast) {
        finished = true;
        break;
      }
      ++AIndex;
      if (!AValueAt(AIndex, value)) {
        ++FFallbacks;
        break;
      }
    }
    Finish(finished);
    return finished;
  }

 private:
  struct TOp;
  struct TSlot;
  struct TScope;
  TQBFunction& FLoop;
  TQBExprNode& FBody;
  const TQBExprNodeList& FLoopNodes;
  TQBExprNode* FCondition = nullptr;
  bool FConditionFirst = false;
  std::vector<TOp> FOps;
  std::vector<int32_t> FOperands;
  std::vector<TSlot> FSlots;
  // The slots' values by type; a slot indexes the array of its type.
  std::vector<int64_t> FIntegers;
  std::vector<long double> FReals;
  // The places of the assigned slots, and their values before the running step, to undo it.
  std::vector<int32_t> FAssignedIntegers, FAssignedReals;
  std::vector<int64_t> FIntegersBefore;
  std::vector<long double> FRealsBefore;
  int32_t FRoot = -1, FConditionOp = -1, FLoopSlot = -1, FLoopIndex = -1, FFallbacks = 0, FTreeSteps = 0;
  uint64_t FStepCount = 0;
  const std::atomic<uint8_t>* FRequests = nullptr;
  bool FStepsDone = false, FShapeChecked = false, FNotCompilable = false, FFailed = false;
  bool FLoopIsReal = false, FUndo = true, FWorkerMode = false;

  // Whether steps AIndex .. ALast are enough for a run, the body's shape is one that compiles, and it has not
  // failed to compile or fallen back too often.
  bool Worthwhile(int64_t AIndex, int64_t ALast);
  bool ShapeCompiles();
  // Compiled for a first step with this loop value (none for a conditional loop); False leaves the steps to the
  // tree.
  bool Prepare(const TLoopNumber* AFirstValue);
  bool Compile(const TLoopNumber* AFirstValue);
  bool RequestWaiting() const { return FRequests && FRequests->load(std::memory_order_relaxed); }
  // The op computing ANode's value, with the nesting of function nodes it evaluates in AHeight; -1 when the
  // node is outside what compiles.
  int32_t CompileNode(TQBExprNode* ANode, const TScope& AScope, int32_t& AHeight);
  int32_t CompileSymbol(TQBSymbolExprNode* ANode, const TScope& AScope);
  int32_t CompileArithmetic(TTreeNodeClass AClass, int32_t ALeft, int32_t ARight);
  int32_t CompileAssignment(TQBExprNode* ANode, const TScope& AScope, int32_t& AHeight);
  int32_t CompileCall(TQBExprNode* ANode, const TScope& AScope, int32_t& AHeight);
  int32_t CompileCondition(TQBExprNode* ANode, const TScope& AScope, int32_t& AHeight);
  int32_t NewSlot(bool AIsReal, TQuorbexVariable* AVariable);
  int32_t VariableSlot(TQuorbexVariable* AVariable);
  int32_t ReadOp(int32_t ASlot);
  int32_t AddOp(const TOp& AOp);
  bool IsReal(int32_t AOp) const;
  // An op's value; a failed operation sets FFailed.
  int64_t EvalInteger(int32_t AOp);
  long double EvalReal(int32_t AOp);
  void EvalAny(int32_t AOp);
  inline int64_t Integer(int32_t AOp);
  inline long double Real(int32_t AOp);
  void BindArguments(const TOp& ACall);
  bool EvalCondition(int32_t AOp);
  int64_t Fail();
  bool Step(const TLoopNumber& ALoopValue);
  // The body (and condition) once, undone when it fails; AEnded tells whether the condition ended the loop.
  bool RunStep(bool& AEnded);
  // The assigned variables written back; after the last step the loop variable's nodes bound to its value.
  void Finish(bool AFinished);
};
