// The parser: bracket stripping, bracket literals, splitting at the loosest operator, comma or application.
#include "QBParser.h"

#include <algorithm>

#include "QBFcnKernelClasses.h"
#include "QBFcnMgr.h"
#include "QBMessages.h"
#include "QBNumberValues.h"
#include "QBValueFactories.h"

// Turns a token list into an expression tree by splitting ranges of tokens again and again.
// ParsePart strips grouping brackets, turns a bracket literal into its node, or else splits at the
// loosest operator, application or comma and parses the parts under the new node. AddNode hangs
// each node under its parent or makes it the root. This comparison picks the split as the greatest
// candidate: a higher precedence number is looser, and among equals the last one wins for left
// associativity, the first one otherwise.
bool CompareOpPrec(const TParser::TOpPrec& A, const TParser::TOpPrec& B) {
  if (A.Precedence.Precedence != B.Precedence.Precedence) return A.Precedence.Precedence < B.Precedence.Precedence;
  return A.Precedence.Associativity == TOpAssoc::osLeft ? A.Index < B.Index : A.Index > B.Index;
}

// The place is reset to -1 first, so after an exception the caller can tell a depth failure from
// another one. An empty token list creates no node and ends in NoExpressionCreated.
std::unique_ptr<TQBExpression> TParser::Parse(const TTokenList& ATokens, int32_t* ATooDeepAt) {
  TParser p(ATokens);
  p.FTooDeepAt = ATooDeepAt;
  if (ATooDeepAt) *ATooDeepAt = -1;
  p.ParsePart(0, static_cast<int32_t>(ATokens.size()) - 1, 0, nullptr);
  if (!p.FExpression) Raise(TMsg::NoExpressionCreated);
  return std::move(p.FExpression);
}

// A tree has one root, so a second node without a parent raises. That is how "1, 2" at the top
// level fails: the comma adds no node, 1 becomes the root and 2 has no parent.
TQBExprNode* TParser::AddNode(TTreeNodeClass AClass, int32_t ATag, TQBExprNode* AParent) {
  TQBExprNode* n;
  if (AParent) {
    n = AParent->AddChild(AClass);
  } else {
    if (FExpression) Raise(TMsg::ParentNodeNotSpecified);
    FExpression = std::make_unique<TQBExpression>(AClass);
    n = FExpression->GetRoot();
  }
  n->Tag = ATag;
  return n;
}

TQBExprNode* TParser::AddNode(TQBObjectPtr ALiteral, TQBExprNode* AParent) {
  if (AParent) return AParent->AddChild(std::move(ALiteral));
  if (FExpression) Raise(TMsg::ParentNodeNotSpecified);
  FExpression = std::make_unique<TQBExpression>(std::move(ALiteral));
  return FExpression->GetRoot();
}

TQBExprNode* TParser::AddNode(const String& ASymbol, TQBExprNode* AParent) {
  if (AParent) return AParent->AddChild(ASymbol);
  if (FExpression) Raise(TMsg::ParentNodeNotSpecified);
  FExpression = std::make_unique<TQBExpression>(ASymbol);
  return FExpression->GetRoot();
}

TQBExprNode* TParser::AddLeaf(const TToken& AToken, TQBExprNode* AParent) {
  switch (AToken.Kind) {
    case TTokenKind::tkIntegerLiteral:
      return AddNode(std::make_unique<TQuorbexInteger>(AToken.Literal.Integer), AParent);
    case TTokenKind::tkFloatLiteral:
      return AddNode(std::make_unique<TQuorbexRealNumber>(AToken.Literal.Float), AParent);
    case TTokenKind::tkStringLiteral:
      return AddNode(NewString(AToken.Literal.Str), AParent);
    case TTokenKind::tkIdentifier: return AddNode(AToken.Identifier, AParent);
    case TTokenKind::tkImplicitNull: return AddNode(std::make_unique<TQuorbexNullObject>(), AParent);
    default: return nullptr;
  }
}

// The place is stored before the throw, in the caller's variable, because the parser itself is
// gone once the exception reaches the caller.
void TParser::RaiseTooDeep(int32_t AToken) {
  if (FTooDeepAt) *FTooDeepAt = AToken;
  Raise(TMsg::ExpressionTooDeep);
}

