// Recursive user functions that build and return lists, run compiled: their values are integers, truths and
// lists made of them (or of values read where the arguments keep them), never objects until the call's result.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "QBCompiledLoops.h"
#include "QBFunctionValues.h"

// A user function's body made only of reads of its parameters, integers and literals, if, the comparisons and
// + − ⋅ of integers, and, or, not, length, IsList, first, last, rest, L[k], catenate and append of lists, '(…),
// filter, apply and accumulate with a function made in place by ↦ (whose body reads its own parameters and the
// enclosing call's), and calls of user functions of the same kind by name. It stores nothing, so a call whose
// values leave what it runs on (a number that is no integer of the default format where one is compared, an
// index out of range, an integer leaving 64 bits, a recursion near the limit, a request waiting) is left whole
// to the tree, which answers as it does.
class TCompiledListRecursion {
 public:
  struct TNode;
  struct TFunction;
  struct TRun;

  // The call of ABody's function by the call node ACall: crDone with its value in AResult, crTree for the tree
  // to run this call, crNever when the body is not of this kind.
  static TCompiledLoopBody::TCallResult TryCall(TQBFunction& ACall, const TCustomFunctionObj::TBody& ABody,
                                                std::span<const TQBObjectPtr> AArguments, TQBObjectPtr& AResult);
  // The same with the arguments read where the caller keeps them, unchanged while the call runs.
  static TCompiledLoopBody::TCallResult TryCall(TQBFunction& ACall, const TCustomFunctionObj::TBody& ABody,
                                                std::span<const TQuorbexObject* const> AArguments,
                                                TQBObjectPtr& AResult);
  // Whether ABody has a form kept that runs its calls (so that its arguments may be read where they are kept).
  static bool Ready(const TCustomFunctionObj::TBody& ABody) {
    return ABody.ListRecursion && !ABody.ListRecursion->FRefused;
  }
  // The calls run compiled in this process so far, all threads together.
  static uint64_t CallsRun();
  // The function nodes this thread's compiled calls stood in for (where step counting is built in).
  static uint64_t NodesRun();

  TCompiledListRecursion();
  ~TCompiledListRecursion();

 private:
  struct TCallName;
  std::vector<TNode> FNodes;
  // The operands of the nodes of several (catenate, '(…), a call's arguments).
  std::vector<int32_t> FOperands;
  // The functions, the one called first at 0.
  std::vector<TFunction> FFunctions;
  // The names the calls go by, each with the function it named when compiled.
  std::vector<TCallName> FNames;
  // Numbers of lists (i138fn2): the variables the bodies read that are no parameters, each read anew.
  std::vector<String> FVariables;
  // Refused: a body of another kind, for every call. A name that named no user function leaves the body to a
  // later call instead.
  bool FRefused = false, FNameMissing = false;

  bool Compile(TQBFunction& ACall, const TCustomFunctionObj::TBody& ABody);
  // Whether each name the calls go by still names the function compiled for it.
  bool NamesHold(TQBFunction& ACall);
  // Whether a function other than the first is freed (one compiled for an argument, say).
  bool Stale() const;
  friend struct TCompiler;
};
