// The processor time the process spent since a moment: what a computation took to answer, which a loaded machine
// does not stretch as it stretches the wall-clock time.
#pragma once

#include <chrono>
#include <ctime>

inline timespec ProcessTimeNow() {
  timespec now;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return now;
}

inline std::chrono::milliseconds ProcessTimeSince(const timespec& AFrom) {
  const timespec now = ProcessTimeNow();
  return std::chrono::milliseconds((now.tv_sec - AFrom.tv_sec) * 1000 + (now.tv_nsec - AFrom.tv_nsec) / 1000000);
}
