#pragma once
// The level-fail dialog's counter: shows no bonus or experience and counts up to the current
// coin total. Main thread only.

#include "game/level/OutcomeCounter.h"

namespace tw {

class LevelFailPannel : public OutcomeCounter {
 public:
  static void Reflect(TypeBuilder<LevelFailPannel>& t) { ReflectCounter(t); }

 protected:
  Targets ReadTargets() override { return Targets{}; }
};

}  // namespace tw
