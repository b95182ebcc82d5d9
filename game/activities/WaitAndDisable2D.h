#pragma once
// `waitTime` s after each enable, switches its object off (or destroys it when `dontDestroy`
// is false).

#include "platform/runtime/Engine.h"

namespace tw {

class WaitAndDisable2D : public Component {
 public:
  float waitTime = 5.0f;
  bool dontDestroy = true;

  static void Reflect(TypeBuilder<WaitAndDisable2D>& t);
  void OnEnable() override;
  void Disappear();
};

}  // namespace tw
