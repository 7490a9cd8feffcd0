// Facts about the machine and the process owner, read anew from the system on every call.
#include "QBSystemInfo.h"

#include <pwd.h>
#include <sys/resource.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "QBOSError.h"

// Asks the C library and /proc for the user, host, kernel release, processors, memory and
// environment, and keeps no state between calls. Lookups that can fail return an empty optional,
// while ProcessMemoryCounters raises an error and SystemProcessorCount falls back to 1. Names and
// values arrive as bytes and leave through Utf8ToUtf16, so malformed UTF-8 shows up as U+FFFD
// instead of failing the call.
std::optional<String> SystemUserName() {
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf gives −1 when the system sets no limit; 16 KiB is used then.
  std::vector<char> buf(size > 0 ? static_cast<size_t>(size) : 16384);
  passwd pw{};
  passwd* found = nullptr;
  // A user id without an account entry also returns 0, with found left null, so both are tested.
  // pw_name points into buf and must be converted before buf is destroyed.
  if (getpwuid_r(geteuid(), &pw, buf.data(), buf.size(), &found) != 0 || !found || !found->pw_name)
    return std::nullopt;
  return Utf8ToUtf16(found->pw_name);
}

std::optional<String> SystemComputerName() {
  char name[256] = {};
  // The last byte is held back and stays zero, so the name is terminated even if the call cuts it
  // short.
  if (gethostname(name, sizeof name - 1) != 0) return std::nullopt;
  return Utf8ToUtf16(name);
}

namespace {

// The numbers at the start of a release text; nothing when it does not begin with a number.
std::optional<TSystemVersion> ParseSystemRelease(const char* ARelease) {
  // Numbers not reached stay 0: "5.15-rc2" stores 5 and 15, stops at the "-" and gives 5, 15, 0.
  int32_t numbers[3] = {0, 0, 0};
  const char* p = ARelease;
  for (int32_t k = 0; k < 3; ++k) {
    if (*p < '0' || *p > '9') {
      // Only a missing first number makes the text unusable; a later one just ends the loop.
      if (k == 0) return std::nullopt;
      break;
    }
    int64_t n = 0;
    while (*p >= '0' && *p <= '9') {
      n = n * 10 + (*p++ - '0');
      // Tested after every digit, so the 64-bit n cannot overflow however long the digit run is.
      if (n > INT32_MAX) return std::nullopt;
    }
    numbers[k] = static_cast<int32_t>(n);
    if (*p != '.') break;
    ++p;
  }
  return TSystemVersion{numbers[0], numbers[1], numbers[2]};
}

}  // namespace

std::optional<TSystemVersion> SystemVersion() {
  utsname u{};
  if (uname(&u) != 0) return std::nullopt;
  return ParseSystemRelease(u.release);
}

int32_t SystemProcessorCount() {
  const long n = sysconf(_SC_NPROCESSORS_ONLN);
  return n > 0 ? static_cast<int32_t>(n) : 1;
}

// /proc/meminfo gives the usable total and the memory available without swapping.
std::optional<TSystemMemoryStatus> SystemMemoryStatus() {
  FILE* f = fopen("/proc/meminfo", "re");
  if (!f) return std::nullopt;
  uint64_t totalKiB = 0, availKiB = 0;
  bool haveTotal = false, haveAvail = false;
  char line[256];
  while (fgets(line, sizeof line, f)) {
    unsigned long long v = 0;
    if (sscanf(line, "MemTotal: %llu kB", &v) == 1) { totalKiB = v; haveTotal = true; }
    else if (sscanf(line, "MemAvailable: %llu kB", &v) == 1) { availKiB = v; haveAvail = true; }
  }
  fclose(f);
  // The zero test also protects the division below.
  if (!haveTotal || !haveAvail || totalKiB == 0) return std::nullopt;
  TSystemMemoryStatus s;
  s.TotalPhys = totalKiB * 1024;
  s.AvailPhys = availKiB * 1024;
  // The percentage is rounded to nearest by adding half the divisor: 8000 KiB in total with 3000
  // available gives (500000 + 4000) / 8000 = 63. The std::min keeps the unsigned subtraction from
  // wrapping.
  s.Load = static_cast<uint32_t>(((totalKiB - std::min(availKiB, totalKiB)) * 100 + totalKiB / 2) / totalKiB);
  return s;
}

TProcessMemoryCounters ProcessMemoryCounters() {
  TProcessMemoryCounters c;
  rusage usage{};
  // errno must be read before another call can overwrite it.
  if (getrusage(RUSAGE_SELF, &usage) != 0) RaiseOSError(errno);
  c.PageFaultCount = static_cast<uint64_t>(usage.ru_minflt) + static_cast<uint64_t>(usage.ru_majflt);
  FILE* f = fopen("/proc/self/status", "re");
  if (!f) RaiseOSError(errno);
  char line[256];
  while (fgets(line, sizeof line, f)) {
    unsigned long long kiB = 0;
    // A counter whose line is absent from the file keeps its initial 0.
    if (sscanf(line, "VmHWM: %llu kB", &kiB) == 1) c.PeakWorkingSetSize = kiB * 1024;
    else if (sscanf(line, "VmRSS: %llu kB", &kiB) == 1) c.WorkingSetSize = kiB * 1024;
    else if (sscanf(line, "VmSize: %llu kB", &kiB) == 1) c.PagefileUsage = kiB * 1024;
    else if (sscanf(line, "VmPeak: %llu kB", &kiB) == 1) c.PeakPagefileUsage = kiB * 1024;
  }
  fclose(f);
  return c;
}

std::optional<String> EnvironmentVariable(const String& AName) {
  const std::string name = Utf16ToUtf8(AName);
  // No variable can have an empty name or one with "=" in it, so such names count as not defined.
  if (name.empty() || name.find('=') != std::string::npos) return std::nullopt;
  const char* v = getenv(name.c_str());
  // A variable defined with an empty value passes this test and returns an empty string, not
  // nothing.
  if (!v) return std::nullopt;
  return Utf8ToUtf16(v);
}
