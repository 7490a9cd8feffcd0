// Structure functions: structures from members, the member edits on a taken structure, the member queries read
// in place, structure types and typed structures, and the process's registry of named types.
#include "QBArgCursor.h"
#include "QBArgErrors.h"
#include "QBFailures.h"
#include "QBFcnFamilies.h"
#include "QBFpMode.h"
#include "QBMessages.h"
#include "QBStringValues.h"
#include "QBStructs.h"

// --- structures from members ----------------------------------------------------------------------------

// name: value, a StructMember structure; the value is taken over, not copied.
class FCN_MakeMember : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_MakeMember, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    String name;
    TQBObjectPtr member;
    ArgCursor().GetString(name).TakeObject(member).CheckNoMoreArgs();
    Value = NewStructMemberStruct(MakeMemberRef(std::move(name), member.release()));
  }
};
QB_REGISTER_FUNCTION(FCN_MakeMember, FunctionAttribute(u"MakeMember"), CategoryAttribute(fcStructures))

// struct(name: value, …): the members in argument order, their values moved out of the arguments.
class FCN_MakeStruct : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_MakeStruct, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    auto owner = std::make_unique<TQuorbexStructure>();
    TQuorbexStructure* result = owner.get();
    Value = std::move(owner);
    for (TArgCursor c = ArgCursor(); c.HasMoreArgs();) {
      TQuorbexTypedStructure* member = nullptr;
      c = c.GetKernelStruct(TKernelStructType::StructMember, member);
      if (!ValidateKernelStruct(TKernelStructType::StructMember, *member))
        RaiseArgStructTypeError(TKernelStructType::StructMember, c.Index - 1);
      const TQuorbexObject* name = member->GetValue(u"name");
      result->Add(name ? name->ToString() : String(), member->Release(u"value"));
    }
  }
};
QB_REGISTER_FUNCTION(FCN_MakeStruct, FunctionAttribute(u"struct", u"structure"), CategoryAttribute(fcStructures))

// --- edits of a taken structure ---------------------------------------------------------------------------

namespace {

// A key that names a member: a string by name, a number by 1-based position (negative from the end); any other
// kind is refused.
enum class TMemberKey { Name, Position };
TMemberKey KeyKind(const TQuorbexObject& AKey) {
  if (AKey.Is<TQuorbexString>()) return TMemberKey::Name;
  if (AKey.Is<TQuorbexNumber>()) return TMemberKey::Position;
  RaiseInvalidFcnArgs();
}

void AddMemberEdit(TQuorbexStructure& AStructure, const TArgCursor& ACursor) {
  String name;
  TQBObjectPtr value;
  ACursor.GetString(name).TakeObject(value).CheckNoMoreArgs();
  AStructure.Add(name, std::move(value));
}

void RemoveMemberEdit(TQuorbexStructure& AStructure, const TArgCursor& ACursor) {
  TQuorbexObject* key;
  ACursor.GetObject(key).CheckNoMoreArgs();
  if (KeyKind(*key) == TMemberKey::Name)
    AStructure.Delete(key->ToString());
  else
    AStructure.Delete(key->ToInt32());
}

// By name a missing member is appended (which a typed structure refuses); by position the member must exist.
void SetValueEdit(TQuorbexStructure& AStructure, const TArgCursor& ACursor) {
  TQuorbexObject* key;
  TQBObjectPtr value;
  ACursor.GetObject(key).TakeObject(value).CheckNoMoreArgs();
  if (KeyKind(*key) == TMemberKey::Name)
    AStructure.SetValue(key->ToString(), std::move(value));
  else
    AStructure.SetValueByIndex(key->ToInt32(), std::move(value));
}

void RenameMemberEdit(TQuorbexStructure& AStructure, const TArgCursor& ACursor) {
  String oldName, newName;
  ACursor.GetString(oldName).GetString(newName).CheckNoMoreArgs();
  AStructure.RenameMember(oldName, newName);
}

}  // namespace

// In S ≔ AddMember(S, name, v), with a plain structure in S and arguments that change no variable, the member
// is added to S's own structure, whose members the new one takes over as the variable drops the old one at once:
// a structure used as a dictionary grows in linear time instead of being copied whole for each new member.
class FCN_AddMember : public TQBEditFunction<TQuorbexStructure, &AddMemberEdit> {
  QB_NODE_CLASS(FCN_AddMember, TQBEditFunction<TQuorbexStructure, &AddMemberEdit>)
 protected:
  void DoExecute() override {
    if (!SelfAdd()) TInherited::DoExecute();
  }

