#pragma once
// The GameAnalytics-like SDK the game reports level progress and design events to. The game
// reaches the engine's instance through AnalyticsSdks. Main thread only.

#include <nlohmann/json.hpp>
#include <string>

#include "platform/sdk/analytics/GameAnalyticsAttListener.h"

namespace tw {

// The status of a progression event.
enum class GAProgressionStatus { Start, Complete, Fail };

// "Start", "Complete", "Fail".
const char* ToString(GAProgressionStatus status);

class GameAnalyticsSdk {
 public:
  virtual ~GameAnalyticsSdk() = default;

  // Starts the SDK with its own settings; later calls do nothing.
  virtual void Initialize() = 0;
  virtual bool IsInitialized() const = 0;
  // A progression event with three parts (e.g. "ModeNo0", "EnvironmentNo0", "LevelNo7").
  virtual void NewProgressionEvent(GAProgressionStatus status, const std::string& progression01,
                                   const std::string& progression02, const std::string& progression03) = 0;
  // A design event with this id and no value.
  virtual void NewDesignEvent(const std::string& eventId) = 0;
  // A design event with custom fields (an object of text keys); `mergeFields` would merge them
  // with the SDK's global fields.
  virtual void NewDesignEvent(const std::string& eventId, const nlohmann::json& customFields, bool mergeFields) = 0;
  // Asks the platform for app-tracking permission; one of the listener's four handlers is called
  // with the answer before this returns.
  virtual void RequestTrackingAuthorization(GameAnalyticsAttListener& listener) = 0;
};

}  // namespace tw
