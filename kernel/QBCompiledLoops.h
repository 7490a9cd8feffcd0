// Loop bodies of integer and real arithmetic run on machine numbers, with the results the tree would give.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <type_traits>
#include <vector>

#include "QBCompiledArrayValues.h"
#include "QBCompiledComplex.h"
#include "QBFunctionNode.h"
#include "QBFunctionValues.h"

struct TTypedRoutine;

class TLentList;
class TQuorbexArray;
class TQuorbexStructure;
class TQuorbexVariable;
class TQuorbexSet;
class TRealMatrix;
class TRealVector;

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
// variables, strings appended to (s ≔ s + t), entries of real matrices read and assigned (A[i, j]), elements of
// lists and members of structures read and assigned (L[k], L[i][j], p.x, P[k].x), sequences and list nodes, and
// calls of user functions whose bodies are of the same kind, compiled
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
  // The body of a loop that only a break ends (repeat); it outlives this object.
  TCompiledLoopBody(TQBFunction& ALoop, TQBExprNode& ABody);
  // The body of a while loop (AConditionFirst) or an until loop with its condition, an order relation of two
  // numbers; both outlive this object.
  TCompiledLoopBody(TQBFunction& ALoop, TQBExprNode& ABody, TQBExprNode& ACondition, bool AConditionFirst);
  // An expression of two numbers (a comparison of two elements), its symbol nodes AFirstNodes and ASecondNodes
  // reading them; all four outlive this object.
  TCompiledLoopBody(TQBFunction& ANode, TQBExprNode& AExpression, const TQBExprNodeList& AFirstNodes,
                    const TQBExprNodeList& ASecondNodes);
  ~TCompiledLoopBody();
  TCompiledLoopBody(const TCompiledLoopBody&) = delete;
  TCompiledLoopBody& operator=(const TCompiledLoopBody&) = delete;

  // The type of an operation's value: a statement (an if without its other branch, or with branches of two
  // types, an append) has none that anybody may read. Only slots hold strings, containers and structures, read by
  // the appends, the entries and the members alone. A coded integer is an integer that keeps a format of its own
  // (ord's code, a weekday): only the arithmetic, the comparisons and chr take it, as an integer, for they lose
  // the format; stored, it goes to a slot that keeps the format beside the value.
  // Values of generic calls: a value of any type is a generic call's own (kept for its reader) or a variable's,
  // read where the variable keeps it; only generic calls, length, = and ≠ and list assignments read one.
  enum class TType : uint8_t {
    tyInteger, tyReal, tyBoolean, tyVoid, tyString, tyMatrix, tyVector, tyList, tyStructure, tyCode,
    // Exact rationals: a numerator and a denominator, in two integers side by side.
    tyRational,
    // Complex numbers: a number whose kind (integer, real or complex) each step decides, as the tree's would be.
    tyComplex,
    tyValue
  };

  // Each step keeps the body's value for Run's AOnValue.
  void KeepValues() { FKeepValue = true; }
  // Evaluate's value may be a truth too, its Integer 1 or 0: ValueIsTruth tells which it was.
  void KeepTruths() { FKeepTruths = true; }
  // Each step keeps the body's value, which may be a truth or a value the body makes (a literal list, a call's
  // list) as well as a number: KeptValue, called from Run's AOnValue, gives it as the tree's node would hold it.
  void KeepObjects() {
    FKeepValue = true;
    FKeepObjects = true;
  }
  TQBObjectPtr KeptValue();
  bool ValueIsTruth() const { return FRoot >= 0 && FRootIsTruth; }
  // The loop runs over AList's elements, structures: Run's loop values are their addresses in Integer.
  void LoopOverStructures(const TQuorbexArray& AList) { FStructureList = &AList; }
  // The loop runs over a list of texts: RunTexts hands the body each element's text.
  void LoopOverTexts() { FLoopTexts = true; }
  // Run's form for the texts of AList at AIndex .. ALast (from 1); an element that is no plain text leaves its step
  // to the tree.
  bool RunTexts(int64_t& AIndex, int64_t ALast, const TQuorbexArray& AList);
  // The loop runs over a list of lists: RunLists hands the body each element's list, read where it is; a body
  // that changes any list does not compile so.
  void LoopOverLists() { FLoopLists = true; }
  bool RunLists(int64_t& AIndex, int64_t ALast, const TQuorbexArray& AList);

  // A call of a user function (its body ABody) with these argument values, made by the call node ACall on the
  // tree: a recursive function whose body compiles runs compiled, its recursive calls in frames of their own.
  // crDone gives the call's value in AResult; crTree leaves this call to the tree; crNever says the body does not
  // compile, or needs no compiling, for any call of this node.
  enum class TCallResult : uint8_t { crDone, crTree, crNever };
  static TCallResult TryCall(TQBFunction& ACall, const TCustomFunctionObj::TBody& ABody,
                             std::span<const TQBObjectPtr> AArguments, TQBObjectPtr& AResult);

  // While one lives, the thread runs everything on the tree: the tests' reference for what the tree answers.
  class TTreeOnlyScope {
   public:
    TTreeOnlyScope();
    ~TTreeOnlyScope();
    TTreeOnlyScope(const TTreeOnlyScope&) = delete;
    TTreeOnlyScope& operator=(const TTreeOnlyScope&) = delete;

   private:
    bool FSaved;
  };

  // Whether a TTreeOnlyScope lives on this thread.
  static bool TreeOnly();

  // The steps run compiled in this process so far, all threads together.
  static uint64_t StepsRun();
  // Where step counting is built in (debug builds and builds with the benchmarks): the function nodes this
  // thread evaluated on the tree, and those its compiled runs stood in for; 0 and 0 elsewhere.
  static uint64_t TreeNodesRun();
  static uint64_t CompiledNodesRun();

  // The two-number expression's value for these numbers in AValue, a number; False leaves this evaluation to the
  // tree: an expression that does not compile, stores anything or fails for these numbers, numbers of other types
  // than those it was compiled for, or a waiting request, which the tree answers.
  bool Evaluate(const TLoopNumber& AFirst, const TLoopNumber& ASecond, TLoopNumber& AValue,
                TLentList* ALent = nullptr);
  // The evaluations so far counted among the steps run; for the end of a series of Evaluate.
  void Flush() { Finish(false); }

  // Runs steps of a while, until or repeat loop, each from its start, for as long as the body and the condition
  // compile and the steps stay within them. True when the condition (or, without one, a break) ended the loop;
  // False leaves the next step to the tree. The first steps of a loop are left to the tree, as the loop may be
  // short.
  bool RunConditional();

  // Runs the steps AIndex .. ALast (AValueAt(k, v) gives step k's loop value, False for one that is no finite
  // integer or real) for as long as the body compiles and the steps stay within it. True when the last step is
  // done; otherwise AIndex is the first step not done, for the tree to run. Short runs are left to the tree.
  template <class TValueAt>
  bool Run(int64_t& AIndex, int64_t ALast, TValueAt AValueAt) {
    return Run(AIndex, ALast, AValueAt, [](const TLoopNumber&) {});
  }
  // The same for the integers AIndex .. ALast as the loop values, each step's value not wanted (a for loop).
  bool Run(int64_t& AIndex, int64_t ALast);
  // Run from a for loop's first step, before the tree has run any, the body compiled against the values the
  // variables hold before the loop. Where it does not compile against them (a name not made yet, a value of
  // another kind) or its first step is left to the tree, nothing is counted against it: the tree runs that step
  // and the next Run compiles again after it.
  bool RunFromFirst(int64_t& AIndex, int64_t ALast);
  // The same for the numbers of AList at AIndex .. ALast (from 1), each step's value not wanted (a ForEach); an
  // element that is no finite integer or real leaves its step to the tree.
  bool Run(int64_t& AIndex, int64_t ALast, const TQuorbexArray& AList);
  // The same for a body whose value is wanted: AOnValue(v) takes each step's value once the step is done. The
  // body's value must be an integer or a real as well.
  template <class TValueAt, class TOnValue>
  bool Run(int64_t& AIndex, int64_t ALast, TValueAt AValueAt, TOnValue AOnValue) {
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
        if (!FInterrupted) ++FFallbacks;
        break;
      }
      if (FKeepValue) AOnValue(FValue);
      // A break in the step ends the loop there, the loop variable keeping the step's value.
      if (AIndex == ALast || FBroke) {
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
  struct TRoutines;
  struct TSlot;
  struct TScope;
  struct TFrame;
  struct TSavedFrame;
  // The node driving the body; a call's kept form is driven by each call's node in turn.
  TQBFunction* FLoop;
  TQBExprNode& FBody;
  const TQBExprNodeList& FLoopNodes;
  // A two-number expression's second input: its nodes, its first value while compiling, its slot.
  const TQBExprNodeList* FSecondNodes = nullptr;
  const TLoopNumber* FSecondValue = nullptr;
  int32_t FSecondSlot = -1, FSecondIndex = -1;
  bool FSecondIsReal = false, FPrepared = false, FKeepTruths = false, FRootIsTruth = false;
  // Values kept for compute (KeepObjects): the root's own value or its text, taken from it at each step.
  bool FKeepObjects = false, FRootIsObject = false;
  TQBObjectPtr FKeptObject;
  // A step runs a built-in's own body, which may pause.
  bool FMayPause = false;
  // The pauses this thread had come back from when the expression was compiled: after another, the variables it
  // read are read again.
  uint64_t FPausesCompiled = 0;
  TQBExprNode* FCondition = nullptr;
  // The list of structures the loop driving the body runs over, when it does.
  const TQuorbexArray* FStructureList = nullptr;
  bool FConditionFirst = false;
  std::vector<TOp> FOps;
  std::vector<int32_t> FOperands;
  std::vector<TSlot> FSlots;
  // The slots' values by type; a slot indexes the array of its type.
  std::vector<int64_t> FIntegers;
  // The formats of the coded slots' integers, by the integers' places (0, none, for an integer stored plain).
  std::vector<uint64_t> FCodes;
  std::vector<long double> FReals;
  std::vector<String> FStrings;
  // The real matrices whose entries the body reads and writes, in their variables' values; the same for real
  // vectors and plain lists (whose elements are only read).
  std::vector<const TRealMatrix*> FMatrices;
  std::vector<const TRealVector*> FVectors;
  std::vector<const TQuorbexArray*> FLists;
  // The lists the body appends to (their places in FLists, a list once per append), and their lengths before the
  // running step.
  std::vector<int32_t> FAppendedLists;
  std::vector<int32_t> FListLengthsBefore;
  // The lists the body's assignments replace in their variables (their places in FLists); by place, whether the
  // running steps made the list the variable holds, which nobody else holds and an append extends in place.
  std::vector<int32_t> FReplacedLists;
  std::vector<uint8_t> FMadeLists;
  // The lists the running step replaced, with the ones they replaced, to undo it. A list moved from another
  // variable (MovedFrom its place) goes back there, cut to the Length it had. An Index below 0 is the value of
  // another kind a variable held (at -1 - Index in FValueVariables).
  struct TListReplaced {
    int32_t Index = 0;
    TQBObjectPtr Before;
    uint8_t MadeBefore = 0;
    int32_t MovedFrom = -1, Length = 0;
  };
  std::vector<TListReplaced> FListsReplaced;
  // A list whose variable's list moved to the variable at Source (L ≔ M or L ≔ append(M, e) with M replaced
  // before it is read again): its elements are Source's first Length, copied only where the variable is read or
  // the run ends. Nothing is owed to a list that owes itself; the table as the running step began, to undo it.
  struct TOwedList {
    int32_t List = 0, Source = 0, Length = 0;
  };
  std::vector<TOwedList> FOwedLists, FOwedBefore;
  // By place, whether a variable took a list in an exchange this run: its time is taken when the run ends.
  std::vector<uint8_t> FExchanged;
  bool FMoves = false;
  // The lists handed to user functions as arguments (their places in FLists), and those whose elements the body
  // assigns.
  std::vector<int32_t> FArgumentLists, FWrittenLists;
  // The structures handed to user functions as arguments.
  std::vector<const TQuorbexStructure*> FArgumentStructures;
  // The names of the members P[k].x reads and writes, by op (its First), with the position the name had in the
  // last structure: the elements of a list of structures mostly share their members' order.
  struct TMemberName {
    const String* Name;
    int32_t Last = 0;
  };
  std::vector<TMemberName> FMemberNames;
  // A list element (or a member of a list's structure) the running step replaced, to undo it: the value before in
  // Replaced, at Position of List or Structure.
  struct TListWrite {
    TQuorbexArray* List = nullptr;
    int32_t Position = 0;
    TQBObjectPtr Replaced;
    TQuorbexStructure* Structure = nullptr;
    // Two elements swapped (at Position and Swapped, from 1), swapped back.
    int32_t Swapped = 0;
    // The element Replaced taken out at Position, put back; the one put in at Position, taken out.
    bool Removed = false, Inserted = false;
  };
  std::vector<TListWrite> FListWritesBefore;
  // A number the running step rewrote in place (an element, a member, a vector's or matrix's entry), with its number
  // before, to undo it: an integer, or a real's significand and its sign and exponent. One log for all, as a step
  // clears it.
  struct TRenewed {
    enum TKind : uint8_t { rkInteger, rkReal, rkEntry,
                           // lists of truths written in place: a truth's object, its truth before in Bits
                           rkTruth };
    void* Where;  // the number's object, or the entry
    uint64_t Bits;
    uint16_t Exponent;
    TKind Kind;
  };
  // Pushed in the routines that store, cleared at each step: the push inlined, the growth apart.
  struct TRenewLog {
    // Room for Capacity records, of which Count are written: a sieve's step logs hundreds of thousands, and the
    // room beyond Count is never read, so growing it writes nothing there.
    std::unique_ptr<TRenewed[]> Items;
    size_t Count = 0, Capacity = 0;
    [[gnu::always_inline]] void Push(const TRenewed& ARenewed) {
      if (Count == Capacity) Grow();
      Items[Count++] = ARenewed;
    }
    [[gnu::noinline]] void Grow();
    // A log's room is handed to the next log its thread makes (QBCompiledLogRoom.inc): a loop that a loop on the
    // tree runs again compiles anew at each run, and its log would grow from nothing each time.
    TRenewLog() = default;
    TRenewLog(const TRenewLog&) = delete;
    TRenewLog& operator=(const TRenewLog&) = delete;
    ~TRenewLog();
  };
  TRenewLog FRenewedBefore;
  // The places of the assigned slots, and their values before the running step, to undo it.
  std::vector<int32_t> FAssignedIntegers, FAssignedReals, FAssignedStrings;
  std::vector<size_t> FStringLengthsBefore;
  // The texts of the slots extended at their start, and the texts before the running step, to undo it.
  std::vector<int32_t> FPrependedStrings;
  std::vector<String> FPrependedBefore;
  std::vector<int64_t> FIntegersBefore;
  std::vector<int32_t> FAssignedCodes;
  std::vector<uint64_t> FCodesBefore;
  std::vector<long double> FRealsBefore;
  int32_t FRoot = -1, FConditionOp = -1, FLoopSlot = -1, FLoopIndex = -1, FFallbacks = 0, FTreeSteps = 0;
  uint64_t FStepCount = 0;
  // The function nodes of the body a step stands in for, and those the loops inside it stood in for so far.
  uint64_t FStepNodes = 0, FNodeCount = 0;
  const std::atomic<uint8_t>* FRequests = nullptr;
  bool FStepsDone = false, FShapeChecked = false, FNotCompilable = false, FFailed = false;
  // The names the last compiling looked up and found no variable for (a variable the steps so far have not made,
  // its assignment in a branch not taken yet): a loop that did not compile is compiled again once one exists.
  std::vector<const String*> FMissingNames;
  // The variables of the sets the body reads where they are stored (okSetElement).
  std::vector<const TQuorbexVariable*> FSetVariables;
  int32_t FRecompiles = 0;
  bool FLoopIsReal = false, FUndo = true, FWorkerMode = false, FKeepValue = false, FLoopTexts = false;
  // The running step was stopped inside a loop of its own by a request, which the tree then answers: that step
  // does not count as one that could not run compiled.
  bool FInterrupted = false;
  // A break or continue on its way from where it was called to the loop that takes it.
  enum class TSignal : uint8_t { sgNone, sgContinue, sgBreak };
  TSignal FSignal = TSignal::sgNone;
  // The running step ended in a break of the loop driving the body.
  bool FBroke = false;
  // The loops a break leaves, this one included.
  int32_t FBreakLevels = 1;
  // A break's or a continue's signal, with the levels a break leaves.
  void Signal(const TOp& AOp);
  // Clears the signal; True for a break, which ends the loop taking it. A break of more levels stays, one level
  // less, for the loop around.
  bool TakeSignal() {
    const bool broke = FSignal == TSignal::sgBreak;
    if (broke && FBreakLevels > 1) {
      --FBreakLevels;
      return true;
    }
    FSignal = TSignal::sgNone;
    return broke;
  }
  // Whether a break of ALevels loops or a continue at ANode reaches each loop's body through sequences and the
  // branches of ifs alone, which hand it on as the tree's nodes do (the last loop may be the one driving the
  // body); any other node would take it as a value.
  bool SignalReachesLoop(const TQBExprNode* ANode, int32_t ALevels) const;
  // The random reals the running step drew.
  uint64_t FRandomDraws = 0;
  // A branch (of an if, or an and or or) stores: which slots a run stored is then kept per slot.
  bool FBranches = false;
  std::vector<int32_t> FAssignedSlots;
  std::vector<TFrame> FFrames;
  // The calls inlined into the body, by their nodes (none for the call from the tree), with their frames.
  std::vector<std::pair<const TQBExprNode*, int32_t>> FInlineCalls;
  // A call from the tree: the function's body and the argument values, and the slots the arguments go to.
  const TCustomFunctionObj::TBody* FCallBody = nullptr;
  std::span<const TQBObjectPtr> FCallArguments;
  std::vector<int32_t> FArgumentSlots;
  // The functions the body calls by name, with the variables that held them when compiled.
  struct TCallee {
    TQuorbexVariable* Variable;
    std::weak_ptr<TCustomFunctionObj::TBody> Body;
  };
  std::vector<TCallee> FCallees;
  // A call's form kept for the next call: the stores it looked its names up in, whether each slot's variable was
  // protected, whether the form may be kept at all (no structure's member in a slot), whether it is running,
  // and the bodies it calls, held while it runs.
  uint64_t FCompiledGeneration = 0;
  const TObjStoreStack* FCompiledStack = nullptr;
  std::vector<uint8_t> FProtectedSlots;
  bool FReusable = false, FCallRunning = false;
  std::vector<TCustomFunctionObj::TBodyRef> FHeldCallees;
  // The levels the deepest node and the first recursive call lie below the body's root, for the recursion
  // limit's room at each run.
  int32_t FHeight = 0, FCallDepth = 0;
  // The levels the running recursive calls take, and how many the recursion limit leaves them.
  int32_t FLevels = 0, FLevelBudget = 0;
  std::vector<uint8_t> FWritten, FWrittenBefore;
  // The last step's value, when kept.
  TLoopNumber FValue;
  // The types the generic calls of built-in functions gave, by node, kept over the compilings of this loop:
  // only running a call tells its type. tyVoid for a call whose value no slot can hold.
  std::vector<std::pair<const TQBExprNode*, TType>> FCallTypes;
  // Complex numbers: the complex slots' numbers, the assigned ones' places and numbers before the running step,
  // and the complex constants.
  std::vector<TLoopComplex> FComplexes, FComplexesBefore, FComplexConstants;
  std::vector<int32_t> FAssignedComplexes;

  // Whether steps AIndex .. ALast are enough for a run, the body's shape is one that compiles, and it has not
  // failed to compile or fallen back too often.
  bool Worthwhile(int64_t AIndex, int64_t ALast);
  bool ShapeCompiles();
  // Compiled for a first step with this loop value (none for a conditional loop); False leaves the steps to the
  // tree.
  bool Prepare(const TLoopNumber* AFirstValue);
  // The run's context: the request word, the floating-point mode; False when the tree must run it.
  bool PrepareRun();
  // The room the recursion limit leaves from the depth now: False when the body's deepest node is beyond it.
  bool SetLevelBudget();
  // A call's kept form readied for this call's arguments and the variables as they are now; False when what it
  // was compiled against has changed, for it to be compiled again.
  bool Reuse();
  bool BindArgument(size_t AIndex);
  bool ReloadSlot(int32_t ASlot);
  // A call from the tree, compiled or reused, run once.
  TCallResult RunCall(TQBObjectPtr& AResult);
  bool Compile(const TLoopNumber* AFirstValue);
  void TakeStrings();
  bool RequestWaiting() const { return FRequests && FRequests->load(std::memory_order_relaxed); }
  // The op computing ANode's value, with the nesting of function nodes it evaluates in AHeight; -1 when the
  // node is outside what compiles.
  int32_t CompileNode(TQBExprNode* ANode, const TScope& AScope, int32_t& AHeight);
  int32_t CompileSymbol(TQBSymbolExprNode* ANode, const TScope& AScope);
  // The variable of that name; False, the name kept in FMissingNames, when there is none.
  bool Lookup(const TScope& AScope, const String& AName, TQuorbexVariable*& AVariable);
  // Whether one of FMissingNames names a variable now.
  bool MissingNameMade();
  int32_t CompileArithmetic(TTreeNodeClass AClass, int32_t ALeft, int32_t ARight);
  int32_t CompileAssignment(TQBExprNode* ANode, const TScope& AScope, int32_t& AHeight);
  // a, b ≔ e1, e2 of numbers and truths: every value before the first store, as the tree assigns them.
  int32_t CompileMultipleAssignment(TQBExprNode* ATargets, TQBExprNode* AValues, const TScope& AScope,
                                    int32_t& AHeight);
  // AValue's op stored in the slot ASlot of its type.
  int32_t AssignOp(int32_t ASlot, int32_t AValue);
  // The slot made coded, its value's format AFormat.
  void Code(int32_t ASlot, uint64_t AFormat);
  // A coded integer's op taken as an integer by an op that loses its format; any other op as it is.
  int32_t Plain(int32_t AOp);
  // An assignment to a coded slot, which stores the value's format (none for a plain integer) with it.
  int32_t CodedAssignOp(int32_t ASlot, int32_t AValue);
  int32_t CompileCall(TQBExprNode* ANode, const TScope& AScope, int32_t& AHeight);
  int32_t StringSlot(TQuorbexVariable* AVariable);
  int32_t MatrixSlot(TQBSymbolExprNode* ANode, const TScope& AScope, bool AWritten) {
    return ContainerSlot(ANode, AScope, AWritten, TType::tyMatrix);
  }
  // The slot of the container a name holds, of AType; -1 when it holds another value or is no variable.
  int32_t ContainerSlot(TQBSymbolExprNode* ANode, const TScope& AScope, bool AWritten, TType AType);
  // v[k] of a real vector or a list (read), v[k] ≔ e of a real vector.
  int32_t CompileIndexed(TQBExprNode* ANode, const TScope& AScope, int32_t& AHeight);
  int32_t CompileVectorEntryAssignment(TQBExprNode* ANode, const TScope& AScope, int32_t& AHeight);
  long double* VectorEntry(const TOp& AOp);
  void StoreVectorEntry(const TOp& AOp, long double AValue);
  // L[k] ≔ e of a list in a variable, or L[i][j] ≔ e of its row: the element replaced by a number of the default
  // format, as the tree's assignment replaces it.
  void StoreListEntry(const TOp& AOp, const TLoopNumber& AValue);
  template <bool AReal>
  [[gnu::always_inline]] inline void StoreElement(const TOp& AOp, std::conditional_t<AReal, long double, int64_t> AValue);
  // L[i][j] read (AValue nullptr) or assigned AValue, with a list of lists in a variable for L.
  int32_t CompileRowEntry(TQBExprNode* AEntry, TQBExprNode* AValue, const TScope& AScope, int32_t& AHeight);
  // The row L[i] of a row op, a plain list; nullptr when there is none.
  const TQuorbexArray* Row(const TOp& AOp);
  // The element L[i][j] of a row op, in a row that owns its elements; nullptr when there is none. The same for
  // L[k] of a list op.
  TQuorbexObject* RowElement(const TOp& AOp);
  TQuorbexObject* ListElement(const TOp& AOp);
  // The slot of a structure's member, p.x or p.q.x with a variable for p, holding a number or a truth; the
  // member's value is written back with the variables. MissingMember when the structure has no such member.
  static constexpr int32_t MissingMember = -2;
  int32_t MemberSlot(TQBExprNode* ANode, const TScope& AScope, bool AWritten);
  // The op of p.x read; an op that fails the step for a member the structure lacks, which the tree reports.
  int32_t CompileMember(TQBExprNode* ANode, const TScope& AScope, int32_t& AHeight);
  // A structure in a variable, or in the caller's parameter, handed to a user function: its slot, which the
  // function's body reads members of (its parameter is a copy on the tree, which it may not change); -1 else.
  int32_t StructureArgument(TQBSymbolExprNode* ANode, const TScope& AScope);
  // P[k].x read (AValue nullptr) or assigned AValue, with a list of structures in a variable for P.
  int32_t CompileElementMember(TQBExprNode* AMember, TQBExprNode* AValue, const TScope& AScope, int32_t& AHeight);
  // The structure P[k] of such an op, the member's position in it and its value; nullptr when there is none.
  [[gnu::always_inline]] inline TQuorbexStructure* ElementStructure(const TOp& AOp, int32_t& AMember,
                                                                    TQuorbexObject*& AValue);
  bool ElementMember(const TOp& AOp, TLoopNumber& AValue);
  // The structure slot a loop binds the name ANode to at each step; -1 for any other name.
  int32_t BoundStructureSlot(const TQBExprNode* ANode, const TScope& AScope) const;
  // A member read of a bound structure: the place of the structure's address, the position the member had in
  // the last structure bound (the elements of a list mostly share their members' order), its slot and the slot's
  // place, a real's or an integer's, and its name.
  struct TBoundMember {
    int32_t Structure, Last, Index, Slot;
    const String* Name;
    bool Real;
  };
  // Grouped by structure once compiled: those of a ForEach's structure run from its op's Left to its Right, those
  // of the loop driving the body from FLoopMembers to FLoopMembersEnd.
  std::vector<TBoundMember> FBoundMembers;
  int32_t FLoopMembers = 0, FLoopMembersEnd = 0;
  // The slots of the members AFirst .. ALast read of AStructure, filled from it; False when one is missing or of
  // another type, for the tree to run the step.
  [[gnu::always_inline]] inline bool BindMembers(const TQuorbexStructure& AStructure, int32_t AFirst, int32_t ALast);
  // Groups the bound members by structure and hands each loop binding a structure its range.
  void GroupBoundMembers();
  void StoreElementMember(const TOp& AOp, const TLoopNumber& AValue);
  // AValue in place of AElement (a number ABefore, or no number when ABefore is nullptr) at APosition of AList or
  // of AStructure: a number of the same class made anew where it is, any other value replaced.
  [[gnu::always_inline]] inline void ReplaceElement(TQuorbexObject* AElement, const TLoopNumber* ABefore,
                                                    const TLoopNumber& AValue, TQuorbexArray* AList,
                                                    TQuorbexStructure* AStructure, int32_t APosition);
  // Its other case: a new number in the element's place.
  void ReplaceWithNew(const TLoopNumber& AValue, TQuorbexArray* AList, TQuorbexStructure* AStructure,
                      int32_t APosition);
  // Whether an op's evaluation can never fail the step: reads, constants, comparisons and the logic of such, ifs
  // of them and the loops' signals.
  bool NeverFails(int32_t AOp) const;
  // Whether two ops always give the same value with nothing stored in between: reads of one slot, equal
  // constants, and sums, products and integer routines of such.
  bool SameValue(int32_t A, int32_t B) const;
  // Whether the value AValue an element assignment ATarget (L[k] ≔ e or P[k].x ≔ e) stores is r ± e, r read from
  // the same element (the same list, index and member) and e a read or a constant.
  bool UpdatesInPlace(int32_t AValue, const TOp& ATarget) const;
  // Whether an op is numbers read and worked out alone: no call, no store, no routine of a built-in.
  bool ReadsOnly(int32_t AOp) const;
  // Such an assignment (its Update set): the element found once, read, summed and written; AValue its value.
  [[gnu::noinline]] void UpdateElement(const TOp& AOp, TLoopNumber& AValue);
  // Stops the running step for a request, for the tree to run it and answer.
  void Interrupt();
  // for, ForEach, while and until inside the body, run to their end within the step.
  int32_t CompileLoop(TQBExprNode* ANode, const TScope& AScope, int32_t& AHeight);
  // The slot of the vector or list AName holds, with AOp made the read of its entry at an index still to set;
  // -1 for none, AList telling whether the name held a list.
  int32_t EntrySlot(TQBSymbolExprNode* AName, const TScope& AScope, TOp& AOp, bool& AList);
  int32_t CompileContains(TQBExprNode* ANode, const TScope& AScope, int32_t& AHeight);
  bool ContainsNumber(const TOp& AOp);
  int32_t CompileEndEntry(TQBExprNode* ANode, const TScope& AScope, int32_t& AHeight);
  // A loop or fold inside function bodies being compiled binds ASlot: their recursive calls save it.
  void BindLoopSlot(TScope& AScope, int32_t ASlot);
  int32_t CompileIndexedFold(TQBExprNode* ANode, const TScope& AScope, int32_t& AHeight);
  int32_t CompileContainerFold(TQBExprNode* ANode, const TScope& AScope, int32_t& AHeight);
  // sum, product, max and min of a value an operand makes (i138s3).
  int32_t CompileValueFold(TQBExprNode* ANode, const TScope& AScope, int32_t& AHeight);
  // ForEach over the value a call makes (i138s3).
  int32_t CompileForEachOfValue(TQBExprNode* ANode, const TScope& AScope, int32_t& AHeight);
  void RunForEachOfValue(const TOp& AOp);
  // The end of a step of one of them, its body run: whether the loop stops there, by a failure, a break, its last
  // step (ALast) or a request, which interrupts the running step.
  [[gnu::always_inline]] inline bool StepEnds(const TOp& AOp, bool ALast);
  void RunFor(const TOp& AOp);
  // ∑ and ∏ over an index: the range, False when the step fails; the fold by the term's type.
  bool FoldRange(const TOp& AOp, int64_t& AFirst, int64_t& ALast);
  bool TermEnds(const TOp& AOp, bool ALast);
  int64_t IntegerFold(const TOp& AOp);
  long double RealFold(const TOp& AOp);
  // sum, product, max or min of a container in a variable.
  int64_t IntegerContainerFold(const TOp& AOp);
  // The integers' fold (sum, product, max, min: AKind 0 to 3) of elements, as IntegerContainerFold folds a list's.
  int64_t IntegerElementsFold(std::span<const TQBObjectPtr> AElements, int64_t AKind);
  // The same of the decimal digits of |AValue|.
  int64_t DigitsFold(int64_t AValue, int64_t AKind);
  long double RealContainerFold(const TOp& AOp);
  void RunForEach(const TOp& AOp);
  void RunConditionalLoop(const TOp& AOp);
  int32_t CompileRandomReal(TQBExprNode* ANode, const TScope& AScope, int32_t& AHeight);
  int32_t CompileListAppend(TQBExprNode* ANode, const TScope& AScope, int32_t& AHeight);
  // VarSwap(v, i, j) of a list or a real vector in a variable.
  int32_t CompileSwap(TQBExprNode* ANode, const TScope& AScope, int32_t& AHeight);
  // VarRemove(L, k) and VarInsert(L, k, e) of a list in a variable.
  int32_t CompileListEdit(TQBExprNode* ANode, const TScope& AScope, int32_t& AHeight);
  // Their edits, and those of L ≔ remove(M, k), L ≔ insert(M, k, e) and L ≔ rest(M), M the list L or another.
  [[gnu::noinline]] void EditList(const TOp& AOp);
  // L ≔ append(L, e), L ≔ '(e1, …), L ≔ M, L ≔ append(M, e), L ≔ remove(M, k), L ≔ insert(M, k, e) and
  // L ≔ rest(M) with a list in the variable L (AVariable).
  int32_t CompileListAssignment(TQBSymbolExprNode* ATarget, TQBExprNode* AValue, const TScope& AScope,
                                int32_t& AHeight);
  // The list AList in the variable of the list op AOp in place of the one it holds, which is kept to undo the step.
  void ReplaceList(const TOp& AOp, TQBObjectPtr AList);
  // Which L ≔ M and L ≔ append(M, e) may move M's list instead of copying it: M is read by no other op.
  void FindMoves();
  // L ≔ M and L ≔ append(M, e) of such an M: its list moves when this run made it, otherwise it is copied.
  void AssignMovedList(const TOp& AOp);
  // The element an append adds: a number, or a text as the tree's list holds it; nullptr when it fails.
  TQBObjectPtr AppendedElement(int32_t AOperand);
  // L ≔ catenate(L, M, …): the others' elements pushed behind L's (the lead's seventh round).
  void CatenateInPlace(const TOp& AOp);
  // S ≔ union(S, X) of a set S in place: -2 for any other assignment, -1 for one that does not compile.
  int32_t CompileUnionInPlace(TQuorbexVariable* AVariable, TQBExprNode* AValue, const TScope& AScope,
                              int32_t& AHeight);
  void UniteInPlace(const TOp& AOp);
  // The sets united in place this step and their sizes before, for a step that fails after.
  std::vector<std::pair<TQuorbexSet*, int32_t>> FUnitedBefore;
  // A copy of the list at AIndex as its variable shows it, owed or not.
  TQBObjectPtr ListCopy(int32_t AIndex) const;
  // The owed list at AOwed given its copy (within a step, or as the run ends), and every list owed by the one at
  // AIndex before that one leaves its variable.
  void PayOwed(size_t AOwed, bool AInStep);
  void PayOwedBy(int32_t AIndex);
  TQuorbexVariable* ListVariable(int32_t AIndex) const;
  // Room for one more record of a replaced list, made before anything the record undoes is changed.
  void ReserveListRecord();
  // The room a list made anew in place of the one at AIndex is given: a little more than that one's length.
  int32_t RoomFor(int32_t AIndex) const;
  // L ≔ compute(e, k, a, b): the list made, then put in place of L's.
  void ComputeList(const TOp& AOp);
  // ElementOf(k, S) and NotElementOf(k, S) of an integer and a set in a variable.
  int32_t CompileSetElement(TQBExprNode* ANode, const TScope& AScope, int32_t& AHeight);
  bool SetElement(const TOp& AOp);
  // s[k] = "c" and s[k] ≠ "c" of a string variable.
  int32_t CompileCharacterComparison(TQBExprNode* ANode, const TScope& AScope, int32_t& AHeight);
  // inc and dec of an integer variable.
  int32_t CompileCounter(TQBExprNode* ANode, const TScope& AScope, int32_t& AHeight);
  // A rounding function of the quotient of two integers, which the tree takes as the real of the rational.
  int32_t CompileRoundedQuotient(const TTypedRoutine& ARoutine, TQBExprNode* AQuotient, const TScope& AScope,
                                 int32_t& AHeight);
  bool CompileEntryIndices(TQBExprNode* ANode, const TScope& AScope, bool AWritten, TOp& AOp, int32_t& AHeight);
  int32_t CompileEntry(TQBExprNode* ANode, const TScope& AScope, int32_t& AHeight);
  int32_t CompileEntryAssignment(TQBExprNode* ANode, const TScope& AScope, int32_t& AHeight);
  long double* Entry(const TOp& AOp);
  void StoreEntry(const TOp& AOp, long double AValue);
  [[gnu::always_inline]] static inline void WriteEntry(long double* AEntry, long double AValue, bool AUndo,
                                                       TRenewLog& ALog);
  int32_t CompileAppend(TQuorbexVariable* AVariable, TQBExprNode* ATail, const TScope& AScope);
  // ACallNode, the call's node, tells a recursive call's depth in the body.
  int32_t CompileFunctionCall(const TCustomFunctionObj::TBody& AFunction, const std::vector<int32_t>& AArguments,
                              const TScope& AScope, int32_t& AHeight, const TQBExprNode* ACallNode = nullptr);
  // Mutual recursion (i138s3): the levels of the frames around a body inlined at ACallNode into AInner, and a
  // recursive call's levels from the root of the frame at AFrameAt of AScope (0 when not known).
  static void InlinedFrameLevels(const TScope& AScope, const TQBExprNode* ACallNode, TScope& AInner);
  static int32_t RecursiveCallLevels(const TScope& AScope, size_t AFrameAt, const TQBExprNode* ACallNode);
  [[gnu::always_inline]] inline bool EnterFrame(const TOp& ACall, TSavedFrame& ASaved);
  [[gnu::always_inline]] inline void LeaveFrame(const TOp& ACall, const TSavedFrame& ASaved);
  int32_t CompileCondition(TQBExprNode* ANode, const TScope& AScope, int32_t& AHeight);
  int32_t NewSlot(TType AType, TQuorbexVariable* AVariable);
  int32_t ConstantOp(const TQuorbexObject* AValue);
  int32_t CompileIf(TQBExprNode* ANode, const TScope& AScope, int32_t& AHeight);
  int32_t CompileRoutine(const TTypedRoutine& ARoutine, const int32_t* AOperands, int32_t ACount);
  // A built-in function with no typed routine for these operands, called through its own body on their values.
  int32_t CompileGenericCall(TQBExprNode* ANode, const TScope& AScope, int32_t& AHeight);
  int32_t GenericCallOp(TQBExprNode* ANode, const int32_t* AOperands, int32_t ACount);
  // A string operand of such a call: a literal, a captured value or a variable holding a string, read through a
  // string slot; -1 for any other node.
  int32_t StringOperand(TQBExprNode* ANode, const TScope& AScope);
  // Whether ANode is a name of the loop's variable holding the element's text.
  bool IsLoopText(const TQBExprNode* ANode, const TScope& AScope) const;
  // s[k] of a string in a variable or a literal, one unit as a text.
  int32_t CompileCharAt(TQBExprNode* ANode, const TScope& AScope, int32_t& AHeight);
  // L[j][k] of a list of texts: the unit k of the element j's text.
  int32_t CompileElementCharAt(TQBExprNode* ANode, const TScope& AScope, int32_t& AHeight);
  // The unit AIndex of the text op AText (ATextHeight its levels), for both.
  int32_t CharAtOp(int32_t AText, int32_t ATextHeight, TQBExprNode* AIndex, const TScope& AScope, int32_t& AHeight);
  // part(s, range(a, b)) of a text (i138q).
  int32_t CompileSubstring(TQBExprNode* ANode, const TScope& AScope, int32_t& AHeight);
  // A string op's text: its slot's, or the one it made at its Index; an empty one when it failed.
  const String& EvalString(int32_t AOp);
  // The call's value, a number or a boolean (its Integer 0 or 1) of the op's type; any other value fails the step.
  // Its operands are numbers, truths and strings.
  void CallBuiltin(const TOp& AOp, TLoopNumber& AValue);
  // L ≔ f(…) of such a call making a list: the list in place of L's.
  void ListFromBuiltin(const TOp& AOp);
  // The operands' values where the call's body reads them; False when one failed. A value lent where its
  // variable keeps it is given back by ALending when the call is over.
  struct TLending;
  bool PassArguments(const TOp& AOp, TLending& ALending);
  // AOp, a generic call whose type is still a guess retyped as a truth: for the places that read one.
  int32_t WantBoolean(int32_t AOp);
  // The same for a text.
  int32_t WantString(int32_t AOp);
  // r ≔ e, r ≔ r + e or r ≔ e + r (the op's kind AKind) of a text e, with a string in the variable r.
  // Whether a literal list '(…) has a text among its elements: a text literal or a name holding a text.
  bool HoldsTexts(const TQBExprNode* AList, const TScope& AScope) const;
  int32_t CompileStringAssignment(TQuorbexVariable* AVariable, TQBExprNode* AText, uint8_t AKind,
                                  const TScope& AScope, int32_t& AHeight);
  long double CheckedReal(long double AResult);
  bool AssignsSince(size_t AOpsBefore) const;
  TType Type(int32_t AOp) const;
  int32_t VariableSlot(TQuorbexVariable* AVariable);
  int32_t ReadOp(int32_t ASlot);
  int32_t AddOp(const TOp& AOp);
  // Each op's routines, chosen by its kind and its operands' types once the body is compiled; the place of an op,
  // and where the value of a read or a constant op is kept (nullptr for any other op).
  void ChooseRoutines();
  int32_t IndexOf(const TOp& AOp) const;
  const void* ValueAt(int32_t AOp) const;
  bool IsReal(int32_t AOp) const;
  // An op's value; a failed operation sets FFailed.
  int64_t EvalInteger(int32_t AOp);
  long double EvalReal(int32_t AOp);
  // The kinds the routines above leave to these.
  [[gnu::noinline]] int64_t EvalIntegerRest(int32_t AOp);
  [[gnu::noinline]] long double EvalRealRest(int32_t AOp);
  [[gnu::noinline]] bool EvalBooleanRest(int32_t AOp);
  // An op as a statement, its value not taken: by its routine, or by its kind's case.
  [[gnu::always_inline]] inline void Statement(int32_t AOp);
  // A loop's body as a statement: a sequence's statements run in the loop itself.
  [[gnu::always_inline]] inline void Body(int32_t AOp);
  // An element op's index (its Right), read where it is kept when it is a read or a constant, or one of those ± a
  // constant.
  [[gnu::always_inline]] inline int64_t Index(const TOp& AOp);
  void EvalAny(int32_t AOp);
  // A sequence's statements, until one signals.
  [[gnu::noinline]] void EvalSequence(const TOp& AOp);
  [[gnu::always_inline]] inline int64_t Integer(int32_t AOp);
  [[gnu::always_inline]] inline long double Real(int32_t AOp);
  // A read's or a constant's value as a real; an op of two of them (Leaves), by a routine that calls none.
  [[gnu::always_inline]] inline long double LeafReal(const TOp& AOp) const;
  // A recursive call of an integer result.
  [[gnu::noinline]] int64_t IntegerCall(const TOp& AOp);
  // Its body, inlined where a real is accumulated.
  [[gnu::always_inline]] inline long double LeavesReal(const TOp& AOp);
  // An element of a list or of a list's row (okListEntry, okRowEntry) of an integer or a real op.
  [[gnu::noinline]] int64_t IntegerElement(const TOp& AOp);
  [[gnu::noinline]] long double RealElement(const TOp& AOp);
  [[gnu::always_inline]] inline bool Boolean(int32_t AOp);
  bool EvalBoolean(int32_t AOp);
  void EvalVoid(int32_t AOp);
  // Its statements appending a text made by the body or assigning one, and appending to a list: kept apart, so
  // that the statements of every step need no more of the processor's registers than they use.
  [[gnu::noinline]] void EvalAppend(const TOp& AOp);
  [[gnu::noinline]] void AppendToList(const TOp& AOp);
  inline void Number(int32_t AOp, TLoopNumber& AValue);
  bool Compare(const TOp& AOp);
  void BindArguments(const TOp& ACall);
  int64_t Fail();
  bool Step(const TLoopNumber& ALoopValue);
  // The body (and condition) once, undone when it fails; AEnded tells whether the condition ended the loop.
  bool RunStep(bool& AEnded);
  // The steps after AIndex's up to ALast, AIndex's value already in the loop variable's slot: ANext(k) puts step
  // k's there, False leaving it to the tree. The loop every for and ForEach driver runs.
  template <class TNext>
  bool RunSteps(int64_t& AIndex, int64_t ALast, TNext ANext);
  // The same for a two-number expression, which stores nothing.
  bool RunExpression();
  // The assigned variables written back; after the last step the loop variable's nodes bound to its value.
  void Finish(bool AFinished);

  // Exact rationals (QBCompiledRationals.inc): a rational slot's numerator and denominator in two integers side
  // by side, the denominator 0 for a value the tree holds as an integer.
  struct TRationalValue {
    int64_t Numerator = 0, Denominator = 0;
  };
  // CompileRationalNode's answer when it leaves the node to the usual compiling, its operands made reals or not
  // rationals at all.
  static constexpr int32_t GoOnCompiling = -3;
  // The slot of a variable holding a rational of the default format; -1 for any other value.
  int32_t RationalSlot(TQuorbexVariable* AVariable);
  // An integer op retyped as a rational where a rational is read: a quotient of integers, and the sums,
  // differences, products and negations of such; any other op as it is.
  int32_t WantRational(int32_t AOp);
  // An integer op whose value the tree may hold as a rational: a quotient of integers, or an integer to a power
  // that is not a constant of at least 0.
  bool MayBeRational(int32_t AOp) const;
  // WantRational of such an op alone.
  int32_t WantQuotient(int32_t AOp);
  // A rational op's real as the tree converts it; any other op as it is.
  int32_t RealOfRational(int32_t AOp);
  // Whether a rational op reads integer constants alone.
  bool RationalOfConstants(int32_t AOp) const;
  int32_t CompileRationalArithmetic(TTreeNodeClass AClass, int32_t ALeft, int32_t ARight);
  // A node with a rational among its operands: its op, -1, or GoOnCompiling.
  int32_t CompileRationalNode(TTreeNodeClass AClass, const TTypedRoutine* ARoutine, int32_t* AOperands,
                              int32_t ACount);
  // r ≔ e with a rational slot for r or a rational e; AFresh: the slot was made for this assignment.
  int32_t RationalAssignOp(int32_t ASlot, int32_t AValue, bool AFresh);
  void ChooseRationalRoutines(TOp& AOp);
  TRationalValue EvalRational(int32_t AOp);
  static void RationalStatement(TCompiledLoopBody& ABody, const TOp& AOp);
  static long double RationalReal(TCompiledLoopBody& ABody, const TOp& AOp);
  // The value of the rational slot at AIndex as the tree holds it.
  TQBObjectPtr RationalObject(int32_t AIndex) const;
  // Complex numbers (QBCompiledComplex): the slot of a variable holding a complex number; a complex constant;
  // the arithmetic (+ − ⋅ / of two numbers, one of them complex, a power by an integer constant from 2 to 12,
  // negation) and abs of a complex operand; a comparison of two numbers, one complex; an assignment to a complex
  // slot of any number, which the slot takes with its kind.
  int32_t ComplexSlot(TQuorbexVariable* AVariable);
  int32_t ComplexConstantOp(const TQuorbexObject* AValue);
  int32_t CompileComplexArithmetic(TTreeNodeClass AClass, int32_t ALeft, int32_t ARight);
  int32_t CompileComplexAbsolute(int32_t AOperand);
  int32_t CompileComplexComparison(TTreeNodeClass AClass, int32_t ALeft, int32_t ARight);
  int32_t ComplexAssignOp(int32_t ASlot, int32_t AValue);
  // Whether every op taking a complex op's value is one of those, a sequence or an if: any other would read it
  // as a number of its own type.
  bool ComplexValuesKept() const;
  void ChooseComplexRoutine(TOp& AOp);
  void EvalComplex(int32_t AOp, TLoopComplex& AResult);
  // An op of a number type as a complex slot's number: where it is kept, or made in AScratch.
  const TLoopComplex& ComplexOperand(int32_t AOp, TLoopComplex& AScratch);
  static bool ComplexComparisonRun(TCompiledLoopBody& ABody, const TOp& AOp);
  static void ComplexStatementRun(TCompiledLoopBody& ABody, const TOp& AOp);
  // An assignment's number stored in its slot; one of another type than an integer's or a real's slot holds fails.
  void StoreComplex(const TOp& AOp, const TLoopComplex& AValue);
  // Values of generic calls.
  // A variable holding a list, a set, a real vector or matrix or a structure, for a generic call's operand: the
  // op reading its value where the variable keeps it; -1 for any other node or value.
  int32_t ValueOperand(TQBExprNode* ANode, const TScope& AScope);
  // The value of an op of that type: a generic call's, which its reader may take over, or a variable's; nullptr
  // when the step failed. Kept apart from the numbers' routines that call it.
  [[gnu::noinline]] const TQuorbexObject* EvalValue(int32_t AOp);
  // A generic call whose type is still a guess of a value retyped as a number, for the places that read one.
  int32_t WantNumber(int32_t AOp);
  // The generic calls' values, by their ops' Index; the variables read whole (okValueRead of Count 1) and
  // assigned (okValueAssign).
  std::vector<TQBObjectPtr> FValues;
  std::vector<TQuorbexVariable*> FValueVariables;
  // S ≔ f(…) of a variable holding a set, a real vector or matrix or a structure and a generic call.
  int32_t CompileValueAssignment(TQuorbexVariable* AVariable, TQBExprNode* AValue, const TScope& AScope,
                                 int32_t& AHeight);
  void AssignValue(const TOp& AOp);
  std::vector<TQuorbexVariable*> FAssignedValueVariables;
  // Vectors and matrices as values.
  // A name of a variable holding a real vector or matrix: ValueOperand's read of it; -1 for any other node.
  int32_t ArrayValueOperand(TQBExprNode* ANode, const TScope& AScope);
  // Whether the op gives a value that is no number for arithmetic to take: a vector or matrix read whole, or a
  // generic call that gave such a value, or arithmetic on one, whose value is taken to be one until it runs.
  bool IsArrayValue(int32_t AOp) const;
  // The value of an arithmetic node on the arguments its children hold, made directly for the commonest vector
  // and matrix operands (QBCompiledArrayValues.cpp); nullptr leaves it to the node's own body.
  TQBObjectPtr DirectArithmetic(const TOp& AOp, TQBSimpleFunction& ANode);
  // Vectors updated whole (i138p): the small real vectors let go of, written again by the next results.
  TVectorSpares FVectorSpares;
  // Lists made by calls and literals (i138t2, QBCompiledListValues.inc).
  // A user function's call (or a generic call) whose value L ≔ e puts in a list slot: its op, retyped as a value;
  // -1 for any other node.
  int32_t ListValueOp(TQBExprNode* AValue, const TScope& AScope, int32_t& AHeight);
  // A call not yet run taken to give a value: a generic call, or a user function's call whose body's value is one
  // (not a recursive one); the same op. WantList does so only for a literal list '(…) or such a call of one.
  int32_t WantValue(int32_t AOp);
  int32_t WantList(int32_t AOp);
  // A generic call not run yet, its type a guess, taken to give a value of any type: retyped, with a place of its
  // own for the value; False, nothing changed, for any other op.
  bool GuessValue(int32_t AOp);
  // The generic call whose own value a value op gives (itself, or the one a user function's body ends in); -1
  // when the value is a variable's, read where it is kept.
  int32_t OwnedValue(int32_t AOp) const;
  bool IsOwnValue(int32_t AOp) const { return Type(AOp) == TType::tyValue && OwnedValue(AOp) >= 0; }
  // A user function's call of a value: its arguments bound, its body's value.
  const TQuorbexObject* CallValue(const TOp& AOp);
  // A value op's value for a list to hold: the call's own taken over, a variable's copied; nullptr when it failed.
  TQBObjectPtr TakeValue(int32_t AOp);
  void ListFromValue(const TOp& AOp);
  // ForEach inside the body over a list of texts or of lists: the loop's slot a text's or a list's (read in place);
  // tyVoid for any other first element, or inside a function's body (whose frames save numbers alone).
  TType ElementSlotType(const TQuorbexObject* AFirst, const TScope& AScope) const;
  // Whether an op since AOpsBefore changes a list (the elements a loop over lists reads in place).
  bool ChangesLists(size_t AOpsBefore) const;
  // The text slot a name is bound to by such a loop; -1 for any other node.
  int32_t BoundTextSlot(const TQBExprNode* ANode, const TScope& AScope) const;
  void RunForEachOfElements(const TOp& AOp);
  // Whether a ForEach op is one of those, whose body changes no list: a list replaced elsewhere in the body is
  // replaced before or after the loop, never under it.
  bool WalksUnchangedLists(const TOp& AOp) const;
  // Whether a name is bound to such a loop's list slot.
  bool BoundListSlot(const TQBExprNode* ANode, const TScope& AScope) const;
  // A literal list '(…) of numbers, truths, texts and values made directly, as its node's body makes it from its
  // arguments' values; False, nothing evaluated, for any other call, which goes to the node.
  bool MakeList(const TOp& AOp);
  // Numbers of two types in one variable (i138u7, QBCompiledMixedNumbers.inc): a variable the body gives an
  // integer and a real (c ≔ 0, then c ≔ c + x of a real x) keeps each number's kind in a complex slot, as the
  // tree's value would; the first compiling notes it, a second one makes the slot.
  std::vector<const TQuorbexVariable*> FMixedNumbers;
  bool FMixedFound = false;
  // Set once the body failed to compile with its noted variables in complex slots: none is noted again.
  bool FMixedRefused = false;
  // The complex slot of a variable noted so, holding a finite integer or real of the default format; -1 else.
  int32_t MixedNumberSlot(TQuorbexVariable* AVariable);
  // Notes ASlot's variable when AValue is a number of the other type than the slot's.
  void NoteMixedNumber(int32_t ASlot, int32_t AValue);
  // Compile, and once more where it noted such a variable.
  bool CompileMixed(const TLoopNumber* AFirstValue);
  // A real vector copied into another (i138u7, QBCompiledVectorCopy.inc): w ≔ u of two variables holding real
  // vectors, u's components written into w's in place, as the tree's copy would hold them; NoVectorCopy for any
  // other assignment, -1 for one that does not compile.
  static constexpr int32_t NoVectorCopy = -2;
  int32_t CompileVectorCopy(TQBSymbolExprNode* ATarget, TQBExprNode* AValue, const TScope& AScope, int32_t& AHeight);
  void CopyVector(const TOp& AOp);
  // A vector or matrix given a new value whose entries the body reads and writes (i138u7,
  // QBCompiledFollowingSlots.inc): y ≔ ZeroVector(n), then y[i] ≔ e. The slot follows the variable's value, a real
  // vector or matrix as it was when compiled (any other fails the step); no ForEach of the body walks it.
  bool SlotFollowsValue(const TSlot& ASlot) const;
  // Per place in FValueVariables, the slot following that variable's value, or -1.
  std::vector<int32_t> FFollowingSlots;
  void MapFollowingSlots();
  bool FollowingSlotTakes(int32_t AValueVariable, const TQuorbexObject* AValue) const;
  void FollowValue(int32_t AValueVariable);
  // Lists of truths (i138u7, QBCompiledListTruths.inc): L[k] of a list whose first element is a truth, read as a
  // truth (any other element fails the step), and L[k] ≔ b of a truth b, the element replaced by a truth of its
  // own as the tree's assignment makes it (an element holding that truth already, of the default format, kept).
  bool ListTruth(const TOp& AOp);
  bool StoreListTruth(const TOp& AOp);
  // Run's form for a list whose element at AIndex is a truth: the loop's slot a truth's, any element that is no
  // truth leaving its step to the tree.
  bool RunTruths(int64_t& AIndex, int64_t ALast, const TQuorbexArray& AList);
  bool FLoopTruths = false;
  // Lists of lists walked from the tree, and lists rotated in place (i138u3).
  bool FLoopLists = false;
  // L ≔ append(rest(L), e) and the like, its edit of L itself made in place with e put behind: the edit's op
  // with its Appended element; -1 for any other assignment, -2 for one of that form that does not compile.
  int32_t CompileEditAppended(TQBSymbolExprNode* ATarget, TQBExprNode* AValue, const TScope& AScope,
                              int32_t& AHeight);
  void EditListAppended(const TOp& AOp, int64_t AIndex, const TLoopNumber& AValue);
  // Real vectors fused (i138u1, QBCompiledVectors.inc): an arithmetic node of real vectors (+ − of two, + − ⋅ /
  // by a number, ⋅ of a number, A⋅u of a real matrix, negation), made component by component in a scratch of its
  // own, without value objects; the same operations in the same order as the vector routines the node's body
  // calls.
  struct TVectorView {
    const long double* Data = nullptr;
    int32_t Dimension = 0;
  };
  // Whether the node gives a real vector this way: a name or list element holding one, or such arithmetic of one.
  bool IsVectorShape(TQBExprNode* ANode, const TScope& AScope) const;
  // The value a name holds, or a list's first element for L[k]; nullptr for any other node.
  const TQuorbexObject* LeafValue(TQBExprNode* ANode, const TScope& AScope) const;
  TVectorView MatrixTimesVector(const TOp& AOp);
  // The op of a node IsVectorShape takes; -1 when a number among its operands does not compile as one.
  int32_t CompileVectorNode(TQBExprNode* ANode, const TScope& AScope, int32_t& AHeight);
  // V ≔ e of a variable holding a real vector, e arithmetic of vectors; norm(e); -1 leaves them to the usual ops.
  int32_t CompileVectorAssignment(TQuorbexVariable* AVariable, TQBExprNode* AValue, const TScope& AScope,
                                  int32_t& AHeight);
  int32_t CompileVectorNorm(TQBExprNode* ANode, const TScope& AScope, int32_t& AHeight);
  // The vector op's components, failing the step (Data nullptr) for any other value, unequal dimensions or a
  // component that is not finite.
  TVectorView EvalVector(int32_t AOp);
  void AssignVector(const TOp& AOp);
  // det and tr of a real matrix value, by the matrix value's own routine.
  static bool IsMatrixMeasure(TTreeNodeClass AClass);
  int32_t CompileMatrixMeasure(TQBExprNode* ANode, const TScope& AScope, int32_t& AHeight);
  static long double VectorRealRun(TCompiledLoopBody& ABody, const TOp& AOp);
  std::vector<std::vector<long double>> FVectorScratch;
  // By place in FValueVariables, whether a vector assignment stored there this run: its time is taken at the end.
  std::vector<uint8_t> FVectorsTouched;
  // Functions kept in lists (i138u2, QBCompiledFunctionValueCalls.inc).
  // F[k](…) of numbers, F a list in a variable whose first element is a user function; -1 for any other call.
  int32_t CompileFunctionValueCall(TQBExprNode* ANode, const TScope& AScope, int32_t& AHeight);
  // The call's value for the function the element holds, by that function's compiled form; any other value, a
  // body the form leaves or a value of another type than the op's fails the step.
  void CallFunctionValue(const TOp& AOp, TLoopNumber& AValue);
  // The forms of the bodies called so, made while a run lasts (the recursion limit's room is the run's), each
  // holding its body so that no other takes its place.
  struct TFunctionValueForm {
    TCustomFunctionObj::TBodyRef Body;
    std::unique_ptr<TCompiledLoopBody> Form;
    // Whether the form reads a variable this run holds (ReadsHeldVariables), as checked when it was last made.
    bool Checked = false, Refused = false;
    uint64_t CheckedAt = 0;
  };
  // Whether AForm reads a variable whose value this run holds in its slots rather than in the variable.
  bool ReadsHeldVariables(const TCompiledLoopBody& AForm) const;
  // params ↦ body as a generic call's argument, its body reading nothing but its parameters, the loop's
  // variable and values bound further out; -1 for any other.
  int32_t CompileLambda(TQBExprNode* ANode, const TScope& AScope);
  // The function made by the tree's node, the loop's value put where its body reads it.
  const TQuorbexObject* MakeFunction(const TOp& AOp);
  struct TLambda {
    TQBExprNode* Node = nullptr;
    // The loop variable's nodes inside the body.
    std::vector<TQBSymbolExprNode*> LoopNodes;
  };
  std::vector<TLambda> FLambdas;
  // Whether ANode (params ↦ body) may be made so, its loop nodes in ALambda.
  bool LambdaOf(TQBExprNode* ANode, const TScope& AScope, TLambda& ALambda);
  void PutLoopValue(const TLambda& ALambda);
  // filter, apply, accumulate, exists and ForAll of names and literals and such a function, the node evaluated
  // whole by the tree (its value a number or a truth, or counted by length); -1 for any other.
  int32_t CompileWholeCall(TQBExprNode* ANode, const TScope& AScope, int32_t& AHeight);
  void CallWhole(const TOp& AOp, TLoopNumber& AValue);
  struct TWholeCall;
  // The walk of filter counted, exists and ForAll over a list made by the compiled form of the function; False
  // leaves the call to the node.
  bool WalkWhole(const TWholeCall& ACall, const TOp& AOp, TLoopNumber& AValue);
  struct TWholeCall {
    TQBFunction* Node = nullptr;
    TLambda Function;
    // The variables its names read: none may be one the slots hold.
    std::vector<const TQuorbexVariable*> Variables;
    int32_t Height = 0;
    bool Checked = false, Refused = false;
  };
  std::vector<TWholeCall> FWholeCalls;
  // f(…) of a user function whose body has a compiled list recursion: lists in slots and numbers handed to it;
  // -1 for any other call or argument, or a call inside an inlined body (whose depth the frames count).
  int32_t CompileListRecursionCall(TQBExprNode* ANode, const TCustomFunctionObj& AFunction,
                                   TQuorbexVariable* AVariable, const TScope& AScope, int32_t& AHeight);
  void CallListRecursion(const TOp& AOp, TLoopNumber& AValue);
  // The number of a whole call, a list recursion's call or a function value's call, for the evaluators of each type.
  void CallForNumber(const TOp& AOp, TLoopNumber& AValue);
  struct TListCall {
    TQBFunction* Node = nullptr;
    // Held while the run lasts: the variable's function may be replaced by a call on the tree.
    TCustomFunctionObj::TBodyRef Body;
    // The levels from the loop's node down to the call's, which the tree's call is evaluated at.
    int32_t Levels = 0;
    // By argument: a list in a slot, else a number handed over in the object kept for it.
    std::vector<uint8_t> Lists;
    std::vector<TQBObjectPtr> Held;
  };
  std::vector<TListCall> FListCalls;
  std::vector<TFunctionValueForm> FFunctionValueForms;
  // Lists compared and reversed (QBCompiledValueOps.inc): = and ≠ of two values, the later one changing no variable,
  // compared by the values' own comparison (okValueEqual); GoOnCompiling for any other node or operands.
  int32_t CompileValueEquality(TQBExprNode* ANode, const int32_t* AOperands, int32_t ACount);
  bool ValueEquality(const TOp& AOp);
  // Whether a generic call is reverse of a list in a variable, whose reversed copy ReverseList makes in the list
  // the op made at its step before, where nothing took that one over.
  bool ReversesList(const TQBSimpleFunction& ANode, const int32_t* AOperands, int32_t ACount) const;
  void ReverseList(const TOp& AOp);
  // ToList's text: an element of a list of texts read where the list keeps it, as nothing runs between the read and
  // the list of its characters made; any other op's text as EvalString gives it.
  const String& TextToListOperand(int32_t AOp);
  // Literal lists made again in place, numbers formatted (i138u4).
  bool RenewList(const TOp& AOp);
  int32_t CompileFormatNumbers(TQBExprNode* ANode, const int32_t* AOperands, int32_t ACount);
  const String& EvalFormatNumbers(const TOp& AOp);
  // Aggregates of values (i138u6): sum, product, max, min and the means of one operand's value, a variable's read
  // where it is kept or a call's, by the value's own aggregate, as the function's node takes it; -1 for another
  // operand. The number it gives in AValue; False where the step fails (a fault, a value of another type).
  int32_t CompileValueAggregate(TQBExprNode* ANode, const TScope& AScope, int32_t& AHeight);
  bool ValueAggregate(const TOp& AOp, TLoopNumber& AValue);
  // Whether an aggregate's node gave a value before, which then goes to its own aggregate.
  bool ValueAggregated(const TQBExprNode* ANode) const {
    for (const auto& known : FCallTypes)
      if (known.first == ANode) return true;
    return false;
  }
  // Names the run makes (i138v4): x ≔ e of a number or truth to a name no variable has yet goes to a slot of its
  // own (TSlot::Made), the variable made by the assignment's node when the run ends after a step that stored it,
  // as the tree's first store makes it. The name is read only after such an assignment earlier in a sequence
  // around the read (FMadeReadable), which every step then runs first.
  int32_t CompileNameAssignment(TQBSymbolExprNode* ATarget, TQBExprNode* AValue, const TScope& AScope,
                                int32_t& AHeight);
  std::vector<int32_t> FMadeReadable;
  bool FMakesNames = false;
  // Two entries of one list or vector exchanged by a multiple assignment (i138v6, QBCompiledEntrySwap.inc):
  // A[p], A[q] ≔ A[q], A[p] as the swap op of VarSwap(A, p, q).
  int32_t CompileEntrySwap(TQBExprNode* ATargets, const TScope& AScope, int32_t& AHeight);
  // Lists truncated in place (i138v6, QBCompiledListTruncate.inc).
  void TruncateList(const TOp& AOp);
  // Lists extended in place (i138w4, QBCompiledListExtend.inc): VarExtendWith(L, M) compiled on L's slot, and run.
  int32_t CompileListExtend(TQBExprNode* ANode, const TScope& AScope, int32_t& AHeight);
  [[gnu::noinline]] void ExtendList(const TOp& AOp);
  // ForEach over the texts a call makes (i138v6, QBCompiledForEachTexts.inc): the loop slot's type, a text once a
  // run met one in the call's value; noted by the integer loop at its first text.
  TType ForEachOfValueType(const TQBExprNode* AForEach) const;
  void NoteForEachOfTexts(const TOp& AOp, const TQuorbexObject* AElement);
  void RunForEachOfTexts(const TOp& AOp, const TQuorbexObject* AValue, int32_t ACount);
  // A body that does not compile with an integer's slot is compiled again with a text's: -1, FForEachRetyped set.
  int32_t RetypeForEachOfValue(const TQBExprNode* AForEach, TType ATried);
  bool FForEachRetyped = false;
  // Characters sorted and numbers parsed (i138v3, QBCompiledCharacters.inc): the flags of a generic call of sort
  // of ToList of a text and of number of a text read (ToList's type taken to be a value); the list of a text's
  // characters, sorted for sort, made in the list the op made at its step before where nothing took that one
  // over; number's integer of a plain decimal text (False for any other text, which the call reads).
  void MarkTextCall(TOp& AOp, const TQBSimpleFunction& ANode, const int32_t* AOperands, int32_t ACount);
  void CharactersList(const TOp& AOp);
  bool ParsedNumber(const TOp& AOp, TLoopNumber& AValue);

  // Functions of one structure or list (i138v2).
 public:
  // Evaluate's form for a one-parameter expression whose argument is a structure (after LoopOverStructures) or a
  // plain list (after LoopOverLists), read where it is kept: nothing runs that could change it, a body that might
  // pause being left to the tree where the element lies in a lent list.
  bool EvaluateElement(const TQuorbexObject& AElement, TLoopNumber& AValue, TLentList* ALent);

  // Short loops (i138v2).
 private:
  // Whether a step calls a built-in function on a large value kept in a variable: such a step costs more than
  // compiling the body, so that even a loop of a few steps compiles. Found once per run.
  bool StepsAreHeavy();
  bool FHeavyChecked = false, FHeavy = false;
  // Values of calls subscripted (i138v5, QBCompiledCallElements.inc): f(…)[k] of the list a generic call or a user
  // function's call gives, typed by the element it read before (an integer until then); -1 for any other operand.
  int32_t CompileValueElement(TQBExprNode* ANode, const TScope& AScope, int32_t& AHeight);
  // The element, read where the call's value keeps it; nullptr, the step failed, for an index outside the list or
  // a value that is no list.
  const TQuorbexObject* ValueElement(const TOp& AOp);
  // An element of another type than the op's, kept for the next compiling, which types the op by it.
  void NoteElementType(const TOp& AOp, const TQuorbexObject* AElement);
  int64_t IntegerOfValueElement(const TOp& AOp);
  long double RealOfValueElement(const TOp& AOp);
  bool TruthOfValueElement(const TOp& AOp);
  const String& TextOfValueElement(const TOp& AOp);
  // count(C, x) of a list value or a text and a number or a text (i138v5, QBCompiledCounts.inc).
  int32_t CompileCount(TQBExprNode* ANode, const TScope& AScope, int32_t& AHeight);
  int64_t CountOf(const TOp& AOp);
  // contains(s, t) of a text operand AText and a text (QBCompiledCounts.inc).
  int32_t CompileTextContains(TQBExprNode* ANode, int32_t AText, const TScope& AScope, int32_t& AHeight);
  // Texts summed and written into lists (i138v5, QBCompiledListTexts.inc): a + b + … of texts, a text literal among
  // them; L[k] ≔ e of a text op AValue (AValueHeight its levels) and a list in a variable.
  int32_t CompileTextSum(TQBExprNode* ANode, const TScope& AScope, int32_t& AHeight);
  // Whether a sum is one of texts: a text literal or a name holding a text among its operands.
  bool SumsTexts(TQBExprNode* ANode, const TScope& AScope);
  // A text operand: a literal, a name holding a text, or an op of a text; -1 for any other.
  int32_t TextOperand(TQBExprNode* ANode, const TScope& AScope, int32_t& AHeight);
  const String& TextSum(const TOp& AOp);
  int32_t CompileListTextStore(TQBExprNode* ATarget, int32_t AValue, int32_t AValueHeight, const TScope& AScope,
                               int32_t& AHeight);
  const String& StoreListText(const TOp& AOp);
  // L[k] of a list typed by the elements it read before (i138v5, QBCompiledListTexts.inc): a list whose first
  // element is a text, or whose numbers are of both types, read by each index op as the types it met; integers
  // and reals both, a number each keeping its kind (tyComplex).
  void TypeByElementsRead(const TQBExprNode* ANode, TOp& AOp);
  // An element of another type than the op's: the step fails, the type kept for the next compiling.
  [[gnu::noinline]] int64_t ElementMissed(const TOp& AOp, const TQuorbexObject* AElement);
  void MixedElement(const TOp& AOp, TLoopComplex& AResult);
  // A body that does not compile with such elements (an operation taking no complex operand) drops their types,
  // once: True when it dropped any, for the body to be compiled again.
  bool DropMixedElements();
  // Such an element beside a real in + − ⋅ / read as a real; the element a real read met that is no real: an
  // integer of such an element converted, any other one missed.
  void ReadMixedAsReal(TTreeNodeClass AClass, int32_t ALeft, int32_t ARight);
  [[gnu::noinline]] long double RealMissed(const TOp& AOp, const TQuorbexObject* AElement);
  bool FMixedElementsRefused = false;

  // A line's statements (i138w3, QBCompiledStatements.inc).
 public:
  // A console line's sequence of statements, run once: compiled whole and run as one step, its value (a number
  // or a truth) in AValue. False leaves the line to the tree, with nothing changed: a line that does not compile,
  // whose loops are not known to be short, or whose step the compiled form leaves.
  static bool RunStatements(TQBFunction& ASequence, TQBObjectPtr& AValue);

 private:
  // Whether the running step replaced the list at AIndex before, by a plain replacement with its record (no move
  // between variables), so that the list the variable holds is the step's own, and logged no change made in place
  // that its undo would write back into that list.
  bool ReplacedInStep(int32_t AIndex) const;
  // A sum of compiled operands one of which is a text and every other a text or a call taken to give one (an
  // element of a list of texts, a call's text, in any place): the texts joined, as CompileTextSum joins them;
  // GoOnCompiling for any other.
  int32_t CompileTextSumOf(TTreeNodeClass AClass, const int32_t* AOperands, int32_t ACount);
  // Lists, real vectors and real matrices bound from further out (i138w5, QBCompiledBoundLists.inc): a function's
  // parameter or a captured value, read where the binding keeps it, since nothing in the loop rebinds it; -1 for
  // any other name. Their slots and values.
  int32_t BoundValueListSlot(TQBSymbolExprNode* ANode, bool AWritten, TType AType);
  // Whether the body may change one of those values in place (one lent to the call by a variable it writes).
  bool BoundValueListsWritten() const;
  std::vector<std::pair<int32_t, const TQuorbexObject*>> FBoundValueLists;
  // s ≔ s ± x of a number of either type in a complex slot and a real: the sum of the reals at once where s holds
  // no complex number (i138w5); False leaves the assignment to the complex routines.
  bool AccumulateMixed(const TOp& AOp);
  // Comparisons of numbers of both types (QBCompiledMixedComparisons.inc): a comparison with a complex slot's
  // number or an element of both types for an operand, tested on the numbers where they are kept, and such an
  // element assigned to a complex slot; the routine for the op's operands, or none.
  void ChooseMixedComparison(TOp& AOp);
  enum class TMixedForm : uint8_t { mfSlot, mfElement, mfReal, mfInteger };
  template <TMixedForm F>
  [[gnu::always_inline]] inline long double MixedValue(int32_t AOp);
  template <TMixedForm ALeft, TMixedForm ARight>
  static bool MixedComparisonRun(TCompiledLoopBody& ABody, const TOp& AOp);
  static void MixedElementAssignRun(TCompiledLoopBody& ABody, const TOp& AOp);
};

