// Recursive user functions that build and return lists, run compiled (see QBCompiledRecursion.h).
#include "QBCompiledRecursion.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <new>

#include "QBArray.h"
#include "QBBooleanValues.h"
#include "QBException.h"
#include "QBFcnMgr.h"
#include "QBFpMode.h"
#include "QBKernelDefs.h"
#include "QBNumberValues.h"
#include "QBStringValues.h"
#include "QBTypedRoutines.h"
#include "QBFailures.h"
#include "QBValueFactories.h"

// Named, not anonymous: the form's own structures hold these types.
namespace qb_list_recursion {

thread_local uint64_t GNodesRun = 0;
std::atomic<uint64_t> GCallsRun{0};

// The most nodes, functions and parameters a compiled form takes; a larger body is the tree's.
constexpr size_t MaxNodes = 4096;
constexpr size_t MaxFunctions = 8;
constexpr int32_t MaxArguments = 8;
constexpr size_t MaxVariables = 8;

// A step the compiled form does not give as the tree would: the whole call goes to the tree.
struct TLeave {};
[[noreturn, gnu::noinline]] void Leave() { throw TLeave{}; }

struct TList;

// A value of the compiled form: an integer of the default format, a finite real of the default format or a truth
// (with the object it was read from, when it was read from one), a list the run made, a plain list read where it
// is kept, or any other value read where it is kept, which is only handed on. A list is seen from one of its
// elements to another: rest, and first and last of a count, move the ends, and the elements stay where they are.
class TValue {
 public:
  enum TKind : uint8_t { kInteger, kTruth, kList, kArray, kObject, kReal };
  TValue() { FBits[0] = FBits[1] = 0; }
  static TValue Integer(int64_t AValue, const TQuorbexObject* ASource = nullptr) {
    TValue v;
    v.FKind = kInteger;
    v.FInteger = AValue;
    v.FPointer = ASource;
    return v;
  }
  static TValue Real(long double AValue, const TQuorbexObject* ASource = nullptr) {
    TValue v;
    v.FKind = kReal;
    v.FReal = AValue;
    v.FPointer = ASource;
    return v;
  }
  static TValue Truth(bool AValue, const TQuorbexObject* ASource = nullptr) {
    TValue v;
    v.FKind = kTruth;
    v.FInteger = AValue ? 1 : 0;
    v.FPointer = ASource;
    return v;
  }
  static TValue Made(TList* AList) {
    TValue v;
    v.FKind = kList;
    v.FPointer = AList;
    v.FEnds[1] = -1;
    return v;
  }
  // A value read where it is kept.
  static TValue Of(const TQuorbexObject* AObject);

  TValue(const TValue& A) : FKind(A.FKind), FPointer(A.FPointer) {
    FBits[0] = A.FBits[0];
    FBits[1] = A.FBits[1];
    Hold();
  }
  TValue(TValue&& A) noexcept : FKind(A.FKind), FPointer(A.FPointer) {
    FBits[0] = A.FBits[0];
    FBits[1] = A.FBits[1];
    A.FKind = kInteger;
  }
  TValue& operator=(const TValue& A) {
    if (this != &A) {
      TValue copy(A);
      *this = std::move(copy);
    }
    return *this;
  }
  TValue& operator=(TValue&& A) noexcept {
    if (this != &A) {
      Drop();
      FKind = A.FKind;
      FBits[0] = A.FBits[0];
      FBits[1] = A.FBits[1];
      FPointer = A.FPointer;
      A.FKind = kInteger;
    }
    return *this;
  }
  ~TValue() { Drop(); }
  void reset() {
    Drop();
    FKind = kInteger;
    FPointer = nullptr;
  }

  TKind Kind() const { return FKind; }
  int64_t Int() const { return FInteger; }
  long double RealValue() const { return FReal; }
  bool IsNumber() const { return FKind == kInteger || FKind == kReal; }
  // An integer or a real as a real: every integer of 64 bits is one exactly.
  long double AsReal() const { return FKind == kReal ? FReal : static_cast<long double>(FInteger); }
  TList* List() const { return static_cast<TList*>(const_cast<void*>(FPointer)); }
  const TQuorbexArray* Array() const { return static_cast<const TQuorbexArray*>(FPointer); }
  const TQuorbexObject* Object() const { return static_cast<const TQuorbexObject*>(FPointer); }
  bool IsList() const { return FKind == kList || FKind == kArray; }
  // A list's first element seen and the end of those seen, -1 for the list's own end.
  int32_t From() const { return FEnds[0]; }
  int32_t To() const { return FEnds[1]; }
  void SetEnds(int32_t AFrom, int32_t ATo) {
    FEnds[0] = AFrom;
    FEnds[1] = ATo;
  }
  // The value as the tree's value is.
  TQBObjectPtr ToObject() const;

