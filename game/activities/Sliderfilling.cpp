/*
 * Turns the progress that other components add to `currentValue` into an image fill, polled every
 * frame, so those components never touch the image.
 */
#include "game/activities/Sliderfilling.h"

#include "game/activities/PlayTime.h"
#include "platform/math/Mathf.h"
#include "platform/ui/Image.h"

namespace tw {

TW_REGISTER_COMPONENT(Sliderfilling);

void Sliderfilling::Reflect(TypeBuilder<Sliderfilling>& t) {
  t.Field("Healthbar", &Sliderfilling::Healthbar)
      .Field("MaxValue", &Sliderfilling::MaxValue)
      .Field("currentValue", &Sliderfilling::currentValue)
      .Field("IsOnce", &Sliderfilling::IsOnce);
}

Sliderfilling* Sliderfilling::Find() {
  // The engine check makes the result null, instead of asking for a current engine when there is
  // none.
  return Engine::HasCurrent() ? Engine::Current().FindObjectOfType<Sliderfilling>(true) : nullptr;
}

void Sliderfilling::Start() {
  IsOnce = true;
  PlayTime::StartUnlessHeld();
}

void Sliderfilling::Update() {
  // A zero maximum counts as full, which avoids the division; otherwise 25 of 50 gives 0.5.
  const float fill = MaxValue != 0.0f ? currentValue / MaxValue : 1.0f;
  // An image fill reads 0..1 whatever it is given; a bar without its image still counts.
  if (Image* bar = Healthbar.Get()) bar->fillAmount = Mathf::Clamp01(fill);
  // Tests the unclamped ratio. Update only lowers the flag; Start raises it.
  if (IsOnce && fill >= 1.0f) IsOnce = false;
}

}  // namespace tw
