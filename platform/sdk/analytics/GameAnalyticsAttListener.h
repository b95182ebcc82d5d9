#pragma once
// Receives the answer of the GameAnalytics SDK's app-tracking permission request. Main thread.

namespace tw {

class GameAnalyticsAttListener {
 public:
  virtual ~GameAnalyticsAttListener() = default;
  virtual void GameAnalyticsATTListenerNotDetermined() = 0;
  virtual void GameAnalyticsATTListenerRestricted() = 0;
  virtual void GameAnalyticsATTListenerDenied() = 0;
  virtual void GameAnalyticsATTListenerAuthorized() = 0;
};

}  // namespace tw
