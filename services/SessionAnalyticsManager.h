#pragma once
// Counts app sessions and play time and sends the milestones ("Session_<n>_Minutes_<m>",
// "PlayTime_Minutes_<m>") through AdsAnalyticsController's named events. Play time is scaled game
// time, so nothing counts while the game is paused at time scale 0. Ticks come at least 0.5 s
// apart; a milestone is sent on every tick inside its whole second (usually twice) and is dropped
// when offline. Single instance (Singleton), created once per app run; main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "services/PlayTimeEventStruct.h"
#include "services/SesssionTimeEventStruct.h"
#include "util/Singleton.h"

namespace tw {

class SessionAnalyticsManager : public Singleton<SessionAnalyticsManager> {
 public:
  std::string sessionTimePreString = "Session_";
  std::string sessionTimePostString = "_Minutes_";
  std::string playTimeString = "PlayTime_Minutes_";
  std::vector<SesssionTimeEventStruct> sessionTimeEvents;  // session milestones (scene values)
  std::vector<PlayTimeEventStruct> playTimeEvents;         // lifetime milestones (scene values)
  float currentSessionTime = 0.0f;                         // seconds of this session
  float totalPlayTime = 0.0f;                              // seconds over all sessions
  float currentTime = 0.0f;                                // seconds since the last tick

  // Seconds between ticks (at least).
  static constexpr float kTickSeconds = 0.5f;
  // The largest stored play time taken as it is, in seconds (about 34 years): far enough below
  // INT32_MAX that the float total always converts back to int32.
  static constexpr int32_t kMaxTotalPlayTime = 1 << 30;

  static void Reflect(TypeBuilder<SessionAnalyticsManager>& t);

  // Whole seconds of play over all sessions, in the store under "totalPlayTimeMinutes".
  int32_t TotalPlayTime_PlayerPrefs() const;
  void SetTotalPlayTime_PlayerPrefs(int32_t seconds);
  // App starts so far, in the store under "SessionCount" (cached after the first read).
  int32_t SessionCount();
  void SetSessionCount(int32_t value);

  void Start() override;
  void Update() override;

 private:
  void SendAnalytics(const std::string& eventName);

  int32_t _sessionCount = -1;  // -1 until read from the store
};

}  // namespace tw
