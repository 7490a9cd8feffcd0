// The XDG base folders, read from the environment on every call so that tests can move them.
#include "QBKnownFolders.h"

#include <cstdlib>
#include <string>

String UserAppDataFolder() {
  if (const char* X = std::getenv("XDG_DATA_HOME"); X && *X) return Utf8ToUtf16(X);
  if (const char* H = std::getenv("HOME"); H && *H) return Utf8ToUtf16(std::string(H) + "/.local/share");
  return String();
}

String CommonAppDataFolder() {
  if (const char* D = std::getenv("XDG_DATA_DIRS"); D && *D) {
    const std::string Dirs = D;
    const std::string First = Dirs.substr(0, Dirs.find(':'));
    if (!First.empty()) return Utf8ToUtf16(First);
  }
  return u"/usr/local/share";
}
