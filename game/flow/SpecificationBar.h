#pragma once
// The specification bars of the vehicle-selection screen: every frame each bar's fill glides
// toward its target value, which the boat being shown writes (Boat). Main thread only.

#include <vector>

#include "platform/runtime/Engine.h"

namespace tw {

class Image;

class SpecificationBar : public Component {
 public:
  std::vector<Ref<Image>> fillerBars;  // the filled images, one per figure
  std::vector<float> fillerBarValues;  // target fill of each bar, 0..1
  float speed = 1.0f;                  // fill units per second

  static void Reflect(TypeBuilder<SpecificationBar>& t);

  void Update() override;
};

}  // namespace tw
