// Facts about the machine and the process owner, read anew from the system on every call.
#pragma once

#include <cstdint>
#include <optional>

#include "QBString.h"

// The account the process runs as; nothing when the system cannot tell.
std::optional<String> SystemUserName();
// The machine's host name; nothing when the system cannot tell.
std::optional<String> SystemComputerName();
// The running system's version: the first three numbers of the kernel's release ("6.1.0-13-amd64" gives 6, 1
// and 0, a missing number 0); nothing when the system cannot tell.
struct TSystemVersion {
  int32_t Major = 0, Minor = 0, Build = 0;
};
std::optional<TSystemVersion> SystemVersion();

// Logical processors online.
int32_t SystemProcessorCount();

// The installed amount (firmware-reserved memory included) is not published by Linux.
struct TSystemMemoryStatus {
  uint64_t TotalPhys = 0;  // bytes of physical memory usable by the system
  uint64_t AvailPhys = 0;  // bytes available to new work without swapping
  uint32_t Load = 0;       // percentage of physical memory in use
};
std::optional<TSystemMemoryStatus> SystemMemoryStatus();

// The memory counters of the calling process, in bytes except the fault count. Linux has no paged or non-paged
// pools: those four counters are 0. The working set is the resident set; the page-file usage is the virtual size.
struct TProcessMemoryCounters {
  uint64_t PageFaultCount = 0;  // minor and major faults (getrusage)
  uint64_t PeakWorkingSetSize = 0, WorkingSetSize = 0;  // VmHWM, VmRSS
  uint64_t QuotaPeakPagedPoolUsage = 0, QuotaPagedPoolUsage = 0;
  uint64_t QuotaPeakNonPagedPoolUsage = 0, QuotaNonPagedPoolUsage = 0;
  uint64_t PagefileUsage = 0, PeakPagefileUsage = 0;  // VmSize, VmPeak
};
// /proc/self/status and getrusage; a failure raises EOSError with the system's error code.
TProcessMemoryCounters ProcessMemoryCounters();

// The value of an environment variable; nothing when it is not defined. Names match exactly.
std::optional<String> EnvironmentVariable(const String& AName);