// A list argument of a built-in that walks it calling a function value for each element, read where its variable
// (or binding) keeps it instead of copied as the argument's evaluation copies it: the copy the tree reads is taken
// only before something else may run, a call that goes to the tree (which may change the variable), a compiled
// call that runs a built-in's own body or a request answered (either may pause, letting other threads at the
// variables); the walk reads the copy from then on, so it reads what the tree reads.
class TLentList {
 public:
  // The plain list the symbol node ANode names where it is kept, its own value dropped; nullptr for any other
  // node or value, and on the tree alone.
  static const TQuorbexArray* Stored(TQBExprNode& ANode);
  // AFcn's argument AIndex so read, when the arguments after it change no variable (names, literals, functions
  // made by ↦): they are evaluated first, then the list is read. False at a control-flow value, which is then
  // AFcn's Value; AList is nullptr when the argument is not lent (on the tree alone too), for the usual evaluation.
  static bool LendArgument(TQBFunction& AFcn, int32_t AIndex, const TQuorbexArray*& AList);
  explicit TLentList(const TQuorbexArray& AList) : FList(&AList) {}
  // The list to read: the variable's, or the copy once taken. Read anew after each call.
  const TQuorbexArray& List() const { return *FList; }
  void Detach();

 private:
  const TQuorbexArray* FList;
  TQBObjectPtr FCopy;
};

