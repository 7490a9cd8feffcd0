// Where the running program lives: its executable's absolute path and folder.
#pragma once

#include "QBString.h"

// The absolute path of the running executable (symbolic links resolved); EOSError when unknown.
String ExecutableFileName();
// Its folder, without a trailing "/" (so "" for a program in the root folder).
String ExecutableDir();
// Whether APath names the running executable's file itself (same device and inode, whatever the path's spelling
// or links); false when either cannot be looked at.
bool IsRunningExecutable(const String& APath);