 private:
  // An integer or truth, a real, or a list's ends, as the kind tells; copied as bits.
  union {
    int64_t FInteger;
    long double FReal;
    int32_t FEnds[2];
    uint64_t FBits[2];
  };
  TKind FKind = kInteger;
  const void* FPointer = nullptr;
  inline void Hold();
  inline void Drop();
};

struct TList {
  int32_t Refs = 1;
  std::vector<TValue> Items;
};

// Lists the runs dropped, kept with their room for the next ones: a recursion makes and drops many small lists.
struct TListPool {
  std::vector<TList*> Free;
  ~TListPool() {
    for (TList* l : Free) delete l;
  }
};
thread_local TListPool GListPool;
constexpr size_t MaxPooledLists = 4096;
constexpr size_t MaxPooledRoom = 256;

TList* NewList() {
  if (GListPool.Free.empty()) return new TList();
  TList* l = GListPool.Free.back();
  GListPool.Free.pop_back();
  l->Refs = 1;
  return l;
}

void FreeList(TList* AList) {
  AList->Items.clear();
  if (GListPool.Free.size() < MaxPooledLists && AList->Items.capacity() <= MaxPooledRoom)
    GListPool.Free.push_back(AList);
  else
    delete AList;
}

void TValue::Hold() {
  if (FKind == kList) ++List()->Refs;
}
void TValue::Drop() {
  if (FKind == kList && --List()->Refs == 0) FreeList(List());
}

TValue TValue::Of(const TQuorbexObject* AObject) {
  if (!AObject) Leave();
  const TQuorbexObjectClass c = AObject->QBOClassType();
  if (c == TQuorbexInteger::StaticClass()) {
    const auto* n = static_cast<const TQuorbexInteger*>(AObject);
    if (n->GetFormatCode() == 0) return Integer(n->Value(), AObject);
  } else if (c == TQuorbexBoolean::StaticClass()) {
    return Truth(static_cast<const TQuorbexBoolean*>(AObject)->Value(), AObject);
  } else if (c == TQuorbexRealNumber::StaticClass()) {
    const auto* x = static_cast<const TQuorbexRealNumber*>(AObject);
    if (x->GetFormatCode() == 0 && std::isfinite(x->Value())) return Real(x->Value(), AObject);
  } else if (c == TQuorbexArray::StaticClass()) {
    // A list that limits its length or borrows its elements is copied as the tree copies it: only handed on.
    const auto* a = static_cast<const TQuorbexArray*>(AObject);
    if (a->GetMaxLen() == 0 && a->OwnsObjects()) {
      TValue v;
      v.FKind = kArray;
      v.FPointer = a;
      v.FEnds[1] = -1;
      return v;
    }
  }
  TValue v;
  v.FKind = kObject;
  v.FPointer = AObject;
  return v;
}

// The elements a list value sees, whichever kind it is: [AFrom, ATo) of its items.
inline void Ends(const TValue& AList, int32_t& AFrom, int32_t& ATo) {
  AFrom = AList.From();
  ATo = AList.To();
  if (ATo < 0)
    ATo = AList.Kind() == TValue::kList ? static_cast<int32_t>(AList.List()->Items.size())
                                        : AList.Array()->GetElementCount();
}

TQBObjectPtr TValue::ToObject() const {
  switch (FKind) {
    case kInteger:
      return FPointer ? Object()->Clone() : TQBObjectPtr(NewInteger(FInteger));
    case kReal:
      return FPointer ? Object()->Clone() : TQBObjectPtr(NewRealNumber(FReal));
    case kTruth:
      return FPointer ? Object()->Clone() : TQBObjectPtr(NewBoolean(FInteger != 0));
    case kList: {
      int32_t from, to;
      Ends(*this, from, to);
      const std::vector<TValue>& items = List()->Items;
      auto list = std::make_unique<TQuorbexArray>();
      list->SetCapacity(to - from);
      for (int32_t i = from; i < to; ++i) list->Push(items[static_cast<size_t>(i)].ToObject());
      return list;
    }
    case kArray: {
      int32_t from, to;
      Ends(*this, from, to);
      if (from == 0 && to == Array()->GetElementCount()) return Object()->Clone();
      // A part of a list read where it is kept: its elements copied, as rest copies them.
      const std::span<const TQBObjectPtr> elements = Array()->Elements();
      auto list = std::make_unique<TQuorbexArray>();
      list->SetCapacity(to - from);
      for (int32_t i = from; i < to; ++i) list->Push(TValue::Of(elements[static_cast<size_t>(i)].get()).ToObject());
      return list;
    }
    default:
      return Object()->Clone();
  }
}

// A list value's elements, whichever kind it is.
int32_t Count(const TValue& AList) {
  int32_t from, to;
  Ends(AList, from, to);
  return to - from;
}
TValue ElementAt(const TValue& AList, int32_t AIndex) {
  const size_t place = static_cast<size_t>(AList.From() + AIndex);
  if (AList.Kind() == TValue::kList) return AList.List()->Items[place];
  return TValue::Of(AList.Array()->Elements()[place].get());
}

// The list AList sees from its element AFrom to ATo (counted from what it sees), without a copy.
TValue Part(TValue&& AList, int32_t AFrom, int32_t ATo) {
  const int32_t from = AList.From();
  TValue part = std::move(AList);
  part.SetEnds(from + AFrom, from + ATo);
  return part;
}

// A list the run may change: AList itself when nothing else holds it, else a copy of its elements from AFrom.
TValue Owned(TValue&& AList, int32_t AFrom = 0) {
  int32_t from, to;
  Ends(AList, from, to);
  if (AList.Kind() == TValue::kList && AList.List()->Refs == 1) {
    std::vector<TValue>& items = AList.List()->Items;
    items.resize(static_cast<size_t>(to));
    if (from + AFrom > 0) items.erase(items.begin(), items.begin() + from + AFrom);
    AList.SetEnds(0, -1);
    return std::move(AList);
  }
  auto* list = NewList();
  TValue made = TValue::Made(list);
  list->Items.reserve(static_cast<size_t>(to - from - AFrom + 4));
  if (AList.Kind() == TValue::kList) {
    const std::vector<TValue>& items = AList.List()->Items;
    list->Items.insert(list->Items.end(), items.begin() + from + AFrom, items.begin() + to);
  } else {
    const std::span<const TQBObjectPtr> elements = AList.Array()->Elements();
    for (int32_t i = from + AFrom; i < to; ++i) list->Items.push_back(TValue::Of(elements[static_cast<size_t>(i)].get()));
  }
  return made;
}

void AppendElements(std::vector<TValue>& AItems, TValue&& AList) {
  int32_t from, to;
  Ends(AList, from, to);
  if (AList.Kind() == TValue::kList) {
    std::vector<TValue>& items = AList.List()->Items;
    if (AList.List()->Refs == 1) {
      for (int32_t i = from; i < to; ++i) AItems.push_back(std::move(items[static_cast<size_t>(i)]));
    } else {
      AItems.insert(AItems.end(), items.begin() + from, items.begin() + to);
    }
    return;
  }
  const std::span<const TQBObjectPtr> elements = AList.Array()->Elements();
  for (int32_t i = from; i < to; ++i) AItems.push_back(TValue::Of(elements[static_cast<size_t>(i)].get()));
}

// The node classes that compile, found once by their class names; a class not linked in leaves its nodes to the
// tree.
struct TClasses {
  TTreeNodeClass If, Less, LessOrEqual, Greater, GreaterOrEqual, Equal, NotEqual, Sum, Difference, Product, Negation,
      And, Or, Not, Length, IsList, First, Last, Rest, Subscript, Catenate, ListOf, Append, Filter, Apply,
      Accumulate, Call, MakeFunction, Floor, Quotient, Mod;
};

TTreeNodeClass ClassNamed(const char16_t* AName) {
  try {
    return KernelFunctionClass(AName);
  } catch (const Exception&) {
    return nullptr;
  }
}

const TClasses& Classes() {
  static const TClasses classes{
      ClassNamed(u"FCN_If"),           ClassNamed(u"FCN_LessThan"),
      ClassNamed(u"FCN_LessThanOrEqualTo"), ClassNamed(u"FCN_GreaterThan"),
      ClassNamed(u"FCN_GreaterThanOrEqualTo"), ClassNamed(u"FCN_Equals"),
      ClassNamed(u"FCN_NotEquals"),    ClassNamed(u"FCN_Add"),
      ClassNamed(u"FCN_Subtract"),     ClassNamed(u"FCN_Multiply"),
      ClassNamed(u"FCN_UnaryMinus"),   ClassNamed(u"FCN_And"),
      ClassNamed(u"FCN_Or"),           ClassNamed(u"FCN_Not"),
      ClassNamed(u"FCN_Length"),       ClassNamed(u"FCN_IsList"),
      ClassNamed(u"FCN_First"),        ClassNamed(u"FCN_Last"),
      ClassNamed(u"FCN_Rest"),         ClassNamed(u"FCN_Subscript"),
      ClassNamed(u"FCN_Catenate"),     ClassNamed(u"FCN_List"),
      ClassNamed(u"FCN_Append"),       ClassNamed(u"FCN_Filter"),
      ClassNamed(u"FCN_Apply"),        ClassNamed(u"FCN_Accumulate"),
      ClassNamed(u"FCN_Image"),        ClassNamed(u"FCN_CreateFunction"),
      ClassNamed(u"FCN_Floor"),        ClassNamed(u"FCN_Divide"),
      ClassNamed(u"FCN_mod")};
  return classes;
}

enum TNodeKind : uint8_t {
  nkParameter, nkConstant, nkIf, nkCompare, nkArithmetic, nkNegation, nkAnd, nkOr, nkNot, nkLength, nkIsList,
  nkFirst, nkLast, nkRest, nkElement, nkCatenate, nkListOf, nkAppend, nkFilter, nkApply, nkAccumulate, nkCall,
  // first(L, n) and last(L, n); floor(a / b) and mod(a, b) of integers, b positive.
  nkFirstCount, nkLastCount, nkFloorQuotient, nkMod,
  // Numbers of lists (i138fn2): a two-argument routine of numbers (max, min, gcd), a variable read.
  nkRoutine, nkVariable,
  // A call of a function a parameter holds.
  nkCallValue
};
enum TRelation : uint8_t { reLess, reLessOrEqual, reGreater, reGreaterOrEqual, reEqual, reNotEqual };
enum TArithmetic : uint8_t { arSum, arDifference, arProduct };

template <class T>
bool Holds(TRelation ARelation, T A, T B) {
  switch (ARelation) {
    case reLess: return A < B;
    case reLessOrEqual: return A <= B;
    case reGreater: return A > B;
    case reGreaterOrEqual: return A >= B;
    case reEqual: return A == B;
    default: return A != B;
  }
}

}  // namespace qb_list_recursion

