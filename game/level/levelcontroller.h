#pragma once
// Part of each level template: at start puts the chosen vehicle (the HUD's `player` entry
// "SelectedVehicleNum") on the level's start point, switched on.

#include "platform/runtime/Engine.h"

namespace tw {

class Gameplayhud;

class levelcontroller : public Component {
 public:
  Ref<Gameplayhud> gp;             // the HUD, found at start
  Ref<GameObject> playerPosition;  // start point and facing of the level
  Ref<GameObject> rcc_Cam;         // the object tagged "rcccam", found at start
  int count = 0;                   // copy of "Count"

  static void Reflect(TypeBuilder<levelcontroller>& t);
  void Start() override;
};

}  // namespace tw
