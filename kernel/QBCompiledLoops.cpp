// Loop bodies of integer and real arithmetic run on machine numbers, with the results the tree would give.
#include "QBCompiledLoops.h"

#include "QBCompiledArrayValues.h"
#include "QBCompiledRecursion.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>
#include <typeinfo>
#include <unordered_map>

#include "QBArray.h"
#include "QBCharClass.h"
#include "QBException.h"
#include "QBFailures.h"
#include "QBFcnMgr.h"
#include "QBFpMode.h"
#include "QBFunctionValues.h"
#include "QBKernelDefs.h"
#include "QBMatrixValues.h"
#include "QBNumFormat.h"
#include "QBObjStore.h"
#include "QBPauseCount.h"
#include "QBRandom.h"
#include "QBRandomState.h"
#include "QBSetValues.h"
#include "QBStrSearch.h"
#include "QBStringValues.h"
#include "QBStructValues.h"
#include "QBTypedRoutines.h"
#include "QBValueFactories.h"
#include "QBVectorValues.h"

namespace {

// Loops shorter than this run on the tree: compiling would cost more than it saves.
constexpr int64_t MinCompiledSteps = 16;
// Calls inlined within calls; a deeper chain (a recursion, say) is left to the tree.
constexpr int32_t MaxInlinedCalls = 8;
constexpr size_t MaxCallArguments = 8;
// The loop variables a recursive call saves at most; a body with more is the tree's.
constexpr size_t MaxFrameLocals = 8;
// The most names a, b, … ≔ … assigns compiled.
constexpr int32_t MaxMultipleTargets = 8;

// The steps handed back to the tree before it runs the rest of a loop.
constexpr int32_t MaxFallbacks = 8;

std::atomic<uint64_t> GStepsRun{0};
thread_local bool GTreeOnly = false;
thread_local uint64_t GCompiledNodes = 0;

}  // namespace

#ifdef QB_STEP_COUNTS
extern thread_local uint64_t GTreeFunctionNodes;
#endif

namespace {

enum class TOpKind : uint8_t {
  okConstant, okRead, okAssign, okSequence, okCall, okSum, okDifference, okProduct, okQuotient, okPower, okNegation,
  okIf, okAnd, okOr, okNot,
  // s ≔ s + t with a string in s: the slot's text extended by a string constant's or another string slot's.
  okAppend,
  // A[i, j] of a real matrix in a variable, read (Left, Right the indices) and assigned (Left the value, Right and
  // Third the indices), the entry written in place as the tree's assignment writes it.
  okEntry, okEntryAssign,
  // s ≔ s + e on integers or reals in one op (Left is e): the everyday accumulation without the sum's own dispatch.
  okAccumulate,
  // A call of a function whose body is being compiled further out: a recursion, run in a frame of its own.
  okRecursiveCall,
  // A built-in function's typed routine, by the types of its arguments and result.
  okRealOfReal, okIntegerOfReal, okIntegerOfInteger, okIntegerOfIntegers, okRealOfReals,
  okIntegerOfIntegersIf, okBooleanOfInteger,
  // The absolute value of a real (Left), without the routine's call: a convergence test's usual part.
  okAbsolute,
  // A test of the one unit of a text (Left).
  okBooleanOfCharacter,
  // odd and even of an integer (Left): Integer is 1 for odd.
  okParity,
  // A rounding routine of the quotient of two integers (Left, Right).
  okRoundedQuotient,
  // v[k] of a real vector (Right the index), v[k] ≔ e (Left the value), L[k] of a list and L[k] ≔ e.
  okVectorEntry, okVectorEntryAssign, okListEntry, okListEntryAssign,
  // L[i][j] of a list of lists (Third the row's index, Right the element's), and L[i][j] ≔ e (Left the value).
  okRowEntry, okRowEntryAssign,
  // inc and dec of an integer element of a list: Right the index, Left and Integer as for okInc; of an element of
  // a list's row (Third the row's index) and of a member of a list's structure (First as for okElementMember).
  okListInc, okRowInc, okElementMemberInc,
  // P[k].x of a list of structures (Right the index, First the member's name in FMemberNames), P[k].x ≔ e (Left
  // the value).
  okElementMember, okElementMemberAssign,
  // A step the tree must run (a structure's member that does not exist, which it reports).
  okFail,
  // inc and dec of an integer slot: Left the step (-1 for 1), Integer the sign.
  okInc,
  // Loops inside the body: for (Left, Right its range, Third its body, Slot its variable's slot), while and until
  // (Left the condition, Third the body). Integer is the function nodes one step of the loop stands for.
  okFor, okWhile, okUntil,
  // ForEach over a real vector (Count 1) or a list (Count 0) whose place in its array is First: Slot its
  // variable's slot, Third its body, Integer as for the loops above.
  okForEach,
  // ∑ and ∏ of an expression over an integer index: Left and Right the range, Third the term, Slot the index's
  // slot, Count 1 for the product; Integer the function nodes one term stands for.
  okIndexedFold,
  // sum, product, max and min (Integer 0 to 3) of a list (Count 0) or a real vector (Count 1) at Index.
  okContainerFold,
  // contains(C, x) of a list (Count 0) or a real vector (Count 1) at Index and a number Left.
  okContains,
  // s[k] = t and s[k] ≠ t of a string slot and a text constant: Right the index, Integer the text's one unit (-1
  // for a text of another length, which no character equals).
  okCharEqual, okCharNotEqual,
  // RandomReal() with Count bounds in Left and Right; RandomInt(n) and RandomInt(a, b) of integers likewise.
  okRandomReal, okRandomInt,
  // VarAppend(L, e) of a list slot: Left the number appended.
  okListAppend,
  // L ≔ append(L, e) of a list slot (Left the number appended): the list made anew by the first of a run, then
  // extended in place. L ≔ '(e1, …) (Count numbers from First), L ≔ M and L ≔ append(M, e) (Right M's place in
  // FLists, Left e or -1): a list made anew in place of the variable's.
  okListAssignAppend, okListAssign,
  // L ≔ compute(e, k, a, b) of a list slot: the numbers e (FOperands[First + 2]) for k (the integer at Integer)
  // from a to b (FOperands[First], FOperands[First + 1]) in a new list in place of the variable's; Real is the
  // function nodes one element stands for.
  okListCompute,
  // L ≔ f(…) of a list slot and a built-in function f called generically (Node, its operands First and Count, as
  // for okBuiltin): the list f makes in place of the variable's; any other value fails the step.
  okListBuiltin,
  // VarSwap(v, i, j) of a list (Count 0) or a real vector (Count 1): Left and Right the indices.
  okSwap,
  // VarRemove(L, k) and VarInsert(L, k, e) of a list slot (Left the index, Right the number inserted): the list
  // changed where it is, as the tree's edit changes it. L ≔ remove(L, k), L ≔ insert(L, k, e) and L ≔ rest(L)
  // (First -1; rest's Left -1, the first element), and the same of another list M (First M's place in FLists):
  // the tree's copy made by the first of a run and then changed in place, or a copy of M changed, in place of
  // L's list.
  okListRemove, okListAssignRemove, okListInsert, okListAssignInsert,
  // a, b, … ≔ e1, e2, … of numbers and truths: the Count values' ops in FOperands from First, then their slots;
  // every value made before the first is stored.
  okMultipleAssign,
  // length(L) of a list slot.
  okLength,
  // A built-in function without a typed routine: its node's own body on the operands' values (First, Count); a
  // string result goes to the text at Index.
  okBuiltin,
  // s[k] of a string slot (Left its read, Right the index): the one unit, a text at Index.
  okCharAt,
  // s = t and s ≠ t of two strings (Left, Right).
  okStringEqual, okStringNotEqual,
  // r ≔ r + e and r ≔ e + r with a string in r and a string e (Left) other than a literal or a name: the slot's
  // text extended at its end or its start.
  okAppendValue, okPrepend,
  // r ≔ e with a string in r and a string e (Left): the slot's text replaced.
  okStringAssign,
  // StringPos, StringContains and StringCount (Integer 0, 1, 2) of two texts (Left the text, Right the pattern),
  // and contains (Integer 3) of two texts, by the text's own search,
  // by the routines their bodies call, with the options and the start their bodies take when none is given.
  okStringSearch,
  // chr(k) of an integer (Left): the one unit, a text at Index; a code the function refuses fails the step.
  okCharacter,
  // string(x) of a number (Left), as its value writes it, and reverse(s) of a text (Left): a text at Index.
  okNumberText, okReverseText,
  // UpperCase(s) and LowerCase(s) of a text (Left; Integer 1 for upper): by the routine their bodies call, a text
  // at Index.
  okCaseText,
  // break() and continue(): the signal the enclosing loop (or the loop driving the body) takes.
  okBreak, okContinue,
  // ord(s) of a one-unit text (Left): its code, a coded integer in ord's format.
  okCharCode,
  // r ≔ e of a coded slot: the integer e (Left) and its format, ord's (Integer) or a coded slot's (Right its
  // place; -1 for Integer's).
  okCodedAssign,
  // ElementOf (Integer 0) and NotElementOf (Integer 1) of an integer (Left) and the set in a variable the body
  // does not assign (FSetVariables[Index]), read where it is stored: ElementOf's own search.
  okSetElement,
  // Chains of two or more operands, all of them evaluated before the first pair is compared, as the tree does.
  okEqual, okNotEqual, okLess, okLessOrEqual, okGreater, okGreaterOrEqual,
  // Exact rationals: the real of a rational op (Left), as the tree converts it.
  okRationalReal,
  // Complex numbers (Type tyComplex, each value's kind decided by the step; a complex slot's read is okRead): a
  // constant (Index its place in FComplexConstants), the arithmetic (Integer the operation, Count a power's
  // exponent; Left, Right), abs (Left), an assignment to a complex slot (Slot, Index, Left) and a comparison
  // (Type tyBoolean; Integer the relation, = ≠ < ≤ > ≥ from 0; Left, Right).
  okComplexConstant, okComplexArithmetic, okComplexAbsolute, okComplexAssign, okComplexComparison,
  // Values of generic calls: a variable's value read where it is kept, for a generic call's operand: a list slot's
  // (Count 0, Index its place in FLists) or a variable's (Count 1, Index its place in FValueVariables), or an
  // element of a list slot's, a vector or matrix as a value (Count 2, Left the integer index); and
  // S ≔ f(…) of a variable holding a set, a real vector or matrix or a structure (Index its place in
  // FValueVariables) and a generic call (Left): the call's value in place of the variable's.
  okValueRead, okValueAssign,
  // Folds of a value an operand makes (i138s3): sum, product, max and min (Integer 0 to 3) of the list of
  // integers a generic call (Left) gives, as the tree's aggregate of the list; any other value fails the step.
  okValueFold,
  // Texts (i138q): part(s, range(a, b)) of a text (Left) with 1 ≤ a ≤ b ≤ its length (Right a, Third b): the
  // units a … b, a text at Index; any other range is the tree's.
  okSubstring,
  // Lists made by calls and literals (i138t2): L ≔ e of a list slot and an op e (Left) of a value, a user
  // function's call or a generic call: the list in place of the variable's, taken over where it is a generic
  // call's own (Integer that call's op, -1 for a value read where it is kept, copied); any other value fails.
  okListFromValue,
  // A real vector copied into another (i138u7): w ≔ u of two vector slots (Index w's place in FVectors, Integer
  // u's), u's components written into w's of the same dimension; any other dimension fails the step.
  okVectorCopy,
  // Real vectors fused (i138u1): an arithmetic node's vector made component by component in a scratch (Integer
  // the operation, Left and Right its operands, Count 1 where the number came first, Index the scratch), its
  // leaves the okValueRead of a vector; V ≔ e of a variable holding a vector and such an op (Left; Index its
  // place in FValueVariables); norm of a vector op (Left); det and tr (Integer 0, 1) of a real matrix value (Left).
  okVectorArithmetic, okVectorAssign, okVectorNorm, okMatrixMeasure,
  // Functions kept in lists (i138u2): F[k](a) and F[k](a, b) of numbers, the function read by Left (an element
  // of a list slot, read in place), the Count arguments' ops from First: a user function's body given the numbers
  // by a compiled form of its own, kept by body; Node the call's node, by which its type is kept.
  okFunctionValueCall,
  // A function made in place by ↦ for a generic call's argument (i138u2): its node (FLambdas[Integer]) evaluated
  // once the loop's value is in the loop variable's nodes inside it, the function in FValues[Index].
  okMakeFunction,
  // filter, apply, accumulate, exists and ForAll with such a function (FWholeCalls[Integer]): the node evaluated by
  // the tree; its value a number or a truth, or counted (Measured) for length.
  okWholeCall,
  // A call of a user function whose body has a compiled list recursion (FListCalls[Integer]), its Count
  // arguments' ops from First: the recursion's own run, at the depth of the call node.
  okListRecursionCall,
  // Lists compared and reversed: L = M and L ≠ M of two values (Left, Right), by the values' own comparison as the
  // = node makes it, without the node's evaluation.
  okValueEqual, okValueNotEqual,
  // Texts replaced (i138u4): StringReplace of three texts (Left the text, Right the pattern, Third the
  // replacement), no options, no start, by the routine its body calls: a text at Index.
  okStringReplace,
  // format(f, '(…)) of a text (Left) and a literal list of integers and reals (its elements' ops First, Count;
  // Node the call's node, for the session's number formats): the text as format's body writes it, at Index.
  okFormatNumbers,
  // Aggregates of values (i138u6): sum, product, max, min and the three means (Integer 0 to 6) of the value an op
  // (Left) gives, by the value's own aggregate (Node the function's node, typed by what it gave before).
  okValueAggregate,
  // L ≔ catenate(L, M, …) in place (the lead's seventh round): the Count lists' ops from First.
  okListAssignCatenate,
  // S ≔ union(S, X) in place: X's value (Left) united into the set of FValueVariables[Index].
  okValueUnite,
  // Lists truncated in place (i138v6, QBCompiledListTruncate.inc): L ≔ truncate(L, m) and L ≔ truncate(M, m), as
  // okListAssignRemove takes its list (Left the length).
  okListAssignTruncate,
  // Values of calls subscripted (i138v5): e[k] of the list a call (Left) gives, the index (Right) evaluated first
  // as the tree's subscript does; the element read where the value keeps it, typed by the element it read before
  // (Aggregate the subscript's node); a text's copied to the text at Index. Of ToList(t) of a text (Count 1, Left
  // the text): its unit as a text at Index.
  okValueElement,
  // count(C, x) (i138v5): x (Right) a number or a text, compared as the object at FValues[Index]; C (Left) a list
  // value, by its own count, or a text (Count 1), its units equal to x's one.
  okCount,
  // a + b + … of texts (i138v5): the Count operands' texts from First joined, a text at Index.
  okTextSum,
  // Lists extended in place (i138w4, QBCompiledListExtend.inc): VarExtendWith(L, M) of a list slot, M's value
  // (Left) a list whose elements' copies go behind L's.
  okListExtend
};

bool StoresSlot(TOpKind AKind) {
  return AKind == TOpKind::okAssign || AKind == TOpKind::okAccumulate || AKind == TOpKind::okAppend ||
         AKind == TOpKind::okAppendValue || AKind == TOpKind::okPrepend || AKind == TOpKind::okStringAssign ||
         AKind == TOpKind::okEntryAssign || AKind == TOpKind::okVectorEntryAssign || AKind == TOpKind::okInc ||
         AKind == TOpKind::okListAppend || AKind == TOpKind::okListEntryAssign || AKind == TOpKind::okRowEntryAssign ||
         AKind == TOpKind::okListInc || AKind == TOpKind::okElementMemberAssign || AKind == TOpKind::okRowInc ||
         AKind == TOpKind::okElementMemberInc || AKind == TOpKind::okMultipleAssign || AKind == TOpKind::okSwap ||
         AKind == TOpKind::okListAssignAppend || AKind == TOpKind::okListAssign || AKind == TOpKind::okListCompute ||
         AKind == TOpKind::okListBuiltin || AKind == TOpKind::okListRemove || AKind == TOpKind::okListAssignRemove ||
         AKind == TOpKind::okListInsert || AKind == TOpKind::okListAssignInsert ||
         AKind == TOpKind::okListAssignTruncate ||
         AKind == TOpKind::okCodedAssign || AKind == TOpKind::okComplexAssign || AKind == TOpKind::okValueAssign ||
         AKind == TOpKind::okListFromValue || AKind == TOpKind::okVectorCopy || AKind == TOpKind::okVectorAssign ||
         AKind == TOpKind::okListAssignCatenate || AKind == TOpKind::okValueUnite ||
         // Lists extended in place (i138w4).
         AKind == TOpKind::okListExtend;
}

bool IsComparison(TOpKind AKind) { return AKind >= TOpKind::okEqual && AKind <= TOpKind::okGreaterOrEqual; }

// AFamily's routine for the relation AKind (a comparison's kind), AFamily taking the kind as a type's value: one
// switch for every routine templated on the relation.
template <class F>
auto ByRelation(TOpKind AKind, F&& AFamily) {
  using K = TOpKind;
  switch (AKind) {
    case K::okEqual: return AFamily(std::integral_constant<K, K::okEqual>{});
    case K::okNotEqual: return AFamily(std::integral_constant<K, K::okNotEqual>{});
    case K::okLess: return AFamily(std::integral_constant<K, K::okLess>{});
    case K::okLessOrEqual: return AFamily(std::integral_constant<K, K::okLessOrEqual>{});
    case K::okGreater: return AFamily(std::integral_constant<K, K::okGreater>{});
    default: return AFamily(std::integral_constant<K, K::okGreaterOrEqual>{});
  }
}

// The kinds whose Right is the index of an element, a matrix's row or a list's structure.
bool IndexedByRight(TOpKind AKind) {
  switch (AKind) {
    case TOpKind::okListEntry:
    case TOpKind::okRowEntry:
    case TOpKind::okVectorEntry:
    case TOpKind::okListEntryAssign:
    case TOpKind::okRowEntryAssign:
    case TOpKind::okVectorEntryAssign:
    case TOpKind::okListInc:
    case TOpKind::okRowInc:
    case TOpKind::okElementMember:
    case TOpKind::okElementMemberAssign:
    case TOpKind::okElementMemberInc:
    case TOpKind::okEntry:
    case TOpKind::okEntryAssign: return true;
    default: return false;
  }
}

// The longest chain of comparisons that compiles.
constexpr int32_t MaxChain = 8;

// The node classes that compile, found once by their registered class names.
struct TCompilableClasses {
  TTreeNodeClass Sum = KernelFunctionClass(u"FCN_Add");
  TTreeNodeClass Difference = KernelFunctionClass(u"FCN_Subtract");
  TTreeNodeClass Product = KernelFunctionClass(u"FCN_Multiply");
  TTreeNodeClass Quotient = KernelFunctionClass(u"FCN_Divide");
  TTreeNodeClass Power = KernelFunctionClass(u"FCN_Power");
  TTreeNodeClass Negation = KernelFunctionClass(u"FCN_UnaryMinus");
  TTreeNodeClass Assign = KernelFunctionClass(u"FCN_Assign");
  TTreeNodeClass Sequence = KernelFunctionClass(u"FCN_Do");
  TTreeNodeClass Call = KernelFunctionClass(u"FCN_Image");
  TTreeNodeClass List = TQBListExprNode::StaticClass();
  TTreeNodeClass Less = KernelFunctionClass(u"FCN_LessThan");
  TTreeNodeClass LessOrEqual = KernelFunctionClass(u"FCN_LessThanOrEqualTo");
  TTreeNodeClass Greater = KernelFunctionClass(u"FCN_GreaterThan");
  TTreeNodeClass GreaterOrEqual = KernelFunctionClass(u"FCN_GreaterThanOrEqualTo");
  TTreeNodeClass Equal = KernelFunctionClass(u"FCN_Equals");
  TTreeNodeClass NotEqual = KernelFunctionClass(u"FCN_NotEquals");
  TTreeNodeClass If = KernelFunctionClass(u"FCN_If");
  TTreeNodeClass And = KernelFunctionClass(u"FCN_And");
  TTreeNodeClass Or = KernelFunctionClass(u"FCN_Or");
  TTreeNodeClass Not = KernelFunctionClass(u"FCN_Not");
  TTreeNodeClass Subscript = KernelFunctionClass(u"FCN_Subscript");
  TTreeNodeClass For = KernelFunctionClass(u"FCN_For");
  TTreeNodeClass While = KernelFunctionClass(u"FCN_While");
  TTreeNodeClass Until = KernelFunctionClass(u"FCN_Until");
  TTreeNodeClass Inc = KernelFunctionClass(u"FCN_Inc");
  TTreeNodeClass Dec = KernelFunctionClass(u"FCN_Dec");
  TTreeNodeClass RandomReal = KernelFunctionClass(u"FCN_RandomReal");
  TTreeNodeClass RandomInt = KernelFunctionClass(u"FCN_RandomInt");
  TTreeNodeClass VarAppend = KernelFunctionClass(u"FCN_VarAppend");
  TTreeNodeClass VarSwap = KernelFunctionClass(u"FCN_VarSwap");
  TTreeNodeClass VarRemove = KernelFunctionClass(u"FCN_VarRemove");
  TTreeNodeClass Remove = KernelFunctionClass(u"FCN_Remove");
  TTreeNodeClass VarInsert = KernelFunctionClass(u"FCN_VarInsert");
  TTreeNodeClass Insert = KernelFunctionClass(u"FCN_Insert");
  TTreeNodeClass Rest = KernelFunctionClass(u"FCN_Rest");
  TTreeNodeClass ListOf = KernelFunctionClass(u"FCN_List");
  TTreeNodeClass Text = KernelFunctionClass(u"FCN_String");
  TTreeNodeClass Reverse = KernelFunctionClass(u"FCN_Reverse");
  TTreeNodeClass UpperCase = KernelFunctionClass(u"FCN_UpperCase");
  TTreeNodeClass LowerCase = KernelFunctionClass(u"FCN_LowerCase");
  TTreeNodeClass Append = KernelFunctionClass(u"FCN_Append");
  TTreeNodeClass Length = KernelFunctionClass(u"FCN_Length");
  TTreeNodeClass ElementOf = KernelFunctionClass(u"FCN_ElementOf");
  TTreeNodeClass NotElementOf = KernelFunctionClass(u"FCN_NotElementOf");
  TTreeNodeClass Break = KernelFunctionClass(u"FCN_Break");
  TTreeNodeClass Continue = KernelFunctionClass(u"FCN_Continue");
  TTreeNodeClass ForEach = KernelFunctionClass(u"FCN_ForEach");
  TTreeNodeClass Odd = KernelFunctionClass(u"FCN_Odd");
  TTreeNodeClass Even = KernelFunctionClass(u"FCN_Even");
  TTreeNodeClass Member = KernelFunctionClass(u"FCN_AccessMember");
  TTreeNodeClass Repeat = KernelFunctionClass(u"FCN_Repeat");
  TTreeNodeClass StringPos = KernelFunctionClass(u"FCN_Pos");
  TTreeNodeClass StringContains = KernelFunctionClass(u"FCN_StringContains");
  TTreeNodeClass StringCount = KernelFunctionClass(u"FCN_SubstringCount");
  TTreeNodeClass Character = KernelFunctionClass(u"FCN_Character");
  TTreeNodeClass CharCode = KernelFunctionClass(u"FCN_ChrCode");
  TTreeNodeClass Compute = KernelFunctionClass(u"FCN_Compute");
  TTreeNodeClass SumOf = KernelFunctionClass(u"FCN_Sum");
  TTreeNodeClass ProductOf = KernelFunctionClass(u"FCN_Product");
  TTreeNodeClass Contains = KernelFunctionClass(u"FCN_Contains");
  TTreeNodeClass First = KernelFunctionClass(u"FCN_First");
  TTreeNodeClass Last = KernelFunctionClass(u"FCN_Last");
  TTreeNodeClass MaxOf = KernelFunctionClass(u"FCN_Max");
  TTreeNodeClass MinOf = KernelFunctionClass(u"FCN_Min");
  // Folds of a value an operand makes (i138s3): digits, a small utility of no effect, called generically.
  TTreeNodeClass Digits = KernelFunctionClass(u"FCN_Digits");
  // Texts (i138q).
  TTreeNodeClass Part = KernelFunctionClass(u"FCN_Part");
  TTreeNodeClass Range = KernelFunctionClass(u"FCN_Range");
  // Texts replaced and formatted (i138u4).
  TTreeNodeClass StringReplace = KernelFunctionClass(u"FCN_StringReplace");
  TTreeNodeClass Format = KernelFunctionClass(u"FCN_Format");
  // Aggregates of values (i138u6).
  TTreeNodeClass ArithmeticMean = KernelFunctionClass(u"FCN_ArithmeticMean");
  TTreeNodeClass GeometricMean = KernelFunctionClass(u"FCN_GeometricMean");
  TTreeNodeClass HarmonicMean = KernelFunctionClass(u"FCN_HarmonicMean");
  // Lists catenated in place (the lead's seventh round).
  TTreeNodeClass Catenate = KernelFunctionClass(u"FCN_Catenate");
  TTreeNodeClass Union = KernelFunctionClass(u"FCN_Union");
  // Lists truncated in place (i138v6).
  TTreeNodeClass Truncate = KernelFunctionClass(u"FCN_Truncate");
  // Lists extended in place (i138w4).
  TTreeNodeClass VarExtendWith = KernelFunctionClass(u"FCN_VarExtendWith");
  bool IsMean(TTreeNodeClass C) const { return C == ArithmeticMean || C == GeometricMean || C == HarmonicMean; }
  bool IsOrderRelation(TTreeNodeClass C) const {
    return C == Less || C == LessOrEqual || C == Greater || C == GreaterOrEqual;
  }
};

const TCompilableClasses& Classes() {
  static const TCompilableClasses classes;
  return classes;
}

// Whether a call of the class may run through its own body on values the compiled form hands it: a function of
// numbers, truths and strings, or of values of the list and set families, that evaluates all its arguments first
// and then reads only their values. The families whose bodies read their operand nodes themselves are not; nor
// are the functions that set the random generator's seed (a function that draws from it is: a step undone steps
// the generator back over the numbers the call drew, DrawsRandomly), nor those of any category of effects (system, clock, pixmaps, MIDI, visualization), which may write output or read the
// variables the compiled form holds in its slots. Sounds, tables and structures are kinds of values a function
// of lists or texts takes too (reverse, row), not a function's family of their own here.
// Random functions: the two that set the generator's state, which no step undone could give back.
bool SetsRandomSeed(TTreeNodeClass AClass) {
  static const TTreeNodeClass seed = KernelFunctionClass(u"FCN_SetRandomSeed");
  static const TTreeNodeClass clock = KernelFunctionClass(u"FCN_Randomize");
  return AClass == seed || AClass == clock;
}

bool CallsGenerically(TTreeNodeClass AClass) {
  thread_local std::unordered_map<TTreeNodeClass, bool> known;
  const auto [at, added] = known.try_emplace(AClass, false);
  if (!added) return at->second;
  const TCompilableClasses& classes = Classes();
  const TTreeNodeClass simple = TQBSimpleFunction::StaticClass();
  if (AClass == classes.List || !AClass->InheritsFrom(simple)) return false;
  if (AClass == classes.Digits) return at->second = true;
  for (const TTreeNodeClass own : {classes.Sum, classes.Difference, classes.Product, classes.Quotient,
                                   classes.Power, classes.Call, classes.Sequence})
    for (TTreeNodeClass c = own; c && c != simple; c = c->Parent)
      if (AClass->InheritsFrom(c)) return false;
  const std::vector<TFcnCategory>* categories = FunctionCategories(AClass);
  if (!categories || categories->empty()) return false;
  bool family = false;
  for (const TFcnCategory category : *categories)
    switch (category) {
      case fcMath:
      case fcTrigonometry:
      case fcHyperbolic:
      case fcNumberTheory:
      case fcLogic:
      case fcStrings:
      case fcLists:
      case fcSets:
      case fcGeneral: family = true; break;
      case fcSounds:
      case fcTables:
      case fcStructures: break;
      default: return false;
    }
  if (!family) return false;
  if (const std::vector<String>* names = FunctionNames(AClass))
    for (const String& name : *names) {
      String lower = name;
      for (char16_t& u : lower)
        if (u >= u'A' && u <= u'Z') u = static_cast<char16_t>(u - u'A' + u'a');
      if (lower.find(u"random") != String::npos && SetsRandomSeed(AClass)) return false;
    }
  at->second = true;
  return true;
}

// Whether a call of the class may draw from the random generator: a function of it by name, whose draws a step
// undone gives back.
bool DrawsRandomly(TTreeNodeClass AClass) {
  if (const std::vector<String>* names = FunctionNames(AClass))
    for (const String& name : *names) {
      String lower = name;
      for (char16_t& u : lower)
        if (u >= u'A' && u <= u'Z') u = static_cast<char16_t>(u - u'A' + u'a');
      if (lower.find(u"random") != String::npos) return true;
    }
  return false;
}

// Whether the node's shape is one that compiles, by its classes and arities alone: a quick answer for the many
// bodies that do not compile, before any variable is looked up. A call's function body is checked when compiled.
bool MayCompile(const TQBExprNode* ANode);

// An 80-bit real as its significand and its sign and exponent, read and written as integers: an 80-bit load and
// store each cost several times an integer move.
static_assert(std::numeric_limits<long double>::digits == 64, "the 80-bit extended format");
struct TRealBits {
  uint64_t Significand;
  uint16_t Exponent;
  explicit TRealBits(long double AReal) : TRealBits(&AReal) {}
  TRealBits(uint64_t ASignificand, uint16_t AExponent) : Significand(ASignificand), Exponent(AExponent) {}
  // Read where the real is kept, without loading it.
  explicit TRealBits(const long double* AReal) {
    std::memcpy(&Significand, AReal, sizeof Significand);
    std::memcpy(&Exponent, reinterpret_cast<const char*>(AReal) + sizeof Significand, sizeof Exponent);
  }
  // What std::isfinite says: a zero, a subnormal or a normal number (its integer bit set; an unnormal is no
  // operand).
  bool Finite() const {
    const uint16_t e = Exponent & 0x7FFF;
    return e == 0 || (e != 0x7FFF && (Significand >> 63) != 0);
  }
  void StoreTo(long double& AReal) const {
    std::memcpy(&AReal, &Significand, sizeof Significand);
    std::memcpy(reinterpret_cast<char*>(&AReal) + sizeof Significand, &Exponent, sizeof Exponent);
  }
};

// Whether the object is of exactly the class T, by the type information its table points to: no virtual call,
// and on a match no call at all.
template <class T>
inline bool OfClass(const TQuorbexObject& AObject) {
  return typeid(AObject) == typeid(T);
}

// Two members' names, mostly a letter or two long: compared in place, without a call.
inline bool SameName(const String& A, const String& B) {
  const size_t n = A.size();
  if (n != B.size()) return false;
  for (size_t i = 0; i < n; ++i)
    if (A[i] != B[i]) return false;
  return true;
}

bool IsStringLiteral(const TQBExprNode* ANode) {
  const auto* literal = NodeCast<TQBLiteralExprNode>(ANode);
  return literal && literal->Literal && literal->Literal->QBOClassType() == TQuorbexString::StaticClass();
}

// s ≔ s + t where t is a string literal or a name: whether s and t hold strings only compiling tells.
bool MayCompileAppend(const TQBSymbolExprNode* ATarget, const TQBExprNode* AValue) {
  if (AValue->NodeClassType() != Classes().Sum || AValue->ChildCount() != 2) return false;
  const auto* left = NodeCast<TQBSymbolExprNode>(AValue->GetExprChild(0));
  if (!left || left->Preloaded || left->Symbol != ATarget->Symbol) return false;
  const TQBExprNode* right = AValue->GetExprChild(1);
  if (NodeCast<TQBSymbolExprNode>(right)) return true;
  const auto* literal = NodeCast<TQBLiteralExprNode>(right);
  return literal && literal->Literal && literal->Literal->QBOClassType() == TQuorbexString::StaticClass();
}

// r ≔ r + e1 + e2 + … where each e is a string literal or compiles: whether they are texts only compiling tells.
bool MayCompileAppends(const TQBSymbolExprNode* ATarget, const TQBExprNode* AValue) {
  if (AValue->NodeClassType() != Classes().Sum || AValue->ChildCount() < 3) return false;
  const auto* left = NodeCast<TQBSymbolExprNode>(AValue->GetExprChild(0));
  if (!left || left->Preloaded || left->Symbol != ATarget->Symbol) return false;
  for (int32_t i = 1; i < AValue->ChildCount(); ++i)
    if (!IsStringLiteral(AValue->GetExprChild(i)) && !MayCompile(AValue->GetExprChild(i))) return false;
  return true;
}

// r ≔ e1 + e2 + … where no e is r and each is a string literal or compiles: whether they are texts only compiling
// tells.
bool MayCompileTextSum(const TQBSymbolExprNode* ATarget, const TQBExprNode* AValue) {
  if (AValue->NodeClassType() != Classes().Sum || AValue->ChildCount() < 2) return false;
  for (int32_t i = 0; i < AValue->ChildCount(); ++i) {
    const TQBExprNode* part = AValue->GetExprChild(i);
    if (const auto* name = NodeCast<TQBSymbolExprNode>(part); name && !name->Preloaded && name->Symbol == ATarget->Symbol)
      return false;
    if (!IsStringLiteral(part) && !MayCompile(part)) return false;
  }
  return true;
}

// r ≔ e + r where e is a string literal or compiles: whether r and e hold strings only compiling tells.
bool MayCompilePrepend(const TQBSymbolExprNode* ATarget, const TQBExprNode* AValue) {
  if (AValue->NodeClassType() != Classes().Sum || AValue->ChildCount() != 2) return false;
  const auto* right = NodeCast<TQBSymbolExprNode>(AValue->GetExprChild(1));
  if (!right || right->Preloaded || right->Symbol != ATarget->Symbol) return false;
  return IsStringLiteral(AValue->GetExprChild(0)) || MayCompile(AValue->GetExprChild(0));
}

// compute(e, k, a, b) with one name k, its variable: the list it makes.
bool MayCompile(const TQBExprNode* ANode);
bool IsComputedList(const TQBExprNode* AValue) {
  if (AValue->NodeClassType() != Classes().Compute || AValue->ChildCount() != 4) return false;
  const auto* name = NodeCast<TQBSymbolExprNode>(AValue->GetExprChild(1));
  return name && !name->Preloaded && MayCompile(AValue->GetExprChild(0)) && MayCompile(AValue->GetExprChild(2)) &&
         MayCompile(AValue->GetExprChild(3));
}

// '(e1, …), append(M, e), remove(M, k), insert(M, k, e) or rest(M) with a name for M, compute(e, k, a, b) or a
// built-in function called generically: whether the target and M hold lists, and whether the function makes one,
// only compiling tells.
bool CallsGenerically(TTreeNodeClass AClass);
// det and tr (i138u1, QBCompiledVectors.inc).
bool IsMatrixMeasureClass(TTreeNodeClass AClass);
bool MayCompileListValue(const TQBExprNode* AValue) {
  const TTreeNodeClass c = AValue->NodeClassType();
  if (IsComputedList(AValue)) return true;
  if (CallsGenerically(c)) {
    for (int32_t i = 0; i < AValue->ChildCount(); ++i)
      if (!IsStringLiteral(AValue->GetExprChild(i)) && !MayCompile(AValue->GetExprChild(i))) return false;
    return true;
  }
  if (c == Classes().ListOf) {
    for (int32_t i = 0; i < AValue->ChildCount(); ++i)
      if (!IsStringLiteral(AValue->GetExprChild(i)) && !MayCompile(AValue->GetExprChild(i))) return false;
    return true;
  }
  // append(M, e), remove(M, k), insert(M, k, e) and rest(M).
  const int32_t n = AValue->ChildCount();
  if (!((c == Classes().Append || c == Classes().Remove) && n == 2) && !(c == Classes().Insert && n == 3) &&
      !(c == Classes().Rest && n == 1))
    return false;
  const auto* list = NodeCast<TQBSymbolExprNode>(AValue->GetExprChild(0));
  if (!list || list->Preloaded) return false;
  for (int32_t i = 1; i < n; ++i)
    if (!IsStringLiteral(AValue->GetExprChild(i)) && !MayCompile(AValue->GetExprChild(i))) return false;
  return true;
}

// L[i][j]: a subscript of one index of a subscript of one index.
bool IsRowEntry(const TQBExprNode* ANode) {
  if (ANode->NodeClassType() != Classes().Subscript || ANode->ChildCount() != 2) return false;
  const TQBExprNode* row = ANode->GetExprChild(0);
  return row->NodeClassType() == Classes().Subscript && row->ChildCount() == 2;
}

// A name bound to a list from further out (i138w5, QBCompiledBoundLists.inc).
bool IsBoundValueList(const TQBExprNode* ANode);
// A name bound from further out to a list or real vector (one index) or a real matrix (two).
bool IsBoundEntries(const TQBExprNode* ANode, int32_t AIndices);
// Whether a loop runs inside ANode's subtree, and whether it gives a variable a list a call or literal makes
// (i138w5, QBCompiledBoundLists.inc).
bool RunsInnerLoop(TQBExprNode* ANode);
bool AssignsListValue(const TQBExprNode* ANode);

// A[i, j] or v[k] with a name for A or v: whether it holds a real matrix, a real vector or a list only compiling
// tells.
bool MayCompileEntry(const TQBExprNode* ANode) {
  const int32_t n = ANode->ChildCount();
  if (ANode->NodeClassType() != Classes().Subscript || (n != 2 && n != 3)) return false;
  // L[i][j], an element of a list's element: whether they are lists only compiling tells.
  if (const TQBExprNode* row = ANode->GetExprChild(0); n == 2 && IsRowEntry(ANode)) {
    const auto* rows = NodeCast<TQBSymbolExprNode>(row->GetExprChild(0));
    return rows && !rows->Preloaded && MayCompile(row->GetExprChild(1)) && MayCompile(ANode->GetExprChild(1));
  }
  const auto* matrix = NodeCast<TQBSymbolExprNode>(ANode->GetExprChild(0));
  // A name bound to a list (a ForEach's over lists, i138t2) reads its elements too.
  const bool boundList = matrix && matrix->Preloaded && n == 2 &&
                         matrix->Preloaded->QBOClassType() == TQuorbexArray::StaticClass();
  return matrix && (!matrix->Preloaded || boundList || IsBoundEntries(matrix, n - 1)) && MayCompile(ANode->GetExprChild(1)) &&
         (n == 2 || MayCompile(ANode->GetExprChild(2)));
}

// A name bound to a text (ForEach's over a list of texts): whether it is the loop's only compiling tells.
bool IsBoundText(const TQBExprNode* ANode) {
  const auto* name = NodeCast<TQBSymbolExprNode>(ANode);
  return name && name->Preloaded && name->Preloaded->QBOClassType() == TQuorbexString::StaticClass();
}

// t[k] of a name bound to a text.
bool IsBoundTextChar(const TQBExprNode* ANode) {
  return ANode->ChildCount() == 2 && IsBoundText(ANode->GetExprChild(0)) && MayCompile(ANode->GetExprChild(1));
}

// p.x, p.q.x with a name for p: whether p holds a structure with such a member only compiling tells.
bool IsMemberAccess(const TQBExprNode* ANode) {
  if (!ANode || ANode->NodeClassType() != Classes().Member || ANode->ChildCount() != 2 ||
      !NodeCast<TQBSymbolExprNode>(ANode->GetExprChild(1)))
    return false;
  const TQBExprNode* container = ANode->GetExprChild(0);
  // A name bound already (a loop's variable the tree has run) may be one the body binds, as only compiling tells.
  if (NodeCast<TQBSymbolExprNode>(container)) return true;
  return IsMemberAccess(container);
}

// P[k].x with a name for P: whether P holds a list of structures only compiling tells.
bool IsElementMember(const TQBExprNode* ANode) {
  if (!ANode || ANode->NodeClassType() != Classes().Member || ANode->ChildCount() != 2 ||
      !NodeCast<TQBSymbolExprNode>(ANode->GetExprChild(1)))
    return false;
  const TQBExprNode* element = ANode->GetExprChild(0);
  if (element->NodeClassType() != Classes().Subscript || element->ChildCount() != 2) return false;
  const auto* list = NodeCast<TQBSymbolExprNode>(element->GetExprChild(0));
  return list && !list->Preloaded && MayCompile(element->GetExprChild(1));
}

// s[k] = "c" (or ≠, either way round) with a name for s: whether s holds a string only compiling tells.
bool IsCharacterComparison(const TQBExprNode* ANode) {
  if ((ANode->NodeClassType() != Classes().Equal && ANode->NodeClassType() != Classes().NotEqual) ||
      ANode->ChildCount() != 2)
    return false;
  for (int32_t i = 0; i < 2; ++i) {
    const TQBExprNode* subscript = ANode->GetExprChild(i);
    const auto* literal = NodeCast<TQBLiteralExprNode>(ANode->GetExprChild(1 - i));
    if (subscript->NodeClassType() != Classes().Subscript || subscript->ChildCount() != 2 || !literal ||
        !literal->Literal || literal->Literal->QBOClassType() != TQuorbexString::StaticClass())
      continue;
    const auto* name = NodeCast<TQBSymbolExprNode>(subscript->GetExprChild(0));
    if (name && !name->Preloaded) return true;
  }
  return false;
}

// The levels of break(n) with n an integer literal from 1 on; 0 for any other argument.
int32_t BreakLevels(const TQBExprNode* ANode) {
  if (ANode->ChildCount() == 0) return 1;
  const auto* literal = ANode->ChildCount() == 1 ? NodeCast<TQBLiteralExprNode>(ANode->GetExprChild(0)) : nullptr;
  const auto* n = literal ? QBOCast<TQuorbexInteger>(literal->Literal.get()) : nullptr;
  return n && n->Value() >= 1 && n->Value() <= MaxChain ? static_cast<int32_t>(n->Value()) : 0;
}

// part(s, range(a, b)): a text's units a … b, where s, a and b compile (a text in s only compiling tells).
bool IsSubstring(const TQBExprNode* ANode) {
  if (ANode->ChildCount() != 2) return false;
  const TQBExprNode* range = ANode->GetExprChild(1);
  return range->NodeClassType() == Classes().Range && range->ChildCount() == 2 &&
         (IsStringLiteral(ANode->GetExprChild(0)) || MayCompile(ANode->GetExprChild(0))) &&
         MayCompile(range->GetExprChild(0)) &&
         MayCompile(range->GetExprChild(1));
}

// Functions made in place (i138u2): a body of numbers, truths and built-in functions that change nothing but
// their value, reading nothing but names.
bool IsPureExpression(const TQBExprNode* ANode) {
  if (NodeCast<TQBLiteralExprNode>(ANode) || NodeCast<TQBSymbolExprNode>(ANode)) return true;
  const TCompilableClasses& classes = Classes();
  const TTreeNodeClass c = ANode->NodeClassType();
  if (!(c == classes.Sum || c == classes.Difference || c == classes.Product || c == classes.Quotient ||
        c == classes.Power || c == classes.Negation || c == classes.Equal || c == classes.NotEqual ||
        classes.IsOrderRelation(c) || c == classes.And || c == classes.Or || c == classes.Not || c == classes.If ||
        FindTypedRoutine(c) || CallsGenerically(c)))
    return false;
  for (int32_t i = 0; i < ANode->ChildCount(); ++i)
    if (!IsPureExpression(ANode->GetExprChild(i))) return false;
  return true;
}

// params ↦ body with such a body, the parameters names.
bool IsPureLambda(const TQBExprNode* ANode) {
  static const TTreeNodeClass createFunction = KernelFunctionClass(u"FCN_CreateFunction");
  if (ANode->NodeClassType() != createFunction || ANode->ChildCount() != 2) return false;
  const TQBExprNode* head = ANode->GetExprChild(0);
  if (!NodeCast<TQBSymbolExprNode>(head)) {
    if (head->NodeClassType() != Classes().List || head->ChildCount() < 1 || head->ChildCount() > 2) return false;
    for (int32_t i = 0; i < head->ChildCount(); ++i)
      if (!NodeCast<TQBSymbolExprNode>(head->GetExprChild(i))) return false;
  }
  return IsPureExpression(ANode->GetExprChild(1));
}

// A call F[k](…) of a function kept in a list in a variable (i138u2), k an index that compiles.
bool IsListElementCallee(const TQBExprNode* ACall) {
  const TQBExprNode* callee = ACall->GetExprChild(0);
  if (callee->NodeClassType() != Classes().Subscript || callee->ChildCount() != 2) return false;
  const auto* list = NodeCast<TQBSymbolExprNode>(callee->GetExprChild(0));
  return list && !list->Preloaded && MayCompile(callee->GetExprChild(1));
}

bool IsWholeCall(const TQBExprNode* ANode);
// A[p], A[q] ≔ A[q], A[p] (QBCompiledEntrySwap.inc).
bool IsEntrySwap(const TQBExprNode* ATargets, const TQBExprNode* AValues);
// f(…)[k] of a call's value and count(C, x) (i138v5, QBCompiledCallElements.inc, QBCompiledCounts.inc).
bool IsValueSubscript(const TQBExprNode* ANode);
bool IsCountOfValue(const TQBExprNode* ANode);
bool IsTextSum(const TQBExprNode* ANode);

bool MayCompile(const TQBExprNode* ANode) {
  if (!ANode) return false;
  if (IsWholeCall(ANode)) return true;
  if (IsCountOfValue(ANode) || IsTextSum(ANode)) return true;
  if (const auto* literal = NodeCast<TQBLiteralExprNode>(ANode)) {
    const TQuorbexObject* v = literal->Literal.get();
    return v && (v->QBOClassType() == TQuorbexInteger::StaticClass() ||
                 v->QBOClassType() == TQuorbexRealNumber::StaticClass() ||
                 v->QBOClassType() == TQuorbexBoolean::StaticClass());
  }
  if (NodeCast<TQBSymbolExprNode>(ANode)) return true;
  const TCompilableClasses& classes = Classes();
  const TTreeNodeClass c = ANode->NodeClassType();
  const int32_t n = ANode->ChildCount();
  if (c == classes.Subscript) return MayCompileEntry(ANode) || IsBoundTextChar(ANode) || IsValueSubscript(ANode);
  if (c == classes.Member) return IsMemberAccess(ANode) || IsElementMember(ANode);
  if (IsCharacterComparison(ANode)) {
    const int32_t at = ANode->GetExprChild(0)->NodeClassType() == classes.Subscript ? 0 : 1;
    return MayCompile(ANode->GetExprChild(at)->GetExprChild(1));
  }
  if (c == classes.Assign) {
    if (n != 2) return false;
    // a, b ≔ e1, e2: names of variables, each with a value of its own.
    if (const int32_t targets = ANode->GetExprChild(0)->ChildCount();
        targets >= 2 && targets == ANode->GetExprChild(1)->ChildCount()) {
      if (IsEntrySwap(ANode->GetExprChild(0), ANode->GetExprChild(1))) return true;
      for (int32_t i = 0; i < targets; ++i) {
        const auto* target = NodeCast<TQBSymbolExprNode>(ANode->GetExprChild(0)->GetExprChild(i));
        if (!target || target->Preloaded || !MayCompile(ANode->GetExprChild(1)->GetExprChild(i))) return false;
      }
      return true;
    }
    if (ANode->GetExprChild(0)->ChildCount() != 1 || ANode->GetExprChild(1)->ChildCount() != 1) return false;
    const TQBExprNode* targetNode = ANode->GetExprChild(0)->GetExprChild(0);
    const auto* target = NodeCast<TQBSymbolExprNode>(targetNode);
    const TQBExprNode* value = ANode->GetExprChild(1)->GetExprChild(0);
    if (!target)
      return (MayCompileEntry(targetNode) || IsMemberAccess(targetNode) || IsElementMember(targetNode)) &&
             (MayCompile(value) || (IsStringLiteral(value) && MayCompileEntry(targetNode)));
    return MayCompile(value) || IsStringLiteral(value) || MayCompileAppend(target, value) ||
           MayCompilePrepend(target, value) || MayCompileListValue(value) || MayCompileAppends(target, value) ||
           MayCompileTextSum(target, value);
  }
  bool shaped;
  int32_t first = 0;
  if (c == classes.Call) {
    shaped = n >= 1 && (NodeCast<TQBSymbolExprNode>(ANode->GetExprChild(0)) || IsListElementCallee(ANode));
    first = 1;
  } else if (c == classes.For) {
    shaped = n == 4 && NodeCast<TQBSymbolExprNode>(ANode->GetExprChild(0));
    first = 1;
  } else if (c == classes.VarAppend || c == classes.VarSwap || c == classes.VarRemove || c == classes.VarInsert ||
             c == classes.VarExtendWith) {
    const auto* target = n == (c == classes.VarSwap || c == classes.VarInsert ? 3 : 2)
                             ? NodeCast<TQBSymbolExprNode>(ANode->GetExprChild(0))
                             : nullptr;
    shaped = target && !target->Preloaded;
    first = 1;
    // VarAppend(L, "…"): a text literal is put in as it is.
    if (shaped && c == classes.VarAppend && IsStringLiteral(ANode->GetExprChild(1))) return true;
  } else if (c == classes.Inc || c == classes.Dec) {
    const auto* target = n >= 1 ? NodeCast<TQBSymbolExprNode>(ANode->GetExprChild(0)) : nullptr;
    const TQBExprNode* entry = n >= 1 ? ANode->GetExprChild(0) : nullptr;
    shaped = (n == 1 || n == 2) && ((target && !target->Preloaded) || IsMemberAccess(entry) ||
                                    IsElementMember(entry) || (MayCompileEntry(entry) && entry->ChildCount() == 2));
    first = 1;
  } else if (c == classes.Contains) {
    // Of a container in a variable and a number, or of two texts, no tolerance.
    const auto* container = n == 2 ? NodeCast<TQBSymbolExprNode>(ANode->GetExprChild(0)) : nullptr;
    if (n == 2 && (IsStringLiteral(ANode->GetExprChild(0)) || IsBoundText(ANode->GetExprChild(0))))
      return MayCompile(ANode->GetExprChild(1)) || IsStringLiteral(ANode->GetExprChild(1));
    return container && !container->Preloaded &&
           (MayCompile(ANode->GetExprChild(1)) || IsStringLiteral(ANode->GetExprChild(1)));
  } else if (c == classes.First || c == classes.Last) {
    const auto* container = n == 1 ? NodeCast<TQBSymbolExprNode>(ANode->GetExprChild(0)) : nullptr;
    return container && !container->Preloaded;
  } else if (c == classes.Length) {
    // Of a name, or of a text the operand makes (whether it makes one only compiling tells).
    const auto* target = n == 1 ? NodeCast<TQBSymbolExprNode>(ANode->GetExprChild(0)) : nullptr;
    return target ? !target->Preloaded || IsBoundText(target) || IsBoundValueList(target)
                  : n == 1 && MayCompile(ANode->GetExprChild(0));
  } else if ((c == classes.SumOf || c == classes.ProductOf) && n == 4) {
    // ∑(term, k, a, b): the index is a name.
    return NodeCast<TQBSymbolExprNode>(ANode->GetExprChild(1)) && MayCompile(ANode->GetExprChild(0)) &&
           MayCompile(ANode->GetExprChild(2)) && MayCompile(ANode->GetExprChild(3));
  } else if ((c == classes.SumOf || c == classes.ProductOf || c == classes.MaxOf || c == classes.MinOf) && n == 1) {
    // Of a container in a variable: whether it holds a list or a vector only compiling tells. Of any other
    // operand (sum(divisors(n))): the function's own body on the operand's value (i138s3).
    const auto* container = NodeCast<TQBSymbolExprNode>(ANode->GetExprChild(0));
    if (!container) return MayCompile(ANode->GetExprChild(0));
    return !container->Preloaded;
  } else if (classes.IsMean(c) && n == 1) {
    // Of a variable's value or of a call's (i138u6): whether it is a container only running tells.
    const auto* container = NodeCast<TQBSymbolExprNode>(ANode->GetExprChild(0));
    return container ? !container->Preloaded : MayCompile(ANode->GetExprChild(0));
  } else if (c == classes.While || c == classes.Until)
    shaped = n == 2;
  else if (c == classes.Repeat)
    shaped = n == 1;
  else if (c == classes.ForEach) {
    const auto* container = n == 3 ? NodeCast<TQBSymbolExprNode>(ANode->GetExprChild(0)) : nullptr;
    shaped = container && !container->Preloaded && NodeCast<TQBSymbolExprNode>(ANode->GetExprChild(1));
    // Over the value a call makes (i138s3): whether the call is one that compiles only compiling tells.
    if (n == 3 && !container)
      shaped = MayCompile(ANode->GetExprChild(0)) && NodeCast<TQBSymbolExprNode>(ANode->GetExprChild(1));
    first = 2;
  }
  else if (c == classes.ElementOf || c == classes.NotElementOf) {
    // An integer in a set held by a name: whether the name holds a set only compiling tells.
    const auto* set = n == 2 ? NodeCast<TQBSymbolExprNode>(ANode->GetExprChild(1)) : nullptr;
    return set && !set->Preloaded && MayCompile(ANode->GetExprChild(0));
  }
  else if (c == classes.Break)
    // Whether the loops break(2) and beyond leave are all compiled only compiling tells.
    shaped = BreakLevels(ANode) > 0;
  else if (c == classes.Continue)
    shaped = n == 0;
  else if (c == classes.RandomReal)
    shaped = n <= 2;
  else if (c == classes.RandomInt)
    shaped = n == 1 || n == 2;
  else if (c == classes.Text || c == classes.Reverse)
    return n == 1 && (IsStringLiteral(ANode->GetExprChild(0)) || MayCompile(ANode->GetExprChild(0)));
  else if (c == classes.Sum || c == classes.Product)
    shaped = n >= 2;
  else if (c == classes.Difference || c == classes.Quotient || c == classes.Power)
    shaped = n == 2;
  else if (c == classes.Negation || c == classes.Not)
    shaped = n == 1;
  else if (c == classes.If) {
    // A branch may be a text, a literal too: whether both give texts only compiling tells.
    if (n != 2 && n != 3) return false;
    if (!MayCompile(ANode->GetExprChild(0))) return false;
    for (int32_t i = 1; i < n; ++i)
      if (!IsStringLiteral(ANode->GetExprChild(i)) && !MayCompile(ANode->GetExprChild(i))) return false;
    return true;
  }
  else if (c == classes.And || c == classes.Or)
    shaped = n >= 1;
  else if ((c == classes.NotEqual || c == classes.Equal) && n == 2) {
    // Two texts compare too.
    for (int32_t i = 0; i < 2; ++i)
      if (!IsStringLiteral(ANode->GetExprChild(i)) && !MayCompile(ANode->GetExprChild(i))) return false;
    return true;
  } else if (c == classes.Equal)
    shaped = n >= 2 && n <= MaxChain;
  else if (classes.IsOrderRelation(c))
    // A first operand that is a relation itself continues or mixes a chain: left to the tree.
    shaped = n >= 2 && n <= MaxChain && !classes.IsOrderRelation(ANode->GetExprChild(0)->NodeClassType());
  else if (const TTypedRoutine* routine = FindTypedRoutine(c); routine && n == routine->Arity()) {
    // A character test takes a text, a literal too.
    if (routine->BooleanOfCharacter) return IsStringLiteral(ANode->GetExprChild(0)) || MayCompile(ANode->GetExprChild(0));
    shaped = true;
  }
  else if (c == classes.Sequence || c == classes.List)
    shaped = n >= 1;
  else if (c == classes.Part)
    return IsSubstring(ANode);
  else if (IsMatrixMeasureClass(c))
    shaped = n == 1;
  else {
    // A generic call is handed strings too: literals, and names whose values only compiling tells.
    if (!CallsGenerically(c)) return false;
    for (int32_t i = 0; i < n; ++i)
      if (!IsStringLiteral(ANode->GetExprChild(i)) && !MayCompile(ANode->GetExprChild(i)) &&
          !IsPureLambda(ANode->GetExprChild(i)))
        return false;
    return true;
  }
  if (!shaped) return false;
  for (int32_t i = first; i < n; ++i)
    if (!MayCompile(ANode->GetExprChild(i))) return false;
  return true;
}

// A condition is any body that compiles; it must give a boolean, which only compiling it tells.
bool MayCompileCondition(const TQBExprNode* ANode) { return MayCompile(ANode); }

// What a conditional loop's driver has in place of loop-variable nodes.
const TQBExprNodeList NoLoopNodes;

// The function nodes one evaluation of the subtree makes on the tree, the loops' bodies once: what a step
// stands in for in the counts of steps.
uint64_t FunctionNodes(const TQBExprNode* ANode) {
  // A function made in place is made by the tree, and its calls count their own.
  if (IsPureLambda(ANode)) return 0;
  uint64_t n = NodeCast<TQBFunction>(ANode) ? 1 : 0;
  for (int32_t i = 0; i < ANode->ChildCount(); ++i) n += FunctionNodes(ANode->GetExprChild(i));
  return n;
}

// The nodes from ARoot down to ANode, both counted, literals and names aside: the levels the tree's evaluation
// takes between them, each function node one (a node of another kind would only count one too many). 0 when
// ANode is not below ARoot.
int32_t NodeDepth(const TQBExprNode* ARoot, const TQBExprNode* ANode) {
  if (ARoot == ANode) return 1;
  if (NodeCast<TQBLiteralExprNode>(ARoot) || NodeCast<TQBSymbolExprNode>(ARoot)) return 0;
  for (int32_t i = 0; i < ARoot->ChildCount(); ++i)
    if (const int32_t depth = NodeDepth(ARoot->GetExprChild(i), ANode)) return depth + 1;
  return 0;
}

// AsLoopNumber, inlined where a step reads an element or a member.
[[gnu::always_inline]] inline bool LoopNumberOf(const TQuorbexObject* AValue, TLoopNumber& ANumber) {
  if (!AValue) return false;
  const TQuorbexObjectClass c = AValue->QBOClassType();
  if (c == TQuorbexInteger::StaticClass()) {
    const auto* n = static_cast<const TQuorbexInteger*>(AValue);
    if (n->GetFormatCode() != 0) return false;
    ANumber.SetInteger(n->Value());
    return true;
  }
  if (c == TQuorbexRealNumber::StaticClass()) {
    const auto* x = static_cast<const TQuorbexRealNumber*>(AValue);
    const TRealBits bits(x->Value());
    if (x->GetFormatCode() != 0 || !bits.Finite()) return false;
    bits.StoreTo(ANumber.Real);
    ANumber.IsReal = true;
    return true;
  }
  return false;
}

// AsLoopNumber where the type a step expects is known: true when AsLoopNumber gives a number of that type. An
// element read or written is mostly this, so only the one class is tested, inline and without a call.
[[gnu::always_inline]] inline bool IntegerOf(const TQuorbexObject* AValue, int64_t& AInteger) {
  if (!AValue || !OfClass<TQuorbexInteger>(*AValue)) return false;
  const auto* n = static_cast<const TQuorbexInteger*>(AValue);
  AInteger = n->Value();
  return n->GetFormatCode() == 0;
}
[[gnu::always_inline]] inline bool RealOf(const TQuorbexObject* AValue, long double& AReal) {
  if (!AValue || !OfClass<TQuorbexRealNumber>(*AValue)) return false;
  const auto* x = static_cast<const TQuorbexRealNumber*>(AValue);
  const TRealBits bits(x->Value());
  bits.StoreTo(AReal);
  return x->GetFormatCode() == 0 && bits.Finite();
}
[[gnu::always_inline]] inline bool ElementNumber(const TQuorbexObject* AValue, bool AReal, TLoopNumber& ANumber) {
  ANumber.IsReal = AReal;
  return AReal ? RealOf(AValue, ANumber.Real) : IntegerOf(AValue, ANumber.Integer);
}

// A number of the default format made anew in its own place, of the class it has already: in place, no call.
[[gnu::always_inline]] inline void RenewInteger(TQuorbexObject* AObject, int64_t AValue) {
  auto* n = static_cast<TQuorbexInteger*>(AObject);
  n->TQuorbexInteger::~TQuorbexInteger();
  ::new (static_cast<void*>(n)) TQuorbexInteger(AValue);
}
[[gnu::always_inline]] inline void RenewReal(TQuorbexObject* AObject, long double AValue) {
  auto* x = static_cast<TQuorbexRealNumber*>(AObject);
  x->TQuorbexRealNumber::~TQuorbexRealNumber();
  ::new (static_cast<void*>(x)) TQuorbexRealNumber(AValue);
}
// A truth with the symbols a new one has, made anew in its place as the other truth.
[[gnu::always_inline]] inline void RenewTruth(TQuorbexObject* AObject, bool AValue) {
  auto* b = static_cast<TQuorbexBoolean*>(AObject);
  b->TQuorbexBoolean::~TQuorbexBoolean();
  ::new (static_cast<void*>(b)) TQuorbexBoolean(AValue);
}
[[gnu::always_inline]] inline void Renew(TQuorbexObject* AObject, const TLoopNumber& AValue) {
  if (AValue.IsReal)
    RenewReal(AObject, AValue.Real);
  else
    RenewInteger(AObject, AValue.Integer);
}

// The place from 0 of the element an index names among ACount, counted from the end when negative, as the tree
// counts: ACount or more for one outside (0 too), which the tree raises for; one comparison tests both ends.
[[gnu::always_inline]] inline uint64_t PlaceOf(int64_t AIndex, uint64_t ACount) {
  return AIndex > 0 ? static_cast<uint64_t>(AIndex) - 1 : ACount + static_cast<uint64_t>(AIndex);
}

// The element AIndex names in AList; nullptr for none.
[[gnu::always_inline]] inline TQuorbexObject* ElementIn(const TQuorbexArray* AList, int64_t AIndex) {
  if (!AList) return nullptr;
  const std::span<const TQBObjectPtr> elements = AList->Elements();
  const uint64_t place = PlaceOf(AIndex, elements.size());
  return place < elements.size() ? elements[place].get() : nullptr;
}

}  // namespace

bool AsLoopNumber(const TQuorbexObject* AValue, TLoopNumber& ANumber) { return LoopNumberOf(AValue, ANumber); }

struct TCompiledLoopBody::TOp {
  TOpKind Kind = TOpKind::okConstant;
  TType Type = TType::tyInteger;
  // okRead, okAssign: the slot and its place in the array of its type; okCall: Slot is the inlined body's op.
  int32_t Slot = -1, Index = -1;
  // The operands of an operation; okAssign's value is Left; okIf's condition, then its branches.
  int32_t Left = -1, Right = -1, Third = -1;
  // okSequence, okAnd, okOr and the comparisons: their ops in FOperands; okCall: its arguments' ops, then the
  // places of its parameters' slots.
  int32_t First = 0, Count = 0;
  int64_t Integer = 0;
  long double Real = 0;
  const TTypedRoutine* Routine = nullptr;
  // okBuiltin: the call's node, whether its type is a guess, no call having told it yet, and whether its value is
  // the length of the list or text the call gives (length(f(…))).
  TQBSimpleFunction* Node = nullptr;
  bool Guessed = false, Measured = false;
  // A sum, difference, product (or a real quotient), or a comparison, of two reads or constants: worked out where
  // its value is read.
  bool Leaves = false;
  // okListEntry, okRowEntry and okVectorEntry: read where the value is taken, by a routine of their own.
  bool Element = false;
  // okListEntryAssign, okElementMemberAssign: the value is the element itself ± a read or a constant (Left, a sum
  // or difference whose Left reads the element), worked out where the element is found.
  bool Update = false;
  // Chosen once the body is compiled (ChooseRoutines): the routines giving the op's value as an integer, a real or
  // a truth, and running it as a statement, each for its kind and its operands' types, so that an op costs the
  // call of one short routine; the kinds no routine of their own runs go through the full routines' dispatch.
  int64_t (*IntegerRun)(TCompiledLoopBody&, const TOp&) = nullptr;
  long double (*RealRun)(TCompiledLoopBody&, const TOp&) = nullptr;
  bool (*BooleanRun)(TCompiledLoopBody&, const TOp&) = nullptr;
  void (*StatementRun)(TCompiledLoopBody&, const TOp&) = nullptr;
  // Where the two operands' values are kept (Left and Right, or a comparison's pair) when they are reads or
  // constants: their slot's place or the constant's own field.
  const void* LeftAt = nullptr;
  const void* RightAt = nullptr;
  // An element's index (Right) that is a read or a constant, or one of those ± an integer constant (IndexStep, the
  // constant with the sign of its sum or difference, 0 for none): where it is kept.
  const int64_t* IndexAt = nullptr;
  int64_t IndexStep = 0;
  // okRecursiveCall of integers to integer parameters, whose places follow the arguments: a frame of integers.
  bool IntegerFrame = false;
  // okBuiltin and okListBuiltin: the operands (bit i for operand i) whose variables' values the node's own
  // evaluation reads where they are kept, lent to its body instead of copied.
  uint8_t Lent = 0;
  // okBuiltin of ToList of a text: the list of its characters made from the text's slot, as the body makes it,
  // without the argument's copy and the node's evaluation.
  bool TextToList = false;
  // Lists rotated in place (i138u3): okListAssignRemove and okListAssignInsert of L itself with an element
  // appended behind (L ≔ append(rest(L), first(L))), the element's op.
  int32_t Appended = -1;
  // Lists compared and reversed: okBuiltin of reverse of a list in a variable, the reversed copy made directly.
  bool ReversesList = false;
  // Random functions called generically (i138u6): okBuiltin of a function that draws from the generator, whose
  // draws are counted into FRandomDraws.
  bool Draws = false;
  // okValueAggregate and okValueFold (i138u6): the aggregate's node, by which the type a value gave is kept.
  // okValueElement and okListEntry (i138v5): the subscript's node, by which the type of the elements read is kept.
  const TQBExprNode* Aggregate = nullptr;
  // A real sum or difference of two numbers (i138u6): a link of a chain a + b − c + … worked out down its left
  // operands by its outermost op.
  bool SumLink = false;
  // Characters sorted and numbers parsed (i138v3): okBuiltin of sort of ToList of a text (the ToList op its
  // operand), the sorted list made from the text; okBuiltin of number of a text read, a plain decimal integer
  // read without the call.
  bool SortsCharacters = false;
  bool ParsesNumber = false;
  // Lists of integers and reals (i138v5): okListEntry read as a real beside a real in + − ⋅ /, an integer element
  // converted as the value classes convert it there.
  bool MixedAsReal = false;
  // Matrices read and written by kept indices (i138w1): okEntry and okEntryAssign whose row index (IndexAt, no
  // IndexStep) and column index (Third) are both reads or constants, the column's where it is kept.
  const int64_t* ColumnAt = nullptr;
};

// A user function's compiled body, for the recursive calls inside it: its parameters' slots, which each call
// saves and gives back, its root op once compiled and its result's type, assumed until then.
struct TCompiledLoopBody::TFrame {
  const TCustomFunctionObj::TBody* Body = nullptr;
  std::vector<int32_t> Parameters;
  // The slots of the loops and folds inside the body (and the bodies inlined into it), which a recursive call
  // runs again: saved and given back around the call, as the parameters are.
  std::vector<int32_t> Locals;
  int32_t Root = -1, Height = 0;
  TType Result = TType::tyInteger;
  bool Recursive = false;
  // The function nodes a call of the body stands in for.
  uint64_t Nodes = 0;
};

struct TCompiledLoopBody::TSlot {
  // The variable this slot stands for; nullptr for the loop value and for parameters.
  TQuorbexVariable* Variable = nullptr;
  // A structure's member (its position Member) that the slot stands for, with no variable of its own, and the
  // structure of the variable it is reached from.
  TQuorbexStructure* Structure = nullptr;
  const TQuorbexStructure* Root = nullptr;
  int32_t Member = 0;
  TType Type = TType::tyInteger;
  bool Assigned = false;
  // An integer variable's slot whose value keeps a format: its reads are coded integers.
  bool Coded = false;
  int32_t Index = -1;
  // A list slot's references while compiling: all of them and those writing it; those of list assignments, and
  // the writes that keep its elements (assignments and appends).
  int32_t ListUses = 0, ListWrites = 0, AssignUses = 0, KeptWrites = 0;
  // Names the run makes (i138v4): the node of the first assignment to a name no variable has, which makes it.
  TQBSymbolExprNode* Made = nullptr;
};

// Where a node is compiled: the loop's body, whose loop-variable nodes read the loop value, or an inlined
// function body, whose parameters' nodes read the call's parameter slots.
struct TCompiledLoopBody::TScope {
  TObjStoreStack* Stack = nullptr;
  const TQBExprNodeList* LoopNodes = nullptr;
  std::vector<std::pair<const TQBExprNode*, int32_t>> Parameters;
  int32_t InlinedCalls = 0;
  // The frames of the function bodies being compiled around this node, innermost last.
  std::vector<int32_t> Frames;
  // Whether a ForEach over structures inside one of those bodies binds its members around this node: a recursive
  // call here would bind them again in its frame, under the outer step's reads.
  bool LoopInFrame = false;
  // Mutual recursion (i138s3): the root of the function body being compiled (nullptr in the loop's body) and, by
  // frame, the levels the tree takes from that frame's root down to the call of this body (the calls inlined
  // between them, each counted from its body's root to its own node), 0 for the innermost frame and -1 where one
  // is not known.
  const TQBExprNode* Root = nullptr;
  std::vector<int32_t> FrameLevels;
};

namespace {

bool IsNumberType(TCompiledLoopBody::TType AType) {
  return AType == TCompiledLoopBody::TType::tyInteger || AType == TCompiledLoopBody::TType::tyReal;
}

// The format ord gives its codes.
uint64_t CharCodeFormat() {
  static const uint64_t format = NewIntegerInBase(16, false, 0)->GetFormatCode();
  return format;
}

// A string value of the plain class, as the tree's in-place append takes it.
bool IsPlainString(const TQuorbexObject* AValue) {
  return AValue && AValue->QBOClassType() == TQuorbexString::StaticClass();
}

}  // namespace

TCompiledLoopBody::TCompiledLoopBody(TQBFunction& ALoop, TQBExprNode& ABody, const TQBExprNodeList& ALoopNodes)
    : FLoop(&ALoop), FBody(ABody), FLoopNodes(ALoopNodes) {}

TCompiledLoopBody::TCompiledLoopBody(TQBFunction& ALoop, TQBExprNode& ABody)
    : FLoop(&ALoop), FBody(ABody), FLoopNodes(NoLoopNodes) {}

TCompiledLoopBody::TCompiledLoopBody(TQBFunction& ALoop, TQBExprNode& ABody, TQBExprNode& ACondition,
                                     bool AConditionFirst)
    : FLoop(&ALoop), FBody(ABody), FLoopNodes(NoLoopNodes), FCondition(&ACondition), FConditionFirst(AConditionFirst) {}

TCompiledLoopBody::TCompiledLoopBody(TQBFunction& ANode, TQBExprNode& AExpression, const TQBExprNodeList& AFirstNodes,
                                     const TQBExprNodeList& ASecondNodes)
    : FLoop(&ANode), FBody(AExpression), FLoopNodes(AFirstNodes), FSecondNodes(&ASecondNodes) {
  FKeepValue = true;
}

TCompiledLoopBody::~TCompiledLoopBody() = default;

// --- Compiling ---

TCompiledLoopBody::TTreeOnlyScope::TTreeOnlyScope() : FSaved(GTreeOnly) { GTreeOnly = true; }
TCompiledLoopBody::TTreeOnlyScope::~TTreeOnlyScope() { GTreeOnly = FSaved; }

bool TCompiledLoopBody::Worthwhile(int64_t AIndex, int64_t ALast) {
  if (GTreeOnly || FNotCompilable || FFallbacks >= MaxFallbacks || AIndex > ALast) return false;
  if (static_cast<uint64_t>(ALast) - static_cast<uint64_t>(AIndex) < static_cast<uint64_t>(MinCompiledSteps - 1) &&
      !StepsAreHeavy())
    return false;
  return ShapeCompiles();
}

namespace {

// Whether the node holds L ≔ append(L, e), remove(L, k), insert(L, k, e) or rest(L): the tree copies L's whole
// list at each such step.
bool CopiesOwnList(const TQBExprNode* ANode) {
  const TCompilableClasses& classes = Classes();
  if (ANode->NodeClassType() == classes.Assign && ANode->ChildCount() == 2 &&
      ANode->GetExprChild(0)->ChildCount() == 1 && ANode->GetExprChild(1)->ChildCount() == 1) {
    const auto* target = NodeCast<TQBSymbolExprNode>(ANode->GetExprChild(0)->GetExprChild(0));
    const TQBExprNode* value = ANode->GetExprChild(1)->GetExprChild(0);
    const TTreeNodeClass c = value->NodeClassType();
    if (target &&
        (c == classes.Append || c == classes.Remove || c == classes.Insert || c == classes.Rest ||
         c == classes.Truncate) &&
        value->ChildCount() >= 1)
      if (const auto* source = NodeCast<TQBSymbolExprNode>(value->GetExprChild(0));
          source && source->Symbol == target->Symbol)
        return true;
  }
  for (int32_t i = 0; i < ANode->ChildCount(); ++i)
    if (CopiesOwnList(ANode->GetExprChild(i))) return true;
  return false;
}

}  // namespace

bool TCompiledLoopBody::ShapeCompiles() {
  if (!FShapeChecked) {
    FShapeChecked = true;
    FNotCompilable = !MayCompile(&FBody) || (FCondition && !MayCompileCondition(FCondition));
    // Each step the tree runs then costs more than compiling.
    if (!FNotCompilable && CopiesOwnList(&FBody)) FTreeSteps = MinCompiledSteps;
  }
  return !FNotCompilable;
}

bool TCompiledLoopBody::PrepareRun() {
  const std::atomic<uint8_t>* requests = TQBFunction::RequestWord(FLoop->GetContext());
  // Without a request word every poll would be a call.
  if (!requests) {
    FNotCompilable = true;
    return false;
  }
  // The main thread answers no request (the tree's polls pass over them there), so it does not look either.
  FRequests = TQBExprNode::OnMainThread() ? nullptr : requests;
  // A fault already pending fails the tree's next node.
  FWorkerMode = GetFpMode() == TFpMode::fpWorker;
  return !(FWorkerMode && FpFaultPending());
}

bool TCompiledLoopBody::SetLevelBudget() {
  // The body's deepest node must stay within the recursion limit, as it does on the tree; each recursive call
  // counts its body's levels and some more, so the compiled form stops short of the limit and leaves the
  // step to the tree, which answers as it does.
  const int32_t room = TQBFunction::MaxRecursionDepth - TQBFunction::CurrentDepth(FLoop->GetContext());
  if (room - FHeight < 0) return false;
  FLevelBudget = room - FCallDepth;
  return true;
}

bool TCompiledLoopBody::Prepare(const TLoopNumber* AFirstValue) {
  if (!PrepareRun()) return false;
  if (!FMissingNames.empty()) {
    // Until a name the body needs is made, the tree runs its steps.
    if (!MissingNameMade()) return false;
    FMissingNames.clear();
  }
  if (!CompileMixed(AFirstValue)) {
    // Only a loop waits for its names; a call or an expression compiles for one evaluation at a time.
    if (FMissingNames.empty() || FCallBody || FSecondNodes || ++FRecompiles > MaxFallbacks) {
      FMissingNames.clear();
      FNotCompilable = true;
    }
    return false;
  }
  // A name looked up on a way the compiling did not take is no name to wait for.
  FMissingNames.clear();
  return true;
}

bool TCompiledLoopBody::Lookup(const TScope& AScope, const String& AName, TQuorbexVariable*& AVariable) {
  if (AScope.Stack->TryGetVariable(AName, AVariable) && AVariable) return true;
  FMissingNames.push_back(&AName);
  return false;
}

bool TCompiledLoopBody::MissingNameMade() {
  TObjStoreStack* stack = FLoop->GetContext().StoreStack();
  if (!stack) return false;
  TQuorbexVariable* variable = nullptr;
  for (const String* name : FMissingNames)
    if (stack->TryGetVariable(*name, variable) && variable) return true;
  return false;
}

bool TCompiledLoopBody::Compile(const TLoopNumber* AFirstValue) {
  // Taken before any name is looked up: a change of the stores meanwhile leaves a stale generation.
  const uint64_t generation = StoreGeneration();
  FReusable = false;
  FCallees.clear();
  FArgumentSlots.clear();
  FMissingNames.clear();
  FOps.clear();
  FOperands.clear();
  FSlots.clear();
  FIntegers.clear();
  FCodes.clear();
  FReals.clear();
  FStrings.clear();
  FComplexes.clear();
  FComplexConstants.clear();
  FMatrices.clear();
  FVectors.clear();
  FLists.clear();
  FAppendedLists.clear();
  FReplacedLists.clear();
  FListsReplaced.clear();
  FOwedLists.clear();
  FArgumentLists.clear();
  FWrittenLists.clear();
  FArgumentStructures.clear();
  FMemberNames.clear();
  FFrames.clear();
  FInlineCalls.clear();
  FPrependedStrings.clear();
  FBoundMembers.clear();
  FSetVariables.clear();
  FValues.clear();
  FBoundValueLists.clear();
  // Vector assignments of an earlier form take their time before their variables' places go (i138u1).
  for (size_t i = 0; i < FVectorsTouched.size(); ++i)
    if (FVectorsTouched[i]) FValueVariables[i]->Touch();
  FVectorsTouched.clear();
  FVectorScratch.clear();
  FLambdas.clear();
  FWholeCalls.clear();
  FListCalls.clear();
  FValueVariables.clear();
  FAssignedValueVariables.clear();
  FBranches = false;
  FMakesNames = false;
  FMadeReadable.clear();
  TExecutionContextRef& ctx = FLoop->GetContext();
  TScope scope;
  scope.Stack = ctx.StoreStack();
  if (!scope.Stack) return false;
  scope.LoopNodes = &FLoopNodes;
  FLoopSlot = -1;
  if (AFirstValue && FStructureList) {
    // The loop value is the element's structure, its address in the slot's integer.
    FLoopSlot = NewSlot(TType::tyStructure, nullptr);
    FIntegers[FSlots[FLoopSlot].Index] = AFirstValue->Integer;
  } else if (AFirstValue && FLoopTexts) {
    FLoopSlot = NewSlot(TType::tyString, nullptr);
  } else if (AFirstValue && FLoopLists) {
    // The element's list, its address in Integer, read in place as a ForEach inside a body reads its lists: the
    // loop's nodes are bound to the slot as that loop binds its own.
    FLoopSlot = NewSlot(TType::tyList, nullptr);
    FLists[FSlots[FLoopSlot].Index] = reinterpret_cast<const TQuorbexArray*>(AFirstValue->Integer);
    for (const TQBExprNode* node : FLoopNodes) scope.Parameters.emplace_back(node, FLoopSlot);
  } else if (AFirstValue) {
    FLoopSlot = NewSlot(FLoopTruths          ? TType::tyBoolean
                        : AFirstValue->IsReal ? TType::tyReal
                                              : TType::tyInteger,
                        nullptr);
  }
  FSecondSlot = -1;
  if (FSecondNodes && FSecondValue) {
    // The second input is bound like a parameter, which every name lookup already tells apart.
    FSecondSlot = NewSlot(FSecondValue->IsReal ? TType::tyReal : TType::tyInteger, nullptr);
    for (const TQBExprNode* node : *FSecondNodes) scope.Parameters.emplace_back(node, FSecondSlot);
  }
  int32_t height = 0;
  if (FCallBody) {
    // A call from the tree: its arguments go to slots of their own, typed as they are, which each call of the
    // kept form fills. A list is read in place through its slot, as a list in a variable is.
    std::vector<int32_t> arguments;
    for (const TQBObjectPtr& value : FCallArguments) {
      TLoopNumber number;
      TType type;
      if (QBOCast<TQuorbexBoolean>(value.get()))
        type = TType::tyBoolean;
      else if (AsLoopNumber(value.get(), number))
        type = number.IsReal ? TType::tyReal : TType::tyInteger;
      else if (value && value->QBOClassType() == TQuorbexArray::StaticClass())
        type = TType::tyList;
      else
        return false;
      const int32_t slot = NewSlot(type, nullptr);
      FArgumentSlots.push_back(slot);
      BindArgument(FArgumentSlots.size() - 1);
      if (type == TType::tyList) FArgumentLists.push_back(FSlots[slot].Index);
      arguments.push_back(ReadOp(slot));
    }
    FRoot = CompileFunctionCall(*FCallBody, arguments, scope, height);
    // Worth it only for a recursion; a plain body runs on the tree as fast.
    if (FRoot >= 0 && std::none_of(FFrames.begin(), FFrames.end(), [](const TFrame& F) { return F.Recursive; }))
      return false;
  } else {
    FRoot = CompileNode(&FBody, scope, height);
    // A literal list kept as a value is made as the tree's node makes it.
    if (FRoot >= 0 && FKeepObjects) FRoot = WantList(FRoot);
  }
  if (FRoot < 0) return false;
  // The elements are read where the walked list keeps them: no step may change a list.
  if (FLoopLists && FLoopSlot >= 0 && ChangesLists(0)) return false;
  // A set read where it is stored is a variable no slot holds: none writes it back changed meanwhile.
  for (const TSlot& slot : FSlots)
    if (slot.Variable &&
        std::find(FSetVariables.begin(), FSetVariables.end(), slot.Variable) != FSetVariables.end())
      return false;
  // A variable read whole where it is stored: none of its members is a slot written back changed later, and no
  // slot holds it but the vector's or matrix's, whose entries are written in place.
  for (TQuorbexVariable* variable : FValueVariables)
    for (const TSlot& slot : FSlots)
      if ((slot.Variable == variable && slot.Type != TType::tyVector && slot.Type != TType::tyMatrix) ||
          (slot.Root && slot.Root == variable->ObjRef()) || (slot.Structure && slot.Structure == variable->ObjRef()))
        return false;
  // A variable given another value: no slot reads into the value it held, and no set search reads it in place.
  for (TQuorbexVariable* variable : FAssignedValueVariables) {
    for (const TSlot& slot : FSlots)
      if ((slot.Variable == variable && !SlotFollowsValue(slot)) || (slot.Root && slot.Root == variable->ObjRef()) ||
          (slot.Structure && slot.Structure == variable->ObjRef()))
        return false;
    if (std::find(FSetVariables.begin(), FSetVariables.end(), variable) != FSetVariables.end()) return false;
  }
  MapFollowingSlots();
  if (BoundValueListsWritten()) return false;
  // The tree binds a copy of each element: a body writing the list's elements would read them changed.
  for (const int32_t list : FWrittenLists)
    if (FStructureList && FLists[list] == FStructureList) return false;
  for (const int32_t list : FAppendedLists)
    if (FStructureList && FLists[list] == FStructureList) return false;
  // A list handed to a function is a copy on the tree: one the body also appends to or writes would differ.
  for (const int32_t list : FArgumentLists)
    if (std::find(FAppendedLists.begin(), FAppendedLists.end(), list) != FAppendedLists.end() ||
        std::find(FWrittenLists.begin(), FWrittenLists.end(), list) != FWrittenLists.end())
      return false;
  // A structure likewise, whose members the body writes.
  for (const TSlot& slot : FSlots)
    if (slot.Assigned && slot.Root &&
        std::find(FArgumentStructures.begin(), FArgumentStructures.end(), slot.Root) != FArgumentStructures.end())
      return false;
  // A list replaced in its variable: not one a loop walks (the tree's loop ends when its list is replaced; the
  // driving loop's would be freed) nor one handed to a function.
  for (const int32_t list : FReplacedLists) {
    if ((FStructureList && FLists[list] == FStructureList) ||
        std::find(FArgumentLists.begin(), FArgumentLists.end(), list) != FArgumentLists.end())
      return false;
    for (const TOp& op : FOps)
      if (op.Kind == TOpKind::okForEach && op.Count == 0 && op.First == list && !WalksUnchangedLists(op)) return false;
    if (FLoop->NodeClassType() == Classes().ForEach && FLoop->ChildCount() == 3)
      if (const auto* walked = NodeCast<TQBSymbolExprNode>(FLoop->GetExprChild(0))) {
        TQuorbexVariable* variable = nullptr;
        if (scope.Stack->TryGetVariable(walked->Symbol, variable) && variable && variable->ObjRef() == FLists[list])
          return false;
      }
  }
  // The condition before the moves are found: a list it reads (its length) is no list that may move away.
  FConditionOp = -1;
  if (FCondition) {
    int32_t conditionHeight = 0;
    FConditionOp = CompileCondition(FCondition, scope, conditionHeight);
    if (FConditionOp < 0) return false;
    height = std::max(height, conditionHeight);
  }
  if (!ComplexValuesKept()) return false;
  FMadeLists.assign(FLists.size(), 0);
  FindMoves();
  // A kept value is a number the caller folds, or a truth where the caller takes one.
  FRootIsTruth = (FKeepTruths || FKeepObjects) && Type(FRoot) == TType::tyBoolean;
  FRootIsObject = FKeepObjects && (IsOwnValue(FRoot) || Type(FRoot) == TType::tyString);
  if (FKeepValue && !IsNumberType(Type(FRoot)) && !FRootIsTruth && !FRootIsObject) return false;
  // The frames start where the calls inlined into the body lie: a call from the tree at its own node, one in the
  // body at its depth there (the body's height where it is in another function's body inlined into it).
  FHeight = height;
  FCallDepth = 0;
  for (const auto& [node, frame] : FInlineCalls) {
    if (!FFrames[frame].Recursive || !node) continue;
    const int32_t depth = NodeDepth(&FBody, node);
    FCallDepth = std::max(FCallDepth, depth > 0 ? depth : height);
  }
  if (!SetLevelBudget()) return false;
  FAssignedIntegers.clear();
  FAssignedReals.clear();
  FAssignedStrings.clear();
  FAssignedSlots.clear();
  FAssignedCodes.clear();
  FAssignedComplexes.clear();
  for (int32_t i = 0; i < static_cast<int32_t>(FSlots.size()); ++i) {
    const TSlot& slot = FSlots[i];
    if (!slot.Assigned) continue;
    if (slot.Type == TType::tyComplex) {
      FAssignedComplexes.push_back(slot.Index);
      FAssignedSlots.push_back(i);
      continue;
    }
    if (slot.Coded) FAssignedCodes.push_back(slot.Index);
    (slot.Type == TType::tyReal     ? FAssignedReals
     : slot.Type == TType::tyString ? FAssignedStrings
                                    : FAssignedIntegers)
        .push_back(slot.Index);
    if (slot.Type == TType::tyRational) FAssignedIntegers.push_back(slot.Index + 1);
    FAssignedSlots.push_back(i);
  }
  FStepsDone = false;
  FIntegersBefore.resize(FAssignedIntegers.size());
  FCodesBefore.resize(FAssignedCodes.size());
  FRealsBefore.resize(FAssignedReals.size());
  FComplexesBefore.resize(FAssignedComplexes.size());
  FStringLengthsBefore.resize(FAssignedStrings.size());
  FPrependedBefore.resize(FPrependedStrings.size());
  FListLengthsBefore.resize(FAppendedLists.size());
  FWritten.assign(FSlots.size(), 0);
  FWrittenBefore.resize(FAssignedSlots.size());
  // Only a body that is one assignment, or a sequence of statements with one assignment followed by statements
  // that cannot fail (an if around a break, say), with no condition tested after it, stores after everything
  // else its step computes that can fail.
  const auto stores = [](const TOp& AOp) { return StoresSlot(AOp.Kind); };
  const auto assignments = std::count_if(FOps.begin(), FOps.end(), stores);
  bool storesLast = stores(FOps[FRoot]);
  if (assignments == 1 && FOps[FRoot].Kind == TOpKind::okSequence) {
    const int32_t* operands = FOperands.data() + FOps[FRoot].First;
    int32_t i = FOps[FRoot].Count;
    while (i > 0 && NeverFails(operands[i - 1])) --i;
    storesLast = i > 0 && stores(FOps[operands[i - 1]]);
  }
  FUndo = !(assignments == 1 && storesLast && (!FCondition || FConditionFirst));
  // A step that failed must not leave a name marked stored, even one stored by a recursive call inside it.
  if (FMakesNames) FUndo = true;
  // A step stands for one evaluation at least, a body of a name or a literal too.
  FStepNodes = std::max<uint64_t>(1, FunctionNodes(FCallBody ? FCallBody->Expression->GetRoot() : &FBody) +
                                         (FCondition ? FunctionNodes(FCondition) : 0));
  if (FLoopSlot >= 0) {
    FLoopIsReal = FSlots[FLoopSlot].Type == TType::tyReal;
    FLoopIndex = FSlots[FLoopSlot].Index;
  }
  if (FSecondSlot >= 0) {
    FSecondIsReal = FSlots[FSecondSlot].Type == TType::tyReal;
    FSecondIndex = FSlots[FSecondSlot].Index;
  }
  GroupBoundMembers();
  TakeStrings();
  ChooseRoutines();
  // A call's form is kept for the next call unless a slot stands for a structure's member, whose place in its
  // structure the compiling found.
  FCompiledGeneration = generation;
  FCompiledStack = scope.Stack;
  FProtectedSlots.assign(FSlots.size(), 0);
  FReusable = FCallBody && FBoundMembers.empty() && FArgumentStructures.empty() && FMemberNames.empty() &&
              FBoundValueLists.empty();
  for (size_t i = 0; i < FSlots.size(); ++i) {
    const TSlot& slot = FSlots[i];
    if (slot.Structure || slot.Root || slot.Type == TType::tyStructure || slot.Type == TType::tyRational ||
        slot.Type == TType::tyComplex)
      FReusable = false;
    FProtectedSlots[i] = slot.Variable && slot.Variable->IsProtected();
  }
  return true;
}

// A string the body appends to hands its text over to the slot, so that a run copies nothing; Finish gives it
// back or stores the extended one. Nothing else reads the variable until then: the tree runs no step meanwhile.
// A string only read is copied, before any text is taken over, so that a copy that fails loses nothing.
void TCompiledLoopBody::TakeStrings() {
  for (const bool assigned : {false, true})
    for (const TSlot& slot : FSlots) {
      if (slot.Type != TType::tyString || !slot.Variable || slot.Assigned != assigned) continue;
      auto* stored = static_cast<TQuorbexString*>(slot.Variable->ObjRef());
      FStrings[slot.Index] = assigned ? stored->ExtractValue() : stored->Value();
    }
}

int32_t TCompiledLoopBody::AddOp(const TOp& AOp) {
  FOps.push_back(AOp);
  return static_cast<int32_t>(FOps.size()) - 1;
}

TCompiledLoopBody::TType TCompiledLoopBody::Type(int32_t AOp) const { return FOps[AOp].Type; }

bool TCompiledLoopBody::IsReal(int32_t AOp) const { return FOps[AOp].Type == TType::tyReal; }

int32_t TCompiledLoopBody::NewSlot(TType AType, TQuorbexVariable* AVariable) {
  TSlot slot;
  slot.Variable = AVariable;
  slot.Type = AType;
  if (AType == TType::tyReal) {
    slot.Index = static_cast<int32_t>(FReals.size());
    FReals.push_back(0);
  } else if (AType == TType::tyString) {
    slot.Index = static_cast<int32_t>(FStrings.size());
    FStrings.emplace_back();
  } else if (AType == TType::tyMatrix) {
    slot.Index = static_cast<int32_t>(FMatrices.size());
    FMatrices.push_back(nullptr);
  } else if (AType == TType::tyVector) {
    slot.Index = static_cast<int32_t>(FVectors.size());
    FVectors.push_back(nullptr);
  } else if (AType == TType::tyList) {
    slot.Index = static_cast<int32_t>(FLists.size());
    FLists.push_back(nullptr);
  } else if (AType == TType::tyComplex) {
    slot.Index = static_cast<int32_t>(FComplexes.size());
    FComplexes.emplace_back();
  } else {
    // A structure's slot has an integer nobody reads, which the calls handing it on copy harmlessly.
    // Booleans are kept as the integers 0 and 1.
    slot.Index = static_cast<int32_t>(FIntegers.size());
    FIntegers.push_back(0);
    // A rational's denominator beside its numerator.
    if (AType == TType::tyRational) FIntegers.push_back(0);
  }
  FSlots.push_back(slot);
  return static_cast<int32_t>(FSlots.size()) - 1;
}

// A constant op of a finite integer or real of the default format, or of a boolean; -1 for any other value.
int32_t TCompiledLoopBody::ConstantOp(const TQuorbexObject* AValue) {
  if (AValue && AValue->GetIsComplex()) return ComplexConstantOp(AValue);
  TOp op;
  if (const auto* b = QBOCast<TQuorbexBoolean>(AValue)) {
    op.Type = TType::tyBoolean;
    op.Integer = b->Value() ? 1 : 0;
    return AddOp(op);
  }
  TLoopNumber value;
  if (!AsLoopNumber(AValue, value)) return -1;
  op.Type = value.IsReal ? TType::tyReal : TType::tyInteger;
  if (value.IsReal)
    op.Real = value.Real;
  else
    op.Integer = value.Integer;
  return AddOp(op);
}

int32_t TCompiledLoopBody::VariableSlot(TQuorbexVariable* AVariable) {
  // A string slot is read only by the appends, a matrix, vector or list slot by its entries.
  for (int32_t i = 0; i < static_cast<int32_t>(FSlots.size()); ++i)
    if (FSlots[i].Variable == AVariable)
      return IsNumberType(FSlots[i].Type) || FSlots[i].Type == TType::tyBoolean ||
                     FSlots[i].Type == TType::tyRational || FSlots[i].Type == TType::tyComplex
                 ? i
                 : -1;
  if (const auto* b = QBOCast<TQuorbexBoolean>(AVariable->ObjRef())) {
    const int32_t slot = NewSlot(TType::tyBoolean, AVariable);
    FIntegers[FSlots[slot].Index] = b->Value() ? 1 : 0;
    return slot;
  }
  // An integer with a format of its own: a coded slot.
  if (const TQuorbexObject* held = AVariable->ObjRef();
      held && held->QBOClassType() == TQuorbexInteger::StaticClass() &&
      static_cast<const TQuorbexInteger*>(held)->GetFormatCode() != 0) {
    const auto* n = static_cast<const TQuorbexInteger*>(held);
    const int32_t slot = NewSlot(TType::tyInteger, AVariable);
    FIntegers[FSlots[slot].Index] = n->Value();
    Code(slot, n->GetFormatCode());
    return slot;
  }
  if (const int32_t rational = RationalSlot(AVariable); rational >= 0) return rational;
  if (AVariable->ObjRef() && AVariable->ObjRef()->GetIsComplex()) return ComplexSlot(AVariable);
  if (const int32_t mixed = MixedNumberSlot(AVariable); mixed >= 0) return mixed;
  TLoopNumber value;
  if (!AsLoopNumber(AVariable->ObjRef(), value)) return -1;
  const int32_t slot = NewSlot(value.IsReal ? TType::tyReal : TType::tyInteger, AVariable);
  if (value.IsReal)
    FReals[FSlots[slot].Index] = value.Real;
  else
    FIntegers[FSlots[slot].Index] = value.Integer;
  return slot;
}

void TCompiledLoopBody::Code(int32_t ASlot, uint64_t AFormat) {
  TSlot& slot = FSlots[ASlot];
  slot.Coded = true;
  if (FCodes.size() <= static_cast<size_t>(slot.Index)) FCodes.resize(static_cast<size_t>(slot.Index) + 1);
  FCodes[static_cast<size_t>(slot.Index)] = AFormat;
}

int32_t TCompiledLoopBody::Plain(int32_t AOp) {
  if (AOp >= 0 && FOps[AOp].Type == TType::tyCode) FOps[AOp].Type = TType::tyInteger;
  return AOp;
}

int32_t TCompiledLoopBody::ReadOp(int32_t ASlot) {
  TOp op;
  op.Kind = TOpKind::okRead;
  op.Type = FSlots[ASlot].Coded ? TType::tyCode : FSlots[ASlot].Type;
  op.Slot = ASlot;
  op.Index = FSlots[ASlot].Index;
  return AddOp(op);
}

int32_t TCompiledLoopBody::CompileSymbol(TQBSymbolExprNode* ANode, const TScope& AScope) {
  for (const auto& [node, slot] : AScope.Parameters)
    if (node == ANode)
      return FSlots[slot].Type == TType::tyList || FSlots[slot].Type == TType::tyStructure ? -1 : ReadOp(slot);
  if (AScope.LoopNodes &&
      std::find(AScope.LoopNodes->begin(), AScope.LoopNodes->end(), ANode) != AScope.LoopNodes->end())
    return FSlots[FLoopSlot].Type == TType::tyStructure ? -1 : ReadOp(FLoopSlot);
  // A value bound from further out (an outer loop's variable, a function's captured value) stays as it is.
  if (ANode->Preloaded) return ConstantOp(ANode->Preloaded.get());
  for (const int32_t made : FMadeReadable)
    if (FSlots[made].Made->Symbol == ANode->Symbol) return ReadOp(made);
  TQuorbexVariable* variable = nullptr;
  if (!Lookup(AScope, ANode->Symbol, variable)) return -1;
  const int32_t slot = VariableSlot(variable);
  return slot < 0 ? -1 : ReadOp(slot);
}

int32_t TCompiledLoopBody::CompileArithmetic(TTreeNodeClass AClass, int32_t ALeft, int32_t ARight) {
  ReadMixedAsReal(AClass, ALeft, ARight);
  if ((ALeft >= 0 && Type(ALeft) == TType::tyComplex) || (ARight >= 0 && Type(ARight) == TType::tyComplex))
    return CompileComplexArithmetic(AClass, ALeft, ARight);
  const TCompilableClasses& classes = Classes();
  // A coded integer is an integer here: the arithmetic loses its format.
  const auto number = [this](int32_t AOp) {
    return IsNumberType(Type(WantNumber(AOp))) || Type(AOp) == TType::tyCode;
  };
  if (!number(ALeft) || (ARight >= 0 && !number(ARight))) return -1;
  Plain(ALeft);
  Plain(ARight);
  TOp op;
  op.Left = ALeft;
  op.Right = ARight;
  // Two integers give an integer (or fall back, a step for the tree); a real operand gives a real.
  op.Type = IsReal(ALeft) || (ARight >= 0 && IsReal(ARight)) ? TType::tyReal : TType::tyInteger;
  if (AClass == classes.Sum)
    op.Kind = TOpKind::okSum;
  else if (AClass == classes.Difference)
    op.Kind = TOpKind::okDifference;
  else if (AClass == classes.Product)
    op.Kind = TOpKind::okProduct;
  else if (AClass == classes.Quotient)
    op.Kind = TOpKind::okQuotient;
  else if (AClass == classes.Power)
    op.Kind = TOpKind::okPower;
  else
    op.Kind = TOpKind::okNegation;
  const auto leaf = [this](int32_t AOp) {
    return AOp >= 0 && (FOps[AOp].Kind == TOpKind::okRead || FOps[AOp].Kind == TOpKind::okConstant);
  };
  // A real to a small whole power written as a constant (x^2, say): Integer is the exponent.
  if (op.Kind == TOpKind::okPower && op.Type == TType::tyReal && FOps[ARight].Kind == TOpKind::okConstant &&
      FOps[ARight].Type == TType::tyInteger && FOps[ARight].Integer >= 2 && FOps[ARight].Integer <= 8)
    op.Integer = FOps[ARight].Integer;
  op.Leaves = leaf(ALeft) && leaf(ARight) &&
              (op.Kind == TOpKind::okSum || op.Kind == TOpKind::okDifference || op.Kind == TOpKind::okProduct ||
               (op.Kind == TOpKind::okQuotient && op.Type == TType::tyReal));
  const int32_t added = AddOp(op);
  // Integers of constants alone (10^15, say) are worked out once; one the step would fail on stays an op.
  if (op.Type == TType::tyInteger && FOps[ALeft].Kind == TOpKind::okConstant &&
      (ARight < 0 || FOps[ARight].Kind == TOpKind::okConstant)) {
    const bool failed = FFailed;
    FFailed = false;
    const int64_t n = EvalInteger(added);
    if (!FFailed) {
      TOp constant;
      constant.Integer = n;
      FOps[added] = constant;
    }
    FFailed = failed;
  }
  return added;
}

int32_t TCompiledLoopBody::CompileAssignment(TQBExprNode* ANode, const TScope& AScope, int32_t& AHeight) {
  if (ANode->ChildCount() != 2) return -1;
  TQBExprNode* targets = ANode->GetExprChild(0);
  TQBExprNode* values = ANode->GetExprChild(1);
  if (IsListNode(targets) && IsListNode(values) && targets->ChildCount() >= 2 &&
      targets->ChildCount() == values->ChildCount())
    return IsEntrySwap(targets, values) ? CompileEntrySwap(targets, AScope, AHeight)
                                        : CompileMultipleAssignment(targets, values, AScope, AHeight);
  if (!IsListNode(targets) || !IsListNode(values) || targets->ChildCount() != 1 || values->ChildCount() != 1)
    return -1;
  if (MayCompileEntry(targets->GetExprChild(0)))
    return targets->GetExprChild(0)->ChildCount() == 2 ? CompileVectorEntryAssignment(ANode, AScope, AHeight)
                                                        : CompileEntryAssignment(ANode, AScope, AHeight);
  if (IsElementMember(targets->GetExprChild(0)))
    return CompileElementMember(targets->GetExprChild(0), values->GetExprChild(0), AScope, AHeight);
  if (IsMemberAccess(targets->GetExprChild(0))) {
    int32_t valueHeight = 0;
    const int32_t value = CompileNode(values->GetExprChild(0), AScope, valueHeight);
    if (value < 0) return -1;
    const int32_t slot = MemberSlot(targets->GetExprChild(0), AScope, true);
    AHeight = 2 + valueHeight;
    if (slot == MissingMember && Type(value) != TType::tyVoid) {
      TOp op;
      op.Kind = TOpKind::okFail;
      op.Type = Type(value);
      return AddOp(op);
    }
    // A value of the other type changes the member's type, as it changes a variable's.
    if (slot < 0 || FSlots[slot].Type != Type(value)) return -1;
    return AssignOp(slot, value);
  }
  // A plain name of a variable that exists: a bound name is no target, a new variable changes the stores.
  auto* target = NodeCast<TQBSymbolExprNode>(targets->GetExprChild(0));
  if (!target || target->Preloaded) return -1;
  for (const auto& parameter : AScope.Parameters)
    if (parameter.first == target) return -1;
  TQuorbexVariable* variable = nullptr;
  if (!Lookup(AScope, target->Symbol, variable))
    return CompileNameAssignment(target, values->GetExprChild(0), AScope, AHeight);
  if (variable->IsProtected()) return -1;
  if (const TQuorbexObject* held = variable->ObjRef(); held && held->QBOClassType() == TQuorbexArray::StaticClass())
    return CompileListAssignment(target, values->GetExprChild(0), AScope, AHeight);
  if (const int32_t copy = CompileVectorCopy(target, values->GetExprChild(0), AScope, AHeight); copy != NoVectorCopy)
    return copy;
  if (const TQuorbexObject* held = variable->ObjRef();
      held && (held->QBOClassType() == TQuorbexSet::StaticClass() ||
               held->QBOClassType() == TQuorbexRealVector::StaticClass() ||
               held->QBOClassType() == TQuorbexRealMatrix::StaticClass() ||
               held->QBOClassType() == TQuorbexStructure::StaticClass()))
    return CompileValueAssignment(variable, values->GetExprChild(0), AScope, AHeight);
  if (MayCompileAppend(target, values->GetExprChild(0)) && IsPlainString(variable->ObjRef())) {
    // The assignment, its list node and the sum each count as a level.
    AHeight = 3;
    return CompileAppend(variable, values->GetExprChild(0)->GetExprChild(1), AScope);
  }
  if (TQBExprNode* value = values->GetExprChild(0);
      IsPlainString(variable->ObjRef()) && (MayCompileAppends(target, value) || MayCompileTextSum(target, value))) {
    // r ≔ r + e1 + e2 + …: each text put at the end in turn, none of them reading r, which the tree reads before
    // them all; r ≔ e1 + e2 + …: likewise after the first is assigned.
    const int32_t slot = StringSlot(variable);
    if (slot < 0) return -1;
    const bool assigns = !MayCompileAppends(target, value);
    const size_t opsBefore = FOps.size();
    std::vector<int32_t> appends;
    int32_t height = 0;
    for (int32_t i = assigns ? 0 : 1; i < value->ChildCount(); ++i) {
      int32_t h = 0;
      const TOpKind kind = i == 0 ? TOpKind::okStringAssign : TOpKind::okAppendValue;
      const int32_t append =
          CompileStringAssignment(variable, value->GetExprChild(i), static_cast<uint8_t>(kind), AScope, h);
      if (append < 0) return -1;
      appends.push_back(append);
      height = std::max(height, h);
    }
    for (size_t k = opsBefore; k < FOps.size(); ++k)
      if (FOps[k].Slot == slot && FOps[k].Kind != TOpKind::okAppendValue &&
          !(assigns && static_cast<int32_t>(k) == appends[0]))
        return -1;
    AHeight = height;
    TOp op;
    op.Kind = TOpKind::okSequence;
    op.Type = TType::tyVoid;
    op.First = static_cast<int32_t>(FOperands.size());
    op.Count = static_cast<int32_t>(appends.size());
    FOperands.insert(FOperands.end(), appends.begin(), appends.end());
    return AddOp(op);
  }
  if (TQBExprNode* value = values->GetExprChild(0);
      IsPlainString(variable->ObjRef()) && value->NodeClassType() == Classes().Sum && value->ChildCount() == 2) {
    // r ≔ r + e and r ≔ e + r of a text e: made, then put at the end or the start of the slot's text.
    const auto* left = NodeCast<TQBSymbolExprNode>(value->GetExprChild(0));
    const auto* right = NodeCast<TQBSymbolExprNode>(value->GetExprChild(1));
    const bool append = left && !left->Preloaded && left->Symbol == target->Symbol;
    const bool prepend = !append && right && !right->Preloaded && right->Symbol == target->Symbol;
    if (!append && !prepend) return -1;
    return CompileStringAssignment(variable, value->GetExprChild(append ? 1 : 0),
                                   static_cast<uint8_t>(append ? TOpKind::okAppendValue : TOpKind::okPrepend), AScope,
                                   AHeight);
  }
  if (IsPlainString(variable->ObjRef()))
    return CompileStringAssignment(variable, values->GetExprChild(0), static_cast<uint8_t>(TOpKind::okStringAssign),
                                   AScope, AHeight);
  int32_t valueHeight = 0;
  const int32_t value = CompileNode(values->GetExprChild(0), AScope, valueHeight);
  if (value < 0) return -1;
  const size_t slotsBefore = FSlots.size();
  const int32_t slot = VariableSlot(variable);
  if (slot < 0) return -1;
  // A coded value makes an integer variable's slot coded when nothing before it has read or stored the slot.
  if (Type(value) == TType::tyCode && !FSlots[slot].Coded && FSlots[slot].Type == TType::tyInteger &&
      static_cast<size_t>(slot) >= slotsBefore)
    Code(slot, 0);
  // The assignment and its one-value list node each count as a level.
  AHeight = 2 + valueHeight;
  if (FSlots[slot].Coded) return CodedAssignOp(slot, value);
  if (FSlots[slot].Type == TType::tyRational || Type(value) == TType::tyRational)
    return RationalAssignOp(slot, value, static_cast<size_t>(slot) >= slotsBefore);
  if (FSlots[slot].Type == TType::tyComplex || Type(value) == TType::tyComplex) return ComplexAssignOp(slot, value);
  // A value of the other type changes the variable's type: compiled again after that step. A call not run yet
  // is taken to give the variable's.
  if (TOp& call = FOps[value]; call.Kind == TOpKind::okBuiltin && call.Guessed && call.Type == TType::tyValue)
    call.Type = FSlots[slot].Type;
  if (FSlots[slot].Type != Type(value)) {
    NoteMixedNumber(slot, value);
    return -1;
  }
  return AssignOp(slot, value);
}

int32_t TCompiledLoopBody::CompileNameAssignment(TQBSymbolExprNode* ATarget, TQBExprNode* AValue,
                                                 const TScope& AScope, int32_t& AHeight) {
  // The name stays among the missing ones: a body that does not compile for another reason waits for it.
  if (!IsValidIdent(ATarget->Symbol)) return -1;
  int32_t valueHeight = 0;
  const int32_t value = CompileNode(AValue, AScope, valueHeight);
  if (value < 0) return -1;
  const TType type = Type(value);
  if (type != TType::tyInteger && type != TType::tyReal && type != TType::tyBoolean) return -1;
  int32_t slot = -1;
  for (int32_t i = 0; i < static_cast<int32_t>(FSlots.size()) && slot < 0; ++i)
    if (FSlots[i].Made && FSlots[i].Made->Symbol == ATarget->Symbol) slot = i;
  if (slot < 0) {
    slot = NewSlot(type, nullptr);
    FSlots[slot].Made = ATarget;
  } else if (FSlots[slot].Type != type) {
    return -1;
  }
  // Which steps stored it, and so whether the variable is made, is kept per slot.
  FBranches = true;
  FMakesNames = true;
  AHeight = 2 + valueHeight;
  return AssignOp(slot, value);
}

int32_t TCompiledLoopBody::CompileMultipleAssignment(TQBExprNode* ATargets, TQBExprNode* AValues,
                                                     const TScope& AScope, int32_t& AHeight) {
  const int32_t n = ATargets->ChildCount();
  if (n > MaxMultipleTargets) return -1;
  std::array<int32_t, 2 * MaxMultipleTargets> operands;
  for (int32_t i = 0; i < n; ++i) {
    auto* target = NodeCast<TQBSymbolExprNode>(ATargets->GetExprChild(i));
    if (!target || target->Preloaded) return -1;
    for (const auto& parameter : AScope.Parameters)
      if (parameter.first == target) return -1;
    TQuorbexVariable* variable = nullptr;
    if (!Lookup(AScope, target->Symbol, variable) || variable->IsProtected()) return -1;
    const int32_t slot = VariableSlot(variable);
    // A name given twice keeps the last of its values: rare enough to leave to the tree.
    if (slot < 0 || std::find(operands.begin() + n, operands.begin() + n + i, slot) != operands.begin() + n + i)
      return -1;
    operands[n + i] = slot;
  }
  int32_t height = 0;
  for (int32_t i = 0; i < n; ++i) {
    int32_t h = 0;
    operands[i] = CompileNode(AValues->GetExprChild(i), AScope, h);
    // A value of the other type changes its variable's type: compiled again after that step. A coded slot
    // stores its format too, which only a single assignment does.
    if (operands[i] < 0 || Type(operands[i]) != FSlots[operands[n + i]].Type || FSlots[operands[n + i]].Coded ||
        FSlots[operands[n + i]].Type == TType::tyRational)
      return -1;
    height = std::max(height, h);
  }
  for (int32_t i = 0; i < n; ++i) FSlots[operands[n + i]].Assigned = true;
  TOp op;
  op.Kind = TOpKind::okMultipleAssign;
  op.Type = TType::tyVoid;
  op.First = static_cast<int32_t>(FOperands.size());
  op.Count = n;
  FOperands.insert(FOperands.end(), operands.begin(), operands.begin() + 2 * n);
  // The assignment, its list node of values and a value each count as a level.
  AHeight = 2 + height;
  return AddOp(op);
}

int32_t TCompiledLoopBody::CompileStringAssignment(TQuorbexVariable* AVariable, TQBExprNode* AText, uint8_t AOpKind,
                                                   const TScope& AScope, int32_t& AHeight) {
  const auto kind = static_cast<TOpKind>(AOpKind);
  const int32_t slot = StringSlot(AVariable);
  if (slot < 0) return -1;
  int32_t h = 0;
  TOp op;
  op.Left = StringOperand(AText, AScope);
  if (op.Left < 0) op.Left = CompileNode(AText, AScope, h);
  // A value of another type changes the variable's type: compiled again after that step.
  if (op.Left < 0 || Type(WantString(op.Left)) != TType::tyString) return -1;
  FSlots[slot].Assigned = true;
  op.Kind = kind;
  op.Type = TType::tyVoid;
  op.Slot = slot;
  op.Index = FSlots[slot].Index;
  // A text changed other than at its end is given back whole when the step is undone.
  if (kind != TOpKind::okAppendValue &&
      std::find(FPrependedStrings.begin(), FPrependedStrings.end(), op.Index) == FPrependedStrings.end())
    FPrependedStrings.push_back(op.Index);
  // The assignment, its list node (and the sum) each count as a level.
  AHeight = (kind == TOpKind::okStringAssign ? 2 : 3) + h;
  return AddOp(op);
}

int32_t TCompiledLoopBody::CodedAssignOp(int32_t ASlot, int32_t AValue) {
  TOp op;
  op.Kind = TOpKind::okCodedAssign;
  op.Type = Type(AValue);
  op.Slot = ASlot;
  op.Index = FSlots[ASlot].Index;
  op.Left = AValue;
  op.Right = -1;
  // A coded value's format is ord's or the one a coded slot holds when the step reads it.
  if (const TOp& value = FOps[AValue]; value.Type == TType::tyCode) {
    if (value.Kind == TOpKind::okCharCode)
      op.Integer = static_cast<int64_t>(CharCodeFormat());
    else if (value.Kind == TOpKind::okRead)
      op.Right = value.Index;
    else
      return -1;
  } else if (value.Type != TType::tyInteger) {
    return -1;
  }
  FSlots[ASlot].Assigned = true;
  return AddOp(op);
}

int32_t TCompiledLoopBody::AssignOp(int32_t ASlot, int32_t AValue) {
  FSlots[ASlot].Assigned = true;
  TOp op;
  op.Kind = TOpKind::okAssign;
  op.Type = Type(AValue);
  op.Slot = ASlot;
  op.Index = FSlots[ASlot].Index;
  op.Left = AValue;
  const TOp& sum = FOps[AValue];
  if (sum.Kind == TOpKind::okSum && (sum.Type == TType::tyInteger || sum.Type == TType::tyReal) &&
      FOps[sum.Left].Kind == TOpKind::okRead && FOps[sum.Left].Slot == ASlot) {
    op.Kind = TOpKind::okAccumulate;
    op.Left = sum.Right;
  }
  return AddOp(op);
}

int32_t TCompiledLoopBody::ContainerSlot(TQBSymbolExprNode* ANode, const TScope& AScope, bool AWritten,
                                         TType AType) {
  // A name the body binds holds no variable's matrix; a parameter given a list reads that list's slot, which the
  // function's body may not change (its parameter is a copy on the tree).
  // Each reference to a list counts, for FindMoves.
  const auto counted = [&](int32_t ASlot) {
    if (ASlot >= 0 && AType == TType::tyList) {
      ++FSlots[ASlot].ListUses;
      if (AWritten) ++FSlots[ASlot].ListWrites;
    }
    return ASlot;
  };
  for (const auto& parameter : AScope.Parameters)
    if (parameter.first == ANode)
      return counted(!AWritten && FSlots[parameter.second].Type == AType ? parameter.second : -1);
  if (AScope.LoopNodes &&
      std::find(AScope.LoopNodes->begin(), AScope.LoopNodes->end(), ANode) != AScope.LoopNodes->end())
    return -1;
  // A name bound from further out holds no variable's value.
  if (ANode->Preloaded) return BoundValueListSlot(ANode, AWritten, AType);
  TQuorbexVariable* variable = nullptr;
  if (!Lookup(AScope, ANode->Symbol, variable)) return -1;
  // The tree refuses to write into a protected variable.
  if (AWritten && variable->IsProtected()) return -1;
  for (int32_t i = 0; i < static_cast<int32_t>(FSlots.size()); ++i)
    if (FSlots[i].Variable == variable) return counted(FSlots[i].Type == AType ? i : -1);
  const TQuorbexObject* value = variable->ObjRef();
  const TQuorbexObjectClass c = value ? value->QBOClassType() : nullptr;
  switch (AType) {
    case TType::tyMatrix:
      if (c != TQuorbexRealMatrix::StaticClass()) return -1;
      break;
    case TType::tyVector:
      if (c != TQuorbexRealVector::StaticClass()) return -1;
      break;
    case TType::tyList:
      if (c != TQuorbexArray::StaticClass()) return -1;
      break;
    default: return -1;
  }
  const int32_t slot = NewSlot(AType, variable);
  const int32_t index = FSlots[slot].Index;
  if (AType == TType::tyMatrix)
    FMatrices[index] = &static_cast<const TQuorbexRealMatrix*>(value)->Value();
  else if (AType == TType::tyVector)
    FVectors[index] = &static_cast<const TQuorbexRealVector*>(value)->Value();
  else
    FLists[index] = static_cast<const TQuorbexArray*>(value);
  return counted(slot);
}

namespace {
bool BoundInScope(const TQBExprNode* ANode, const std::vector<std::pair<const TQBExprNode*, int32_t>>& AParameters,
                  const TQBExprNodeList* ALoopNodes);
}  // namespace

int32_t TCompiledLoopBody::MemberSlot(TQBExprNode* ANode, const TScope& AScope, bool AWritten) {
  // The names from the variable's on, the member last.
  std::array<const String*, 8> names;
  size_t count = 0;
  TQBExprNode* node = ANode;
  for (; node->NodeClassType() == Classes().Member; node = node->GetExprChild(0)) {
    if (count == names.size()) return -1;
    names[count++] = &static_cast<const TQBSymbolExprNode*>(node->GetExprChild(1))->Symbol;
  }
  std::reverse(names.begin(), names.begin() + static_cast<std::ptrdiff_t>(count));
  auto* root = static_cast<TQBSymbolExprNode*>(node);
  TQuorbexStructure* structure = nullptr;
  if (BoundInScope(root, AScope.Parameters, AScope.LoopNodes)) {
    // A parameter given a structure reads it where the caller holds it; its copy on the tree takes no writes
    // back to the caller's.
    if (AWritten) return -1;
    for (const auto& [bound, slot] : AScope.Parameters)
      if (bound == root && FSlots[slot].Type == TType::tyStructure) structure = FSlots[slot].Structure;
    if (!structure) return -1;
  } else {
    // A captured value is no variable's.
    if (root->Preloaded) return -1;
    TQuorbexVariable* variable = nullptr;
    if (!Lookup(AScope, root->Symbol, variable)) return -1;
    // The tree refuses to write into a protected variable.
    if (AWritten && variable->IsProtected()) return -1;
    structure = QBOCast<TQuorbexStructure>(variable->ObjRef());
  }
  const TQuorbexStructure* outermost = structure;
  int32_t member = 0;
  for (size_t k = 0; structure; ++k) {
    member = structure->IndexOfName(*names[k]);
    // The tree fails on a member the structure lacks, read or written.
    if (member == 0) return MissingMember;
    if (k + 1 == count) break;
    structure = QBOCast<TQuorbexStructure>(structure->GetValueByIndex(member));
  }
  if (!structure) return -1;
  for (int32_t i = 0; i < static_cast<int32_t>(FSlots.size()); ++i)
    if (FSlots[i].Structure == structure && FSlots[i].Member == member)
      return IsNumberType(FSlots[i].Type) || FSlots[i].Type == TType::tyBoolean ? i : -1;
  const TQuorbexObject* value = structure->GetValueByIndex(member);
  int32_t slot;
  if (const auto* b = QBOCast<TQuorbexBoolean>(value)) {
    slot = NewSlot(TType::tyBoolean, nullptr);
    FIntegers[FSlots[slot].Index] = b->Value() ? 1 : 0;
  } else {
    TLoopNumber number;
    if (!AsLoopNumber(value, number)) return -1;
    slot = NewSlot(number.IsReal ? TType::tyReal : TType::tyInteger, nullptr);
    if (number.IsReal)
      FReals[FSlots[slot].Index] = number.Real;
    else
      FIntegers[FSlots[slot].Index] = number.Integer;
  }
  FSlots[slot].Structure = structure;
  FSlots[slot].Root = outermost;
  FSlots[slot].Member = member;
  return slot;
}

int32_t TCompiledLoopBody::StructureArgument(TQBSymbolExprNode* ANode, const TScope& AScope) {
  for (const auto& [bound, slot] : AScope.Parameters)
    if (bound == ANode) return FSlots[slot].Type == TType::tyStructure ? slot : -1;
  if (AScope.LoopNodes &&
      std::find(AScope.LoopNodes->begin(), AScope.LoopNodes->end(), ANode) != AScope.LoopNodes->end())
    return -1;
  TQuorbexVariable* variable = nullptr;
  if (!Lookup(AScope, ANode->Symbol, variable)) return -1;
  auto* structure = QBOCast<TQuorbexStructure>(variable->ObjRef());
  if (!structure) return -1;
  // Member 0: the structure itself, which no member's slot is.
  for (int32_t i = 0; i < static_cast<int32_t>(FSlots.size()); ++i)
    if (FSlots[i].Structure == structure && FSlots[i].Member == 0) return i;
  const int32_t slot = NewSlot(TType::tyStructure, nullptr);
  FSlots[slot].Structure = structure;
  return slot;
}

int32_t TCompiledLoopBody::CompileElementMember(TQBExprNode* AMember, TQBExprNode* AValue, const TScope& AScope,
                                                int32_t& AHeight) {
  TQBExprNode* element = AMember->GetExprChild(0);
  TOp op;
  int32_t valueHeight = 0, h = 0;
  if (AValue) {
    op.Left = CompileNode(AValue, AScope, valueHeight);
    if (op.Left < 0 || !IsNumberType(Type(op.Left))) return -1;
  }
  const int32_t slot = ContainerSlot(static_cast<TQBSymbolExprNode*>(element->GetExprChild(0)), AScope,
                                     AValue != nullptr, TType::tyList);
  if (slot < 0) return -1;
  const String& name = static_cast<const TQBSymbolExprNode*>(AMember->GetExprChild(1))->Symbol;
  if (AValue) {
    op.Kind = TOpKind::okElementMemberAssign;
    op.Type = Type(op.Left);
    FWrittenLists.push_back(FSlots[slot].Index);
  } else {
    // Typed as the first element's member; a step meeting another kind of value or element is the tree's.
    const std::span<const TQBObjectPtr> elements = FLists[FSlots[slot].Index]->Elements();
    const auto* first = elements.empty() ? nullptr : QBOCast<TQuorbexStructure>(elements[0].get());
    const int32_t at = first ? first->IndexOfName(name) : 0;
    TLoopNumber number;
    if (at == 0 || !AsLoopNumber(first->GetValueByIndex(at), number)) return -1;
    op.Kind = TOpKind::okElementMember;
    op.Type = number.IsReal ? TType::tyReal : TType::tyInteger;
  }
  const size_t opsBefore = FOps.size();
  op.Right = CompileNode(element->GetExprChild(1), AScope, h);
  // An index that stores would change what the tree reads in between; a real one is the tree's to refuse.
  if (op.Right < 0 || Type(op.Right) != TType::tyInteger || AssignsSince(opsBefore)) return -1;
  op.Slot = slot;
  op.Index = FSlots[slot].Index;
  op.First = static_cast<int32_t>(FMemberNames.size());
  FMemberNames.push_back({&name});
  if (AValue) op.Update = UpdatesInPlace(op.Left, op);
  AHeight = AValue ? 2 + std::max(3 + h, valueHeight) : 2 + h;
  return AddOp(op);
}

[[gnu::always_inline]] inline TQuorbexStructure* TCompiledLoopBody::ElementStructure(const TOp& AOp, int32_t& AMember,
                                                                                     TQuorbexObject*& AValue) {
  const std::span<const TQBObjectPtr> elements = FLists[AOp.Index]->Elements();
  const int64_t k = Index(AOp), n = static_cast<int64_t>(elements.size());
  if (FFailed || k == 0 || k > n || k < -n) return nullptr;
  TQuorbexObject* element = elements[static_cast<size_t>(k > 0 ? k - 1 : n + k)].get();
  // Mostly of the plain class, which needs no walk up the classes.
  auto* structure = element && OfClass<TQuorbexStructure>(*element) ? static_cast<TQuorbexStructure*>(element)
                                                                    : QBOCast<TQuorbexStructure>(element);
  // The tree fails on an element that is no structure and on a member it lacks.
  if (!structure) return nullptr;
  TMemberName& member = FMemberNames[static_cast<size_t>(AOp.First)];
  if (member.Last == 0 || member.Last > structure->MemberCount() || !SameName(structure->NameAt(member.Last), *member.Name))
    member.Last = structure->IndexOfName(*member.Name);
  AMember = member.Last;
  if (!AMember) return nullptr;
  AValue = structure->ValueAt(AMember);
  return structure;
}

int32_t TCompiledLoopBody::BoundStructureSlot(const TQBExprNode* ANode, const TScope& AScope) const {
  // A structure slot of no structure: one a loop binds at each step.
  for (const auto& [bound, slot] : AScope.Parameters)
    if (bound == ANode)
      return FSlots[slot].Type == TType::tyStructure && !FSlots[slot].Structure ? slot : -1;
  if (FLoopSlot >= 0 && FSlots[FLoopSlot].Type == TType::tyStructure && AScope.LoopNodes &&
      std::find(AScope.LoopNodes->begin(), AScope.LoopNodes->end(), ANode) != AScope.LoopNodes->end())
    return FLoopSlot;
  return -1;
}

[[gnu::always_inline]] inline bool TCompiledLoopBody::BindMembers(const TQuorbexStructure& AStructure, int32_t AFirst,
                                                                  int32_t ALast) {
  const int32_t count = AStructure.MemberCount();
  for (TBoundMember* bound = FBoundMembers.data() + AFirst, *end = FBoundMembers.data() + ALast; bound != end;
       ++bound) {
    int32_t at = bound->Last;
    if (at > count || !SameName(AStructure.NameAt(at), *bound->Name)) {
      at = AStructure.IndexOfName(*bound->Name);
      // A member the element lacks is the tree's, which runs the step.
      if (!at) return false;
      bound->Last = at;
    }
    // Of the slot's class and the default format, as AsLoopNumber takes it; any other value is the tree's.
    const TQuorbexObject* value = AStructure.ValueAt(at);
    if (!value) return false;
    if (bound->Real) {
      if (!OfClass<TQuorbexRealNumber>(*value)) return false;
      const auto* x = static_cast<const TQuorbexRealNumber*>(value);
      const TRealBits bits(x->Value());
      if (x->GetFormatCode() != 0 || !bits.Finite()) return false;
      bits.StoreTo(FReals[static_cast<size_t>(bound->Index)]);
    } else {
      if (!OfClass<TQuorbexInteger>(*value)) return false;
      const auto* n = static_cast<const TQuorbexInteger*>(value);
      if (n->GetFormatCode() != 0) return false;
      FIntegers[static_cast<size_t>(bound->Index)] = n->Value();
    }
  }
  return true;
}

void TCompiledLoopBody::GroupBoundMembers() {
  // A binding that fails leaves the step to the tree whichever member it meets first.
  std::stable_sort(FBoundMembers.begin(), FBoundMembers.end(),
                   [](const TBoundMember& A, const TBoundMember& B) { return A.Structure < B.Structure; });
  const auto range = [this](int32_t AStructure, int32_t& AFirst, int32_t& ALast) {
    const auto first = std::partition_point(FBoundMembers.begin(), FBoundMembers.end(),
                                            [AStructure](const TBoundMember& M) { return M.Structure < AStructure; });
    const auto last = std::partition_point(first, FBoundMembers.end(),
                                           [AStructure](const TBoundMember& M) { return M.Structure == AStructure; });
    AFirst = static_cast<int32_t>(first - FBoundMembers.begin());
    ALast = static_cast<int32_t>(last - FBoundMembers.begin());
  };
  FLoopMembers = FLoopMembersEnd = 0;
  if (FStructureList && FLoopSlot >= 0) range(FSlots[FLoopSlot].Index, FLoopMembers, FLoopMembersEnd);
  for (TOp& op : FOps)
    if (op.Kind == TOpKind::okForEach && FSlots[op.Slot].Type == TType::tyStructure)
      range(op.Index, op.Left, op.Right);
}

bool TCompiledLoopBody::ElementMember(const TOp& AOp, TLoopNumber& AValue) {
  int32_t member;
  TQuorbexObject* value;
  return ElementStructure(AOp, member, value) && LoopNumberOf(value, AValue) &&
         AValue.IsReal == (AOp.Type == TType::tyReal);
}

int32_t TCompiledLoopBody::CompileMember(TQBExprNode* ANode, const TScope& AScope, int32_t& AHeight) {
  // The outer node reads the whole path; the nodes inside it are not evaluated.
  AHeight = 1;
  if (const int32_t bound = BoundStructureSlot(ANode->GetExprChild(0), AScope); bound >= 0) {
    // A member of the structure a loop binds at each step, typed by the one bound while compiling.
    const auto* structure = reinterpret_cast<const TQuorbexStructure*>(FIntegers[FSlots[bound].Index]);
    const String& name = static_cast<const TQBSymbolExprNode*>(ANode->GetExprChild(1))->Symbol;
    const int32_t at = structure ? structure->IndexOfName(name) : 0;
    TLoopNumber number;
    if (at == 0 || !AsLoopNumber(structure->GetValueByIndex(at), number)) return -1;
    // A slot of its own, filled from each structure as the loop binds it: the body does not change the elements.
    const int32_t structureIndex = FSlots[bound].Index;
    for (const TBoundMember& known : FBoundMembers)
      if (known.Structure == structureIndex && *known.Name == name) return ReadOp(known.Slot);
    const int32_t slot = NewSlot(number.IsReal ? TType::tyReal : TType::tyInteger, nullptr);
    FBoundMembers.push_back({structureIndex, at, FSlots[slot].Index, slot, &name, number.IsReal});
    return ReadOp(slot);
  }
  const int32_t slot = MemberSlot(ANode, AScope, false);
  if (slot == MissingMember) {
    TOp op;
    op.Kind = TOpKind::okFail;
    return AddOp(op);
  }
  return slot < 0 ? -1 : ReadOp(slot);
}

// The ops of an entry's matrix slot and two integer indices; False when they do not compile.
bool TCompiledLoopBody::CompileEntryIndices(TQBExprNode* ANode, const TScope& AScope, bool AWritten, TOp& AOp,
                                            int32_t& AHeight) {
  const int32_t slot = MatrixSlot(static_cast<TQBSymbolExprNode*>(ANode->GetExprChild(0)), AScope, AWritten);
  if (slot < 0) return false;
  int32_t h1 = 0, h2 = 0;
  const size_t opsBefore = FOps.size();
  const int32_t row = CompileNode(ANode->GetExprChild(1), AScope, h1);
  if (row < 0) return false;
  const int32_t col = CompileNode(ANode->GetExprChild(2), AScope, h2);
  // Indices that store would depend on the order the tree takes them in; a real index is the tree's to refuse.
  if (col < 0 || Type(row) != TType::tyInteger || Type(col) != TType::tyInteger || AssignsSince(opsBefore))
    return false;
  AOp.Slot = slot;
  AOp.Index = FSlots[slot].Index;
  AOp.Right = row;
  AOp.Third = col;
  AHeight = 1 + std::max(h1, h2);
  return true;
}

int32_t TCompiledLoopBody::CompileEntry(TQBExprNode* ANode, const TScope& AScope, int32_t& AHeight) {
  TOp op;
  if (!CompileEntryIndices(ANode, AScope, false, op, AHeight)) return -1;
  op.Kind = TOpKind::okEntry;
  op.Type = TType::tyReal;
  return AddOp(op);
}

int32_t TCompiledLoopBody::CompileEntryAssignment(TQBExprNode* ANode, const TScope& AScope, int32_t& AHeight) {
  TOp op;
  int32_t targetHeight = 0, valueHeight = 0;
  op.Left = CompileNode(ANode->GetExprChild(1)->GetExprChild(0), AScope, valueHeight);
  // A real matrix takes integers and reals as reals; anything else changes it or fails.
  if (op.Left < 0 || !IsNumberType(Type(op.Left))) return -1;
  if (!CompileEntryIndices(ANode->GetExprChild(0)->GetExprChild(0), AScope, true, op, targetHeight)) return -1;
  op.Kind = TOpKind::okEntryAssign;
  op.Type = Type(op.Left);
  AHeight = 2 + std::max(targetHeight, valueHeight);
  return AddOp(op);
}

// The entry an op's indices name, as the tree counts them (negative ones from the end); nullptr, and the step
// failed, for one outside the matrix, which the tree raises for.
[[gnu::always_inline]] inline long double* TCompiledLoopBody::Entry(const TOp& AOp) {
  const TRealMatrix& m = *FMatrices[AOp.Index];
  int64_t i = Index(AOp), j = Integer(AOp.Third);
  const int64_t rows = m.Rows(), cols = m.Cols();
  if (FFailed || i == 0 || j == 0 || i > rows || j > cols || i < -rows || j < -cols) {
    Fail();
    return nullptr;
  }
  i = i > 0 ? i - 1 : rows + i;
  j = j > 0 ? j - 1 : cols + j;
  return &m(static_cast<int32_t>(i), static_cast<int32_t>(j));
}

// Writes an entry in place, logging its value before for the undo; an entry that holds the value already (bit for
// bit: −0 is not 0) is left as it is, neither written nor logged, as a sieve writes most entries more than once.
[[gnu::always_inline]] inline void TCompiledLoopBody::WriteEntry(long double* AEntry, long double AValue, bool AUndo,
                                                                TRenewLog& ALog) {
  const TRealBits was(AEntry);
  const uint16_t e = was.Exponent & 0x7FFF;
  if ((e == 0 && was.Significand == 0) || (e != 0 && e != 0x7FFF && (was.Significand >> 63) != 0)) {
    // A zero or a normal number, which a comparison takes without a flag: equal to the value (finite, as every
    // number a compiled body holds) only where it holds the value's bits, a zero's sign apart. The value's own
    // bits are not needed then, whose store and reload of the 80-bit register cost a sieve's step most of its time.
    if (*AEntry == AValue && (AValue != 0 || std::signbit(AValue) == ((was.Exponent >> 15) != 0))) return;
  } else if (const TRealBits now(AValue); now.Significand == was.Significand && now.Exponent == was.Exponent) {
    return;
  }
  if (AUndo) ALog.Push({AEntry, was.Significand, was.Exponent, TRenewed::rkEntry});
  *AEntry = AValue;
}

void TCompiledLoopBody::StoreEntry(const TOp& AOp, long double AValue) {
  if (long double* entry = Entry(AOp)) WriteEntry(entry, AValue, FUndo, FRenewedBefore);
}

int32_t TCompiledLoopBody::StringSlot(TQuorbexVariable* AVariable) {
  for (int32_t i = 0; i < static_cast<int32_t>(FSlots.size()); ++i)
    if (FSlots[i].Variable == AVariable) return FSlots[i].Type == TType::tyString ? i : -1;
  if (!IsPlainString(AVariable->ObjRef())) return -1;
  // The text is taken in once the body has compiled (TakeStrings).
  return NewSlot(TType::tyString, AVariable);
}

int32_t TCompiledLoopBody::CompileAppend(TQuorbexVariable* AVariable, TQBExprNode* ATail, const TScope& AScope) {
  const int32_t slot = StringSlot(AVariable);
  if (slot < 0) return -1;
  int32_t tail = -1;
  if (const auto* literal = NodeCast<TQBLiteralExprNode>(ATail)) {
    // A constant is a slot of no variable that nothing assigns.
    tail = NewSlot(TType::tyString, nullptr);
    FStrings[FSlots[tail].Index] = static_cast<const TQuorbexString*>(literal->Literal.get())->Value();
  } else {
    // A name the body binds (a parameter, the loop variable, a captured value) holds no variable's text.
    auto* symbol = NodeCast<TQBSymbolExprNode>(ATail);
    if (!symbol || symbol->Preloaded) return -1;
    for (const auto& parameter : AScope.Parameters)
      if (parameter.first == symbol) return -1;
    if (AScope.LoopNodes &&
        std::find(AScope.LoopNodes->begin(), AScope.LoopNodes->end(), symbol) != AScope.LoopNodes->end())
      return -1;
    TQuorbexVariable* variable = nullptr;
    if (!Lookup(AScope, symbol->Symbol, variable)) return -1;
    tail = StringSlot(variable);
    if (tail < 0) return -1;
  }
  FSlots[slot].Assigned = true;
  TOp op;
  op.Kind = TOpKind::okAppend;
  op.Type = TType::tyVoid;
  op.Slot = slot;
  op.Index = FSlots[slot].Index;
  op.Right = FSlots[tail].Index;
  return AddOp(op);
}

int32_t TCompiledLoopBody::CompileCall(TQBExprNode* ANode, const TScope& AScope, int32_t& AHeight) {
  const int32_t argCount = ANode->ChildCount() - 1;
  if (argCount < 0 || static_cast<size_t>(argCount) > MaxCallArguments) return -1;
  auto* name = NodeCast<TQBSymbolExprNode>(ANode->GetExprChild(0));
  if (!name) return CompileFunctionValueCall(ANode, AScope, AHeight);
  if (name->Preloaded) return -1;
  for (const auto& parameter : AScope.Parameters)
    if (parameter.first == name) return -1;
  TQuorbexVariable* variable = nullptr;
  if (!Lookup(AScope, name->Symbol, variable)) return -1;
  const auto* function = QBOCast<TCustomFunctionObj>(variable->ObjRef());
  if (!function || function->Body()->Running || static_cast<int32_t>(function->Arguments().size()) != argCount)
    return -1;
  // A body that builds lists, whose calls the list recursion runs.
  if (TCompiledListRecursion::Ready(*function->Body()))
    if (const int32_t call = CompileListRecursionCall(ANode, *function, variable, AScope, AHeight); call >= 0)
      return call;
  FCallees.push_back({variable, function->Body()});
  std::vector<int32_t> arguments;
  int32_t height = 0;
  for (int32_t i = 0; i < argCount; ++i) {
    int32_t h = 0;
    TQBExprNode* argument = ANode->GetExprChild(i + 1);
    int32_t a = CompileNode(argument, AScope, h);
    // A list in a variable, or in the caller's parameter, is handed over as its slot: the body only reads it.
    if (auto* symbol = NodeCast<TQBSymbolExprNode>(argument); a < 0 && symbol && !symbol->Preloaded) {
      const int32_t slot = ContainerSlot(symbol, AScope, false, TType::tyList);
      if (slot >= 0) {
        a = ReadOp(slot);
        FArgumentLists.push_back(FSlots[slot].Index);
      } else if (const int32_t structure = StructureArgument(symbol, AScope); structure >= 0) {
        a = ReadOp(structure);
        FArgumentStructures.push_back(FSlots[structure].Structure);
      }
    }
    // A parameter takes no text.
    if (a < 0 || Type(a) == TType::tyVoid || Type(a) == TType::tyString || Type(a) == TType::tyComplex) return -1;
    arguments.push_back(a);
    height = std::max(height, h);
  }
  int32_t bodyHeight = 0;
  const int32_t call = CompileFunctionCall(*function->Body(), arguments, AScope, bodyHeight, ANode);
  AHeight = 1 + std::max(height, bodyHeight);
  return call >= 0 && Type(call) == TType::tyComplex ? -1 : call;
}

int32_t TCompiledLoopBody::CompileFunctionCall(const TCustomFunctionObj::TBody& AFunction,
                                               const std::vector<int32_t>& AArguments, const TScope& AScope,
                                               int32_t& AHeight, const TQBExprNode* ACallNode) {
  const int32_t argCount = static_cast<int32_t>(AArguments.size());
  // A coded argument keeps its format in the parameter, which the body may hand back: the tree's.
  // A rational parameter has no frame to go to.
  for (const int32_t argument : AArguments)
    if (Type(argument) == TType::tyCode || Type(argument) == TType::tyRational) return -1;
  TOp op;
  op.First = static_cast<int32_t>(FOperands.size());
  op.Count = argCount;
  // A call inside the body of the same function: a recursion, which calls that body in a frame of its own.
  for (size_t at = 0; at < AScope.Frames.size(); ++at) {
    const int32_t f = AScope.Frames[at];
    TFrame& frame = FFrames[f];
    if (frame.Body != &AFunction) continue;
    if (AScope.LoopInFrame || frame.Locals.size() > MaxFrameLocals) return -1;
    for (int32_t i = 0; i < argCount; ++i) {
      if (Type(AArguments[i]) != FSlots[frame.Parameters[i]].Type) return -1;
      // A list parameter is its list's slot: the recursive call must hand on the same list.
      if ((Type(AArguments[i]) == TType::tyList || Type(AArguments[i]) == TType::tyStructure) &&
          FOps[AArguments[i]].Slot != frame.Parameters[i])
        return -1;
    }
    frame.Recursive = true;
    op.Kind = TOpKind::okRecursiveCall;
    op.Type = frame.Result;
    op.Slot = f;
    // The levels between the body's root and the call, which each frame of this call adds to the depth; 0 when
    // the call is in another function's body inlined into this one, whose frame then counts its whole body.
    op.Integer = ACallNode ? NodeDepth(AFunction.Expression->GetRoot(), ACallNode) : 0;
    // A call in a body inlined into the recursive one (mutual recursion): the levels down to that body's call and
    // those from its root to this call.
    if (ACallNode && op.Integer == 0) op.Integer = RecursiveCallLevels(AScope, at, ACallNode);
    FOperands.insert(FOperands.end(), AArguments.begin(), AArguments.end());
    // Loop variables to save take the general frame.
    op.IntegerFrame = frame.Locals.empty();
    for (int32_t i = 0; i < argCount; ++i) {
      const TSlot& parameter = FSlots[frame.Parameters[i]];
      op.IntegerFrame = op.IntegerFrame && parameter.Type == TType::tyInteger;
      FOperands.push_back(parameter.Index);
    }
    AHeight = 1;
    return AddOp(op);
  }
  if (AScope.InlinedCalls >= MaxInlinedCalls) return -1;
  // The body's shape first, as the loop's body is checked: compiling takes the shapes it passes for granted (a
  // name where a name must be).
  if (!MayCompile(AFunction.Expression->GetRoot())) return -1;
  // The body is compiled once, its result's type assumed for the recursive calls inside it until it is known;
  // where the assumption proves wrong, the body is compiled again with the other one.
  const size_t ops = FOps.size(), operands = FOperands.size(), slots = FSlots.size(), integers = FIntegers.size(),
               reals = FReals.size(), frames = FFrames.size(), inlineCalls = FInlineCalls.size();
  for (const TType assumed : {TType::tyInteger, TType::tyReal, TType::tyBoolean}) {
    FOps.resize(ops);
    FOperands.resize(operands);
    FSlots.resize(slots);
    FIntegers.resize(integers);
    FReals.resize(reals);
    FFrames.resize(frames);
    // The loops of the attempt given up went with their slots.
    for (TFrame& outer : FFrames)
      std::erase_if(outer.Locals, [&](int32_t ASlot) { return static_cast<size_t>(ASlot) >= slots; });
    FInlineCalls.resize(inlineCalls);
    // The body reads each parameter from a slot of this call, typed as its argument; its other names are
    // variables, as in the loop's body.
    TScope inner;
    inner.Stack = AScope.Stack;
    inner.InlinedCalls = AScope.InlinedCalls + 1;
    inner.Frames = AScope.Frames;
    inner.LoopInFrame = AScope.LoopInFrame;
    InlinedFrameLevels(AScope, ACallNode, inner);
    inner.Root = AFunction.Expression->GetRoot();
    TFrame frame;
    frame.Body = &AFunction;
    frame.Result = assumed;
    frame.Nodes = FunctionNodes(AFunction.Expression->GetRoot()) + 1;
    std::vector<int32_t> parameters;
    for (int32_t i = 0; i < argCount; ++i) {
      const int32_t slot =
          Type(AArguments[i]) == TType::tyList || Type(AArguments[i]) == TType::tyStructure
              ? FOps[AArguments[i]].Slot
              : NewSlot(Type(AArguments[i]), nullptr);
      frame.Parameters.push_back(slot);
      parameters.push_back(FSlots[slot].Index);
      for (const TQBExprNode* n : AFunction.Arguments[i]) {
        if (!NodeCast<TQBSymbolExprNode>(n)) return -1;
        inner.Parameters.emplace_back(n, slot);
      }
    }
    const int32_t f = static_cast<int32_t>(FFrames.size());
    FFrames.push_back(std::move(frame));
    inner.Frames.push_back(f);
    int32_t bodyHeight = 0;
    const int32_t body = CompileNode(AFunction.Expression->GetRoot(), inner, bodyHeight);
    // A recursion may compile under another assumption.
    if (body < 0 || Type(body) != assumed) {
      if (FFrames[f].Recursive) continue;
      if (body < 0 || Type(body) == TType::tyVoid) return -1;
    }
    FFrames[f].Root = body;
    FFrames[f].Height = bodyHeight;
    FInlineCalls.emplace_back(ACallNode, f);
    AHeight = bodyHeight;
    op.Kind = TOpKind::okCall;
    op.Type = Type(body);
    op.Slot = body;
    op.First = static_cast<int32_t>(FOperands.size());
    FOperands.insert(FOperands.end(), AArguments.begin(), AArguments.end());
    FOperands.insert(FOperands.end(), parameters.begin(), parameters.end());
    return AddOp(op);
  }
  return -1;
}

// Mutual recursion (i138s3).
void TCompiledLoopBody::InlinedFrameLevels(const TScope& AScope, const TQBExprNode* ACallNode, TScope& AInner) {
  // The levels from each outer frame's root down to this call grow by the call's depth in the body it lies in;
  // the frame the call makes starts at 0.
  const int32_t levels = AScope.Root && ACallNode ? NodeDepth(AScope.Root, ACallNode) : 0;
  AInner.FrameLevels.clear();
  for (size_t i = 0; i < AScope.Frames.size(); ++i) {
    const int32_t outer = i < AScope.FrameLevels.size() ? AScope.FrameLevels[i] : -1;
    AInner.FrameLevels.push_back(outer >= 0 && levels > 0 ? outer + levels : -1);
  }
  AInner.FrameLevels.push_back(0);
}

int32_t TCompiledLoopBody::RecursiveCallLevels(const TScope& AScope, size_t AFrameAt, const TQBExprNode* ACallNode) {
  // 0, the frame's whole body counted, where a level is not known.
  const int32_t outer = AFrameAt < AScope.FrameLevels.size() ? AScope.FrameLevels[AFrameAt] : -1;
  const int32_t levels = AScope.Root ? NodeDepth(AScope.Root, ACallNode) : 0;
  return outer > 0 && levels > 0 ? outer + levels : 0;
}

int32_t TCompiledLoopBody::CompileCondition(TQBExprNode* ANode, const TScope& AScope, int32_t& AHeight) {
  // A condition that stores would store in the step that ends the loop too, where the body does not run.
  const size_t opsBefore = FOps.size();
  const int32_t condition = CompileNode(ANode, AScope, AHeight);
  if (condition < 0 || Type(WantBoolean(condition)) != TType::tyBoolean || AssignsSince(opsBefore)) return -1;
  return condition;
}

bool TCompiledLoopBody::AssignsSince(size_t AOpsBefore) const {
  return std::any_of(FOps.begin() + static_cast<std::ptrdiff_t>(AOpsBefore), FOps.end(),
                     [](const TOp& AOp) { return StoresSlot(AOp.Kind); });
}

int32_t TCompiledLoopBody::CompileIf(TQBExprNode* ANode, const TScope& AScope, int32_t& AHeight) {
  const int32_t n = ANode->ChildCount();
  int32_t h0 = 0, h1 = 0, h2 = 0;
  TOp op;
  op.Kind = TOpKind::okIf;
  op.Left = CompileNode(ANode->GetExprChild(0), AScope, h0);
  // The tree reads the condition as a boolean; anything else raises there.
  if (op.Left < 0 || Type(WantBoolean(op.Left)) != TType::tyBoolean) return -1;
  const size_t opsBefore = FOps.size();
  // A branch that is a text literal or a name holding one reads its slot.
  const auto branch = [&](TQBExprNode* ABranch, int32_t& AHeight) {
    const int32_t text = StringOperand(ABranch, AScope);
    return text >= 0 ? text : CompileNode(ABranch, AScope, AHeight);
  };
  op.Right = branch(ANode->GetExprChild(1), h1);
  if (op.Right < 0) return -1;
  if (n == 3) {
    op.Third = branch(ANode->GetExprChild(2), h2);
    if (op.Third < 0) return -1;
  }
  // A call beside a text is taken to give one.
  if (n == 3 && (Type(op.Right) == TType::tyString) != (Type(op.Third) == TType::tyString))
    WantString(Type(op.Right) == TType::tyString ? op.Third : op.Right);
  // A branch that stores makes which variables a run stores depend on the steps.
  if (AssignsSince(opsBefore)) FBranches = true;
  // Two branches of one type give a value of that type (a text: the branch's own); otherwise only a statement,
  // whose value nobody reads.
  op.Type = n == 3 && Type(op.Right) == Type(op.Third) ? Type(op.Right) : TType::tyVoid;
  // Values of other types than numbers, truths and texts are the calls' own: an if of two is a statement.
  if (op.Type == TType::tyValue) op.Type = TType::tyVoid;
  AHeight = 1 + std::max({h0, h1, h2});
  return AddOp(op);
}

bool TCompiledLoopBody::SignalReachesLoop(const TQBExprNode* ANode, int32_t ALevels) const {
  const TCompilableClasses& classes = Classes();
  for (const TQBExprNode* node = ANode;;) {
    if (node == &FBody) {
      // The loop driving the body takes the last level; a break beyond it is the tree's.
      const TTreeNodeClass c = FLoop->NodeClassType();
      return ALevels == 1 && !FCallBody && !FSecondNodes && !FKeepValue &&
             (c == classes.For || c == classes.While || c == classes.Until || c == classes.ForEach ||
              c == classes.Repeat);
    }
    const TQBExprNode* parent = node->GetParent();
    if (!parent) return false;  // a function's body: the call would take the signal
    int32_t at = 0;
    while (at < parent->ChildCount() && parent->GetExprChild(at) != node) ++at;
    const TTreeNodeClass c = parent->NodeClassType();
    const int32_t body = c == classes.For       ? 3
                         : c == classes.While   ? 1
                         : c == classes.ForEach ? 2
                         : c == classes.Until || c == classes.Repeat ? 0
                                                                     : -1;
    if (body >= 0) {
      if (at != body) return false;
      // A break of more levels leaves this loop with the rest as its value, which goes on as the signal did.
      if (--ALevels == 0) return true;
    } else if (c == classes.If ? at == 0 : c != classes.Sequence) {
      return false;
    }
    node = parent;
  }
}

int32_t TCompiledLoopBody::CompileNode(TQBExprNode* ANode, const TScope& AScope, int32_t& AHeight) {
  AHeight = 0;
  if (!ANode) return -1;
  if (const auto* literal = NodeCast<TQBLiteralExprNode>(ANode)) return ConstantOp(literal->Literal.get());
  if (auto* symbol = NodeCast<TQBSymbolExprNode>(ANode)) return CompileSymbol(symbol, AScope);
  const TCompilableClasses& classes = Classes();
  const TTreeNodeClass c = ANode->NodeClassType();
  if (c == classes.Assign) return CompileAssignment(ANode, AScope, AHeight);
  if (c == classes.Call) return CompileCall(ANode, AScope, AHeight);
  if (c == classes.If) return CompileIf(ANode, AScope, AHeight);
  if (IsWholeCall(ANode)) return CompileWholeCall(ANode, AScope, AHeight);
  if (c == classes.Member)
    return IsMemberAccess(ANode)    ? CompileMember(ANode, AScope, AHeight)
           : IsElementMember(ANode) ? CompileElementMember(ANode, nullptr, AScope, AHeight)
                                    : -1;
  if (c == classes.Subscript) {
    if (!MayCompileEntry(ANode) && !IsBoundTextChar(ANode))
      return IsValueSubscript(ANode) ? CompileValueElement(ANode, AScope, AHeight) : -1;
    return ANode->ChildCount() == 2 ? CompileIndexed(ANode, AScope, AHeight) : CompileEntry(ANode, AScope, AHeight);
  }
  if (c == classes.For || c == classes.While || c == classes.Until || c == classes.ForEach || c == classes.Repeat)
    return CompileLoop(ANode, AScope, AHeight);
  if (c == classes.Inc || c == classes.Dec) return CompileCounter(ANode, AScope, AHeight);
  if (c == classes.Contains && ANode->ChildCount() == 2) return CompileContains(ANode, AScope, AHeight);
  if ((c == classes.First || c == classes.Last) && ANode->ChildCount() == 1)
    return CompileEndEntry(ANode, AScope, AHeight);
  if ((c == classes.SumOf || c == classes.ProductOf) && ANode->ChildCount() == 4)
    return CompileIndexedFold(ANode, AScope, AHeight);
  if ((c == classes.SumOf || c == classes.ProductOf || c == classes.MaxOf || c == classes.MinOf) &&
      ANode->ChildCount() == 1) {
    // A fold of a list or vector slot, or of a call's list of integers; any other value by its own aggregate.
    const int32_t fold = ValueAggregated(ANode) ? -1 : CompileContainerFold(ANode, AScope, AHeight);
    return fold >= 0 ? fold : CompileValueAggregate(ANode, AScope, AHeight);
  }
  if (classes.IsMean(c) && ANode->ChildCount() == 1) return CompileValueAggregate(ANode, AScope, AHeight);
  if (c == classes.Break || c == classes.Continue) {
    const int32_t levels = c == classes.Break ? BreakLevels(ANode) : ANode->ChildCount() == 0 ? 1 : 0;
    if (levels == 0 || !SignalReachesLoop(ANode, levels)) return -1;
    // What a step stores then depends on where the signal came.
    FBranches = true;
    TOp op;
    op.Kind = c == classes.Break ? TOpKind::okBreak : TOpKind::okContinue;
    op.Type = TType::tyVoid;
    op.Integer = levels;
    AHeight = 1;
    return AddOp(op);
  }
  // Of a name holding a text; an element of a list compared as a text is the comparison's below.
  if (IsCharacterComparison(ANode))
    if (const int32_t compared = CompileCharacterComparison(ANode, AScope, AHeight); compared >= 0) return compared;
  if (c == classes.RandomReal || c == classes.RandomInt) return CompileRandomReal(ANode, AScope, AHeight);
  if ((c == classes.UpperCase || c == classes.LowerCase) && ANode->ChildCount() == 1) {
    int32_t h = 0;
    int32_t operand = StringOperand(ANode->GetExprChild(0), AScope);
    if (operand < 0) operand = CompileNode(ANode->GetExprChild(0), AScope, h);
    if (operand < 0) return -1;
    AHeight = 1 + h;
    // Any other operand is the function's own body's to read.
    if (Type(WantString(operand)) != TType::tyString) return GenericCallOp(ANode, &operand, 1);
    TOp op;
    op.Kind = TOpKind::okCaseText;
    op.Type = TType::tyString;
    op.Left = operand;
    op.Integer = c == classes.UpperCase ? 1 : 0;
    op.Index = FSlots[NewSlot(TType::tyString, nullptr)].Index;
    return AddOp(op);
  }
  if ((c == classes.Text || c == classes.Reverse) && ANode->ChildCount() == 1) {
    int32_t h = 0;
    int32_t operand = StringOperand(ANode->GetExprChild(0), AScope);
    if (operand < 0 && c == classes.Reverse) operand = ValueOperand(ANode->GetExprChild(0), AScope);
    if (operand < 0) operand = CompileNode(ANode->GetExprChild(0), AScope, h);
    if (operand < 0) return -1;
    AHeight = 1 + h;
    // The reverse of a list or another value is the function's own body's to make.
    if (c == classes.Reverse && Type(operand) == TType::tyValue)
      return CallsGenerically(c) ? GenericCallOp(ANode, &operand, 1) : -1;
    const TType type = Type(c == classes.Reverse ? WantString(operand) : operand);
    // The text of a text is itself; of a truth, a structure or a list, the tree's.
    if (c == classes.Text && type == TType::tyString) return operand;
    if (c == classes.Text ? !IsNumberType(type) : type != TType::tyString) return -1;
    TOp op;
    op.Kind = c == classes.Text ? TOpKind::okNumberText : TOpKind::okReverseText;
    op.Type = TType::tyString;
    op.Left = operand;
    op.Index = FSlots[NewSlot(TType::tyString, nullptr)].Index;
    return AddOp(op);
  }
  if (c == classes.VarAppend) return CompileListAppend(ANode, AScope, AHeight);
  if (c == classes.VarExtendWith) return CompileListExtend(ANode, AScope, AHeight);
  if (c == classes.ElementOf || c == classes.NotElementOf) return CompileSetElement(ANode, AScope, AHeight);
  if (c == classes.VarSwap) return CompileSwap(ANode, AScope, AHeight);
  if (c == classes.VarRemove || c == classes.VarInsert) return CompileListEdit(ANode, AScope, AHeight);
  if (c == classes.Length) {
    // The count the tree's length reads, of a list in a variable or given to a parameter, or the units of a string
    // in a variable (Count 1).
    auto* name = NodeCast<TQBSymbolExprNode>(ANode->GetExprChild(0));
    TOp op;
    op.Kind = TOpKind::okLength;
    if (!name) {
      // The units of a text made by the operand (Count 2); of a call not yet run, the length of what it gives.
      int32_t h = 0;
      op.Left = CompileNode(ANode->GetExprChild(0), AScope, h);
      if (op.Left >= 0) {
        if (TOp& call = FOps[op.Left];
            (call.Kind == TOpKind::okBuiltin || call.Kind == TOpKind::okWholeCall) && call.Type != TType::tyString) {
          call.Measured = true;
          call.Guessed = false;
          call.Type = TType::tyInteger;
          AHeight = 1 + h;
          return op.Left;
        }
      }
      if (op.Left < 0 || Type(WantString(op.Left)) != TType::tyString) return -1;
      op.Count = 2;
      AHeight = 1 + h;
      return AddOp(op);
    }
    // A bound name is the loop's text or the tree's.
    const int32_t boundText = BoundTextSlot(name, AScope);
    if (name->Preloaded && !IsLoopText(name, AScope) && boundText < 0 && !IsBoundValueList(name)) return -1;
    int32_t slot = ContainerSlot(name, AScope, false, TType::tyList);
    if (slot < 0 && (IsLoopText(name, AScope) || boundText >= 0)) {
      slot = boundText >= 0 ? boundText : FLoopSlot;
      op.Count = 1;
    } else if (slot < 0) {
      TQuorbexVariable* variable = nullptr;
      if (BoundInScope(name, AScope.Parameters, AScope.LoopNodes) ||
          !Lookup(AScope, name->Symbol, variable))
        return -1;
      slot = StringSlot(variable);
      if (slot < 0) {
        // The count of a set, a vector, a matrix or a structure, read where the variable keeps it (Count 3).
        op.Left = ValueOperand(name, AScope);
        if (op.Left < 0) return -1;
        op.Count = 3;
        op.Type = TType::tyInteger;
        AHeight = 1;
        return AddOp(op);
      }
      op.Count = 1;
    }
    op.Kind = TOpKind::okLength;
    op.Slot = slot;
    op.Index = FSlots[slot].Index;
    AHeight = 1;
    return AddOp(op);
  }
  if ((c == classes.Odd || c == classes.Even) && ANode->ChildCount() == 1) {
    int32_t h = 0;
    const int32_t operand = CompileNode(ANode->GetExprChild(0), AScope, h);
    if (operand < 0) return -1;
    AHeight = 1 + h;
    // The lowest bit, as the functions' own body reads it; any other operand goes to that body.
    if (Type(operand) != TType::tyInteger) return GenericCallOp(ANode, &operand, 1);
    TOp op;
    op.Kind = TOpKind::okParity;
    op.Type = TType::tyBoolean;
    op.Left = operand;
    op.Integer = c == classes.Odd ? 1 : 0;
    return AddOp(op);
  }
  if (c == classes.Part) return CompileSubstring(ANode, AScope, AHeight);
  if (IsCountOfValue(ANode)) return CompileCount(ANode, AScope, AHeight);
  if (SumsTexts(ANode, AScope)) return CompileTextSum(ANode, AScope, AHeight);
  // det and tr of a real matrix, read where it is kept (i138u1).
  if (IsMatrixMeasure(c)) return CompileMatrixMeasure(ANode, AScope, AHeight);
  const int32_t n = ANode->ChildCount();
  const bool folded = c == classes.Sum || c == classes.Product;
  const bool binary = c == classes.Difference || c == classes.Quotient || c == classes.Power;
  const bool sequence = c == classes.Sequence || c == classes.List;
  const bool connective = c == classes.And || c == classes.Or;
  const bool unary = c == classes.Negation || c == classes.Not;
  const bool chain = c == classes.Equal || classes.IsOrderRelation(c);
  const TTypedRoutine* routine =
      folded || binary || sequence || connective || unary || chain ? nullptr : FindTypedRoutine(c);
  if (!((folded && n >= 2) || (binary && n == 2) || (unary && n == 1) || ((sequence || connective) && n >= 1) ||
        (chain && n >= 2 && n <= MaxChain) || (c == classes.NotEqual && n == 2) ||
        (routine && n == routine->Arity())))
    return !folded && !binary && !unary && !sequence && !connective && !chain && CallsGenerically(c)
               ? CompileGenericCall(ANode, AScope, AHeight)
               : -1;
  if (classes.IsOrderRelation(c) && classes.IsOrderRelation(ANode->GetExprChild(0)->NodeClassType())) return -1;
  if (routine && routine->IntegerOfReal && n == 1 && ANode->GetExprChild(0)->NodeClassType() == classes.Quotient &&
      ANode->GetExprChild(0)->ChildCount() == 2) {
    return CompileRoundedQuotient(*routine, ANode->GetExprChild(0), AScope, AHeight);
  }
  // The children's ops, on the stack for the usual few.
  std::array<int32_t, 16> few;
  std::vector<int32_t> many(n > static_cast<int32_t>(few.size()) ? n : 0);
  int32_t* operands = many.empty() ? few.data() : many.data();
  int32_t height = 0;
  const size_t opsBefore = FOps.size();
  const bool texts = (c == classes.Equal || c == classes.NotEqual) && n == 2;
  // A name a statement of a sequence makes is read by the statements after it, in this sequence only.
  struct TReadableUntilEnd {
    std::vector<int32_t>& Readable;
    size_t Count;
    ~TReadableUntilEnd() { Readable.resize(Count); }
  } readable{FMadeReadable, FMadeReadable.size()};
  for (int32_t i = 0; i < n; ++i) {
    int32_t h = 0;
    operands[i] = CompileNode(ANode->GetExprChild(i), AScope, h);
    if (sequence && operands[i] >= 0 && ANode->GetExprChild(i)->NodeClassType() == classes.Assign &&
        StoresSlot(FOps[operands[i]].Kind) && FOps[operands[i]].Slot >= 0 && FSlots[FOps[operands[i]].Slot].Made)
      FMadeReadable.push_back(FOps[operands[i]].Slot);
    if (operands[i] < 0 && (texts || (routine && routine->BooleanOfCharacter)))
      operands[i] = StringOperand(ANode->GetExprChild(i), AScope);
    // = and ≠ compare values of any type, a variable's read where it is kept.
    if (operands[i] < 0 && ((c == classes.Equal && chain) || (c == classes.NotEqual && n == 2)))
      operands[i] = ValueOperand(ANode->GetExprChild(i), AScope);
    // Vectors and matrices as values: a variable holding one, read where it is kept, for the arithmetic's own body.
    if (operands[i] < 0 && (folded || binary || c == classes.Negation))
      operands[i] = ArrayValueOperand(ANode->GetExprChild(i), AScope);
    if (operands[i] < 0) return -1;
    // Only a sequence passes a statement's missing value over; every other node reads its operands.
    if (Type(operands[i]) == TType::tyVoid && !sequence) return -1;
    height = std::max(height, h);
  }
  // A call compared with a text is taken to give one.
  if (texts && (Type(operands[0]) == TType::tyString) != (Type(operands[1]) == TType::tyString))
    WantString(operands[Type(operands[0]) == TType::tyString ? 1 : 0]);
  AHeight = 1 + height;
  // A sum with a text among its operands, all texts or calls taken to give them: texts joined (i138w3).
  if (const int32_t joined = folded ? CompileTextSumOf(c, operands, n) : GoOnCompiling; joined != GoOnCompiling)
    return joined;
  if (const int32_t equality = CompileValueEquality(ANode, operands, n); equality != GoOnCompiling) return equality;
  // = and ≠ of a value of another type than numbers, truths and texts: the node's own comparison on the values.
  if ((c == classes.Equal || c == classes.NotEqual) &&
      std::any_of(operands, operands + n, [this](int32_t A) { return Type(A) == TType::tyValue; })) {
    const int32_t call = GenericCallOp(ANode, operands, n);
    if (call >= 0) {
      FOps[call].Type = TType::tyBoolean;
      FOps[call].Guessed = false;
    }
    return call;
  }
  // + − ⋅ / ^ and negation of a vector or matrix value: the node's own arithmetic on the values.
  if ((folded || binary || c == classes.Negation) &&
      std::any_of(operands, operands + n, [this](int32_t A) { return IsArrayValue(A); })) {
    const int32_t call = GenericCallOp(ANode, operands, n);
    // An element of a list is lent where the list keeps it, as a variable's value is, when no later operand can
    // change the list: the arithmetic only reads it.
    if (call >= 0)
      for (int32_t i = std::max(ANode->FirstOfUnchangingChildren(), 0); i < n && i < 8; ++i)
        if (FOps[operands[i]].Kind == TOpKind::okValueRead && FOps[operands[i]].Count == 2)
          FOps[call].Lent = static_cast<uint8_t>(FOps[call].Lent | 1u << i);
    return call;
  }
  // A list node or sequence of one only passes its value on.
  if (sequence && n == 1) return operands[0];
  TOp op;
  op.First = static_cast<int32_t>(FOperands.size());
  op.Count = n;
  if (sequence) {
    op.Kind = TOpKind::okSequence;
    // A sequence ending in a text is a statement: only slots and the ops that read them hold texts.
    op.Type = Type(operands[n - 1]) == TType::tyString || Type(operands[n - 1]) == TType::tyValue
                  ? TType::tyVoid
                  : Type(operands[n - 1]);
    FOperands.insert(FOperands.end(), operands, operands + n);
    return AddOp(op);
  }
  if (connective) {
    // Booleans only: a first integer switches the tree to the bitwise form, anything else raises there.
    for (int32_t i = 0; i < n; ++i)
      if (Type(WantBoolean(operands[i])) != TType::tyBoolean) return -1;
    if (n == 1) return operands[0];
    // The operands after the first are evaluated only while the value is undecided.
    if (AssignsSince(opsBefore)) FBranches = true;
    op.Kind = c == classes.And ? TOpKind::okAnd : TOpKind::okOr;
    op.Type = TType::tyBoolean;
    FOperands.insert(FOperands.end(), operands, operands + n);
    return AddOp(op);
  }
  if (const int32_t rational = sequence ? GoOnCompiling : CompileRationalNode(c, routine, operands, n);
      rational != GoOnCompiling)
    return rational;
  if (c == classes.Not) {
    // not of an integer is its bitwise complement; of a real, the tree raises.
    if (Type(WantBoolean(operands[0])) == TType::tyReal || Type(operands[0]) == TType::tyValue) return -1;
    op.Kind = TOpKind::okNot;
    op.Type = Type(operands[0]);
    op.Left = operands[0];
    return AddOp(op);
  }
  if (routine && routine->BooleanOfCharacter && Type(WantString(operands[0])) == TType::tyString) {
    op.Kind = TOpKind::okBooleanOfCharacter;
    op.Type = TType::tyBoolean;
    op.Routine = routine;
    op.Left = operands[0];
    return AddOp(op);
  }
  if (routine && routine->Absolute && n == 1 && Type(operands[0]) == TType::tyComplex)
    return CompileComplexAbsolute(operands[0]);
  if (routine) {
    // Operands the routine does not take (a real for an integer routine, say) go to the function's body.
    const int32_t typed = CompileRoutine(*routine, operands, n);
    return typed >= 0 || !CallsGenerically(c) ? typed : GenericCallOp(ANode, operands, n);
  }
  if ((c == classes.Equal || c == classes.NotEqual) && n == 2 && Type(operands[0]) == TType::tyString &&
      Type(operands[1]) == TType::tyString) {
    op.Kind = c == classes.Equal ? TOpKind::okStringEqual : TOpKind::okStringNotEqual;
    op.Type = TType::tyBoolean;
    op.Left = operands[0];
    op.Right = operands[1];
    return AddOp(op);
  }
  if (chain || c == classes.NotEqual) {
    if (n == 2 && (Type(operands[0]) == TType::tyComplex || Type(operands[1]) == TType::tyComplex))
      return CompileComplexComparison(c, operands[0], operands[1]);
    // A coded integer compares as its integer.
    for (int32_t i = 0; i < n; ++i)
      if (!IsNumberType(Type(WantNumber(operands[i]))) && Type(operands[i]) != TType::tyCode) return -1;
    for (int32_t i = 0; i < n; ++i) Plain(operands[i]);
    op.Kind = c == classes.Equal          ? TOpKind::okEqual
              : c == classes.NotEqual     ? TOpKind::okNotEqual
              : c == classes.Less         ? TOpKind::okLess
              : c == classes.LessOrEqual  ? TOpKind::okLessOrEqual
              : c == classes.Greater      ? TOpKind::okGreater
                                          : TOpKind::okGreaterOrEqual;
    op.Type = TType::tyBoolean;
    const auto leaf = [this](int32_t AOp) {
      return FOps[AOp].Kind == TOpKind::okRead || FOps[AOp].Kind == TOpKind::okConstant;
    };
    op.Leaves = n == 2 && leaf(operands[0]) && leaf(operands[1]);
    FOperands.insert(FOperands.end(), operands, operands + n);
    return AddOp(op);
  }
  if (n == 1) return CompileArithmetic(c, operands[0], -1);
  // Folded left to right, as the tree folds them.
  int32_t running = CompileArithmetic(c, operands[0], operands[1]);
  for (int32_t i = 2; i < n && running >= 0; ++i) running = CompileArithmetic(c, running, operands[i]);
  return running;
}

int32_t TCompiledLoopBody::CompileRoutine(const TTypedRoutine& ARoutine, const int32_t* AOperands, int32_t ACount) {
  for (int32_t i = 0; i < ACount; ++i)
    if (!IsNumberType(Type(WantNumber(AOperands[i])))) return -1;
  TOp op;
  op.Routine = &ARoutine;
  op.Left = AOperands[0];
  op.Right = ACount == 2 ? AOperands[1] : -1;
  // The node's own choice by its arguments' types.
  if (ACount == 2) {
    if (!IsReal(op.Left) && !IsReal(op.Right) && ARoutine.IntegerOfIntegers)
      op.Kind = TOpKind::okIntegerOfIntegers;
    else if (!IsReal(op.Left) && !IsReal(op.Right) && ARoutine.IntegerOfIntegersIf)
      op.Kind = TOpKind::okIntegerOfIntegersIf;
    else if (ARoutine.RealOfReals)
      op.Kind = TOpKind::okRealOfReals;
    else
      return -1;
  } else if (!IsReal(op.Left) && ARoutine.BooleanOfInteger) {
    op.Kind = TOpKind::okBooleanOfInteger;
    op.Type = TType::tyBoolean;
    return AddOp(op);
  } else if (!IsReal(op.Left) && ARoutine.IntegerOfInteger) {
    op.Kind = TOpKind::okIntegerOfInteger;
  } else if (ARoutine.IntegerOfReal) {
    op.Kind = TOpKind::okIntegerOfReal;
  } else if (ARoutine.RealOfReal) {
    op.Kind = ARoutine.Absolute ? TOpKind::okAbsolute : TOpKind::okRealOfReal;
  } else {
    return -1;
  }
  op.Type = op.Kind == TOpKind::okRealOfReal || op.Kind == TOpKind::okRealOfReals || op.Kind == TOpKind::okAbsolute
                ? TType::tyReal
                : TType::tyInteger;
  return AddOp(op);
}

int32_t TCompiledLoopBody::CompileGenericCall(TQBExprNode* ANode, const TScope& AScope, int32_t& AHeight) {
  const int32_t n = ANode->ChildCount();
  if (static_cast<size_t>(n) > MaxCallArguments) return -1;
  // norm of real vectors' arithmetic, without the vector made (i138u1).
  if (const int32_t norm = CompileVectorNorm(ANode, AScope, AHeight); norm >= 0) return norm;
  std::array<int32_t, MaxCallArguments> operands;
  int32_t height = 0;
  for (int32_t i = 0; i < n; ++i) {
    int32_t h = 0;
    operands[i] = IsPureLambda(ANode->GetExprChild(i)) ? CompileLambda(ANode->GetExprChild(i), AScope) : -1;
    if (operands[i] < 0) operands[i] = StringOperand(ANode->GetExprChild(i), AScope);
    if (operands[i] < 0) operands[i] = ValueOperand(ANode->GetExprChild(i), AScope);
    if (operands[i] < 0) operands[i] = CompileNode(ANode->GetExprChild(i), AScope, h);
    if (operands[i] < 0) return -1;
    height = std::max(height, h);
  }
  AHeight = 1 + height;
  const TCompilableClasses& classes = Classes();
  if (ANode->NodeClassType() == classes.Character && n == 1 &&
      (Type(operands[0]) == TType::tyInteger || Type(operands[0]) == TType::tyCode)) {
    TOp op;
    op.Kind = TOpKind::okCharacter;
    op.Type = TType::tyString;
    op.Left = Plain(operands[0]);
    op.Index = FSlots[NewSlot(TType::tyString, nullptr)].Index;
    return AddOp(op);
  }
  if (ANode->NodeClassType() == classes.CharCode && n == 1 && Type(WantString(operands[0])) == TType::tyString) {
    TOp op;
    op.Kind = TOpKind::okCharCode;
    op.Type = TType::tyCode;
    op.Left = operands[0];
    return AddOp(op);
  }
  if (const TTreeNodeClass c = ANode->NodeClassType();
      n == 2 && (c == classes.StringPos || c == classes.StringContains || c == classes.StringCount)) {
    // A text and a pattern, no options, no start: the search itself.
    if (Type(WantString(operands[0])) == TType::tyString && Type(WantString(operands[1])) == TType::tyString) {
      TOp op;
      op.Kind = TOpKind::okStringSearch;
      op.Integer = c == classes.StringPos ? 0 : c == classes.StringContains ? 1 : 2;
      op.Type = op.Integer == 1 ? TType::tyBoolean : TType::tyInteger;
      op.Left = operands[0];
      op.Right = operands[1];
      return AddOp(op);
    }
  }
  if (const int32_t format = CompileFormatNumbers(ANode, operands.data(), n); format >= 0) return format;
  if (ANode->NodeClassType() == classes.StringReplace && n == 3 && Type(WantString(operands[0])) == TType::tyString &&
      Type(WantString(operands[1])) == TType::tyString && Type(WantString(operands[2])) == TType::tyString) {
    // Three texts: the replacement itself.
    TOp op;
    op.Kind = TOpKind::okStringReplace;
    op.Type = TType::tyString;
    op.Left = operands[0];
    op.Right = operands[1];
    op.Third = operands[2];
    op.Index = FSlots[NewSlot(TType::tyString, nullptr)].Index;
    return AddOp(op);
  }
  return GenericCallOp(ANode, operands.data(), n);
}

bool TCompiledLoopBody::IsLoopText(const TQBExprNode* ANode, const TScope& AScope) const {
  return FLoopSlot >= 0 && FSlots[FLoopSlot].Type == TType::tyString && AScope.LoopNodes &&
         std::find(AScope.LoopNodes->begin(), AScope.LoopNodes->end(), ANode) != AScope.LoopNodes->end();
}

int32_t TCompiledLoopBody::StringOperand(TQBExprNode* ANode, const TScope& AScope) {
  if (IsLoopText(ANode, AScope)) return ReadOp(FLoopSlot);
  if (const int32_t bound = BoundTextSlot(ANode, AScope); bound >= 0) return ReadOp(bound);
  const TQuorbexObject* constant = nullptr;
  if (const auto* literal = NodeCast<TQBLiteralExprNode>(ANode))
    constant = literal->Literal.get();
  else if (const auto* symbol = NodeCast<TQBSymbolExprNode>(ANode); symbol && symbol->Preloaded)
    constant = symbol->Preloaded.get();
  if (constant) {
    if (!IsPlainString(constant)) return -1;
    // A constant is a slot of no variable that nothing assigns.
    const int32_t slot = NewSlot(TType::tyString, nullptr);
    FStrings[FSlots[slot].Index] = static_cast<const TQuorbexString*>(constant)->Value();
    return ReadOp(slot);
  }
  auto* symbol = NodeCast<TQBSymbolExprNode>(ANode);
  if (!symbol || BoundInScope(symbol, AScope.Parameters, AScope.LoopNodes)) return -1;
  TQuorbexVariable* variable = nullptr;
  if (!Lookup(AScope, symbol->Symbol, variable) || !IsPlainString(variable->ObjRef()))
    return -1;
  const int32_t slot = StringSlot(variable);
  return slot < 0 ? -1 : ReadOp(slot);
}

namespace {

// Whether a node's own work only reads its operands' values, which its class tells (the question nodes ask
// each other about their children, asked here of a node from outside).
struct TOperandReading : TQBExprNode {
  static bool OnlyReads(const TQBExprNode& ANode) { return (ANode.*(&TOperandReading::OnlyReadsOperands))(); }
};

// The operands (bit i for operand i) the node's own evaluation reads where their variables keep them, as the
// tree reads them for a node that only reads its operands: names of variables from the first of the children
// that change no variable on.
uint8_t LentOperands(TQBExprNode& ANode) {
  if (!TOperandReading::OnlyReads(ANode)) return 0;
  uint8_t lent = 0;
  for (int32_t i = ANode.FirstOfUnchangingChildren(); i < ANode.ChildCount() && i < 8; ++i)
    if (const auto* name = NodeCast<TQBSymbolExprNode>(ANode.GetExprChild(i)); name && !name->Preloaded)
      lent = static_cast<uint8_t>(lent | 1u << i);
  return lent;
}

}  // namespace

int32_t TCompiledLoopBody::GenericCallOp(TQBExprNode* ANode, const int32_t* AOperands, int32_t ACount) {
  auto* node = NodeCast<TQBSimpleFunction>(ANode);
  if (!node) return -1;
  bool booleans = ACount > 0, reals = false, values = false;
  for (int32_t i = 0; i < ACount; ++i) {
    // A call not run yet hands this one whatever value it gives.
    GuessValue(AOperands[i]);
    const TType type = Type(AOperands[i]);
    if (!IsNumberType(type) && type != TType::tyBoolean && type != TType::tyString && type != TType::tyValue)
      return -1;
    booleans = booleans && type == TType::tyBoolean;
    reals = reals || type == TType::tyReal;
    values = values || type == TType::tyValue;
  }
  TOp op;
  op.Kind = TOpKind::okBuiltin;
  // Until a call has told its type: a value of any type where one goes in, truths of truths, a real where a real
  // goes in, else an integer.
  op.Type = values ? TType::tyValue : booleans ? TType::tyBoolean : reals ? TType::tyReal : TType::tyInteger;
  op.Guessed = true;
  for (const auto& [known, type] : FCallTypes)
    if (known == ANode) {
      op.Type = type;
      op.Guessed = false;
    }
  if (op.Type == TType::tyVoid) return -1;
  // A text result has a text of its own to go to, any other value a place of its own.
  if (op.Type == TType::tyString) op.Index = FSlots[NewSlot(TType::tyString, nullptr)].Index;
  if (op.Type == TType::tyValue) {
    op.Index = static_cast<int32_t>(FValues.size());
    FValues.emplace_back();
  }
  op.Lent = LentOperands(*node);
  static const TTreeNodeClass toList = KernelFunctionClass(u"FCN_ToList");
  op.TextToList = ACount == 1 && Type(AOperands[0]) == TType::tyString && node->NodeClassType() == toList;
  op.ReversesList = ReversesList(*node, AOperands, ACount);
  MarkTextCall(op, *node, AOperands, ACount);
  op.Node = node;
  op.Draws = DrawsRandomly(node->NodeClassType());
  op.First = static_cast<int32_t>(FOperands.size());
  op.Count = ACount;
  FOperands.insert(FOperands.end(), AOperands, AOperands + ACount);
  return AddOp(op);
}

namespace {

// A number of the default format in AHeld: the one a call before left there made anew in its place, so that a
// call allocates nothing for its arguments.
template <class T, class V>
void HandOver(TQBObjectPtr& AHeld, V AValue) {
  if (TQuorbexObject* held = AHeld.get(); held && held->QBOClassType() == T::StaticClass()) {
    T* number = static_cast<T*>(held);
    number->~T();
    ::new (static_cast<void*>(number)) T(AValue);
  } else {
    AHeld = std::make_unique<T>(AValue);
  }
}

}  // namespace

int32_t TCompiledLoopBody::WantString(int32_t AOp) {
  // Where a text is read, a call not yet run is taken to give one, with a text of its own to go to; so is an
  // element of a call's value not read yet.
  if (TOp& op = FOps[AOp];
      (op.Kind == TOpKind::okBuiltin || op.Kind == TOpKind::okValueElement) && op.Guessed && op.Type != TType::tyString) {
    op.Type = TType::tyString;
    op.Index = FSlots[NewSlot(TType::tyString, nullptr)].Index;
  }
  return AOp;
}

int32_t TCompiledLoopBody::WantBoolean(int32_t AOp) {
  // Where a truth is read, a call not yet run is taken to give one.
  if (TOp& op = FOps[AOp]; (op.Kind == TOpKind::okBuiltin || op.Kind == TOpKind::okFunctionValueCall ||
                            op.Kind == TOpKind::okWholeCall || op.Kind == TOpKind::okListRecursionCall ||
                            op.Kind == TOpKind::okValueElement) &&
                           op.Guessed)
    op.Type = TType::tyBoolean;
  return AOp;
}

// Arguments lent to a generic call's body where their variables keep them, given back to the variables (their
// nodes let go of them) whatever ends the call; while the body runs, a reader taking one over gets a copy.
extern thread_local const TQBFunction* GLentArgumentsNode;
extern thread_local uint64_t GLentArguments;

struct TCompiledLoopBody::TLending {
  TQBSimpleFunction& Node;
  uint64_t Mask = 0;
  const TQBFunction* SavedNode = GLentArgumentsNode;
  uint64_t SavedMask = GLentArguments;
  explicit TLending(TQBSimpleFunction& ANode) : Node(ANode) {}
  TLending(const TLending&) = delete;
  TLending& operator=(const TLending&) = delete;
  void Lend(int32_t AIndex, const TQuorbexObject* AValue) {
    Node.GetExprChild(AIndex)->Value.reset(const_cast<TQuorbexObject*>(AValue));
    Mask |= uint64_t(1) << AIndex;
  }
  // From here on the body runs.
  void Arm() {
    if (!Mask) return;
    GLentArgumentsNode = &Node;
    GLentArguments = Mask;
  }
  ~TLending() {
    if (!Mask) return;
    GLentArgumentsNode = SavedNode;
    GLentArguments = SavedMask;
    for (int32_t i = 0; i < Node.ChildCount() && i < 64; ++i)
      if (Mask >> i & 1) (void)Node.GetExprChild(i)->Value.release();
  }
};

namespace {

// The class of norm's node (i138p), nullptr where its library is not linked.
TTreeNodeClass NormClass() {
  static const TTreeNodeClass norm = []() -> TTreeNodeClass {
    try {
      return KernelFunctionClass(u"FCN_Norm");
    } catch (...) {
      return nullptr;
    }
  }();
  return norm;
}

}  // namespace

namespace {

// The numbers a random function's call drew, counted whatever ends the call, for a step undone to give back.
class TDrawCount {
 public:
  TDrawCount(bool ADraws, uint64_t& ACount)
      : FCount(ADraws ? &ACount : nullptr), FBefore(ADraws ? RandomDrawsOnThisThread() : 0) {}
  ~TDrawCount() {
    if (FCount) *FCount += RandomDrawsOnThisThread() - FBefore;
  }
  TDrawCount(const TDrawCount&) = delete;
  TDrawCount& operator=(const TDrawCount&) = delete;

 private:
  uint64_t* FCount;
  uint64_t FBefore;
};

}  // namespace

void TCompiledLoopBody::CallBuiltin(const TOp& AOp, TLoopNumber& AValue) {
  if (AOp.ReversesList && AOp.Type == TType::tyValue && !AOp.Measured) return ReverseList(AOp);
  if ((AOp.TextToList || AOp.SortsCharacters) && AOp.Type == TType::tyValue && !AOp.Measured)
    return CharactersList(AOp);
  if (AOp.ParsesNumber && AOp.Type == TType::tyInteger && !AOp.Measured && ParsedNumber(AOp, AValue)) return;
  if (AOp.Type == TType::tyValue && !AOp.Measured && MakeList(AOp)) return;
  TQBSimpleFunction& node = *AOp.Node;
  TLending lending(node);
  if (!PassArguments(AOp, lending)) return;
  const uint64_t pauses = GPausesOnThisThread;
  lending.Arm();
  const TDrawCount draws(AOp.Draws, FRandomDraws);
  // Vectors and matrices as values: the commonest arithmetic made directly, anything else by the node's body.
  if (TQBObjectPtr direct = AOp.Type == TType::tyValue && !AOp.Measured ? DirectArithmetic(AOp, node) : nullptr) {
    node.Value = std::move(direct);
  } else if (long double norm = 0; AOp.Type == TType::tyReal && !AOp.Measured && AOp.Count == 1 &&
                                   node.NodeClassType() == NormClass() &&
                                   DirectRealVectorNorm(node.GetExprChild(0)->Value.get(), norm)) {
    // norm(v) of a real vector, by the routine its body calls (i138p).
    AValue.SetReal(norm);
    if (pauses != GPausesOnThisThread) Fail();
    return;
  } else {
    node.EvaluateOnArguments();
  }
  const TQuorbexObject* result = node.Value.get();
  // A failure is the tree's to report, the step run again there.
  const bool failed = !result || result->QBOClassType()->InheritsFrom(TQuorbexFailure::StaticClass());
  if (AOp.Type == TType::tyValue && !AOp.Measured) {
    // Kept for the op reading it. A function value is left to the tree: its calls may run any body.
    if (failed || pauses != GPausesOnThisThread || QBOCast<TQuorbexFunctionObject>(result)) {
      node.Value.reset();
      Fail();
      return;
    }
    FValues[AOp.Index] = std::move(node.Value);
    return;
  }
  TType type = TType::tyVoid;
  if (const auto* b = QBOCast<TQuorbexBoolean>(result)) {
    AValue.SetInteger(b->Value() ? 1 : 0);
    type = TType::tyBoolean;
  } else if (AsLoopNumber(result, AValue)) {
    type = AValue.IsReal ? TType::tyReal : TType::tyInteger;
  } else if (IsPlainString(result)) {
    type = TType::tyString;
    if (AOp.Type == TType::tyString) {
      // The call's own text taken over (its value is freed below), not copied.
      auto* string = const_cast<TQuorbexString*>(static_cast<const TQuorbexString*>(result));
      String text = string->ExtractValue();
      FStrings[AOp.Index].swap(text);
      string->RestoreValue(std::move(text));
    }
  } else if (result && !failed) {
    type = TType::tyValue;
  }
  if (AOp.Measured) {
    // The count length reads of the value, as its own body reads it; a count it refuses is the tree's to report.
    type = TType::tyVoid;
    AValue.SetInteger(-1);
    if (result && !failed) {
      try {
        AValue.SetInteger(result->GetValueCount());
      } catch (...) {
        AValue.SetInteger(-1);
      }
    }
    if (AValue.Integer >= 0) type = TType::tyInteger;
  }
  // A value of another type is kept for the next compiling, which types the call by it.
  if (type != AOp.Type && !failed) {
    auto known = std::find_if(FCallTypes.begin(), FCallTypes.end(), [&](const auto& K) { return K.first == &node; });
    if (known == FCallTypes.end()) known = FCallTypes.insert(FCallTypes.end(), {&node, type});
    known->second = type;
  }
  // The arguments' values stay for the next call to write in place.
  node.Value.reset();
  // A pause inside the body let other threads at the variables, which the slots hold: the tree runs the step.
  if (type != AOp.Type || failed || pauses != GPausesOnThisThread) Fail();
}

void TCompiledLoopBody::ListFromBuiltin(const TOp& AOp) {
  TQBSimpleFunction& node = *AOp.Node;
  TQBObjectPtr result;
  {
    TLending lending(node);
    if (!PassArguments(AOp, lending)) return;
    const uint64_t pauses = GPausesOnThisThread;
    lending.Arm();
    const TDrawCount draws(AOp.Draws, FRandomDraws);
    node.EvaluateOnArguments();
    result = std::move(node.Value);
    // Any other value (a failure, another container) is the tree's to store or report.
    if (!result || result->QBOClassType() != TQuorbexArray::StaticClass() || pauses != GPausesOnThisThread) {
      Fail();
      return;
    }
  }
  // Put in place once the lent values are back with their variables.
  ReplaceList(AOp, std::move(result));
}

const TQuorbexObject* TCompiledLoopBody::EvalValue(int32_t AOp) {
  const TOp& op = FOps[AOp];
  if (op.Kind == TOpKind::okBuiltin) {
    TLoopNumber unused;
    CallBuiltin(op, unused);
    return FFailed ? nullptr : FValues[op.Index].get();
  }
  if (op.Kind == TOpKind::okCall) return CallValue(op);
  if (op.Kind == TOpKind::okMakeFunction) return MakeFunction(op);
  if (op.Kind != TOpKind::okValueRead) {
    Fail();
    return nullptr;
  }
  if (op.Count == 1) return FValueVariables[op.Index]->ObjRef();
  // Vectors and matrices as values: L[k] of a list slot (Count 2), the index first, as the tree reads it.
  const int64_t k = op.Count == 2 ? Integer(op.Left) : 0;
  if (FFailed) return nullptr;
  // A list owed its elements is made before it is read, as its variable shows it.
  for (size_t owed = FOwedLists.size(); owed-- > 0;)
    if (FOwedLists[owed].List == op.Index) PayOwed(owed, true);
  if (op.Count != 2) return FLists[op.Index];
  // An index outside the list is the tree's to report.
  const std::span<const TQBObjectPtr> elements = FLists[op.Index]->Elements();
  if (k < 1 || k > static_cast<int64_t>(elements.size()) || !elements[k - 1]) {
    Fail();
    return nullptr;
  }
  return elements[k - 1].get();
}

int32_t TCompiledLoopBody::WantNumber(int32_t AOp) {
  if (TOp& op = FOps[AOp]; op.Kind == TOpKind::okBuiltin && op.Guessed && op.Type == TType::tyValue)
    op.Type = TType::tyInteger;
  // An element of a list headed by a text, read where a number is wanted (i138v5): an integer until one is read.
  if (TOp& op = FOps[AOp]; op.Kind == TOpKind::okListEntry && op.Guessed && op.Type == TType::tyString)
    op.Type = TType::tyInteger;
  return AOp;
}

int32_t TCompiledLoopBody::ValueOperand(TQBExprNode* ANode, const TScope& AScope) {
  auto* name = NodeCast<TQBSymbolExprNode>(ANode);
  if (!name || name->Preloaded) return -1;
  TOp op;
  op.Kind = TOpKind::okValueRead;
  op.Type = TType::tyValue;
  if (BoundInScope(name, AScope.Parameters, AScope.LoopNodes)) {
    // A parameter given a list reads the caller's list through its slot; any other bound name is the tree's.
    op.Slot = ContainerSlot(name, AScope, false, TType::tyList);
    if (op.Slot < 0) return -1;
    op.Index = FSlots[op.Slot].Index;
    return AddOp(op);
  }
  TQuorbexVariable* variable = nullptr;
  if (!AScope.Stack->TryGetVariable(name->Symbol, variable) || !variable) return -1;
  const TQuorbexObject* value = variable->ObjRef();
  const TQuorbexObjectClass c = value ? value->QBOClassType() : nullptr;
  if (c == TQuorbexArray::StaticClass()) {
    // Through its slot, whose list the body's list assignments replace.
    const int32_t slot = ContainerSlot(name, AScope, false, TType::tyList);
    if (slot < 0) return -1;
    op.Slot = slot;
    op.Index = FSlots[slot].Index;
  } else if (c == TQuorbexSet::StaticClass() || c == TQuorbexRealVector::StaticClass() ||
             c == TQuorbexRealMatrix::StaticClass() || c == TQuorbexStructure::StaticClass()) {
    op.Count = 1;
    op.Index = static_cast<int32_t>(FValueVariables.size());
    FValueVariables.push_back(variable);
  } else {
    return -1;
  }
  return AddOp(op);
}

int32_t TCompiledLoopBody::ArrayValueOperand(TQBExprNode* ANode, const TScope& AScope) {
  // L[k] of a list of vectors or matrices in a variable, k an integer.
  if (ANode->NodeClassType() == Classes().Subscript && ANode->ChildCount() == 2) {
    auto* list = NodeCast<TQBSymbolExprNode>(ANode->GetExprChild(0));
    TQuorbexVariable* variable = nullptr;
    if (!list || list->Preloaded || BoundInScope(list, AScope.Parameters, AScope.LoopNodes) ||
        !AScope.Stack->TryGetVariable(list->Symbol, variable) || !variable || !variable->ObjRef() ||
        variable->ObjRef()->QBOClassType() != TQuorbexArray::StaticClass())
      return -1;
    const std::span<const TQBObjectPtr> elements = static_cast<const TQuorbexArray*>(variable->ObjRef())->Elements();
    if (elements.empty() || !elements[0] || (elements[0]->QBOClassType() != TQuorbexRealVector::StaticClass() &&
                                             elements[0]->QBOClassType() != TQuorbexRealMatrix::StaticClass()))
      return -1;
    int32_t h = 0;
    const int32_t index = CompileNode(ANode->GetExprChild(1), AScope, h);
    if (index < 0 || Type(index) != TType::tyInteger) return -1;
    const int32_t slot = ContainerSlot(list, AScope, false, TType::tyList);
    if (slot < 0) return -1;
    TOp op;
    op.Kind = TOpKind::okValueRead;
    op.Type = TType::tyValue;
    op.Slot = slot;
    op.Index = FSlots[slot].Index;
    op.Count = 2;
    op.Left = index;
    return AddOp(op);
  }
  auto* name = NodeCast<TQBSymbolExprNode>(ANode);
  if (!name || name->Preloaded || BoundInScope(name, AScope.Parameters, AScope.LoopNodes)) return -1;
  TQuorbexVariable* variable = nullptr;
  if (!AScope.Stack->TryGetVariable(name->Symbol, variable) || !variable || !variable->ObjRef()) return -1;
  const TQuorbexObjectClass c = variable->ObjRef()->QBOClassType();
  if (c != TQuorbexRealVector::StaticClass() && c != TQuorbexRealMatrix::StaticClass()) return -1;
  return ValueOperand(ANode, AScope);
}

TQBObjectPtr TCompiledLoopBody::DirectArithmetic(const TOp& AOp, TQBSimpleFunction& ANode) {
  const TCompilableClasses& classes = Classes();
  const TTreeNodeClass c = ANode.NodeClassType();
  const TArrayOperation operation = c == classes.Sum          ? TArrayOperation::aoSum
                                    : c == classes.Difference ? TArrayOperation::aoDifference
                                    : c == classes.Product    ? TArrayOperation::aoProduct
                                    : c == classes.Quotient   ? TArrayOperation::aoQuotient
                                    : c == classes.Negation   ? TArrayOperation::aoNegation
                                                              : TArrayOperation::aoPower;
  const int32_t n = ANode.ChildCount();
  if (operation == TArrayOperation::aoPower || n > 2) return nullptr;
  TQBObjectPtr* held[2] = {nullptr, nullptr};
  // The values taken over from earlier calls are the call's alone, to be written in.
  uint64_t owned = 0;
  for (int32_t i = 0; i < n; ++i) {
    held[i] = &ANode.GetExprChild(i)->Value;
    const int32_t a = i < AOp.Count ? FOperands[static_cast<size_t>(AOp.First + i)] : -1;
    if (a >= 0 && Type(a) == TType::tyValue && FOps[a].Kind == TOpKind::okBuiltin) owned |= uint64_t(1) << i;
  }
  return DirectArrayArithmetic(operation, held, owned, n, FVectorSpares);
}

bool TCompiledLoopBody::IsArrayValue(int32_t AOp) const {
  const TOp& op = FOps[AOp];
  if (op.Type != TType::tyValue) return false;
  if (op.Kind == TOpKind::okValueRead) return op.Count == 1 || op.Count == 2;
  if (op.Kind != TOpKind::okBuiltin || !op.Guessed) return op.Kind == TOpKind::okBuiltin && !op.Measured;
  // Arithmetic on an array gives an array, but for a dot product: the call's first run tells.
  const TCompilableClasses& classes = Classes();
  const TTreeNodeClass c = op.Node->NodeClassType();
  return c == classes.Sum || c == classes.Difference || c == classes.Product || c == classes.Quotient ||
         c == classes.Power || c == classes.Negation;
}

int32_t TCompiledLoopBody::CompileUnionInPlace(TQuorbexVariable* AVariable, TQBExprNode* AValue,
                                               const TScope& AScope, int32_t& AHeight) {
  if (AValue->NodeClassType() != Classes().Union || AValue->ChildCount() != 2) return -2;
  const auto* first = NodeCast<TQBSymbolExprNode>(AValue->GetExprChild(0));
  TQuorbexVariable* held = nullptr;
  if (!first || first->Preloaded || BoundInScope(first, AScope.Parameters, AScope.LoopNodes) ||
      !Lookup(AScope, first->Symbol, held) || held != AVariable || !AVariable->ObjRef() ||
      AVariable->ObjRef()->QBOClassType() != TQuorbexSet::StaticClass())
    return -2;
  TQBExprNode* second = AValue->GetExprChild(1);
  if (const auto* name = NodeCast<TQBSymbolExprNode>(second); name && name->Symbol == first->Symbol) return -2;
  int32_t h = 0;
  int32_t value = CompileNode(second, AScope, h);
  if (value < 0) value = ValueOperand(second, AScope);
  if (value < 0) return -1;
  const TOp& call = FOps[value];
  const bool read = call.Kind == TOpKind::okValueRead;
  if (!read && (call.Kind != TOpKind::okBuiltin || call.Measured || (!call.Guessed && call.Type != TType::tyValue)))
    return -1;
  if (!read) GuessValue(value);
  if (Type(value) != TType::tyValue) return -1;
  TOp op;
  op.Kind = TOpKind::okValueUnite;
  op.Type = TType::tyVoid;
  op.Left = value;
  op.Index = static_cast<int32_t>(FValueVariables.size());
  FValueVariables.push_back(AVariable);
  AHeight = 3 + h;
  return AddOp(op);
}

void TCompiledLoopBody::UniteInPlace(const TOp& AOp) {
  const TQuorbexObject* value = EvalValue(AOp.Left);
  if (FFailed) return;
  TQuorbexVariable* variable = FValueVariables[AOp.Index];
  TQuorbexObject* held = variable->ObjRef();
  // Anything but two sets is the tree's to refuse; so is a set the tree gave the variable anew between runs.
  if (!value || value->QBOClassType() != TQuorbexSet::StaticClass() || !held ||
      held->QBOClassType() != TQuorbexSet::StaticClass() || held == value) {
    Fail();
    return;
  }
  auto* set = static_cast<TQuorbexSet*>(held);
  // Taken back to this many elements should the step fail after it.
  FUnitedBefore.push_back({set, set->Cardinality()});
  set->UniteWith(*static_cast<const TQuorbexSet*>(value));
  variable->Touch();
}

int32_t TCompiledLoopBody::CompileValueAssignment(TQuorbexVariable* AVariable, TQBExprNode* AValue,
                                                  const TScope& AScope, int32_t& AHeight) {
  // S ≔ union(S, X): the tree copies S's whole set at each step; X's elements go into it in place.
  if (const int32_t united = CompileUnionInPlace(AVariable, AValue, AScope, AHeight); united != -2) return united;
  // Arithmetic of real vectors, made component by component (i138u1).
  if (const int32_t fused = CompileVectorAssignment(AVariable, AValue, AScope, AHeight); fused >= 0) return fused;
  int32_t h = 0;
  int32_t value = CompileNode(AValue, AScope, h);
  if (value < 0 && (value = ArrayValueOperand(AValue, AScope)) < 0) value = ValueOperand(AValue, AScope);
  if (value < 0) return -1;
  // A call's value of any type, which the tree stores as it is, or another variable's value (or a list's vector),
  // which it stores a copy of.
  TOp& call = FOps[value];
  const bool read = call.Kind == TOpKind::okValueRead && (call.Count == 1 || call.Count == 2);
  if (!read &&
      (call.Kind != TOpKind::okBuiltin || call.Measured || (!call.Guessed && call.Type != TType::tyValue)))
    return -1;
  if (!read) GuessValue(value);
  TOp op;
  op.Kind = TOpKind::okValueAssign;
  op.Type = TType::tyVoid;
  op.Left = value;
  op.Index = static_cast<int32_t>(FValueVariables.size());
  FValueVariables.push_back(AVariable);
  FAssignedValueVariables.push_back(AVariable);
  // The assignment and its one-value list node each count as a level.
  AHeight = 2 + h;
  return AddOp(op);
}

void TCompiledLoopBody::AssignValue(const TOp& AOp) {
  TQBObjectPtr value = TakeValue(AOp.Left);
  if (!value) return;
  if (!FollowingSlotTakes(AOp.Index, value.get())) {
    Fail();
    return;
  }
  TQuorbexVariable* variable = FValueVariables[AOp.Index];
  // Room for the record first: the variable's value leaves it only once nothing can fail. Kept with the lists
  // replaced, its Index the variable's place made negative.
  if (FUndo) {
    ReserveListRecord();
    FListsReplaced.push_back({-1 - AOp.Index, variable->Extract(), 0});
  }
  // The value replaced, a vector, is kept to be written again (i138p).
  FVectorSpares.Keep(variable->ReplaceValue(std::move(value)));
  FollowValue(AOp.Index);
}

bool TCompiledLoopBody::PassArguments(const TOp& AOp, TLending& ALending) {
  TQBSimpleFunction& node = *AOp.Node;
  const int32_t* operands = FOperands.data() + AOp.First;
  // The arguments' values where the body's argument cursor reads them, as the node's own evaluation leaves them.
  for (int32_t i = 0; i < AOp.Count; ++i) {
    const int32_t a = operands[i];
    TQBObjectPtr& held = node.GetExprChild(i)->Value;
    switch (Type(a)) {
      case TType::tyReal: {
        const long double x = Real(a);
        if (!FFailed) HandOver<TQuorbexRealNumber>(held, x);
        break;
      }
      case TType::tyString: {
        // The text copied into the string a call before left there, within the room it has.
        const String& text = EvalString(a);
        if (FFailed) return false;
        if (TQuorbexObject* object = held.get(); object && object->QBOClassType() == TQuorbexString::StaticClass()) {
          auto* string = static_cast<TQuorbexString*>(object);
          // A constant or a text unchanged since the call before is there already.
          if (const String& before = string->Value();
              before.size() == text.size() &&
              std::memcmp(before.data(), text.data(), text.size() * sizeof(char16_t)) == 0)
            break;
          String kept = string->ExtractValue();
          kept.assign(text);
          string->RestoreValue(std::move(kept));
        } else {
          held = std::make_unique<TQuorbexString>(text);
        }
        break;
      }
      case TType::tyBoolean: {
        const bool b = Boolean(a);
        if (!FFailed) held = NewBoolean(b);
        break;
      }
      case TType::tyValue: {
        // A call's value taken over; a variable's lent where the tree's node reads it in place, else copied, as
        // the tree's evaluation of the name copies it.
        // The list a literal made for the call before goes back to the literal, to be made again in place.
        if (const int32_t own = OwnedValue(a); own >= 0 && held && !FValues[FOps[own].Index] &&
                                               held->QBOClassType() == TQuorbexArray::StaticClass() &&
                                               FOps[own].Node->NodeClassType() == Classes().ListOf)
          FValues[FOps[own].Index] = std::move(held);
        const TQuorbexObject* value = EvalValue(a);
        if (!value && !FFailed) Fail();
        if (FFailed) return false;
        // The call before's argument, a vector, is kept to be written again (i138p).
        FVectorSpares.Keep(std::move(held));
        if (const int32_t own = OwnedValue(a); own >= 0)
          held = std::move(FValues[FOps[own].Index]);
        else if (FOps[a].Kind == TOpKind::okMakeFunction)
          held = std::move(FValues[FOps[a].Index]);
        else if (AOp.Lent >> i & 1)
          ALending.Lend(i, value);
        else
          held = value->Clone();
        break;
      }
      default: {
        const int64_t n = Integer(a);
        if (!FFailed) HandOver<TQuorbexInteger>(held, n);
      }
    }
    if (FFailed) return false;
  }
  return true;
}

int32_t TCompiledLoopBody::CompileRoundedQuotient(const TTypedRoutine& ARoutine, TQBExprNode* AQuotient,
                                                  const TScope& AScope, int32_t& AHeight) {
  int32_t h1 = 0, h2 = 0;
  // Rationals too (i138s3).
  const auto number = [this](int32_t AOp) { return IsNumberType(Type(AOp)) || Type(AOp) == TType::tyRational; };
  const int32_t a = CompileNode(AQuotient->GetExprChild(0), AScope, h1);
  if (a < 0 || !number(a)) return -1;
  const int32_t b = CompileNode(AQuotient->GetExprChild(1), AScope, h2);
  if (b < 0 || !number(b)) return -1;
  AHeight = 2 + std::max(h1, h2);
  if (Type(a) == TType::tyRational || Type(b) == TType::tyRational) {
    // A quotient with a rational (ceil(1/x)): the exact quotient's real rounded, as the node reads it; beside a
    // real, the real quotient of the rational's real.
    int32_t quotient = CompileRationalArithmetic(Classes().Quotient, a, b);
    if (quotient < 0) return -1;
    quotient = RealOfRational(quotient);
    return CompileRoutine(ARoutine, &quotient, 1);
  }
  if (Type(a) == TType::tyInteger && Type(b) == TType::tyInteger) {
    TOp op;
    op.Kind = TOpKind::okRoundedQuotient;
    op.Type = TType::tyInteger;
    op.Routine = &ARoutine;
    op.Left = a;
    op.Right = b;
    return AddOp(op);
  }
  const int32_t quotient = CompileArithmetic(Classes().Quotient, a, b);
  return quotient < 0 ? -1 : CompileRoutine(ARoutine, &quotient, 1);
}

// A name the body binds (a parameter, a loop's variable) holds no variable's value.
namespace {
bool BoundInScope(const TQBExprNode* ANode, const std::vector<std::pair<const TQBExprNode*, int32_t>>& AParameters,
                  const TQBExprNodeList* ALoopNodes) {
  for (const auto& parameter : AParameters)
    if (parameter.first == ANode) return true;
  return ALoopNodes && std::find(ALoopNodes->begin(), ALoopNodes->end(), ANode) != ALoopNodes->end();
}
}  // namespace

int32_t TCompiledLoopBody::CompileRowEntry(TQBExprNode* AEntry, TQBExprNode* AValue, const TScope& AScope,
                                           int32_t& AHeight) {
  TQBExprNode* row = AEntry->GetExprChild(0);
  TOp op;
  int32_t valueHeight = 0, h1 = 0, h2 = 0;
  if (AValue) {
    op.Left = CompileNode(AValue, AScope, valueHeight);
    if (op.Left < 0 || !IsNumberType(Type(op.Left))) return -1;
  }
  const int32_t slot =
      ContainerSlot(static_cast<TQBSymbolExprNode*>(row->GetExprChild(0)), AScope, AValue != nullptr, TType::tyList);
  if (slot < 0) return -1;
  if (AValue) {
    op.Kind = TOpKind::okRowEntryAssign;
    op.Type = Type(op.Left);
    FWrittenLists.push_back(FSlots[slot].Index);
  } else {
    // Typed as the first row's first element; a step meeting another kind of element or row is the tree's.
    const std::span<const TQBObjectPtr> rows = FLists[FSlots[slot].Index]->Elements();
    const TQuorbexObject* first = rows.empty() ? nullptr : rows[0].get();
    // A list of texts: a unit of the element's text (W[j][1], a word's first letter).
    if (first && IsPlainString(first)) return CompileElementCharAt(AEntry, AScope, AHeight);
    if (!first || first->QBOClassType() != TQuorbexArray::StaticClass()) return -1;
    const std::span<const TQBObjectPtr> elements = static_cast<const TQuorbexArray*>(first)->Elements();
    TLoopNumber number;
    if (elements.empty() || !AsLoopNumber(elements[0].get(), number)) return -1;
    op.Kind = TOpKind::okRowEntry;
    op.Type = number.IsReal ? TType::tyReal : TType::tyInteger;
    op.Element = true;
  }
  // Indices that store would change what the tree reads in between; a real one is the tree's to refuse.
  const size_t opsBefore = FOps.size();
  op.Third = CompileNode(row->GetExprChild(1), AScope, h1);
  if (op.Third < 0 || Type(op.Third) != TType::tyInteger) return -1;
  op.Right = CompileNode(AEntry->GetExprChild(1), AScope, h2);
  if (op.Right < 0 || Type(op.Right) != TType::tyInteger || AssignsSince(opsBefore)) return -1;
  op.Slot = slot;
  op.Index = FSlots[slot].Index;
  AHeight = AValue ? 2 + std::max(3 + std::max(h1, h2), valueHeight) : 2 + std::max(h1, h2);
  return AddOp(op);
}

const TQuorbexArray* TCompiledLoopBody::Row(const TOp& AOp) {
  const TQuorbexObject* row = ElementIn(FLists[AOp.Index], Integer(AOp.Third));
  return row && OfClass<TQuorbexArray>(*row) ? static_cast<const TQuorbexArray*>(row) : nullptr;
}

TQuorbexObject* TCompiledLoopBody::ListElement(const TOp& AOp) {
  const TQuorbexArray* list = FLists[AOp.Index];
  // As StoreListEntry finds it: in a list that owns its elements, counted from the end when negative.
  return list->OwnsObjects() ? ElementIn(list, Index(AOp)) : nullptr;
}

TQuorbexObject* TCompiledLoopBody::RowElement(const TOp& AOp) {
  const TQuorbexArray* row = Row(AOp);
  // The tree writes only into a list that owns its elements.
  return row && row->OwnsObjects() ? ElementIn(row, Index(AOp)) : nullptr;
}

int32_t TCompiledLoopBody::EntrySlot(TQBSymbolExprNode* AName, const TScope& AScope, TOp& AOp, bool& AList) {
  AList = false;
  int32_t slot = ContainerSlot(AName, AScope, false, TType::tyVector);
  if (slot >= 0) {
    AOp.Kind = TOpKind::okVectorEntry;
    AOp.Type = TType::tyReal;
  } else {
    slot = ContainerSlot(AName, AScope, false, TType::tyList);
    if (slot < 0) return -1;
    AList = true;
    // The list's elements are typed as its first; a step meeting another kind of element is the tree's.
    const TQuorbexArray& list = *FLists[FSlots[slot].Index];
    TLoopNumber first;
    AOp.Kind = TOpKind::okListEntry;
    if (!list.Elements().empty() && IsPlainString(list.Elements()[0].get())) {
      // A list of texts: the element's text copied to a text of the op's own (First its place).
      AOp.Type = TType::tyString;
      AOp.First = FSlots[NewSlot(TType::tyString, nullptr)].Index;
    } else if (!list.Elements().empty() && QBOCast<TQuorbexBoolean>(list.Elements()[0].get())) {
      // A list of truths (i138u7): each element read as a truth.
      AOp.Type = TType::tyBoolean;
    } else {
      if (list.Elements().empty() || !AsLoopNumber(list.Elements()[0].get(), first)) return -1;
      AOp.Type = first.IsReal ? TType::tyReal : TType::tyInteger;
    }
  }
  AOp.Element = true;
  AOp.Slot = slot;
  AOp.Index = FSlots[slot].Index;
  return slot;
}

int32_t TCompiledLoopBody::CompileContains(TQBExprNode* ANode, const TScope& AScope, int32_t& AHeight) {
  if (const int32_t text = StringOperand(ANode->GetExprChild(0), AScope); text >= 0)
    return CompileTextContains(ANode, text, AScope, AHeight);
  auto* name = NodeCast<TQBSymbolExprNode>(ANode->GetExprChild(0));
  if (!name) return -1;
  TOp op;
  op.Kind = TOpKind::okContains;
  op.Type = TType::tyBoolean;
  // The value looked for first, as the tree evaluates it before it reads the container.
  int32_t h = 0;
  const size_t opsBefore = FOps.size();
  op.Left = CompileNode(ANode->GetExprChild(1), AScope, h);
  if (op.Left < 0 || !IsNumberType(Type(op.Left)) || AssignsSince(opsBefore)) return -1;
  Plain(op.Left);
  int32_t slot = ContainerSlot(name, AScope, false, TType::tyVector);
  op.Count = 1;
  if (slot < 0) {
    slot = ContainerSlot(name, AScope, false, TType::tyList);
    if (slot < 0) return -1;
    op.Count = 0;
  }
  op.Slot = slot;
  op.Index = FSlots[slot].Index;
  AHeight = 1 + h;
  return AddOp(op);
}

bool TCompiledLoopBody::ContainsNumber(const TOp& AOp) {
  // Equal as the elements' Equals takes a number: integers by value, any other pair as reals.
  const bool real = IsReal(AOp.Left);
  const int64_t n = real ? 0 : Integer(AOp.Left);
  const long double x = real ? Real(AOp.Left) : static_cast<long double>(n);
  if (FFailed) return false;
  if (AOp.Count == 1) {
    const TRealVector& v = *FVectors[AOp.Index];
    const long double* entries = v.Data();
    for (int64_t i = 0, count = v.Dimension(); i < count; ++i)
      if (entries[i] == x) return true;
    return false;
  }
  for (const TQBObjectPtr& element : FLists[AOp.Index]->Elements()) {
    const TQuorbexObject* e = element.get();
    if (e && OfClass<TQuorbexInteger>(*e)) {
      const int64_t m = static_cast<const TQuorbexInteger*>(e)->Value();
      if (real ? static_cast<long double>(m) == x : m == n) return true;
    } else if (e && OfClass<TQuorbexRealNumber>(*e)) {
      if (static_cast<const TQuorbexRealNumber*>(e)->Value() == x) return true;
    } else {
      // Another kind of element answers by its own Equals, on the tree.
      return Fail() != 0;
    }
  }
  return false;
}

int32_t TCompiledLoopBody::CompileEndEntry(TQBExprNode* ANode, const TScope& AScope, int32_t& AHeight) {
  // first(L) and last(L) of a list or a real vector in a variable read what L[1] and L[-1] read.
  auto* name = NodeCast<TQBSymbolExprNode>(ANode->GetExprChild(0));
  TOp op;
  bool list = false;
  if (!name || EntrySlot(name, AScope, op, list) < 0) return -1;
  TOp index;
  index.Type = TType::tyInteger;
  index.Integer = ANode->NodeClassType() == Classes().Last ? -1 : 1;
  op.Right = AddOp(index);
  AHeight = 1;
  return AddOp(op);
}

int32_t TCompiledLoopBody::CompileIndexed(TQBExprNode* ANode, const TScope& AScope, int32_t& AHeight) {
  if (IsRowEntry(ANode)) return CompileRowEntry(ANode, nullptr, AScope, AHeight);
  auto* name = static_cast<TQBSymbolExprNode*>(ANode->GetExprChild(0));
  // A bound name is the loop's text, a text or a list a ForEach inside the body binds, or the tree's.
  if (name->Preloaded && !BoundListSlot(name, AScope) && !IsBoundEntries(name, 1))
    return IsLoopText(name, AScope) || BoundTextSlot(name, AScope) >= 0 ? CompileCharAt(ANode, AScope, AHeight) : -1;
  TOp op;
  bool list = false;
  if (EntrySlot(name, AScope, op, list) < 0) return list ? -1 : CompileCharAt(ANode, AScope, AHeight);
  if (list) TypeByElementsRead(ANode, op);
  int32_t h = 0;
  const size_t opsBefore = FOps.size();
  op.Right = CompileNode(ANode->GetExprChild(1), AScope, h);
  // An index that stores would change what the tree reads in between; a real index is the tree's to refuse.
  if (op.Right < 0 || Type(op.Right) != TType::tyInteger || AssignsSince(opsBefore)) return -1;
  AHeight = 1 + h;
  return AddOp(op);
}

int32_t TCompiledLoopBody::CompileCharAt(TQBExprNode* ANode, const TScope& AScope, int32_t& AHeight) {
  const int32_t text = StringOperand(ANode->GetExprChild(0), AScope);
  return text < 0 ? -1 : CharAtOp(text, 0, ANode->GetExprChild(1), AScope, AHeight);
}

int32_t TCompiledLoopBody::CharAtOp(int32_t AText, int32_t ATextHeight, TQBExprNode* AIndex, const TScope& AScope,
                                    int32_t& AHeight) {
  TOp op;
  op.Left = AText;
  int32_t h = 0;
  const size_t opsBefore = FOps.size();
  op.Right = CompileNode(AIndex, AScope, h);
  // An index that stores would change what the tree reads in between; a real index is the tree's to refuse.
  if (op.Right < 0 || Type(op.Right) != TType::tyInteger || AssignsSince(opsBefore)) return -1;
  op.Kind = TOpKind::okCharAt;
  op.Type = TType::tyString;
  op.Index = FSlots[NewSlot(TType::tyString, nullptr)].Index;
  AHeight = 1 + std::max(ATextHeight, h);
  return AddOp(op);
}

int32_t TCompiledLoopBody::CompileElementCharAt(TQBExprNode* ANode, const TScope& AScope, int32_t& AHeight) {
  // The element's text first, then the index, as the tree reads them.
  int32_t h = 0;
  const int32_t text = CompileIndexed(ANode->GetExprChild(0), AScope, h);
  if (text < 0 || Type(text) != TType::tyString) return -1;
  return CharAtOp(text, h, ANode->GetExprChild(1), AScope, AHeight);
}

int32_t TCompiledLoopBody::CompileSubstring(TQBExprNode* ANode, const TScope& AScope, int32_t& AHeight) {
  TOp op;
  op.Left = StringOperand(ANode->GetExprChild(0), AScope);
  if (op.Left < 0) return -1;
  TQBExprNode* range = ANode->GetExprChild(1);
  int32_t h1 = 0, h2 = 0;
  const size_t opsBefore = FOps.size();
  op.Right = CompileNode(range->GetExprChild(0), AScope, h1);
  if (op.Right < 0 || Type(op.Right) != TType::tyInteger) return -1;
  op.Third = CompileNode(range->GetExprChild(1), AScope, h2);
  // Bounds that store would change what the tree reads in between; real ones are the tree's to refuse.
  if (op.Third < 0 || Type(op.Third) != TType::tyInteger || AssignsSince(opsBefore)) return -1;
  op.Kind = TOpKind::okSubstring;
  op.Type = TType::tyString;
  op.Index = FSlots[NewSlot(TType::tyString, nullptr)].Index;
  AHeight = 2 + std::max(h1, h2);
  return AddOp(op);
}

const String& TCompiledLoopBody::EvalString(int32_t AOp) {
  static const String none;
  const TOp& op = FOps[AOp];
  switch (op.Kind) {
    case TOpKind::okRead: return FStrings[op.Index];
    case TOpKind::okCharAt: {
      // One unit of the text, counted from the end when negative, as the tree reads it; one outside raises there.
      const String& text = EvalString(op.Left);
      const int64_t i = Integer(op.Right), n = static_cast<int64_t>(text.size());
      if (FFailed || i == 0 || i > n || i < -n) {
        Fail();
        return none;
      }
      FStrings[op.Index].assign(1, text[static_cast<size_t>(i > 0 ? i - 1 : n + i)]);
      return FStrings[op.Index];
    }
    case TOpKind::okSubstring: {
      // The units a … b inside the text, as part gives them; any other range is the tree's, with its failures.
      const String& text = EvalString(op.Left);
      const int64_t a = Integer(op.Right), b = Integer(op.Third), n = static_cast<int64_t>(text.size());
      if (FFailed || a < 1 || b < a || b > n) {
        Fail();
        return none;
      }
      FStrings[op.Index].assign(text, static_cast<size_t>(a - 1), static_cast<size_t>(b - a + 1));
      return FStrings[op.Index];
    }
    case TOpKind::okListEntry: {
      // An element of a list of texts, as the tree's subscript copies it; any other element is the tree's.
      const TQuorbexObject* element = ElementIn(FLists[op.Index], Index(op));
      if (FFailed || !IsPlainString(element)) {
        ElementMissed(op, element);
        return none;
      }
      FStrings[op.First].assign(static_cast<const TQuorbexString*>(element)->Value());
      return FStrings[op.First];
    }
    case TOpKind::okBuiltin: {
      TLoopNumber unused;
      CallBuiltin(op, unused);
      return FFailed ? none : FStrings[op.Index];
    }
    case TOpKind::okNumberText: {
      // As the number's own value writes it, whatever the session's formats.
      TLoopNumber value;
      Number(op.Left, value);
      if (FFailed) return none;
      const auto& o = PlainFormatOptions.Numbers;
      if (!value.IsReal && o.Base == 10 && o.MinLength == 0 && o.IntGrouping == 0) {
        // IntToStrBase's text under these formats, the digits written in place: no text made on the way.
        char16_t digits[PlainDecimalRoom];
        char16_t* const end = digits + PlainDecimalRoom;
        FStrings[op.Index].assign(PlainDecimalDigits(end, value.Integer, o.MinusSign), end);
        return FStrings[op.Index];
      }
      FStrings[op.Index] = value.IsReal ? RealToStr(PlainFormatOptions, value.Real)
                                        : IntToStrBase(PlainFormatOptions, value.Integer);
      return FStrings[op.Index];
    }
    case TOpKind::okIf: return EvalString(Boolean(op.Left) ? op.Right : op.Third);
    case TOpKind::okCall:
      BindArguments(op);
      return EvalString(op.Slot);
    case TOpKind::okCaseText: {
      const String& text = EvalString(op.Left);
      if (FFailed) return none;
      FStrings[op.Index] = op.Integer ? TextToUpper(text) : TextToLower(text);
      return FStrings[op.Index];
    }
    case TOpKind::okReverseText: {
      const String& text = EvalString(op.Left);
      if (FFailed) return none;
      FStrings[op.Index].assign(text.rbegin(), text.rend());
      return FStrings[op.Index];
    }
    case TOpKind::okFormatNumbers: return EvalFormatNumbers(op);
    case TOpKind::okValueElement: return TextOfValueElement(op);
    case TOpKind::okTextSum: return TextSum(op);
    case TOpKind::okListEntryAssign: return StoreListText(op);
    case TOpKind::okStringReplace: {
      const String& text = EvalString(op.Left);
      if (FFailed) return none;
      const String& pattern = EvalString(op.Right);
      if (FFailed) return none;
      const String& replacement = EvalString(op.Third);
      if (FFailed) return none;
      const uint64_t pauses = GPausesOnThisThread;
      ReplaceOccurrencesInto(FStrings[op.Index], text, pattern, replacement, {}, 0);
      // A pause while a long text was replaced let other threads at the variables: the tree runs the step.
      if (pauses != GPausesOnThisThread) {
        Fail();
        return none;
      }
      return FStrings[op.Index];
    }
    case TOpKind::okCharacter: {
      // The codes the function takes: from 0 to the last of one unit; it raises for any other.
      const int64_t code = Integer(op.Left);
      if (FFailed || code < 0 || code > 0xFFFF) {
        Fail();
        return none;
      }
      FStrings[op.Index].assign(1, static_cast<char16_t>(code));
      return FStrings[op.Index];
    }
    default: Fail(); return none;
  }
}

int32_t TCompiledLoopBody::CompileVectorEntryAssignment(TQBExprNode* ANode, const TScope& AScope, int32_t& AHeight) {
  TQBExprNode* target = ANode->GetExprChild(0)->GetExprChild(0);
  if (IsRowEntry(target)) return CompileRowEntry(target, ANode->GetExprChild(1)->GetExprChild(0), AScope, AHeight);
  TOp op;
  int32_t valueHeight = 0, indexHeight = 0;
  TQBExprNode* value = ANode->GetExprChild(1)->GetExprChild(0);
  // A text literal or a name holding a text, for a list's element (i138v5).
  if (IsStringLiteral(value) || NodeCast<TQBSymbolExprNode>(value)) op.Left = StringOperand(value, AScope);
  if (op.Left < 0) op.Left = CompileNode(value, AScope, valueHeight);
  if (op.Left >= 0 && Type(op.Left) == TType::tyString)
    return CompileListTextStore(target, op.Left, valueHeight, AScope, AHeight);
  // A real vector takes integers and reals as reals; anything else changes it or fails. A number of either type
  // (a sum of elements of a list holding both) goes to a list only.
  const bool truth = op.Left >= 0 && Type(op.Left) == TType::tyBoolean;
  const bool mixed = op.Left >= 0 && Type(op.Left) == TType::tyComplex;
  if (op.Left < 0 || (!IsNumberType(Type(op.Left)) && !truth && !mixed)) return -1;
  auto* name = static_cast<TQBSymbolExprNode*>(target->GetExprChild(0));
  int32_t slot = truth || mixed ? -1 : ContainerSlot(name, AScope, true, TType::tyVector);
  // A list takes any value in place of its element, a number of either type or a truth here.
  const bool list = slot < 0;
  if (list) slot = ContainerSlot(name, AScope, true, TType::tyList);
  if (slot < 0 || (list && !FLists[FSlots[slot].Index]->OwnsObjects())) return -1;
  const size_t opsBefore = FOps.size();
  op.Right = CompileNode(target->GetExprChild(1), AScope, indexHeight);
  if (op.Right < 0 || Type(op.Right) != TType::tyInteger || AssignsSince(opsBefore)) return -1;
  op.Kind = list ? TOpKind::okListEntryAssign : TOpKind::okVectorEntryAssign;
  op.Type = Type(op.Left);
  op.Slot = slot;
  op.Index = FSlots[slot].Index;
  if (list && !mixed) op.Update = UpdatesInPlace(op.Left, op);
  if (list) FWrittenLists.push_back(op.Index);
  AHeight = 2 + std::max(1 + indexHeight, valueHeight);
  return AddOp(op);
}

bool TCompiledLoopBody::NeverFails(int32_t AOp) const {
  const TOp& op = FOps[AOp];
  const int32_t* operands = FOperands.data() + op.First;
  switch (op.Kind) {
    case TOpKind::okRead:
    case TOpKind::okConstant:
    case TOpKind::okBreak:
    case TOpKind::okContinue: return true;
    case TOpKind::okNot:
    case TOpKind::okParity: return NeverFails(op.Left);
    case TOpKind::okIf: return NeverFails(op.Left) && NeverFails(op.Right) && (op.Third < 0 || NeverFails(op.Third));
    case TOpKind::okSequence:
    case TOpKind::okAnd:
    case TOpKind::okOr:
    case TOpKind::okEqual:
    case TOpKind::okNotEqual:
    case TOpKind::okLess:
    case TOpKind::okLessOrEqual:
    case TOpKind::okGreater:
    case TOpKind::okGreaterOrEqual:
      return std::all_of(operands, operands + op.Count, [this](int32_t AOperand) { return NeverFails(AOperand); });
    default: return false;
  }
}

bool TCompiledLoopBody::SameValue(int32_t A, int32_t B) const {
  if (A == B) return true;
  if (A < 0 || B < 0) return false;
  const TOp& a = FOps[A];
  const TOp& b = FOps[B];
  if (a.Kind != b.Kind || a.Type != b.Type) return false;
  switch (a.Kind) {
    case TOpKind::okRead: return a.Index == b.Index;
    case TOpKind::okConstant:
      return a.Type == TType::tyReal ? std::memcmp(&a.Real, &b.Real, 10) == 0 : a.Integer == b.Integer;
    case TOpKind::okSum:
    case TOpKind::okDifference:
    case TOpKind::okProduct:
    case TOpKind::okIntegerOfIntegers:
      return a.Routine == b.Routine && SameValue(a.Left, b.Left) && SameValue(a.Right, b.Right);
    default: return false;
  }
}

bool TCompiledLoopBody::UpdatesInPlace(int32_t AValue, const TOp& ATarget) const {
  const TOp& sum = FOps[AValue];
  if (sum.Kind != TOpKind::okSum && sum.Kind != TOpKind::okDifference) return false;
  const TOp& read = FOps[sum.Left];
  const bool member = ATarget.Kind == TOpKind::okElementMemberAssign;
  if (read.Kind != (member ? TOpKind::okElementMember : TOpKind::okListEntry) || read.Index != ATarget.Index ||
      !SameValue(read.Right, ATarget.Right))
    return false;
  // An addend that calls or stores could change the element between the tree's read and its assignment; one that
  // only reads (a particle's dt⋅Q[k].x) cannot, and any failure of it leaves the step to the tree as the read does.
  if (!ReadsOnly(sum.Right)) return false;
  return !member || *FMemberNames[static_cast<size_t>(read.First)].Name ==
                        *FMemberNames[static_cast<size_t>(ATarget.First)].Name;
}

bool TCompiledLoopBody::ReadsOnly(int32_t AOp) const {
  const TOp& op = FOps[AOp];
  switch (op.Kind) {
    case TOpKind::okRead:
    case TOpKind::okConstant: return true;
    case TOpKind::okSum:
    case TOpKind::okDifference:
    case TOpKind::okProduct:
    case TOpKind::okQuotient: return ReadsOnly(op.Left) && ReadsOnly(op.Right);
    case TOpKind::okNegation: return ReadsOnly(op.Left);
    case TOpKind::okElementMember:
    case TOpKind::okListEntry:
    case TOpKind::okVectorEntry: return op.Right >= 0 && ReadsOnly(op.Right);
    default: return false;
  }
}

int32_t TCompiledLoopBody::CompileLoop(TQBExprNode* ANode, const TScope& AScope, int32_t& AHeight) {
  const TCompilableClasses& classes = Classes();
  const TTreeNodeClass c = ANode->NodeClassType();
  TOp op;
  op.Type = TType::tyVoid;
  int32_t h1 = 0, h2 = 0, h3 = 0;
  const size_t opsBefore = FOps.size();
  // The loop's variable (child AVariable) is a slot of its own that its nodes in the body (child ABody) read, as the
  // tree binds them; then the body is compiled.
  auto bindBody = [&](int32_t AVariable, int32_t ABody, TType AType, const TQuorbexObject* AFirst = nullptr) {
    const auto* variable = static_cast<const TQBSymbolExprNode*>(ANode->GetExprChild(AVariable));
    TQBExprNodeList nodes;
    FindSymbolNodes(ANode->GetExprChild(ABody), variable->Symbol, nodes);
    op.Slot = NewSlot(AType, nullptr);
    op.Index = FSlots[op.Slot].Index;
    // A structure's slot holds the address of the one bound, the first element's while compiling.
    if (AType == TType::tyStructure) FIntegers[op.Index] = reinterpret_cast<intptr_t>(AFirst);
    // A list's slot reads the first element's list while compiling (i138t2).
    if (AType == TType::tyList) FLists[op.Index] = static_cast<const TQuorbexArray*>(AFirst);
    TScope inner = AScope;
    for (const TQBExprNode* node : nodes) inner.Parameters.emplace_back(node, op.Slot);
    BindLoopSlot(inner, op.Slot);
    op.Third = CompileNode(ANode->GetExprChild(ABody), inner, h3);
    if (op.Third < 0) return false;
    op.Integer = static_cast<int64_t>(FunctionNodes(ANode->GetExprChild(ABody))) + 1;
    return true;
  };
  if (c == classes.For) {
    op.Kind = TOpKind::okFor;
    op.Left = CompileNode(ANode->GetExprChild(1), AScope, h1);
    if (op.Left < 0 || Type(op.Left) != TType::tyInteger) return -1;
    op.Right = CompileNode(ANode->GetExprChild(2), AScope, h2);
    if (op.Right < 0 || Type(op.Right) != TType::tyInteger) return -1;
    if (!bindBody(0, 3, TType::tyInteger)) return -1;
  } else if (c == classes.ForEach) {
    op.Kind = TOpKind::okForEach;
    if (!NodeCast<TQBSymbolExprNode>(ANode->GetExprChild(0))) return CompileForEachOfValue(ANode, AScope, AHeight);
    // A vector's entries are reals; a list's elements are typed as its first, a step meeting another kind of
    // element being the tree's.
    auto* name = static_cast<TQBSymbolExprNode*>(ANode->GetExprChild(0));
    TType element = TType::tyReal;
    int32_t container = ContainerSlot(name, AScope, false, TType::tyVector);
    op.Count = 1;
    if (container < 0) {
      container = ContainerSlot(name, AScope, false, TType::tyList);
      if (container < 0) return -1;
      const TQuorbexArray& list = *FLists[FSlots[container].Index];
      TLoopNumber first;
      if (list.Elements().empty()) return -1;
      const TQuorbexObject* structure = QBOCast<TQuorbexStructure>(list.Elements()[0].get());
      if (structure)
        element = TType::tyStructure;
      else if (AsLoopNumber(list.Elements()[0].get(), first))
        element = first.IsReal ? TType::tyReal : TType::tyInteger;
      else if (const TType kind = ElementSlotType(list.Elements()[0].get(), AScope); kind != TType::tyVoid)
        element = kind;
      else
        return -1;
      op.Count = 0;
      op.First = FSlots[container].Index;
      const size_t writtenBefore = FWrittenLists.size(), appendedBefore = FAppendedLists.size();
      const size_t bodyOps = FOps.size();
      if (!bindBody(1, 2, element, element == TType::tyList ? list.Elements()[0].get() : structure)) return -1;
      if ((element == TType::tyString || element == TType::tyList) && ChangesLists(bodyOps)) return -1;
      // The tree binds a copy of each structure: a body writing the list's elements would read them changed.
      if (structure &&
          (std::find(FWrittenLists.begin() + static_cast<std::ptrdiff_t>(writtenBefore), FWrittenLists.end(),
                     op.First) != FWrittenLists.end() ||
           std::find(FAppendedLists.begin() + static_cast<std::ptrdiff_t>(appendedBefore), FAppendedLists.end(),
                     op.First) != FAppendedLists.end()))
        return -1;
    }
    op.First = FSlots[container].Index;
    if (op.Count == 1 && !bindBody(1, 2, element)) return -1;
  } else if (c == classes.Repeat) {
    // A while loop on a constant truth: only a break ends it.
    op.Kind = TOpKind::okWhile;
    TOp always;
    always.Type = TType::tyBoolean;
    always.Integer = 1;
    op.Left = AddOp(always);
    op.Third = CompileNode(ANode->GetExprChild(0), AScope, h3);
    if (op.Third < 0) return -1;
    op.Integer = static_cast<int64_t>(FunctionNodes(ANode->GetExprChild(0)));
  } else {
    const bool conditionFirst = c == classes.While;
    op.Kind = conditionFirst ? TOpKind::okWhile : TOpKind::okUntil;
    TQBExprNode* condition = ANode->GetExprChild(conditionFirst ? 0 : 1);
    TQBExprNode* body = ANode->GetExprChild(conditionFirst ? 1 : 0);
    // The tree takes any value as the condition's truth; only a boolean compiles.
    op.Left = CompileNode(condition, AScope, h1);
    if (op.Left < 0 || Type(WantBoolean(op.Left)) != TType::tyBoolean) return -1;
    op.Third = CompileNode(body, AScope, h3);
    if (op.Third < 0) return -1;
    op.Integer = static_cast<int64_t>(FunctionNodes(condition) + FunctionNodes(body));
  }
  // The body may run no step: what it stores is stored only by some runs.
  if (AssignsSince(opsBefore)) FBranches = true;
  AHeight = 1 + std::max({h1, h2, h3});
  return AddOp(op);
}

void TCompiledLoopBody::BindLoopSlot(TScope& AScope, int32_t ASlot) {
  if (AScope.Frames.empty()) return;
  if (FSlots[ASlot].Type == TType::tyStructure) {
    AScope.LoopInFrame = true;
    return;
  }
  for (const int32_t f : AScope.Frames) FFrames[f].Locals.push_back(ASlot);
}

int32_t TCompiledLoopBody::CompileIndexedFold(TQBExprNode* ANode, const TScope& AScope, int32_t& AHeight) {
  const auto* index = NodeCast<TQBSymbolExprNode>(ANode->GetExprChild(1));
  if (ANode->ChildCount() != 4 || !index) return -1;
  TOp op;
  op.Kind = TOpKind::okIndexedFold;
  op.Count = ANode->NodeClassType() == Classes().ProductOf ? 1 : 0;
  int32_t h1 = 0, h2 = 0, h3 = 0;
  const size_t opsBefore = FOps.size();
  // The range first, as the tree takes it; bounds of other types are the tree's to convert or refuse.
  op.Left = CompileNode(ANode->GetExprChild(2), AScope, h1);
  if (op.Left < 0 || Type(op.Left) != TType::tyInteger) return -1;
  op.Right = CompileNode(ANode->GetExprChild(3), AScope, h2);
  if (op.Right < 0 || Type(op.Right) != TType::tyInteger) return -1;
  // The index is a slot of its own that its nodes in the term read, as the tree binds them; it is never stored.
  TQBExprNodeList nodes;
  FindSymbolNodes(ANode->GetExprChild(0), index->Symbol, nodes);
  op.Slot = NewSlot(TType::tyInteger, nullptr);
  op.Index = FSlots[op.Slot].Index;
  TScope inner = AScope;
  for (const TQBExprNode* node : nodes) inner.Parameters.emplace_back(node, op.Slot);
  BindLoopSlot(inner, op.Slot);
  op.Third = CompileNode(ANode->GetExprChild(0), inner, h3);
  if (op.Third < 0) return -1;
  // Integer terms fold exactly, real ones as reals; anything else goes to the list's aggregate there.
  if (Type(op.Third) != TType::tyInteger && Type(op.Third) != TType::tyReal) return -1;
  op.Type = Type(op.Third);
  op.Integer = static_cast<int64_t>(FunctionNodes(ANode->GetExprChild(0)));
  // The range may be empty: what the term stores is stored only by some runs.
  if (AssignsSince(opsBefore)) FBranches = true;
  AHeight = 1 + std::max({h1, h2, h3});
  return AddOp(op);
}

int32_t TCompiledLoopBody::CompileContainerFold(TQBExprNode* ANode, const TScope& AScope, int32_t& AHeight) {
  auto* name = NodeCast<TQBSymbolExprNode>(ANode->GetExprChild(0));
  if (!name) return CompileValueFold(ANode, AScope, AHeight);
  const TCompilableClasses& classes = Classes();
  const TTreeNodeClass c = ANode->NodeClassType();
  TOp op;
  op.Kind = TOpKind::okContainerFold;
  op.Integer = c == classes.SumOf ? 0 : c == classes.ProductOf ? 1 : c == classes.MaxOf ? 2 : 3;
  int32_t slot = ContainerSlot(name, AScope, false, TType::tyVector);
  if (slot >= 0) {
    op.Count = 1;
    op.Type = TType::tyReal;
  } else {
    // A list's numbers are typed as its first; a list of other numbers at a step is the tree's.
    slot = ContainerSlot(name, AScope, false, TType::tyList);
    if (slot < 0) return -1;
    const std::span<const TQBObjectPtr> elements = FLists[FSlots[slot].Index]->Elements();
    TLoopNumber first;
    if (elements.empty() || !AsLoopNumber(elements[0].get(), first)) return -1;
    op.Type = first.IsReal ? TType::tyReal : TType::tyInteger;
  }
  op.Slot = slot;
  op.Index = FSlots[slot].Index;
  AHeight = 1;
  return AddOp(op);
}

// sum, product, max and min of a value an operand makes (i138s3).
int32_t TCompiledLoopBody::CompileValueFold(TQBExprNode* ANode, const TScope& AScope, int32_t& AHeight) {
  // The list a generic call gives (of digits, of divisors), folded as the list's aggregate folds it: integers
  // exact; any other value is the tree's.
  const TCompilableClasses& classes = Classes();
  const TTreeNodeClass c = ANode->NodeClassType();
  TOp op;
  op.Kind = TOpKind::okValueFold;
  op.Type = TType::tyInteger;
  op.Integer = c == classes.SumOf ? 0 : c == classes.ProductOf ? 1 : c == classes.MaxOf ? 2 : 3;
  int32_t h = 0;
  if (TQBExprNode* digits = ANode->GetExprChild(0);
      digits->NodeClassType() == classes.Digits && digits->ChildCount() == 1) {
    // The decimal digits of an integer folded as they come (Count 1, Left the integer), not made into a list.
    op.Left = CompileNode(digits->GetExprChild(0), AScope, h);
    if (op.Left < 0 || Type(WantNumber(op.Left)) != TType::tyInteger) return -1;
    op.Count = 1;
    AHeight = 2 + h;
    return AddOp(op);
  }
  const int32_t operand = CompileNode(ANode->GetExprChild(0), AScope, h);
  if (operand < 0) return -1;
  TOp& call = FOps[operand];
  if (call.Kind != TOpKind::okBuiltin || call.Measured) return -1;
  // A call not run yet hands over whatever value it gives; one known to give a number or a text is the tree's.
  if (call.Type != TType::tyValue && !call.Guessed) return -1;
  GuessValue(operand);
  op.Left = operand;
  op.Aggregate = ANode;
  AHeight = 1 + h;
  return AddOp(op);
}

int32_t TCompiledLoopBody::CompileValueAggregate(TQBExprNode* ANode, const TScope& AScope, int32_t& AHeight) {
  const TCompilableClasses& classes = Classes();
  const TTreeNodeClass c = ANode->NodeClassType();
  TOp op;
  op.Kind = TOpKind::okValueAggregate;
  op.Integer = c == classes.SumOf           ? 0
               : c == classes.ProductOf     ? 1
               : c == classes.MaxOf         ? 2
               : c == classes.MinOf         ? 3
               : c == classes.ArithmeticMean ? 4
               : c == classes.GeometricMean ? 5
                                            : 6;
  int32_t h = 0;
  TQBExprNode* operand = ANode->GetExprChild(0);
  op.Left = ValueOperand(operand, AScope);
  if (op.Left < 0) {
    op.Left = CompileNode(operand, AScope, h);
    if (op.Left < 0) return -1;
    op.Left = WantValue(op.Left);
  }
  if (Type(op.Left) != TType::tyValue) return -1;
  // Typed by the number the aggregate gave before, a real until then.
  op.Type = TType::tyReal;
  for (const auto& [known, type] : FCallTypes)
    if (known == ANode) op.Type = type;
  if (op.Type != TType::tyReal && op.Type != TType::tyInteger) return -1;
  op.Aggregate = ANode;
  AHeight = 1 + h;
  return AddOp(op);
}

bool TCompiledLoopBody::ValueAggregate(const TOp& AOp, TLoopNumber& AValue) {
  const TQuorbexObject* value = EvalValue(AOp.Left);
  if (FFailed || !value) return false;
  const uint64_t pauses = GPausesOnThisThread;
  TQBObjectPtr result;
  switch (AOp.Integer) {
    case 0: result = value->N_sum(); break;
    case 1: result = value->N_product(); break;
    case 2: result = value->N_max(); break;
    case 3: result = value->N_min(); break;
    case 4: result = value->N_ArithmeticMean(); break;
    case 5: result = value->N_GeometricMean(); break;
    default: result = value->N_HarmonicMean();
  }
  // A fault fails the node on the tree, a pause lets other threads at the variables the slots hold, and a number
  // of another kind than the slots' (a rational, a complex number, one not finite) is the tree's to keep.
  if ((FWorkerMode && FpFaultPending()) || pauses != GPausesOnThisThread || !LoopNumberOf(result.get(), AValue))
    return false;
  // A number of the other type is kept for the next compiling, which types the op by it.
  if (const TType type = AValue.IsReal ? TType::tyReal : TType::tyInteger; type != AOp.Type) {
    auto known = std::find_if(FCallTypes.begin(), FCallTypes.end(),
                              [&](const auto& K) { return K.first == AOp.Aggregate; });
    if (known == FCallTypes.end()) known = FCallTypes.insert(FCallTypes.end(), {AOp.Aggregate, type});
    known->second = type;
    return false;
  }
  return true;
}

int32_t TCompiledLoopBody::CompileCounter(TQBExprNode* ANode, const TScope& AScope, int32_t& AHeight) {
  if (TQBExprNode* entry = ANode->GetExprChild(0); IsRowEntry(entry) || IsElementMember(entry)) {
    // M[i][j] or P[k].x, counted where it is; one that is no integer is the tree's.
    const bool row = IsRowEntry(entry);
    TQBExprNode* outer = entry->GetExprChild(0);
    TOp op;
    op.Kind = row ? TOpKind::okRowInc : TOpKind::okElementMemberInc;
    op.Type = TType::tyInteger;
    op.Integer = ANode->NodeClassType() == Classes().Dec ? -1 : 1;
    const int32_t slot =
        ContainerSlot(static_cast<TQBSymbolExprNode*>(outer->GetExprChild(0)), AScope, true, TType::tyList);
    if (slot < 0) return -1;
    int32_t h1 = 0, h2 = 0, h3 = 0;
    // The tree finds the place again after the step: a step or index that stores would move it.
    const size_t opsBefore = FOps.size();
    op.Right = CompileNode(row ? entry->GetExprChild(1) : outer->GetExprChild(1), AScope, h1);
    if (op.Right < 0 || Type(op.Right) != TType::tyInteger) return -1;
    if (row) {
      op.Third = CompileNode(outer->GetExprChild(1), AScope, h3);
      if (op.Third < 0 || Type(op.Third) != TType::tyInteger) return -1;
    }
    if (ANode->ChildCount() == 2) {
      op.Left = CompileNode(ANode->GetExprChild(1), AScope, h2);
      if (op.Left < 0 || Type(op.Left) != TType::tyInteger) return -1;
    }
    if (AssignsSince(opsBefore)) return -1;
    if (!row) {
      op.First = static_cast<int32_t>(FMemberNames.size());
      FMemberNames.push_back({&static_cast<const TQBSymbolExprNode*>(entry->GetExprChild(1))->Symbol});
    }
    op.Slot = slot;
    op.Index = FSlots[slot].Index;
    FWrittenLists.push_back(op.Index);
    AHeight = 3 + std::max({h1, h2, h3});
    return AddOp(op);
  }
  if (TQBExprNode* entry = ANode->GetExprChild(0); entry->NodeClassType() == Classes().Subscript) {
    // An element of a list in a variable, counted in place; one that is no integer is the tree's.
    TOp op;
    op.Kind = TOpKind::okListInc;
    op.Type = TType::tyInteger;
    op.Integer = ANode->NodeClassType() == Classes().Dec ? -1 : 1;
    const int32_t slot = ContainerSlot(static_cast<TQBSymbolExprNode*>(entry->GetExprChild(0)), AScope, true,
                                       TType::tyList);
    if (slot < 0 || !FLists[FSlots[slot].Index]->OwnsObjects()) return -1;
    int32_t h1 = 0, h2 = 0;
    // The tree finds the element again after the step: a step or index that stores would move it.
    const size_t opsBefore = FOps.size();
    op.Right = CompileNode(entry->GetExprChild(1), AScope, h1);
    if (op.Right < 0 || Type(op.Right) != TType::tyInteger) return -1;
    if (ANode->ChildCount() == 2) {
      op.Left = CompileNode(ANode->GetExprChild(1), AScope, h2);
      if (op.Left < 0 || Type(op.Left) != TType::tyInteger) return -1;
    }
    if (AssignsSince(opsBefore)) return -1;
    op.Slot = slot;
    op.Index = FSlots[slot].Index;
    FWrittenLists.push_back(op.Index);
    AHeight = 2 + std::max(h1, h2);
    return AddOp(op);
  }
  // A structure's member counts in its slot as a variable does.
  const bool member = IsMemberAccess(ANode->GetExprChild(0));
  auto* target = member ? nullptr : static_cast<TQBSymbolExprNode*>(ANode->GetExprChild(0));
  if (target && BoundInScope(target, AScope.Parameters, AScope.LoopNodes)) return -1;
  TQuorbexVariable* variable = nullptr;
  if (target &&
      (!Lookup(AScope, target->Symbol, variable) || variable->IsProtected()))
    return -1;
  TOp op;
  op.Kind = TOpKind::okInc;
  op.Type = TType::tyInteger;
  op.Integer = ANode->NodeClassType() == Classes().Dec ? -1 : 1;
  int32_t h = 0;
  if (ANode->ChildCount() == 2) {
    op.Left = CompileNode(ANode->GetExprChild(1), AScope, h);
    if (op.Left < 0 || Type(op.Left) != TType::tyInteger) return -1;
  }
  const int32_t slot = member ? MemberSlot(ANode->GetExprChild(0), AScope, true) : VariableSlot(variable);
  // A real counts on as a real, which is left to the tree.
  if (slot < 0 || FSlots[slot].Type != TType::tyInteger) return -1;
  FSlots[slot].Assigned = true;
  // A coded integer counted on keeps its format, as the tree's inc keeps it.
  if (FSlots[slot].Coded) op.Type = TType::tyCode;
  op.Slot = slot;
  op.Index = FSlots[slot].Index;
  AHeight = 1 + h;
  return AddOp(op);
}

int32_t TCompiledLoopBody::CompileListAppend(TQBExprNode* ANode, const TScope& AScope, int32_t& AHeight) {
  TOp op;
  op.Kind = TOpKind::okListAppend;
  op.Type = TType::tyVoid;
  int32_t h = 0;
  // The tree finds the list before it evaluates the value; only the value can fail here, and then nothing is
  // appended on either side.
  // The element is a number, a text, or a value a call made for it alone.
  op.Left = StringOperand(ANode->GetExprChild(1), AScope);
  if (op.Left < 0) op.Left = CompileNode(ANode->GetExprChild(1), AScope, h);
  if (op.Left < 0 || (!IsNumberType(Type(op.Left)) && Type(op.Left) != TType::tyString && !IsOwnValue(op.Left)))
    return -1;
  const int32_t slot = ContainerSlot(static_cast<TQBSymbolExprNode*>(ANode->GetExprChild(0)), AScope, true,
                                     TType::tyList);
  if (slot < 0) return -1;
  ++FSlots[slot].KeptWrites;
  op.Slot = slot;
  op.Index = FSlots[slot].Index;
  FAppendedLists.push_back(op.Index);
  AHeight = 1 + h;
  return AddOp(op);
}

int32_t TCompiledLoopBody::CompileSwap(TQBExprNode* ANode, const TScope& AScope, int32_t& AHeight) {
  TOp op;
  op.Kind = TOpKind::okSwap;
  op.Type = TType::tyVoid;
  // The tree finds the container before it evaluates the indices, which must store nothing.
  const size_t opsBefore = FOps.size();
  int32_t h1 = 0, h2 = 0;
  op.Left = CompileNode(ANode->GetExprChild(1), AScope, h1);
  if (op.Left < 0 || Type(op.Left) != TType::tyInteger) return -1;
  op.Right = CompileNode(ANode->GetExprChild(2), AScope, h2);
  if (op.Right < 0 || Type(op.Right) != TType::tyInteger || AssignsSince(opsBefore)) return -1;
  auto* name = static_cast<TQBSymbolExprNode*>(ANode->GetExprChild(0));
  int32_t slot = ContainerSlot(name, AScope, true, TType::tyVector);
  op.Count = 1;
  if (slot < 0) {
    slot = ContainerSlot(name, AScope, true, TType::tyList);
    if (slot < 0) return -1;
    op.Count = 0;
    FWrittenLists.push_back(FSlots[slot].Index);
  }
  op.Slot = slot;
  op.Index = FSlots[slot].Index;
  AHeight = 1 + std::max(h1, h2);
  return AddOp(op);
}

int32_t TCompiledLoopBody::CompileListEdit(TQBExprNode* ANode, const TScope& AScope, int32_t& AHeight) {
  TOp op;
  const bool insert = ANode->NodeClassType() == Classes().VarInsert;
  op.Kind = insert ? TOpKind::okListInsert : TOpKind::okListRemove;
  op.Type = TType::tyVoid;
  // The tree finds the list before it evaluates the index and the element, which must store nothing.
  const size_t opsBefore = FOps.size();
  int32_t h = 0, h2 = 0;
  op.Left = CompileNode(ANode->GetExprChild(1), AScope, h);
  if (op.Left < 0 || Type(op.Left) != TType::tyInteger) return -1;
  if (insert) {
    op.Right = CompileNode(ANode->GetExprChild(2), AScope, h2);
    if (op.Right < 0 || !IsNumberType(Type(op.Right))) return -1;
    h = std::max(h, h2);
  }
  if (AssignsSince(opsBefore)) return -1;
  const int32_t slot = ContainerSlot(static_cast<TQBSymbolExprNode*>(ANode->GetExprChild(0)), AScope, true,
                                     TType::tyList);
  if (slot < 0) return -1;
  // Changed in place: never a list moved there (its source owed its first elements) nor one moved away.
  FWrittenLists.push_back(FSlots[slot].Index);
  op.Slot = slot;
  op.Index = FSlots[slot].Index;
  AHeight = 1 + h;
  return AddOp(op);
}

bool TCompiledLoopBody::HoldsTexts(const TQBExprNode* AList, const TScope& AScope) const {
  for (int32_t i = 0; i < AList->ChildCount(); ++i) {
    const TQBExprNode* element = AList->GetExprChild(i);
    if (IsStringLiteral(element) || IsLoopText(element, AScope)) return true;
    const auto* name = NodeCast<TQBSymbolExprNode>(element);
    TQuorbexVariable* variable = nullptr;
    if (name && !name->Preloaded && !BoundInScope(name, AScope.Parameters, AScope.LoopNodes) &&
        AScope.Stack->TryGetVariable(name->Symbol, variable) && variable && IsPlainString(variable->ObjRef()))
      return true;
  }
  return false;
}

int32_t TCompiledLoopBody::CompileListAssignment(TQBSymbolExprNode* ATarget, TQBExprNode* AValue,
                                                 const TScope& AScope, int32_t& AHeight) {
  const TCompilableClasses& classes = Classes();
  const TTreeNodeClass c = AValue->NodeClassType();
  TOp op;
  op.Kind = TOpKind::okListAssign;
  op.Type = TType::tyVoid;
  int32_t h = 0;
  const size_t opsBefore = FOps.size();
  // The source list is read before the number that goes behind it, which must change nothing the list shows.
  const auto number = [&](TQBExprNode* ANode) {
    const int32_t value = CompileNode(ANode, AScope, h);
    return value >= 0 && (IsNumberType(Type(value)) || Type(value) == TType::tyBoolean) && !AssignsSince(opsBefore)
               ? value
               : -1;
  };
  // Third is the source's slot, until FindMoves tells whether its list may move.
  if (const int32_t edited = CompileEditAppended(ATarget, AValue, AScope, AHeight); edited != -1) {
    return edited < 0 ? -1 : edited;
  } else if (auto* source = NodeCast<TQBSymbolExprNode>(AValue)) {
    if (source->Symbol == ATarget->Symbol) return -1;
    op.Third = ContainerSlot(source, AScope, false, TType::tyList);
    if (op.Third < 0) return -1;
    ++FSlots[op.Third].AssignUses;
    op.Right = FSlots[op.Third].Index;
  } else if (c == classes.Append && AValue->ChildCount() == 2 && NodeCast<TQBSymbolExprNode>(AValue->GetExprChild(0))) {
    auto* source = NodeCast<TQBSymbolExprNode>(AValue->GetExprChild(0));
    if (source->Symbol == ATarget->Symbol && !BoundInScope(source, AScope.Parameters, AScope.LoopNodes)) {
      op.Kind = TOpKind::okListAssignAppend;
    } else {
      op.Third = ContainerSlot(source, AScope, false, TType::tyList);
      if (op.Third < 0) return -1;
      ++FSlots[op.Third].AssignUses;
      op.Right = FSlots[op.Third].Index;
    }
    // The appended element is a number or a text (a list of texts built by append, say).
    op.Left = StringOperand(AValue->GetExprChild(1), AScope);
    if (op.Left < 0) op.Left = CompileNode(AValue->GetExprChild(1), AScope, h);
    if (op.Left >= 0) op.Left = WantList(op.Left);
    if (op.Left < 0 || (!IsNumberType(Type(op.Left)) && Type(op.Left) != TType::tyString && !IsOwnValue(op.Left)) ||
        AssignsSince(opsBefore))
      return -1;
    ++h;
  } else if (const auto* own = c == classes.Catenate && AValue->ChildCount() >= 2 &&
                                       static_cast<size_t>(AValue->ChildCount()) <= MaxCallArguments
                                   ? NodeCast<TQBSymbolExprNode>(AValue->GetExprChild(0))
                                   : nullptr;
             own && own->Symbol == ATarget->Symbol && !BoundInScope(own, AScope.Parameters, AScope.LoopNodes)) {
    // L ≔ catenate(L, M, …): the tree copies L's whole list at each step; the others' elements go behind L's in
    // place. A list that is L itself is read while it grows: the tree's.
    std::array<int32_t, MaxCallArguments> lists;
    for (int32_t i = 1; i < AValue->ChildCount(); ++i) {
      TQBExprNode* child = AValue->GetExprChild(i);
      if (const auto* name = NodeCast<TQBSymbolExprNode>(child); name && name->Symbol == ATarget->Symbol) return -1;
      int32_t list = ValueOperand(child, AScope);
      if (list < 0) list = CompileNode(child, AScope, h);
      if (list >= 0) list = WantList(list);
      if (list < 0 || Type(list) != TType::tyValue || AssignsSince(opsBefore)) return -1;
      lists[i - 1] = list;
    }
    op.Kind = TOpKind::okListAssignCatenate;
    op.First = static_cast<int32_t>(FOperands.size());
    op.Count = AValue->ChildCount() - 1;
    FOperands.insert(FOperands.end(), lists.begin(), lists.begin() + op.Count);
    ++h;
  } else if ((c == classes.Remove && AValue->ChildCount() == 2) || (c == classes.Insert && AValue->ChildCount() == 3) ||
             (c == classes.Rest && AValue->ChildCount() == 1) ||
             (c == classes.Truncate && AValue->ChildCount() == 2)) {
    auto* source = NodeCast<TQBSymbolExprNode>(AValue->GetExprChild(0));
    if (!source) return -1;
    op.Kind = c == classes.Insert     ? TOpKind::okListAssignInsert
              : c == classes.Truncate ? TOpKind::okListAssignTruncate
                                      : TOpKind::okListAssignRemove;
    op.First = -1;
    if (source->Symbol != ATarget->Symbol || BoundInScope(source, AScope.Parameters, AScope.LoopNodes)) {
      const int32_t from = ContainerSlot(source, AScope, false, TType::tyList);
      if (from < 0) return -1;
      // Read only through its copy, as the other list assignments read a source.
      ++FSlots[from].AssignUses;
      op.First = FSlots[from].Index;
    }
    if (c != classes.Rest) {
      const int32_t height = h;
      op.Left = number(AValue->GetExprChild(1));
      if (op.Left < 0 || Type(op.Left) != TType::tyInteger) return -1;
      if (c == classes.Insert) {
        const int32_t indexHeight = h;
        op.Right = number(AValue->GetExprChild(2));
        if (op.Right < 0 || !IsNumberType(Type(op.Right))) return -1;
        h = std::max(h, indexHeight);
      }
      h = std::max(h, height);
    }
    ++h;
  } else if (IsComputedList(AValue)) {
    // compute(e, k, a, b): a and b first, as the tree evaluates them, then e for each k, its nodes named k
    // reading a slot of their own, as the tree binds them.
    int32_t h1 = 0, h2 = 0, h3 = 0;
    const int32_t first = CompileNode(AValue->GetExprChild(2), AScope, h1);
    const int32_t last = CompileNode(AValue->GetExprChild(3), AScope, h2);
    if (first < 0 || last < 0 || Type(first) != TType::tyInteger || Type(last) != TType::tyInteger) return -1;
    TQBExprNodeList nodes;
    FindSymbolNodes(AValue->GetExprChild(0), static_cast<const TQBSymbolExprNode*>(AValue->GetExprChild(1))->Symbol,
                    nodes);
    const int32_t counter = NewSlot(TType::tyInteger, nullptr);
    TScope inner = AScope;
    for (const TQBExprNode* node : nodes) inner.Parameters.emplace_back(node, counter);
    BindLoopSlot(inner, counter);
    const size_t elementOps = FOps.size();
    int32_t element = CompileNode(AValue->GetExprChild(0), inner, h3);
    // A list an element is: a literal list, or a user function's (i138t2).
    if (element >= 0) element = WantList(element);
    if (element < 0 || (!IsNumberType(Type(element)) && Type(element) != TType::tyBoolean && !IsOwnValue(element)))
      return -1;
    // An empty range evaluates e never: what e stores, only some runs store.
    if (AssignsSince(elementOps)) FBranches = true;
    op.Kind = TOpKind::okListCompute;
    op.First = static_cast<int32_t>(FOperands.size());
    FOperands.insert(FOperands.end(), {first, last, element});
    op.Integer = FSlots[counter].Index;
    op.Real = static_cast<long double>(FunctionNodes(AValue->GetExprChild(0)));
    h = 1 + std::max({h1, h2, h3});
  } else if (CallsGenerically(c) && (c != classes.ListOf || HoldsTexts(AValue, AScope)) &&
             NodeCast<TQBSimpleFunction>(AValue) && static_cast<size_t>(AValue->ChildCount()) <= MaxCallArguments) {
    // A built-in function that makes a list of its numbers, truths, texts and values (SequenceList(n), sort(M),
    // say); a literal list with texts among its elements.
    std::array<int32_t, MaxCallArguments> operands;
    int32_t height = 0;
    for (int32_t i = 0; i < AValue->ChildCount(); ++i) {
      int32_t hi = 0;
      operands[i] = StringOperand(AValue->GetExprChild(i), AScope);
      if (operands[i] < 0) operands[i] = ValueOperand(AValue->GetExprChild(i), AScope);
      if (operands[i] < 0) operands[i] = CompileNode(AValue->GetExprChild(i), AScope, hi);
      if (operands[i] < 0) return -1;
      const TType type = Type(operands[i]);
      if (!IsNumberType(type) && type != TType::tyBoolean && type != TType::tyString && type != TType::tyValue)
        return -1;
      height = std::max(height, hi);
    }
    op.Kind = TOpKind::okListBuiltin;
    op.Lent = LentOperands(*AValue);
    op.Node = static_cast<TQBSimpleFunction*>(AValue);
    op.Draws = DrawsRandomly(c);
    op.First = static_cast<int32_t>(FOperands.size());
    op.Count = AValue->ChildCount();
    FOperands.insert(FOperands.end(), operands.begin(), operands.begin() + op.Count);
    h = 1 + height;
  } else if (c == classes.ListOf) {
    std::vector<int32_t> elements;
    int32_t height = 0;
    for (int32_t i = 0; i < AValue->ChildCount(); ++i) {
      const int32_t element = number(AValue->GetExprChild(i));
      if (element < 0) return -1;
      elements.push_back(element);
      height = std::max(height, h);
    }
    h = height + 1;
    op.First = static_cast<int32_t>(FOperands.size());
    op.Count = static_cast<int32_t>(elements.size());
    FOperands.insert(FOperands.end(), elements.begin(), elements.end());
  } else if (const int32_t value = ListValueOp(AValue, AScope, h); value >= 0) {
    op.Kind = TOpKind::okListFromValue;
    op.Left = value;
    op.Integer = OwnedValue(value);
    ++h;
  } else {
    return -1;
  }
  const int32_t slot = ContainerSlot(ATarget, AScope, true, TType::tyList);
  if (slot < 0) return -1;
  ++FSlots[slot].AssignUses;
  // A list changed in place keeps no first elements that another list could be owed.
  if ((op.Kind != TOpKind::okListAssignRemove && op.Kind != TOpKind::okListAssignInsert &&
       op.Kind != TOpKind::okListAssignTruncate) ||
      op.First >= 0)
    ++FSlots[slot].KeptWrites;
  op.Slot = slot;
  op.Index = FSlots[slot].Index;
  if (op.Kind == TOpKind::okListAssignAppend || op.Kind == TOpKind::okListAssignCatenate)
    FAppendedLists.push_back(op.Index);
  FReplacedLists.push_back(op.Index);
  // The assignment and its list node each count as a level.
  AHeight = 2 + h;
  return AddOp(op);
}

int32_t TCompiledLoopBody::CompileRandomReal(TQBExprNode* ANode, const TScope& AScope, int32_t& AHeight) {
  TOp op;
  // RandomInt's bounds are 32-bit integers: any other number is the tree's to take or refuse.
  const bool integer = ANode->NodeClassType() == Classes().RandomInt;
  op.Kind = integer ? TOpKind::okRandomInt : TOpKind::okRandomReal;
  op.Type = integer ? TType::tyInteger : TType::tyReal;
  op.Count = ANode->ChildCount();
  const auto bound = [&](int32_t AOp) {
    return AOp >= 0 && (integer ? Type(AOp) == TType::tyInteger : IsNumberType(Type(AOp)));
  };
  int32_t h1 = 0, h2 = 0;
  if (op.Count >= 1) {
    op.Left = CompileNode(ANode->GetExprChild(0), AScope, h1);
    if (!bound(op.Left)) return -1;
  }
  if (op.Count == 2) {
    op.Right = CompileNode(ANode->GetExprChild(1), AScope, h2);
    if (!bound(op.Right)) return -1;
  }
  // A step undone draws its numbers again on the tree: the generator is stepped back over them (FRandomDraws).
  AHeight = 1 + std::max(h1, h2);
  return AddOp(op);
}

int32_t TCompiledLoopBody::CompileSetElement(TQBExprNode* ANode, const TScope& AScope, int32_t& AHeight) {
  if (ANode->ChildCount() != 2) return -1;
  auto* name = NodeCast<TQBSymbolExprNode>(ANode->GetExprChild(1));
  TQuorbexVariable* variable = nullptr;
  if (!name || name->Preloaded || BoundInScope(name, AScope.Parameters, AScope.LoopNodes) ||
      !Lookup(AScope, name->Symbol, variable))
    return -1;
  const TQuorbexObject* set = variable->ObjRef();
  if (!set || set->QBOClassType() != TQuorbexSet::StaticClass()) return -1;
  int32_t h = 0;
  const int32_t element = CompileNode(ANode->GetExprChild(0), AScope, h);
  // A real, a coded integer or a truth: the tree's comparisons by value.
  if (element < 0 || Type(element) != TType::tyInteger) return -1;
  AHeight = 1 + h;
  TOp op;
  op.Kind = TOpKind::okSetElement;
  op.Type = TType::tyBoolean;
  op.Left = element;
  op.Integer = ANode->NodeClassType() == Classes().NotElementOf ? 1 : 0;
  const auto known = std::find(FSetVariables.begin(), FSetVariables.end(), variable);
  op.Index = static_cast<int32_t>(known - FSetVariables.begin());
  if (known == FSetVariables.end()) FSetVariables.push_back(variable);
  return AddOp(op);
}

int32_t TCompiledLoopBody::CompileCharacterComparison(TQBExprNode* ANode, const TScope& AScope, int32_t& AHeight) {
  const bool subscriptFirst = ANode->GetExprChild(0)->NodeClassType() == Classes().Subscript &&
                              NodeCast<TQBLiteralExprNode>(ANode->GetExprChild(1));
  TQBExprNode* subscript = ANode->GetExprChild(subscriptFirst ? 0 : 1);
  const auto* literal = static_cast<const TQBLiteralExprNode*>(ANode->GetExprChild(subscriptFirst ? 1 : 0));
  auto* name = static_cast<TQBSymbolExprNode*>(subscript->GetExprChild(0));
  if (BoundInScope(name, AScope.Parameters, AScope.LoopNodes)) return -1;
  TQuorbexVariable* variable = nullptr;
  if (!Lookup(AScope, name->Symbol, variable)) return -1;
  const int32_t slot = StringSlot(variable);
  if (slot < 0) return -1;
  TOp op;
  int32_t h = 0;
  const size_t opsBefore = FOps.size();
  op.Right = CompileNode(subscript->GetExprChild(1), AScope, h);
  if (op.Right < 0 || Type(op.Right) != TType::tyInteger || AssignsSince(opsBefore)) return -1;
  const String& text = static_cast<const TQuorbexString*>(literal->Literal.get())->Value();
  op.Kind = ANode->NodeClassType() == Classes().Equal ? TOpKind::okCharEqual : TOpKind::okCharNotEqual;
  op.Type = TType::tyBoolean;
  op.Slot = slot;
  op.Index = FSlots[slot].Index;
  op.Integer = text.size() == 1 ? static_cast<int64_t>(text[0]) : -1;
  AHeight = 2 + h;
  return AddOp(op);
}

// --- Running ---

// The parameter values a recursive call replaces, given back when it returns; each in the array of its slot's
// type, left unset otherwise (a call is mostly this).
struct TCompiledLoopBody::TSavedFrame {
  int64_t Integers[MaxCallArguments];
  long double Reals[MaxCallArguments];
  int64_t LocalIntegers[MaxFrameLocals];
  long double LocalReals[MaxFrameLocals];
};

[[gnu::always_inline]] inline bool TCompiledLoopBody::EnterFrame(const TOp& ACall, TSavedFrame& ASaved) {
  // No recursion on a failed step's harmless values, nor deeper than the tree would go.
  if (FFailed || RequestWaiting()) return false;
  const TFrame& frame = FFrames[ACall.Slot];
  // The frame's deepest node lies its body's height below the call, which lies its own depth below the caller's
  // root.
  const int32_t levels = ACall.Integer > 0 ? static_cast<int32_t>(ACall.Integer) : frame.Height + 1;
  if (FLevels + levels + frame.Height > FLevelBudget) return false;
  FNodeCount += frame.Nodes;
  // The arguments first, in the caller's frame (the parameters' types are the arguments').
  const int32_t* operands = FOperands.data() + ACall.First;
  int64_t integers[MaxCallArguments];
  long double reals[MaxCallArguments];
  for (int32_t i = 0; i < ACall.Count; ++i) {
    switch (Type(operands[i])) {
      case TType::tyReal: reals[i] = Real(operands[i]); break;
      case TType::tyBoolean: integers[i] = Boolean(operands[i]) ? 1 : 0; break;
      case TType::tyList: break;
      default: integers[i] = Integer(operands[i]);
    }
  }
  if (FFailed) return false;
  FLevels += levels;
  for (int32_t i = 0; i < ACall.Count; ++i) {
    const TSlot& slot = FSlots[frame.Parameters[i]];
    if (slot.Type == TType::tyList) continue;
    if (slot.Type == TType::tyReal) {
      ASaved.Reals[i] = FReals[slot.Index];
      FReals[slot.Index] = reals[i];
    } else {
      ASaved.Integers[i] = FIntegers[slot.Index];
      FIntegers[slot.Index] = integers[i];
    }
  }
  for (size_t i = 0; i < frame.Locals.size(); ++i) {
    const TSlot& slot = FSlots[static_cast<size_t>(frame.Locals[i])];
    if (slot.Type == TType::tyReal)
      ASaved.LocalReals[i] = FReals[slot.Index];
    else
      ASaved.LocalIntegers[i] = FIntegers[slot.Index];
  }
  return true;
}

[[gnu::always_inline]] inline void TCompiledLoopBody::LeaveFrame(const TOp& ACall, const TSavedFrame& ASaved) {
  const TFrame& frame = FFrames[ACall.Slot];
  for (int32_t i = 0; i < ACall.Count; ++i) {
    const TSlot& slot = FSlots[frame.Parameters[i]];
    if (slot.Type == TType::tyList) continue;
    if (slot.Type == TType::tyReal)
      FReals[slot.Index] = ASaved.Reals[i];
    else
      FIntegers[slot.Index] = ASaved.Integers[i];
  }
  for (size_t i = 0; i < frame.Locals.size(); ++i) {
    const TSlot& slot = FSlots[static_cast<size_t>(frame.Locals[i])];
    if (slot.Type == TType::tyReal)
      FReals[slot.Index] = ASaved.LocalReals[i];
    else
      FIntegers[slot.Index] = ASaved.LocalIntegers[i];
  }
  FLevels -= ACall.Integer > 0 ? static_cast<int32_t>(ACall.Integer) : frame.Height + 1;
}
// The operations follow the integer and real value classes' routines case by case. Where those give another
// type of result or raise, the step is marked failed (its remaining operations still run, on harmless values,
// so that the values travel in registers) and the tree then does it itself.

[[gnu::always_inline]] inline int64_t TCompiledLoopBody::Integer(int32_t AOp) {
  const TOp& op = FOps[AOp];
  if (op.Kind == TOpKind::okRead) return FIntegers[op.Index];
  if (op.Kind == TOpKind::okConstant) return op.Integer;
  return op.IntegerRun(*this, op);
}

// A dot product's, a sort's step is mostly these: an element read with no routine of all kinds in between. A
// failed index reads a harmless element or none.
int64_t TCompiledLoopBody::IntegerElement(const TOp& AOp) {
  const TQuorbexArray* list = AOp.Kind == TOpKind::okListEntry ? FLists[AOp.Index] : Row(AOp);
  int64_t n;
  const TQuorbexObject* element = ElementIn(list, Index(AOp));
  return IntegerOf(element, n) ? n : ElementMissed(AOp, element);
}

long double TCompiledLoopBody::RealElement(const TOp& AOp) {
  long double x;
  if (AOp.Kind == TOpKind::okVectorEntry) {
    // Every number a compiled body holds is finite.
    const TRealVector& v = *FVectors[AOp.Index];
    const uint64_t n = static_cast<uint64_t>(v.Dimension()), place = PlaceOf(Index(AOp), n);
    if (place >= n) return static_cast<long double>(Fail());
    const long double* entry = v.Data() + place;
    return TRealBits(entry).Finite() ? *entry : static_cast<long double>(Fail());
  }
  const TQuorbexArray* list = AOp.Kind == TOpKind::okListEntry ? FLists[AOp.Index] : Row(AOp);
  const TQuorbexObject* element = ElementIn(list, Index(AOp));
  return RealOf(element, x) ? x : RealMissed(AOp, element);
}

[[gnu::always_inline]] inline long double TCompiledLoopBody::LeafReal(const TOp& AOp) const {
  if (AOp.Type == TType::tyReal) return AOp.Kind == TOpKind::okRead ? FReals[AOp.Index] : AOp.Real;
  return static_cast<long double>(AOp.Kind == TOpKind::okRead ? FIntegers[AOp.Index] : AOp.Integer);
}

[[gnu::always_inline]] inline long double TCompiledLoopBody::Real(int32_t AOp) {
  const TOp& op = FOps[AOp];
  if (op.Type != TType::tyReal) return static_cast<long double>(Integer(AOp));
  if (op.Kind == TOpKind::okRead) return FReals[op.Index];
  if (op.Kind == TOpKind::okConstant) return op.Real;
  return op.RealRun(*this, op);
}

[[gnu::always_inline]] inline long double TCompiledLoopBody::LeavesReal(const TOp& AOp) {
  // Two reads or constants, as in EvalReal: a result that is not finite is the tree's.
  const long double x = LeafReal(FOps[AOp.Left]);
  const long double y = LeafReal(FOps[AOp.Right]);
  const long double r = AOp.Kind == TOpKind::okSum          ? x + y
                        : AOp.Kind == TOpKind::okDifference ? x - y
                        : AOp.Kind == TOpKind::okProduct    ? x * y
                                                            : x / y;
  return std::isfinite(r) ? r : static_cast<long double>(Fail());
}

[[gnu::always_inline]] inline bool TCompiledLoopBody::Boolean(int32_t AOp) {
  const TOp& op = FOps[AOp];
  if (op.Kind == TOpKind::okRead) return FIntegers[op.Index] != 0;
  if (op.Kind == TOpKind::okConstant) return op.Integer != 0;
  return op.BooleanRun(*this, op);
}

[[gnu::always_inline]] inline void TCompiledLoopBody::Statement(int32_t AOp) {
  const TOp& op = FOps[AOp];
  op.StatementRun(*this, op);
}

[[gnu::always_inline]] inline void TCompiledLoopBody::Body(int32_t AOp) {
  const TOp& op = FOps[AOp];
  if (op.Kind != TOpKind::okSequence) return op.StatementRun(*this, op);
  const int32_t* operands = FOperands.data() + op.First;
  for (int32_t i = 0; i < op.Count && FSignal == TSignal::sgNone; ++i) Statement(operands[i]);
}

[[gnu::always_inline]] inline int64_t TCompiledLoopBody::Index(const TOp& AOp) {
  if (!AOp.IndexAt) return Integer(AOp.Right);
  // As the sum's routine: beyond the integers' exact range the step is the tree's (the constant is within it). No
  // list, vector or matrix has an element there, nor at index 0, which the element's routine then fails on.
  const int64_t i = *AOp.IndexAt;
  if (AOp.IndexStep == 0) return i;
  return static_cast<uint64_t>(i) - static_cast<uint64_t>(IntegerSumGuardLo) <=
                 static_cast<uint64_t>(IntegerSumGuardHi - IntegerSumGuardLo)
             ? i + AOp.IndexStep
             : 0;
}


inline void TCompiledLoopBody::Signal(const TOp& AOp) {
  FSignal = AOp.Kind == TOpKind::okBreak ? TSignal::sgBreak : TSignal::sgContinue;
  FBreakLevels = static_cast<int32_t>(AOp.Integer);
}

void TCompiledLoopBody::EvalAny(int32_t AOp) {
  // A statement: the kinds a body's statements mostly are run here, every other op goes to its type's routine at
  // once. Each case ends in a jump, so that none saves registers on the way in.
  const TOp& op = FOps[AOp];
  switch (op.Kind) {
    // A read or a constant whose value nobody takes does nothing.
    case TOpKind::okRead:
    case TOpKind::okConstant: return;
    // A sequence whose value nobody takes (a loop's body, mostly) runs as statements, whatever its last one gives.
    case TOpKind::okSequence: return EvalSequence(op);
    case TOpKind::okIf: {
      // Of a value or not, nobody takes it: the branch taken runs as a statement. Mostly a break or a continue,
      // signalled here rather than through another dispatch.
      const int32_t branch = Boolean(op.Left) ? op.Right : op.Third;
      if (branch < 0) return;
      if (const TOp& taken = FOps[branch]; taken.Kind == TOpKind::okBreak || taken.Kind == TOpKind::okContinue)
        return Signal(taken);
      return Statement(branch);
    }
    case TOpKind::okBreak:
    case TOpKind::okContinue: return Signal(op);
    case TOpKind::okFor: return RunFor(op);
    case TOpKind::okForEach: return RunForEach(op);
    case TOpKind::okWhile:
    case TOpKind::okUntil: return RunConditionalLoop(op);
    default: break;
  }
  switch (op.Type) {
    case TType::tyReal: EvalReal(AOp); return;
    case TType::tyInteger:
    case TType::tyCode: EvalInteger(AOp); return;
    case TType::tyBoolean: EvalBoolean(AOp); return;
    case TType::tyVoid: EvalVoid(AOp); return;
    // A text nobody takes is still made: its making may fail.
    case TType::tyString: EvalString(AOp); return;
    case TType::tyRational: EvalRational(AOp); return;
    case TType::tyMatrix:
    case TType::tyVector:
    case TType::tyList:
    case TType::tyStructure: return;  // no op has such a value: strings and containers live in slots
    case TType::tyComplex: {
      TLoopComplex unused;
      EvalComplex(AOp, unused);
      return;
    }
    // A call nobody takes is still made: its making may fail.
    case TType::tyValue: EvalValue(AOp); return;
  }
}

void TCompiledLoopBody::EvalSequence(const TOp& AOp) {
  const int32_t* operands = FOperands.data() + AOp.First;
  for (int32_t i = 0; i < AOp.Count && FSignal == TSignal::sgNone; ++i) Statement(operands[i]);
}

// --- The routines ops are run by ---

namespace {

// A relation of two numbers of one type, as the tree tests it; every number held is finite, so all are ordered.
template <TOpKind K, class T>
[[gnu::always_inline]] inline bool Relation(T x, T y) {
  if constexpr (K == TOpKind::okEqual) return x == y;
  if constexpr (K == TOpKind::okNotEqual) return x != y;
  if constexpr (K == TOpKind::okLess) return x < y;
  if constexpr (K == TOpKind::okLessOrEqual) return x <= y;
  if constexpr (K == TOpKind::okGreater) return x > y;
  if constexpr (K == TOpKind::okGreaterOrEqual) return x >= y;
}

// A read's or a constant's value where it is kept, an integer's taken as a real where the other operand is one.
template <bool AReal>
[[gnu::always_inline]] inline long double LeafAt(const void* AAt) {
  if constexpr (AReal)
    return *static_cast<const long double*>(AAt);
  else
    return static_cast<long double>(*static_cast<const int64_t*>(AAt));
}

// An element's index as its routine takes it: any op, a read or constant where it is kept, or one of those ± a
// constant (Index's cases, chosen once compiled).
enum class TIndexForm : uint8_t { ifAny, ifKept, ifKeptStep };

}  // namespace

// Each follows its kind's case in EvalInteger, EvalReal, EvalBoolean or EvalAny exactly; a kind or a shape without
// one of its own is handed to those.
struct TCompiledLoopBody::TRoutines {
  using B = TCompiledLoopBody;

  static int64_t AnyInteger(B& ABody, const TOp& AOp) { return ABody.EvalInteger(ABody.IndexOf(AOp)); }
  static long double AnyReal(B& ABody, const TOp& AOp) { return ABody.EvalReal(ABody.IndexOf(AOp)); }
  static bool AnyBoolean(B& ABody, const TOp& AOp) { return ABody.EvalBoolean(ABody.IndexOf(AOp)); }
  static void AnyStatement(B& ABody, const TOp& AOp) { ABody.EvalAny(ABody.IndexOf(AOp)); }
  // A statement of a kind without a routine of its own goes to its type's routine at once, as EvalAny sends it.
  static void IntegerStatement(B& ABody, const TOp& AOp) { ABody.EvalInteger(ABody.IndexOf(AOp)); }
  static void RealStatement(B& ABody, const TOp& AOp) { ABody.EvalReal(ABody.IndexOf(AOp)); }
  static void BooleanStatement(B& ABody, const TOp& AOp) { ABody.EvalBoolean(ABody.IndexOf(AOp)); }
  static void VoidStatement(B& ABody, const TOp& AOp) { ABody.EvalVoid(ABody.IndexOf(AOp)); }
  static void Append(B& ABody, const TOp& AOp) {
    ABody.FStrings[AOp.Index] += ABody.FStrings[AOp.Right];
    ABody.FWritten[AOp.Slot] = 1;
  }
  static void AppendText(B& ABody, const TOp& AOp) { ABody.EvalAppend(AOp); }
  static void AppendToList(B& ABody, const TOp& AOp) { ABody.AppendToList(AOp); }
  static void Nothing(B&, const TOp&) {}

  // Integer arithmetic of two operands (sums, differences, products), of two reads or constants where they are.
  template <TOpKind K>
  [[gnu::always_inline]] static int64_t IntegerOf(B& ABody, int64_t a, int64_t b) {
    if constexpr (K == TOpKind::okSum) return IntegerSumIsExact(a, b) ? a + b : ABody.Fail();
    if constexpr (K == TOpKind::okDifference) return IntegerSumIsExact(a, b) ? a - b : ABody.Fail();
    if constexpr (K == TOpKind::okProduct)
      return IntegerProductIsExact(static_cast<long double>(a) * static_cast<long double>(b)) ? a * b : ABody.Fail();
  }
  template <TOpKind K>
  static int64_t IntegerOfLeaves(B& ABody, const TOp& AOp) {
    return IntegerOf<K>(ABody, *static_cast<const int64_t*>(AOp.LeftAt), *static_cast<const int64_t*>(AOp.RightAt));
  }
  template <TOpKind K>
  static int64_t IntegerArithmetic(B& ABody, const TOp& AOp) {
    const int64_t a = ABody.Integer(AOp.Left);
    const int64_t b = ABody.Integer(AOp.Right);
    return IntegerOf<K>(ABody, a, b);
  }
  static int64_t IntegerElement(B& ABody, const TOp& AOp) { return ABody.IntegerElement(AOp); }
  // v[k] of a real vector and L[k] of a list, the index first: no register is kept across its call.
  template <TIndexForm F>
  [[gnu::always_inline]] static int64_t IndexOf(B& ABody, const TOp& AOp) {
    if constexpr (F == TIndexForm::ifKept) return *AOp.IndexAt;
    if constexpr (F == TIndexForm::ifKeptStep) {
      const int64_t i = *AOp.IndexAt;
      return static_cast<uint64_t>(i) - static_cast<uint64_t>(IntegerSumGuardLo) <=
                     static_cast<uint64_t>(IntegerSumGuardHi - IntegerSumGuardLo)
                 ? i + AOp.IndexStep
                 : 0;
    }
    if constexpr (F == TIndexForm::ifAny) return ABody.Index(AOp);
  }
  template <TIndexForm F>
  static long double VectorEntry(B& ABody, const TOp& AOp) {
    const int64_t i = IndexOf<F>(ABody, AOp);
    const TRealVector& v = *ABody.FVectors[AOp.Index];
    const uint64_t n = static_cast<uint64_t>(v.Dimension()), place = PlaceOf(i, n);
    if (place >= n) return static_cast<long double>(ABody.Fail());
    // Every number a compiled body holds is finite.
    const long double* entry = v.Data() + place;
    return TRealBits(entry).Finite() ? *entry : static_cast<long double>(ABody.Fail());
  }
  template <TIndexForm F>
  static int64_t ListInteger(B& ABody, const TOp& AOp) {
    const int64_t i = IndexOf<F>(ABody, AOp);
    int64_t n;
    const TQuorbexObject* element = ElementIn(ABody.FLists[AOp.Index], i);
    return ::IntegerOf(element, n) ? n : ABody.ElementMissed(AOp, element);
  }
  template <TIndexForm F>
  static long double ListReal(B& ABody, const TOp& AOp) {
    const int64_t i = IndexOf<F>(ABody, AOp);
    long double x;
    const TQuorbexObject* element = ElementIn(ABody.FLists[AOp.Index], i);
    return ::RealOf(element, x) ? x : ABody.RealMissed(AOp, element);
  }
  static int64_t IntegerOfIntegers(B& ABody, const TOp& AOp) {
    const int64_t a = ABody.Integer(AOp.Left);
    const int64_t b = ABody.Integer(AOp.Right);
    return AOp.Routine->IntegerOfIntegers(a, b);
  }
  static int64_t IntegerIf(B& ABody, const TOp& AOp) {
    return ABody.Boolean(AOp.Left) ? ABody.Integer(AOp.Right) : ABody.Integer(AOp.Third);
  }

  // Real arithmetic: a result that is not finite is the tree's.
  template <TOpKind K>
  [[gnu::always_inline]] static long double RealOf(B& ABody, long double x, long double y) {
    long double r;
    if constexpr (K == TOpKind::okSum) r = x + y;
    if constexpr (K == TOpKind::okDifference) r = x - y;
    if constexpr (K == TOpKind::okProduct) r = x * y;
    if constexpr (K == TOpKind::okQuotient) r = x / y;
    return std::isfinite(r) ? r : static_cast<long double>(ABody.Fail());
  }
  template <TOpKind K, bool ALeftReal, bool ARightReal>
  static long double RealOfLeaves(B& ABody, const TOp& AOp) {
    return RealOf<K>(ABody, LeafAt<ALeftReal>(AOp.LeftAt), LeafAt<ARightReal>(AOp.RightAt));
  }
  template <TOpKind K>
  static long double RealArithmetic(B& ABody, const TOp& AOp) {
    const long double x = ABody.Real(AOp.Left);
    const long double y = ABody.Real(AOp.Right);
    return RealOf<K>(ABody, x, y);
  }
  static long double RealElement(B& ABody, const TOp& AOp) { return ABody.RealElement(AOp); }
  static long double RealOfReal(B& ABody, const TOp& AOp) {
    // Outside its domain the function's value is complex.
    const long double x = ABody.Real(AOp.Left);
    if (AOp.Routine->Domain && !AOp.Routine->Domain->Contains(x)) return static_cast<long double>(ABody.Fail());
    const long double y = AOp.Routine->RealOfReal(x);
    // Every number a compiled body holds is finite, and so is such a routine's value of one.
    if (AOp.Routine->Faultless) return y;
    if (AOp.Routine->FaultsInValue) return std::isfinite(y) ? y : static_cast<long double>(ABody.Fail());
    return ABody.CheckedReal(y);
  }
  // Elementary functions and powers (i138u6): RealOfReal of an operand read where it is kept (LeftAt), its
  // half-line domain tested inline; x^y of a real y, without the full routines' dispatch.
  [[gnu::always_inline]] static bool InDomain(const TSimpleDomainDescription* ADomain, long double x) {
    if (!ADomain) return true;
    // As Contains tests them: a NaN lies in every shape.
    if (ADomain->Kind == sddGeq && !ADomain->Complement) return !std::isgreater(ADomain->a, x);
    if (ADomain->Kind == sddGt && !ADomain->Complement) return !std::isgreaterequal(ADomain->a, x);
    return ADomain->Contains(x);
  }
  template <bool ALeafReal>
  static long double RealOfLeaf(B& ABody, const TOp& AOp) {
    const long double x = LeafAt<ALeafReal>(AOp.LeftAt);
    const TTypedRoutine& routine = *AOp.Routine;
    if (!InDomain(routine.Domain, x)) return static_cast<long double>(ABody.Fail());
    const long double y = routine.RealOfReal(x);
    if (routine.Faultless) return y;
    if (routine.FaultsInValue) return std::isfinite(y) ? y : static_cast<long double>(ABody.Fail());
    return ABody.CheckedReal(y);
  }
  static long double RealOfOperand(B& ABody, const TOp& AOp) {
    const long double x = ABody.Real(AOp.Left);
    const TTypedRoutine& routine = *AOp.Routine;
    if (ABody.FFailed) return 0;
    if (!InDomain(routine.Domain, x)) return static_cast<long double>(ABody.Fail());
    const long double y = routine.RealOfReal(x);
    if (routine.Faultless) return y;
    if (routine.FaultsInValue) return std::isfinite(y) ? y : static_cast<long double>(ABody.Fail());
    return ABody.CheckedReal(y);
  }
  static long double RealPowerOfReal(B& ABody, const TOp& AOp) {
    const long double x = ABody.Real(AOp.Left), y = ABody.Real(AOp.Right);
    if (ABody.FFailed) return 0;
    // As the full routine: 0^0 raises, a negative base with a non-whole exponent goes to the complex plane.
    if ((x == 0 && y == 0) || PowerLeavesReals(x, y, !ABody.IsReal(AOp.Left)))
      return static_cast<long double>(ABody.Fail());
    // A fraction's power of x > 0 as RealPower makes it, whose one fault shows as ∞ (see EvalRealRest).
    if (x > 0 && std::fabs(y) < 0x1p16000L && !IsWholeReal(y)) {
      const long double r = std::exp2l(y * std::log2l(x));
      return std::isfinite(r) ? r : static_cast<long double>(ABody.Fail());
    }
    const long double r = RealPower(x, y);
    if (ABody.FWorkerMode && FpFaultPending()) return static_cast<long double>(ABody.Fail());
    return std::isfinite(r) ? r : static_cast<long double>(ABody.Fail());
  }
  // A chain of real sums and differences, a + b − c + …, down its left operands from the outermost: each link's
  // operation in the order the links' own routines take them, the value tested once at the end, since a sum or
  // difference of finite operands that is not finite stays so up the chain (i138u6).
  static long double RealSumChain(B& ABody, const TOp& AOp) {
    constexpr int32_t MaxLinks = 16;
    const TOp* links[MaxLinks];
    int32_t n = 0;
    for (const TOp* link = &AOp; n < MaxLinks && link->SumLink; link = &ABody.FOps[link->Left]) links[n++] = link;
    long double r = ABody.Real(links[n - 1]->Left);
    for (int32_t k = n; k-- > 0;) {
      const long double y = ABody.Real(links[k]->Right);
      r = links[k]->Kind == TOpKind::okSum ? r + y : r - y;
    }
    return std::isfinite(r) ? r : static_cast<long double>(ABody.Fail());
  }
  static long double RealNegation(B& ABody, const TOp& AOp) { return -ABody.Real(AOp.Left); }
  static int64_t IntegerNegation(B& ABody, const TOp& AOp) {
    const int64_t a = ABody.Integer(AOp.Left);
    return a == INT64_MIN ? ABody.Fail() : -a;
  }
  // An inlined call of a user function: its arguments in its parameters' slots, then its body.
  static int64_t IntegerCall(B& ABody, const TOp& AOp) {
    ABody.BindArguments(AOp);
    return ABody.Integer(AOp.Slot);
  }
  static long double RealCall(B& ABody, const TOp& AOp) {
    ABody.BindArguments(AOp);
    return ABody.Real(AOp.Slot);
  }
  static bool SetElement(B& ABody, const TOp& AOp) { return ABody.SetElement(AOp); }
  static bool BooleanCall(B& ABody, const TOp& AOp) {
    ABody.BindArguments(AOp);
    return ABody.Boolean(AOp.Slot);
  }
  static int64_t RecursiveIntegerCall(B& ABody, const TOp& AOp) { return ABody.IntegerCall(AOp); }
  static long double RealIf(B& ABody, const TOp& AOp) {
    return ABody.Boolean(AOp.Left) ? ABody.Real(AOp.Right) : ABody.Real(AOp.Third);
  }

  // Comparisons of two operands: two integers compare as integers, anything else as reals.
  template <TOpKind K, bool ALeftReal, bool ARightReal>
  [[gnu::always_inline]] static bool CompareLeaves(B&, const TOp& AOp) {
    if constexpr (!ALeftReal && !ARightReal)
      return Relation<K>(*static_cast<const int64_t*>(AOp.LeftAt), *static_cast<const int64_t*>(AOp.RightAt));
    else
      return Relation<K>(LeafAt<ALeftReal>(AOp.LeftAt), LeafAt<ARightReal>(AOp.RightAt));
  }
  template <TOpKind K, bool AReal>
  [[gnu::always_inline]] static bool Compare(B& ABody, const TOp& AOp) {
    const int32_t* operands = ABody.FOperands.data() + AOp.First;
    if constexpr (AReal) {
      const long double x = ABody.Real(operands[0]);
      const long double y = ABody.Real(operands[1]);
      return Relation<K>(x, y);
    } else {
      const int64_t x = ABody.Integer(operands[0]);
      const int64_t y = ABody.Integer(operands[1]);
      return Relation<K>(x, y);
    }
  }
  // An op compared with a read or a constant (x > 0, d < best), the second read where it is kept after the
  // first's value, as Compare reads it.
  template <TOpKind K, bool AReal, bool ARightReal>
  [[gnu::always_inline]] static bool CompareToLeaf(B& ABody, const TOp& AOp) {
    const int32_t* operands = ABody.FOperands.data() + AOp.First;
    if constexpr (AReal) {
      const long double x = ABody.Real(operands[0]);
      return Relation<K>(x, LeafAt<ARightReal>(AOp.RightAt));
    } else {
      const int64_t x = ABody.Integer(operands[0]);
      return Relation<K>(x, *static_cast<const int64_t*>(AOp.RightAt));
    }
  }
  template <TOpKind K>
  static bool (*ComparisonToLeafOf(bool AReal, bool ARightReal))(B&, const TOp&) {
    if (!AReal) return &CompareToLeaf<K, false, false>;
    return ARightReal ? &CompareToLeaf<K, true, true> : &CompareToLeaf<K, true, false>;
  }
  template <TOpKind K>
  static void (*IfComparisonToLeafOf(bool AReal, bool ARightReal))(B&, const TOp&) {
    if (!AReal) return &IfOf<&CompareToLeaf<K, false, false>>;
    return ARightReal ? &IfOf<&CompareToLeaf<K, true, true>> : &IfOf<&CompareToLeaf<K, true, false>>;
  }
  // The first operand that decides ends it; the rest are not evaluated.
  template <bool AOr>
  static bool Connective(B& ABody, const TOp& AOp) {
    const int32_t* operands = ABody.FOperands.data() + AOp.First;
    for (int32_t i = 0; i < AOp.Count; ++i)
      if (ABody.Boolean(operands[i]) == AOr) return AOr;
    return !AOr;
  }
  // Of two operands, a loop's condition mostly: the second's value, where the first does not decide.
  template <bool AOr>
  static bool ConnectiveOfTwo(B& ABody, const TOp& AOp) {
    const int32_t second = ABody.FOperands[static_cast<size_t>(AOp.First) + 1];
    if (ABody.Boolean(ABody.FOperands[static_cast<size_t>(AOp.First)]) == AOr) return AOr;
    return ABody.Boolean(second);
  }
  static bool Not(B& ABody, const TOp& AOp) { return !ABody.Boolean(AOp.Left); }
  [[gnu::always_inline]] static bool Parity(B& ABody, const TOp& AOp) {
    return ((ABody.Integer(AOp.Left) & 1) != 0) == (AOp.Integer != 0);
  }
  static bool BooleanIf(B& ABody, const TOp& AOp) {
    return ABody.Boolean(AOp.Left) ? ABody.Boolean(AOp.Right) : ABody.Boolean(AOp.Third);
  }

  // Statements.
  static void Sequence(B& ABody, const TOp& AOp) { ABody.EvalSequence(AOp); }
  static void If(B& ABody, const TOp& AOp) {
    // Of a value or not, nobody takes it: the branch taken runs as a statement.
    const int32_t branch = ABody.Boolean(AOp.Left) ? AOp.Right : AOp.Third;
    if (branch >= 0) ABody.Statement(branch);
  }
  // s = t and s ≠ t of two texts read where they are kept (LeftAt, RightAt): no text made or copied, the lengths
  // compared first.
  template <bool AEqual>
  [[gnu::always_inline]] static bool StringLeaves(B&, const TOp& AOp) {
    const String& s = *static_cast<const String*>(AOp.LeftAt);
    const String& t = *static_cast<const String*>(AOp.RightAt);
    const size_t n = s.size();
    if (n != t.size()) return !AEqual;
    // A token of a unit or two (an operator, a digit) compared in place, without the library's call.
    if (n <= 2) return (n == 0 || (s[0] == t[0] && (n == 1 || s[1] == t[1]))) == AEqual;
    return (std::memcmp(s.data(), t.data(), n * sizeof(char16_t)) == 0) == AEqual;
  }
  // An if whose condition is a comparison or a parity, tested here: the branch taken at once.
  template <bool (*ACondition)(B&, const TOp&)>
  static void IfOf(B& ABody, const TOp& AOp) {
    const int32_t branch = ACondition(ABody, ABody.FOps[AOp.Left]) ? AOp.Right : AOp.Third;
    if (branch >= 0) ABody.Statement(branch);
  }
  static void Signal(B& ABody, const TOp& AOp) { ABody.Signal(AOp); }
  static void AssignInteger(B& ABody, const TOp& AOp) {
    const int64_t n = ABody.Integer(AOp.Left);
    if (ABody.FFailed) return;
    ABody.FIntegers[AOp.Index] = n;
    ABody.FWritten[AOp.Slot] = 1;
  }
  static void AssignReal(B& ABody, const TOp& AOp) {
    const long double x = ABody.Real(AOp.Left);
    if (ABody.FFailed) return;
    ABody.FReals[AOp.Index] = x;
    ABody.FWritten[AOp.Slot] = 1;
  }
  static void AssignBoolean(B& ABody, const TOp& AOp) {
    const bool b = ABody.Boolean(AOp.Left);
    if (ABody.FFailed) return;
    ABody.FIntegers[AOp.Index] = b ? 1 : 0;
    ABody.FWritten[AOp.Slot] = 1;
  }
  static void AccumulateInteger(B& ABody, const TOp& AOp) {
    // The variable is read before the addend, which may assign it, as the sum reads its operands.
    const int64_t a = ABody.FIntegers[AOp.Index];
    const int64_t b = ABody.Integer(AOp.Left);
    if (ABody.FFailed) return;
    if (!IntegerSumIsExact(a, b)) {
      ABody.Fail();
      return;
    }
    ABody.FIntegers[AOp.Index] = a + b;
    ABody.FWritten[AOp.Slot] = 1;
  }
  static void AccumulateReal(B& ABody, const TOp& AOp) {
    long double r;
    if (const TOp& addend = ABody.FOps[AOp.Left]; addend.Leaves || addend.Element) {
      // An addend that stores nothing first, so that the sum's other term is not kept across its call (an 80-bit
      // store and load).
      const long double e = ABody.Real(AOp.Left);
      r = ABody.FReals[AOp.Index] + e;
    } else {
      // The variable is read before the addend, which may assign it, as the sum reads its operands.
      const long double a = ABody.FReals[AOp.Index];
      r = a + ABody.Real(AOp.Left);
    }
    if (ABody.FFailed || !std::isfinite(r)) {
      ABody.Fail();
      return;
    }
    ABody.FReals[AOp.Index] = r;
    ABody.FWritten[AOp.Slot] = 1;
  }
  static void Inc(B& ABody, const TOp& AOp) {
    // The step first, then the variable as it is after it, as the tree reads it again.
    const int64_t step = AOp.Left >= 0 ? ABody.Integer(AOp.Left) : 1;
    if (ABody.FFailed) return;
    // The negative of the smallest step wraps, as the tree negates it.
    const int64_t signedStep = AOp.Integer < 0 ? static_cast<int64_t>(0 - static_cast<uint64_t>(step)) : step;
    int64_t r;
    if (__builtin_add_overflow(ABody.FIntegers[AOp.Index], signedStep, &r)) {
      ABody.Fail();
      return;
    }
    ABody.FIntegers[AOp.Index] = r;
    ABody.FWritten[AOp.Slot] = 1;
  }
  // L[k] ≔ e and L[i][j] ≔ e, the element found once where it is counted on.
  template <bool AReal>
  static void StoreListElement(B& ABody, const TOp& AOp) {
    TLoopNumber v;
    if (AOp.Update) return ABody.UpdateElement(AOp, v);
    if constexpr (AReal) {
      const long double x = ABody.Real(AOp.Left);
      if (!ABody.FFailed) ABody.StoreElement<true>(AOp, x);
    } else {
      const int64_t n = ABody.Integer(AOp.Left);
      if (!ABody.FFailed) ABody.StoreElement<false>(AOp, n);
    }
  }
  // The undo record of a number rewritten in place, and the number given back.
  static TRenewed Renewed(TQuorbexObject* AObject, const TLoopNumber& ABefore) {
    if (!ABefore.IsReal) return {AObject, static_cast<uint64_t>(ABefore.Integer), 0, TRenewed::rkInteger};
    const TRealBits bits(&ABefore.Real);
    return {AObject, bits.Significand, bits.Exponent, TRenewed::rkReal};
  }
  static void GiveBack(const TRenewed& ARenewed) {
    if (ARenewed.Kind == TRenewed::rkTruth)
      return RenewTruth(static_cast<TQuorbexObject*>(ARenewed.Where), ARenewed.Bits != 0);
    if (ARenewed.Kind == TRenewed::rkInteger)
      return RenewInteger(static_cast<TQuorbexObject*>(ARenewed.Where), static_cast<int64_t>(ARenewed.Bits));
    long double x;
    TRealBits(ARenewed.Bits, ARenewed.Exponent).StoreTo(x);
    if (ARenewed.Kind == TRenewed::rkEntry)
      *static_cast<long double*>(ARenewed.Where) = x;
    else
      RenewReal(static_cast<TQuorbexObject*>(ARenewed.Where), x);
  }
  template <TIndexForm F>
  static void StoreVectorEntry(B& ABody, const TOp& AOp) {
    const long double x = ABody.Real(AOp.Left);
    if (ABody.FFailed) return;
    // Counted from the end when negative, as the tree counts; one outside raises there.
    const int64_t i = IndexOf<F>(ABody, AOp);
    const TRealVector& v = *ABody.FVectors[AOp.Index];
    const uint64_t n = static_cast<uint64_t>(v.Dimension()), place = PlaceOf(i, n);
    if (ABody.FFailed || place >= n) {
      ABody.Fail();
      return;
    }
    WriteEntry(v.Data() + place, x, ABody.FUndo, ABody.FRenewedBefore);
  }
  // A[i, j] of a real matrix read and assigned, and P[k].x of a list's structure read and assigned: the cases of
  // EvalReal and EvalInteger without their two dispatches, a transpose's or a particle's step being mostly these.
  static long double MatrixEntry(B& ABody, const TOp& AOp) {
    const long double* entry = ABody.Entry(AOp);
    return entry ? *entry : 0;
  }
  static void StoreMatrixEntry(B& ABody, const TOp& AOp) {
    // An integer is taken as a real, as EvalInteger's case stores it.
    const long double x = ABody.Real(AOp.Left);
    if (ABody.FFailed) return;
    if (long double* entry = ABody.Entry(AOp)) WriteEntry(entry, x, ABody.FUndo, ABody.FRenewedBefore);
  }
  // The same by two indices read where they are kept: Entry's tests on the two numbers, no op read for them.
  [[gnu::always_inline]] static long double* KeptEntry(B& ABody, const TOp& AOp) {
    const TRealMatrix& m = *ABody.FMatrices[AOp.Index];
    const int64_t i = *AOp.IndexAt, j = *AOp.ColumnAt;
    const int64_t rows = m.Rows(), cols = m.Cols();
    if (i == 0 || j == 0 || i > rows || j > cols || i < -rows || j < -cols) {
      ABody.Fail();
      return nullptr;
    }
    return &m(static_cast<int32_t>(i > 0 ? i - 1 : rows + i), static_cast<int32_t>(j > 0 ? j - 1 : cols + j));
  }
  static long double KeptMatrixEntry(B& ABody, const TOp& AOp) {
    const long double* entry = KeptEntry(ABody, AOp);
    return entry ? *entry : 0;
  }
  static void StoreKeptMatrixEntry(B& ABody, const TOp& AOp) {
    const long double x = ABody.Real(AOp.Left);
    if (ABody.FFailed) return;
    if (long double* entry = KeptEntry(ABody, AOp)) WriteEntry(entry, x, ABody.FUndo, ABody.FRenewedBefore);
  }
  template <bool AReal>
  static auto ElementMember(B& ABody, const TOp& AOp) -> std::conditional_t<AReal, long double, int64_t> {
    TLoopNumber v;
    if (!ABody.ElementMember(AOp, v)) return ABody.Fail();
    if constexpr (AReal)
      return v.Real;
    else
      return v.Integer;
  }
  template <bool AReal>
  static void StoreElementMember(B& ABody, const TOp& AOp) {
    TLoopNumber v;
    if (AOp.Update) return ABody.UpdateElement(AOp, v);
    if constexpr (AReal)
      v.SetReal(ABody.Real(AOp.Left));
    else
      v.SetInteger(ABody.Integer(AOp.Left));
    if (!ABody.FFailed) ABody.StoreElementMember(AOp, v);
  }
  // v[k] ≔ c of a constant c, kept as a real in the op's Real: a sieve's step, without converting it each time.
  template <TIndexForm F>
  static void StoreVectorConstant(B& ABody, const TOp& AOp) {
    const int64_t i = IndexOf<F>(ABody, AOp);
    const TRealVector& v = *ABody.FVectors[AOp.Index];
    const uint64_t n = static_cast<uint64_t>(v.Dimension()), place = PlaceOf(i, n);
    if (ABody.FFailed || place >= n) {
      ABody.Fail();
      return;
    }
    // The constant's bits where the op keeps them, compared and stored as WriteEntry does, without the 80-bit
    // register.
    long double* entry = v.Data() + place;
    const TRealBits now(&AOp.Real), was(entry);
    if (now.Significand == was.Significand && now.Exponent == was.Exponent) return;
    if (ABody.FUndo) ABody.FRenewedBefore.Push({entry, was.Significand, was.Exponent, TRenewed::rkEntry});
    now.StoreTo(*entry);
  }
  static void For(B& ABody, const TOp& AOp) { ABody.RunFor(AOp); }
  static void ForEach(B& ABody, const TOp& AOp) { ABody.RunForEach(AOp); }
  static void ConditionalLoop(B& ABody, const TOp& AOp) { ABody.RunConditionalLoop(AOp); }

  // The routines of a relation K, by its operands' types.
  template <TOpKind K>
  static bool (*ComparisonOf(bool ALeaves, bool ALeftReal, bool ARightReal))(B&, const TOp&) {
    if (!ALeaves) return ALeftReal || ARightReal ? &Compare<K, true> : &Compare<K, false>;
    if (ALeftReal) return ARightReal ? &CompareLeaves<K, true, true> : &CompareLeaves<K, true, false>;
    return ARightReal ? &CompareLeaves<K, false, true> : &CompareLeaves<K, false, false>;
  }
  template <TOpKind K>
  static void (*IfComparisonOf(bool ALeaves, bool ALeftReal, bool ARightReal))(B&, const TOp&) {
    if (!ALeaves) return ALeftReal || ARightReal ? &IfOf<&Compare<K, true>> : &IfOf<&Compare<K, false>>;
    if (ALeftReal) return ARightReal ? &IfOf<&CompareLeaves<K, true, true>> : &IfOf<&CompareLeaves<K, true, false>>;
    return ARightReal ? &IfOf<&CompareLeaves<K, false, true>> : &IfOf<&CompareLeaves<K, false, false>>;
  }
  template <TOpKind K>
  static long double (*RealArithmeticOf(bool ALeaves, bool ALeftReal, bool ARightReal))(B&, const TOp&) {
    if (!ALeaves) return &RealArithmetic<K>;
    if (ALeftReal) return ARightReal ? &RealOfLeaves<K, true, true> : &RealOfLeaves<K, true, false>;
    return ARightReal ? &RealOfLeaves<K, false, true> : &RealOfLeaves<K, false, false>;
  }
  // Lists of truths: an element read and written without the boolean evaluator's dispatch, a sieve's step.
  static bool ListTruth(B& ABody, const TOp& AOp) { return TruthAt(ABody, AOp); }
  // ¬L[k] of such a list, a visited mark tested, without the negation's own dispatch.
  static bool NotListTruth(B& ABody, const TOp& AOp) { return !TruthAt(ABody, ABody.FOps[AOp.Left]); }
  // The body's ListTruth in place, for the routines above.
  [[gnu::always_inline]] static bool TruthAt(B& ABody, const TOp& AOp) {
    const TQuorbexObject* element = ElementIn(ABody.FLists[AOp.Index], ABody.Index(AOp));
    if (ABody.FFailed || !element || !OfClass<TQuorbexBoolean>(*element)) return ABody.ElementMissed(AOp, element) != 0;
    return static_cast<const TQuorbexBoolean*>(element)->Value();
  }
  static bool StoreListTruth(B& ABody, const TOp& AOp) { return ABody.StoreListTruth(AOp); }
  static void StoreListTruthStatement(B& ABody, const TOp& AOp) { ABody.StoreListTruth(AOp); }
  // A text written into a list's element as a statement (i138v5), without the dispatch by type and kind.
  static void StoreListText(B& ABody, const TOp& AOp) { ABody.StoreListText(AOp); }
  // A list extended in place (i138w4).
  static void ExtendList(B& ABody, const TOp& AOp) { ABody.ExtendList(AOp); }
};

template <bool AReal>
[[gnu::always_inline]] inline void TCompiledLoopBody::StoreElement(const TOp& AOp,
                                                                  std::conditional_t<AReal, long double, int64_t> AValue) {
  // A row is a list the variable's list holds: the tree assigns its element through the same path.
  const TQuorbexArray* in =
      AOp.Kind == TOpKind::okRowEntryAssign || AOp.Kind == TOpKind::okRowInc ? Row(AOp) : FLists[AOp.Index];
  auto* list = const_cast<TQuorbexArray*>(in);
  if (!list || !list->OwnsObjects()) {
    Fail();
    return;
  }
  // Counted from the end when negative, as the tree counts; one outside raises there.
  const int64_t i = Index(AOp);
  const std::span<const TQBObjectPtr> elements = list->Elements();
  const uint64_t place = PlaceOf(i, elements.size());
  if (FFailed || place >= elements.size()) {
    Fail();
    return;
  }
  // A number of the same class (and the default format, finite) is made anew in its place: no allocation. One
  // holding the value already (bit for bit: −0 is not 0) is left as it is. Any other element is replaced.
  TQuorbexObject* element = elements[place].get();
  TLoopNumber value;
  if constexpr (AReal) {
    long double before;
    if (::RealOf(element, before)) {
      const TRealBits now(AValue), was(&before);
      if (now.Significand == was.Significand && now.Exponent == was.Exponent) return;
      if (FUndo) FRenewedBefore.Push({element, was.Significand, was.Exponent, TRenewed::rkReal});
      RenewReal(element, AValue);
      return;
    }
    value.SetReal(AValue);
  } else {
    int64_t before;
    if (::IntegerOf(element, before)) {
      if (before == AValue) return;
      if (FUndo) FRenewedBefore.Push({element, static_cast<uint64_t>(before), 0, TRenewed::rkInteger});
      RenewInteger(element, AValue);
      return;
    }
    value.SetInteger(AValue);
  }
  ReplaceWithNew(value, list, nullptr, static_cast<int32_t>(place + 1));
}

int32_t TCompiledLoopBody::IndexOf(const TOp& AOp) const { return static_cast<int32_t>(&AOp - FOps.data()); }

const void* TCompiledLoopBody::ValueAt(int32_t AOp) const {
  const TOp& op = FOps[AOp];
  const bool real = op.Type == TType::tyReal;
  if (op.Kind == TOpKind::okRead) return real ? static_cast<const void*>(&FReals[op.Index]) : &FIntegers[op.Index];
  if (op.Kind == TOpKind::okConstant) return real ? static_cast<const void*>(&op.Real) : &op.Integer;
  return nullptr;
}

void TCompiledLoopBody::ChooseRoutines() {
  using R = TRoutines;
  // A text an op reads where it is kept: a slot's (a variable's or a constant's).
  const auto StringAt = [this](int32_t AOp) -> const void* {
    return FOps[AOp].Kind == TOpKind::okRead ? &FStrings[FOps[AOp].Index] : nullptr;
  };
  const auto StringLeaves = [&StringAt](const TOp& AOp) {
    return (AOp.Kind == TOpKind::okStringEqual || AOp.Kind == TOpKind::okStringNotEqual) && StringAt(AOp.Left) &&
           StringAt(AOp.Right);
  };
  // An op's two operands where both are numbers (a pair's, or a comparison's of two), their types and whether both
  // are reads or constants.
  struct TShape {
    int32_t Left = -1, Right = -1;
    bool Numbers = false, LeftReal = false, RightReal = false, Leaves = false;
  };
  const auto shape = [this](const TOp& AOp) {
    TShape shape;
    if (IsComparison(AOp.Kind)) {
      if (AOp.Count == 2) {
        shape.Left = FOperands[static_cast<size_t>(AOp.First)];
        shape.Right = FOperands[static_cast<size_t>(AOp.First) + 1];
      }
    } else if (AOp.Left >= 0 && AOp.Right >= 0) {
      shape.Left = AOp.Left;
      shape.Right = AOp.Right;
    }
    shape.Numbers = shape.Left >= 0 && IsNumberType(Type(shape.Left)) && IsNumberType(Type(shape.Right));
    if (!shape.Numbers) return shape;
    shape.LeftReal = IsReal(shape.Left);
    shape.RightReal = IsReal(shape.Right);
    shape.Leaves = ValueAt(shape.Left) && ValueAt(shape.Right);
    return shape;
  };
  // An element of a list of truths, read by ListTruth.
  const auto IsListTruth = [this](int32_t AOp) {
    return AOp >= 0 && FOps[AOp].Kind == TOpKind::okListEntry && FOps[AOp].Type == TType::tyBoolean;
  };
  // A matrix's entry whose two indices are integer reads or constants: the column's place in ColumnAt.
  const auto KeptColumn = [this](TOp& AOp) {
    AOp.ColumnAt = nullptr;
    if (AOp.IndexAt && AOp.IndexStep == 0 && AOp.Third >= 0 && Type(AOp.Third) == TType::tyInteger)
      AOp.ColumnAt = static_cast<const int64_t*>(ValueAt(AOp.Third));
    return AOp.ColumnAt != nullptr;
  };
  for (TOp& op : FOps) op.SumLink = false;
  for (TOp& op : FOps) {
    op.IntegerRun = &R::AnyInteger;
    op.RealRun = &R::AnyReal;
    op.BooleanRun = &R::AnyBoolean;
    op.StatementRun = op.Type == TType::tyInteger ? &R::IntegerStatement
                      : op.Type == TType::tyReal    ? &R::RealStatement
                      : op.Type == TType::tyBoolean ? &R::BooleanStatement
                      : op.Type == TType::tyVoid    ? &R::VoidStatement
                                                    : &R::AnyStatement;
    const TShape operands = shape(op);
    const bool numbers = operands.Numbers, leftReal = operands.LeftReal, rightReal = operands.RightReal;
    const bool leaves = operands.Leaves;
    op.LeftAt = numbers ? ValueAt(operands.Left) : nullptr;
    op.RightAt = numbers ? ValueAt(operands.Right) : nullptr;
    if (op.Kind == TOpKind::okStringEqual || op.Kind == TOpKind::okStringNotEqual) {
      op.LeftAt = StringAt(op.Left);
      op.RightAt = StringAt(op.Right);
    }
    op.IndexAt = nullptr;
    op.IndexStep = 0;
    if (IndexedByRight(op.Kind) && op.Right >= 0 && Type(op.Right) == TType::tyInteger) {
      if (const void* at = ValueAt(op.Right)) {
        op.IndexAt = static_cast<const int64_t*>(at);
      } else if (const TOp& sum = FOps[op.Right];
                 sum.Kind == TOpKind::okSum || sum.Kind == TOpKind::okDifference) {
        // k + c, c + k and k − c of an integer read or constant k and an integer constant c.
        const bool constantRight = FOps[sum.Right].Kind == TOpKind::okConstant;
        const bool constantLeft = sum.Kind == TOpKind::okSum && FOps[sum.Left].Kind == TOpKind::okConstant;
        if (const int32_t k = constantRight ? sum.Left : sum.Right, c = constantRight ? sum.Right : sum.Left;
            (constantRight || constantLeft) && ValueAt(k) && Type(k) == TType::tyInteger &&
            Type(c) == TType::tyInteger && IntegerSumIsExact(FOps[c].Integer, 0)) {
          op.IndexAt = static_cast<const int64_t*>(ValueAt(k));
          op.IndexStep = sum.Kind == TOpKind::okSum ? FOps[c].Integer : -FOps[c].Integer;
        }
      }
    }
    // An element's routine for the form of its index.
    const auto byIndex = [&op](auto AAny, auto AKept, auto AKeptStep) {
      return !op.IndexAt ? AAny : op.IndexStep == 0 ? AKept : AKeptStep;
    };
    switch (op.Kind) {
      case TOpKind::okRead:
      case TOpKind::okConstant: op.StatementRun = &R::Nothing; break;
      case TOpKind::okSum:
      case TOpKind::okDifference:
      case TOpKind::okProduct:
      case TOpKind::okQuotient:
        if (!numbers) break;
        if (op.Type == TType::tyInteger) {
          if (op.Kind == TOpKind::okSum) op.IntegerRun = leaves ? &R::IntegerOfLeaves<TOpKind::okSum> : &R::IntegerArithmetic<TOpKind::okSum>;
          if (op.Kind == TOpKind::okDifference)
            op.IntegerRun = leaves ? &R::IntegerOfLeaves<TOpKind::okDifference> : &R::IntegerArithmetic<TOpKind::okDifference>;
          if (op.Kind == TOpKind::okProduct)
            op.IntegerRun = leaves ? &R::IntegerOfLeaves<TOpKind::okProduct> : &R::IntegerArithmetic<TOpKind::okProduct>;
        } else if (op.Type == TType::tyReal) {
          if (op.Kind == TOpKind::okSum) op.RealRun = R::RealArithmeticOf<TOpKind::okSum>(leaves, leftReal, rightReal);
          if (op.Kind == TOpKind::okDifference)
            op.RealRun = R::RealArithmeticOf<TOpKind::okDifference>(leaves, leftReal, rightReal);
          if (op.Kind == TOpKind::okProduct)
            op.RealRun = R::RealArithmeticOf<TOpKind::okProduct>(leaves, leftReal, rightReal);
          if (op.Kind == TOpKind::okQuotient)
            op.RealRun = R::RealArithmeticOf<TOpKind::okQuotient>(leaves, leftReal, rightReal);
          // Chains of sums and differences (i138u6): the links' ops come before the outer ones.
          op.SumLink = op.Kind == TOpKind::okSum || op.Kind == TOpKind::okDifference;
          if (op.SumLink && FOps[op.Left].SumLink) op.RealRun = &R::RealSumChain;
        }
        break;
      case TOpKind::okListEntry:
        if (op.Type == TType::tyInteger) op.IntegerRun = byIndex(&R::ListInteger<TIndexForm::ifAny>,
                                                                 &R::ListInteger<TIndexForm::ifKept>,
                                                                 &R::ListInteger<TIndexForm::ifKeptStep>);
        if (op.Type == TType::tyReal)
          op.RealRun = byIndex(&R::ListReal<TIndexForm::ifAny>, &R::ListReal<TIndexForm::ifKept>,
                               &R::ListReal<TIndexForm::ifKeptStep>);
        if (op.Type == TType::tyBoolean) op.BooleanRun = &R::ListTruth;
        break;
      case TOpKind::okVectorEntry:
        op.RealRun = byIndex(&R::VectorEntry<TIndexForm::ifAny>, &R::VectorEntry<TIndexForm::ifKept>,
                             &R::VectorEntry<TIndexForm::ifKeptStep>);
        break;
      case TOpKind::okRowEntry:
        if (op.Type == TType::tyInteger) op.IntegerRun = &R::IntegerElement;
        if (op.Type == TType::tyReal) op.RealRun = &R::RealElement;
        break;
      case TOpKind::okIntegerOfIntegers: op.IntegerRun = &R::IntegerOfIntegers; break;
      case TOpKind::okSetElement: op.BooleanRun = &R::SetElement; break;
      case TOpKind::okVectorNorm:
      case TOpKind::okMatrixMeasure: op.RealRun = &VectorRealRun; break;
      case TOpKind::okRealOfReal:
        op.RealRun = &R::RealOfOperand;
        // An operand read where it is kept (i138u6).
        if (const void* at = ValueAt(op.Left)) {
          op.LeftAt = at;
          op.RealRun = IsReal(op.Left) ? &R::RealOfLeaf<true> : &R::RealOfLeaf<false>;
        }
        break;
      case TOpKind::okPower:
        // x^y of a real y, not a small whole constant (i138u6).
        if (op.Type == TType::tyReal && op.Integer == 0 && numbers && rightReal) op.RealRun = &R::RealPowerOfReal;
        break;
      case TOpKind::okNegation:
        if (op.Type == TType::tyInteger) op.IntegerRun = &R::IntegerNegation;
        if (op.Type == TType::tyReal) op.RealRun = &R::RealNegation;
        break;
      case TOpKind::okCall:
        if (op.Type == TType::tyInteger) op.IntegerRun = &R::IntegerCall;
        if (op.Type == TType::tyReal) op.RealRun = &R::RealCall;
        if (op.Type == TType::tyBoolean) op.BooleanRun = &R::BooleanCall;
        break;
      case TOpKind::okRecursiveCall:
        if (op.Type == TType::tyInteger) op.IntegerRun = &R::RecursiveIntegerCall;
        break;
      case TOpKind::okIf: {
        if (op.Type == TType::tyInteger) op.IntegerRun = &R::IntegerIf;
        if (op.Type == TType::tyReal) op.RealRun = &R::RealIf;
        if (op.Type == TType::tyBoolean) op.BooleanRun = &R::BooleanIf;
        // A condition of a comparison of two numbers or a parity is tested by the if's own routine.
        const TOp& condition = FOps[op.Left];
        const TShape tested = shape(condition);
        const bool l = tested.LeftReal, r = tested.RightReal, t = tested.Leaves;
        op.StatementRun = &R::If;
        if (condition.Kind == TOpKind::okParity) op.StatementRun = &R::IfOf<&R::Parity>;
        if (IsComparison(condition.Kind) && tested.Numbers)
          op.StatementRun = ByRelation(condition.Kind, [&](auto AKind) {
            return R::IfComparisonOf<decltype(AKind)::value>(t, l, r);
          });
        if (IsComparison(condition.Kind) && tested.Numbers && !t && ValueAt(tested.Right))
          op.StatementRun = ByRelation(condition.Kind, [&](auto AKind) {
            return R::IfComparisonToLeafOf<decltype(AKind)::value>(l || r, r);
          });
        if (StringLeaves(condition))
          op.StatementRun = condition.Kind == TOpKind::okStringEqual ? &R::IfOf<&R::StringLeaves<true>>
                                                                     : &R::IfOf<&R::StringLeaves<false>>;
        // Ands and ors of two and marks kept in lists (L[k], ¬L[k]) are tested by the if's own routine too, the
        // routines their ops run.
        if ((condition.Kind == TOpKind::okAnd || condition.Kind == TOpKind::okOr) && condition.Count == 2)
          op.StatementRun = condition.Kind == TOpKind::okAnd ? &R::IfOf<&R::ConnectiveOfTwo<false>>
                                                             : &R::IfOf<&R::ConnectiveOfTwo<true>>;
        if (IsListTruth(op.Left)) op.StatementRun = &R::IfOf<&R::ListTruth>;
        if (condition.Kind == TOpKind::okNot && condition.Type == TType::tyBoolean && IsListTruth(condition.Left))
          op.StatementRun = &R::IfOf<&R::NotListTruth>;
        break;
      }
      case TOpKind::okStringEqual:
      case TOpKind::okStringNotEqual:
        if (StringLeaves(op))
          op.BooleanRun = op.Kind == TOpKind::okStringEqual ? &R::StringLeaves<true> : &R::StringLeaves<false>;
        break;
      case TOpKind::okEqual:
      case TOpKind::okNotEqual:
      case TOpKind::okLess:
      case TOpKind::okLessOrEqual:
      case TOpKind::okGreater:
      case TOpKind::okGreaterOrEqual:
        if (numbers)
          op.BooleanRun = ByRelation(op.Kind, [&](auto AKind) {
            return R::ComparisonOf<decltype(AKind)::value>(leaves, leftReal, rightReal);
          });
        if (numbers && !leaves && op.RightAt)
          op.BooleanRun = ByRelation(op.Kind, [&](auto AKind) {
            return R::ComparisonToLeafOf<decltype(AKind)::value>(leftReal || rightReal, rightReal);
          });
        break;
      case TOpKind::okAnd: op.BooleanRun = op.Count == 2 ? &R::ConnectiveOfTwo<false> : &R::Connective<false>; break;
      case TOpKind::okOr: op.BooleanRun = op.Count == 2 ? &R::ConnectiveOfTwo<true> : &R::Connective<true>; break;
      case TOpKind::okNot:
        if (op.Type == TType::tyBoolean) op.BooleanRun = &R::Not;
        if (op.Type == TType::tyBoolean && IsListTruth(op.Left)) op.BooleanRun = &R::NotListTruth;
        break;
      case TOpKind::okParity: op.BooleanRun = &R::Parity; break;
      case TOpKind::okSequence: op.StatementRun = &R::Sequence; break;
      case TOpKind::okBreak:
      case TOpKind::okContinue: op.StatementRun = &R::Signal; break;
      case TOpKind::okAssign:
        if (op.Type == TType::tyInteger) op.StatementRun = &R::AssignInteger;
        if (op.Type == TType::tyReal) op.StatementRun = &R::AssignReal;
        if (op.Type == TType::tyBoolean) op.StatementRun = &R::AssignBoolean;
        break;
      case TOpKind::okAccumulate:
        op.StatementRun = op.Type == TType::tyInteger ? &R::AccumulateInteger : &R::AccumulateReal;
        break;
      case TOpKind::okInc: op.StatementRun = &R::Inc; break;
      case TOpKind::okListEntryAssign:
      case TOpKind::okRowEntryAssign:
        if (op.Type == TType::tyInteger) op.StatementRun = &R::StoreListElement<false>;
        if (op.Type == TType::tyReal) op.StatementRun = &R::StoreListElement<true>;
        if (op.Type == TType::tyBoolean && op.Kind == TOpKind::okListEntryAssign) {
          op.StatementRun = &R::StoreListTruthStatement;
          op.BooleanRun = &R::StoreListTruth;
        }
        if (op.Type == TType::tyString && op.Kind == TOpKind::okListEntryAssign) op.StatementRun = &R::StoreListText;
        if (op.Type == TType::tyComplex && op.Kind == TOpKind::okListEntryAssign) ChooseComplexRoutine(op);
        break;
      case TOpKind::okVectorEntryAssign:
        op.StatementRun = byIndex(&R::StoreVectorEntry<TIndexForm::ifAny>, &R::StoreVectorEntry<TIndexForm::ifKept>,
                                  &R::StoreVectorEntry<TIndexForm::ifKeptStep>);
        if (const TOp& value = FOps[op.Left]; value.Kind == TOpKind::okConstant && IsNumberType(value.Type)) {
          op.Real = value.Type == TType::tyReal ? value.Real : static_cast<long double>(value.Integer);
          op.StatementRun = byIndex(&R::StoreVectorConstant<TIndexForm::ifAny>,
                                    &R::StoreVectorConstant<TIndexForm::ifKept>,
                                    &R::StoreVectorConstant<TIndexForm::ifKeptStep>);
        }
        break;
      // Statements of texts and lists, as EvalVoid runs them.
      case TOpKind::okAppend:
        if (op.Type == TType::tyVoid) op.StatementRun = &R::Append;
        break;
      case TOpKind::okAppendValue:
      case TOpKind::okPrepend:
      case TOpKind::okStringAssign:
        if (op.Type == TType::tyVoid) op.StatementRun = &R::AppendText;
        break;
      case TOpKind::okListAppend:
        if (op.Type == TType::tyVoid) op.StatementRun = &R::AppendToList;
        break;
      case TOpKind::okListExtend: op.StatementRun = &R::ExtendList; break;
      case TOpKind::okEntry:
        op.RealRun = KeptColumn(op) ? &R::KeptMatrixEntry : &R::MatrixEntry;
        break;
      case TOpKind::okEntryAssign:
        if (IsNumberType(op.Type)) op.StatementRun = KeptColumn(op) ? &R::StoreKeptMatrixEntry : &R::StoreMatrixEntry;
        break;
      case TOpKind::okElementMember:
        if (op.Type == TType::tyInteger) op.IntegerRun = &R::ElementMember<false>;
        if (op.Type == TType::tyReal) op.RealRun = &R::ElementMember<true>;
        break;
      case TOpKind::okElementMemberAssign:
        if (op.Type == TType::tyInteger) op.StatementRun = &R::StoreElementMember<false>;
        if (op.Type == TType::tyReal) op.StatementRun = &R::StoreElementMember<true>;
        break;
      case TOpKind::okFor: op.StatementRun = &R::For; break;
      case TOpKind::okForEach: op.StatementRun = &R::ForEach; break;
      case TOpKind::okWhile:
      case TOpKind::okUntil: op.StatementRun = &R::ConditionalLoop; break;
      case TOpKind::okComplexConstant:
      case TOpKind::okComplexArithmetic:
      case TOpKind::okComplexAbsolute:
      case TOpKind::okComplexAssign:
      case TOpKind::okComplexComparison:
        ChooseComplexRoutine(op);
        ChooseMixedComparison(op);
        break;
      default: break;
    }
    if (op.Type == TType::tyRational || op.Kind == TOpKind::okRationalReal) ChooseRationalRoutines(op);
  }
}

void TCompiledLoopBody::EvalVoid(int32_t AOp) {
  // One dispatch by kind: a statement's step (an if around a break, say) is mostly this routine.
  const TOp& op = FOps[AOp];
  switch (op.Kind) {
    case TOpKind::okIf: {
      const int32_t branch = Boolean(op.Left) ? op.Right : op.Third;
      if (branch < 0) return;
      // Mostly a break or a continue, signalled here rather than through another dispatch.
      if (const TOp& taken = FOps[branch]; taken.Kind == TOpKind::okBreak || taken.Kind == TOpKind::okContinue)
        return Signal(taken);
      return Statement(branch);
    }
    case TOpKind::okBreak:
    case TOpKind::okContinue: return Signal(op);
    case TOpKind::okAppend:
      FStrings[op.Index] += FStrings[op.Right];
      FWritten[op.Slot] = 1;
      return;
    case TOpKind::okAppendValue:
    case TOpKind::okPrepend:
    case TOpKind::okStringAssign: return EvalAppend(op);
    case TOpKind::okListAppend: return AppendToList(op);
    case TOpKind::okFor: return RunFor(op);
    case TOpKind::okForEach: return RunForEach(op);
    case TOpKind::okWhile:
    case TOpKind::okUntil: return RunConditionalLoop(op);
    case TOpKind::okListAssignAppend: {
      TQBObjectPtr element = AppendedElement(op.Left);
      if (FFailed) return;
      // The tree stores a copy with the element appended: the first append of a run makes that copy, the later
      // ones extend it, which nobody else holds.
      if (!FMadeLists[op.Index]) ReplaceList(op, ListCopy(op.Index));
      auto* list = const_cast<TQuorbexArray*>(FLists[op.Index]);
      list->Push(std::move(element));
      return;
    }
    case TOpKind::okListAssignCatenate: return CatenateInPlace(op);
    case TOpKind::okListExtend: return ExtendList(op);
    case TOpKind::okListAssign: {
      if (op.Third >= 0) return AssignMovedList(op);
      TQBObjectPtr made;
      if (op.Right >= 0) {
        made = ListCopy(op.Right);
      } else {
        auto list = std::make_unique<TQuorbexArray>();
        // A list the body goes on appending to is mostly made again as long as before: room for that at once.
        list->SetCapacity(op.Integer ? std::max(op.Count, RoomFor(op.Index)) : op.Count);
        made = std::move(list);
      }
      auto* list = static_cast<TQuorbexArray*>(made.get());
      const int32_t* operands = FOperands.data() + op.First;
      for (int32_t i = 0; i < op.Count; ++i) {
        const int32_t element = operands[i];
        if (Type(element) == TType::tyBoolean) {
          const bool b = Boolean(element);
          list->Push(NewBoolean(b));
          continue;
        }
        TLoopNumber value;
        Number(element, value);
        if (FFailed) return;
        list->Push(value.IsReal ? TQBObjectPtr(NewRealNumber(value.Real)) : TQBObjectPtr(NewInteger(value.Integer)));
      }
      if (op.Left >= 0) {
        TQBObjectPtr element = AppendedElement(op.Left);
        if (FFailed) return;
        list->Push(std::move(element));
      }
      ReplaceList(op, std::move(made));
      return;
    }
    case TOpKind::okListCompute: return ComputeList(op);
    case TOpKind::okListBuiltin: return ListFromBuiltin(op);
    case TOpKind::okListFromValue: return ListFromValue(op);
    case TOpKind::okValueAssign: return AssignValue(op);
    case TOpKind::okValueUnite: return UniteInPlace(op);
    case TOpKind::okVectorCopy: return CopyVector(op);
    case TOpKind::okVectorAssign: return AssignVector(op);
    case TOpKind::okListRemove:
    case TOpKind::okListAssignRemove:
    case TOpKind::okListInsert:
    case TOpKind::okListAssignInsert: return EditList(op);
    case TOpKind::okListAssignTruncate: return TruncateList(op);
    case TOpKind::okSwap: {
      const int64_t i = Integer(op.Left);
      const int64_t j = Integer(op.Right);
      const int64_t n = op.Count == 1 ? FVectors[op.Index]->Dimension() : FLists[op.Index]->GetElementCount();
      // Indices count from the end when negative, as the tree reads them; one outside raises there.
      if (FFailed || i == 0 || i > n || i < -n || j == 0 || j > n || j < -n) {
        Fail();
        return;
      }
      const int32_t a = static_cast<int32_t>(i > 0 ? i : n + 1 + i), b = static_cast<int32_t>(j > 0 ? j : n + 1 + j);
      if (op.Count == 1) {
        long double* data = const_cast<long double*>(FVectors[op.Index]->Data());
        const long double x = data[a - 1], y = data[b - 1];
        WriteEntry(data + a - 1, y, FUndo, FRenewedBefore);
        WriteEntry(data + b - 1, x, FUndo, FRenewedBefore);
        return;
      }
      auto* list = const_cast<TQuorbexArray*>(FLists[op.Index]);
      list->Swap(a, b);
      if (FUndo) {
        TListWrite& write = FListWritesBefore.emplace_back();
        write.List = list;
        write.Position = a;
        write.Swapped = b;
      }
      return;
    }
    case TOpKind::okMultipleAssign: {
      // Left unset: a step of a short body is mostly this, and each value is written before it is read.
      const int32_t* operands = FOperands.data() + op.First;
      int64_t integers[MaxMultipleTargets];
      long double reals[MaxMultipleTargets];
      for (int32_t i = 0; i < op.Count; ++i) {
        const TType type = Type(operands[i]);
        if (type == TType::tyReal)
          reals[i] = Real(operands[i]);
        else
          integers[i] = type == TType::tyBoolean ? (Boolean(operands[i]) ? 1 : 0) : Integer(operands[i]);
      }
      if (FFailed) return;
      for (int32_t i = 0; i < op.Count; ++i) {
        const int32_t slot = operands[op.Count + i];
        if (Type(operands[i]) == TType::tyReal)
          FReals[FSlots[slot].Index] = reals[i];
        else
          FIntegers[FSlots[slot].Index] = integers[i];
        FWritten[slot] = 1;
      }
      return;
    }
    // A sequence ending in a statement.
    default: return EvalSequence(op);
  }
}

void TCompiledLoopBody::EditList(const TOp& AOp) {
  const bool insert = AOp.Kind == TOpKind::okListInsert || AOp.Kind == TOpKind::okListAssignInsert;
  const int64_t k = AOp.Left >= 0 ? Integer(AOp.Left) : 1;
  TLoopNumber value;
  if (insert) Number(AOp.Right, value);
  if (FFailed) return;
  // An index the tree's reader refuses is the tree's to report.
  if (k < std::numeric_limits<int32_t>::min() || k > std::numeric_limits<int32_t>::max()) {
    Fail();
    return;
  }
  // The element appended behind is evaluated while the list is as the tree's copy leaves it, unchanged.
  if (AOp.Appended >= 0) return EditListAppended(AOp, k, value);
  const bool assigned = AOp.Kind == TOpKind::okListAssignRemove || AOp.Kind == TOpKind::okListAssignInsert;
  // The length of the list edited, as its variable shows it: an owed list's is its source's first elements.
  const int32_t source = assigned && AOp.First >= 0 ? AOp.First : AOp.Index;
  int64_t n = FLists[source]->GetElementCount();
  for (const TOwedList& owed : FOwedLists)
    if (owed.List == source) n = owed.Length;
  // From the end when negative. An index outside removes nothing, as the tree's removal ignores it; the tree's
  // insertion refuses one.
  const int64_t at = k < 0 ? n + 1 + k + (insert ? 1 : 0) : k;
  if (insert && (at < 1 || at > n + 1)) {
    Fail();
    return;
  }
  if (assigned) {
    // The tree changes a copy it takes of the source: taken here only where nobody else may hold the list, the
    // first time a run reaches a list of L, or from another source every time.
    if (AOp.First >= 0)
      ReplaceList(AOp, ListCopy(AOp.First));
    else if (!FMadeLists[AOp.Index])
      ReplaceList(AOp, ListCopy(AOp.Index));
  }
  if (!insert && (at < 1 || at > n)) return;
  auto* list = const_cast<TQuorbexArray*>(FLists[AOp.Index]);
  if (!list->OwnsObjects()) {
    Fail();
    return;
  }
  // Room for the record first: the list changes only once nothing can fail.
  if (FUndo && FListWritesBefore.size() == FListWritesBefore.capacity())
    FListWritesBefore.reserve(2 * FListWritesBefore.size() + 8);
  const auto position = static_cast<int32_t>(at);
  if (insert) {
    // The element the tree inserts is the value it evaluated: a new number of the default format.
    list->PutIn(position,
                value.IsReal ? TQBObjectPtr(NewRealNumber(value.Real)) : TQBObjectPtr(NewInteger(value.Integer)));
    if (FUndo) {
      TListWrite& write = FListWritesBefore.emplace_back();
      write.List = list;
      write.Position = position;
      write.Inserted = true;
    }
    return;
  }
  if (FUndo) {
    TListWrite& write = FListWritesBefore.emplace_back();
    write.List = list;
    write.Position = position;
    write.Removed = true;
    write.Replaced = list->TakeOut(position);
    return;
  }
  list->TakeOut(position);
}

void TCompiledLoopBody::AppendToList(const TOp& AOp) {
  // The element the tree appends is the value it evaluated: a new number of the default format, a new text.
  TQBObjectPtr element = AppendedElement(AOp.Left);
  if (FFailed) return;
  auto* list = const_cast<TQuorbexArray*>(FLists[AOp.Index]);
  list->Push(std::move(element));
}

void TCompiledLoopBody::EvalAppend(const TOp& AOp) {
  const String& text = EvalString(AOp.Left);
  if (FFailed) return;
  if (AOp.Kind == TOpKind::okAppendValue)
    FStrings[AOp.Index] += text;
  else if (AOp.Kind == TOpKind::okPrepend)
    FStrings[AOp.Index].insert(0, text);
  else if ((FOps[AOp.Left].Kind == TOpKind::okBuiltin || FOps[AOp.Left].Kind == TOpKind::okStringReplace ||
            FOps[AOp.Left].Kind == TOpKind::okFormatNumbers) &&
           &text != &FStrings[AOp.Index])
    // A call's text is its own until the call runs again: taken over, not copied.
    FStrings[AOp.Index].swap(const_cast<String&>(text));
  else
    FStrings[AOp.Index].assign(text);
  FWritten[AOp.Slot] = 1;
}

void TCompiledLoopBody::ComputeList(const TOp& AOp) {
  const int32_t* operands = FOperands.data() + AOp.First;
  const int64_t first = Integer(operands[0]);
  const int64_t last = Integer(operands[1]);
  if (FFailed) return;
  // Bounds the tree's reader refuses, and more elements than a list can hold, are the tree's to report.
  constexpr int64_t Lowest = std::numeric_limits<int32_t>::min(), Highest = std::numeric_limits<int32_t>::max();
  if (first < Lowest || first > Highest || last < Lowest || last > Highest || last - first + 1 > Highest) {
    Fail();
    return;
  }
  auto list = std::make_unique<TQuorbexArray>();
  // Room only for what is sure to be used soon, as the tree's list grows.
  if (last >= first) list->SetCapacity(static_cast<int32_t>(std::min<int64_t>(last - first + 1, 1 << 20)));
  const int32_t element = operands[2];
  const bool truths = Type(element) == TType::tyBoolean, values = Type(element) == TType::tyValue;
  const auto nodes = static_cast<uint64_t>(AOp.Real);
  for (int64_t k = first; k <= last; ++k) {
    FIntegers[AOp.Integer] = k;
    if (values) {
      TQBObjectPtr value = TakeValue(element);
      if (FFailed) return;
      list->Add(std::move(value));
    } else if (truths) {
      const bool b = Boolean(element);
      if (FFailed) return;
      list->Add(NewBoolean(b));
    } else {
      TLoopNumber value;
      Number(element, value);
      if (FFailed) return;
      list->Add(value.IsReal ? TQBObjectPtr(NewRealNumber(value.Real)) : TQBObjectPtr(NewInteger(value.Integer)));
    }
    FNodeCount += nodes;
    if (k < last && RequestWaiting()) return Interrupt();
  }
  ReplaceList(AOp, std::move(list));
}

void TCompiledLoopBody::CatenateInPlace(const TOp& AOp) {
  const int32_t* operands = FOperands.data() + AOp.First;
  std::array<const TQuorbexArray*, MaxCallArguments> lists;
  for (int32_t i = 0; i < AOp.Count; ++i) {
    const TQuorbexObject* value = EvalValue(operands[i]);
    if (FFailed) return;
    // Texts or vectors catenate as themselves, and a list with anything else fails: the tree's.
    if (!value || value->QBOClassType() != TQuorbexArray::StaticClass()) {
      Fail();
      return;
    }
    lists[i] = static_cast<const TQuorbexArray*>(value);
  }
  // As an append does: the first of a run makes the copy the tree would store, the later ones extend it.
  if (!FMadeLists[AOp.Index]) ReplaceList(AOp, ListCopy(AOp.Index));
  auto* list = const_cast<TQuorbexArray*>(FLists[AOp.Index]);
  for (int32_t i = 0; i < AOp.Count; ++i) {
    const TQuorbexArray& source = *lists[i];
    const int32_t n = source.GetElementCount();
    // A long list polls as the tree's copy does; the step's elements are taken back with it.
    constexpr int32_t Run = 0x10000;
    for (int32_t k = 0; k < n; k += Run) {
      list->PushCopies(source, k, std::min(n, k + Run));
      if (k + Run < n && RequestWaiting()) return Interrupt();
    }
  }
}

TQBObjectPtr TCompiledLoopBody::KeptValue() {
  if (FRootIsObject) return std::move(FKeptObject);
  if (FRootIsTruth) return NewBoolean(FValue.Integer != 0);
  return FValue.IsReal ? TQBObjectPtr(NewRealNumber(FValue.Real)) : TQBObjectPtr(NewInteger(FValue.Integer));
}

void TCompiledLoopBody::ReplaceList(const TOp& AOp, TQBObjectPtr AList) {
  if (!FOwedLists.empty()) {
    // The list leaving the variable pays what it owes; one owed is owed no more.
    PayOwedBy(AOp.Index);
    for (size_t k = 0; k < FOwedLists.size(); ++k)
      if (FOwedLists[k].List == AOp.Index) {
        FOwedLists.erase(FOwedLists.begin() + static_cast<std::ptrdiff_t>(k));
        break;
      }
  }
  TQuorbexVariable* variable = FSlots[AOp.Slot].Variable;
  // A list the running step put in the variable itself needs no record: the undo gives back the one before it.
  // Freed now, as the next step would free it, so that a step replacing a list many times (a line's short loop)
  // holds only one of them (i138w3).
  const bool record = FUndo && !ReplacedInStep(AOp.Index);
  // Room for the record first: the variable's list leaves it only once nothing can fail.
  if (record) ReserveListRecord();
  FLists[AOp.Index] = static_cast<const TQuorbexArray*>(AList.get());
  if (record)
    FListsReplaced.push_back({AOp.Index, variable->Extract(), FMadeLists[AOp.Index]});
  // The time of the change is taken when the run ends: a clock read at each step costs more than the store.
  variable->SetValueUntimed(std::move(AList));
  FExchanged[AOp.Index] = 1;
  FMadeLists[AOp.Index] = 1;
}

void TCompiledLoopBody::FindMoves() {
  // M's list may move to L when every op reaching M is a list assignment (of M or from M), so that only those
  // read an owed M; when L is written only by assignments and appends, which keep the elements M is owed; and
  // when M is a variable's the tree may write.
  FMoves = false;
  for (TOp& op : FOps) {
    if (op.Kind != TOpKind::okListAssign || op.Third < 0) continue;
    const TSlot& source = FSlots[op.Third];
    const TSlot& target = FSlots[op.Slot];
    const bool moves = source.Variable && !source.Variable->IsProtected() && source.ListUses == source.AssignUses &&
                       source.Index != target.Index && target.ListWrites == target.KeptWrites &&
                       std::find(FWrittenLists.begin(), FWrittenLists.end(), target.Index) == FWrittenLists.end();
    op.Third = moves ? op.Third : -1;
    FMoves = FMoves || moves;
  }
  for (TOp& op : FOps)
    if (op.Kind == TOpKind::okListAssign && op.Right < 0)
      op.Integer = std::find(FAppendedLists.begin(), FAppendedLists.end(), op.Index) != FAppendedLists.end();
  // Each list is owed once at most: the table never grows while a step runs.
  FOwedLists.reserve(FLists.size());
  FOwedBefore.reserve(FLists.size());
  FExchanged.assign(FLists.size(), 0);
}

int32_t TCompiledLoopBody::RoomFor(int32_t AIndex) const {
  int32_t length = FLists[AIndex]->GetElementCount();
  for (const TOwedList& owed : FOwedLists)
    if (owed.List == AIndex) length = owed.Length;
  return length + length / 8 + 4;
}

void TCompiledLoopBody::ReserveListRecord() {
  if (FListsReplaced.size() == FListsReplaced.capacity()) FListsReplaced.reserve(2 * FListsReplaced.size() + 8);
}

TQuorbexVariable* TCompiledLoopBody::ListVariable(int32_t AIndex) const {
  for (const TSlot& slot : FSlots)
    if (slot.Type == TType::tyList && slot.Index == AIndex && slot.Variable) return slot.Variable;
  return nullptr;
}

TQBObjectPtr TCompiledLoopBody::ListCopy(int32_t AIndex) const {
  for (const TOwedList& owed : FOwedLists)
    if (owed.List == AIndex) return FLists[owed.Source]->ClonePrefix(owed.Length);
  return FLists[AIndex]->Clone();
}

void TCompiledLoopBody::PayOwed(size_t AOwed, bool AInStep) {
  const TOwedList owed = FOwedLists[AOwed];
  // Polled only within a step, which an abort undoes.
  TQBObjectPtr copy = FLists[owed.Source]->ClonePrefix(owed.Length, AInStep);
  TQuorbexVariable* variable = ListVariable(owed.List);
  if (AInStep && FUndo) ReserveListRecord();
  FLists[owed.List] = static_cast<const TQuorbexArray*>(copy.get());
  if (AInStep && FUndo)
    FListsReplaced.push_back({owed.List, variable->Extract(), FMadeLists[owed.List]});
  variable->SetValue(std::move(copy));
  FMadeLists[owed.List] = 1;
  FOwedLists.erase(FOwedLists.begin() + static_cast<std::ptrdiff_t>(AOwed));
}

void TCompiledLoopBody::PayOwedBy(int32_t AIndex) {
  for (size_t k = FOwedLists.size(); k-- > 0;)
    if (FOwedLists[k].Source == AIndex) PayOwed(k, true);
}

TQBObjectPtr TCompiledLoopBody::AppendedElement(int32_t AOperand) {
  if (Type(AOperand) == TType::tyValue) return TakeValue(AOperand);
  if (Type(AOperand) == TType::tyString) {
    const String& text = EvalString(AOperand);
    if (FFailed) return nullptr;
    return NewString(text);
  }
  TLoopNumber value;
  Number(AOperand, value);
  if (FFailed) return nullptr;
  return value.IsReal ? TQBObjectPtr(NewRealNumber(value.Real)) : TQBObjectPtr(NewInteger(value.Integer));
}

void TCompiledLoopBody::AssignMovedList(const TOp& AOp) {
  TQBObjectPtr element;
  if (AOp.Left >= 0) {
    element = AppendedElement(AOp.Left);
    if (FFailed) return;
  }
  const int32_t source = AOp.Right, target = AOp.Index;
  const auto add = [&](TQuorbexArray& AList) {
    if (element) AList.Push(std::move(element));
  };
  // A list this run did not make may be held elsewhere (a ForEach further out walks it); an owed one is copied
  // from its source.
  if (!FMadeLists[source]) {
    TQBObjectPtr made = ListCopy(source);
    add(static_cast<TQuorbexArray&>(*made));
    ReplaceList(AOp, std::move(made));
    return;
  }
  // The target's list leaves its variable: what it owes is paid first. The two variables exchange their lists:
  // the source's, extended, is the target's, and what it owes the target owes; the target's old one waits in the
  // source, owed, for the source's next store (or for the step's undo, which exchanges them back).
  PayOwedBy(target);
  if (FUndo) ReserveListRecord();
  auto* moved = const_cast<TQuorbexArray*>(FLists[source]);
  const int32_t length = moved->GetElementCount();
  // The last that can fail (an abort polled, no memory): nothing has changed until it is done.
  add(*moved);
  for (size_t k = 0; k < FOwedLists.size(); ++k)
    if (FOwedLists[k].List == target) {
      FOwedLists.erase(FOwedLists.begin() + static_cast<std::ptrdiff_t>(k));
      break;
    }
  for (TOwedList& owed : FOwedLists)
    if (owed.Source == source) owed.Source = target;
  FOwedLists.push_back({source, target, length});
  FSlots[AOp.Slot].Variable->ExchangeValues(*FSlots[AOp.Third].Variable);
  FLists[source] = FLists[target];
  FLists[target] = moved;
  if (FUndo) FListsReplaced.push_back({target, nullptr, FMadeLists[target], source, length});
  FMadeLists[target] = 1;
  // Owed, the source takes the slow path of every op that reads it.
  FMadeLists[source] = 0;
  FExchanged[target] = 1;
}

void TCompiledLoopBody::BindArguments(const TOp& ACall) {
  // Each argument goes to its parameter's slot, which only the body reads.
  const int32_t* operands = FOperands.data() + ACall.First;
  for (int32_t i = 0; i < ACall.Count; ++i) {
    const int32_t argument = operands[i], index = operands[ACall.Count + i];
    switch (Type(argument)) {
      case TType::tyReal: FReals[index] = Real(argument); break;
      case TType::tyBoolean: FIntegers[index] = Boolean(argument) ? 1 : 0; break;
      case TType::tyList: break;  // the parameter is the list's slot itself
      default: FIntegers[index] = Integer(argument);
    }
  }
}

namespace {

// Two integers compare as integers, anything else as reals; every value held is finite, so all are ordered.
inline int Order(const TLoopNumber& A, const TLoopNumber& B) {
  if (!A.IsReal && !B.IsReal) return A.Integer < B.Integer ? -1 : A.Integer > B.Integer ? 1 : 0;
  const long double x = A.IsReal ? A.Real : static_cast<long double>(A.Integer);
  const long double y = B.IsReal ? B.Real : static_cast<long double>(B.Integer);
  return x < y ? -1 : x > y ? 1 : 0;
}

inline bool Holds(TOpKind AKind, int AOrder) {
  switch (AKind) {
    case TOpKind::okEqual: return AOrder == 0;
    case TOpKind::okNotEqual: return AOrder != 0;
    case TOpKind::okLess: return AOrder < 0;
    case TOpKind::okLessOrEqual: return AOrder <= 0;
    case TOpKind::okGreater: return AOrder > 0;
    default: return AOrder >= 0;
  }
}

}  // namespace

inline void TCompiledLoopBody::Number(int32_t AOp, TLoopNumber& AValue) {
  if (IsReal(AOp))
    AValue.SetReal(Real(AOp));
  else
    AValue.SetInteger(Integer(AOp));
}

bool TCompiledLoopBody::Compare(const TOp& AOp) {
  // Every operand first, then the pairs from the left until one fails.
  const int32_t* operands = FOperands.data() + AOp.First;
  if (AOp.Count == 2) {
    const int32_t a = operands[0], b = operands[1];
    if (!IsReal(a) && !IsReal(b)) {
      const int64_t x = Integer(a), y = Integer(b);
      return Holds(AOp.Kind, x < y ? -1 : x > y ? 1 : 0);
    }
    const long double x = Real(a), y = Real(b);
    return Holds(AOp.Kind, x < y ? -1 : x > y ? 1 : 0);
  }
  std::array<TLoopNumber, MaxChain> values;
  for (int32_t i = 0; i < AOp.Count; ++i) Number(operands[i], values[i]);
  for (int32_t i = 1; i < AOp.Count; ++i)
    if (!Holds(AOp.Kind, Order(values[i - 1], values[i]))) return false;
  return true;
}

bool TCompiledLoopBody::SetElement(const TOp& AOp) {
  const int64_t x = Integer(AOp.Left);
  if (FFailed) return false;
  // The variable may hold something else by now (the tree ran between two runs): then the tree's error.
  const TQuorbexObject* set = FSetVariables[static_cast<size_t>(AOp.Index)]->ObjRef();
  if (!set || set->QBOClassType() != TQuorbexSet::StaticClass()) return Fail() != 0;
  const TQuorbexInteger element(x);
  return TQuorbexSet::ElementOf(element, *static_cast<const TQuorbexSet*>(set)) == (AOp.Integer == 0);
}

bool TCompiledLoopBody::EvalBooleanRest(int32_t AOp) {
  const TOp& op = FOps[AOp];
  switch (op.Kind) {
    case TOpKind::okListEntry: return ListTruth(op);
    case TOpKind::okListEntryAssign: return StoreListTruth(op);
    case TOpKind::okValueElement: return TruthOfValueElement(op);
    case TOpKind::okContains: return ContainsNumber(op);
    case TOpKind::okComplexComparison: return ComplexComparisonRun(*this, op);
    case TOpKind::okConstant:
    case TOpKind::okRead:
      return Boolean(AOp);
    case TOpKind::okAssign: {
      const bool b = Boolean(op.Left);
      if (!FFailed) {
        FIntegers[op.Index] = b ? 1 : 0;
        FWritten[op.Slot] = 1;
      }
      return b;
    }
    case TOpKind::okSequence: {
      const int32_t* operands = FOperands.data() + op.First;
      for (int32_t i = 0; i + 1 < op.Count; ++i) {
        Statement(operands[i]);
        // A signal ends the sequence; its value goes to no reader.
        if (FSignal != TSignal::sgNone) return 0;
      }
      return Boolean(operands[op.Count - 1]);
    }
    case TOpKind::okCall:
      BindArguments(op);
      return Boolean(op.Slot);
    case TOpKind::okRecursiveCall: {
      TSavedFrame saved;
      if (!EnterFrame(op, saved)) return Fail() != 0;
      const bool b = Boolean(FFrames[op.Slot].Root);
      LeaveFrame(op, saved);
      return b;
    }
    case TOpKind::okIf:
      return Boolean(op.Left) ? Boolean(op.Right) : Boolean(op.Third);
    case TOpKind::okNot:
      return !Boolean(op.Left);
    case TOpKind::okFail:
      return Fail() != 0;
    case TOpKind::okBooleanOfInteger:
      return op.Routine->BooleanOfInteger(Integer(op.Left));
    case TOpKind::okBooleanOfCharacter: {
      const String& text = EvalString(op.Left);
      if (FFailed || text.size() != 1) return Fail() != 0;
      return op.Routine->BooleanOfCharacter(text[0]);
    }
    case TOpKind::okWholeCall:
    case TOpKind::okListRecursionCall:
    case TOpKind::okFunctionValueCall: {
      TLoopNumber v;
      CallForNumber(op, v);
      return !FFailed && v.Integer != 0;
    }
    case TOpKind::okBuiltin: {
      TLoopNumber v;
      CallBuiltin(op, v);
      return !FFailed && v.Integer != 0;
    }
    case TOpKind::okCharEqual:
    case TOpKind::okCharNotEqual: {
      // One unit of the text, counted from the end when negative, as the tree reads it.
      const String& text = FStrings[op.Index];
      const int64_t i = Integer(op.Right), n = static_cast<int64_t>(text.size());
      if (FFailed || i == 0 || i > n || i < -n) return Fail() != 0;
      const bool equal = op.Integer == static_cast<int64_t>(text[static_cast<size_t>(i > 0 ? i - 1 : n + i)]);
      return equal == (op.Kind == TOpKind::okCharEqual);
    }
    case TOpKind::okStringSearch: {
      const String& text = EvalString(op.Left);
      if (FFailed) return false;
      const String& pattern = EvalString(op.Right);
      if (FFailed) return false;
      if (op.Integer == 3) return !pattern.empty() && text.find(pattern) != String::npos;
      return FindFirstOccurrence(pattern, text, {}, 0) != 0;
    }
    case TOpKind::okSetElement:
      return SetElement(op);
    case TOpKind::okValueEqual:
    case TOpKind::okValueNotEqual:
      return ValueEquality(op);
    case TOpKind::okStringEqual:
    case TOpKind::okStringNotEqual: {
      // Both texts are made first, as the tree evaluates both operands; the left one's may be the right one's
      // buffer only when they are the same op.
      const String& left = EvalString(op.Left);
      if (FFailed) return false;
      const String& right = EvalString(op.Right);
      if (FFailed) return false;
      return (left == right) == (op.Kind == TOpKind::okStringEqual);
    }
    default:
      return Compare(op);
  }
}

// The kinds most steps are made of, each evaluated by a small routine that hands every other kind to the full
// one: a short routine saves few registers on the way in, and most ops recurse into it.
bool TCompiledLoopBody::EvalBoolean(int32_t AOp) {
  const TOp& op = FOps[AOp];
  switch (op.Kind) {
    case TOpKind::okEqual:
    case TOpKind::okNotEqual:
    case TOpKind::okLess:
    case TOpKind::okLessOrEqual:
    case TOpKind::okGreater:
    case TOpKind::okGreaterOrEqual: {
      if (op.Count != 2) break;
      // Both operands first, left to right, then the one pair; every number held is finite.
      const int32_t* operands = FOperands.data() + op.First;
      const int32_t a = operands[0], b = operands[1];
      if (!IsReal(a) && !IsReal(b)) {
        const int64_t x = Integer(a);
        const int64_t y = Integer(b);
        switch (op.Kind) {
          case TOpKind::okEqual: return x == y;
          case TOpKind::okNotEqual: return x != y;
          case TOpKind::okLess: return x < y;
          case TOpKind::okLessOrEqual: return x <= y;
          case TOpKind::okGreater: return x > y;
          default: return x >= y;
        }
      }
      const long double x = Real(a);
      const long double y = Real(b);
      switch (op.Kind) {
        case TOpKind::okEqual: return x == y;
        case TOpKind::okNotEqual: return x != y;
        case TOpKind::okLess: return x < y;
        case TOpKind::okLessOrEqual: return x <= y;
        case TOpKind::okGreater: return x > y;
        default: return x >= y;
      }
    }
    case TOpKind::okParity:
      return ((Integer(op.Left) & 1) != 0) == (op.Integer != 0);
    case TOpKind::okAnd:
    case TOpKind::okOr: {
      // The first operand that decides ends it; the rest are not evaluated.
      const bool decides = op.Kind == TOpKind::okOr;
      const int32_t* operands = FOperands.data() + op.First;
      for (int32_t i = 0; i < op.Count; ++i)
        if (Boolean(operands[i]) == decides) return decides;
      return !decides;
    }
    default:
      break;
  }
  return EvalBooleanRest(AOp);
}

int64_t TCompiledLoopBody::EvalInteger(int32_t AOp) {
  const TOp& op = FOps[AOp];
  switch (op.Kind) {
    case TOpKind::okAssign: {
      // A failed step stores nothing more, so a body that is one assignment has nothing to undo.
      const int64_t n = Integer(op.Left);
      if (!FFailed) {
        FIntegers[op.Index] = n;
        FWritten[op.Slot] = 1;
      }
      return n;
    }
    case TOpKind::okAccumulate: {
      // The variable is read before the addend, which may assign it, as the sum reads its operands.
      const int64_t a = FIntegers[op.Index];
      const int64_t b = Integer(op.Left);
      if (FFailed) return 0;
      if (!IntegerSumIsExact(a, b)) return Fail();
      FIntegers[op.Index] = a + b;
      FWritten[op.Slot] = 1;
      return a + b;
    }
    case TOpKind::okSum:
    case TOpKind::okDifference:
    case TOpKind::okProduct: {
      const int64_t a = Integer(op.Left);
      const int64_t b = Integer(op.Right);
      if (op.Kind == TOpKind::okSum) return IntegerSumIsExact(a, b) ? a + b : Fail();
      if (op.Kind == TOpKind::okDifference) return IntegerSumIsExact(a, b) ? a - b : Fail();
      return IntegerProductIsExact(static_cast<long double>(a) * static_cast<long double>(b)) ? a * b : Fail();
    }
    case TOpKind::okIf:
      return Boolean(op.Left) ? Integer(op.Right) : Integer(op.Third);
    case TOpKind::okIntegerOfIntegers: {
      const int64_t a = Integer(op.Left);
      const int64_t b = Integer(op.Right);
      return op.Routine->IntegerOfIntegers(a, b);
    }
    case TOpKind::okIntegerOfIntegersIf: {
      const int64_t a = Integer(op.Left);
      const int64_t b = Integer(op.Right);
      int64_t r;
      return !FFailed && op.Routine->IntegerOfIntegersIf(a, b, r) ? r : Fail();
    }
    // A recursion over a list is mostly these three; the call's frame has a routine of its own, which keeps this
    // one short.
    case TOpKind::okRecursiveCall: return IntegerCall(op);
    case TOpKind::okListEntry: return IntegerElement(op);
    case TOpKind::okLength:
      if (op.Count == 3) {
        const TQuorbexObject* value = EvalValue(op.Left);
        return value ? value->GetValueCount() : 0;
      }
      return op.Count == 1   ? static_cast<int64_t>(FStrings[op.Index].size())
             : op.Count == 2 ? static_cast<int64_t>(EvalString(op.Left).size())
                             : FLists[op.Index]->GetValueCount();
    case TOpKind::okVectorEntryAssign: {
      const int64_t n = Integer(op.Left);
      if (!FFailed) StoreVectorEntry(op, static_cast<long double>(n));
      return n;
    }
    case TOpKind::okInc: {
      // The step first, then the variable as it is after it, as the tree reads it again.
      const int64_t step = op.Left >= 0 ? Integer(op.Left) : 1;
      if (FFailed) return 0;
      int64_t r;
      // The negative of the smallest step wraps, as the tree negates it.
      const int64_t signedStep = op.Integer < 0 ? static_cast<int64_t>(0 - static_cast<uint64_t>(step)) : step;
      if (__builtin_add_overflow(FIntegers[op.Index], signedStep, &r)) return Fail();
      FIntegers[op.Index] = r;
      FWritten[op.Slot] = 1;
      return r;
    }
    case TOpKind::okListEntryAssign:
    case TOpKind::okElementMemberAssign: {
      // A histogram's count or a member counted on: the element found once.
      TLoopNumber v;
      if (op.Update) {
        UpdateElement(op, v);
        return FFailed ? 0 : v.Integer;
      }
      // A sort's element moved, mostly.
      if (op.Kind != TOpKind::okListEntryAssign) break;
      v.SetInteger(Integer(op.Left));
      if (!FFailed) StoreListEntry(op, v);
      return v.Integer;
    }
    default:
      break;
  }
  return EvalIntegerRest(AOp);
}

int64_t TCompiledLoopBody::IntegerCall(const TOp& AOp) {
  // EnterFrame and LeaveFrame for integers alone, the parameters' places at hand: a recursion of integers is
  // mostly its calls.
  if (AOp.IntegerFrame) {
    if (FFailed || RequestWaiting()) return Fail();
    const TFrame& frame = FFrames[AOp.Slot];
    const int32_t levels = AOp.Integer > 0 ? static_cast<int32_t>(AOp.Integer) : frame.Height + 1;
    if (FLevels + levels + frame.Height > FLevelBudget) return Fail();
    FNodeCount += frame.Nodes;
    const int32_t* operands = FOperands.data() + AOp.First;
    const int32_t count = AOp.Count;
    int64_t values[MaxCallArguments];
    for (int32_t i = 0; i < count; ++i) values[i] = Integer(operands[i]);
    if (FFailed) return Fail();
    const int32_t* places = operands + count;
    int64_t saved[MaxCallArguments];
    for (int32_t i = 0; i < count; ++i) {
      saved[i] = FIntegers[places[i]];
      FIntegers[places[i]] = values[i];
    }
    FLevels += levels;
    const int64_t n = Integer(frame.Root);
    FLevels -= levels;
    for (int32_t i = 0; i < count; ++i) FIntegers[places[i]] = saved[i];
    return n;
  }
  TSavedFrame saved;
  if (!EnterFrame(AOp, saved)) return Fail();
  const int64_t n = Integer(FFrames[AOp.Slot].Root);
  LeaveFrame(AOp, saved);
  return n;
}

long double TCompiledLoopBody::EvalReal(int32_t AOp) {
  const TOp& op = FOps[AOp];
  long double r;
  switch (op.Kind) {
    case TOpKind::okAssign: {
      const long double x = Real(op.Left);
      if (!FFailed) {
        FReals[op.Index] = x;
        FWritten[op.Slot] = 1;
      }
      return x;
    }
    case TOpKind::okAccumulate: {
      // Two reads or constants store nothing: their value first, so that the sum's other term is not spilt across
      // the call (an 80-bit store and load).
      if (const TOp& addend = FOps[op.Left]; addend.Leaves) {
        const long double e = addend.Type == TType::tyReal ? LeavesReal(addend) : Real(op.Left);
        r = FReals[op.Index] + e;
      } else {
        const long double a = FReals[op.Index];
        r = a + Real(op.Left);
      }
      if (FFailed || !std::isfinite(r)) return static_cast<long double>(Fail());
      FReals[op.Index] = r;
      FWritten[op.Slot] = 1;
      return r;
    }
    case TOpKind::okSum:
    case TOpKind::okDifference:
    case TOpKind::okProduct:
    case TOpKind::okQuotient: {
      const long double x = Real(op.Left);
      const long double y = Real(op.Right);
      r = op.Kind == TOpKind::okSum          ? x + y
          : op.Kind == TOpKind::okDifference ? x - y
          : op.Kind == TOpKind::okProduct    ? x * y
                                             : x / y;
      // As in the full routine: a result that is not finite is the tree's.
      if (!std::isfinite(r)) return static_cast<long double>(Fail());
      return r;
    }
    case TOpKind::okIf:
      return Boolean(op.Left) ? Real(op.Right) : Real(op.Third);
    case TOpKind::okVectorEntry: return RealElement(op);
    case TOpKind::okAbsolute: return std::fabs(Real(op.Left));
    case TOpKind::okRealOfReal: {
      // Outside its domain the function's value is complex.
      const long double x = Real(op.Left);
      if (op.Routine->Domain && !op.Routine->Domain->Contains(x)) return static_cast<long double>(Fail());
      const long double y = op.Routine->RealOfReal(x);
      // Every number a compiled body holds is finite, and so is such a routine's value of one.
      if (op.Routine->Faultless) return y;
      if (op.Routine->FaultsInValue) return std::isfinite(y) ? y : static_cast<long double>(Fail());
      return CheckedReal(y);
    }
    case TOpKind::okPower: {
      if (op.Integer == 0) break;
      // The power routine's square-and-multiply, which for such an exponent and a base within 2^±1000 neither
      // overflows nor underflows on its way; elsewhere the routine itself.
      const long double x = Real(op.Left);
      const long double a = std::fabs(x);
      if (a < 0x1p1000L && (a > 0x1p-1000L || x == 0)) {
        long double result = 1, base = x;
        for (uint32_t e = static_cast<uint32_t>(op.Integer);;) {
          if (e & 1u) result *= base;
          e >>= 1;
          if (e == 0) return result;
          base *= base;
        }
      }
      if (FFailed) return 0;
      r = RealPower(x, static_cast<long double>(op.Integer));
      if ((FWorkerMode && FpFaultPending()) || !std::isfinite(r)) return static_cast<long double>(Fail());
      return r;
    }
    // A sort's step in a vector mostly moves entries.
    case TOpKind::okVectorEntryAssign: {
      const long double x = Real(op.Left);
      if (!FFailed) StoreVectorEntry(op, x);
      return x;
    }
    // A dot product or a matrix's product with a vector in lists is mostly these.
    case TOpKind::okListEntry:
    case TOpKind::okRowEntry: return RealElement(op);
    default:
      break;
  }
  return EvalRealRest(AOp);
}

int64_t TCompiledLoopBody::Fail() {
  FFailed = true;
  return 0;
}

int64_t TCompiledLoopBody::EvalIntegerRest(int32_t AOp) {
  const TOp& op = FOps[AOp];
  switch (op.Kind) {
    case TOpKind::okCharCode: {
      // ord takes one unit; the tree raises for any other text.
      const String& text = EvalString(op.Left);
      if (FFailed || text.size() != 1) return Fail();
      return static_cast<int64_t>(text[0]);
    }
    case TOpKind::okCodedAssign: {
      const int64_t n = Integer(op.Left);
      if (!FFailed) {
        FCodes[op.Index] = op.Right >= 0 ? FCodes[op.Right] : static_cast<uint64_t>(op.Integer);
        FIntegers[op.Index] = n;
        FWritten[op.Slot] = 1;
      }
      return n;
    }
    case TOpKind::okIndexedFold: return IntegerFold(op);
    case TOpKind::okContainerFold: return IntegerContainerFold(op);
    case TOpKind::okValueFold: {
      if (op.Count == 1) return DigitsFold(Integer(op.Left), op.Integer);
      const TQuorbexObject* value = EvalValue(op.Left);
      if (FFailed || !value) return Fail();
      if (value->QBOClassType() != TQuorbexArray::StaticClass()) {
        // Another container (a vector): the next compiling takes it by its own aggregate, as a real first.
        if (!ValueAggregated(op.Aggregate)) FCallTypes.emplace_back(op.Aggregate, TType::tyReal);
        return Fail();
      }
      return IntegerElementsFold(static_cast<const TQuorbexArray*>(value)->Elements(), op.Integer);
    }
    case TOpKind::okValueAggregate: {
      TLoopNumber n;
      return ValueAggregate(op, n) ? n.Integer : Fail();
    }
    case TOpKind::okValueElement: return IntegerOfValueElement(op);
    case TOpKind::okCount: return CountOf(op);
    case TOpKind::okRandomInt: {
      // The ranges the function takes, drawn as it draws; any other the tree refuses.
      const int64_t a = op.Count == 2 ? Integer(op.Left) : 0;
      const int64_t b = Integer(op.Count == 2 ? op.Right : op.Left);
      if (FFailed || a < INT32_MIN || b > INT32_MAX || a >= b || (op.Count == 1 && b <= 0)) return Fail();
      return a + RandomInt64Counted(b - a, FRandomDraws);
    }
    case TOpKind::okEntryAssign: {
      const int64_t n = Integer(op.Left);
      if (!FFailed) StoreEntry(op, static_cast<long double>(n));
      return n;
    }
    case TOpKind::okConstant:
    case TOpKind::okRead:
      return Integer(AOp);
    case TOpKind::okSequence: {
      const int32_t* operands = FOperands.data() + op.First;
      for (int32_t i = 0; i + 1 < op.Count; ++i) {
        Statement(operands[i]);
        // A signal ends the sequence; its value goes to no reader.
        if (FSignal != TSignal::sgNone) return 0;
      }
      return Integer(operands[op.Count - 1]);
    }
    case TOpKind::okCall:
      BindArguments(op);
      return Integer(op.Slot);
    case TOpKind::okNot:
      return ~Integer(op.Left);
    case TOpKind::okIntegerOfInteger: {
      int64_t r;
      return op.Routine->IntegerOfInteger(Integer(op.Left), r) ? r : Fail();
    }
    case TOpKind::okIntegerOfReal: {
      // Beyond 64 bits the routine raises in worker mode and answers as the tree does in GUI mode.
      const int64_t r = op.Routine->IntegerOfReal(Real(op.Left));
      return FWorkerMode && FpFaultPending() ? Fail() : r;
    }
    case TOpKind::okRoundedQuotient: {
      // The tree's quotient is the rational a/b (or the integer), whose real is the one rounded division of the
      // two: the same as that of a and b before they are reduced. Division by zero raises there.
      const int64_t a = Integer(op.Left), b = Integer(op.Right);
      if (FFailed || b == 0 || a == INT64_MIN || b == INT64_MIN) return Fail();
      if (op.Routine->IntegerOfQuotient) return op.Routine->IntegerOfQuotient(a, b);
      return op.Routine->IntegerOfReal(static_cast<long double>(a) / static_cast<long double>(b));
    }
    case TOpKind::okListEntryAssign:
    case TOpKind::okRowEntryAssign: {
      TLoopNumber v;
      if (op.Update) {
        UpdateElement(op, v);
        return FFailed ? 0 : v.Integer;
      }
      v.SetInteger(Integer(op.Left));
      if (!FFailed) StoreListEntry(op, v);
      return v.Integer;
    }
    case TOpKind::okRowEntry: return IntegerElement(op);
    case TOpKind::okElementMember: {
      TLoopNumber v;
      return ElementMember(op, v) ? v.Integer : Fail();
    }

    case TOpKind::okElementMemberAssign: {
      TLoopNumber v;
      if (op.Update) {
        UpdateElement(op, v);
        return FFailed ? 0 : v.Integer;
      }
      v.SetInteger(Integer(op.Left));
      if (!FFailed) StoreElementMember(op, v);
      return v.Integer;
    }
    case TOpKind::okStringSearch: {
      const String& text = EvalString(op.Left);
      if (FFailed) return 0;
      const String& pattern = EvalString(op.Right);
      if (FFailed) return 0;
      return op.Integer == 0 ? FindFirstOccurrence(pattern, text, {}, 0) : FindAllOccurrences(pattern, text, {}, 0);
    }
    case TOpKind::okListInc:
    case TOpKind::okRowInc:
    case TOpKind::okElementMemberInc: {
      // The place found once, its integer counted where it is, as the tree's inc changes the number it finds.
      const int64_t step = op.Left >= 0 ? Integer(op.Left) : 1;
      if (FFailed) return 0;
      TQuorbexObject* element = op.Kind == TOpKind::okListInc  ? ListElement(op)
                                : op.Kind == TOpKind::okRowInc ? RowElement(op)
                                                               : nullptr;
      if (op.Kind == TOpKind::okElementMemberInc) {
        int32_t member;
        if (!ElementStructure(op, member, element)) element = nullptr;
      }
      TLoopNumber v;
      if (FFailed || !element || !LoopNumberOf(element, v) || v.IsReal) return Fail();
      const int64_t signedStep = op.Integer < 0 ? static_cast<int64_t>(0 - static_cast<uint64_t>(step)) : step;
      int64_t r;
      if (__builtin_add_overflow(v.Integer, signedStep, &r)) return Fail();
      if (FUndo) FRenewedBefore.Push({element, static_cast<uint64_t>(v.Integer), 0, TRenewed::rkInteger});
      RenewInteger(element, r);
      return r;
    }
    case TOpKind::okFail: return Fail();
    case TOpKind::okWholeCall:
    case TOpKind::okListRecursionCall:
    case TOpKind::okFunctionValueCall: {
      TLoopNumber v;
      CallForNumber(op, v);
      return FFailed ? 0 : v.Integer;
    }
    case TOpKind::okBuiltin: {
      TLoopNumber v;
      CallBuiltin(op, v);
      return FFailed ? 0 : v.Integer;
    }
    case TOpKind::okNegation: {
      const int64_t a = Integer(op.Left);
      return a == INT64_MIN ? Fail() : -a;
    }
    default:
      break;
  }
  const int64_t a = Integer(op.Left), b = Integer(op.Right);
  switch (op.Kind) {
    case TOpKind::okQuotient:
      // Division by zero raises, an inexact quotient is a rational.
      if (b == 0 || (a == INT64_MIN && b == -1) || a % b != 0) return Fail();
      return a / b;
    case TOpKind::okPower: {
      // 0^0 and 0^−k raise, a negative exponent gives a rational, beyond the exact range a real.
      int64_t p;
      if (b < 0 || (a == 0 && b == 0) || !ExactIntegerPower(a, static_cast<uint64_t>(b), p)) return Fail();
      return p;
    }
    default:
      return Fail();
  }
}

long double TCompiledLoopBody::EvalRealRest(int32_t AOp) {
  const TOp& op = FOps[AOp];
  switch (op.Kind) {
    case TOpKind::okVectorNorm:
    case TOpKind::okMatrixMeasure: return VectorRealRun(*this, op);
    case TOpKind::okValueAggregate: {
      TLoopNumber n;
      return ValueAggregate(op, n) ? n.Real : static_cast<long double>(Fail());
    }
    case TOpKind::okValueElement: return RealOfValueElement(op);
    case TOpKind::okIndexedFold: return RealFold(op);
    case TOpKind::okContainerFold: return RealContainerFold(op);
    case TOpKind::okEntry: {
      const long double* entry = Entry(op);
      return entry ? *entry : 0;
    }
    case TOpKind::okEntryAssign: {
      const long double x = Real(op.Left);
      if (!FFailed) StoreEntry(op, x);
      return x;
    }
    case TOpKind::okListEntryAssign:
    case TOpKind::okRowEntryAssign: {
      TLoopNumber v;
      if (op.Update) {
        UpdateElement(op, v);
        return FFailed ? 0 : v.Real;
      }
      v.SetReal(Real(op.Left));
      if (!FFailed) StoreListEntry(op, v);
      return v.Real;
    }
    case TOpKind::okElementMember: {
      TLoopNumber v;
      return ElementMember(op, v) ? v.Real : static_cast<long double>(Fail());
    }

    case TOpKind::okElementMemberAssign: {
      TLoopNumber v;
      if (op.Update) {
        UpdateElement(op, v);
        return FFailed ? 0 : v.Real;
      }
      v.SetReal(Real(op.Left));
      if (!FFailed) StoreElementMember(op, v);
      return v.Real;
    }
    case TOpKind::okFail: return static_cast<long double>(Fail());
    case TOpKind::okConstant:
    case TOpKind::okRead:
      return Real(AOp);
    case TOpKind::okSequence: {
      const int32_t* operands = FOperands.data() + op.First;
      for (int32_t i = 0; i + 1 < op.Count; ++i) {
        Statement(operands[i]);
        // A signal ends the sequence; its value goes to no reader.
        if (FSignal != TSignal::sgNone) return 0;
      }
      return Real(operands[op.Count - 1]);
    }
    case TOpKind::okCall:
      BindArguments(op);
      return Real(op.Slot);
    case TOpKind::okRecursiveCall: {
      TSavedFrame saved;
      if (!EnterFrame(op, saved)) return static_cast<long double>(Fail());
      const long double x = Real(FFrames[op.Slot].Root);
      LeaveFrame(op, saved);
      return x;
    }
    case TOpKind::okNegation:
      return -Real(op.Left);
    case TOpKind::okRealOfReals:
      return CheckedReal(op.Routine->RealOfReals(Real(op.Left), Real(op.Right)));
    case TOpKind::okWholeCall:
    case TOpKind::okListRecursionCall:
    case TOpKind::okFunctionValueCall: {
      TLoopNumber v;
      CallForNumber(op, v);
      return FFailed ? 0 : v.Real;
    }
    case TOpKind::okBuiltin: {
      TLoopNumber v;
      CallBuiltin(op, v);
      return FFailed ? 0 : v.Real;
    }
    case TOpKind::okRandomReal: {
      // The bounds first, as the tree reads its evaluated arguments, then the draw, and the node's formula.
      const long double a = op.Count >= 1 ? Real(op.Left) : 0, b = op.Count == 2 ? Real(op.Right) : 0;
      const long double r = RandomReal();
      ++FRandomDraws;
      return CheckedReal(op.Count == 0 ? r : op.Count == 1 ? r * a : a + r * (b - a));
    }
    default:
      break;
  }
  const long double x = Real(op.Left), y = Real(op.Right);
  long double r;
  switch (op.Kind) {
    case TOpKind::okPower:
      // 0^0 raises; a negative base with a non-whole exponent goes to the complex plane, an integer base tested
      // as an integer's power is.
      if ((x == 0 && y == 0) || (IsReal(op.Right) && PowerLeavesReals(x, y, !IsReal(op.Left))))
        return static_cast<long double>(Fail());
      r = RealPower(x, y);
      // Its square-and-multiply can overflow on the way to a finite result: in worker mode the flags tell. A
      // power by a fraction is exp2(y⋅log2 x) of x > 0 (or 0 of x = 0), whose product, |log2 x| being below
      // 2^15, is finite for |y| < 2^16000, so that an overflow, its one fault, shows as ∞ (i138u6).
      if (FWorkerMode && !(std::fabs(y) < 0x1p16000L && !IsWholeReal(y)) && FpFaultPending())
        return static_cast<long double>(Fail());
      break;
    default:
      return static_cast<long double>(Fail());
  }
  // Every number a compiled body holds is finite, and a sum, difference, product or quotient of finite operands
  // raises the invalid, division-by-zero or overflow flag exactly when its result is not finite; such a result
  // is left to the tree, which then raises the fault in worker mode or keeps the ∞ or NaN. Only the power reads
  // the flags.
  if (!std::isfinite(r)) return static_cast<long double>(Fail());
  return r;
}

long double* TCompiledLoopBody::VectorEntry(const TOp& AOp) {
  const TRealVector& v = *FVectors[AOp.Index];
  // Indices count from the end when negative, as the tree reads them; one outside raises there.
  const uint64_t n = static_cast<uint64_t>(v.Dimension()), place = PlaceOf(Index(AOp), n);
  if (FFailed || place >= n) {
    Fail();
    return nullptr;
  }
  return v.Data() + place;
}

void TCompiledLoopBody::StoreVectorEntry(const TOp& AOp, long double AValue) {
  if (long double* entry = VectorEntry(AOp)) WriteEntry(entry, AValue, FUndo, FRenewedBefore);
}

void TCompiledLoopBody::StoreListEntry(const TOp& AOp, const TLoopNumber& AValue) {
  if (AValue.IsReal)
    StoreElement<true>(AOp, AValue.Real);
  else
    StoreElement<false>(AOp, AValue.Integer);
}

[[gnu::always_inline]] inline void TCompiledLoopBody::ReplaceElement(TQuorbexObject* AElement,
                                                                     const TLoopNumber* ABefore,
                                                                     const TLoopNumber& AValue, TQuorbexArray* AList,
                                                                     TQuorbexStructure* AStructure,
                                                                     int32_t APosition) {
  if (ABefore && ABefore->IsReal == AValue.IsReal) {
    // A number of the same class is made anew in its place: no allocation. One holding the value already (bit
    // for bit, −0 is not 0) is left as it is.
    constexpr size_t Bytes = 10;  // the 80-bit real; the rest of its storage is padding
    if (AValue.IsReal ? std::memcmp(&ABefore->Real, &AValue.Real, Bytes) == 0 : ABefore->Integer == AValue.Integer)
      return;
    if (FUndo) FRenewedBefore.Push(TRoutines::Renewed(AElement, *ABefore));
    Renew(AElement, AValue);
    return;
  }
  ReplaceWithNew(AValue, AList, AStructure, APosition);
}

void TCompiledLoopBody::ReplaceWithNew(const TLoopNumber& AValue, TQuorbexArray* AList, TQuorbexStructure* AStructure,
                                       int32_t APosition) {
  TQBObjectPtr value =
      AValue.IsReal ? TQBObjectPtr(NewRealNumber(AValue.Real)) : TQBObjectPtr(NewInteger(AValue.Integer));
  if (AStructure) {
    TQBObjectPtr replaced = AStructure->Release(APosition);
    AStructure->SetValueByIndex(APosition, std::move(value));
    if (FUndo) FListWritesBefore.push_back({nullptr, APosition, std::move(replaced), AStructure});
    return;
  }
  TQBObjectPtr replaced = AList->Release(APosition);
  AList->SetElement(APosition, std::move(value));
  if (FUndo) FListWritesBefore.push_back({AList, APosition, std::move(replaced), nullptr});
}

void TCompiledLoopBody::StoreElementMember(const TOp& AOp, const TLoopNumber& AValue) {
  int32_t member;
  TQuorbexObject* value;
  TQuorbexStructure* structure = ElementStructure(AOp, member, value);
  if (!structure) {
    Fail();
    return;
  }
  TLoopNumber before;
  ReplaceElement(value, LoopNumberOf(value, before) ? &before : nullptr, AValue, nullptr, structure, member);
}

void TCompiledLoopBody::UpdateElement(const TOp& AOp, TLoopNumber& AValue) {
  const TOp& sum = FOps[AOp.Left];
  TQuorbexObject* element;
  TQuorbexArray* list = nullptr;
  TQuorbexStructure* structure = nullptr;
  int32_t position;
  if (AOp.Kind == TOpKind::okElementMemberAssign) {
    structure = ElementStructure(AOp, position, element);
    if (!structure) {
      Fail();
      return;
    }
  } else {
    // As StoreListEntry finds it, and ListEntry counts it.
    list = const_cast<TQuorbexArray*>(FLists[AOp.Index]);
    const int64_t i = Index(AOp), n = list->GetElementCount();
    if (FFailed || !list->OwnsObjects() || i == 0 || i > n || i < -n) {
      Fail();
      return;
    }
    position = static_cast<int32_t>(i > 0 ? i : n + i + 1);
    element = list->Elements()[static_cast<size_t>(position - 1)].get();
  }
  // The element as its read takes it: a finite number of the read's type, or the step is the tree's; a number of
  // the other type has the next compiling read the list's numbers as either.
  TLoopNumber before;
  if (!LoopNumberOf(element, before) || before.IsReal != (FOps[sum.Left].Type == TType::tyReal)) {
    if (AOp.Kind == TOpKind::okListEntryAssign) ElementMissed(FOps[sum.Left], element);
    Fail();
    return;
  }
  // The sum by EvalInteger's and EvalReal's rules.
  const bool difference = sum.Kind == TOpKind::okDifference;
  if (sum.Type == TType::tyInteger) {
    const int64_t e = Integer(sum.Right);
    if (!IntegerSumIsExact(before.Integer, e)) {
      Fail();
      return;
    }
    AValue.SetInteger(difference ? before.Integer - e : before.Integer + e);
  } else {
    const long double x = before.IsReal ? before.Real : static_cast<long double>(before.Integer);
    const long double y = Real(sum.Right);
    const long double r = difference ? x - y : x + y;
    if (!std::isfinite(r)) {
      Fail();
      return;
    }
    AValue.SetReal(r);
  }
  ReplaceElement(element, &before, AValue, list, structure, position);
}

void TCompiledLoopBody::Interrupt() {
  FInterrupted = true;
  Fail();
}

[[gnu::always_inline]] inline bool TCompiledLoopBody::StepEnds(const TOp& AOp, bool ALast) {
  // A failed step stops here: harmless values could loop for ever.
  if (FFailed) return true;
  if (FSignal != TSignal::sgNone && TakeSignal()) return true;
  FNodeCount += static_cast<uint64_t>(AOp.Integer);
  if (ALast) return true;
  if (!RequestWaiting()) return false;
  Interrupt();
  return true;
}

bool TCompiledLoopBody::FoldRange(const TOp& AOp, int64_t& AFirst, int64_t& ALast) {
  AFirst = Integer(AOp.Left);
  ALast = Integer(AOp.Right);
  if (FFailed) return false;
  // The tree counts the terms in 32 bits and refuses a range beyond.
  if (AFirst <= ALast &&
      static_cast<uint64_t>(ALast) - static_cast<uint64_t>(AFirst) >= static_cast<uint64_t>(INT32_MAX)) {
    Fail();
    return false;
  }
  return true;
}

[[gnu::always_inline]] inline bool TCompiledLoopBody::TermEnds(const TOp& AOp, bool ALast) {
  if (FFailed) return true;
  FNodeCount += static_cast<uint64_t>(AOp.Integer);
  if (ALast) return true;
  if (!RequestWaiting()) return false;
  Interrupt();
  return true;
}

int64_t TCompiledLoopBody::IntegerFold(const TOp& AOp) {
  int64_t first, last;
  if (!FoldRange(AOp, first, last)) return 0;
  const bool product = AOp.Count == 1;
  int64_t r = product ? 1 : 0;
  if (first > last) return r;
  for (int64_t i = first;; ++i) {
    FIntegers[AOp.Index] = i;
    const int64_t term = Integer(AOp.Third);
    if (FFailed) return 0;
    // An exact result beyond 64 bits gives way to the real one there.
    if (product ? __builtin_mul_overflow(r, term, &r) : __builtin_add_overflow(r, term, &r)) return Fail();
    if (TermEnds(AOp, i == last)) return FFailed ? 0 : r;
  }
}

long double TCompiledLoopBody::RealFold(const TOp& AOp) {
  int64_t first, last;
  if (!FoldRange(AOp, first, last)) return 0;
  // No term: the tree's exact 0 or 1, not a real.
  if (first > last) return static_cast<long double>(Fail());
  const bool product = AOp.Count == 1;
  long double r = product ? 1 : 0;
  for (int64_t i = first;; ++i) {
    FIntegers[AOp.Index] = i;
    const long double term = Real(AOp.Third);
    if (FFailed) return 0;
    r = product ? r * term : r + term;
    if (TermEnds(AOp, i == last)) return FFailed ? 0 : CheckedReal(r);
  }
}

int64_t TCompiledLoopBody::IntegerContainerFold(const TOp& AOp) {
  return IntegerElementsFold(FLists[AOp.Index]->Elements(), AOp.Integer);
}

int64_t TCompiledLoopBody::DigitsFold(int64_t AValue, int64_t AKind) {
  // The decimal digits of |n| as digits(n) lists them (0 the one digit 0): their sum, product, max or min.
  if (FFailed) return 0;
  uint64_t u = AValue < 0 ? 0 - static_cast<uint64_t>(AValue) : static_cast<uint64_t>(AValue);
  int64_t r = AKind == 0 ? 0 : AKind == 1 ? 1 : AKind == 2 ? 0 : 9;
  do {
    const int64_t d = static_cast<int64_t>(u % 10);
    u /= 10;
    switch (AKind) {
      case 0: r += d; break;
      case 1: r *= d; break;
      case 2: r = std::max(r, d); break;
      default: r = std::min(r, d);
    }
  } while (u != 0);
  return r;
}

int64_t TCompiledLoopBody::IntegerElementsFold(std::span<const TQBObjectPtr> AElements, int64_t AKind) {
  // Integers only, as the tree keeps the result exact: other members are the tree's.
  const std::span<const TQBObjectPtr> elements = AElements;
  const int64_t kind = AKind;
  // The sum of none is 0 and the product 1; the extrema of none the tree refuses.
  if (elements.empty()) return kind == 0 ? 0 : kind == 1 ? 1 : Fail();
  int64_t r;
  if (!IntegerOf(elements[0].get(), r)) return Fail();
  for (size_t i = 1; i < elements.size(); ++i) {
    int64_t x;
    if (!IntegerOf(elements[i].get(), x)) return Fail();
    switch (kind) {
      // An exact result beyond 64 bits gives way to the real one there.
      case 0:
        if (__builtin_add_overflow(r, x, &r)) return Fail();
        break;
      case 1:
        if (__builtin_mul_overflow(r, x, &r)) return Fail();
        break;
      case 2: r = std::max(r, x); break;
      default: r = std::min(r, x);
    }
  }
  return r;
}

long double TCompiledLoopBody::RealContainerFold(const TOp& AOp) {
  const bool vector = AOp.Count == 1;
  const TRealVector* v = vector ? FVectors[AOp.Index] : nullptr;
  const std::span<const TQBObjectPtr> elements =
      vector ? std::span<const TQBObjectPtr>() : FLists[AOp.Index]->Elements();
  const size_t n = vector ? static_cast<size_t>(v->Dimension()) : elements.size();
  // Of none, the sum and the product are exact and the extrema refused.
  if (n == 0) return static_cast<long double>(Fail());
  const int64_t kind = AOp.Integer;
  // The fold starts from 0 or 1 as the tree's does (so that a sum of −0 is +0); the extrema from the first.
  long double r = kind == 0 ? 0 : 1;
  for (size_t i = 0; i < n; ++i) {
    long double x;
    if (vector)
      x = v->Data()[i];
    else if (!RealOf(elements[i].get(), x))
      return static_cast<long double>(Fail());
    switch (kind) {
      case 0: r += x; break;
      case 1: r *= x; break;
      // Takes x when it is at least as far along, as the tree does.
      case 2: r = i == 0 || x >= r ? x : r; break;
      default: r = i == 0 || x <= r ? x : r;
    }
  }
  return CheckedReal(r);
}

void TCompiledLoopBody::RunFor(const TOp& AOp) {
  const int64_t first = Integer(AOp.Left);
  const int64_t last = Integer(AOp.Right);
  if (FFailed || first > last) return;
  for (int64_t i = first;; ++i) {
    FIntegers[AOp.Index] = i;
    Body(AOp.Third);
    // The last step never forms last + 1, which may not exist.
    if (StepEnds(AOp, i == last)) return;
  }
}

// ForEach over the value a call makes (i138s3).
int32_t TCompiledLoopBody::CompileForEachOfValue(TQBExprNode* ANode, const TScope& AScope, int32_t& AHeight) {
  // The value of a generic call (the set of a number's prime factors), walked as the tree walks it: its
  // elements by their places, integers only (Count 2, Left the call).
  int32_t h1 = 0, h3 = 0;
  const size_t opsBefore = FOps.size();
  const int32_t value = CompileNode(ANode->GetExprChild(0), AScope, h1);
  if (value < 0) return -1;
  TOp& call = FOps[value];
  if (call.Kind != TOpKind::okBuiltin || call.Measured || (call.Type != TType::tyValue && !call.Guessed)) return -1;
  GuessValue(value);
  TOp op;
  op.Kind = TOpKind::okForEach;
  op.Type = TType::tyVoid;
  op.Count = 2;
  op.Left = value;
  const auto* variable = static_cast<const TQBSymbolExprNode*>(ANode->GetExprChild(1));
  TQBExprNodeList nodes;
  FindSymbolNodes(ANode->GetExprChild(2), variable->Symbol, nodes);
  // Texts once a run has met them (QBCompiledForEachTexts.inc).
  op.Aggregate = ANode;
  op.Slot = NewSlot(ForEachOfValueType(ANode), nullptr);
  op.Index = FSlots[op.Slot].Index;
  TScope inner = AScope;
  for (const TQBExprNode* node : nodes) inner.Parameters.emplace_back(node, op.Slot);
  BindLoopSlot(inner, op.Slot);
  op.Third = CompileNode(ANode->GetExprChild(2), inner, h3);
  if (op.Third < 0) return RetypeForEachOfValue(ANode, FSlots[op.Slot].Type);
  op.Integer = static_cast<int64_t>(FunctionNodes(ANode->GetExprChild(2))) + 1;
  // The value may have no element: what the body stores is stored only by some runs.
  if (AssignsSince(opsBefore)) FBranches = true;
  AHeight = 1 + std::max(h1, h3);
  return AddOp(op);
}

void TCompiledLoopBody::RunForEachOfValue(const TOp& AOp) {
  const TQuorbexObject* container = EvalValue(AOp.Left);
  if (FFailed || !container) {
    Fail();
    return;
  }
  // The count at the start, as the tree takes it; the value is the step's own, which no body changes.
  int32_t count = 0;
  try {
    count = container->GetValueCount();
  } catch (...) {
    Fail();
    return;
  }
  const bool list = container->QBOClassType() == TQuorbexArray::StaticClass();
  if (FSlots[AOp.Slot].Type == TType::tyString) return RunForEachOfTexts(AOp, container, count);
  for (int32_t i = 1; i <= count; ++i) {
    bool integer = false;
    if (list) {
      integer = IntegerOf(static_cast<const TQuorbexArray*>(container)->Elements()[static_cast<size_t>(i - 1)].get(),
                          FIntegers[AOp.Index]);
    } else {
      try {
        const TQBObjectPtr element = container->GetValue(i);
        integer = IntegerOf(element.get(), FIntegers[AOp.Index]);
      } catch (...) {
        integer = false;
      }
    }
    // Any other element is the tree's; a text is kept for the next compiling.
    if (!integer) {
      if (list)
        NoteForEachOfTexts(AOp,
                           static_cast<const TQuorbexArray*>(container)->Elements()[static_cast<size_t>(i - 1)].get());
      Fail();
      return;
    }
    Body(AOp.Third);
    if (StepEnds(AOp, i == count)) return;
  }
}

void TCompiledLoopBody::RunForEach(const TOp& AOp) {
  if (AOp.Count == 2) return RunForEachOfValue(AOp);
  // The count is the one at the start, as the tree takes it; each element is read at its step, so that the
  // body's writes to the entries show as they do there.
  const bool vector = AOp.Count == 1;
  const bool real = FSlots[AOp.Slot].Type == TType::tyReal;
  if (vector) {
    const TRealVector& v = *FVectors[AOp.First];
    const int64_t count = v.Dimension();
    for (int64_t i = 0; i < count; ++i) {
      TRealBits(v.Data()[i]).StoreTo(FReals[AOp.Index]);
      Body(AOp.Third);
      if (StepEnds(AOp, i + 1 == count)) return;
    }
    return;
  }
  if (FSlots[AOp.Slot].Type == TType::tyStructure) {
    // The body neither writes the list's elements nor appends to it (it does not compile so): the elements stay
    // where they are for the whole loop.
    const std::span<const TQBObjectPtr> elements = FLists[AOp.First]->Elements();
    const size_t count = elements.size();
    for (size_t i = 0; i < count; ++i) {
      const TQuorbexObject* element = elements[i].get();
      // Mostly of the plain class, which needs no walk up the classes.
      const auto* structure = element && OfClass<TQuorbexStructure>(*element)
                                  ? static_cast<const TQuorbexStructure*>(element)
                                  : QBOCast<TQuorbexStructure>(element);
      if (!structure || !BindMembers(*structure, AOp.Left, AOp.Right)) {
        Fail();
        return;
      }
      FIntegers[AOp.Index] = reinterpret_cast<intptr_t>(structure);
      Body(AOp.Third);
      if (StepEnds(AOp, i + 1 == count)) return;
    }
    return;
  }
  if (FSlots[AOp.Slot].Type == TType::tyString || FSlots[AOp.Slot].Type == TType::tyList)
    return RunForEachOfElements(AOp);
  const int64_t count = static_cast<int64_t>(FLists[AOp.First]->Elements().size());
  for (int64_t i = 1; i <= count; ++i) {
    // An element of the other type, or none, the body having shortened the list, is the tree's.
    const std::span<const TQBObjectPtr> elements = FLists[AOp.First]->Elements();
    const TQuorbexObject* element = static_cast<size_t>(i) <= elements.size() ? elements[i - 1].get() : nullptr;
    if (!(real ? RealOf(element, FReals[AOp.Index]) : IntegerOf(element, FIntegers[AOp.Index]))) {
      Fail();
      return;
    }
    Body(AOp.Third);
    if (StepEnds(AOp, i == count)) return;
  }
}

void TCompiledLoopBody::RunConditionalLoop(const TOp& AOp) {
  const bool conditionFirst = AOp.Kind == TOpKind::okWhile;
  for (;;) {
    if (conditionFirst) {
      const bool holds = Boolean(AOp.Left);
      if (FFailed || !holds) return;
      Body(AOp.Third);
      if (FFailed) return;
      if (FSignal != TSignal::sgNone && TakeSignal()) return;
    } else {
      Body(AOp.Third);
      if (FFailed) return;
      if (FSignal != TSignal::sgNone && TakeSignal()) return;
      const bool holds = Boolean(AOp.Left);
      if (FFailed || holds) return;
    }
    FNodeCount += static_cast<uint64_t>(AOp.Integer);
    if (RequestWaiting()) return Interrupt();
  }
}

long double TCompiledLoopBody::CheckedReal(long double AResult) {
  // A routine's fault shows in the flags in worker mode, where the tree fails; a result that is not finite the
  // tree keeps or raises.
  if ((FWorkerMode && FpFaultPending()) || !std::isfinite(AResult)) return static_cast<long double>(Fail());
  return AResult;
}

// Inlined into both loops' drivers: a step of a short body is mostly this.
[[gnu::always_inline]] inline bool TCompiledLoopBody::RunStep(bool& AEnded) {
  if (FUndo) {
    for (size_t k = 0; k < FAssignedIntegers.size(); ++k) FIntegersBefore[k] = FIntegers[FAssignedIntegers[k]];
    for (size_t k = 0; k < FAssignedCodes.size(); ++k) FCodesBefore[k] = FCodes[FAssignedCodes[k]];
    for (size_t k = 0; k < FAssignedReals.size(); ++k)
      std::memcpy(&FRealsBefore[k], &FReals[FAssignedReals[k]], sizeof(long double));
    for (size_t k = 0; k < FAssignedComplexes.size(); ++k) FComplexesBefore[k] = FComplexes[FAssignedComplexes[k]];
    for (size_t k = 0; k < FAssignedStrings.size(); ++k) FStringLengthsBefore[k] = FStrings[FAssignedStrings[k]].size();
    // A text extended at its start is given back whole.
    for (size_t k = 0; k < FPrependedStrings.size(); ++k) FPrependedBefore[k].assign(FStrings[FPrependedStrings[k]]);
    FRenewedBefore.Count = 0;
    FListWritesBefore.clear();
    FUnitedBefore.clear();
    // The values the step before replaced, vectors, are kept to be written again (i138p).
    for (TListReplaced& replaced : FListsReplaced)
      if (replaced.Index < 0) FVectorSpares.Keep(std::move(replaced.Before));
    FListsReplaced.clear();
    if (FMoves) FOwedBefore.assign(FOwedLists.begin(), FOwedLists.end());
    for (size_t k = 0; k < FAppendedLists.size(); ++k)
      FListLengthsBefore[k] = FLists[FAppendedLists[k]]->GetElementCount();
    if (FBranches)
      for (size_t k = 0; k < FAssignedSlots.size(); ++k) FWrittenBefore[k] = FWritten[FAssignedSlots[k]];
  }
  FRandomDraws = 0;
  FFailed = false;
  FInterrupted = false;
  FLevels = 0;
  FSignal = TSignal::sgNone;
  FBroke = false;
  AEnded = false;
  bool bodyRan = true;
  try {
    if (FConditionOp < 0) {
      if (!FKeepValue)
        Body(FRoot);
      else if (FRootIsObject)
        FKeptObject = AppendedElement(FRoot);
      else if (FRootIsTruth)
        FValue.SetInteger(Boolean(FRoot) ? 1 : 0);
      else
        Number(FRoot, FValue);
    } else if (FConditionFirst) {
      AEnded = !Boolean(FConditionOp);
      bodyRan = !AEnded;
      if (bodyRan) Body(FRoot);
      if (FSignal != TSignal::sgNone) AEnded = TakeSignal();
    } else {
      Body(FRoot);
      // A continue still tests the condition; a break ends the loop without it.
      AEnded = (FSignal != TSignal::sgNone && TakeSignal()) || Boolean(FConditionOp);
    }
    if (FSignal != TSignal::sgNone) FBroke = TakeSignal();
  } catch (const Exception&) {
    FFailed = true;  // a routine that raised: the tree raises it again where the step fails
  } catch (const std::bad_alloc&) {
    FFailed = true;  // a string that cannot grow: undone, the variables written back, the tree reports it
  }
  if (FFailed) {
    FSignal = TSignal::sgNone;
    FBroke = false;
    AEnded = false;  // a condition computed from a failed operation says nothing
    if (FUndo) {
      for (size_t k = 0; k < FAssignedIntegers.size(); ++k) FIntegers[FAssignedIntegers[k]] = FIntegersBefore[k];
      for (size_t k = 0; k < FAssignedCodes.size(); ++k) FCodes[FAssignedCodes[k]] = FCodesBefore[k];
      for (size_t k = 0; k < FAssignedReals.size(); ++k)
        std::memcpy(&FReals[FAssignedReals[k]], &FRealsBefore[k], sizeof(long double));
      for (size_t k = 0; k < FAssignedComplexes.size(); ++k) FComplexes[FAssignedComplexes[k]] = FComplexesBefore[k];
      for (size_t k = 0; k < FAssignedStrings.size(); ++k) FStrings[FAssignedStrings[k]].resize(FStringLengthsBefore[k]);
      for (size_t k = 0; k < FPrependedStrings.size(); ++k) FStrings[FPrependedStrings[k]].swap(FPrependedBefore[k]);
      // Before the appends are undone: an element appended and then assigned is given back first. The numbers
      // renewed in place (and the entries) come first, while every element they were written in is still held.
      for (size_t k = FRenewedBefore.Count; k-- > 0;) TRoutines::GiveBack(FRenewedBefore.Items[k]);
      FRenewedBefore.Count = 0;
      for (size_t k = FUnitedBefore.size(); k-- > 0;) FUnitedBefore[k].first->TruncateTo(FUnitedBefore[k].second);
      FUnitedBefore.clear();
      for (size_t k = FListWritesBefore.size(); k-- > 0;) {
        TListWrite& write = FListWritesBefore[k];
        if (write.Swapped)
          write.List->Swap(write.Position, write.Swapped);
        else if (write.Removed)
          write.List->PutIn(write.Position, std::move(write.Replaced));
        else if (write.Inserted)
          write.List->TakeOut(write.Position);
        else if (write.Structure)
          write.Structure->SetValueByIndex(write.Position, std::move(write.Replaced));
        else
          write.List->SetElement(write.Position, std::move(write.Replaced));
      }
      FListWritesBefore.clear();
      // The lists replaced come back before the appends are undone, which may have extended the lists replaced.
      for (size_t k = FListsReplaced.size(); k-- > 0;) {
        TListReplaced& replaced = FListsReplaced[k];
        if (replaced.Index < 0) {
          // A variable's value of another kind (okValueAssign), given back.
          FValueVariables[static_cast<size_t>(-1 - replaced.Index)]->SetValue(std::move(replaced.Before));
          FollowValue(-1 - replaced.Index);
          continue;
        }
        if (replaced.MovedFrom >= 0) {
          // The two lists, as the later records left them, exchanged back, the moved one at the length it had.
          ListVariable(replaced.Index)->ExchangeValues(*ListVariable(replaced.MovedFrom));
          std::swap(FLists[replaced.Index], FLists[replaced.MovedFrom]);
          const_cast<TQuorbexArray*>(FLists[replaced.MovedFrom])->Truncate(replaced.Length);
          FMadeLists[replaced.MovedFrom] = 1;
          FMadeLists[replaced.Index] = replaced.MadeBefore;
          continue;
        }
        for (const TSlot& slot : FSlots)
          if (slot.Type == TType::tyList && slot.Index == replaced.Index && slot.Variable) {
            FLists[replaced.Index] = static_cast<const TQuorbexArray*>(replaced.Before.get());
            slot.Variable->SetValue(std::move(replaced.Before));
            break;
          }
        FMadeLists[replaced.Index] = replaced.MadeBefore;
      }
      FListsReplaced.clear();
      if (FMoves) FOwedLists.assign(FOwedBefore.begin(), FOwedBefore.end());
      for (size_t k = 0; k < FAppendedLists.size(); ++k)
        const_cast<TQuorbexArray*>(FLists[FAppendedLists[k]])->Truncate(FListLengthsBefore[k]);
      if (FBranches)
        for (size_t k = 0; k < FAssignedSlots.size(); ++k) FWritten[FAssignedSlots[k]] = FWrittenBefore[k];
    }
    if (FWorkerMode) FpClearFlags();
    if (FRandomDraws) UndoRandomReals(FRandomDraws);
    return false;
  }
  // A while loop's last test runs no body and so stores nothing.
  if (bodyRan) FStepsDone = true;
  ++FStepCount;
  FNodeCount += FStepNodes;
  return true;
}

bool TCompiledLoopBody::Step(const TLoopNumber& ALoopValue) {
  if (FLoopIsReal != ALoopValue.IsReal) return false;
  if (FLoopIsReal)
    TRealBits(ALoopValue.Real).StoreTo(FReals[FLoopIndex]);
  else
    FIntegers[FLoopIndex] = ALoopValue.Integer;
  // A structure's members the body reads, taken in before the step; one that is not there is the tree's.
  if (FStructureList &&
      !BindMembers(*reinterpret_cast<const TQuorbexStructure*>(ALoopValue.Integer), FLoopMembers, FLoopMembersEnd))
    return false;
  bool ended;
  return RunStep(ended);
}

template <class TNext>
bool TCompiledLoopBody::RunSteps(int64_t& AIndex, int64_t ALast, TNext ANext) {
  bool finished = false;
  for (;;) {
    if (RequestWaiting()) break;
    bool ended;
    if (!RunStep(ended)) {
      if (!FInterrupted) ++FFallbacks;
      break;
    }
    if (AIndex == ALast || FBroke) {
      finished = true;
      break;
    }
    ++AIndex;
    if (!ANext(AIndex)) {
      ++FFallbacks;
      break;
    }
  }
  Finish(finished);
  return finished;
}

bool TCompiledLoopBody::Run(int64_t& AIndex, int64_t ALast) {
  // The steps' loop with the step inlined: a for loop's step of a short body is mostly this.
  if (!Worthwhile(AIndex, ALast)) return false;
  TLoopNumber first;
  first.SetInteger(AIndex);
  if (!Prepare(&first)) return false;
  FIntegers[FLoopIndex] = AIndex;
  return RunSteps(AIndex, ALast, [this](int64_t AAt) {
    FIntegers[FLoopIndex] = AAt;
    return true;
  });
}

void TCompiledLoopBody::CallForNumber(const TOp& AOp, TLoopNumber& AValue) {
  if (AOp.Kind == TOpKind::okWholeCall)
    CallWhole(AOp, AValue);
  else if (AOp.Kind == TOpKind::okListRecursionCall)
    CallListRecursion(AOp, AValue);
  else
    CallFunctionValue(AOp, AValue);
}

bool TCompiledLoopBody::RunFromFirst(int64_t& AIndex, int64_t ALast) {
  if (!Worthwhile(AIndex, ALast)) return false;
  const int64_t first = AIndex;
  const int32_t fallbacks = FFallbacks, recompiles = FRecompiles;
  if (Run(AIndex, ALast)) return true;
  if (AIndex == first) {
    // No step done: as if not tried, but for a body that needs a name not made yet, which waits for it.
    FFallbacks = fallbacks;
    FRecompiles = recompiles;
    if (FMissingNames.empty() && TQBFunction::RequestWord(FLoop->GetContext())) FNotCompilable = false;
  }
  return false;
}

bool TCompiledLoopBody::Run(int64_t& AIndex, int64_t ALast, const TQuorbexArray& AList) {
  // The steps' loop with the step inlined, each element taken by the one class the body was compiled for: a
  // ForEach's step over a list of numbers is mostly this.
  if (!Worthwhile(AIndex, ALast)) return false;
  FLoopTruths = false;
  if (const std::span<const TQBObjectPtr> elements = AList.Elements();
      static_cast<size_t>(AIndex) - 1 < elements.size() && elements[static_cast<size_t>(AIndex) - 1] &&
      elements[static_cast<size_t>(AIndex) - 1]->QBOClassType() == TQuorbexBoolean::StaticClass())
    return RunTruths(AIndex, ALast, AList);
  // Read anew at each step: the body may append to the list, which moves its elements; a step on the tree may
  // have shortened it.
  const auto element = [&AList](int64_t AAt) -> const TQuorbexObject* {
    const std::span<const TQBObjectPtr> elements = AList.Elements();
    const size_t at = static_cast<size_t>(AAt) - 1;
    if (at >= elements.size()) return nullptr;
    // A long list's elements lie beyond the caches: the ones a few steps ahead are fetched early.
    constexpr size_t Ahead = 8;
    if (at + Ahead < elements.size()) __builtin_prefetch(elements[at + Ahead].get());
    return elements[at].get();
  };
  TLoopNumber first;
  if (!AsLoopNumber(element(AIndex), first)) {
    ++FFallbacks;
    return false;
  }
  if (!Prepare(&first)) return false;
  if (FLoopIsReal)
    TRealBits(first.Real).StoreTo(FReals[FLoopIndex]);
  else
    FIntegers[FLoopIndex] = first.Integer;
  // An element of the other type, or no number, is the tree's.
  return RunSteps(AIndex, ALast, [&](int64_t AAt) {
    const TQuorbexObject* next = element(AAt);
    return FLoopIsReal ? RealOf(next, FReals[FLoopIndex]) : IntegerOf(next, FIntegers[FLoopIndex]);
  });
}

bool TCompiledLoopBody::RunTexts(int64_t& AIndex, int64_t ALast, const TQuorbexArray& AList) {
  if (!Worthwhile(AIndex, ALast)) return false;
  // Read anew at each step, as Run reads a list of numbers: the body may append to the list.
  const auto text = [&AList](int64_t AAt) -> const TQuorbexString* {
    const std::span<const TQBObjectPtr> elements = AList.Elements();
    const size_t at = static_cast<size_t>(AAt) - 1;
    if (at >= elements.size() || !IsPlainString(elements[at].get())) return nullptr;
    return static_cast<const TQuorbexString*>(elements[at].get());
  };
  const TQuorbexString* first = text(AIndex);
  if (!first) {
    ++FFallbacks;
    return false;
  }
  TLoopNumber unused;
  if (!Prepare(&unused)) return false;
  FStrings[FLoopIndex].assign(first->Value());
  // An element of another kind is the tree's.
  return RunSteps(AIndex, ALast, [&](int64_t AAt) {
    const TQuorbexString* next = text(AAt);
    if (!next) return false;
    FStrings[FLoopIndex].assign(next->Value());
    return true;
  });
}

bool TCompiledLoopBody::RunLists(int64_t& AIndex, int64_t ALast, const TQuorbexArray& AList) {
  if (!Worthwhile(AIndex, ALast)) return false;
  // Read anew at each step, as Run reads a list of numbers; the body changes no list (it does not compile so).
  const auto list = [&AList](int64_t AAt) -> const TQuorbexArray* {
    const std::span<const TQBObjectPtr> elements = AList.Elements();
    const size_t at = static_cast<size_t>(AAt) - 1;
    if (at >= elements.size() || !elements[at] || elements[at]->QBOClassType() != TQuorbexArray::StaticClass())
      return nullptr;
    constexpr size_t Ahead = 8;
    if (at + Ahead < elements.size()) __builtin_prefetch(elements[at + Ahead].get());
    return static_cast<const TQuorbexArray*>(elements[at].get());
  };
  const TQuorbexArray* first = list(AIndex);
  if (!first) {
    ++FFallbacks;
    return false;
  }
  TLoopNumber address;
  address.SetInteger(reinterpret_cast<intptr_t>(first));
  if (!Prepare(&address)) return false;
  FLists[FLoopIndex] = first;
  // An element of another kind is the tree's.
  return RunSteps(AIndex, ALast, [&](int64_t AAt) {
    const TQuorbexArray* next = list(AAt);
    if (!next) return false;
    FLists[FLoopIndex] = next;
    return true;
  });
}

bool TCompiledLoopBody::Evaluate(const TLoopNumber& AFirst, const TLoopNumber& ASecond, TLoopNumber& AValue,
                                 TLentList* ALent) {
  if (GTreeOnly || FNotCompilable || FFallbacks >= MaxFallbacks) return false;
  // Other threads may have changed the variables it read while this one was paused.
  if (FPrepared && FPausesCompiled != GPausesOnThisThread) FPrepared = false;
  if (!FPrepared) {
    if (!ShapeCompiles()) return false;
    FSecondValue = &ASecond;
    const bool compiled = Prepare(&AFirst);
    FSecondValue = nullptr;
    if (!compiled) return false;
    // Between two evaluations the tree may run one: a store would have to be written back after each.
    if (!FAssignedSlots.empty() || !FAppendedLists.empty() ||
        std::any_of(FOps.begin(), FOps.end(), [](const TOp& AOp) { return StoresSlot(AOp.Kind); })) {
      FNotCompilable = true;
      return false;
    }
    // Storing nothing, a failed evaluation has nothing to give back.
    FUndo = false;
    FMayPause = std::any_of(FOps.begin(), FOps.end(), [](const TOp& AOp) { return AOp.Kind == TOpKind::okBuiltin; });
    FPrepared = true;
    FPausesCompiled = GPausesOnThisThread;
  }
  if (RequestWaiting()) return false;
  if (FLoopIsReal != AFirst.IsReal || FSecondIsReal != ASecond.IsReal) {
    ++FFallbacks;
    return false;
  }
  if (ALent && FMayPause) ALent->Detach();
  if (FLoopIsReal)
    FReals[FLoopIndex] = AFirst.Real;
  else
    FIntegers[FLoopIndex] = AFirst.Integer;
  if (FSecondIsReal)
    FReals[FSecondIndex] = ASecond.Real;
  else
    FIntegers[FSecondIndex] = ASecond.Integer;
  if (!RunExpression()) {
    ++FFallbacks;
    return false;
  }
  AValue = FValue;
  return true;
}

bool TCompiledLoopBody::RunExpression() {
  // RunStep for an expression that stores nothing and gives a value: nothing to save or undo. A break or continue
  // compiles only inside the expression's own loops, which take it.
  FRandomDraws = 0;
  FFailed = false;
  FInterrupted = false;
  FLevels = 0;
  FSignal = TSignal::sgNone;
  try {
    if (FRootIsTruth)
      FValue.SetInteger(Boolean(FRoot) ? 1 : 0);
    else
      Number(FRoot, FValue);
  } catch (const Exception&) {
    FFailed = true;
  } catch (const std::bad_alloc&) {
    FFailed = true;
  }
  if (FFailed) {
    if (FWorkerMode) FpClearFlags();
    if (FRandomDraws) UndoRandomReals(FRandomDraws);
    return false;
  }
  ++FStepCount;
  FNodeCount += FStepNodes;
  return true;
}

bool TCompiledLoopBody::RunConditional() {
  if (GTreeOnly || FNotCompilable || FFallbacks >= MaxFallbacks) return false;
  if (!ShapeCompiles()) return false;
  if (FTreeSteps < MinCompiledSteps && !StepsAreHeavy()) {
    ++FTreeSteps;
    return false;
  }
  if (!Prepare(nullptr)) return false;
  bool ended = false;
  for (;;) {
    if (RequestWaiting()) break;
    if (!RunStep(ended)) {
      if (!FInterrupted) ++FFallbacks;
      break;
    }
    // A loop without a condition (repeat) ends only by a break.
    ended = ended || FBroke;
    if (ended) break;
  }
  Finish(false);
  return ended;
}

TCompiledLoopBody::TCallResult TCompiledLoopBody::TryCall(TQBFunction& ACall, const TCustomFunctionObj::TBody& ABody,
                                                          std::span<const TQBObjectPtr> AArguments,
                                                          TQBObjectPtr& AResult) {
  if (GTreeOnly) return TCallResult::crTree;
  if (ABody.Running || static_cast<size_t>(ABody.Arguments.size()) != AArguments.size() ||
      AArguments.size() > MaxCallArguments)
    return TCallResult::crNever;
  // Compiled recursion over lists: a body that builds lists runs in a form of its own.
  if (const TCallResult lists = TCompiledListRecursion::TryCall(ACall, ABody, AArguments, AResult);
      lists != TCallResult::crNever)
    return lists;
  // The body's compiled form is kept with it; one already running (a call from inside its run, or another
  // thread's call while this one is paused) is left to it, and this call compiles a form of its own.
  std::shared_ptr<TCompiledLoopBody> compiled = ABody.CompiledCall;
  if (!compiled || compiled->FCallRunning) {
    if (!MayCompile(ABody.Expression->GetRoot())) return TCallResult::crNever;
    compiled = std::make_shared<TCompiledLoopBody>(ACall, *ABody.Expression->GetRoot(), NoLoopNodes);
    compiled->FKeepValue = true;
    compiled->FCallBody = &ABody;
    if (!ABody.CompiledCall) ABody.CompiledCall = compiled;
  }
  compiled->FLoop = &ACall;
  compiled->FCallArguments = AArguments;
  const TCallResult result = compiled->RunCall(AResult);
  // A body that does not compile now may compile for a later call from another node, as the variables change.
  if (result == TCallResult::crNever && ABody.CompiledCall == compiled) ABody.CompiledCall.reset();
  return result;
}

TCompiledLoopBody::TCallResult TCompiledLoopBody::RunCall(TQBObjectPtr& AResult) {
  struct TRunning {
    TCompiledLoopBody& Body;
    explicit TRunning(TCompiledLoopBody& ABody) : Body(ABody) { Body.FCallRunning = true; }
    ~TRunning() {
      Body.FCallRunning = false;
      Body.FHeldCallees.clear();
    }
  } running(*this);
  if (!PrepareRun()) return FNotCompilable ? TCallResult::crNever : TCallResult::crTree;
  if (FReusable && Reuse()) {
    // Too deep for the form as it is: the tree runs this call, the form stays for the next.
    if (!SetLevelBudget()) {
      Finish(false);  // gives back the strings taken in
      return TCallResult::crTree;
    }
  } else if (!CompileMixed(nullptr)) {
    FMissingNames.clear();
    FNotCompilable = true;
    return TCallResult::crNever;
  }
  bool ended;
  if (!RunStep(ended)) {
    Finish(false);  // gives back the strings taken in
    // The types the step met (a built-in's value, a list's elements) may differ from those compiled for.
    FReusable = false;
    return TCallResult::crTree;
  }
  Finish(false);
  AResult = FValue.IsReal ? TQBObjectPtr(NewRealNumber(FValue.Real)) : TQBObjectPtr(NewInteger(FValue.Integer));
  return TCallResult::crDone;
}

bool TCompiledLoopBody::BindArgument(size_t AIndex) {
  const TQuorbexObject* value = FCallArguments[AIndex].get();
  const TSlot& slot = FSlots[FArgumentSlots[AIndex]];
  TLoopNumber number;
  switch (slot.Type) {
    case TType::tyBoolean:
      if (const auto* b = QBOCast<TQuorbexBoolean>(value)) {
        FIntegers[slot.Index] = b->Value() ? 1 : 0;
        return true;
      }
      return false;
    case TType::tyList:
      if (!value || value->QBOClassType() != TQuorbexArray::StaticClass()) return false;
      FLists[slot.Index] = static_cast<const TQuorbexArray*>(value);
      return true;
    default:
      if (QBOCast<TQuorbexBoolean>(value) || !AsLoopNumber(value, number) ||
          number.IsReal != (slot.Type == TType::tyReal))
        return false;
      if (number.IsReal)
        FReals[slot.Index] = number.Real;
      else
        FIntegers[slot.Index] = number.Integer;
      return true;
  }
}

bool TCompiledLoopBody::ReloadSlot(int32_t ASlot) {
  // What VariableSlot, ContainerSlot and StringSlot took the value for when compiling, and its value now.
  const TSlot& slot = FSlots[ASlot];
  const TQuorbexObject* value = slot.Variable->ObjRef();
  const TQuorbexObjectClass c = value ? value->QBOClassType() : nullptr;
  switch (slot.Type) {
    case TType::tyBoolean:
      if (const auto* b = QBOCast<TQuorbexBoolean>(value)) {
        FIntegers[slot.Index] = b->Value() ? 1 : 0;
        return true;
      }
      return false;
    case TType::tyInteger: {
      if (c != TQuorbexInteger::StaticClass()) return false;
      const auto* n = static_cast<const TQuorbexInteger*>(value);
      // A coded slot keeps coding, with the value's format or none; a plain one takes no format.
      if (slot.Coded) {
        if ((n->GetFormatCode() != 0) != (FCodes[slot.Index] != 0)) return false;
        FCodes[slot.Index] = n->GetFormatCode();
      } else if (n->GetFormatCode() != 0) {
        return false;
      }
      FIntegers[slot.Index] = n->Value();
      return true;
    }
    case TType::tyReal: {
      TLoopNumber number;
      if (c != TQuorbexRealNumber::StaticClass() || !AsLoopNumber(value, number)) return false;
      FReals[slot.Index] = number.Real;
      return true;
    }
    case TType::tyString: return IsPlainString(value);  // taken in by TakeStrings
    case TType::tyList:
      if (c != TQuorbexArray::StaticClass()) return false;
      FLists[slot.Index] = static_cast<const TQuorbexArray*>(value);
      return true;
    case TType::tyMatrix:
      if (c != TQuorbexRealMatrix::StaticClass()) return false;
      FMatrices[slot.Index] = &static_cast<const TQuorbexRealMatrix*>(value)->Value();
      return true;
    case TType::tyVector:
      if (c != TQuorbexRealVector::StaticClass()) return false;
      FVectors[slot.Index] = &static_cast<const TQuorbexRealVector*>(value)->Value();
      return true;
    default: return false;
  }
}

bool TCompiledLoopBody::Reuse() {
  // While the stores keep their variables, every name names the variable it named when compiled.
  TObjStoreStack* stack = FLoop->GetContext().StoreStack();
  if (!stack || stack != FCompiledStack || StoreGeneration() != FCompiledGeneration) return false;
  for (size_t i = 0; i < FArgumentSlots.size(); ++i)
    if (!BindArgument(i)) return false;
  // Each called name still holds the function compiled, not running on the tree; held while this call runs.
  for (const TCallee& callee : FCallees) {
    const auto* function = QBOCast<TCustomFunctionObj>(callee.Variable->ObjRef());
    TCustomFunctionObj::TBodyRef body = callee.Body.lock();
    if (!function || !body || function->Body() != body || body->Running) return false;
    FHeldCallees.push_back(std::move(body));
  }
  for (int32_t i = 0; i < static_cast<int32_t>(FSlots.size()); ++i) {
    const TSlot& slot = FSlots[i];
    if (!slot.Variable) continue;
    if ((slot.Variable->IsProtected() ? 1 : 0) != FProtectedSlots[i] || !ReloadSlot(i)) return false;
  }
  // Nothing of the last run's is this run's: the lists it made are its variables' now.
  FMadeLists.assign(FLists.size(), 0);
  FWritten.assign(FSlots.size(), 0);
  FStepsDone = false;
  TakeStrings();
  return true;
}

bool TCompiledLoopBody::TreeOnly() { return GTreeOnly; }

uint64_t TCompiledLoopBody::StepsRun() { return GStepsRun.load(std::memory_order_relaxed); }

uint64_t TCompiledLoopBody::TreeNodesRun() {
#ifdef QB_STEP_COUNTS
  return GTreeFunctionNodes;
#else
  return 0;
#endif
}

uint64_t TCompiledLoopBody::CompiledNodesRun() {
  // Compiled recursion over lists counts its own.
  return GCompiledNodes + TCompiledListRecursion::NodesRun();
}

void TCompiledLoopBody::Finish(bool AFinished) {
  // Functions kept in lists: the forms' evaluations counted, the forms let go with the run's room.
  for (TFunctionValueForm& kept : FFunctionValueForms) kept.Form->Flush();
  FFunctionValueForms.clear();
  // The variables show their lists again, and those that took a list in an exchange or a replacement the time of
  // a change.
  while (!FOwedLists.empty()) PayOwed(FOwedLists.size() - 1, false);
  for (size_t i = 0; i < FExchanged.size(); ++i)
    if (FExchanged[i]) {
      if (TQuorbexVariable* variable = ListVariable(static_cast<int32_t>(i))) variable->Touch();
      FExchanged[i] = 0;
    }
  // So do the variables vector assignments stored in (i138u1).
  for (size_t i = 0; i < FVectorsTouched.size(); ++i)
    if (FVectorsTouched[i]) {
      FValueVariables[i]->Touch();
      FVectorsTouched[i] = 0;
    }
  FListsReplaced.clear();
  GStepsRun.fetch_add(FStepCount, std::memory_order_relaxed);
  FStepCount = 0;
#ifdef QB_STEP_COUNTS
  GCompiledNodes += FNodeCount;
#endif
  FNodeCount = 0;
  // The variables a step of this run stored: without branches every step stores every assigned slot.
  for (const int32_t i : FAssignedSlots) {
    const TSlot& slot = FSlots[i];
    if (FBranches ? !FWritten[i] : !FStepsDone) {
      if (slot.Type == TType::tyString)
        static_cast<TQuorbexString*>(slot.Variable->ObjRef())->RestoreValue(std::move(FStrings[slot.Index]));
      continue;
    }
    if (slot.Made) {
      // Made as the tree's assignment makes it; the stores change, so a kept form compiles again.
      if (FStepsDone)
        slot.Made->StoreVariable(slot.Type == TType::tyReal      ? TQBObjectPtr(NewRealNumber(FReals[slot.Index]))
                                 : slot.Type == TType::tyBoolean ? TQBObjectPtr(NewBoolean(FIntegers[slot.Index] != 0))
                                                                 : TQBObjectPtr(NewInteger(FIntegers[slot.Index])));
      continue;
    }
    if (slot.Structure) {
      // A member: the structure's arrangement is as it was when compiled, nothing having run meanwhile.
      slot.Structure->SetValueByIndex(slot.Member,
                                      slot.Type == TType::tyReal      ? TQBObjectPtr(NewRealNumber(FReals[slot.Index]))
                                      : slot.Type == TType::tyBoolean ? TQBObjectPtr(NewBoolean(FIntegers[slot.Index] != 0))
                                                                      : TQBObjectPtr(NewInteger(FIntegers[slot.Index])));
      continue;
    }
    switch (slot.Type) {
      case TType::tyReal: slot.Variable->SetValue(NewRealNumber(FReals[slot.Index])); break;
      case TType::tyBoolean: slot.Variable->SetValue(NewBoolean(FIntegers[slot.Index] != 0)); break;
      case TType::tyString: slot.Variable->SetValue(NewString(std::move(FStrings[slot.Index]))); break;
      case TType::tyRational: slot.Variable->SetValue(RationalObject(slot.Index)); break;
      case TType::tyComplex: slot.Variable->SetValue(LoopComplex::ToValue(FComplexes[slot.Index])); break;
      default: {
        auto n = NewInteger(FIntegers[slot.Index]);
        if (slot.Coded) n->SetFormatCode(FCodes[slot.Index]);
        slot.Variable->SetValue(std::move(n));
      }
    }
  }
  // The last step succeeded, so the loop slot holds its value.
  if (AFinished) {
    const TSlot& loop = FSlots[FLoopSlot];
    if (loop.Type == TType::tyStructure)
      PopulateSymbolNodes(FLoopNodes, reinterpret_cast<const TQuorbexStructure*>(FIntegers[loop.Index])->Clone());
    // A list's element, a list, is in the lists' slots (a body of no integer slot read past the integers' end).
    else if (loop.Type == TType::tyList)
      PopulateSymbolNodes(FLoopNodes, FLists[loop.Index]->Clone());
    else if (loop.Type == TType::tyString)
      PopulateSymbolNodes(FLoopNodes, NewString(FStrings[loop.Index]));
    else if (loop.Type == TType::tyBoolean)
      PopulateSymbolNodes(FLoopNodes, NewBoolean(FIntegers[loop.Index] != 0));
    else
      PopulateSymbolNodes(FLoopNodes, loop.Type == TType::tyReal ? TQBObjectPtr(NewRealNumber(FReals[loop.Index]))
                                                                : TQBObjectPtr(NewInteger(FIntegers[loop.Index])));
  }
}

namespace {

// The typed routine of two integers of a built-in function value, when the tree's call of it would run its node
// below the recursion limit (the node is one deeper than ANode's body); nullptr otherwise.
const TTypedRoutine* BuiltinRoutineOfIntegers(const TKernelFunctionObj& AFunction, TQBFunction& ANode) {
  const TTreeNodeClass node = AsNodeClass(AFunction.FuncClass());
  const TTypedRoutine* routine = node ? FindTypedRoutine(node) : nullptr;
  if (!routine || (!routine->IntegerOfIntegers && !routine->IntegerOfIntegersIf)) return nullptr;
  if (TQBFunction::CurrentDepth(ANode.GetContext()) + 1 > TQBFunction::MaxRecursionDepth) return nullptr;
  return routine;
}

// The routine's value for two integers, as the node gives it; False for any other arguments, or where the node
// gives another kind of value.
bool CallRoutineOfIntegers(const TTypedRoutine& ARoutine, const TLoopNumber& AFirst, const TQuorbexObject* AElement,
                           TLoopNumber& AValue, bool& ATruth) {
  TLoopNumber element;
  if (AFirst.IsReal || !LoopNumberOf(AElement, element) || element.IsReal) return false;
  int64_t r;
  if (ARoutine.IntegerOfIntegers)
    r = ARoutine.IntegerOfIntegers(AFirst.Integer, element.Integer);
  else if (!ARoutine.IntegerOfIntegersIf(AFirst.Integer, element.Integer, r))
    return false;
  AValue.SetInteger(r);
  ATruth = false;
#ifdef QB_STEP_COUNTS
  ++GCompiledNodes;
#endif
  return true;
}

}  // namespace

TFunctionValueCalls::TFunctionValueCalls(TQBFunction& ANode, TQuorbexFunctionObject& AFunction)
    : FNode(ANode), FFunction(AFunction) {
  if (GTreeOnly) return;
  if (const auto* kernel = QBOCast<TKernelFunctionObj>(&AFunction)) {
    FRoutine = BuiltinRoutineOfIntegers(*kernel, ANode);
    return;
  }
  const auto* custom = QBOCast<TCustomFunctionObj>(&AFunction);
  if (!custom) return;
  FBody = custom->Body();
  const size_t parameters = FBody->Arguments.size();
  if (parameters < 1 || parameters > 2) return;
  FCompiled = std::make_unique<TCompiledLoopBody>(ANode, *FBody->Expression->GetRoot(), FBody->Arguments[0],
                                                  parameters == 2 ? FBody->Arguments[1] : NoLoopNodes);
  FCompiled->KeepTruths();
  // The built-in functions the body calls read the context where the tree's calls set it, the same one.
  FBody->Expression->Context = &ANode.GetContext();
}

TFunctionValueCalls::~TFunctionValueCalls() {
  if (FCompiled) FCompiled->Flush();
  if (FStructureForm) FStructureForm->Flush();
  if (FListForm) FListForm->Flush();
}

const TQuorbexArray* TLentList::Stored(TQBExprNode& ANode) {
  auto* symbol = GTreeOnly ? nullptr : NodeCast<TQBSymbolExprNode>(&ANode);
  const TQuorbexObject* value = symbol ? symbol->StoredValue() : nullptr;
  if (!value || value->QBOClassType() != TQuorbexArray::StaticClass()) return nullptr;
  ANode.Value.reset();
  return static_cast<const TQuorbexArray*>(value);
}

bool TLentList::LendArgument(TQBFunction& AFcn, int32_t AIndex, const TQuorbexArray*& AList) {
  AList = nullptr;
  if (GTreeOnly || AIndex >= AFcn.ChildCount()) return true;
  const auto* symbol = NodeCast<TQBSymbolExprNode>(AFcn.GetExprChild(AIndex));
  if (!symbol) return true;
  // A first look: only a name holding a plain list is worth the later arguments' evaluation first.
  const TQuorbexObject* value = const_cast<TQBSymbolExprNode*>(symbol)->StoredValue();
  if (!value || value->QBOClassType() != TQuorbexArray::StaticClass()) return true;
  static const TTreeNodeClass createFunction = KernelFunctionClass(u"FCN_CreateFunction");
  for (int32_t i = AIndex + 1; i < AFcn.ChildCount(); ++i) {
    const TQBExprNode* child = AFcn.GetExprChild(i);
    if (!NodeCast<TQBSymbolExprNode>(child) && !NodeCast<TQBLiteralExprNode>(child) &&
        child->NodeClassType() != createFunction)
      return true;
  }
  for (int32_t i = AIndex + 1; i < AFcn.ChildCount(); ++i)
    if (!AFcn.EvalChild(i)) return false;
  // Read after them: a pause among them may have let another thread change the variable.
  AList = Stored(*AFcn.GetExprChild(AIndex));
  return true;
}

void TLentList::Detach() {
  if (FCopy) return;
  FCopy = FList->Clone();
  FList = static_cast<const TQuorbexArray*>(FCopy.get());
}

bool TFunctionValueCalls::CallNumbers(const TLoopNumber* AFirst, const TQuorbexObject* AElement, TLoopNumber& AValue,
                                      bool& ATruth) {
  if (FRoutine) return AFirst && CallRoutineOfIntegers(*FRoutine, *AFirst, AElement, AValue, ATruth);
  // A body running further out (a recursion) is one the tree's call runs a copy of.
  TLoopNumber element;
  // A structure or a list goes to a form of its own.
  if (!LoopNumberOf(AElement, element)) return !AFirst && AElement && FCompiled && CallElement(*AElement, AValue, ATruth);
  if (!FCompiled || FBody->Running || FBody->Arguments.size() != (AFirst ? 2u : 1u) ||
      !(AFirst ? FCompiled->Evaluate(*AFirst, element, AValue, FLent)
               : FCompiled->Evaluate(element, element, AValue, FLent)))
    return false;
  ATruth = FCompiled->ValueIsTruth();
  return true;
}

TQBObjectPtr TFunctionValueCalls::Call(std::span<const TQuorbexObject* const> AArguments, bool* ATruth) {
  // A body running further out (a recursion) is one the tree's call runs a copy of.
  if (FCompiled && AArguments.size() == FBody->Arguments.size() && !FBody->Running) {
    TLoopNumber first, second, value;
    if (AsLoopNumber(AArguments[0], first) && (AArguments.size() == 1 || AsLoopNumber(AArguments[1], second))) {
      if (FCompiled->Evaluate(first, second, value, FLent)) {
        if (FCompiled->ValueIsTruth()) {
          if (!ATruth) return NewBoolean(value.Integer != 0);
          *ATruth = value.Integer != 0;
          return nullptr;
        }
        return value.IsReal ? TQBObjectPtr(NewRealNumber(value.Real)) : TQBObjectPtr(NewInteger(value.Integer));
      }
    }
  }
  if (FCompiled && AArguments.size() == 1 && AArguments[0]) {
    TLoopNumber value;
    bool truth = false;
    if (!AsLoopNumber(AArguments[0], value) && CallElement(*AArguments[0], value, truth)) {
      if (truth) {
        if (!ATruth) return NewBoolean(value.Integer != 0);
        *ATruth = value.Integer != 0;
        return nullptr;
      }
      return value.IsReal ? TQBObjectPtr(NewRealNumber(value.Real)) : TQBObjectPtr(NewInteger(value.Integer));
    }
  }
  // The tree's call may change anything, the lent list too: the walk goes on in its copy.
  if (FLent) FLent->Detach();
  return FFunction.Execute(&FNode.GetContext(),
                           std::vector<const TQuorbexObject*>(AArguments.begin(), AArguments.end()));
}

#include "QBCompiledRationals.inc"
#include "QBCompiledComplexOps.inc"
#include "QBCompiledListValues.inc"
#include "QBCompiledMixedNumbers.inc"
#include "QBCompiledVectorCopy.inc"
#include "QBCompiledFollowingSlots.inc"
#include "QBCompiledListTruths.inc"
#include "QBCompiledEntrySwap.inc"
#include "QBCompiledListTruncate.inc"
#include "QBCompiledListExtend.inc"
#include "QBCompiledForEachTexts.inc"

// Lists rotated in place (i138u3): L ≔ append(rest(L), e), append(remove(L, k), e) and append(insert(L, k, x), e)
// change L's list as the edit alone does and put e behind, instead of the two copies the tree makes.
int32_t TCompiledLoopBody::CompileEditAppended(TQBSymbolExprNode* ATarget, TQBExprNode* AValue, const TScope& AScope,
                                               int32_t& AHeight) {
  const TCompilableClasses& classes = Classes();
  if (AValue->NodeClassType() != classes.Append || AValue->ChildCount() != 2) return -1;
  TQBExprNode* edit = AValue->GetExprChild(0);
  const TTreeNodeClass c = edit->NodeClassType();
  if (!((c == classes.Remove && edit->ChildCount() == 2) || (c == classes.Insert && edit->ChildCount() == 3) ||
        (c == classes.Rest && edit->ChildCount() == 1)))
    return -1;
  const auto* source = NodeCast<TQBSymbolExprNode>(edit->GetExprChild(0));
  if (!source || source->Symbol != ATarget->Symbol || BoundInScope(source, AScope.Parameters, AScope.LoopNodes))
    return -1;
  // The element first, so that the edit's op follows every op it reads; none of them may store (the step runs
  // them in the tree's order, the edit's operands before the element).
  int32_t editHeight = 0, elementHeight = 0;
  const size_t opsBefore = FOps.size();
  int32_t element = StringOperand(AValue->GetExprChild(1), AScope);
  if (element < 0) element = CompileNode(AValue->GetExprChild(1), AScope, elementHeight);
  if (element >= 0) element = WantList(element);
  if (element < 0 || (!IsNumberType(Type(element)) && Type(element) != TType::tyString && !IsOwnValue(element)) ||
      AssignsSince(opsBefore))
    return -2;
  const int32_t op = CompileListAssignment(ATarget, edit, AScope, editHeight);
  if (op < 0 || FOps[op].First >= 0) return -2;
  FOps[op].Appended = element;
  // The assignment and append nodes over the edit's node and the element.
  AHeight = std::max(editHeight + 1, 3 + elementHeight);
  return op;
}

void TCompiledLoopBody::EditListAppended(const TOp& AOp, int64_t AIndex, const TLoopNumber& AValue) {
  const bool insert = AOp.Kind == TOpKind::okListAssignInsert;
  // The length of L as its variable shows it: an owed list's is its source's first elements.
  int64_t n = FLists[AOp.Index]->GetElementCount();
  for (const TOwedList& owed : FOwedLists)
    if (owed.List == AOp.Index) n = owed.Length;
  const int64_t at = AIndex < 0 ? n + 1 + AIndex + (insert ? 1 : 0) : AIndex;
  if (insert && (at < 1 || at > n + 1)) {
    Fail();
    return;
  }
  TQBObjectPtr element = AppendedElement(AOp.Appended);
  if (FFailed) return;
  // The tree's copy taken the first time a run reaches L's list, which nobody else may hold after.
  if (!FMadeLists[AOp.Index]) ReplaceList(AOp, ListCopy(AOp.Index));
  auto* list = const_cast<TQuorbexArray*>(FLists[AOp.Index]);
  if (!list->OwnsObjects()) {
    Fail();
    return;
  }
  // Room for the records first: the list changes only once nothing can fail.
  if (FUndo && FListWritesBefore.size() + 2 > FListWritesBefore.capacity())
    FListWritesBefore.reserve(2 * FListWritesBefore.size() + 8);
  const auto position = static_cast<int32_t>(at);
  if (insert) {
    // The element the tree inserts is the value it evaluated: a new number of the default format.
    list->PutIn(position,
                AValue.IsReal ? TQBObjectPtr(NewRealNumber(AValue.Real)) : TQBObjectPtr(NewInteger(AValue.Integer)));
    if (FUndo) {
      TListWrite& write = FListWritesBefore.emplace_back();
      write.List = list;
      write.Position = position;
      write.Inserted = true;
    }
  } else if (at >= 1 && at <= n) {
    // An index outside removes nothing, as the tree's removal ignores it.
    TQBObjectPtr removed = list->TakeOut(position);
    if (FUndo) {
      TListWrite& write = FListWritesBefore.emplace_back();
      write.List = list;
      write.Position = position;
      write.Removed = true;
      write.Replaced = std::move(removed);
    }
  }
  list->Push(std::move(element));
  if (FUndo) {
    TListWrite& write = FListWritesBefore.emplace_back();
    write.List = list;
    write.Position = list->GetElementCount();
    write.Inserted = true;
  }
}
#include "QBCompiledVectors.inc"
#include "QBCompiledFunctionValueCalls.inc"
#include "QBCompiledValueOps.inc"
#include "QBCompiledFormat.inc"
#include "QBCompiledCharacters.inc"
#include "QBCompiledElementCalls.inc"
#include "QBCompiledShortLoops.inc"
#include "QBCompiledCallElements.inc"
#include "QBCompiledCounts.inc"
#include "QBCompiledListTexts.inc"
#include "QBCompiledStatements.inc"
#include "QBCompiledBoundLists.inc"
#include "QBCompiledMixedComparisons.inc"
#include "QBCompiledLogRoom.inc"
