// The XDG base folders, read from the environment on every call so that tests can move them.
#include "QBKnownFolders.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "QBException.h"
#include "QBProgramDir.h"

String UserAppDataFolder() {
  if (const char* X = std::getenv("XDG_DATA_HOME"); X && *X) return Utf8ToUtf16(X);
  if (const char* H = std::getenv("HOME"); H && *H) return Utf8ToUtf16(std::string(H) + "/.local/share");
  return String();
}

std::vector<String> CommonAppDataFolders() {
  std::vector<String> Folders;
  const char* D = std::getenv("XDG_DATA_DIRS");
  const std::string Dirs = D && *D ? D : "/usr/local/share:/usr/share";
  for (size_t Start = 0; Start <= Dirs.size();) {
    const size_t End = std::min(Dirs.find(':', Start), Dirs.size());
    // Relative entries are invalid under the XDG base-directory rules: they would depend on the current folder.
    if (End > Start && Dirs[Start] == '/') Folders.push_back(Utf8ToUtf16(Dirs.substr(Start, End - Start)));
    Start = End + 1;
  }
  try {
    Folders.push_back(ExecutableDir() + u"/share");
  } catch (const Exception&) {
    // Without /proc there is no folder beside the program; the XDG folders still count.
  }
  return Folders;
}
