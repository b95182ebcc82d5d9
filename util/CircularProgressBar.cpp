#include "util/CircularProgressBar.h"

#include "platform/math/Mathf.h"
#include "platform/ui/Image.h"

namespace tw {

TW_REGISTER_COMPONENT(CircularProgressBar);

void CircularProgressBar::Reflect(TypeBuilder<CircularProgressBar>& t) {
  t.Field("circularSilder", &CircularProgressBar::circularSilder).Field("time", &CircularProgressBar::time);
}

void CircularProgressBar::OnEnable() {
  if (Image* ring = circularSilder.Get()) ring->fillAmount = 0.0f;
}

void CircularProgressBar::Update() {
  Image* ring = circularSilder.Get();
  if (!ring) return;
  // A fill time of zero or less means "full at once" rather than a division by zero.
  const float step = time > 0.0f ? Time::DeltaTime() / time : 1.0f;
  ring->fillAmount = Mathf::Clamp01(ring->fillAmount + step);
}

}  // namespace tw
