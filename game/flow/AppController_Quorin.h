#pragma once
// Screen-scale conversions for the 1280 x 720 reference layout and two bulk switches.
// Stateless; nothing in the game calls it. Single-precision arithmetic throughout.

#include <vector>

#include "platform/runtime/Engine.h"

namespace tw {

class AppController_Quorin {
 public:
  // Reference width -> pixels of the current screen.
  static float getMWidth(float pWidth);
  static float getMHeight(float pHeight);
  // Pixels of the current screen -> reference width.
  static float getRWidth(float pWidth);
  static float getRHeight(float pHeight);
  // Sets each object active or inactive (missing entries are skipped).
  static void ButtonsOff(const std::vector<Ref<GameObject>>& offButton, bool trueOrFalse);
  // Enables or disables the collider of each object.
  static void CollidersOff(const std::vector<Ref<GameObject>>& offCollider, bool trueOrFalse);
};

}  // namespace tw
