#include "ads/RatingPngSetter.h"

#include <cmath>

#include "platform/log/Log.h"

namespace tw {

TW_REGISTER_COMPONENT(RatingPngSetter);

void RatingPngSetter::Reflect(TypeBuilder<RatingPngSetter>& t) {
  t.Field("ratingImage", &RatingPngSetter::ratingImage);
}

void RatingPngSetter::OnEnable() {
  Image* image = ratingImage.Get();
  if (!image) {
    Log::Warning("RatingPngSetter on '" + name() + "': no rating image");
    return;
  }
  // 53 random bits over 2^53 - 1 steps, so both ends can come up.
  constexpr double kSteps = 9007199254740991.0;
  const double share = static_cast<double>(engine().random()() >> 11) / kSteps;
  // std::lerp meets both ends exactly.
  image->fillAmount = std::lerp(kLeastFill, kGreatestFill, static_cast<float>(share));
}

}  // namespace tw
