/*
 * Sends level progression and design events to the GameAnalytics client that AnalyticsSdks holds.
 * The three level methods differ only in status and meet in Progression, which builds the event's
 * text parts; the custom events go straight to the client. No sending method checks whether this
 * is the current instance, so an older controller still reports.
 */
#include "services/GameAnalyticsController.h"

#include "platform/runtime/SceneInstance.h"
#include "platform/sdk/analytics/AnalyticsSdks.h"

namespace tw {

TW_REGISTER_COMPONENT(GameAnalyticsController);

void GameAnalyticsController::Reflect(TypeBuilder<GameAnalyticsController>& t) {
  // Only the one-argument SendCustomEvent is registered; the cast selects it from the two
  // overloads.
  t.Method("LevelStartEvent", &GameAnalyticsController::LevelStartEvent)
      .Method("LevelCompleteEvent", &GameAnalyticsController::LevelCompleteEvent)
      .Method("LevelFailEvent", &GameAnalyticsController::LevelFailEvent)
      .Method("SendCustomEvent", static_cast<void (GameAnalyticsController::*)(const std::string&)>(
                                     &GameAnalyticsController::SendCustomEvent));
}

// Get also finds a controller that has not stored itself yet, unlike the Remembered call that
// NotificationManager's Awake uses.
GameAnalyticsController* GameAnalyticsController::Instance() { return SceneInstance<GameAnalyticsController>::Get(); }

void GameAnalyticsController::Awake() {
  // The newest controller wins; the older one is left running so whatever holds it keeps working.
  SceneInstance<GameAnalyticsController>::Remember(this);
  // Only root objects can survive a scene load.
  transform().SetParent(nullptr, true);
  engine().DontDestroyOnLoad(&gameObject());
}

// Passes itself along because the remembered controller may by now be a newer one.
void GameAnalyticsController::OnDestroy() { SceneInstance<GameAnalyticsController>::Forget(this); }

// LevelStartEvent(1, 2, 5) sends status Start with "ModeNo1", "EnvironmentNo2" and "LevelNo5".
void GameAnalyticsController::LevelStartEvent(int32_t modeNo, int32_t environmentNo, int32_t levelNo) {
  Progression(static_cast<int>(GAProgressionStatus::Start), modeNo, environmentNo, levelNo);
}

void GameAnalyticsController::LevelCompleteEvent(int32_t modeNo, int32_t environmentNo, int32_t levelNo) {
  Progression(static_cast<int>(GAProgressionStatus::Complete), modeNo, environmentNo, levelNo);
}

void GameAnalyticsController::LevelFailEvent(int32_t modeNo, int32_t environmentNo, int32_t levelNo) {
  Progression(static_cast<int>(GAProgressionStatus::Fail), modeNo, environmentNo, levelNo);
}

// The status travels as an int, so the header needs no SDK enum. Pass only values cast from
// GAProgressionStatus: the cast back is unchecked.
void GameAnalyticsController::Progression(int status, int32_t modeNo, int32_t environmentNo, int32_t levelNo) {
  AnalyticsSdks::Of(engine()).gameAnalytics().NewProgressionEvent(
      static_cast<GAProgressionStatus>(status), "ModeNo" + std::to_string(modeNo),
      "EnvironmentNo" + std::to_string(environmentNo), "LevelNo" + std::to_string(levelNo));
}

void GameAnalyticsController::SendCustomEvent(const std::string& message) {
  AnalyticsSdks::Of(engine()).gameAnalytics().NewDesignEvent(message);
}

void GameAnalyticsController::SendCustomEvent(const std::string& message, const Json& dic) {
  AnalyticsSdks::Of(engine()).gameAnalytics().NewDesignEvent(message, dic, false);
}

}  // namespace tw
