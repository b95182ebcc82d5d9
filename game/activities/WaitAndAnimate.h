#pragma once
// Fires the animator trigger "Animate" `waitTime` s after it starts and then every
// `repeateTime` s, while the animator's object is active.

#include "platform/animation/Animator.h"
#include "platform/runtime/Engine.h"

namespace tw {

class WaitAndAnimate : public Component {
 public:
  Ref<Animator> _animator;
  float waitTime = 1.0f;     // s before the first trigger
  float repeateTime = 3.0f;  // s between triggers

  static void Reflect(TypeBuilder<WaitAndAnimate>& t);
  void Start() override;
  void Animate();
};

}  // namespace tw
