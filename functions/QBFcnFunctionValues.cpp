// Function values and their use: "↦", the call of a function value, iteration, orbits and the sequence ";".
#include <algorithm>
#include <array>
#include <limits>

#include "QBArgCursor.h"
#include "QBCompiledLoops.h"
#include "QBCompiledRecursion.h"
#include "QBMessages.h"
#include "QBFailures.h"
#include "QBFcnMgr.h"
#include "QBFormat.h"
#include "QBFunctionValues.h"

// params ↦ body: the body is copied into the new function value, never evaluated here.
class FCN_CreateFunction : public TQBFunction {
  QB_NODE_CLASS(FCN_CreateFunction, TQBFunction)
 protected:
  void DoExecute() override {
    std::vector<String> params;
    const TQBExprNode* head = GetExprChild(0);
    if (IsSymbolNode(head)) {
      params.push_back(static_cast<const TQBSymbolExprNode*>(head)->Symbol);
    } else if (IsListNode(head)) {
      for (int32_t i = 0; i < head->ChildCount(); ++i) {
        const TQBExprNode* p = head->GetExprChild(i);
        if (!IsSymbolNode(p)) Raise(TMsg::SymbolExpected, i + 1);
        params.push_back(static_cast<const TQBSymbolExprNode*>(p)->Symbol);
      }
    }
    for (const String& name : params)
      if (!IsValidIdent(name)) Raise(TMsg::InvalidIdentifierName, name);
    Value = TCustomFunctionObj::FromBody(*GetExprChild(1), params);
  }
};
QB_REGISTER_FUNCTION(FCN_CreateFunction, FunctionAttribute(u"CreateFunction"), CategoryAttribute(fcSystem),
                     ArgCountAttribute(2))