using namespace qb_list_recursion;

struct TCompiledListRecursion::TNode {
  TNodeKind Kind = nkConstant;
  uint8_t Operation = 0;
  // A parameter read for the last time: its value moves out of the frame, so a list nobody else holds is
  // changed in place.
  bool Moves = false;
  // filter of a comparison of its parameter with a value the parameter does not change (Third): that value once,
  // then the comparison for each element; ParameterLeft tells the side.
  bool Invariant = false, ParameterLeft = false;
  int32_t Left = -1, Right = -1, Third = -1;
  // The operands of catenate, '(…) and calls in FOperands.
  int32_t First = 0, Count = 0;
  // A parameter's slot in its frame; a function made in place: its parameters' slots (Slot, Slot2), its body
  // Third.
  int32_t Slot = -1, Slot2 = -1;
  int32_t Function = -1;
  // The levels of function nodes from the frame's root to this node, the root being 1, as the tree counts the
  // recursion's depth.
  int32_t Level = 0;
  // The function nodes a call of a function made in place stands for.
  int32_t BodyNodes = 0;
  TValue Constant;
  // nkRoutine: the routine the node's class registers.
  const TTypedRoutine* Routine = nullptr;
  // nkVariable: the name's node, whose bound value goes first (Slot the variable's name, -1 for none).
  const TQBSymbolExprNode* Symbol = nullptr;
};

struct TCompiledListRecursion::TFunction {
  const TCustomFunctionObj::TBody* Body = nullptr;
  // Held weakly: the variable holds it, and a later call checks it still does.
  std::weak_ptr<TCustomFunctionObj::TBody> Weak;
  int32_t Root = -1, Parameters = 0, FrameSize = 0, Height = 0;
};

struct TCompiledListRecursion::TCallName {
  String Name;
  int32_t Function;
  TVariableLookupCache Cache;
};

// Compiling one function's body into the form's nodes.
struct TCompiler {
  TCompiledListRecursion& P;
  std::vector<int32_t>& Operands;
  std::vector<TCompiledListRecursion::TCallName>& Names;
  TQBFunction& Call;
  int32_t Function;
  const TParameterTable* Rows = nullptr;
  // The parameters of the functions made in place around the node being compiled, innermost last, with their
  // slots and how deep among those functions they are bound (1 for the outermost).
  struct TLambdaName {
    const String* Name;
    int32_t Slot, Depth;
  };
  std::vector<TLambdaName> Lambdas;
  int32_t Depth = 0;
  int32_t FrameSize = 0, Height = 0;
  // By slot: the depth it is bound at, its reads, whether one is inside a function made deeper (which may run
  // many times), and its last read's node.
  std::vector<int32_t> SlotDepth, Reads, LastRead;
  std::vector<uint8_t> ReadDeeper;
  bool& BuildsLists;

  int32_t NewSlot(int32_t ADepth) {
    SlotDepth.push_back(ADepth);
    Reads.push_back(0);
    LastRead.push_back(-1);
    ReadDeeper.push_back(0);
    return FrameSize++;
  }
  int32_t Add(TCompiledListRecursion::TNode&& ANode) {
    if (P.FNodes.size() >= MaxNodes) return -1;
    P.FNodes.push_back(std::move(ANode));
    return static_cast<int32_t>(P.FNodes.size() - 1);
  }
  int32_t Parameter(const TQBSymbolExprNode* ASymbol) {
    int32_t slot = -1;
    for (auto it = Lambdas.rbegin(); it != Lambdas.rend() && slot < 0; ++it)
      if (*it->Name == ASymbol->Symbol) slot = it->Slot;
    if (slot < 0)
      for (size_t row = 0; row < Rows->size() && slot < 0; ++row)
        for (const TQBExprNode* n : (*Rows)[row])
          if (n == ASymbol) slot = static_cast<int32_t>(row);
    return slot;
  }

  int32_t Compile(TQBExprNode* ANode, int32_t ALevel);
  // A name that is no parameter: a value the function captured, or a variable, read where it is kept.
  int32_t Variable(const TQBSymbolExprNode* ASymbol) {
    if (!IsValidIdent(ASymbol->Symbol)) return -1;
    TCompiledListRecursion::TNode node;
    node.Kind = nkVariable;
    node.Symbol = ASymbol;
    if (!ASymbol->Preloaded) {
      std::vector<String>& names = P.FVariables;
      const auto it = std::find(names.begin(), names.end(), ASymbol->Symbol);
      if (it == names.end() && names.size() >= MaxVariables) return -1;
      node.Slot = static_cast<int32_t>(it - names.begin());
      if (it == names.end()) names.push_back(ASymbol->Symbol);
    }
    return Add(std::move(node));
  }
  int32_t CompileLambda(TQBExprNode* ANode, int32_t AParameters, int32_t ALevel, TCompiledListRecursion::TNode& AOwner);
  int32_t CompileCall(TQBExprNode* ANode, int32_t ALevel);
  // ANode (a call node) with the call's ACount arguments compiled a level below it as its operands.
  int32_t AddCall(TCompiledListRecursion::TNode&& ANode, TQBExprNode* ACall, int32_t ACount, int32_t ALevel);
  // filter, apply or accumulate of a user function by its name: the function compiled, called for each element.
  int32_t NamedFunction(TQBSymbolExprNode* AName, int32_t AParameters, TCompiledListRecursion::TNode& AOwner);
  // The user function a name holds, of AParameters parameters, compiled or found compiled, its name kept for the
  // checks at each call; -1 for any other value.
  int32_t FunctionNamed(const TQBSymbolExprNode& AName, int32_t AParameters);
  bool ReadsSlot(int32_t ANode, int32_t ASlot) const;
  // Compiles the function whose body ABody is (held by AHeld unless it is the call's own), or finds it compiled.
  static int32_t CompileFunction(TCompiledListRecursion& P, TQBFunction& ACall, const TCustomFunctionObj::TBody& ABody,
                                 const TCustomFunctionObj::TBodyRef* AHeld, bool& ABuildsLists);
};


