// The 3D layer's diagnostic log: lines about GL objects that could not be released and contexts that could not be
// made current. Off at start; only the kernel's object-debugging switch turns it on.
#pragma once

#include <initializer_list>

#include "QBFormat.h"
#include "QBString.h"

// Turns the log on when it is off: standard error when that is a terminal, else "zgl.log" in the user's runtime
// folder ($XDG_RUNTIME_DIR, else the user's application-data folder), opened for appending. Returns whether the log
// is on afterwards (true at once when it already was; false when the file cannot be opened). Safe from any thread.
bool EnableDebugConsole();
// Writes the text and a line break when the log is on; a write error turns the log off and is swallowed.
void DebugLog(StringView AText);
// Format, then DebugLog.
void DebugLogFmtV(StringView AFormat, std::initializer_list<TFormatArg> AArgs);
template <typename... Args>
void DebugLogFmt(StringView AFormat, Args&&... AArgs) {
  DebugLogFmtV(AFormat, {TFormatArg(std::forward<Args>(AArgs))...});
}
bool DebugLogEnabled();
