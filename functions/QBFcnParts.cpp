// Pieces of containers: first and last (also as assignment targets), part, range; shuffle and reverse in place;
// the duplicate and run removers.
#include "QBFcnFamilies.h"
#include "QBStructs.h"

namespace {

// first(x) and first(x, n), last likewise. One argument: one value of x, read where it is stored. With a count:
// a stored x gives a new piece; any other value is cut in place unless it is planar.
template <bool AFromEnd>
class TQBEndPieceFunction : public TQBFunction {
 public:
  using TQBFunction::TQBFunction;
  bool LValuePart() const override { return true; }

  // Only the one-argument form names an element of its container.
  bool BuildLValue(TLValueData& APath) override {
    if (ChildCount() != 1) return false;
    APath.push_back(TSubscript(AFromEnd ? TSubscriptKind::skLast : TSubscriptKind::skFirst, 0));
    TQBExprNode* container = GetExprChild(0);
    return container->LValuePart() && container->BuildLValue(APath);
  }

 protected:
  void DoExecute() override {
    TQuorbexObject* x;
    if (ChildCount() == 1) {
      if (ExtractRef(0, x)) Value = x->GetValue(AFromEnd ? -1 : 1);
      return;
    }
    // The count comes first: it may reassign the variable that is read next.
    if (!EvalChild(1)) return;
    int32_t n;
    ArgCursor(1).GetNonNegativeInt32(n).CheckNoMoreArgs();
    if (TryGetArgRef(0, x) && x) {
      Value = AFromEnd ? x->Last(n) : x->First(n);
      return;
    }
    if (!EvalChild(0)) return;
    x = GetExprChild(0)->Value.get();
    if (x->IsPlanarContainer()) {
      Value = AFromEnd ? x->Last(n) : x->First(n);
      return;
    }
    TQBObjectPtr piece;
    ArgCursor().TakeObject(piece);
    if (AFromEnd)
      piece->RemoveFirst(piece->GetValueCount() - n);
    else
      piece->Truncate(n);
    Value = std::move(piece);
  }
};

}  // namespace

class FCN_First : public TQBEndPieceFunction<false> {
  QB_NODE_CLASS(FCN_First, TQBEndPieceFunction<false>)
};
QB_REGISTER_FUNCTION(FCN_First, FunctionAttribute(u"first"), CategoryAttribute(fcGeneral, fcLists, fcStrings),
                     ArgCountAttribute({1, 2}))

class FCN_Last : public TQBEndPieceFunction<true> {
  QB_NODE_CLASS(FCN_Last, TQBEndPieceFunction<true>)
};
QB_REGISTER_FUNCTION(FCN_Last, FunctionAttribute(u"last"), CategoryAttribute(fcGeneral, fcLists, fcStrings),
                     ArgCountAttribute({1, 2}))

// part(x, ranges) and part(x, rows, columns): the values the integer ranges select, x read where it is stored.
class FCN_Part : public TQBFunction {
  QB_NODE_CLASS(FCN_Part, TQBFunction)
 protected:
  void DoExecute() override {
    // The ranges come first, so that one which reassigns the variable cannot free what is read.
    if (!EvalChildren(1)) return;
    TQuorbexObject* x;
    if (!ExtractRef(0, x)) return;
    std::vector<TRange> rows, columns;
    if (ChildCount() == 2) {
      ArgCursor(1).GetRanges(rows).CheckNoMoreArgs();
      Value = x->Part(rows);
    } else {
      ArgCursor(1).GetRanges(rows).GetRanges(columns).CheckNoMoreArgs();
      // The planar protocol takes the horizontal (column) ranges first.
      Value = x->Part2d(columns, rows);
    }
  }
};
QB_REGISTER_FUNCTION(FCN_Part, FunctionAttribute(u"part"), CategoryAttribute(fcGeneral, fcLists, fcStrings),
                     ArgCountAttribute({2, 3}))

// range(a, b = a, step = 1): the IntRange structure; its users interpret the values.
class FCN_Range : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_Range, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    int32_t from, to, step;
    ArgCursor().GetInt32(from).GetInt32Opt(to, from).GetInt32Opt(step, 1).CheckNoMoreArgs();
    Value = NewIntRangeStruct(from, to, step);
  }
};
QB_REGISTER_FUNCTION(FCN_Range, FunctionAttribute(u"range"), CategoryAttribute(fcGeneral, fcLists, fcStrings))

