/*
 * Keeps one flag that picks which "Blend" value the next press writes. Only AnimationHandling
 * touches the animator.
 */
#include "game/activities/RotaionController.h"

#include "platform/animation/Animator.h"

namespace tw {

TW_REGISTER_COMPONENT(RotaionController);

void RotaionController::Reflect(TypeBuilder<RotaionController>& t) {
  t.Field("anim", &RotaionController::anim).Field("isAnimating", &RotaionController::isAnimating);
  t.Method("AnimationHandling", &RotaionController::AnimationHandling).Method("Rotate", &RotaionController::Rotate);
}

void RotaionController::AnimationHandling() {
  if (isAnimating) {
    anim->SetFloat("Blend", 0.5f);
    isAnimating = false;
  } else {
    anim->SetFloat("Blend", 1.0f);
    isAnimating = true;
  }
}

// Nothing changes on screen yet: after a press that wrote 0.5 the flag is false, Rotate makes it
// true, and the next press writes 0.5 again.
void RotaionController::Rotate() { isAnimating = !isAnimating; }

}  // namespace tw
