#pragma once
// An on-screen driving button (gas, brake, left, right, handbrake, boost): while pressed its
// `input` rises by `sensitivity` per second, when released it falls by `gravity` per second,
// always within 0..1. The UI calls OnPointerDown / OnPointerUp by name.

#include "platform/runtime/Component.h"

namespace tw {

class RCC_UIController : public Component {
 public:
  float sensitivity = 5.0f;  // per second while pressed
  float gravity = 5.0f;      // per second after release
  bool pressing = false;
  float input = 0.0f;        // 0..1

  static void Reflect(TypeBuilder<RCC_UIController>& t);
  void OnPointerDown() { pressing = true; }
  void OnPointerUp() { pressing = false; }
  void Update() override;
  void OnDisable() override;
};

}  // namespace tw