 private:
  // Whether this node is the value of S ≔ AddMember(S, name, v) and added the member to S's own structure.
  bool SelfAdd() {
    const TQBSymbolExprNode* left = ChildCount() == 3 ? SelfAssignedName(this) : nullptr;
    // The other arguments are evaluated before S is read, which gives the tree's answer only when they cannot
    // change S.
    if (!left || !GetExprChild(1)->ChangesNoVariable() || !GetExprChild(2)->ChangesNoVariable()) return false;
    TQuorbexVariable* variable = nullptr;
    if (!StructureVariable(left->Symbol, variable)) return false;
    if (!EvalChildren(1)) return true;
    String name;
    TQBObjectPtr value;
    ArgCursor(1).GetString(name).TakeObject(value).CheckNoMoreArgs();
    // Looked up again, as a pause in the arguments lets other threads at the variables. Where S no longer holds
    // a plain structure, or a fault is pending (which fails this node before the store, so the variable must
    // keep its structure), S is read as the tree reads it.
    if (!StructureVariable(left->Symbol, variable) || (GetFpMode() == TFpMode::fpWorker && FpFaultPending())) {
      if (!EvalChild(0)) return true;
      std::unique_ptr<TQuorbexStructure> structure;
      ArgCursor().Take(structure);
      structure->Add(name, std::move(value));
      Value = std::move(structure);
      return true;
    }
    // Add refuses before it changes anything, so a refused member leaves S as it was.
    auto* stored = static_cast<TQuorbexStructure*>(variable->ObjRef());
    stored->Add(name, std::move(value));
    Value = stored->TakeMembers();
    return true;
  }
  bool StructureVariable(const String& AName, TQuorbexVariable*& AVariable) {
    return GetContext().TryGetVariable(AName, AVariable) && AVariable && !AVariable->IsProtected() &&
           AVariable->ObjRef() && AVariable->ObjRef()->QBOClassType() == TQuorbexStructure::StaticClass();
  }
};
QB_REGISTER_FUNCTION(FCN_AddMember, FunctionAttribute(u"AddMember"), CategoryAttribute(fcStructures))
QB_EDIT_FUNCTION(FCN_RemoveMember, TQuorbexStructure, RemoveMemberEdit, FunctionAttribute(u"RemoveMember"),
                 CategoryAttribute(fcStructures))
QB_EDIT_FUNCTION(FCN_SetValue, TQuorbexStructure, SetValueEdit, FunctionAttribute(u"SetValue"),
                 CategoryAttribute(fcStructures))
QB_EDIT_FUNCTION(FCN_RenameMember, TQuorbexStructure, RenameMemberEdit, FunctionAttribute(u"RenameMember"),
                 CategoryAttribute(fcStructures))

// --- member queries, the structure read in place ------------------------------------------------------------

// The structure (a variable's stored one is not copied) and a member name; the result is AQuery of both.
template <TQBObjectPtr (*AQuery)(const TQuorbexStructure&, const String&)>
class TQBMemberQueryFunction : public TQBInPlaceFunction<TQuorbexStructure> {
 public:
  using TQBInPlaceFunction<TQuorbexStructure>::TQBInPlaceFunction;

 protected:
  void InPlaceFunction(TQuorbexStructure& AStructure, TArgCursor ARest) override {
    String name;
    ARest.GetString(name).CheckNoMoreArgs();
    Value = AQuery(AStructure, name);
  }
};

#define QB_MEMBER_QUERY_FUNCTION(Cls, Query, Name)                                                     \
  class Cls : public TQBMemberQueryFunction<&Query> {                                                   \
    QB_NODE_CLASS(Cls, TQBMemberQueryFunction<&Query>)                                                  \
  };                                                                                                    \
  QB_REGISTER_FUNCTION(Cls, FunctionAttribute(Name), CategoryAttribute(fcStructures), ArgCountAttribute(2))

namespace {

TQBObjectPtr HasMember(const TQuorbexStructure& s, const String& AName) { return NewBoolean(s.HasMember(AName)); }
TQBObjectPtr IndexOfName(const TQuorbexStructure& s, const String& AName) { return NewInteger(s.IndexOfName(AName)); }

}  // namespace

QB_MEMBER_QUERY_FUNCTION(FCN_HasMember, HasMember, u"HasMember")
QB_MEMBER_QUERY_FUNCTION(FCN_IndexOfName, IndexOfName, u"IndexOfName")

