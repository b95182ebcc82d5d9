/*
 * Adds up frame time into a session total and a lifetime total and, on a slower tick, stores the
 * lifetime total and looks for milestones reached. Start has to load the stored total before the
 * first tick, since a tick writes the running total back over it. Event names are put together
 * from the configurable text parts and passed on only when there is a connection and an analytics
 * controller.
 */
#include "services/SessionAnalyticsManager.h"

#include <algorithm>

#include "platform/log/Log.h"
#include "platform/math/Mathf.h"
#include "services/AdFacadeLink.h"
#include "services/AdsAnalyticsController.h"
#include "util/PrefsKeys.h"

namespace tw {

TW_REGISTER_COMPONENT(SessionAnalyticsManager);

void SessionAnalyticsManager::Reflect(TypeBuilder<SessionAnalyticsManager>& t) {
  Singleton::Reflect(t);
  t.Field("sessionTimePreString", &SessionAnalyticsManager::sessionTimePreString)
      .Field("sessionTimePostString", &SessionAnalyticsManager::sessionTimePostString)
      .Field("playTimeString", &SessionAnalyticsManager::playTimeString)
      .Field("sessionTimeEvents", &SessionAnalyticsManager::sessionTimeEvents)
      .Field("playTimeEvents", &SessionAnalyticsManager::playTimeEvents)
      .Field("currentSessionTime", &SessionAnalyticsManager::currentSessionTime)
      .Field("totalPlayTime", &SessionAnalyticsManager::totalPlayTime)
      .Field("currentTime", &SessionAnalyticsManager::currentTime);
}

int32_t SessionAnalyticsManager::TotalPlayTime_PlayerPrefs() const {
  return engine().prefs().GetInt(PrefsKeys::kTotalPlayTimeMinutes, 0);
}

void SessionAnalyticsManager::SetTotalPlayTime_PlayerPrefs(int32_t seconds) {
  engine().prefs().SetInt(PrefsKeys::kTotalPlayTimeMinutes, seconds);
}

int32_t SessionAnalyticsManager::SessionCount() {
  if (_sessionCount == -1) _sessionCount = engine().prefs().GetInt(PrefsKeys::kSessionCount, 0);
  return _sessionCount;
}

// Changes the cached number and the store together, so SessionCount() needs no second read.
void SessionAnalyticsManager::SetSessionCount(int32_t value) {
  _sessionCount = value;
  engine().prefs().SetInt(PrefsKeys::kSessionCount, value);
}

void SessionAnalyticsManager::Start() {
  currentSessionTime = 0.0f;
  int32_t stored = TotalPlayTime_PlayerPrefs();
  if (stored < 0 || stored > kMaxTotalPlayTime) {
    // A damaged total would turn negative when read back through the float; it is held in range.
    Log::Error("SessionAnalyticsManager: stored play time " + std::to_string(stored) + " s is out of range; taken as " +
               std::to_string(std::clamp(stored, 0, kMaxTotalPlayTime)) + " s");
    // A stored -5 becomes 0, and a value above the limit becomes the limit.
    stored = std::clamp(stored, 0, kMaxTotalPlayTime);
  }
  totalPlayTime = static_cast<float>(stored);
  // The addition saturates, so a count already at the int32 maximum stays there instead of
  // wrapping to a negative number.
  SetSessionCount(Mathf::SaturatingAdd(SessionCount(), 1));
}

void SessionAnalyticsManager::Update() {
  float dt = Time::DeltaTime();
  currentSessionTime += dt;
  totalPlayTime += dt;
  currentTime += dt;
  if (currentTime < kTickSeconds) return;
  // Set to zero rather than reduced by the tick length, so overshoot is not carried over: with 0.2
  // s frames a tick comes after 0.6 s, and the next one again 0.6 s later.
  currentTime = 0.0f;

  // The cast drops the fraction: 119.9 s is still 119, and a two-minute milestone matches from
  // 120.0 up to just below 121.
  int32_t totalSeconds = static_cast<int32_t>(totalPlayTime);
  SetTotalPlayTime_PlayerPrefs(totalSeconds);
  int32_t sessionSeconds = static_cast<int32_t>(currentSessionTime);
  for (const SesssionTimeEventStruct& e : sessionTimeEvents) {
    // Multiplied in 64 bits because a large configured value would overflow int32: 40,000,000
    // minutes are 2,400,000,000 seconds.
    if (int64_t{e.timeToSendEvent} * 60 == sessionSeconds) {
      // With the default texts, the 5-minute milestone of the third session is
      // "Session_3_Minutes_5".
      SendAnalytics(sessionTimePreString + std::to_string(SessionCount()) + sessionTimePostString +
                    std::to_string(e.timeToSendEvent));
    }
  }
  for (const PlayTimeEventStruct& e : playTimeEvents) {
    if (int64_t{e.timeToSendEvent} * 60 == totalSeconds)
      SendAnalytics(playTimeString + std::to_string(e.timeToSendEvent));
  }
}

void SessionAnalyticsManager::SendAnalytics(const std::string& eventName) {
  if (!AdFacadeLink::IsInternetAvailable()) return;
  // Without a controller the event is dropped, not kept for later.
  if (AdsAnalyticsController* analytics = AdsAnalyticsController::Instance()) analytics->SendCustomEvent(eventName);
}

}  // namespace tw
