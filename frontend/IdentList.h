// The identifier panel's logic without a window: the refresh of the kernel's identifiers with their value texts,
// the row texts, the menu's enabling, and the texts of the delete and rename commands.
#pragma once

#include <optional>
#include <vector>

#include "QBKernel.h"

using TIdentRows = std::vector<TQBKernel::TIdentInfo>;

// The kinds the check items ask for.
TQBKernel::TIdentTypes IdentKinds(bool AVariables, bool AFunctions, bool AOperators);
// The kernel's identifiers of those kinds, with the value texts of the variables. None when the store stays locked
// (the listing's or the previews' lock): the panel keeps what it shows.
std::optional<TIdentRows> ReadIdents(TQBKernel& AKernel, TQBKernel::TIdentTypes AKinds, bool AHideSystem);

// "structure of type \"Date\"" → "Date"; anything else unchanged.
String StripStructureTypeName(const String& ATypeName);
// The "Name", "Type" and "Value" texts of a row.
struct TIdentRowTexts {
  String Name, Type, Value;
};
TIdentRowTexts IdentRowTexts(const TQBKernel::TIdentInfo& ARow);
// "N identifier(s)".
String IdentCountText(size_t ACount);

bool IsVariableRow(const TQBKernel::TIdentInfo& ARow);
bool IsProtected(const TQBKernel::TIdentInfo& ARow);

// The popup's enabling for the selected rows (ascending indices) and the list's item index.
struct TIdentMenuEnabling {
  bool Open = false, Insert = false, Delete = false, Rename = false, CopyValue = false, CopyName = false,
       SaveAs = false;
};
// The one selected row when exactly one is selected and it is a row of the list; null otherwise.
const TQBKernel::TIdentInfo* SingleSelection(const TIdentRows& ARows, const std::vector<int32_t>& ASelected,
                                             int32_t AItemIndex);
const TQBKernel::TIdentInfo* SingleVariableSelection(const TIdentRows& ARows, const std::vector<int32_t>& ASelected,
                                                     int32_t AItemIndex);
TIdentMenuEnabling IdentMenuEnabling(const TIdentRows& ARows, const std::vector<int32_t>& ASelected,
                                     int32_t AItemIndex);

// What a delete of the selection does: nothing (an index outside the rows, or no variables), a message about
// protected variables, or a confirmation of the listed names and values.
struct TIdentDeletePlan {
  bool Abort = false;
  std::vector<String> Names, Previews;
  int32_t ProtectedCount = 0;
  // The information text when only protected variables were met; empty otherwise.
  String ProtectedMessage;
};
TIdentDeletePlan PlanDelete(const TIdentRows& ARows, const std::vector<int32_t>& ASelected);
// "try(delete(a)); try(delete(b))"; raises Exception "\"%s\" is not a valid identifier." for a name that breaks the
// identifier rule, before anything is built.
String DeleteCommandText(const std::vector<String>& ANames);
// The rename command for the language (a failing statement ends the sequence).
String RenameCommandText(const String& AOldName, const String& ANewName);
