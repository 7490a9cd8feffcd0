// The logical connectives: lazy and/or (bitwise on integers) and the evaluated not, xor, nand, nor, the two
// implications and equivalence.
#include "QBFcnCommon.h"
#include "QBFcnMgr.h"
#include "QBValueFactories.h"

namespace {

// and/or: operands evaluated one at a time, stopping at the first that decides (AStopAt); a first integer
// operand switches to the bitwise form over all operands.
void LazyConnective(TQBFunction& AFcn, bool AStopAt) {
  // With no operands the loop never runs and the result is !AStopAt, the neutral value of the
  // connective: true for and, false for or.
  const int32_t n = AFcn.ChildCount();
  for (int32_t i = 0; i < n; ++i) {
    // A false return ends the call at once, before any later operand is evaluated and without a
    // result being set here.
    if (!AFcn.EvalChild(i)) return;
    // Only the first operand chooses the form. An integer in a later place, after a boolean first
    // one, is still extracted as a boolean.
    if (i == 0 && AFcn.GetExprChild(0)->Value->Is<TQuorbexInteger>()) {
      // The loop has evaluated operand 0 alone so far, so the rest must be evaluated before the
      // inner loop extracts them. Nothing is skipped in this form, even when r can no longer
      // change.
      if (!AFcn.EvalChildren(1)) return;
      TQuorbexInteger* x;
      AFcn.Extract(0, x);
      // The bits are combined unsigned and cast back at the end: and(6, 3) gives 2, or(6, 3) gives
      // 7, and a single integer gives itself.
      uint64_t r = static_cast<uint64_t>(x->Value());
      for (int32_t k = 1; k < n; ++k) {
        AFcn.Extract(k, x);
        r = AStopAt ? (r | static_cast<uint64_t>(x->Value())) : (r & static_cast<uint64_t>(x->Value()));
      }
      AFcn.Value = NewInteger(static_cast<int64_t>(r));
      return;
    }
    TQuorbexBoolean* b;
    AFcn.Extract(i, b);
    // If the last operand is reached, the earlier ones all equalled !AStopAt, so its value is the
    // result whichever it is. In and(true, false, x) the loop stops at i = 1 and x is never
    // evaluated.
    if (b->Value() == AStopAt || i == n - 1) {
      // The operand's own boolean becomes the result, so the child's Value must not be read after
      // this.
      AFcn.Value = std::move(AFcn.GetExprChild(i)->Value);
      return;
    }
  }
  AFcn.Value = NewBoolean(!AStopAt);
}

// Two booleans read by the argument readers, then the rule.
template <bool (*Rule)(bool, bool)>
class TBinaryConnective : public TQBSimpleFunction {
 public:
  using TQBSimpleFunction::TQBSimpleFunction;

 protected:
  // Both operands have to be booleans even when the first would settle the rule, and there is no
  // bitwise form for integers here.
  void SimpleFunction() override {
    bool a, b;
    ArgCursor().GetBoolean(a).GetBoolean(b).CheckNoMoreArgs();
    Value = NewBoolean(Rule(a, b));
  }
};

bool NandRule(bool a, bool b) { return !(a && b); }
bool NorRule(bool a, bool b) { return !(a || b); }
// False only for a = true, b = false.
bool ImpliesRightRule(bool a, bool b) { return !a || b; }
// The mirror image: false only for a = false, b = true.
bool ImpliesLeftRule(bool a, bool b) { return a || !b; }
bool EquivalentRule(bool a, bool b) { return a == b; }

// Whether argument AIndex has an integer value (the bitwise forms of not and xor).
bool IntegerArg(const TQBFunction& AFcn, int32_t AIndex) {
  // The bound is tested first, so a call without arguments takes the boolean branch and its reader
  // deals with the missing argument.
  return AIndex < AFcn.ChildCount() && QBOCast<TQuorbexInteger>(AFcn.GetExprChild(AIndex)->Value.get());
}

}  // namespace

class FCN_And : public TQBFunction {
  QB_NODE_CLASS(FCN_And, TQBFunction)
 protected:
  void DoExecute() override { LazyConnective(*this, false); }
};
QB_REGISTER_FUNCTION(FCN_And, FunctionAttribute(u"and"), CategoryAttribute(fcLogic))

class FCN_Or : public TQBFunction {
  QB_NODE_CLASS(FCN_Or, TQBFunction)
 protected:
  void DoExecute() override { LazyConnective(*this, true); }
};
QB_REGISTER_FUNCTION(FCN_Or, FunctionAttribute(u"or"), CategoryAttribute(fcLogic))

class FCN_Not : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_Not, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    if (IntegerArg(*this, 0)) {
      int64_t x;
      ArgCursor().GetInt64(x).CheckNoMoreArgs();
      // The complement flips all 64 bits, sign included: not(5) is -6.
      Value = NewInteger(~x);
    } else {
      bool b;
      ArgCursor().GetBoolean(b).CheckNoMoreArgs();
      Value = NewBoolean(!b);
    }
  }
};
QB_REGISTER_FUNCTION(FCN_Not, FunctionAttribute(u"not"), CategoryAttribute(fcLogic))

class FCN_Xor : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_Xor, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    // The first argument decides for both: after an integer the second is read as an integer too,
    // so xor(6, 3) is 5.
    if (IntegerArg(*this, 0)) {
      int64_t a, b;
      ArgCursor().GetInt64(a).GetInt64(b).CheckNoMoreArgs();
      Value = NewInteger(a ^ b);
    } else {
      bool a, b;
      ArgCursor().GetBoolean(a).GetBoolean(b).CheckNoMoreArgs();
      Value = NewBoolean(a != b);
    }
  }
};
QB_REGISTER_FUNCTION(FCN_Xor, FunctionAttribute(u"xor"), CategoryAttribute(fcLogic))

class FCN_Nand : public TBinaryConnective<NandRule> {
  QB_NODE_CLASS(FCN_Nand, TBinaryConnective<NandRule>)
};
QB_REGISTER_FUNCTION(FCN_Nand, FunctionAttribute(u"nand"), CategoryAttribute(fcLogic))

class FCN_Nor : public TBinaryConnective<NorRule> {
  QB_NODE_CLASS(FCN_Nor, TBinaryConnective<NorRule>)
};
QB_REGISTER_FUNCTION(FCN_Nor, FunctionAttribute(u"nor"), CategoryAttribute(fcLogic))

class FCN_ImpliesRight : public TBinaryConnective<ImpliesRightRule> {
  QB_NODE_CLASS(FCN_ImpliesRight, TBinaryConnective<ImpliesRightRule>)
};
QB_REGISTER_FUNCTION(FCN_ImpliesRight, FunctionAttribute(u"ImpliesRight"), CategoryAttribute(fcLogic))

class FCN_ImpliesLeft : public TBinaryConnective<ImpliesLeftRule> {
  QB_NODE_CLASS(FCN_ImpliesLeft, TBinaryConnective<ImpliesLeftRule>)
};
QB_REGISTER_FUNCTION(FCN_ImpliesLeft, FunctionAttribute(u"ImpliesLeft"), CategoryAttribute(fcLogic))

class FCN_Equivalent : public TBinaryConnective<EquivalentRule> {
  QB_NODE_CLASS(FCN_Equivalent, TBinaryConnective<EquivalentRule>)
};
QB_REGISTER_FUNCTION(FCN_Equivalent, FunctionAttribute(u"equivalent"), CategoryAttribute(fcLogic))