// image(f, x1, ..., xn) and every call f(x1, ..., xn) of a name that is no built-in function.
class FCN_Image : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_Image, TQBSimpleFunction)
 protected:
  void DoExecute() override {
    // A user function kept in a variable is called where it is kept, without a copy: the call holds its body,
    // taken when the name would have been read, so the arguments may even replace the variable.
    if (ChildCount() > 0)
      if (bool element = false; const TCustomFunctionObj* f = KeptFunction(element)) {
        {
          const TCustomFunctionObj::TBodyRef body = f->Body();
          GetExprChild(0)->Value.reset();
          // A few arguments are handed over from the stack.
          const size_t n = static_cast<size_t>(ChildCount() - 1);
          std::array<TQBObjectPtr, 8> few;
          std::array<const TQuorbexObject*, 8> fewLent{};
          std::vector<TQBObjectPtr> many(n > few.size() ? n : 0);
          std::vector<const TQuorbexObject*> manyLent(many.size());
          const std::span<TQBObjectPtr> values = n > few.size() ? std::span(many) : std::span(few).first(n);
          const std::span<const TQuorbexObject*> lent =
              n > few.size() ? std::span(manyLent) : std::span(fewLent).first(n);
          // A bound argument (the caller's parameter, a loop's variable) is lent as it is bound, not copied: no
          // call changes it. Only where no compiled call looks at the values (it never compiles a running body).
          // A function taken from a list is called as its copy would be, without trying to compile it: the
          // bodies of a list called in turn would each be compiled again at every call.
          const bool mayLend = element || body->Running || body.get() == FPlainBody;
          // Compiled recursion over lists: a form that builds lists stores nothing, so arguments that are names
          // are read where they are kept; a call it leaves gets the names' values as usual, on the tree.
          bool lentTried = false;
          if (!mayLend && n > 0 && n <= fewLent.size() && TCompiledListRecursion::Ready(*body)) {
            size_t kept = 0;
            for (; kept < n; ++kept) {
              auto* name = NodeCast<TQBSymbolExprNode>(GetExprChild(static_cast<int32_t>(kept) + 1));
              const TQuorbexObject* stored = name ? name->StoredValue() : nullptr;
              if (!stored || IsControlFlow(stored)) break;
              fewLent[kept] = stored;
            }
            if (kept == n && static_cast<size_t>(body->Arguments.size()) == n) {
              TQBObjectPtr result;
              switch (TCompiledListRecursion::TryCall(*this, *body, std::span<const TQuorbexObject* const>(
                                                                       fewLent.data(), n), result)) {
                case TCompiledLoopBody::TCallResult::crDone: Value = std::move(result); return;
                case TCompiledLoopBody::TCallResult::crTree: lentTried = true; break;
                case TCompiledLoopBody::TCallResult::crNever: break;
              }
            }
            fewLent.fill(nullptr);
          }
          for (size_t i = 0; i < n; ++i) {
            TQBExprNode* child = GetExprChild(static_cast<int32_t>(i) + 1);
            if (auto* bound = mayLend ? NodeCast<TQBSymbolExprNode>(child) : nullptr;
                bound && bound->Preloaded && !IsControlFlow(bound->Preloaded.get())) {
              child->Value.reset();
              lent[i] = bound->Preloaded.get();
              continue;
            }
            child->Evaluate();
            if (TakeControlFlow(child)) return;
          }
          CheckDeclaredArgCount(true);
          for (size_t i = 0; i < n; ++i)
            if (!lent[i]) values[i] = std::move(GetExprChild(static_cast<int32_t>(i) + 1)->Value);
          if (mayLend) {
            Value = TCustomFunctionObj::Call(body, &GetContext(), values, lent);
            return;
          }
          // A recursive function of numbers runs compiled where its body allows.
          if (body.get() != FPlainBody && !lentTried) {
            TQBObjectPtr result;
            switch (TCompiledLoopBody::TryCall(*this, *body, values, result)) {
              case TCompiledLoopBody::TCallResult::crDone: Value = std::move(result); return;
              case TCompiledLoopBody::TCallResult::crNever: FPlainBody = body.get(); break;
              case TCompiledLoopBody::TCallResult::crTree: break;
            }
          }
          Value = TCustomFunctionObj::Call(body, &GetContext(), values);
          return;
        }
      }
    TInherited::DoExecute();
  }

 private:
  // The user function the first child names where it is kept: a variable's, or an element F[k] of a list in a
  // variable with a name or an integer for k (functions kept in a list and called in turn), read without
  // evaluating anything, so that any other shape takes the evaluation's path untouched.
  const TCustomFunctionObj* KeptFunction(bool& AElement) {
    TQBExprNode* callee = GetExprChild(0);
    if (auto* symbol = NodeCast<TQBSymbolExprNode>(callee))
      return QBOCast<TCustomFunctionObj>(symbol->StoredValue());
    static const TTreeNodeClass SubscriptClass = KernelFunctionClass(u"FCN_Subscript");
    if (callee->NodeClassType() != SubscriptClass || callee->ChildCount() != 2) return nullptr;
    auto* container = NodeCast<TQBSymbolExprNode>(callee->GetExprChild(0));
    TQBExprNode* indexNode = callee->GetExprChild(1);
    const TQuorbexObject* index = nullptr;
    if (auto* name = NodeCast<TQBSymbolExprNode>(indexNode))
      index = name->StoredValue();
    else if (const auto* literal = NodeCast<TQBLiteralExprNode>(indexNode))
      index = literal->Literal.get();
    const auto* list = container ? QBOCast<TQuorbexArray>(container->StoredValue()) : nullptr;
    if (!list || list->QBOClassType() != TQuorbexArray::StaticClass() || !index ||
        index->QBOClassType() != TQuorbexInteger::StaticClass())
      return nullptr;
    const int64_t k = static_cast<const TQuorbexInteger*>(index)->Value();
    if (k < 1 || k > list->GetElementCount()) return nullptr;
    AElement = true;
    return QBOCast<TCustomFunctionObj>(list->Elements()[static_cast<size_t>(k - 1)].get());
  }

  // The body of the last function this node found nothing to compile in; compared only, never read.
  const void* FPlainBody = nullptr;

  void SimpleFunction() override {
    TQuorbexFunctionObject* f = nullptr;
    ArgCursor().GetFunction(f);
    // The called copy (with every value its evaluation left in its nodes) is freed as soon as the call ends,
    // so a recursion holds only the calls still running.
    const TQBObjectPtr callee = std::move(GetExprChild(0)->Value);
    std::vector<TQBObjectPtr> values;
    values.reserve(ChildCount() - 1);
    for (int32_t i = 1; i < ChildCount(); ++i) values.push_back(std::move(GetExprChild(i)->Value));
    Value = f->Execute(&GetContext(), std::move(values));
  }
};
QB_REGISTER_FUNCTION(FCN_Image, FunctionAttribute(u"image"), CategoryAttribute(fcSystem))

