#pragma once
// How the development ad server answers the requests of one ad format (or of every format).

#include <cstdint>
#include <string>

namespace tw {

struct AdServerSettings {
  double fillRate = 1.0;       // share of requests answered with an ad, 0 ... 1
  int failureStatus = 0;       // HTTP status every request gets instead of an ad: 204 (no fill) or 400 ... 599; 0 none
  int latencyMs = 0;           // wall-clock milliseconds the server waits before answering, 0 ... 30000
  int64_t revenueMicros = -1;  // revenue of one impression in micro-units; -1 the format's usual value
  std::string currency = "USD";
};

}  // namespace tw
