// A general n-ary tree of nodes that own their children; node classes are records compared by address.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

#include "QBClassLineage.h"
#include "QBKernelDefs.h"

class TTree;
class TTreeNode;

// The numbers of children a function node class accepts, as its registration declares them.
struct TArgCountRule {
  enum TKind : uint8_t { acAny, acExactly, acOneOf, acAtLeast };
  TKind Kind = acAny;
  // The family evaluates all arguments before its body: the count is tested after them.
  bool AfterArguments = false;
  // acExactly, acAtLeast: the count; acOneOf: bit n set for n arguments.
  uint32_t Counts = 0;
};

// The class reference of a node class. It extends the record the failure chain keeps, so a chain entry of a
// node class leads back to the class's constructor and display name.
struct TTreeNodeClassInfo : TQBFunctionClassInfo {
  const TTreeNodeClassInfo* Parent = nullptr;
  // Constructs an unplaced node; nullptr for an abstract class.
  TTreeNode* (*Construct)() = nullptr;
  // The class-level display name (NodeName).
  String (*NodeName)(const TTreeNodeClassInfo* AClass) = nullptr;
  TArgCountRule ArgCounts;
  TClassLineage<TTreeNodeClassInfo> Lineage = TClassLineage<TTreeNodeClassInfo>::Of(this);

  bool InheritsFrom(const TTreeNodeClassInfo* AClass) const {
    return TClassLineage<TTreeNodeClassInfo>::Inherits(this, AClass);
  }
};
using TTreeNodeClass = const TTreeNodeClassInfo*;

// The node class record behind a chain entry; nullptr when the entry is no node class.
TTreeNodeClass AsNodeClass(const TQBFunctionClassInfo* AClass);

// Private to the factories: only they may call the placing constructor.
struct TNodeConstructToken {
  explicit TNodeConstructToken() = default;
};

template <class T>
constexpr auto QBNodeConstructor() -> TTreeNode* (*)() {
  if constexpr (std::is_abstract_v<T>)
    return nullptr;
  else
    return []() -> TTreeNode* { return new T(TNodeConstructToken{}); };
}

// Inside the body of every node class: its class reference and the placing constructor.
// Base may be a template with several arguments. StaticClass answers from the record's address once the record
// is built (one load, inlined); only the first call goes through the initialisation of the record itself.
#define QB_NODE_CLASS(Cls, ...)                                                 \
 public:                                                                        \
  using TInherited = __VA_ARGS__;                                               \
  using TInherited::TInherited;                                                 \
  static TTreeNodeClass StaticClass() {                                         \
    const TTreeNodeClass record = QBNodeClassRecord_.load(std::memory_order_acquire); \
    return record ? record : MakeStaticClass();                                 \
  }                                                                             \
  TTreeNodeClass NodeClassType() const override { return StaticClass(); }       \
  static TTreeNodeClass MakeStaticClass();                                      \
  static inline std::atomic<TTreeNodeClass> QBNodeClassRecord_{nullptr};

