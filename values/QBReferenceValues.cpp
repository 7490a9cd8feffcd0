// References to visual objects: sub-references by name, text form and saving through the front end.
#include "QBReferenceValues.h"
#include "QBMessages.h"

QBO_REGISTER(TQuorbexReference, u"reference", 0, u"")

namespace {
// The kernel command that has the front end export the visual object a GUID names.
constexpr int32_t pcExportVisual = 305;
}  // namespace

TQuorbexReference::TQuorbexReference(const TQuorbexObject& AObject) {
  const auto* r = QBOCast<TQuorbexReference>(&AObject);
  if (!r) RaiseNoCopyConstructor(AObject);
  FGUID = r->FGUID;
  for (const auto& [name, sub] : r->FSubrefs) FSubrefs[name] = std::make_unique<TQuorbexReference>(static_cast<const TQuorbexObject&>(*sub));
}

void TQuorbexReference::AddSubref(const String& AName, const TGUID& ARef) {
  FSubrefs[AName] = std::make_unique<TQuorbexReference>(ARef);
}

void TQuorbexReference::AddSubref(const String& AName, std::unique_ptr<TQuorbexReference> ARef) {
  if (!ARef) Raise(TMsg::InternalError);
  FSubrefs[AName] = std::move(ARef);
}

bool TQuorbexReference::TryGetSubscriptedRef(const TSubscript& ASubscript, TQuorbexObject*& AValue) {
  String name;
  if (ASubscript.Kind == TSubscriptKind::skIdentifier)
    name = ASubscript.Ident;
  else if (ASubscript.Kind == TSubscriptKind::skIndexObject && ASubscript.Obj)
    name = ASubscript.Obj->ToString();
  else
    Raise(TMsg::UnknownReference);
  const auto it = FSubrefs.find(name);
  if (it == FSubrefs.end()) Raise(TMsg::UnknownReference);
  AValue = it->second.get();
  return true;
}

bool TQuorbexReference::TryGetSubscriptedValue(const TSubscript& ASubscript, TQBObjectPtr& AValue) const {
  TQuorbexObject* ref = nullptr;
  // The lookup does not change the reference; it is shared with the borrowing form.
  const bool found = const_cast<TQuorbexReference*>(this)->TryGetSubscriptedRef(ASubscript, ref);
  AValue = found ? ref->Clone() : nullptr;
  return found;
}

void TQuorbexReference::SaveToFile(const String& AFileName, const TQuorbexStructure* AOptions,
                                   TExecutionContextRefObject* AContext) const {
  // The front end writes the reason of a failed export into the fourth parameter's text.
  String reason;
  if (!AContext || !AContext->Context ||
      !AContext->Context->Perform(pcExportVisual, reinterpret_cast<intptr_t>(&FGUID),
                                  reinterpret_cast<intptr_t>(AFileName.c_str()), reinterpret_cast<intptr_t>(AOptions),
                                  reinterpret_cast<intptr_t>(&reason))) {
    if (!reason.empty()) throw Exception(reason);
    Raise(TMsg::CouldNotSave);
  }
}

bool TQuorbexReference::Equals(const TQuorbexObject* Obj) const {
  const auto* r = QBOCast<TQuorbexReference>(Obj);
  return r && r->FGUID == FGUID;
}

String TQuorbexReference::ToString() const {
  String s = GUIDToString(FGUID);
  for (const auto& [name, sub] : FSubrefs) s += u"\r\n" + name + u": " + sub->ToString();
  return s;
}

std::unique_ptr<TQuorbexReference> NewReference(const TGUID& AGUID) {
  return std::make_unique<TQuorbexReference>(AGUID);
}
