// Expression trees: construction under the depth limit, copies, evaluation helpers, texts and symbol search.
#include "QBExpression.h"
#include "QBMessages.h"

#include <algorithm>
#include <thread>
#include <typeinfo>

#include "QBFailures.h"
#include "QBFcnMgr.h"
#include "QBFormat.h"
#include "QBFunctionValues.h"
#include "QBPauseCount.h"

// Builds, copies, evaluates and prints trees of expression nodes. CreateRoot tests the class of
// the root and DoAddChild that of a child, and the static casts elsewhere rely on those tests.
// Evaluation leaves a result in the node's own Value; parents evaluate children through EvalChild,
// and a control-flow value climbs from child to parent until a node consumes it. Copies are
// rebuilt node by node through Assign and keep the context of their source. Nodes also cache
// answers about their children, which ChildrenChanged has to discard when the structure changes.
QB_DEFINE_NODE_CLASS(TQBExprNode)
QB_DEFINE_NODE_CLASS(TQBLiteralExprNode)
QB_DEFINE_NODE_CLASS(TQBSymbolExprNode)
QB_DEFINE_NODE_CLASS(TQBArgExprNode)

namespace {

// Static initialisation runs on the main (GUI) thread, where evaluation is never paused or aborted.
const std::thread::id MainThreadID = std::this_thread::get_id();

[[noreturn]] void RaiseTooDeep() { Raise(TMsg::ExpressionTooDeep); }

}  // namespace

// --- TQBExpression ---

TQBExpression::TQBExpression(TTreeNodeClass ARootClass) { CreateRoot(ARootClass); }

TQBExpression::TQBExpression(TQBObjectPtr ALiteral) {
  CreateRoot(TQBLiteralExprNode::StaticClass());
  // The cast holds because CreateRoot has just made the root from the literal class.
  static_cast<TQBLiteralExprNode*>(Root())->Literal = std::move(ALiteral);
}

TQBExpression::TQBExpression(const String& ASymbol) {
  CreateRoot(TQBSymbolExprNode::StaticClass());
  static_cast<TQBSymbolExprNode*>(Root())->Symbol = ASymbol;
}

void TQBExpression::CreateRoot(TTreeNodeClass ARootClass) {
  if (!ARootClass || !ARootClass->InheritsFrom(TQBExprNode::StaticClass()))
    Raise(TMsg::ExpressionTreeOnlyHaveExpression);
  TTree::CreateRoot(ARootClass);
}

TQBExprNode* TQBExpression::GetRoot() const { return static_cast<TQBExprNode*>(Root()); }

// The result is left in the root's Value; a tree without a root evaluates to nothing and raises
// nothing.
void TQBExpression::Evaluate() {
  if (GetRoot()) GetRoot()->Evaluate();
}

void TQBExpression::Reset() {
  if (GetRoot()) GetRoot()->Reset();
}

// Only the root is created here; Assign then fills in the rest. The copy works on the same context
// as the source, and AMapping, when given, ends up leading from each source node to its copy.
std::unique_ptr<TQBExpression> TQBExpression::Clone(TNodeMapping* AMapping) const {
  if (!GetRoot()) Raise(TMsg::CloneRootlessExpression);
  std::unique_ptr<TQBExpression> e(new TQBExpression(GetRoot()->NodeClassType()));
  e->Context = Context;
  e->GetRoot()->Assign(*GetRoot(), AMapping);
  return e;
}

String TQBExpression::ToString() const { return GetRoot() ? GetRoot()->SubtreeAsString(0) : u"(null graph)"; }

// --- TQBExprNode ---

void TQBExprNode::ValidatePlacement(TTree* ATree, TTreeNode* AParent) {
  // Every call of a user function places the nodes of a copy: the exact type and the node class test answer
  // without the cost of a cast in the common case.
  const bool inExpression = ATree && (typeid(*ATree) == typeid(TQBExpression) || dynamic_cast<TQBExpression*>(ATree));
  // A null parent is accepted, as a root has none.
  if (!inExpression || (AParent && !AParent->InheritsFrom(TQBExprNode::StaticClass())))
    Raise(TMsg::InsertExpressionNodeTreeExpression);
}

