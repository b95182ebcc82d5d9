#pragma once
// The rewarded-video store: offers that pay after a number of watched videos. This part keeps the
// per-offer video counters and hands itself to the coin holder that routes finished videos here.
// Main thread only.

#include <cstdint>

#include "game/flow/RewardedVideoOffers.h"
#include "util/Singleton.h"

namespace tw {

class WatchVideoStore : public Singleton<WatchVideoStore>, public RewardedVideoOffers {
 public:
  static void Reflect(TypeBuilder<WatchVideoStore>& t);

  void Start() override;

  // A rewarded video for offer `videoNo` finished: adds 1 to "GetWatchVideo" + videoNo.
  void WatchVideoSuccess(int32_t videoNo) override;
};

}  // namespace tw
