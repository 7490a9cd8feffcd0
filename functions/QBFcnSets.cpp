// Lists and sets: the constructors '(…) and {…}, which take their arguments' values over without copying.
#include "QBFcnFamilies.h"
#include "QBSetValues.h"

// list(x1, …) and '(x1, …): the values in order.
class FCN_List : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_List, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    auto list = std::make_unique<TQuorbexArray>();
    list->SetCapacity(ChildCount());
    for (TArgCursor c = ArgCursor(); c.HasMoreArgs();) {
      TQBObjectPtr x;
      c = c.TakeObject(x);
      list->Add(std::move(x));
    }
    Value = std::move(list);
  }
};
QB_REGISTER_FUNCTION(FCN_List, FunctionAttribute(u"list", u"'"), CategoryAttribute(fcLists))

// set(x1, …) and {x1, …}: one element per distinct value.
class FCN_Set : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_Set, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    auto set = std::make_unique<TQuorbexSet>();
    for (TArgCursor c = ArgCursor(); c.HasMoreArgs();) {
      TQBObjectPtr x;
      c = c.TakeObject(x);
      set->AddElement(std::move(x));
    }
    Value = std::move(set);
  }
};
QB_REGISTER_FUNCTION(FCN_Set, FunctionAttribute(u"set"), CategoryAttribute(fcSets))
