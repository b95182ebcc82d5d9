#pragma once
// The level-complete dialog's counter: counts the level's bonus and experience, pays the bonus,
// then counts up to the new coin total. Main thread only.

#include <cstdint>
#include <vector>

#include "game/level/OutcomeCounter.h"

namespace tw {

class LevelWin : public OutcomeCounter {
 public:
  std::vector<int32_t> levelRewards;  // bonus coins by level number (entry 0 unused)
  std::vector<int32_t> xpRewards;     // experience by level number (entry 0 unused)

  static void Reflect(TypeBuilder<LevelWin>& t);

 protected:
  Targets ReadTargets() override;
};

}  // namespace tw
