#pragma once
// Schedules the four "We miss you!" reminders, counted from this app start: after 2 hours, 12
// hours, 23 hours and 600,000 seconds. Because the manager clears the schedule at every start,
// the reminders always count from the player's latest visit. The first caller is kept for the run
// (its object survives scene loads); a later one removes its own object. Main thread only.

#include "platform/runtime/Engine.h"
#include "platform/runtime/SceneInstance.h"

namespace tw {

class DailyRetentionCaller : public Component {
 public:
  static void Reflect(TypeBuilder<DailyRetentionCaller>& t);

  // The single caller, or nullptr.
  static DailyRetentionCaller* Instance() { return SceneInstance<DailyRetentionCaller>::Remembered(); }

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
};

}  // namespace tw
