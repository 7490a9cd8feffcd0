// Writing whole files so that a failed write never destroys the old content.
#pragma once

#include <string>

#include "QBString.h"

// The system's text for an errno value.
String ErrnoText(int err);

// Writes the bytes to a new file beside the target and renames it over the target. An existing
// target keeps its permission bits, and its owner and group where the process may set them; a symbolic link keeps
// pointing at the replaced file. A target the process may not write is refused with the system's reason, although
// the folder would allow the rename. Failures raise EInOutError "Cannot create file "%s". %s" and leave the old
// file as it was.
void WriteFileReplacing(const String& AFileName, const std::string& ABytes);

// The temporary files WriteFileReplacing left beside the target when their writer died mid-write are removed.
// Only while no writer of the target can be running: under the target's TFileLock.
void RemoveStaleTempFiles(const String& AFileName);

// An advisory lock (flock) on a lock file, shared or exclusive, held for the object's life; a process taking
// the same lock waits for it. When the lock file cannot be opened there is no lock and the guarded operation
// reports its own errors.
class TFileLock {
 public:
  TFileLock(const String& ALockFileName, bool AExclusive);
  ~TFileLock();
  bool Held() const { return FFd >= 0; }
  TFileLock(const TFileLock&) = delete;
  TFileLock& operator=(const TFileLock&) = delete;

 private:
  int FFd = -1;
};
