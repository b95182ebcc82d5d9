#pragma once
// The first scene's component: leaves for "Menu" as soon as it starts.

#include "platform/runtime/Engine.h"

namespace tw {

class splash : public Component {
 public:
  static void Reflect(TypeBuilder<splash>& t);
  void Start() override;
  // Loads "Menu", replacing the current scene (kept for the menu button the scene never wires).
  void mainmenu();
};

}  // namespace tw
