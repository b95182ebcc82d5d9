#pragma once
// What the coin holder needs of the rewarded-video store, which sits above saved state (in ads/):
// the store implements it and registers with Data_Container when it starts. Main thread only.

#include <cstdint>

namespace tw {

class RewardedVideoOffers {
 public:
  virtual ~RewardedVideoOffers() = default;
  // A rewarded video for offer `videoNo` finished.
  virtual void WatchVideoSuccess(int32_t videoNo) = 0;
  // Whether `id` names one of the store's offers (its slot number).
  virtual bool HasOffer(int32_t id) const = 0;
};

}  // namespace tw
