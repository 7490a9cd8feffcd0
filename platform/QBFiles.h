// Writing whole files so that a failed write never destroys the old content.
#pragma once

#include <string>

#include "QBString.h"

// The system's text for an errno value.
String ErrnoText(int err);

// Writes the bytes to a new file beside the target and renames it over the target. An existing
// target keeps its permission bits; a symbolic link keeps pointing at the replaced file. Failures
// raise EInOutError "Cannot create file "%s". %s" and leave the old file as it was.
void WriteFileReplacing(const String& AFileName, const std::string& ABytes);
