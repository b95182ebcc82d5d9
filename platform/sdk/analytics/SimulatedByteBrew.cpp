#include "platform/sdk/analytics/SimulatedByteBrew.h"

#include "platform/log/Log.h"
#include "platform/sdk/analytics/AnalyticsRecord.h"

namespace tw {

void SimulatedByteBrew::Initialize() {
  // The real SDK tolerates a second start (a new component in a later scene); it is noted only.
  if (initialized_) Log::Info("ByteBrew: initialised again");
  initialized_ = true;
  ++initializeCount_;
  AnalyticsRecord::Of(engine_).Record(kService, "initialize");
}

void SimulatedByteBrew::NewCustomEvent(const std::string& eventName) {
  AnalyticsRecord::Of(engine_).Record(kService, eventName);
}

void SimulatedByteBrew::NewCustomEvent(const std::string& eventName,
                                       const std::map<std::string, std::string>& parameters) {
  nlohmann::json params = nlohmann::json::object();
  for (const auto& [key, value] : parameters) params[key] = value;
  AnalyticsRecord::Of(engine_).Record(kService, eventName, std::move(params));
}

}  // namespace tw