TTreeNode* TQBExprNode::DoAddChild(TTreeNodeClass AClass) {
  if (!AClass || !AClass->InheritsFrom(TQBExprNode::StaticClass()))
    Raise(TMsg::ExpressionNodeMustOnlyHave);
  // Tested before the node is created, so a refused child leaves the tree as it was. The limit
  // also bounds the recursion of Evaluate, Assign and the other methods that descend the tree.
  if (Depth + 1 > MaxDepth) RaiseTooDeep();
  auto* child = static_cast<TQBExprNode*>(AppendChild(Create(AClass, Tree(), this)));
  child->Depth = Depth + 1;
  return child;
}

TQBExprNode* TQBExprNode::AddChild(TTreeNodeClass AClass) { return static_cast<TQBExprNode*>(DoAddChild(AClass)); }

TQBExprNode* TQBExprNode::AddChild(TQBObjectPtr ALiteral) {
  auto* n = static_cast<TQBLiteralExprNode*>(AddChild(TQBLiteralExprNode::StaticClass()));
  n->Literal = std::move(ALiteral);
  return n;
}

TQBExprNode* TQBExprNode::AddChild(const String& ASymbol) {
  auto* n = static_cast<TQBSymbolExprNode*>(AddChild(TQBSymbolExprNode::StaticClass()));
  n->Symbol = ASymbol;
  return n;
}

// Recreates each child with the class of its source and lets that child copy its own subtree.
// Results are not copied here, because Clear drops Value; a class with data of its own adds it
// after calling this method.
void TQBExprNode::Assign(const TQBExprNode& ASource, TNodeMapping* AMapping) {
  if (AMapping) (*AMapping)[&ASource] = this;
  Clear();
  for (int32_t i = 0; i < ASource.ChildCount(); ++i) {
    const TQBExprNode* src = ASource.GetExprChild(i);
    AddChild(src->NodeClassType())->Assign(*src, AMapping);
  }
}

void TQBExprNode::Clear() {
  TTreeNode::Clear();
  Value.reset();
}

void TQBExprNode::RaiseNoContext() { Raise(TMsg::NoContext); }

// Moves a control-flow value from the child into this node, which leaves the child without a
// value. Ordinary results stay in the child for the caller to read.
bool TQBExprNode::TakeControlFlow(TQBExprNode* AChild) {
  if (!IsControlFlow(AChild->Value.get())) return false;
  Value = std::move(AChild->Value);
  return true;
}

namespace {

// The emptied path vectors of this thread; a few, for the paths built while another is held (an index that
// builds its own path).
constexpr size_t KeptPaths = 8;

// One pool per thread, so no lock is needed. The reserve up front is what lets the destructor of
// TLValuePath return a vector without allocating.
std::vector<std::unique_ptr<TLValueData>>& KeptPathVectors() {
  thread_local std::vector<std::unique_ptr<TLValueData>> kept = [] {
    std::vector<std::unique_ptr<TLValueData>> v;
    v.reserve(KeptPaths);
    return v;
  }();
  return kept;
}

}  // namespace

TLValuePath::TLValuePath() {
  auto& kept = KeptPathVectors();
  if (kept.empty()) {
    FData = new TLValueData();
  } else {
    // The pointer is released before pop_back, which would otherwise delete the vector along with
    // its owner.
    FData = kept.back().release();
    kept.pop_back();
  }
}

TLValuePath::~TLValuePath() {
  // Emptying keeps the vector's capacity, so the next path on this thread can be built without
  // growing it again.
  FData->clear();
  auto& kept = KeptPathVectors();
  // Room was reserved: giving one back never allocates.
  if (kept.size() < KeptPaths)
    kept.emplace_back(FData);
  else
    delete FData;
}

