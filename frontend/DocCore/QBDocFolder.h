// Fixing the documentation folder at start-up: the user's "DocPath" setting, else "Doc" beside the program.
#pragma once

#include <functional>

#include "QBString.h"

class TRegistryStore;

// "DocPath" of "Software\Kestrane\Quorbex" as stored (an expandable string taken literally, empty data as the
// empty folder), else AProgramDir + "/Doc". A value of another type with data names its fault through AReport
// ("Invalid data type for 'DocPath'") and the fallback serves. Reads only; creates no key.
String ResolveDocFolder(TRegistryStore& ARegistry, const String& AProgramDir,
                        const std::function<void(const String&)>& AReport);

// The documentation unit's start-up: TQBDoc's folder from the user's settings and the program's folder, a fault
// reported once on standard error. Runs before the entry reads its parameters.
void InitializeDocFolder();
