// Opening a file, folder or address as the desktop would, and starting programs, never through a shell: an
// executable gets its parameters as an argument vector; nothing is expanded or interpreted.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "QBString.h"

// Splits a parameter text at blanks and tabs; double quotes group (a doubled quote inside quotes is one quote
// character); nothing else is special.
std::vector<String> SplitParameters(StringView AParams);

// Starts AProgram with the argument vector AArgs (its own name first) and does not wait for it; with
// ASearchPath a name without "/" is looked up in PATH. False when it cannot be started.
bool SpawnDetached(const std::string& AProgram, const std::vector<std::string>& AArgs, bool ASearchPath = false);

// Opens what AFile names: an address ("scheme://…", "mailto:…") or an existing file that is not executable through
// AOpenDocument (default: the desktop's "xdg-open" with the absolute path or the address as its one argument); an
// executable file starts with AParams split into its arguments. False when AFile is empty, names nothing that
// exists, or the start fails.
using TOpenDocument = std::function<bool(const String& APathOrAddress)>;
bool ShellOpen(const String& AFile, const String& AParams, const TOpenDocument& AOpenDocument = nullptr);