// Fills a reusable path. A node that cannot be assigned to, a refusal by BuildLValue and a
// standard exception all give false with an empty path, so no half-built path is left behind.
bool TQBExprNode::BuildLValueData(TLValuePath& APath) {
  APath.FBuilt = false;
  APath.FData->clear();
  if (!LValuePart()) return false;
  try {
    if (!BuildLValue(*APath.FData)) {
      APath.FData->clear();
      return false;
    }
  } catch (const std::exception&) {
    APath.FData->clear();
    return false;
  }
  APath.FBuilt = true;
  return true;
}

// The same rules with a path the caller owns: the argument is set only on success and is null
// after a failure.
bool TQBExprNode::BuildLValueData(std::unique_ptr<TLValueData>& ALValueData) {
  ALValueData.reset();
  if (!LValuePart()) return false;
  auto data = std::make_unique<TLValueData>();
  try {
    if (!BuildLValue(*data)) return false;
  } catch (const std::exception&) {
    return false;
  }
  ALValueData = std::move(data);
  return true;
}

// A cautious answer: false may also mean that the search stopped. With ALevels at 0 a reading node
// without children still gives true, but one with children gives false unexamined, which keeps the
// cost bounded on deep trees.
bool TQBExprNode::ChangesNoVariable(int32_t ALevels) const {
  if (!OnlyReadsOperands()) return false;
  const int32_t n = ChildCount();
  if (n == 0) return true;
  if (ALevels <= 0) return false;
  for (int32_t i = 0; i < n; ++i)
    if (!GetExprChild(i)->ChangesNoVariable(ALevels - 1)) return false;
  return true;
}

// Finds the index after which no child changes a variable, scanning from the last child back. If
// only child 1 of four may change one, the scan goes 3, 2, 1 and returns 1: children 2 and 3 are
// harmless, while nothing is promised about child 1 itself. The result is kept until
// ChildrenChanged resets it.
int32_t TQBExprNode::FirstOfUnchangingChildren() {
  if (FUnchangingFrom < 0) {
    int32_t from = ChildCount() - 1;
    while (from > 0 && GetExprChild(from)->ChangesNoVariable()) --from;
    // A node without children would give -1, the mark for "not computed yet", and be scanned again
    // at each call.
    FUnchangingFrom = std::max(from, 0);
    FLiteralChildren = FSymbolChildren = 0;
    // One bit per child, so children from index 64 on are in neither mask. The 1 is widened first
    // because shifting a 32-bit int that far is undefined.
    for (int32_t i = 0; i < ChildCount() && i < 64; ++i) {
      const TQBExprNode* child = GetExprChild(i);
      if (NodeCast<TQBLiteralExprNode>(child)) FLiteralChildren |= uint64_t(1) << i;
      if (NodeCast<TQBSymbolExprNode>(child)) FSymbolChildren |= uint64_t(1) << i;
    }
  }
  return FUnchangingFrom;
}

void TQBExprNode::ChildrenChanged() {
  // ChangesNoVariable looks two levels below a child: the answers of the three nodes above a change go.
  TQBExprNode* n = this;
  // Four rounds cover this node and three ancestors. The topmost asks its child, which looks two
  // levels down and so reaches this node's child count.
  for (int32_t level = 0; level < 4 && n; ++level, n = n->GetParent()) {
    n->FUnchangingFrom = -1;
    n->CallsOnNames = -1;
  }
}

// False means that control flow has moved into this node's Value, and the caller has to stop and
// leave it there.
bool TQBExprNode::EvalChild(int32_t AIndex) {
  if (AIndex < 0 || AIndex >= ChildCount()) Raise(TMsg::EvalChildIndexOutOfRange);
  TQBExprNode* child = GetExprChild(AIndex);
  child->Evaluate();
  return !TakeControlFlow(child);
}

