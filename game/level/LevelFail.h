#pragma once
// Obstacle damage on the player's vehicle: hits on objects tagged "Obstacle" use up `power`;
// once it is gone the next collision sets the vehicle on fire and reports the level failed,
// once. Main thread only.

#include <cstdint>

#include "platform/runtime/Engine.h"

namespace tw {

class Gameplayhud;

class LevelFail : public Component {
 public:
  Ref<Gameplayhud> GPH;          // the HUD that runs the fail sequence (the HUD in use when unset)
  int32_t power = 5;             // obstacle hits still allowed
  int32_t i = 0;                 // times the fail was reported
  Ref<GameObject> Fire;          // shown on the fatal hit
  Ref<GameObject> SoundManager;  // the "Sound" object, found at start

  static void Reflect(TypeBuilder<LevelFail>& t);

  void Start() override;
  void OnCollisionEnter(const Collision& collision) override;
};

}  // namespace tw