int32_t TCompiler::CompileLambda(TQBExprNode* ANode, int32_t AParameters, int32_t ALevel,
                                 TCompiledListRecursion::TNode& AOwner) {
  if (auto* name = NodeCast<TQBSymbolExprNode>(ANode)) return NamedFunction(name, AParameters, AOwner);
  if (!ANode || ANode->NodeClassType() != Classes().MakeFunction || ANode->ChildCount() != 2) return -1;
  const TQBExprNode* head = ANode->GetExprChild(0);
  std::vector<const String*> names;
  if (IsSymbolNode(head)) {
    names.push_back(&static_cast<const TQBSymbolExprNode*>(head)->Symbol);
  } else if (IsListNode(head)) {
    for (int32_t i = 0; i < head->ChildCount(); ++i) {
      if (!IsSymbolNode(head->GetExprChild(i))) return -1;
      names.push_back(&static_cast<const TQBSymbolExprNode*>(head->GetExprChild(i))->Symbol);
    }
  }
  if (static_cast<int32_t>(names.size()) != AParameters) return -1;
  for (const String* name : names)
    if (!IsValidIdent(*name)) return -1;
  ++Depth;
  const size_t before = Lambdas.size();
  int32_t slots[2] = {-1, -1};
  for (size_t i = 0; i < names.size(); ++i) {
    slots[i] = NewSlot(Depth);
    Lambdas.push_back({names[i], slots[i], Depth});
  }
  // The function value made by ↦ is one node; its body runs one level below the node that calls it.
  const size_t nodesBefore = P.FNodes.size();
  const int32_t body = Compile(ANode->GetExprChild(1), ALevel + 1);
  Lambdas.resize(before);
  --Depth;
  if (body < 0) return -1;
  AOwner.Slot = slots[0];
  AOwner.Slot2 = slots[1];
  AOwner.Third = body;
  int32_t functionNodes = 0;
  for (size_t i = nodesBefore; i < P.FNodes.size(); ++i)
    functionNodes += P.FNodes[i].Kind == nkParameter || P.FNodes[i].Kind == nkConstant ? 0 : 1;
  AOwner.BodyNodes = functionNodes;
  return body;
}

int32_t TCompiler::NamedFunction(TQBSymbolExprNode* AName, int32_t AParameters,
                                 TCompiledListRecursion::TNode& AOwner) {
  if (AName->Preloaded || Parameter(AName) >= 0) return -1;
  const int32_t function = FunctionNamed(*AName, AParameters);
  if (function < 0) return -1;
  AOwner.Function = function;
  // The name's read is no function node; the body's nodes count as they run.
  AOwner.BodyNodes = 0;
  return 0;
}

int32_t TCompiler::FunctionNamed(const TQBSymbolExprNode& AName, int32_t AParameters) {
  const TQuorbexObject* value = nullptr;
  TVariableLookupCache cache;
  const auto* f = Call.GetContext().TryGetVariable(AName.Symbol, cache, value) ? QBOCast<TCustomFunctionObj>(value)
                                                                              : nullptr;
  if (!f) {
    // A name that names nothing yet may name a function by a later call.
    if (!value) P.FNameMissing = true;
    return -1;
  }
  const TCustomFunctionObj::TBodyRef body = f->Body();
  // A call of another count of arguments fails, and one list for several parameters is spread: the tree's.
  if (static_cast<int32_t>(body->Arguments.size()) != AParameters) return -1;
  const int32_t function = CompileFunction(P, Call, *body, &body, BuildsLists);
  if (function < 0) return -1;
  Names.push_back({AName.Symbol, function, {}});
  return function;
}

int32_t TCompiler::CompileCall(TQBExprNode* ANode, int32_t ALevel) {
  auto* name = NodeCast<TQBSymbolExprNode>(ANode->GetExprChild(0));
  const int32_t n = ANode->ChildCount() - 1;
  if (!name || name->Preloaded || n > MaxArguments) return -1;
  if (Parameter(name) >= 0) {
    // The function a parameter holds: found among the form's functions when the call runs.
    TCompiledListRecursion::TNode node;
    node.Kind = nkCallValue;
    node.Level = ALevel;
    if ((node.Right = Compile(name, ALevel + 1)) < 0) return -1;
    return AddCall(std::move(node), ANode, n, ALevel);
  }
  const int32_t function = FunctionNamed(*name, n);
  if (function < 0) return -1;
  TCompiledListRecursion::TNode node;
  node.Kind = nkCall;
  node.Function = function;
  node.Level = ALevel;
  return AddCall(std::move(node), ANode, n, ALevel);
}

int32_t TCompiler::AddCall(TCompiledListRecursion::TNode&& ANode, TQBExprNode* ACall, int32_t ACount,
                           int32_t ALevel) {
  std::vector<int32_t> arguments;
  for (int32_t i = 0; i < ACount; ++i) {
    const int32_t a = Compile(ACall->GetExprChild(i + 1), ALevel + 1);
    if (a < 0) return -1;
    arguments.push_back(a);
  }
  ANode.First = static_cast<int32_t>(Operands.size());
  ANode.Count = ACount;
  Operands.insert(Operands.end(), arguments.begin(), arguments.end());
  return Add(std::move(ANode));
}

bool TCompiler::ReadsSlot(int32_t ANode, int32_t ASlot) const {
  if (ANode < 0) return false;
  const TCompiledListRecursion::TNode& node = P.FNodes[static_cast<size_t>(ANode)];
  if (node.Kind == nkParameter) return node.Slot == ASlot;
  if (node.Kind == nkCall || node.Kind == nkCatenate || node.Kind == nkListOf)
    for (int32_t i = 0; i < node.Count; ++i)
      if (ReadsSlot(Operands[static_cast<size_t>(node.First + i)], ASlot)) return true;
  return ReadsSlot(node.Left, ASlot) || ReadsSlot(node.Right, ASlot) || ReadsSlot(node.Third, ASlot);
}

