// The identifier panel's logic.
#include "IdentList.h"

#include "QBFailures.h"
#include "QBFormat.h"
#include "QBFunctionNode.h"
#include "QBTokenizer.h"

// Kernel listings become rows, rows become display texts, and a selection becomes a menu state or
// a command text. ReadIdents takes the mask built here and returns rows that the caller keeps; the
// selection functions then work on those rows and on list indices without touching the kernel.
// PlanDelete decides what may go, and the command functions only write text, which the caller
// evaluates.
TQBKernel::TIdentTypes IdentKinds(bool AVariables, bool AFunctions, bool AOperators) {
  TQBKernel::TIdentTypes t = 0;
  if (AVariables)
    t |= TQBKernel::IdentTypeBit(TQBKernel::itVariable) | TQBKernel::IdentTypeBit(TQBKernel::itFcnVariable);
  if (AFunctions) t |= TQBKernel::IdentTypeBit(TQBKernel::itFunction);
  if (AOperators) t |= TQBKernel::IdentTypeBit(TQBKernel::itOperator);
  return t;
}

// The listing and the previews take the store lock separately, so a variable can vanish in
// between. Either lock failing discards the whole result, so the caller never gets rows with half
// their previews.
std::optional<TIdentRows> ReadIdents(TQBKernel& AKernel, TQBKernel::TIdentTypes AKinds, bool AHideSystem) {
  TIdentRows rows;
  try {
    rows = AKernel.GetMatchingIdents(AKinds, String(), AHideSystem);
  } catch (const EObjStoreLocked&) {
    return std::nullopt;
  }
  TQBKernel::TLockInfo lock;
  if (!AKernel.TryLockObjStore(lock)) return std::nullopt;
  // Created only after TryLockObjStore succeeded, so a lock that was not obtained is never
  // released.
  struct TUnlock {
    TQBKernel& Kernel;
    TQBKernel::TLockInfo& Lock;
    ~TUnlock() { Kernel.UnlockObjStore(Lock); }
  } unlock{AKernel, lock};
  for (TQBKernel::TIdentInfo& r : rows) {
    // Function variables pass through with the preview the listing gave them.
    if (r.IdentType != TQBKernel::itVariable) continue;
    try {
      if (const TQuorbexObject* v = AKernel.GetVariableRef(r.Name, TQBKernel::VariableRefKey)) r.Preview = v->ToPreviewString();
    } catch (const EUnknownIdentifier&) {
      // Deleted by the worker between the listing and now.
      r.Preview = u"Variable no longer exists.";
    }
  }
  return rows;
}

String StripStructureTypeName(const String& ATypeName) {
  static const String Prefix = u"structure of type \"";
  // The length must exceed the 19 characters of the prefix: for the prefix alone, the final quote
  // would be the opening one and the length below would wrap around. "structure of type "Date""
  // has 24 characters, so 24 - 19 - 1 = 4 are taken from position 19.
  if (ATypeName.size() > Prefix.size() && ATypeName.compare(0, Prefix.size(), Prefix) == 0 && ATypeName.back() == u'"')
    return ATypeName.substr(Prefix.size(), ATypeName.size() - Prefix.size() - 1);
  return ATypeName;
}

TIdentRowTexts IdentRowTexts(const TQBKernel::TIdentInfo& ARow) {
  switch (ARow.IdentType) {
    case TQBKernel::itFunction: return {ARow.Name, u"function", String()};
    case TQBKernel::itOperator:
      // Operators have no value, so the third column names the function class behind them.
      return {ARow.Name, OperatorKindName(TOperatorHelper::Kind(ARow.Operator)),
              NodeClassName(TOperatorHelper::FunctionClass(ARow.Operator))};
    case TQBKernel::itVariable:
    case TQBKernel::itFcnVariable: return {ARow.Name, StripStructureTypeName(ARow.TypeName), ARow.Preview};
  }
  // Reached for a kind outside the four cases; the name still shows.
  return {ARow.Name, String(), String()};
}

String IdentCountText(size_t ACount) { return Format(u"%d identifier(s)", static_cast<int64_t>(ACount)); }

bool IsVariableRow(const TQBKernel::TIdentInfo& ARow) {
  return ARow.IdentType == TQBKernel::itVariable || ARow.IdentType == TQBKernel::itFcnVariable;
}

