#pragma once
// Summary of repeated timings for the runtime benchmarks: the median and the spread.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace tw::bench {

// Median, minimum and maximum of one figure over several repetitions (same unit as the samples).
struct BenchStats {
  double median = 0;
  double min = 0;
  double max = 0;

  static BenchStats Of(std::vector<double> samples) {
    BenchStats s;
    if (samples.empty()) return s;
    std::sort(samples.begin(), samples.end());
    size_t n = samples.size();
    s.median = n % 2 ? samples[n / 2] : 0.5 * (samples[n / 2 - 1] + samples[n / 2]);
    s.min = samples.front();
    s.max = samples.back();
    return s;
  }

  // Prints "<label>: median X us (min Y, max Z) over N repetitions".
  void Print(const char* label, const char* unit, size_t repetitions) const {
    std::printf("%-34s median %9.3f %s  (min %9.3f, max %9.3f) over %zu repetitions\n", label, median, unit, min, max,
                repetitions);
  }
};

// Microseconds elapsed while `fn` runs.
template <class F>
double MicrosecondsOf(F&& fn) {
  auto start = std::chrono::steady_clock::now();
  fn();
  auto end = std::chrono::steady_clock::now();
  return std::chrono::duration<double, std::micro>(end - start).count();
}

}  // namespace tw::bench