int32_t TCompiler::Compile(TQBExprNode* ANode, int32_t ALevel) {
  if (!ANode) return -1;
  TCompiledListRecursion::TNode node;
  if (const auto* literal = NodeCast<TQBLiteralExprNode>(ANode)) {
    if (!literal->Literal) return -1;
    node.Kind = nkConstant;
    node.Constant = TValue::Of(literal->Literal.get());
    return Add(std::move(node));
  }
  if (auto* symbol = NodeCast<TQBSymbolExprNode>(ANode)) {
    const int32_t slot = Parameter(symbol);
    if (slot < 0) return Variable(symbol);
    node.Kind = nkParameter;
    node.Slot = slot;
    const int32_t index = Add(std::move(node));
    if (index < 0) return -1;
    ++Reads[static_cast<size_t>(slot)];
    LastRead[static_cast<size_t>(slot)] = index;
    if (Depth > SlotDepth[static_cast<size_t>(slot)]) ReadDeeper[static_cast<size_t>(slot)] = 1;
    return index;
  }
  const TClasses& c = Classes();
  const TTreeNodeClass k = ANode->NodeClassType();
  if (!k) return -1;
  const int32_t count = ANode->ChildCount();
  if (ALevel > Height) Height = ALevel;
  node.Level = ALevel;
  const auto operand = [&](int32_t AIndex) { return Compile(ANode->GetExprChild(AIndex), ALevel + 1); };
  const auto unary = [&](TNodeKind AKind) {
    if (count != 1) return -1;
    node.Kind = AKind;
    if ((node.Left = operand(0)) < 0) return -1;
    return Add(std::move(node));
  };
  const auto binary = [&](TNodeKind AKind, uint8_t AOperation) {
    if (count != 2) return -1;
    node.Kind = AKind;
    node.Operation = AOperation;
    if ((node.Left = operand(0)) < 0 || (node.Right = operand(1)) < 0) return -1;
    return Add(std::move(node));
  };
  if (k == c.If) {
    if (count != 3) return -1;
    node.Kind = nkIf;
    if ((node.Left = operand(0)) < 0 || (node.Right = operand(1)) < 0 || (node.Third = operand(2)) < 0) return -1;
    return Add(std::move(node));
  }
  if (k == c.Less) return binary(nkCompare, reLess);
  if (k == c.LessOrEqual) return binary(nkCompare, reLessOrEqual);
  if (k == c.Greater) return binary(nkCompare, reGreater);
  if (k == c.GreaterOrEqual) return binary(nkCompare, reGreaterOrEqual);
  if (k == c.Equal) return binary(nkCompare, reEqual);
  if (k == c.NotEqual) return binary(nkCompare, reNotEqual);
  if (k == c.Sum) return binary(nkArithmetic, arSum);
  if (k == c.Difference) return binary(nkArithmetic, arDifference);
  if (k == c.Product) return binary(nkArithmetic, arProduct);
  if (k == c.And) return binary(nkAnd, 0);
  if (k == c.Or) return binary(nkOr, 0);
  if (k == c.Negation) return unary(nkNegation);
  if (k == c.Not) return unary(nkNot);
  if (k == c.Length) return unary(nkLength);
  if ((k == c.First || k == c.Last) && count == 2) {
    BuildsLists = true;
    return binary(k == c.First ? nkFirstCount : nkLastCount, 0);
  }
  if (k == c.First) return unary(nkFirst);
  if (k == c.Last) return unary(nkLast);
  if (k == c.Mod) return binary(nkMod, 0);
  if (k == c.Floor && count == 1) {
    // floor(a / b): the quotient's node is one level further down.
    TQBExprNode* quotient = ANode->GetExprChild(0);
    if (!quotient || quotient->NodeClassType() != c.Quotient || quotient->ChildCount() != 2) return -1;
    if (ALevel + 1 > Height) Height = ALevel + 1;
    node.Kind = nkFloorQuotient;
    if ((node.Left = Compile(quotient->GetExprChild(0), ALevel + 2)) < 0 ||
        (node.Right = Compile(quotient->GetExprChild(1), ALevel + 2)) < 0)
      return -1;
    return Add(std::move(node));
  }
  if (k == c.Subscript) return binary(nkElement, 0);
  if (k == c.IsList) {
    BuildsLists = true;
    return unary(nkIsList);
  }
  if (k == c.Rest) {
    BuildsLists = true;
    return unary(nkRest);
  }
  if (k == c.Append) {
    BuildsLists = true;
    return binary(nkAppend, 0);
  }
  if (k == c.Catenate || k == c.ListOf) {
    if (k == c.Catenate && count < 1) return -1;
    BuildsLists = true;
    node.Kind = k == c.Catenate ? nkCatenate : nkListOf;
    std::vector<int32_t> operands;
    for (int32_t i = 0; i < count; ++i) {
      const int32_t o = operand(i);
      if (o < 0) return -1;
      operands.push_back(o);
    }
    node.First = static_cast<int32_t>(Operands.size());
    node.Count = count;
    Operands.insert(Operands.end(), operands.begin(), operands.end());
    return Add(std::move(node));
  }
  if (k == c.Filter || k == c.Apply) {
    if (count != 2) return -1;
    BuildsLists = true;
    node.Kind = k == c.Filter ? nkFilter : nkApply;
    if ((node.Left = operand(0)) < 0 || CompileLambda(ANode->GetExprChild(1), 1, ALevel + 1, node) < 0) return -1;
    // x ↦ x < e with e not reading x: e once per walk.
    if (node.Kind == nkFilter && node.Function < 0) {
      const TCompiledListRecursion::TNode& body = P.FNodes[static_cast<size_t>(node.Third)];
      if (body.Kind == nkCompare) {
        const auto isParameter = [&](int32_t ANodeIndex) {
          const TCompiledListRecursion::TNode& n = P.FNodes[static_cast<size_t>(ANodeIndex)];
          return n.Kind == nkParameter && n.Slot == node.Slot;
        };
        if (isParameter(body.Left) && !ReadsSlot(body.Right, node.Slot)) {
          node.Invariant = true;
          node.ParameterLeft = true;
        } else if (isParameter(body.Right) && !ReadsSlot(body.Left, node.Slot)) {
          node.Invariant = true;
        }
      }
    }
    return Add(std::move(node));
  }
  if (k == c.Accumulate) {
    if (count != 3) return -1;
    BuildsLists = true;
    node.Kind = nkAccumulate;
    if ((node.Left = operand(0)) < 0 || (node.Right = operand(1)) < 0 ||
        CompileLambda(ANode->GetExprChild(2), 2, ALevel + 1, node) < 0)
      return -1;
    return Add(std::move(node));
  }
  if (k == c.Call && count >= 1) return CompileCall(ANode, ALevel);
  // max, min and the other routines of two numbers, as the tree calls them for two numbers.
  if (const TTypedRoutine* routine = FindTypedRoutine(k);
      routine && count == 2 && routine->Arity() == 2 && (routine->RealOfReals || routine->IntegerOfIntegers)) {
    node.Routine = routine;
    return binary(nkRoutine, 0);
  }
  return -1;
}


bool TCompiledListRecursion::Stale() const {
  // A function compiled for an argument and freed since: its body's place may be another's now.
  for (size_t i = 1; i < FFunctions.size(); ++i)
    if (FFunctions[i].Weak.expired()) return true;
  return false;
}

bool TCompiledListRecursion::NamesHold(TQBFunction& ACall) {
  for (TCallName& n : FNames) {
    const TQuorbexObject* value = nullptr;
    if (!ACall.GetContext().TryGetVariable(n.Name, n.Cache, value)) return false;
    const auto* f = QBOCast<TCustomFunctionObj>(value);
    const TFunction& function = FFunctions[static_cast<size_t>(n.Function)];
    if (!f || f->Body().get() != function.Body) return false;
    if (n.Function > 0 && function.Weak.expired()) return false;
  }
  return true;
}

int32_t TCompiler::CompileFunction(TCompiledListRecursion& P, TQBFunction& ACall,
                                   const TCustomFunctionObj::TBody& ABody, const TCustomFunctionObj::TBodyRef* AHeld,
                                   bool& ABuildsLists) {
  for (size_t i = 0; i < P.FFunctions.size(); ++i)
    if (P.FFunctions[i].Body == &ABody) return static_cast<int32_t>(i);
  if (P.FFunctions.size() >= MaxFunctions || !ABody.Expression || ABody.Arguments.size() > MaxArguments) return -1;
  const int32_t index = static_cast<int32_t>(P.FFunctions.size());
  P.FFunctions.emplace_back();
  P.FFunctions.back().Body = &ABody;
  if (AHeld) P.FFunctions.back().Weak = *AHeld;
  TCompiler compiler{P, P.FOperands, P.FNames, ACall, index, &ABody.Arguments, {}, 0, 0, 0, {}, {}, {}, {}, ABuildsLists};
  for (size_t i = 0; i < ABody.Arguments.size(); ++i) compiler.NewSlot(0);
  const int32_t root = compiler.Compile(ABody.Expression->GetRoot(), 1);
  if (root < 0) return -1;
  // A slot read once, and not by a function made deeper (which may run many times), gives its value up there.
  for (size_t s = 0; s < compiler.Reads.size(); ++s)
    if (compiler.Reads[s] == 1 && !compiler.ReadDeeper[s]) P.FNodes[static_cast<size_t>(compiler.LastRead[s])].Moves = true;
  TCompiledListRecursion::TFunction& f = P.FFunctions[static_cast<size_t>(index)];
  f.Root = root;
  f.Parameters = static_cast<int32_t>(ABody.Arguments.size());
  f.FrameSize = compiler.FrameSize;
  f.Height = compiler.Height;
  return index;
}

TCompiledListRecursion::TCompiledListRecursion() = default;
TCompiledListRecursion::~TCompiledListRecursion() = default;

