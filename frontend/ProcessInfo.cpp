// The process's facts from its /proc entries.
#include "ProcessInfo.h"

#include <unistd.h>

#include <fstream>
#include <iterator>
#include <sstream>

namespace {

// Reads process facts from /proc and turns them into a start time and a printable command line. A
// file that cannot be opened reads as an empty string, which the callers then meet as a missing
// field or an empty argument list.
std::string ReadAll(const char* APath) {
  std::ifstream in(APath, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

uint32_t ProcessId() { return static_cast<uint32_t>(getpid()); }

bool ProcessStartTime(TDateTime& ALocal) {
  // The command name in field 2 may hold blanks and brackets: the fields after it start past the last ')'.
  const std::string stat = ReadAll("/proc/self/stat");
  // For "7 (a) b) S 1" the last bracket is the one before S, so the name cannot shift the field
  // count.
  const size_t close = stat.rfind(')');
  if (close == std::string::npos) return false;
  std::istringstream fields(stat.substr(close + 1));
  std::string field;
  unsigned long long ticks = 0;
  // Field 3 (state) is the first after the name; the start time is field 22.
  for (int i = 3; i <= 22; ++i)
    if (!(fields >> field)) return false;
  try {
    ticks = std::stoull(field);
  } catch (...) {
    return false;
  }
  std::istringstream proc(ReadAll("/proc/stat"));
  std::string line;
  // Stays -1 when no btime line is found, which the check below turns into a failure.
  long long boot = -1;
  while (std::getline(proc, line))
    if (line.rfind("btime ", 0) == 0) boot = std::atoll(line.c_str() + 6);
  const long hz = sysconf(_SC_CLK_TCK);
  if (boot < 0 || hz <= 0) return false;
  // Ticks count from boot: boot 1000, 250 ticks and 100 ticks per second give 1002.5.
  const long double seconds = static_cast<long double>(boot) + static_cast<long double>(ticks) / hz;
  ALocal = TimeStampToDateTime(static_cast<TTimeStamp>(seconds * 1e9L));
  return true;
}

String JoinCommandLine(const std::vector<std::string>& AArgs) {
  std::string line;
  for (size_t i = 0; i < AArgs.size(); ++i) {
    const std::string& a = AArgs[i];
    if (i > 0) line += ' ';
    // An empty argument is quoted too, or it would vanish between two blanks.
    if (!a.empty() && a.find_first_of(" \t\"") == std::string::npos) {
      line += a;
      continue;
    }
    line += '"';
    for (char c : a) {
      if (c == '"') line += '\\';
      line += c;
    }
    line += '"';
  }
  return Utf8ToUtf16(line);
}

String ProcessCommandLine() {
  const std::string raw = ReadAll("/proc/self/cmdline");
  std::vector<std::string> args;
  size_t start = 0;
  while (start < raw.size()) {
    // Each argument ends in a NUL, so "a\0\0b\0" gives a, an empty one and b; the last NUL adds
    // none.
    const size_t end = raw.find('\0', start);
    args.push_back(raw.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return JoinCommandLine(args);
}
