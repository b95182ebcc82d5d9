#pragma once
// Hands the player on to an episode scene: 3 s after creation the HUD's scene loader loads
// "Episode" followed by "CurrentEpisode".

#include "platform/runtime/Engine.h"

namespace tw {

class LoadEpi1 : public Component {
 public:
  void Awake() override;

 private:
  Routine LoadEpi();
};

}  // namespace tw
