// The 3D layer's diagnostic log on a terminal or an appended file. The on/off switch is an atomic read without the
// lock, so a line costs nothing while the log is off; opening, writing and closing take the lock, since the kernel's
// switch may run on the worker while the GUI thread writes.
#include "ZglLog.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>

#include "QBException.h"
#include "QBKnownFolders.h"

namespace {

std::mutex LogLock;
std::atomic<bool> LogOn{false};
int LogFd = -1;
bool LogOwnsFd = false;

std::string LogFolder() {
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) return runtime;
  return Utf16ToUtf8(UserAppDataFolder());
}

void CloseLog() {
  if (LogOwnsFd && LogFd >= 0) close(LogFd);
  LogFd = -1;
  LogOwnsFd = false;
  LogOn.store(false, std::memory_order_release);
}

}  // namespace

bool EnableDebugConsole() {
  std::lock_guard lock(LogLock);
  if (LogOn.load(std::memory_order_acquire)) return true;
  if (isatty(STDERR_FILENO)) {
    LogFd = STDERR_FILENO;
    LogOwnsFd = false;
  } else {
    const std::string folder = LogFolder();
    if (folder.empty()) return false;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const int fd = open((folder + "/zgl.log").c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    LogFd = fd;
    LogOwnsFd = true;
  }
  LogOn.store(true, std::memory_order_release);
  return true;
}

bool DebugLogEnabled() { return LogOn.load(std::memory_order_acquire); }

void DebugLog(StringView AText) {
  if (!LogOn.load(std::memory_order_acquire)) return;
  std::string line = Utf16ToUtf8(AText);
  line += '\n';
  std::lock_guard lock(LogLock);
  if (!LogOn.load(std::memory_order_relaxed)) return;
  std::size_t done = 0;
  while (done < line.size()) {
    const ssize_t n = write(LogFd, line.data() + done, line.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      CloseLog();
      return;
    }
    done += static_cast<std::size_t>(n);
  }
}

void DebugLogFmtV(StringView AFormat, std::initializer_list<TFormatArg> AArgs) {
  if (!LogOn.load(std::memory_order_acquire)) return;
  // Destructors write here: a faulty format costs the line, never an exception.
  try {
    DebugLog(FormatV(AFormat, AArgs));
  } catch (const Exception&) {
  }
}
