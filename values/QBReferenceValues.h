// The reference value: a visual object of the front end named by its GUID, with named sub-references.
#pragma once

#include <map>
#include <memory>

#include "QBGuid.h"
#include "QBKernelServices.h"
#include "QBObjectBase.h"

class TQuorbexReference : public TQuorbexObject {
  QBO_CLASS(TQuorbexReference, TQuorbexObject)
 public:
  // No GUID (all zero), no sub-references.
  TQuorbexReference() = default;
  // CreateWithValue.
  explicit TQuorbexReference(const TGUID& AGUID) : FGUID(AGUID) {}
  // The GUID and a clone of every sub-reference; any other value raises.
  explicit TQuorbexReference(const TQuorbexObject& AObject);

  const TGUID& GUID() const { return FGUID; }
  // Adds, or replaces and frees the old one of that name.
  void AddSubref(const String& AName, const TGUID& ARef);
  void AddSubref(const String& AName, std::unique_ptr<TQuorbexReference> ARef);
  // The sub-references by name, in the dictionary's order (sorted by name).
  const std::map<String, std::unique_ptr<TQuorbexReference>>& Subrefs() const { return FSubrefs; }

  // .Name and [index] give the stored sub-reference of that name (the index's ToString); anything else
  // raises "Unknown reference.".
  bool TryGetSubscriptedRef(const TSubscript& ASubscript, TQuorbexObject*& AValue) override;
  bool TryGetSubscriptedValue(const TSubscript& ASubscript, TQBObjectPtr& AValue) const override;
  // Asks the front end, through the context's command channel, to save the object; "Couldn't save." when
  // there is no context or the front end reports failure. AOptions (a structure value) may be nullptr.
  using TQuorbexObject::SaveToFile;
  void SaveToFile(const String& AFileName, const TQuorbexStructure* AOptions,
                  TExecutionContextRefObject* AContext) const override;
  // The same GUID; sub-references play no part.
  bool Equals(const TQuorbexObject* Obj) const override;
  // The GUID, then for each sub-reference CR LF, its name, ": " and its own text.
  String ToString() const override;

 private:
  TGUID FGUID;
  std::map<String, std::unique_ptr<TQuorbexReference>> FSubrefs;
};

std::unique_ptr<TQuorbexReference> NewReference(const TGUID& AGUID);