// Next to the class's definition; a class without display name of its own inherits its parent's.
#define QB_DEFINE_NODE_CLASS(Cls) QB_DEFINE_NODE_CLASS_COUNTED(Cls, TArgCountRule{})
// The same with the argument counts the class accepts.
#define QB_DEFINE_NODE_CLASS_COUNTED(Cls, ArgCountRule)                                                    \
  TTreeNodeClass Cls::MakeStaticClass() {                                                                  \
    static const TTreeNodeClassInfo Info{{u"" #Cls}, Cls::TInherited::StaticClass(), QBNodeConstructor<Cls>(), \
                                         &Cls::ClassNodeName, ArgCountRule};                               \
    QBNodeClassRecord_.store(&Info, std::memory_order_release);                                            \
    return &Info;                                                                                          \
  }                                                                                                        \
  static const TNodeClassRegistration QBNodeRegistration_##Cls(Cls::StaticClass());

// Makes a class known to AsNodeClass; run by QB_DEFINE_NODE_CLASS at start-up.
struct TNodeClassRegistration {
  explicit TNodeClassRegistration(TTreeNodeClass AClass);
};

class TTreeNode {
 public:
  // A node exists only inside a tree: "Cannot create a stand-alone tree node.".
  TTreeNode();
  TTreeNode(const TTreeNode&) = delete;
  TTreeNode& operator=(const TTreeNode&) = delete;
  virtual ~TTreeNode();

  static TTreeNodeClass StaticClass();
  virtual TTreeNodeClass NodeClassType() const { return StaticClass(); }
  static String ClassNodeName(TTreeNodeClass AClass) { return AClass->ClassName; }
  bool InheritsFrom(TTreeNodeClass AClass) const { return NodeClassType()->InheritsFrom(AClass); }

  // Constructs a node of AClass in ATree under AParent (not yet in AParent's list): ValidatePlacement first,
  // InitNode last.
  static std::unique_ptr<TTreeNode> Create(TTreeNodeClass AClass, TTree* ATree, TTreeNode* AParent);

  TTreeNode* AddChild(TTreeNodeClass AClass) { return DoAddChild(AClass); }
  void RemoveChild(int32_t AIndex);
  void ClearChildren() {
    FChildren.clear();
    ChildrenChanged();
  }
  bool IsLeaf() const { return FChildren.empty(); }
  // An index outside 0..ChildCount-1 raises EArgumentOutOfRangeException.
  TTreeNode* GetChild(int32_t AIndex) const {
    if (AIndex < 0 || AIndex >= ChildCount()) RaiseChildIndex();
    return FChildren[static_cast<size_t>(AIndex)].get();
  }
  int32_t ChildCount() const { return static_cast<int32_t>(FChildren.size()); }
  int32_t Capacity() const { return static_cast<int32_t>(FChildren.capacity()); }
  // Below the child count the list is truncated.
  void SetCapacity(int32_t AValue);
  TTree* Tree() const { return FTree; }
  TTreeNode* Parent() const { return FParent; }

  virtual void Clear() { ClearChildren(); }

  // The factories' constructor; a node made this way is placed by Create.
  explicit TTreeNode(TNodeConstructToken) {}

 protected:
  virtual void InitNode() {}
  // After every change of the child list, for what a node derives from its subtree's shape.
  virtual void ChildrenChanged() {}
  virtual void ValidatePlacement(TTree* ATree, TTreeNode* AParent) {}
  virtual TTreeNode* DoAddChild(TTreeNodeClass AClass);
  // Appends a node made by Create; the list owns it from here on.
  TTreeNode* AppendChild(std::unique_ptr<TTreeNode> ANode);
  // Detaches the child at AIndex; the caller owns it.
  std::unique_ptr<TTreeNode> ExtractChild(int32_t AIndex);

 private:
  [[noreturn]] static void RaiseChildIndex();

  TTree* FTree = nullptr;
  TTreeNode* FParent = nullptr;
  std::vector<std::unique_ptr<TTreeNode>> FChildren;
};

template <class T>
T* NodeCast(TTreeNode* ANode) {
  return ANode && ANode->InheritsFrom(T::StaticClass()) ? static_cast<T*>(ANode) : nullptr;
}
template <class T>
const T* NodeCast(const TTreeNode* ANode) {
  return ANode && ANode->InheritsFrom(T::StaticClass()) ? static_cast<const T*>(ANode) : nullptr;
}

class TTree {
 public:
  explicit TTree(TTreeNodeClass ARootClass) { CreateRoot(ARootClass); }
  TTree(const TTree&) = delete;
  TTree& operator=(const TTree&) = delete;
  virtual ~TTree() = default;

  TTreeNode* Root() const { return FRoot.get(); }

 protected:
  TTree() = default;
  virtual void CreateRoot(TTreeNodeClass ARootClass);
  void SetRoot(std::unique_ptr<TTreeNode> ARoot) { FRoot = std::move(ARoot); }

 private:
  std::unique_ptr<TTreeNode> FRoot;
};
