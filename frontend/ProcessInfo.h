// The running process as the front end's property store reports it: identity, start time and command line.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "QBDateTime.h"
#include "QBString.h"

uint32_t ProcessId();
// The process's start in local time: its start ticks after boot (/proc/self/stat) plus the boot time (/proc/stat);
// false when either cannot be read.
bool ProcessStartTime(TDateTime& ALocal);
// The arguments joined by blanks; an empty one, or one holding a blank, tab or double quote, in double quotes with
// its quotes as \" (the quoting the program was started with is not kept on Linux).
String JoinCommandLine(const std::vector<std::string>& AArgs);
// The process's own arguments (/proc/self/cmdline) joined so.
String ProcessCommandLine();