// For loop bodies: true means go on. A continue is swallowed and replaced by the null object. A
// break gives false either way; if Consume() declines, it stays in Value for an outer loop to
// meet.
bool TQBExprNode::EvalChildCtrl(int32_t AIndex) {
  if (EvalChild(AIndex)) return true;
  if (Value->Is<TQuorbexContinue>()) {
    Value = std::make_unique<TQuorbexNullObject>();
    return true;
  }
  if (auto* b = QBOCast<TQuorbexBreak>(Value.get()); b && b->Consume()) Value = std::make_unique<TQuorbexNullObject>();
  return false;
}

bool TQBExprNode::EvalChildren(int32_t AFrom) {
  for (int32_t i = AFrom; i < ChildCount(); ++i)
    if (!EvalChild(i)) return false;
  return true;
}

void TQBExprNode::Reset() {
  for (int32_t i = 0; i < ChildCount(); ++i) GetExprChild(i)->Reset();
  Value.reset();
}

// Copies the subtree into a tree of its own, leaving this one untouched; without a surrounding
// expression the copy has no context.
std::unique_ptr<TQBExpression> TQBExprNode::ExpressionRootedHere() const {
  std::unique_ptr<TQBExpression> e(new TQBExpression(NodeClassType()));
  e->Context = GetExpression() ? GetExpression()->Context : nullptr;
  e->GetRoot()->Assign(*this);
  return e;
}

void TQBExprNode::AppendSubtree(String& AOut, const TParameterTable* AParams, int32_t ALevel) const {
  AOut += ParamText(AParams);
  for (int32_t i = 0; i < ChildCount(); ++i) {
    AOut += u"\r\n";
    // Children sit four spaces deeper than their parent: at ALevel 0 a child gets 4 spaces and its
    // own children get 8.
    AOut.append(static_cast<size_t>(ALevel) * 4 + 4, u' ');
    GetExprChild(i)->AppendSubtree(AOut, AParams, ALevel + 1);
  }
}

String TQBExprNode::SubtreeAsString(int32_t ALevel) const {
  String s;
  AppendSubtree(s, nullptr, ALevel);
  return s;
}

String TQBExprNode::SubtreeAsString(const TParameterTable& AParams, int32_t ALevel) const {
  String s;
  AppendSubtree(s, &AParams, ALevel);
  return s;
}

void TQBExprNode::ManualAbort() { Raise(TMsg::EvaluationAbortedRequest); }

bool TQBExprNode::OnMainThread() { return std::this_thread::get_id() == MainThreadID; }

void TQBExprNode::CheckAbortOrPause(TExecutionContextRef& AContext) {
  // Nothing requested is the common case of every node: one relaxed read answers it.
  if (const std::atomic<uint8_t>* requests = AContext.Requests(); requests && !requests->load(std::memory_order_relaxed))
    return;
  if (OnMainThread()) return;
  // Abort is tested before pause, so a job with both requests ends without waiting first.
  if (AContext.AbortCurrent()) ManualAbort();
  if (AContext.EnterPause()) {
    TKernelEvent* resume = AContext.ResumeEvent();
    if (!resume) Raise(TMsg::NoResumeEvent);
    TKernelEvent* abort = AContext.AbortCurrentEvent();
    if (!abort) Raise(TMsg::NoTerminationEvent);
    if (DoPause(AContext, resume, abort) == TResumeAction::raAbort) ManualAbort();
  }
}

TResumeAction TQBExprNode::DoPause(TExecutionContextRef& AContext, TKernelEvent* AResumeEvent,
                                   TKernelEvent* AAbortEvent) {
  if (!AResumeEvent || !AAbortEvent) return TResumeAction::raResume;
  ++GPausesOnThisThread;
  AContext.NotifyPause();
  int32_t signalled;
  // NotifyPause has been sent, so NotifyResume must follow on the failing path too, or the kernel
  // would stay in its paused state.
  try {
    signalled = AContext.WaitForEither(AResumeEvent, AAbortEvent);
  } catch (...) {
    AContext.NotifyResume();
    throw;
  }
  AContext.NotifyResume();
  // 0 stands for the resume event, passed first above; every other result counts as an abort.
  return signalled == 0 ? TResumeAction::raResume : TResumeAction::raAbort;
}

