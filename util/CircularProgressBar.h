#pragma once
// Fills a radial image from empty to full over `time` seconds of game time from when it is
// enabled, then keeps it full. Main thread only.

#include "platform/runtime/Engine.h"

namespace tw {

class Image;

class CircularProgressBar : public Component {
 public:
  Ref<Image> circularSilder;  // the radial image filled
  float time = 1.0f;          // seconds, game time, to fill

  static void Reflect(TypeBuilder<CircularProgressBar>& t);

  void OnEnable() override;
  void Update() override;
};

}  // namespace tw
