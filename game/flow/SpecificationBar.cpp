#include "game/flow/SpecificationBar.h"

#include <algorithm>

#include "platform/math/Mathf.h"
#include "platform/ui/Image.h"

namespace tw {

TW_REGISTER_COMPONENT(SpecificationBar);

void SpecificationBar::Reflect(TypeBuilder<SpecificationBar>& t) {
  t.Field("fillerBars", &SpecificationBar::fillerBars)
      .Field("fillerBarValues", &SpecificationBar::fillerBarValues)
      .Field("speed", &SpecificationBar::speed);
}

void SpecificationBar::Update() {
  // The two lists are scene data and may differ in length: only pairs that exist are driven, and
  // a bar whose image is gone is skipped rather than ending the frame for the others.
  const size_t count = std::min(fillerBars.size(), fillerBarValues.size());
  const float step = speed * Time::DeltaTime();
  for (size_t i = 0; i < count; ++i) {
    Image* bar = fillerBars[i].Get();
    if (!bar) continue;
    bar->fillAmount = Mathf::MoveTowards(bar->fillAmount, fillerBarValues[i], step);
  }
}

}  // namespace tw