namespace {

TQBObjectPtr CallHandingOver(TQuorbexFunctionObject& AFunction, TExecutionContextRef& AContext, TQBObjectPtr AValue) {
  std::vector<TQBObjectPtr> values;
  values.push_back(std::move(AValue));
  return AFunction.Execute(&AContext, std::move(values));
}

}  // namespace

// IteratedImage(f, x, n): f applied n times to x.
class FCN_IteratedImage : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_IteratedImage, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    TQuorbexFunctionObject* f = nullptr;
    TQBObjectPtr x;
    int32_t n = 0;
    ArgCursor().GetFunction(f).TakeObject(x).GetNonNegativeInt32(n).CheckNoMoreArgs();
    for (int32_t k = 0; k < n; ++k) {
      CheckAbortOrPause();
      x = CallHandingOver(*f, GetContext(), std::move(x));
    }
    Value = std::move(x);
  }
};
QB_REGISTER_FUNCTION(FCN_IteratedImage, FunctionAttribute(u"IteratedImage"), CategoryAttribute(fcSystem))

// IteratedImages(f, x, n): the list x, f(x), ..., n + 1 values in all.
class FCN_IteratedImages : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_IteratedImages, TQBSimpleFunction)
 protected:
  static constexpr int32_t Unbounded = std::numeric_limits<int32_t>::max();
  // The class of the result: a list here, a set for orbit.
  TQuorbexObjectClass FContainerClass = nullptr;

  void InitNode() override {
    TInherited::InitNode();
    FContainerClass = TQuorbexArray::StaticClass();
  }

  void SimpleFunction() override {
    const bool isSet = FContainerClass->InheritsFrom(TQuorbexSet::StaticClass());
    TQuorbexFunctionObject* f = nullptr;
    TQuorbexObject* x = nullptr;
    int32_t n = 0;
    TArgCursor cursor = ArgCursor().GetFunction(f).GetObject(x);
    cursor = isSet ? cursor.GetNonNegativeInt32Opt(n, Unbounded) : cursor.GetNonNegativeInt32(n);
    cursor.CheckNoMoreArgs();

    TQBObjectPtr result(FContainerClass->PlainCreate());
    // Room only for what is sure to be used soon: a huge count must not claim its memory up front.
    if (n != Unbounded) result->SetCapacity(std::min(n, 65535) + 1);
    result->AddElement(x->Clone());
    TQBObjectPtr current = x->Clone();
    for (int32_t k = 0; k < n; ++k) {
      CheckAbortOrPause();
      current = f->Execute(&GetContext(), std::vector<const TQuorbexObject*>{current.get()});
      if (!result->AddElement(current->Clone())) break;  // a set met a value again
    }
    Value = std::move(result);
  }
};
QB_REGISTER_FUNCTION(FCN_IteratedImages, FunctionAttribute(u"IteratedImages"), CategoryAttribute(fcSystem))

// orbit(f, x, n): the set of x, f(x), ... up to the first value met again.
class FCN_Orbit : public FCN_IteratedImages {
  QB_NODE_CLASS(FCN_Orbit, FCN_IteratedImages)
 protected:
  void InitNode() override {
    TInherited::InitNode();
    FContainerClass = TQuorbexSet::StaticClass();
  }
};
QB_REGISTER_FUNCTION(FCN_Orbit, FunctionAttribute(u"orbit"), CategoryAttribute(fcSystem))

// a; b; c: the arguments in order, the last one's value as the result.
class FCN_Do : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_Do, TQBSimpleFunction)
 protected:
  void DoExecute() override {
    // The last one's value too where nobody reads this sequence's.
    for (int32_t i = 0; i + 1 < ChildCount() + (ValueDiscarded ? 1 : 0); ++i) GetExprChild(i)->ValueDiscarded = true;
    // A line's own sequence, evaluated from outside any other node, is run once: compiled whole where it compiles.
    if (!Parent() && CurrentDepth(GetContext()) == 1 && TCompiledLoopBody::RunStatements(*this, Value)) return;
    TInherited::DoExecute();
  }
  void SimpleFunction() override {
    if (ChildCount() > 0) Value = std::move(GetExprChild(ChildCount() - 1)->Value);
  }
};
QB_REGISTER_FUNCTION(FCN_Do, FunctionAttribute(u"do"), CategoryAttribute(fcSystem))
