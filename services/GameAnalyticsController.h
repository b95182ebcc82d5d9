#pragma once
// Reports the game's level progression (start, complete, fail) and design events to the
// GameAnalytics SDK. Its own single-instance handling: the newest controller becomes the instance
// (an older one keeps running); its object survives scene loads. Main thread only.

#include <cstdint>
#include <string>

#include "platform/runtime/Engine.h"

namespace tw {

class GameAnalyticsController : public Component {
 public:
  static void Reflect(TypeBuilder<GameAnalyticsController>& t);

  // The current instance; when none, the first one in the loaded scenes (or null).
  static GameAnalyticsController* Instance();

  void Awake() override;
  void OnDestroy() override;

  // Progression events with the parts "ModeNo<m>", "EnvironmentNo<e>", "LevelNo<l>".
  void LevelStartEvent(int32_t modeNo, int32_t environmentNo, int32_t levelNo);
  void LevelCompleteEvent(int32_t modeNo, int32_t environmentNo, int32_t levelNo);
  void LevelFailEvent(int32_t modeNo, int32_t environmentNo, int32_t levelNo);
  // A design event with this id and no value.
  void SendCustomEvent(const std::string& message);
  // A design event with `dic` (an object) as custom fields, not merged with the global ones.
  void SendCustomEvent(const std::string& message, const Json& dic);

 private:
  void Progression(int status, int32_t modeNo, int32_t environmentNo, int32_t levelNo);

};

}  // namespace tw
