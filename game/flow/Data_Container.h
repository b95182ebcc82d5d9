#pragma once
// The scene service that owns the coin balance (with a change event) and turns a finished rewarded
// video into its reward. Single instance (Singleton); main thread only.

#include <cstdint>
#include <functional>
#include <vector>

#include "ads/RewardedAdPayout.h"
#include "ads/WatchVideoStore.h"
#include "platform/runtime/Event.h"
#include "util/Singleton.h"

namespace tw {

class Data_Container : public Singleton<Data_Container>, public RewardedAdPayout {
 public:
  // Raised after every write of the balance through SetCoins / CoinsAddition.
  Event<> onCoinsUpdate;
  // currentRewardedAdId (inherited) selects what the next finished rewarded video pays.
  // The rewarded-video store, registered by the store when it starts while this reads as none.
  Ref<WatchVideoStore> watchVideoStore;

  static void Reflect(TypeBuilder<Data_Container>& t);

  // "Coins", default 0.
  int32_t Coins() const;
  // Writes "Coins", then raises onCoinsUpdate.
  void SetCoins(int32_t value);
  // "Cash", default 0.
  static int32_t Cash();
  static void SetCash(int32_t value);
  // Adds `coins` to the balance of the single instance (the event fires); logged and ignored
  // without an instance.
  static void CoinsAddition(int32_t coins);

  // A rewarded video earned its reward: pays what currentRewardedAdId selects.
  void RewardedAdWatched() override;
  // CoinsAddition on this instance.
  void AddCoins(int32_t coins) override;

  // Reward-calendar entry points: days 0..6 add `reward` coins; every call is logged.
  static void DailyRewardCallBack(int32_t day, int32_t reward);
  // Logs the claimed index; pays nothing.
  static void TimeRewardCallBack(int32_t index);
  // Achievement entry points; they do nothing.
  static void OnAchievementCallBack(int32_t achievementId);
  static void AchievementAddProgress(int32_t id, int32_t countProgress);

  // Called by a starting store: it fills the store slot only while that reads as none.
  void RegisterWatchVideoStore(WatchVideoStore& store) override;
};

}  // namespace tw