namespace {

// One value taken from its node, rearranged in place by ARearrange and returned.
template <void (TQuorbexObject::*ARearrange)()>
class TQBRearrangingFunction : public TQBSimpleFunction {
 public:
  using TQBSimpleFunction::TQBSimpleFunction;

 protected:
  void SimpleFunction() override {
    std::unique_ptr<TQuorbexObject> x;
    ArgCursor().Take(x).CheckNoMoreArgs();
    ((*x).*ARearrange)();
    Value = std::move(x);
  }
};

}  // namespace

#define QB_REARRANGING_FUNCTION(Cls, Method, Names, Categories)    \
  class Cls : public TQBRearrangingFunction<&TQuorbexObject::Method> { \
    QB_NODE_CLASS(Cls, TQBRearrangingFunction<&TQuorbexObject::Method>) \
  };                                                                \
  QB_REGISTER_FUNCTION(Cls, Names, Categories)

QB_REARRANGING_FUNCTION(FCN_Shuffle, Shuffle, FunctionAttribute(u"shuffle"),
                        CategoryAttribute(fcGeneral, fcLists, fcStrings, fcPixmaps))
// reverse changes no variable (its copy of the argument is its own): a compiled call lends it a list or text
// kept in a variable, which it copies as the argument's evaluation would.
class FCN_Reverse : public TQBRearrangingFunction<&TQuorbexObject::Reverse> {
  QB_NODE_CLASS(FCN_Reverse, TQBRearrangingFunction<&TQuorbexObject::Reverse>)
 protected:
  bool OnlyReadsOperands() const override { return true; }
};
QB_REGISTER_FUNCTION(FCN_Reverse, FunctionAttribute(u"reverse"), CategoryAttribute(fcGeneral, fcLists, fcStrings, fcSounds))

namespace {

// (x) or (x, ε): AExact of x, or ATolerant with the non-negative tolerance ε; a new value either way.
template <class R, R (TQuorbexObject::*AExact)() const, R (TQuorbexObject::*ATolerant)(long double) const>
class TQBDuplicatesFunction : public TQBSimpleFunction {
 public:
  using TQBSimpleFunction::TQBSimpleFunction;

 protected:
  bool OnlyReadsOperands() const override { return true; }
  // x alone is read where it is stored: a list kept in a variable is not copied to be read once.
  void DoExecute() override {
    TQuorbexObject* x;
    if (ChildCount() != 1) return TQBSimpleFunction::DoExecute();
    if (ExtractRef(0, x)) Value = (x->*AExact)();
  }
  void SimpleFunction() override {
    TQuorbexObject* x;
    const TArgCursor c = ArgCursor().GetObject(x);
    if (!c.HasMoreArgs()) {
      Value = (x->*AExact)();
      return;
    }
    long double epsilon;
    c.GetNonNegativeReal(epsilon).CheckNoMoreArgs();
    Value = (x->*ATolerant)(epsilon);
  }
};

}  // namespace

#define QB_DUPLICATES_FUNCTION(Cls, R, Exact, Names, Categories)                                              \
  using Cls##_Shape = TQBDuplicatesFunction<R, &TQuorbexObject::Exact, &TQuorbexObject::Exact##Eps>;       \
  class Cls : public Cls##_Shape {                                                                          \
    QB_NODE_CLASS(Cls, Cls##_Shape)                                                                         \
  };                                                                                                        \
  QB_REGISTER_FUNCTION(Cls, Names, Categories, ArgCountAttribute({1, 2}))

QB_DUPLICATES_FUNCTION(FCN_Unique, TQBObjectPtr, RemoveDuplicates, FunctionAttribute(u"unique", u"RemoveDuplicates"),
                       CategoryAttribute(fcGeneral, fcLists))
QB_DUPLICATES_FUNCTION(FCN_AdjUnique, TQBObjectPtr, RemoveAdjacentDuplicates,
                       FunctionAttribute(u"RemoveAdjacentDuplicates"), CategoryAttribute(fcGeneral, fcLists))
QB_DUPLICATES_FUNCTION(FCN_Frequencies, std::unique_ptr<TQuorbexArray>, Frequencies,
                       FunctionAttribute(u"frequencies"), CategoryAttribute(fcGeneral, fcLists))
QB_DUPLICATES_FUNCTION(FCN_CollapseSequences, std::unique_ptr<TQuorbexArray>, CollapseSequences,
                       FunctionAttribute(u"collapse"), CategoryAttribute(fcLists))
