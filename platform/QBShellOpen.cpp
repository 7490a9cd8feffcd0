// Opening files and starting programs without a shell.
#include "QBShellOpen.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <thread>

// Starts programs directly or passes a name to an opener. ShellOpen tells addresses, executables
// and other existing paths apart; executables go to SpawnDetached with the arguments from
// SplitParameters, the rest to the opener. The default opener runs through SpawnDetached too, so
// both routes report a failed start as false.
extern char** environ;

std::vector<String> SplitParameters(StringView AParams) {
  std::vector<String> args;
  String current;
  // Tracked apart from the text, so an empty pair of quotes still counts: a "" b gives three
  // arguments, the middle one empty.
  bool inArg = false, quoted = false;
  for (size_t i = 0; i < AParams.size(); ++i) {
    const char16_t c = AParams[i];
    if (c == u'"') {
      inArg = true;
      // Inside quotes a doubled quote adds one character and the group stays open: "a""b" gives
      // a"b.
      if (quoted && i + 1 < AParams.size() && AParams[i + 1] == u'"') {
        current += u'"';
        ++i;
      } else {
        quoted = !quoted;
      }
    } else if ((c == u' ' || c == u'\t') && !quoted) {
      if (inArg) args.push_back(std::move(current));
      current.clear();
      inArg = false;
    } else {
      current += c;
      inArg = true;
    }
  }
  if (inArg) args.push_back(std::move(current));
  return args;
}

bool SpawnDetached(const std::string& AProgram, const std::vector<std::string>& AArgs, bool ASearchPath) {
  std::vector<char*> argv;
  argv.reserve(AArgs.size() + 1);
  for (const std::string& a : AArgs) argv.push_back(const_cast<char*>(a.c_str()));
  // The pointers borrow from AArgs, and the null marks the end of the vector.
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int failed = ASearchPath ? posix_spawnp(&pid, AProgram.c_str(), nullptr, nullptr, argv.data(), environ)
                                 : posix_spawn(&pid, AProgram.c_str(), nullptr, nullptr, argv.data(), environ);
  if (failed != 0) return false;
  // Reaped in the background, so that no finished child lingers.
  std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
  return true;
}

namespace {

bool IsAddress(const String& AText) {
  if (AText.rfind(u"mailto:", 0) == 0) return true;
  const size_t colon = AText.find(u"://");
  if (colon == String::npos || colon == 0) return false;
  for (size_t i = 0; i < colon; ++i) {
    const char16_t c = AText[i];
    const bool letter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
    if (!letter && !(i > 0 && ((c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == u'.'))) return false;
  }
  return true;
}

bool XdgOpen(const String& APathOrAddress) {
  return SpawnDetached("xdg-open", {"xdg-open", Utf16ToUtf8(APathOrAddress)}, true);
}

}  // namespace

bool ShellOpen(const String& AFile, const String& AParams, const TOpenDocument& AOpenDocument) {
  if (AFile.empty()) return false;
  // The conditional yields a temporary, which the const reference keeps alive until the function
  // returns.
  const TOpenDocument& open = AOpenDocument ? AOpenDocument : TOpenDocument(XdgOpen);
  if (IsAddress(AFile)) return open(AFile);
  const std::string path = Utf16ToUtf8(AFile);
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) return false;
  char resolved[PATH_MAX];
  const std::string absolute = realpath(path.c_str(), resolved) ? std::string(resolved) : path;
  // Folders often carry the execute bit as well, so the regular-file test keeps them on the
  // opener's route.
  if (S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0) {
    std::vector<std::string> args{absolute};
    for (const String& p : SplitParameters(AParams)) args.push_back(Utf16ToUtf8(p));
    return SpawnDetached(absolute, args);
  }
  return open(Utf8ToUtf16(absolute));
}
