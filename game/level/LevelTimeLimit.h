#pragma once
// The time limit of levels 1 to 10: starts the level's Timer with the level's `timeLevel`
// seconds when the objective dialog is closed, and on "TimesUp" runs the HUD's fail sequence.
// Other levels switch the timer and its clock off. Main thread only.

#include <cstdint>

#include "platform/runtime/Engine.h"

namespace tw {

class Timer;

class LevelTimeLimit : public Component {
 public:
  Ref<tw::Timer> timer;   // the countdown; its gController should be this object
  Ref<GameObject> clock;  // the clock display, hidden on levels without a limit

  static void Reflect(TypeBuilder<LevelTimeLimit>& t);

  void Start() override;
  void Update() override;
  // From the Timer: the time ran out.
  void TimesUp();

  int32_t limitSeconds() const { return limitSeconds_; }
  bool started() const { return started_; }

 private:
  int32_t level_ = 1;
  int32_t limitSeconds_ = 0;  // 0: this level has no limit
  bool started_ = false;
  bool reported_ = false;
};

}  // namespace tw
