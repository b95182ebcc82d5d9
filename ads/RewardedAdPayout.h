#pragma once
// What the ad side asks of the coin holder, which sits above it (game/flow implements this): which
// reward the next finished rewarded video pays, paying it, and crediting the store's coins. The
// holder is found among the loaded scenes' components. Main thread only.

#include <cstdint>

namespace tw {

class WatchVideoStore;

class RewardedAdPayout {
 public:
  // Which reward the next finished rewarded video pays (999 / 9999 coins, any other id the store's
  // slot of that number); written by the requester just before the ad is shown, never reset.
  static inline int32_t currentRewardedAdId = 0;

  virtual ~RewardedAdPayout() = default;
  // A rewarded video earned its reward: pays what currentRewardedAdId selects.
  virtual void RewardedAdWatched() = 0;
  // Adds `coins` to the balance.
  virtual void AddCoins(int32_t coins) = 0;
  // A starting store offers itself for the store ids; the first one keeps the place.
  virtual void RegisterWatchVideoStore(WatchVideoStore& store) = 0;

  // The first active holder in the loaded scenes, or null.
  static RewardedAdPayout* Find();
};

}  // namespace tw
