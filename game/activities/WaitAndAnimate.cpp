/*
 * Sets up a repeating call by name and checks the animator at each tick, so a hidden or absent one
 * misses its trigger without ending the repetition.
 */
#include "game/activities/WaitAndAnimate.h"

namespace tw {

TW_REGISTER_COMPONENT(WaitAndAnimate);

void WaitAndAnimate::Reflect(TypeBuilder<WaitAndAnimate>& t) {
  t.Field("_animator", &WaitAndAnimate::_animator)
      .Field("waitTime", &WaitAndAnimate::waitTime)
      .Field("repeateTime", &WaitAndAnimate::repeateTime);
  t.Method("Animate", &WaitAndAnimate::Animate);
}

// With the defaults the calls come at 1, 4 and 7 s, and so on.
void WaitAndAnimate::Start() { InvokeRepeating("Animate", waitTime, repeateTime); }

void WaitAndAnimate::Animate() {
  Animator* animator = _animator.Get();
  if (animator && animator->gameObject().activeInHierarchy()) animator->SetTrigger("Animate");
}

}  // namespace tw
