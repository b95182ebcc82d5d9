#pragma once
// The field work bar on the HUD: holds the progress that the field work adds to and shows it
// against `MaxValue`. Progress only ever grows. Main thread only.

#include "platform/runtime/Engine.h"

namespace tw {

class Image;

class Sliderfilling : public Component {
 public:
  Ref<Image> Healthbar;       // the bar's fill image
  float MaxValue = 50.0f;     // progress at which the bar is full
  float currentValue = 0.0f;  // progress so far
  bool IsOnce = true;         // cleared the first frame the bar is full

  static void Reflect(TypeBuilder<Sliderfilling>& t);
  // The bar a field component adds to when its scene names none: the one in the loaded scenes,
  // found even while hidden (the HUD keeps it hidden until the farm work begins). Null when none.
  static Sliderfilling* Find();
  // Whether the bar reads full.
  bool full() const { return currentValue >= MaxValue; }

  void Start() override;
  void Update() override;
};

}  // namespace tw
