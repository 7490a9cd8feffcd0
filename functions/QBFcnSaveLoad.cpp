// Moving values out of and into the system — saving to a file (or through the front end's dialog), loading by
// registered type name, the clipboard — and the list reshapers beside them: flatten, group and the rotations.
#include "QBFailures.h"
#include "QBFcnFamilies.h"
#include "QBKernelChannel.h"
#include "QBKernelServices.h"
#include "QBObjectRegistry.h"

namespace {

TQBObjectPtr Success() { return CreateSignalObject(TSignalObjectKind::soSuccess, String()); }

}  // namespace

// SaveToFile(value[, file name][, options]): a variable is saved where it is stored. Without a file name the
// front end asks for one (command 19); its answer is not used.
class FCN_SaveToFile : public TQBFunction {
  QB_NODE_CLASS(FCN_SaveToFile, TQBFunction)
 protected:
  void DoExecute() override {
    if (GetContext().Restricted()) Raise(TMsg::NotAllowedInExamples);
    // The further arguments come first, so that one that reassigns the saved variable cannot free what is saved.
    if (!EvalChildren(1)) return;
    TQuorbexObject* x;
    if (!ExtractRef(0, x)) return;
    String fileName;
    const TArgCursor c = ArgCursor(1).GetStringOpt(fileName, String());
    const std::unique_ptr<TQuorbexStructure> options = c.GetMemberStruct();
    TExecutionContextRefObject context(&GetContext());
    if (fileName.empty())
      GetContext().Perform(pcSaveObjectAs, reinterpret_cast<intptr_t>(x), 0,
                           reinterpret_cast<intptr_t>(options.get()), 0);
    else
      x->SaveToFile(fileName, options.get(), &context);
    Value = Success();
  }
};
QB_REGISTER_FUNCTION(FCN_SaveToFile, FunctionAttribute(u"SaveToFile", u"export"), CategoryAttribute(fcSystem),
                     MinArgCountAttribute(1))

// LoadFromFile(file name[, type name]): the first registered class of that exact type name loads the file; the
// base class "object" chooses the class by the file's extension.
class FCN_LoadFromFile : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_LoadFromFile, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    String fileName, typeName;
    ArgCursor().GetString(fileName).GetStringOpt(typeName, u"object").CheckNoMoreArgs();
    for (TQuorbexObjectClass c : QBORegisteredClasses()) {
      if (QBOClassData(c).ClassTypeName != typeName) continue;
      Value = c == TQuorbexObject::StaticClass() ? TQuorbexObject::LoadFromFile(fileName, nullptr, String())
                                                 : TQuorbexObject::LoadFromFileAs(c, fileName);
      return;
    }
    Raise(TMsg::UnknownClassType, typeName);
  }
};
QB_REGISTER_FUNCTION(FCN_LoadFromFile, FunctionAttribute(u"LoadFromFile"), CategoryAttribute(fcSystem))

// CopyToClipboard(value): each value class puts its own formats; a variable is copied where it is stored.
class FCN_CopyToClipboard : public TQBFunction {
  QB_NODE_CLASS(FCN_CopyToClipboard, TQBFunction)
 protected:
  void DoExecute() override {
    TQuorbexObject* x;
    if (!ExtractRef(0, x)) return;
    x->CopyToClipboard();
    Value = Success();
  }
};
QB_REGISTER_FUNCTION(FCN_CopyToClipboard, FunctionAttribute(u"CopyToClipboard"), CategoryAttribute(fcSystem),
                     ArgCountAttribute(1))

// --- list reshaping ----------------------------------------------------------------------------------------------

// flatten(list): every value in reading order that holds no further values. A vector or matrix is expanded into
// its numbers only, so its content stands once; a string is kept whole.
class FCN_Flatten : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_Flatten, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    TQuorbexArray* list;
    ArgCursor().GetArray(list).CheckNoMoreArgs();
    Value = list->PickRecursive([](const TQuorbexObject& v) {
      const bool expanded = v.IsValueContainer() && v.SortClass() != TSortClass::SORTCLASS_TEXT;
      return !v.IsObjectContainer() && !expanded;
    });
  }
};
QB_REGISTER_FUNCTION(FCN_Flatten, FunctionAttribute(u"flatten"), CategoryAttribute(fcLists))

// group(list, size): the list itself regrouped into consecutive sublists, the last filled up with null values.
class FCN_Group : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_Group, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    TQuorbexArray* list;
    int32_t size;
    ArgCursor().TakeInto(Value, list).GetPositiveInt32(size).CheckNoMoreArgs();
    list->Group(size);
  }
};
QB_REGISTER_FUNCTION(FCN_Group, FunctionAttribute(u"group"), CategoryAttribute(fcLists))

// RotLeft(value[, count]) and RotRight: a new value of the same kind; a negative count turns the other way.
template <bool ALeft>
class TRotation : public TQBSimpleFunction {
 public:
  using TQBSimpleFunction::TQBSimpleFunction;

 protected:
  void SimpleFunction() override {
    TQuorbexObject* x;
    int32_t n;
    ArgCursor().GetObject(x).GetInt32Opt(n, 1).CheckNoMoreArgs();
    Value = ALeft ? x->RotLeft(n) : x->RotRight(n);
  }
};

class FCN_RotLeft : public TRotation<true> {
  QB_NODE_CLASS(FCN_RotLeft, TRotation<true>)
};
QB_REGISTER_FUNCTION(FCN_RotLeft, FunctionAttribute(u"RotLeft"), CategoryAttribute(fcGeneral))

class FCN_RotRight : public TRotation<false> {
  QB_NODE_CLASS(FCN_RotRight, TRotation<false>)
};
QB_REGISTER_FUNCTION(FCN_RotRight, FunctionAttribute(u"RotRight"), CategoryAttribute(fcGeneral))
