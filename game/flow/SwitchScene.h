#pragma once
// Moves on to `sceneName` `waitTime` seconds of game time after it starts.

#include <string>

#include "platform/runtime/Engine.h"

namespace tw {

class SwitchScene : public Component {
 public:
  float waitTime = 5.0f;  // seconds of game time
  std::string sceneName = "MainMenu";

  static void Reflect(TypeBuilder<SwitchScene>& t);
  void Start() override;
  // Loads `sceneName`, replacing the open scenes.
  void LevelNextScene();
};

}  // namespace tw