// A function value a built-in calls once for each element (apply, filter, accumulate, SortBy): a user function of
// one or two parameters whose body compiles gives its value for number arguments compiled, as the tree's call
// gives it, and so does a built-in function of two integers with a typed routine (accumulate(L, 0, gcd)); every
// other call, and each the compiled form leaves, goes to the function value itself.
class TFunctionValueCalls {
 public:
  TFunctionValueCalls(TQBFunction& ANode, TQuorbexFunctionObject& AFunction);
  ~TFunctionValueCalls();
  TFunctionValueCalls(const TFunctionValueCalls&) = delete;
  TFunctionValueCalls& operator=(const TFunctionValueCalls&) = delete;

  // The value of the call with these arguments (the call clones them); a failure of the body raises, as the
  // function value's own call raises it. With ATruth, a truth the compiled form gives comes there instead, the
  // value then nullptr: a predicate makes no value of it.
  TQBObjectPtr Call(std::span<const TQuorbexObject* const> AArguments, bool* ATruth = nullptr);
  // The list the built-in walks, read in place: its copy is taken before a call that may change it.
  void Lend(TLentList& AList) { FLent = &AList; }
  // Lend for a walk that polls by PollLent before each element: without a request word to read, every poll is a
  // call that may pause, so the copy is taken at once.
  void LendPolled(TLentList& AList) {
    Lend(AList);
    FRequests = TQBFunction::RequestWord(FNode.GetContext());
    if (!FRequests) AList.Detach();
  }
  // A request answered may pause, which lets other threads at the variables: the copy is taken first.
  void PollLent() {
    if (FRequests && !FRequests->load(std::memory_order_relaxed)) return;
    FLent->Detach();
    FNode.CheckAbortOrPause();
  }
  // The call's value for an element, a number, after the number AFirst when there is one, given by the
  // compiled form alone: a number in AValue, or its Integer 1 or 0 with ATruth set for a truth. False leaves the
  // call to Call.
  bool CallNumbers(const TLoopNumber* AFirst, const TQuorbexObject* AElement, TLoopNumber& AValue, bool& ATruth);

 private:
  TLentList* FLent = nullptr;
  const std::atomic<uint8_t>* FRequests = nullptr;
  TQBFunction& FNode;
  TQuorbexFunctionObject& FFunction;
  // Held while the calls last: a call on the tree may reassign the variable the function was kept in.
  TCustomFunctionObj::TBodyRef FBody;
  std::unique_ptr<TCompiledLoopBody> FCompiled;
  // The built-in's routine of two integers, where its node would run at a permitted depth.
  const TTypedRoutine* FRoutine = nullptr;
  // Functions of one structure or list (i138v2): their forms, made at the first such element.
  std::unique_ptr<TCompiledLoopBody> FStructureForm, FListForm;
  bool CallElement(const TQuorbexObject& AElement, TLoopNumber& AValue, bool& ATruth);
};
