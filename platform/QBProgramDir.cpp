// The running executable's path, read from the process's own /proc entry.
#include "QBProgramDir.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "QBOSError.h"

String ExecutableFileName() {
  std::string buf(256, '\0');
  for (;;) {
    const ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size());
    if (n < 0) RaiseOSError(errno);
    if (static_cast<size_t>(n) < buf.size()) {
      buf.resize(static_cast<size_t>(n));
      return Utf8ToUtf16(buf);
    }
    buf.resize(buf.size() * 2);
  }
}

String ExecutableDir() {
  const String path = ExecutableFileName();
  // The kernel reports an absolute path, so there is always a slash; a program in "/" gives "".
  const size_t slash = path.rfind(u'/');
  return slash == String::npos ? String() : path.substr(0, slash);
}

bool IsRunningExecutable(const String& APath) {
  struct stat own{}, other{};
  if (stat("/proc/self/exe", &own) != 0 || stat(Utf16ToUtf8(APath).c_str(), &other) != 0) return false;
  return own.st_dev == other.st_dev && own.st_ino == other.st_ino;
}