bool TCompiledListRecursion::Compile(TQBFunction& ACall, const TCustomFunctionObj::TBody& ABody) {
  FNodes.clear();
  FFunctions.clear();
  FOperands.clear();
  FNames.clear();
  FVariables.clear();
  FNameMissing = false;
  bool buildsLists = false;
  try {
    if (TCompiler::CompileFunction(*this, ACall, ABody, nullptr, buildsLists) != 0 || !buildsLists) {
      FNodes.clear();
      FFunctions.clear();
      return false;
    }
  } catch (const Exception&) {
    FFunctions.clear();
    return false;
  }
  return true;
}

// One call's run: the frames of the calls running, the recursion's depth and the requests it watches.
struct TCompiledListRecursion::TRun {
  const TCompiledListRecursion& P;
  std::vector<TValue>& Stack;
  size_t Top = 0;
  int32_t Base = 0;
  const std::atomic<uint8_t>* Requests = nullptr;
  uint64_t Nodes = 0;
  // The context variables are read from, and whether faults raise (worker mode).
  TExecutionContextRef* Context = nullptr;
  bool WorkerMode = false;
  TVariableLookupCache Caches[MaxVariables] = {};

  const TNode& NodeAt(int32_t AIndex) const { return P.FNodes[static_cast<size_t>(AIndex)]; }
  // A walk looks for a request at each element whose function runs (AEvery 1), or now and then, as the tree's
  // polls at each element would answer it.
  void Poll(int32_t AElement, int32_t AEvery = 1) const {
    if ((AElement & (AEvery - 1)) == 0 && Requests && Requests->load(std::memory_order_relaxed)) Leave();
  }
  int32_t OperandAt(int32_t AIndex) const { return P.FOperands[static_cast<size_t>(AIndex)]; }

  int64_t IntegerOf(int32_t ANode, TValue* AFrame) {
    const TValue v = Eval(ANode, AFrame);
    if (v.Kind() != TValue::kInteger) Leave();
    return v.Int();
  }
  bool TruthOf(int32_t ANode, TValue* AFrame) {
    const TValue v = Eval(ANode, AFrame);
    if (v.Kind() != TValue::kTruth) Leave();
    return v.Int() != 0;
  }
  TValue ListOf(int32_t ANode, TValue* AFrame) {
    TValue v = Eval(ANode, AFrame);
    if (!v.IsList()) Leave();
    return v;
  }
  // A relation of two numbers, one of them a real, as the tree tests it; = and ≠ of two texts.
  static bool Related(TRelation ARelation, const TValue& A, const TValue& B) {
    if (A.IsNumber() && B.IsNumber()) return Holds(ARelation, A.AsReal(), B.AsReal());
    if ((ARelation == reEqual || ARelation == reNotEqual) && A.Kind() == TValue::kObject &&
        B.Kind() == TValue::kObject && A.Object()->QBOClassType() == TQuorbexString::StaticClass() &&
        B.Object()->QBOClassType() == TQuorbexString::StaticClass())
      return (static_cast<const TQuorbexString*>(A.Object())->Value() ==
              static_cast<const TQuorbexString*>(B.Object())->Value()) == (ARelation == reEqual);
    Leave();
  }
  // A real result: one that is not finite, or a floating-point fault in worker mode, is the tree's.
  TValue RealResult(long double AValue) const {
    if (!std::isfinite(AValue) || (WorkerMode && FpFaultPending())) Leave();
    return TValue::Real(AValue);
  }
  TValue Eval(int32_t ANode, TValue* AFrame);
  TValue Walk(const TNode& ANode, TValue* AFrame);
  // The function of a walk for one element (and the accumulator first, B): made in place or by its name.
  TValue Invoke(const TNode& ANode, TValue* AFrame, TValue&& A, TValue&& B);
  // filter by a comparison with a value taken once: false where an element or the value is no integer.
  bool Integers(const TNode& ANode, const TValue& AList, std::vector<TValue>& AMade, TValue* AFrame);
  static bool TruthOf(const TValue& AValue) {
    if (AValue.Kind() != TValue::kTruth) Leave();
    return AValue.Int() != 0;
  }
  TValue CallFunction(const TNode& ANode, TValue* AFrame, int32_t AFunction);
  TValue CallValue(const TNode& ANode, TValue* AFrame);
};

TValue TCompiledListRecursion::TRun::Eval(int32_t AIndex, TValue* AFrame) {
  const TNode& node = NodeAt(AIndex);
  if (node.Kind == nkParameter) {
    TValue& slot = AFrame[node.Slot];
    return node.Moves ? std::move(slot) : TValue(slot);
  }
  if (node.Kind == nkConstant) return node.Constant;
  if (node.Kind == nkVariable) {
    // Read anew at each read, as the tree reads it; a name that names nothing, or no value, is the tree's.
    // The tree's order: a value bound to the name, then the variable.
    const TQuorbexObject* value = node.Symbol->Preloaded.get();
    if (!value && (node.Slot < 0 || !Context->TryGetVariable(P.FVariables[static_cast<size_t>(node.Slot)],
                                                             Caches[node.Slot], value)))
      Leave();
    if (!value || IsControlFlow(value)) Leave();
    return TValue::Of(value);
  }
  ++Nodes;
  switch (node.Kind) {
    case nkIf:
      return Eval(TruthOf(node.Left, AFrame) ? node.Right : node.Third, AFrame);
    case nkCompare: {
      const TValue a = Eval(node.Left, AFrame), b = Eval(node.Right, AFrame);
      const auto relation = static_cast<TRelation>(node.Operation);
      if (a.Kind() == TValue::kInteger && b.Kind() == TValue::kInteger)
        return TValue::Truth(Holds(relation, a.Int(), b.Int()));
      return TValue::Truth(Related(relation, a, b));
    }
    case nkArithmetic: {
      const TValue x = Eval(node.Left, AFrame), y = Eval(node.Right, AFrame);
      if (x.Kind() != TValue::kInteger || y.Kind() != TValue::kInteger) {
        if (!x.IsNumber() || !y.IsNumber()) Leave();
        const long double u = x.AsReal(), v = y.AsReal();
        return RealResult(node.Operation == arSum ? u + v : node.Operation == arDifference ? u - v : u * v);
      }
      const int64_t a = x.Int(), b = y.Int();
      int64_t r;
      const bool over = node.Operation == arSum          ? __builtin_add_overflow(a, b, &r)
                        : node.Operation == arDifference ? __builtin_sub_overflow(a, b, &r)
                                                         : __builtin_mul_overflow(a, b, &r);
      if (over) Leave();
      return TValue::Integer(r);
    }
    case nkNegation: {
      const TValue x = Eval(node.Left, AFrame);
      if (x.Kind() == TValue::kReal) return TValue::Real(-x.RealValue());
      if (x.Kind() != TValue::kInteger) Leave();
      const int64_t a = x.Int();
      if (a == INT64_MIN) Leave();
      return TValue::Integer(-a);
    }
    case nkAnd:
      return TValue::Truth(TruthOf(node.Left, AFrame) && TruthOf(node.Right, AFrame));
    case nkOr:
      return TValue::Truth(TruthOf(node.Left, AFrame) || TruthOf(node.Right, AFrame));
    case nkNot:
      return TValue::Truth(!TruthOf(node.Left, AFrame));
    case nkLength:
      return TValue::Integer(Count(ListOf(node.Left, AFrame)));
    case nkIsList: {
      const TValue v = Eval(node.Left, AFrame);
      return TValue::Truth(v.IsList() || (v.Kind() == TValue::kObject && v.Object()->Is<TQuorbexArray>()));
    }
    case nkFirst:
    case nkLast: {
      const TValue list = ListOf(node.Left, AFrame);
      const int32_t n = Count(list);
      if (n == 0) Leave();
      return ElementAt(list, node.Kind == nkFirst ? 0 : n - 1);
    }
    case nkFirstCount:
    case nkLastCount: {
      TValue list = ListOf(node.Left, AFrame);
      const int64_t k = IntegerOf(node.Right, AFrame);
      const int32_t n = Count(list);
      if (k < 0 || k > n) Leave();
      if (node.Kind == nkLastCount) return Part(std::move(list), n - static_cast<int32_t>(k), n);
      return Part(std::move(list), 0, static_cast<int32_t>(k));
    }
    case nkFloorQuotient:
    case nkMod: {
      const int64_t a = IntegerOf(node.Left, AFrame), b = IntegerOf(node.Right, AFrame);
      if (b <= 0) Leave();
      if (node.Kind == nkFloorQuotient) ++Nodes;
      const int64_t q = a / b, r = a % b;
      if (node.Kind == nkMod) return TValue::Integer(r < 0 ? r + b : r);
      return TValue::Integer(r < 0 ? q - 1 : q);
    }
    case nkRest: {
      TValue list = ListOf(node.Left, AFrame);
      const int32_t n = Count(list);
      if (n == 0) Leave();
      return Part(std::move(list), 1, n);
    }
    case nkElement: {
      const TValue list = ListOf(node.Left, AFrame);
      const int64_t k = IntegerOf(node.Right, AFrame);
      if (k < 1 || k > Count(list)) Leave();
      return ElementAt(list, static_cast<int32_t>(k - 1));
    }
    case nkCatenate: {
      TValue result = Owned(ListOf(OperandAt(node.First), AFrame));
      for (int32_t i = 1; i < node.Count; ++i)
        AppendElements(result.List()->Items, ListOf(OperandAt(node.First + i), AFrame));
      return result;
    }
    case nkListOf: {
      auto* list = NewList();
      TValue result = TValue::Made(list);
      list->Items.reserve(static_cast<size_t>(node.Count));
      for (int32_t i = 0; i < node.Count; ++i) list->Items.push_back(Eval(OperandAt(node.First + i), AFrame));
      return result;
    }
    case nkAppend: {
      TValue result = Owned(ListOf(node.Left, AFrame));
      result.List()->Items.push_back(Eval(node.Right, AFrame));
      return result;
    }
    case nkFilter:
    case nkApply:
    case nkAccumulate:
      return Walk(node, AFrame);
    case nkCall:
      return CallFunction(node, AFrame, node.Function);
    case nkCallValue:
      return CallValue(node, AFrame);
    case nkRoutine: {
      const TValue x = Eval(node.Left, AFrame), y = Eval(node.Right, AFrame);
      const TTypedRoutine& routine = *node.Routine;
      if (x.Kind() == TValue::kInteger && y.Kind() == TValue::kInteger) {
        if (routine.IntegerOfIntegers) return TValue::Integer(routine.IntegerOfIntegers(x.Int(), y.Int()));
        int64_t r;
        if (routine.IntegerOfIntegersIf && routine.IntegerOfIntegersIf(x.Int(), y.Int(), r)) return TValue::Integer(r);
        Leave();
      }
      if (!x.IsNumber() || !y.IsNumber() || !routine.RealOfReals) Leave();
      return RealResult(routine.RealOfReals(x.AsReal(), y.AsReal()));
    }
    default:
      Leave();
  }
}

