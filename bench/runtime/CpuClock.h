#pragma once
// CPU time read from the system clocks, for benchmarks that report the main thread's share apart
// from the whole process's (a software GL driver rasterises on threads of its own).

#include <time.h>

namespace tw::bench {

// CPU seconds used so far by the calling thread, or by every thread of the process.
struct CpuClock {
  static double Thread() { return Read(CLOCK_THREAD_CPUTIME_ID); }
  static double Process() { return Read(CLOCK_PROCESS_CPUTIME_ID); }

 private:
  static double Read(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
  }
};

}  // namespace tw::bench