// --- Leaves ---

void TQBLiteralExprNode::Evaluate() { Value = Literal ? Literal->Clone() : std::make_unique<TQuorbexNullObject>(); }

void TQBLiteralExprNode::Assign(const TQBExprNode& ASource, TNodeMapping* AMapping) {
  // The base goes first because it clears the node before copying.
  TQBExprNode::Assign(ASource, AMapping);
  const auto* src = NodeCast<TQBLiteralExprNode>(&ASource);
  Literal = src && src->Literal ? src->Literal->Clone() : nullptr;
}

void TQBLiteralExprNode::Clear() {
  TQBExprNode::Clear();
  Literal.reset();
}

String TQBLiteralExprNode::ToString() const { return Literal ? ShortLiteralText(Literal->ToInputString()) : String(); }

void TQBSymbolExprNode::Evaluate() {
  Value.reset();
  try {
    const TQuorbexObject* variable = nullptr;
    // The order sets precedence: a preloaded value hides a variable, and a variable hides a
    // function of the same name. An unknown name raises, and the handler below turns that into a
    // failure stored in Value, so it does not leave Evaluate as an exception.
    if (Preloaded)
      Value = Preloaded->Clone();
    else if (GetContext().TryGetVariable(Symbol, FLookup, variable) && variable)
      Value = variable->Clone();
    else if (TQBFunctionClass fcn = FindFunctionClass(Symbol))
      Value = std::make_unique<TKernelFunctionObj>(fcn);
    else
      Raise(TMsg::UnknownIdentifier, Symbol);
  } catch (const Exception& e) {
    auto failure = std::make_unique<TQuorbexFailure>(e.Message());
    failure->Source().push_back(StaticClass());
    Value = std::move(failure);
  }
}

// Lends the stored object without cloning it, so the caller must not free it. Function names are
// not looked up here: without a variable or a context the answer is nullptr.
const TQuorbexObject* TQBSymbolExprNode::StoredValue() {
  if (Preloaded) return Preloaded.get();
  TQBExpression* e = GetExpression();
  if (!e || !e->Context) return nullptr;
  const TQuorbexObject* variable = nullptr;
  return e->Context->TryGetVariable(Symbol, FLookup, variable) ? variable : nullptr;
}

void TQBSymbolExprNode::StoreVariable(TQBObjectPtr AValue) {
  GetContext().SaveVariable(Symbol, FLookup, std::move(AValue));
}

bool TQBSymbolExprNode::BuildLValue(TLValueData& ALValueData) {
  // A preloaded node stands for a value, not for a variable, so it cannot be a target.
  if (Preloaded) return false;
  ALValueData.push_back(TSubscript(Symbol));
  return true;
}

void TQBSymbolExprNode::Assign(const TQBExprNode& ASource, TNodeMapping* AMapping) {
  TQBExprNode::Assign(ASource, AMapping);
  if (const auto* src = NodeCast<TQBSymbolExprNode>(&ASource)) {
    Symbol = src->Symbol;
    // The lookup state belongs to the previous symbol and must not be used with the new name.
    FLookup = {};
    Preloaded = src->Preloaded ? src->Preloaded->Clone() : nullptr;
  }
}

void TQBSymbolExprNode::Clear() {
  TQBExprNode::Clear();
  Symbol.clear();
  FLookup = {};
}

// Nodes are compared by address, not by name: a node listed in row 0 prints as "(1)", while
// another node with the same symbol prints its name.
String TQBSymbolExprNode::ParamText(const TParameterTable* AParams) const {
  if (AParams)
    for (size_t row = 0; row < AParams->size(); ++row)
      for (const TQBExprNode* n : (*AParams)[row])
        if (n == this) return u"(" + IntToStr(static_cast<int64_t>(row) + 1) + u")";
  return Symbol;
}

