#pragma once
// The full-screen ad a simulated SDK has on screen, as the UI that draws it and the automation
// that clicks or closes it read it. Times are seconds on the SDK's clock.

#include <cstdint>
#include <string>

#include "platform/sdk/AdCreative.h"

namespace tw {

struct ShownFullScreenAd {
  std::string sdk;     // "AdMob" or "MAX"
  std::string format;  // "interstitial", "rewarded", "rewarded_interstitial", "app_open"
  std::string adUnit;  // masked
  AdCreative creative;
  double shownAt = 0.0;
  double rewardAt = -1.0;  // when a rewarded ad pays; -1 for ads without a reward
  double closesAt = -1.0;  // when it closes by itself; -1 when it waits for a close
  bool rewardPaid = false;
  bool clicked = false;
  uint64_t showId = 0;     // this show, as the SDK's screen numbers them (from 1)
  double closedAt = -1.0;  // when it left the screen; -1 while it is up

  // A rewarded ad that left the screen before it paid: closed early, it earns nothing.
  bool ClosedEarly() const { return closedAt >= 0 && rewardAt >= 0 && !rewardPaid; }
};

}  // namespace tw
