// A few library classes as the kernel's tests need them: unavailable like the kernel's stand-ins, but with the
// library's names and categories, so lookups, parsing and display by name can be tested without the library.
#include "QBFcnMgr.h"

#define QB_LIBRARY_DOUBLE(Cls, Names, Categories)    \
  class Cls : public TQBUnavailableFunction {        \
    QB_NODE_CLASS(Cls, TQBUnavailableFunction)       \
  };                                                 \
  QB_REGISTER_FUNCTION(Cls, Names, Categories)

QB_LIBRARY_DOUBLE(FCN_Add, FunctionAttribute(u"add"), CategoryAttribute(fcMath, fcGeneral, fcStrings, fcSounds))
QB_LIBRARY_DOUBLE(FCN_Length, FunctionAttribute(u"length", u"cardinality", u"card"),
                  CategoryAttribute(fcGeneral, fcLists, fcStrings, fcStructures, fcSets))
QB_LIBRARY_DOUBLE(FCN_Catenate, FunctionAttribute(u"catenate", u"concatenate", u"concat"),
                  CategoryAttribute(fcGeneral, fcLists))
QB_LIBRARY_DOUBLE(FCN_SymDiff, FunctionAttribute(u"SymmetricDifference"), CategoryAttribute(fcSets))
QB_LIBRARY_DOUBLE(FCN_ElementOf, FunctionAttribute(u"ElementOf"), CategoryAttribute(fcSets))
QB_LIBRARY_DOUBLE(FCN_Equals, FunctionAttribute(u"equals"), CategoryAttribute(fcGeneral))
QB_LIBRARY_DOUBLE(FCN_Equivalent, FunctionAttribute(u"equivalent"), CategoryAttribute(fcLogic))
QB_LIBRARY_DOUBLE(FCN_LessThan, FunctionAttribute(u"LessThan"), CategoryAttribute(fcMath))
