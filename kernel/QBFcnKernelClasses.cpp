// The stand-ins of the library classes the kernel names, and the list node's registration.
#include "QBFcnKernelClasses.h"

#include "QBFcnMgr.h"

// A stand-in's class name is the library class's, so lookups, chains and printed trees read the same.
#define QB_STAND_IN(Name)                                                                                     \
  namespace {                                                                                                 \
  class TStandIn_##Name : public TQBUnavailableFunction {                                                     \
    QB_NODE_CLASS(TStandIn_##Name, TQBUnavailableFunction)                                                    \
  };                                                                                                          \
  }                                                                                                           \
  TTreeNodeClass TStandIn_##Name::MakeStaticClass() {                                                         \
    static const TTreeNodeClassInfo Info{{u"FCN_" #Name}, TInherited::StaticClass(),                          \
                                         QBNodeConstructor<TStandIn_##Name>(), &TStandIn_##Name::ClassNodeName, \
                                         TArgCountRule{}};                                                    \
    QBNodeClassRecord_.store(&Info, std::memory_order_release);                                               \
    return &Info;                                                                                             \
  }                                                                                                           \
  static const TNodeClassRegistration QBNodeRegistration_##Name(TStandIn_##Name::StaticClass());              \
  static const TFunctionRegistration QBFcnRegistration_##Name(TStandIn_##Name::StaticClass(), true);

QB_STAND_IN(Identity)
QB_STAND_IN(UnaryMinus)
QB_STAND_IN(Add)
QB_STAND_IN(Subtract)
QB_STAND_IN(Multiply)
QB_STAND_IN(Divide)
QB_STAND_IN(Power)
QB_STAND_IN(Sqrt)
QB_STAND_IN(Cross)
QB_STAND_IN(ConjugateTranspose)
QB_STAND_IN(InnerProduct)
QB_STAND_IN(Factorial)
QB_STAND_IN(Percent)
QB_STAND_IN(Permille)
QB_STAND_IN(Deg)
QB_STAND_IN(Apply)
QB_STAND_IN(MakeMember)
QB_STAND_IN(Do)
QB_STAND_IN(LessThan)
QB_STAND_IN(LessThanOrEqualTo)
QB_STAND_IN(GreaterThan)
QB_STAND_IN(GreaterThanOrEqualTo)
QB_STAND_IN(Equals)
QB_STAND_IN(NotEquals)
QB_STAND_IN(SameValue)
QB_STAND_IN(And)
QB_STAND_IN(Or)
QB_STAND_IN(Xor)
QB_STAND_IN(Nand)
QB_STAND_IN(Nor)
QB_STAND_IN(Not)
QB_STAND_IN(ImpliesRight)
QB_STAND_IN(ImpliesLeft)
QB_STAND_IN(Equivalent)
QB_STAND_IN(Union)
QB_STAND_IN(Intersection)
QB_STAND_IN(SetDifference)
QB_STAND_IN(SymDiff)
QB_STAND_IN(Complement)
QB_STAND_IN(ElementOf)
QB_STAND_IN(ContainsAsElement)
QB_STAND_IN(NotElementOf)
QB_STAND_IN(NotContainsAsElement)
QB_STAND_IN(Subset)
QB_STAND_IN(ProperSubset)
QB_STAND_IN(Superset)
QB_STAND_IN(ProperSuperset)
QB_STAND_IN(Divides)
QB_STAND_IN(NotDivides)
QB_STAND_IN(AreParallel)
QB_STAND_IN(AreNotParallel)
QB_STAND_IN(ArePerpendicular)
QB_STAND_IN(DirectSum)
QB_STAND_IN(OuterProduct)
QB_STAND_IN(HadamardProduct)
QB_STAND_IN(CreateFunction)
QB_STAND_IN(Assign)
QB_STAND_IN(Catenate)
QB_STAND_IN(Length)
QB_STAND_IN(Primorial)
QB_STAND_IN(Output)
QB_STAND_IN(SetMaxLen)
QB_STAND_IN(Set)
QB_STAND_IN(ClosedInterval)
QB_STAND_IN(Vector)
QB_STAND_IN(Floor)
QB_STAND_IN(Ceil)
QB_STAND_IN(Image)
QB_STAND_IN(Subscript)
QB_STAND_IN(Function)
QB_STAND_IN(Tokenize)
QB_STAND_IN(Parse)
// The member-access operator ".": reachable only through the operator, also in the library.
QB_STAND_IN(AccessMember)

QB_REGISTER_FUNCTION(FCN_ListExprNode, FunctionAttribute(u"exprl"), CategoryAttribute(fcSystem))