// Visits the possible splits of the range from left to right, without those inside brackets. An
// applying bracket is reported itself, then its contents are jumped over: "f(a, b), c" yields the
// bracket and the outer comma, not the inner one.
template <typename F>
void TParser::ForEachSplit(int32_t AFirst, int32_t ALast, F&& AVisit) const {
  for (int32_t i = AFirst; i <= ALast;) {
    const TToken& t = Token(i);
    switch (t.Kind) {
      case TTokenKind::tkOperator:
        AVisit(i, TOperatorHelper::Precedence(t.Operator));
        ++i;
        break;
      case TTokenKind::tkBracket:
        if (t.Bracket.Applying) AVisit(i, TPrecGroup{1, TOpAssoc::osLeft});
        // A well-formed list has every opening partner to its right; anything else must not loop back.
        i = t.IsLeftBracket() && t.Bracket.Partner > i ? t.Bracket.Partner + 1 : i + 1;
        break;
      case TTokenKind::tkComma:
        AVisit(i, TPrecGroup{80, TOpAssoc::osLeft});
        ++i;
        break;
      case TTokenKind::tkIntegerLiteral:
      case TTokenKind::tkFloatLiteral:
      case TTokenKind::tkStringLiteral:
      case TTokenKind::tkIdentifier:
      case TTokenKind::tkImplicitNull: ++i; break;
      default: Raise(TMsg::ParsePartUnknownTokenKind);
    }
  }
}