void TQBArgExprNode::Assign(const TQBExprNode& ASource, TNodeMapping* AMapping) {
  TQBExprNode::Assign(ASource, AMapping);
  // Copied after the base call, which has just dropped Value.
  Value = ASource.Value ? ASource.Value->Clone() : nullptr;
}

// --- Subtree helpers ---

bool IsSymbolNode(const TQBExprNode* ANode) { return NodeCast<TQBSymbolExprNode>(ANode); }
bool IsListNode(const TQBExprNode* ANode) { return NodeCast<TQBListExprNode>(ANode); }

// Recognises an operation whose first operand is also the sole target of the assignment around it,
// as when a + 1 is assigned to a. The expected shape is an assignment with two lists of one entry
// each, the target in the first and ANode in the second; any other shape gives nullptr.
const TQBSymbolExprNode* SelfAssignedName(const TQBExprNode* ANode) {
  if (ANode->ChildCount() < 1) return nullptr;
  const auto* left = NodeCast<TQBSymbolExprNode>(ANode->GetExprChild(0));
  const TQBExprNode* values = ANode->GetParent();
  const TQBExprNode* assign = values ? values->GetParent() : nullptr;
  static const TTreeNodeClass AssignClass = KernelFunctionClass(u"FCN_Assign");
  if (!left || left->Preloaded || !assign || assign->NodeClassType() != AssignClass || assign->ChildCount() != 2 ||
      assign->GetExprChild(1) != values || !IsListNode(values) || values->ChildCount() != 1)
    return nullptr;
  const TQBExprNode* targets = assign->GetExprChild(0);
  if (!IsListNode(targets) || targets->ChildCount() != 1) return nullptr;
  const auto* target = NodeCast<TQBSymbolExprNode>(targets->GetExprChild(0));
  return target && !target->Preloaded && target->Symbol == left->Symbol ? left : nullptr;
}

bool IsSymbolNamed(const TQBExprNode* ANode, const String& AName) {
  const auto* s = NodeCast<TQBSymbolExprNode>(ANode);
  return s && s->Symbol == AName;
}

bool IsSymbolNamedOneOf(const TQBExprNode* ANode, const std::vector<String>& ANames) {
  for (const String& name : ANames)
    if (IsSymbolNamed(ANode, name)) return true;
  return false;
}

// Appends matches in tree order without emptying AList first; the search does not go below a
// match.
void FindSymbolNodes(TQBExprNode* ARoot, const String& AName, TQBExprNodeList& AList) {
  if (!ARoot) return;
  if (IsSymbolNamed(ARoot, AName)) {
    AList.push_back(ARoot);
    return;
  }
  for (int32_t i = 0; i < ARoot->ChildCount(); ++i) FindSymbolNodes(ARoot->GetExprChild(i), AName, AList);
}

// Gives each listed node its own copy of the value, which Evaluate then prefers to any variable.
void PopulateSymbolNodes(const TQBExprNodeList& AList, TQBObjectPtr AValue) {
  for (size_t i = 0; i < AList.size(); ++i) {
    auto* s = NodeCast<TQBSymbolExprNode>(AList[i]);
    if (!s) Raise(TMsg::PopulateNonSymbolNode);
    // The last node takes the value itself: one copy fewer, and the loop's own value needs none.
    s->Preloaded = i + 1 < AList.size() ? AValue->Clone() : std::move(AValue);
  }
}

// Cuts first and then flattens line breaks: 70 characters become 64 plus "...", and "\r\n" turns
// into one space, as does a lone "\n".
String ShortLiteralText(const String& AText) {
  String s = AText.size() > 64 ? AText.substr(0, 64) + u"..." : AText;
  String out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == u'\r' && i + 1 < s.size() && s[i + 1] == u'\n') {
      out += u' ';
      ++i;
    } else {
      out += s[i] == u'\n' ? u' ' : s[i];
    }
  }
  return out;
}
