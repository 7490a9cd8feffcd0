// Registration statements of the function classes the kernel names.
#include "QBFcnKernelClasses.h"

#include "QBFcnMgr.h"

// The stand-in's class name is the library class's, so lookups, chains and printed trees read the same.
#define QB_DEFINE_STAND_IN(Name)                                                                           \
  TTreeNodeClass TStandIn_##Name::StaticClass() {                                                          \
    static const TTreeNodeClassInfo Info{{u"FCN_" #Name}, TStandIn_##Name::TInherited::StaticClass(),      \
                                         QBNodeConstructor<TStandIn_##Name>(), &TStandIn_##Name::ClassNodeName, TArgCountRule{}}; \
    return &Info;                                                                                          \
  }                                                                                                        \
  static const TNodeClassRegistration QBNodeRegistration_##Name(TStandIn_##Name::StaticClass());

#define QB_REGISTER_STAND_IN(Name, Names, Categories) \
  QB_DEFINE_STAND_IN(Name)                            \
  static const TFunctionRegistration QBFcnRegistration_##Name(TStandIn_##Name::StaticClass(), Names, Categories, true);

QB_REGISTER_STAND_IN(Identity, FunctionAttribute(u"identity"), CategoryAttribute(fcMath, fcGeneral))
QB_REGISTER_STAND_IN(UnaryMinus, FunctionAttribute(u"negative"), CategoryAttribute(fcMath, fcGeneral))
QB_REGISTER_STAND_IN(Add, FunctionAttribute(u"add"), CategoryAttribute(fcMath, fcGeneral, fcStrings, fcSounds))
QB_REGISTER_STAND_IN(Subtract, FunctionAttribute(u"subtract"), CategoryAttribute(fcMath, fcGeneral, fcSounds))
QB_REGISTER_STAND_IN(Multiply, FunctionAttribute(u"multiply"), CategoryAttribute(fcMath, fcGeneral, fcStrings, fcSounds))
QB_REGISTER_STAND_IN(Divide, FunctionAttribute(u"divide"), CategoryAttribute(fcMath, fcGeneral))
QB_REGISTER_STAND_IN(Power, FunctionAttribute(u"power"), CategoryAttribute(fcMath))
QB_REGISTER_STAND_IN(Sqrt, FunctionAttribute(u"sqrt"), CategoryAttribute(fcMath))
QB_REGISTER_STAND_IN(Cross, FunctionAttribute(u"cross"), CategoryAttribute(fcMath))
QB_REGISTER_STAND_IN(ConjugateTranspose, FunctionAttribute(u"ConjugateTranspose"), CategoryAttribute(fcMath))
QB_REGISTER_STAND_IN(InnerProduct, FunctionAttribute(u"InnerProduct"), CategoryAttribute(fcMath))
QB_REGISTER_STAND_IN(Factorial, FunctionAttribute(u"factorial"), CategoryAttribute(fcMath, fcNumberTheory))
QB_REGISTER_STAND_IN(Percent, FunctionAttribute(u"percent"), CategoryAttribute(fcMath))
QB_REGISTER_STAND_IN(Permille, FunctionAttribute(u"permille"), CategoryAttribute(fcMath))
QB_REGISTER_STAND_IN(Deg, FunctionAttribute(u"degrees"), CategoryAttribute(fcMath))
QB_REGISTER_STAND_IN(Apply, FunctionAttribute(u"apply"), CategoryAttribute(fcGeneral, fcLists))
QB_REGISTER_STAND_IN(MakeMember, FunctionAttribute(u"MakeMember"), CategoryAttribute(fcStructures))
QB_REGISTER_STAND_IN(Do, FunctionAttribute(u"do"), CategoryAttribute(fcSystem))
QB_REGISTER_STAND_IN(LessThan, FunctionAttribute(u"LessThan"), CategoryAttribute(fcMath))
QB_REGISTER_STAND_IN(LessThanOrEqualTo, FunctionAttribute(u"LessThanOrEqualTo"), CategoryAttribute(fcMath))
QB_REGISTER_STAND_IN(GreaterThan, FunctionAttribute(u"GreaterThan"), CategoryAttribute(fcMath))
QB_REGISTER_STAND_IN(GreaterThanOrEqualTo, FunctionAttribute(u"GreaterThanOrEqualTo"), CategoryAttribute(fcMath))
QB_REGISTER_STAND_IN(Equals, FunctionAttribute(u"equals"), CategoryAttribute(fcGeneral))
QB_REGISTER_STAND_IN(NotEquals, FunctionAttribute(u"NotEquals"), CategoryAttribute(fcGeneral))
QB_REGISTER_STAND_IN(SameValue, FunctionAttribute(u"SameValue"), CategoryAttribute(fcMath))
QB_REGISTER_STAND_IN(And, FunctionAttribute(u"and"), CategoryAttribute(fcLogic))
QB_REGISTER_STAND_IN(Or, FunctionAttribute(u"or"), CategoryAttribute(fcLogic))
QB_REGISTER_STAND_IN(Xor, FunctionAttribute(u"xor"), CategoryAttribute(fcLogic))
QB_REGISTER_STAND_IN(Nand, FunctionAttribute(u"nand"), CategoryAttribute(fcLogic))
QB_REGISTER_STAND_IN(Nor, FunctionAttribute(u"nor"), CategoryAttribute(fcLogic))
QB_REGISTER_STAND_IN(Not, FunctionAttribute(u"not"), CategoryAttribute(fcLogic))
QB_REGISTER_STAND_IN(ImpliesRight, FunctionAttribute(u"ImpliesRight"), CategoryAttribute(fcLogic))
QB_REGISTER_STAND_IN(ImpliesLeft, FunctionAttribute(u"ImpliesLeft"), CategoryAttribute(fcLogic))
QB_REGISTER_STAND_IN(Equivalent, FunctionAttribute(u"equivalent"), CategoryAttribute(fcLogic))
QB_REGISTER_STAND_IN(Union, FunctionAttribute(u"union"), CategoryAttribute(fcSets))
QB_REGISTER_STAND_IN(Intersection, FunctionAttribute(u"intersection"), CategoryAttribute(fcSets))
QB_REGISTER_STAND_IN(SetDifference, FunctionAttribute(u"SetDifference"), CategoryAttribute(fcSets))
QB_REGISTER_STAND_IN(SymDiff, FunctionAttribute(u"SymmetricDifference"), CategoryAttribute(fcSets))
QB_REGISTER_STAND_IN(Complement, FunctionAttribute(u"complement"), CategoryAttribute(fcSets))
QB_REGISTER_STAND_IN(ElementOf, FunctionAttribute(u"ElementOf"), CategoryAttribute(fcSets))
QB_REGISTER_STAND_IN(ContainsAsElement, FunctionAttribute(u"ContainsAsElement"), CategoryAttribute(fcSets))
QB_REGISTER_STAND_IN(NotElementOf, FunctionAttribute(u"NotElementOf"), CategoryAttribute(fcSets))
QB_REGISTER_STAND_IN(NotContainsAsElement, FunctionAttribute(u"NotContainsAsElement"), CategoryAttribute(fcSets))
QB_REGISTER_STAND_IN(Subset, FunctionAttribute(u"subset"), CategoryAttribute(fcSets))
QB_REGISTER_STAND_IN(ProperSubset, FunctionAttribute(u"ProperSubset"), CategoryAttribute(fcSets))
QB_REGISTER_STAND_IN(Superset, FunctionAttribute(u"superset"), CategoryAttribute(fcSets))
QB_REGISTER_STAND_IN(ProperSuperset, FunctionAttribute(u"ProperSuperset"), CategoryAttribute(fcSets))
QB_REGISTER_STAND_IN(Divides, FunctionAttribute(u"divides"), CategoryAttribute(fcMath))
QB_REGISTER_STAND_IN(NotDivides, FunctionAttribute(u"NotDivides"), CategoryAttribute(fcMath))
QB_REGISTER_STAND_IN(AreParallel, FunctionAttribute(u"AreParallel"), CategoryAttribute(fcMath))
QB_REGISTER_STAND_IN(AreNotParallel, FunctionAttribute(u"AreNotParallel"), CategoryAttribute(fcMath))
QB_REGISTER_STAND_IN(ArePerpendicular, FunctionAttribute(u"ArePerpendicular"), CategoryAttribute(fcMath))
QB_REGISTER_STAND_IN(DirectSum, FunctionAttribute(u"DirectSum"), CategoryAttribute(fcMath))
QB_REGISTER_STAND_IN(OuterProduct, FunctionAttribute(u"OuterProduct"), CategoryAttribute(fcMath))
QB_REGISTER_STAND_IN(HadamardProduct, FunctionAttribute(u"HadamardProduct"), CategoryAttribute(fcMath))
QB_REGISTER_STAND_IN(CreateFunction, FunctionAttribute(u"CreateFunction"), CategoryAttribute(fcSystem))
QB_REGISTER_STAND_IN(Assign, FunctionAttribute(u"assign"), CategoryAttribute(fcSystem))
QB_REGISTER_STAND_IN(Catenate, FunctionAttribute(u"catenate", u"concatenate", u"concat"), CategoryAttribute(fcGeneral, fcLists))
QB_REGISTER_STAND_IN(Length, FunctionAttribute(u"length", u"cardinality", u"card"), CategoryAttribute(fcGeneral, fcLists, fcStrings, fcStructures, fcSets))
QB_REGISTER_STAND_IN(Primorial, FunctionAttribute(u"primorial"), CategoryAttribute(fcMath))
QB_REGISTER_STAND_IN(Output, FunctionAttribute(u"output"), CategoryAttribute(fcSystem))
QB_REGISTER_STAND_IN(SetMaxLen, FunctionAttribute(u"SetMaxLen"), CategoryAttribute(fcSystem))
QB_REGISTER_STAND_IN(Set, FunctionAttribute(u"set"), CategoryAttribute(fcSets))
QB_REGISTER_STAND_IN(ClosedInterval, FunctionAttribute(u"ClosedInterval", u"interval"), CategoryAttribute(fcMath))
QB_REGISTER_STAND_IN(Vector, FunctionAttribute(u"vector"), CategoryAttribute(fcGeneral, fcMath))
QB_REGISTER_STAND_IN(Floor, FunctionAttribute(u"floor"), CategoryAttribute(fcMath))
QB_REGISTER_STAND_IN(Ceil, FunctionAttribute(u"ceil"), CategoryAttribute(fcMath))
QB_REGISTER_STAND_IN(Image, FunctionAttribute(u"image"), CategoryAttribute(fcSystem))
QB_REGISTER_STAND_IN(Subscript, FunctionAttribute(u"subscript"), CategoryAttribute(fcGeneral))
QB_REGISTER_STAND_IN(Function, FunctionAttribute(u"function"), CategoryAttribute(fcSystem))
QB_REGISTER_STAND_IN(Tokenize, FunctionAttribute(u"tokenize"), CategoryAttribute(fcSystem))
QB_REGISTER_STAND_IN(Parse, FunctionAttribute(u"parse"), CategoryAttribute(fcSystem))
QB_DEFINE_STAND_IN(AccessMember)
static const TFunctionRegistration QBFcnRegistration_AccessMember(TStandIn_AccessMember::StaticClass(), true);
QB_REGISTER_FUNCTION(FCN_ListExprNode, FunctionAttribute(u"exprl"), CategoryAttribute(fcSystem))