// The range includes both ends, and ADepth is its nesting level. An empty range adds nothing and
// raises nothing, so callers that need an operand must check for it themselves.
void TParser::ParsePart(int32_t AFirst, int32_t ALast, int32_t ADepth, TQBExprNode* AParent) {
  if (ADepth > MaxParseDepth) RaiseTooDeep(AFirst);
  if (ALast < AFirst) return;
  // Grouping brackets around the whole range add no node, but each pair is one more level of the range.
  while (AFirst < ALast && Token(AFirst).IsLeftNoOpBracket() && Token(AFirst).Bracket.Partner == ALast) {
    if (Token(ALast).Bracket.Partner != AFirst) Raise(TMsg::SecondBracketPartner);
    if (!Token(ALast).IsRightBracket()) Raise(TMsg::SecondBracketClosing);
    ++AFirst;
    --ALast;
    if (++ADepth > MaxParseDepth) RaiseTooDeep(AFirst);
  }
  if (ALast < AFirst) return;
  // From here on ADepth is the level of the parts below; the level of this range is ADepth - 1.
  ++ADepth;

  const TToken& first = Token(AFirst);
  // The bracket must close at the very end of the range. In "{1} + {2}" the first one closes
  // earlier, so the range goes on to be split at the operator.
  if (first.IsLeftOpBracket() && first.Bracket.Partner == ALast) {
    TTreeNodeClass cls;
    switch (first.Bracket.ID) {
      case TBracket::bCurly: cls = KernelFunctionClass(u"FCN_Set"); break;
      case TBracket::bInterval: cls = KernelFunctionClass(u"FCN_ClosedInterval"); break;
      case TBracket::bVector: cls = KernelFunctionClass(u"FCN_Vector"); break;
      case TBracket::bFloor: cls = KernelFunctionClass(u"FCN_Floor"); break;
      case TBracket::bCeil: cls = KernelFunctionClass(u"FCN_Ceil"); break;
      default: Raise(TMsg::UnknownCircumfixOperator);
    }
    TQBExprNode* node = AddNode(cls, 0, AParent);
    // Commas add no node, so the elements become direct children of the literal's node.
    ParsePart(AFirst + 1, ALast - 1, ADepth, node);
    return;
  }

  // Only the split and the size of its group are kept, so the memory of a parse stays linear in the line.
  TOpPrec split{};
  int32_t groupSize = 0;
  bool mixedGroup = false, any = false;
  // Keeps the loosest split so far and counts its group. If + is looser than *, "a + b * c + d"
  // counts one for the first +, leaves * out and ends with two. A looser candidate starts the
  // count again at one.
  auto candidate = [&](int32_t AIndex, TPrecGroup AGroup) {
    const TOpPrec c = TOpPrec::Create(AIndex, AGroup);
    if (any && c.Precedence.Precedence == split.Precedence.Precedence) {
      ++groupSize;
      if (c.Precedence.Associativity != split.Precedence.Associativity) mixedGroup = true;
    } else if (!any || split.Precedence.Precedence < c.Precedence.Precedence) {
      groupSize = 1;
      mixedGroup = false;
    }
    if (!any || CompareOpPrec(split, c)) split = c;
    any = true;
  };
  ForEachSplit(AFirst, ALast, candidate);

  if (!any) {
    if (AFirst == ALast) AddLeaf(first, AParent);
    return;
  }
  // The loosest group splits once per level, each time one operand deeper; a group that would end beyond the
  // depth limit is refused at once instead of after a walk of the range on every level.
  if (!mixedGroup && ADepth - 1 + groupSize > MaxParseDepth) {
    // The place is the operand after the group's first operator beyond the limit (a sequence's 1,025th statement
    // at the top level).
    int32_t n = 0, at = AFirst;
    ForEachSplit(AFirst, ALast, [&](int32_t AIndex, TPrecGroup AGroup) {
      if (AGroup.Precedence == split.Precedence.Precedence && ++n == MaxParseDepth - (ADepth - 1) + 1 && at == AFirst)
        at = std::min(AIndex + 1, ALast);
    });
    RaiseTooDeep(at);
  }
  const int32_t k = split.Index;
  const TToken& t = Token(k);

  if (t.Kind == TTokenKind::tkOperator) {
    TTreeNodeClass cls = AsNodeClass(TOperatorHelper::FunctionClass(t.Operator));
    TQBExprNode* node;
    // A chain of one collapsing operator becomes a single node: if it is left-associative, a, b
    // and c split at the second operator, and the left part, finding the same class and tag in its
    // parent, adds a and b there. An operator with another BracketID gets its own node.
    if (OperatorCollapses(t.Operator) && AParent && AParent->NodeClassType() == cls && AParent->Tag == t.BracketID)
      node = AParent;
    else
      node = AddNode(cls, t.BracketID, AParent);
    switch (TOperatorHelper::Kind(t.Operator)) {
      case TOperatorKind::okPrefix:
        // The missing operand must be caught here, since ParsePart would accept the empty range
        // silently and leave the node without its child.
        if (k + 1 > ALast) Raise(TMsg::OperandMissingPrefix);
        // Tokens before a prefix operator would be lost; such a range is not an expression.
        if (k != AFirst) Raise(TMsg::OperandBeforePrefix);
        ParsePart(k + 1, ALast, ADepth, node);
        break;
      case TOperatorKind::okPostfix:
        if (k - 1 < AFirst) Raise(TMsg::OperandMissingPostfix);
        if (k != ALast) Raise(TMsg::OperandAfterPostfix);
        ParsePart(AFirst, k - 1, ADepth, node);
        break;
      case TOperatorKind::okInfix: {
        if (k - 1 < AFirst) Raise(TMsg::LeftOperandMissing);
        if (k + 1 > ALast) Raise(TMsg::RightOperandMissing);
        // A comma hands its parts to the parent node, so without a list node the names on the left
        // would mix with the children of the right side.
        const bool listLeft = t.Operator == TOperator::oMapsTo || t.Operator == TOperator::oAssign;
        ParsePart(AFirst, k - 1, ADepth, listLeft ? AddNode(TQBListExprNode::StaticClass(), 0, node) : node);
        ParsePart(k + 1, ALast, ADepth,
                  t.Operator == TOperator::oAssign ? AddNode(TQBListExprNode::StaticClass(), 0, node) : node);
        break;
      }
    }
    return;
  }

  if (t.Kind == TTokenKind::tkBracket) {
    if (!t.Bracket.Applying) Raise(TMsg::PrecedenceBracketApplying);
    TQBExprNode* node;
    if (t.Bracket.ID == TBracket::bRound) {
      TQBFunctionClass fcn = nullptr;
      // A known function name counts only when it is the single token before the bracket; the
      // arguments then become children of that function's own node. Otherwise an FCN_Image node
      // takes the callee as its first child: "f(x)(y)" splits at the second bracket, with f(x) as
      // the callee.
      if (k == AFirst + 1 && first.Kind == TTokenKind::tkIdentifier) fcn = FindFunctionClass(first.Identifier);
      if (fcn) {
        node = AddNode(AsNodeClass(fcn), 0, AParent);
        ParsePart(k, ALast, ADepth, node);
        return;
      }
      node = AddNode(KernelFunctionClass(u"FCN_Image"), 0, AParent);
    } else if (t.Bracket.ID == TBracket::bSquare) {
      node = AddNode(KernelFunctionClass(u"FCN_Subscript"), 0, AParent);
    } else {
      Raise(TMsg::PrecedenceBracketApplying);
    }
    ParsePart(AFirst, k - 1, ADepth, node);
    // The range still includes the brackets; the stripping loop at the start of ParsePart removes
    // them, and an empty pair adds no arguments.
    ParsePart(k, ALast, ADepth, node);
    return;
  }

  // A comma: both parts belong to the parent.
  ParsePart(AFirst, k - 1, ADepth, AParent);
  // The left part has already added its nodes, so the children keep their source order: "1, 2, 3"
  // splits at the last comma, the left part adds 1 and 2, and this call adds 3.
  ParsePart(k + 1, ALast, ADepth, AParent);
}

// Passes no variable for the place, so a depth failure reaches the caller only as the exception.
// The temporary token list lives until Parse has returned.
std::unique_ptr<TQBExpression> ParseExpression(StringView AText) { return TParser::Parse(TTokenizer::Tokenize(AText)); }
