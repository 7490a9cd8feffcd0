// The n-ary tree: node construction in place, the child list and the registry of node classes.
#include "QBTree.h"
#include "QBMessages.h"

#include <unordered_set>

namespace {

// Creates nodes, edits their child lists and keeps the set of class records by which a plain
// record is recognised as a node class. Create places a node, AppendChild hands it to its parent's
// list, and ChildrenChanged follows once the list is updated. The set is a function's static, so
// it exists for the first registration, whichever source file's initialisers run first.
std::unordered_set<const TQBFunctionClassInfo*>& NodeClasses() {
  static std::unordered_set<const TQBFunctionClassInfo*> Classes;
  return Classes;
}

}  // namespace

TNodeClassRegistration::TNodeClassRegistration(TTreeNodeClass AClass) { NodeClasses().insert(AClass); }

// The lookup compares addresses alone, and only node class records are ever inserted, which makes
// the downcast valid.
TTreeNodeClass AsNodeClass(const TQBFunctionClassInfo* AClass) {
  // Filled during static initialisation only, read-only afterwards.
  return NodeClasses().count(AClass) ? static_cast<TTreeNodeClass>(AClass) : nullptr;
}

TTreeNodeClass TTreeNode::StaticClass() {
  static const TTreeNodeClassInfo Info{{u"TTreeNode"}, nullptr, nullptr, &TTreeNode::ClassNodeName, TArgCountRule{}};
  return &Info;
}
static const TNodeClassRegistration QBNodeRegistration_TTreeNode(TTreeNode::StaticClass());

TTreeNode::TTreeNode() { Raise(TMsg::CreateStandAloneTreeNode); }

TTreeNode::~TTreeNode() = default;

std::unique_ptr<TTreeNode> TTreeNode::Create(TTreeNodeClass AClass, TTree* ATree, TTreeNode* AParent) {
  if (!AClass || !AClass->Construct) Raise(TMsg::CreateNodeAbstractClass);
  std::unique_ptr<TTreeNode> node(AClass->Construct());
  // Runs before tree and parent are stored, so an override must use the arguments; if it raises,
  // the unique_ptr frees the node.
  node->ValidatePlacement(ATree, AParent);
  node->FTree = ATree;
  node->FParent = AParent;
  node->InitNode();
  return node;
}

TTreeNode* TTreeNode::DoAddChild(TTreeNodeClass AClass) { return AppendChild(Create(AClass, FTree, this)); }

TTreeNode* TTreeNode::AppendChild(std::unique_ptr<TTreeNode> ANode) {
  FChildren.push_back(std::move(ANode));
  ChildrenChanged();
  return FChildren.back().get();
}

std::unique_ptr<TTreeNode> TTreeNode::ExtractChild(int32_t AIndex) {
  GetChild(AIndex);
  std::unique_ptr<TTreeNode> node = std::move(FChildren[AIndex]);
  FChildren.erase(FChildren.begin() + AIndex);
  ChildrenChanged();
  return node;
}

void TTreeNode::RemoveChild(int32_t AIndex) {
  GetChild(AIndex);
  FChildren.erase(FChildren.begin() + AIndex);
  ChildrenChanged();
}

void TTreeNode::RaiseChildIndex() { throw EArgumentOutOfRangeException(); }

void TTreeNode::SetCapacity(int32_t AValue) {
  if (AValue < 0) throw EArgumentOutOfRangeException();
  // With five children, a value of 2 destroys the last three and calls the hook once; reserve then
  // does not shrink the allocation.
  if (AValue < ChildCount()) {
    FChildren.resize(AValue);
    ChildrenChanged();
  }
  FChildren.reserve(AValue);
}

// FRoot is set only after Create returns, so during the first root's InitNode Root() is still
// null.
void TTree::CreateRoot(TTreeNodeClass ARootClass) { FRoot = TTreeNode::Create(ARootClass, this, nullptr); }