bool IsProtected(const TQBKernel::TIdentInfo& ARow) { return ARow.Attributes & IdentAttribBit(iaProtected); }

const TQBKernel::TIdentInfo* SingleSelection(const TIdentRows& ARows, const std::vector<int32_t>& ASelected,
                                             int32_t AItemIndex) {
  // The row comes from AItemIndex, not from ASelected, so the caller must pass the index of the
  // selected row. The result points into ARows and lives no longer than its contents.
  if (ASelected.size() != 1 || AItemIndex < 0 || static_cast<size_t>(AItemIndex) >= ARows.size()) return nullptr;
  return &ARows[static_cast<size_t>(AItemIndex)];
}

const TQBKernel::TIdentInfo* SingleVariableSelection(const TIdentRows& ARows, const std::vector<int32_t>& ASelected,
                                                     int32_t AItemIndex) {
  const TQBKernel::TIdentInfo* r = SingleSelection(ARows, ASelected, AItemIndex);
  return r && IsVariableRow(*r) ? r : nullptr;
}

TIdentMenuEnabling IdentMenuEnabling(const TIdentRows& ARows, const std::vector<int32_t>& ASelected,
                                     int32_t AItemIndex) {
  TIdentMenuEnabling e;
  const bool one = SingleSelection(ARows, ASelected, AItemIndex);
  const bool var = SingleVariableSelection(ARows, ASelected, AItemIndex);
  // Protection is not considered here: Rename and Delete stay enabled for protected variables, and
  // the commands answer with a message.
  e.Open = e.Rename = e.SaveAs = e.CopyValue = var;
  e.Insert = e.CopyName = one;
  e.Delete = !ASelected.empty();
  return e;
}

TIdentDeletePlan PlanDelete(const TIdentRows& ARows, const std::vector<int32_t>& ASelected) {
  TIdentDeletePlan p;
  for (int32_t i : ASelected) {
    // One index outside the rows means the selection does not fit them, so the names collected so
    // far are dropped as well.
    if (i < 0 || static_cast<size_t>(i) >= ARows.size()) {
      p.Abort = true;
      p.Names.clear();
      p.Previews.clear();
      return p;
    }
    const TQBKernel::TIdentInfo& r = ARows[static_cast<size_t>(i)];
    if (!IsVariableRow(r)) continue;
    if (IsProtected(r)) {
      ++p.ProtectedCount;
      continue;
    }
    p.Names.push_back(r.Name);
    p.Previews.push_back(r.Preview);
  }
  // The message appears only if nothing can be deleted: with one protected and one ordinary
  // variable selected, the ordinary one is listed and the other is passed over silently.
  if (p.Names.empty() && p.ProtectedCount > 0)
    p.ProtectedMessage = ASelected.size() == 1 ? u"The selected variable is protected and cannot be deleted."
                                               : u"All of the selected variables are protected and cannot be deleted.";
  return p;
}

String DeleteCommandText(const std::vector<String>& ANames) {
  String text;
  for (const String& n : ANames) {
    // Names go into the command text unquoted, so each must be a plain identifier; the exception
    // leaves the caller with no text to evaluate.
    if (!IsValidIdent(n)) throw Exception(Format(u"\"%s\" is not a valid identifier.", n));
    if (!text.empty()) text += u"; ";
    // Each delete has its own try, so that one failure does not end the sequence.
    text += Format(u"try(delete(%s))", n);
  }
  return text;
}

String RenameCommandText(const String& AOldName, const String& ANewName) {
  // For a renamed to b this reads: if b exists, raise an error; b ≔ a; delete(a). The error has to
  // come before the assignment, which would overwrite b, and the delete has to come last, as the
  // assignment reads a.
  String s = u"if(succeeded(%NewName), error(\"There already exists a variable named \"\"%NewName\"\".\")); "
             u"%NewName \u2254 %OldName; delete(%OldName)";
  auto replaceAll = [&s](const String& AFrom, const String& ATo) {
    // The search resumes behind the inserted name, so inserted text is not searched again in the
    // same pass.
    for (size_t at = s.find(AFrom); at != String::npos; at = s.find(AFrom, at + ATo.size())) s.replace(at, AFrom.size(), ATo);
  };
  replaceAll(u"%OldName", AOldName);
  replaceAll(u"%NewName", ANewName);
  return s;
}