TValue TCompiledListRecursion::TRun::Invoke(const TNode& ANode, TValue* AFrame, TValue&& A, TValue&& B) {
  if (ANode.Function < 0) {
    AFrame[ANode.Slot] = std::move(A);
    if (ANode.Slot2 >= 0) AFrame[ANode.Slot2] = std::move(B);
    return Eval(ANode.Third, AFrame);
  }
  // A function by its name runs where a function made in place would: its root two levels below the walk.
  const TFunction& f = P.FFunctions[static_cast<size_t>(ANode.Function)];
  const int32_t base = Base + ANode.Level + 1;
  if (base + f.Height > TQBFunction::MaxRecursionDepth) Leave();
  if (Top + static_cast<size_t>(f.FrameSize) > Stack.size()) Leave();
  TValue* frame = Stack.data() + Top;
  Top += static_cast<size_t>(f.FrameSize);
  frame[0] = std::move(A);
  if (f.Parameters == 2) frame[1] = std::move(B);
  const int32_t saved = Base;
  Base = base;
  TValue result = Eval(f.Root, frame);
  Base = saved;
  for (int32_t i = 0; i < f.FrameSize; ++i) frame[i].reset();
  Top -= static_cast<size_t>(f.FrameSize);
  return result;
}

TValue TCompiledListRecursion::TRun::Walk(const TNode& ANode, TValue* AFrame) {
  // The function value ↦ makes, one node, and its body's nodes for each element.
  ++Nodes;
  TValue list = ListOf(ANode.Left, AFrame);
  const int32_t n = Count(list);
  Nodes += static_cast<uint64_t>(n) * static_cast<uint64_t>(ANode.BodyNodes);
  const auto done = [&] {
    if (ANode.Function >= 0) return;
    AFrame[ANode.Slot].reset();
    if (ANode.Slot2 >= 0) AFrame[ANode.Slot2].reset();
  };
  if (ANode.Kind == nkAccumulate) {
    TValue accumulator = Eval(ANode.Right, AFrame);
    for (int32_t i = 0; i < n; ++i) {
      Poll(i);
      accumulator = Invoke(ANode, AFrame, std::move(accumulator), ElementAt(list, i));
    }
    done();
    return accumulator;
  }
  auto* made = NewList();
  TValue result = TValue::Made(made);
  if (ANode.Kind == nkApply) {
    made->Items.reserve(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) {
      Poll(i);
      made->Items.push_back(Invoke(ANode, AFrame, ElementAt(list, i), TValue()));
    }
    done();
    return result;
  }
  made->Items.reserve(static_cast<size_t>(n));
  if (ANode.Invariant && n > 0 && Integers(ANode, list, made->Items, AFrame)) return result;
  made->Items.clear();
  for (int32_t i = 0; i < n; ++i) {
    Poll(i);
    TValue e = ElementAt(list, i);
    if (TruthOf(Invoke(ANode, AFrame, TValue(e), TValue()))) made->Items.push_back(std::move(e));
  }
  done();
  return result;
}

bool TCompiledListRecursion::TRun::Integers(const TNode& ANode, const TValue& AList, std::vector<TValue>& AMade,
                                            TValue* AFrame) {
  // The comparison's other side once, for integers of the default format only; false for another kind.
  const TNode& compare = NodeAt(ANode.Third);
  const TValue boundValue = Eval(ANode.ParameterLeft ? compare.Right : compare.Left, AFrame);
  if (boundValue.Kind() != TValue::kInteger) return false;
  const int64_t bound = boundValue.Int();
  const auto relation = static_cast<TRelation>(compare.Operation);
  const bool left = ANode.ParameterLeft;
  const int32_t from = AList.From(), n = Count(AList);
  if (AList.Kind() == TValue::kList) {
    const std::vector<TValue>& items = AList.List()->Items;
    for (int32_t i = 0; i < n; ++i) {
      Poll(i, 1024);
      const TValue& e = items[static_cast<size_t>(from + i)];
      if (e.Kind() != TValue::kInteger) return false;
      if (left ? Holds(relation, e.Int(), bound) : Holds(relation, bound, e.Int())) AMade.push_back(e);
    }
  } else {
    const std::span<const TQBObjectPtr> elements = AList.Array()->Elements();
    for (int32_t i = 0; i < n; ++i) {
      Poll(i, 1024);
      TValue e = TValue::Of(elements[static_cast<size_t>(from + i)].get());
      if (e.Kind() != TValue::kInteger) return false;
      if (left ? Holds(relation, e.Int(), bound) : Holds(relation, bound, e.Int())) AMade.push_back(std::move(e));
    }
  }
  return true;
}

