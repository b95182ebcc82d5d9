#pragma once
// One analytics event as the simulated SDKs hand it to the analytics record.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

namespace tw {

struct AnalyticsEvent {
  int64_t seq = 0;                                   // 1, 2, 3... in the order the record received events
  double time = 0.0;                                 // engine real time since start-up, seconds
  std::string service;                               // "GameAnalytics", "ByteBrew", "Firebase"...
  std::string name;                                  // the event's name as the service sees it
  nlohmann::json params = nlohmann::json::object();  // the event's values (an object)

  // {"seq", "time", "service", "name", "params"}.
  nlohmann::json ToJson() const;
};

}  // namespace tw
