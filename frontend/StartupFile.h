// The user's program files of the storage folder ("startup.prg", "exit.prg"): where they live and how one becomes
// a command text for the kernel.
#pragma once

#include <optional>

#include "QBString.h"

// The application-data folder + "/Kestrane/Quorbex", asked anew each call; empty when there is no application-data
// folder (then no program file of the folder is read). Whether it exists is not tested.
String StoragePath();
// The file's whole text as UTF-8 (a leading byte-order mark skipped), without the leading and trailing characters
// up to U+0020; nothing when there is no such file. A read error raises EInOutError.
std::optional<String> ReadScriptText(const String& AFileName);
// The command text of the storage folder's file AFileName; nothing when there is no folder, no file or only white
// space. A name with characters invalid in paths raises EArgumentException "Invalid characters in path".
std::optional<String> StorageScriptText(const String& AFileName);