// The member names in member order, as a new list of strings.
class FCN_StructKeys : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_StructKeys, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    TQuorbexStructure* s;
    ArgCursor().GetStructure(s).CheckNoMoreArgs();
    std::vector<String> names;
    for (int32_t k = 1; k <= s->MemberCount(); ++k) names.push_back(s->Members(k).Name);
    Value = QBFamilyResults::AsValue(names);
  }
};
QB_REGISTER_FUNCTION(FCN_StructKeys, FunctionAttribute(u"StructKeys"), CategoryAttribute(fcSystem))

// --- structure types and typed structures ---------------------------------------------------------------

// A new, unregistered type named so, the structure's members (copied) its template.
class FCN_ToStructType : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_ToStructType, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    TQuorbexStructure* s;
    String name;
    ArgCursor().GetStructure(s).GetString(name).CheckNoMoreArgs();
    Value = s->ToStructType(name);
  }
};
QB_REGISTER_FUNCTION(FCN_ToStructType, FunctionAttribute(u"ToStructType"), CategoryAttribute(fcStructures))

// new(T, name: value, …): T's template with the named members' values replaced by the given ones, taken over
// from their StructMember arguments; a name given twice keeps the last value.
class FCN_New : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_New, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    TQuorbexStructureType* type;
    TArgCursor c = ArgCursor().GetStructureType(type);
    // Every argument is checked before any value leaves it, so that a refusal leaves nothing taken.
    std::vector<TQuorbexTypedStructure*> members;
    while (c.HasMoreArgs()) {
      TQuorbexTypedStructure* member;
      c = c.GetTypedStructure(member);
      if (!IsKernelStruct(TKernelStructType::StructMember, member) ||
          !ValidateKernelStruct(TKernelStructType::StructMember, *member))
        RaiseInvalidFcnArgs();
      members.push_back(member);
    }
    std::vector<TMemberRef> refs;
    refs.reserve(members.size());
    for (const TQuorbexTypedStructure* member : members) {
      const TQuorbexObject* name = member->GetValue(u"name");
      refs.push_back(MakeMemberRef(name ? name->ToString() : String(), nullptr));
    }
    // From here nothing raises before New, which takes every value over at once.
    for (size_t i = 0; i < refs.size(); ++i) refs[i].Value = members[i]->Release(u"value").release();
    Value = type->New(refs);
  }
};
QB_REGISTER_FUNCTION(FCN_New, FunctionAttribute(u"new"), CategoryAttribute(fcStructures))

// --- the registry of named types --------------------------------------------------------------------------

namespace {

TQBObjectPtr Success() { return CreateSignalObject(TSignalObjectKind::soSuccess, String()); }

}  // namespace

// A copy of the registered type as a plain structure type: the registry's mark of its own kernel types stays
// inside it.
class FCN_StructType : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_StructType, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    String name;
    ArgCursor().GetString(name).CheckNoMoreArgs();
    Value = std::make_unique<TQuorbexStructureType>(*StructureTypes().GetStructureType(name));
  }
};
QB_REGISTER_FUNCTION(FCN_StructType, FunctionAttribute(u"GetStructType"), CategoryAttribute(fcStructures))

// The registry keeps a copy under the type's name.
class FCN_RegisterStructType : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_RegisterStructType, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    TQuorbexStructureType* type;
    ArgCursor().GetStructureType(type).CheckNoMoreArgs();
    StructureTypes().RegisterStructureType(*type);
    Value = Success();
  }
};
QB_REGISTER_FUNCTION(FCN_RegisterStructType, FunctionAttribute(u"RegisterStructType"),
                     CategoryAttribute(fcStructures))

// The kernel's own types stay.
class FCN_UnregisterStructType : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_UnregisterStructType, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    String name;
    ArgCursor().GetString(name).CheckNoMoreArgs();
    StructureTypes().UnregisterStructureType(name);
    Value = Success();
  }
};
QB_REGISTER_FUNCTION(FCN_UnregisterStructType, FunctionAttribute(u"UnregisterStructType"),
                     CategoryAttribute(fcStructures))

// The registered type's member names in order, recursing where its template holds a structure.
class FCN_ValidateStruct : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_ValidateStruct, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    TQuorbexStructure* s;
    String name;
    ArgCursor().GetStructure(s).GetString(name).CheckNoMoreArgs();
    Value = NewBoolean(s->ValidateAgainst(*StructureTypes().GetStructureType(name)));
  }
};
QB_REGISTER_FUNCTION(FCN_ValidateStruct, FunctionAttribute(u"ValidateStruct"), CategoryAttribute(fcStructures))
