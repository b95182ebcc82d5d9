#pragma once
// A tool's blend animation toggle: each AnimationHandling press switches "Blend" between 0.5 and
// 1; Rotate flips which of the two the next press gives. Both are bound in the scene. Main thread
// only.

#include "platform/runtime/Engine.h"

namespace tw {

class Animator;

class RotaionController : public Component {
 public:
  Ref<Animator> anim;       // the tool's animator
  bool isAnimating = true;  // the next press gives 0.5

  static void Reflect(TypeBuilder<RotaionController>& t);
  void AnimationHandling();
  void Rotate();
};

}  // namespace tw