TValue TCompiledListRecursion::TRun::CallValue(const TNode& ANode, TValue* AFrame) {
  // A parameter holding a user function compiled in the form (for the arguments of the call from the tree).
  const TValue callee = Eval(ANode.Right, AFrame);
  const auto* f = callee.Kind() == TValue::kObject ? QBOCast<TCustomFunctionObj>(callee.Object()) : nullptr;
  if (!f) Leave();
  const TCustomFunctionObj::TBody* body = f->Body().get();
  for (size_t i = 0; i < P.FFunctions.size(); ++i) {
    const TFunction& function = P.FFunctions[i];
    if (function.Body != body) continue;
    // Another count of arguments fails, and one list for several parameters is spread: the tree's.
    if (function.Root < 0 || function.Parameters != ANode.Count || (ANode.Count == 1 && body->Arguments.size() >= 2))
      Leave();
    return CallFunction(ANode, AFrame, static_cast<int32_t>(i));
  }
  Leave();
}

TValue TCompiledListRecursion::TRun::CallFunction(const TNode& ANode, TValue* AFrame, int32_t AFunction) {
  const TFunction& f = P.FFunctions[static_cast<size_t>(AFunction)];
  // The callee's root lies one level below the call node; its deepest node must stay within the limit, as
  // the tree's, whose failure then is the tree's to give.
  const int32_t base = Base + ANode.Level;
  if (base + f.Height > TQBFunction::MaxRecursionDepth) Leave();
  if (Requests && Requests->load(std::memory_order_relaxed)) Leave();
  // The frame is taken first and the arguments made in it: the calls they make take frames above it.
  if (Top + static_cast<size_t>(f.FrameSize) > Stack.size()) Leave();
  TValue* frame = Stack.data() + Top;
  Top += static_cast<size_t>(f.FrameSize);
  for (int32_t i = 0; i < ANode.Count; ++i) frame[i] = Eval(OperandAt(ANode.First + i), AFrame);
  const int32_t saved = Base;
  Base = base;
  TValue result = Eval(f.Root, frame);
  Base = saved;
  for (int32_t i = 0; i < f.FrameSize; ++i) frame[i].reset();
  Top -= static_cast<size_t>(f.FrameSize);
  return result;
}

TCompiledLoopBody::TCallResult TCompiledListRecursion::TryCall(TQBFunction& ACall,
                                                               const TCustomFunctionObj::TBody& ABody,
                                                               std::span<const TQBObjectPtr> AArguments,
                                                               TQBObjectPtr& AResult) {
  if (AArguments.size() > static_cast<size_t>(MaxArguments)) return TCompiledLoopBody::TCallResult::crNever;
  const TQuorbexObject* arguments[MaxArguments];
  for (size_t i = 0; i < AArguments.size(); ++i) arguments[i] = AArguments[i].get();
  return TryCall(ACall, ABody, std::span<const TQuorbexObject* const>(arguments, AArguments.size()), AResult);
}

TCompiledLoopBody::TCallResult TCompiledListRecursion::TryCall(TQBFunction& ACall,
                                                               const TCustomFunctionObj::TBody& ABody,
                                                               std::span<const TQuorbexObject* const> AArguments,
                                                               TQBObjectPtr& AResult) {
  using R = TCompiledLoopBody::TCallResult;
  if (TCompiledLoopBody::TreeOnly()) return R::crTree;
  std::shared_ptr<TCompiledListRecursion> form = ABody.ListRecursion;
  if (form && form->FRefused) return R::crNever;
  if (!form) {
    form = std::make_shared<TCompiledListRecursion>();
    if (!form->Compile(ACall, ABody)) {
      // A body of this kind whose callee is not made yet may compile for a later call.
      form->FRefused = !form->FNameMissing;
      if (form->FRefused) ABody.ListRecursion = form;
      return R::crNever;
    }
    ABody.ListRecursion = form;
  } else if (!form->NamesHold(ACall) || form->Stale()) {
    if (!form->Compile(ACall, ABody)) {
      ABody.ListRecursion.reset();
      return R::crNever;
    }
  }
  if (!form->NamesHold(ACall)) return R::crTree;
  if (static_cast<size_t>(form->FFunctions.front().Parameters) != AArguments.size()) return R::crNever;
  // A user function handed over as an argument is compiled beside the others, for the calls of the parameter.
  for (const TQuorbexObject* a : AArguments)
    if (const auto* f = QBOCast<TCustomFunctionObj>(a)) {
      const TCustomFunctionObj::TBodyRef body = f->Body();
      bool buildsLists = false;
      try {
        TCompiler::CompileFunction(*form, ACall, *body, &body, buildsLists);
      } catch (const Exception&) {
        return R::crTree;
      }
    }
  const TFunction& entry = form->FFunctions.front();
  TExecutionContextRef& context = ACall.GetContext();
  const std::atomic<uint8_t>* requests = TQBFunction::RequestWord(context);
  if (!requests) return R::crNever;
  if (GetFpMode() == TFpMode::fpWorker && FpFaultPending()) return R::crTree;
  const int32_t base = TQBFunction::CurrentDepth(context);
  if (base + entry.Height > TQBFunction::MaxRecursionDepth) return R::crTree;

  // Each call takes a frame, and each goes at least one level deeper: the limit bounds the frames.
  thread_local std::vector<TValue> stack;
  int32_t widest = 0;
  for (const TFunction& f : form->FFunctions) widest = std::max(widest, f.FrameSize);
  const size_t needed = static_cast<size_t>(widest) * (TQBFunction::MaxRecursionDepth + 2);
  TRun run{*form, stack};
  try {
    if (stack.size() < needed) stack.resize(needed);
    run.Requests = TQBExprNode::OnMainThread() ? nullptr : requests;
    run.Context = &context;
    run.WorkerMode = GetFpMode() == TFpMode::fpWorker;
    run.Base = base;
    TValue* frame = stack.data();
    run.Top = static_cast<size_t>(entry.FrameSize);
    for (size_t i = 0; i < AArguments.size(); ++i) frame[i] = TValue::Of(AArguments[i]);
    TValue result = run.Eval(entry.Root, frame);
    for (int32_t i = 0; i < entry.FrameSize; ++i) frame[i].reset();
    AResult = result.ToObject();
  } catch (const TLeave&) {
    for (TValue& v : stack) v.reset();
    // A fault the run raised is the tree's to raise again: the flags are as they were before it.
    if (run.WorkerMode) FpClearFlags();
    return R::crTree;
  } catch (const std::bad_alloc&) {
    for (TValue& v : stack) v.reset();
    return R::crTree;
  } catch (const Exception&) {
    for (TValue& v : stack) v.reset();
    return R::crTree;
  }
#ifdef QB_STEP_COUNTS
  GNodesRun += run.Nodes;
#endif
  GCallsRun.fetch_add(1, std::memory_order_relaxed);
  return R::crDone;
}

uint64_t TCompiledListRecursion::NodesRun() { return GNodesRun; }
uint64_t TCompiledListRecursion::CallsRun() { return GCallsRun.load(std::memory_order_relaxed); }
