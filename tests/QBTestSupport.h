// Helpers shared by the test executables: the message of the exception a call raises; a body run in a child
// process with its peak memory.
#pragma once

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <functional>
#include <string>

#include "QBException.h"
#include "QBString.h"

// The message of the E (any Exception by default) that f raises, or "<no exception>".
template <typename E = Exception, typename F>
String MessageOf(F&& f) {
  try {
    f();
  } catch (const E& e) {
    return e.Message();
  }
  return u"<no exception>";
}

// The same as UTF-8 text, for comparisons with narrow literals.
template <typename E = Exception, typename F>
std::string MessageText(F&& f) {
  return Utf16ToUtf8(MessageOf<E>(std::forward<F>(f)));
}

// Memory figures mean little under the sanitizers (shadow memory, quarantined frees).
#if defined(__SANITIZE_ADDRESS__)
constexpr bool QBSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool QBSanitized = true;
#else
constexpr bool QBSanitized = false;
#endif
#else
constexpr bool QBSanitized = false;
#endif

// What a body run in a child process did: its exit code (the body's answer; −1 when the child did not exit on
// its own), how far its peak resident memory grew beyond what it started with, in KiB, and the processor time it
// took (getrusage; unlike the elapsed time, the machine's other load does not count).
struct TChildRun {
  int Exit = -1;
  int64_t PeakGrowthKiB = -1;
  double CpuSeconds = -1;
};

// Runs ABody in a forked child. Only the calling thread exists in the child, so the body must not rely on
// threads the parent started (it may start its own).
inline TChildRun RunInChild(const std::function<int()>& ABody) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    rusage before{}, after{};
    getrusage(RUSAGE_SELF, &before);
    const int code = ABody();
    getrusage(RUSAGE_SELF, &after);
    const int64_t growth = int64_t(after.ru_maxrss) - before.ru_maxrss;
    (void)!write(fds[1], &growth, sizeof growth);
    _exit(code);
  }
  close(fds[1]);
  TChildRun run;
  if (pid < 0) {
    close(fds[0]);
    return run;
  }
  int64_t growth = -1;
  if (read(fds[0], &growth, sizeof growth) == sizeof growth) run.PeakGrowthKiB = growth;
  close(fds[0]);
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) == pid) {
    if (WIFEXITED(status)) run.Exit = WEXITSTATUS(status);
    run.CpuSeconds = usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
                     (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  }
  return run;
}
