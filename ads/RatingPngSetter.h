#pragma once
// Gives a promoted game a star rating: each time it is enabled, the rating image is filled to a
// random share between 0.83 and 1 (both possible), drawn from the game's seeded random source.
// Main thread only.

#include "platform/runtime/Engine.h"
#include "platform/ui/Image.h"

namespace tw {

class RatingPngSetter : public Component {
 public:
  // Least and greatest fill of the rating.
  static constexpr float kLeastFill = 0.83f;
  static constexpr float kGreatestFill = 1.0f;

  // The image whose fill amount draws the stars.
  Ref<Image> ratingImage;

  static void Reflect(TypeBuilder<RatingPngSetter>& t);

  void OnEnable() override;
};

}  // namespace tw
