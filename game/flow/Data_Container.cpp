#include "game/flow/Data_Container.h"

#include "platform/log/Log.h"
#include "platform/math/Mathf.h"
#include "util/PrefsKeys.h"
#include "util/TarnisDebugExtensions.h"

namespace tw {

TW_REGISTER_COMPONENT(Data_Container);

namespace {

// Which currentRewardedAdId values pay coins, and how many.
constexpr int32_t kCoinRewardIdA = 999;
constexpr int32_t kCoinRewardIdB = 9999;
constexpr int32_t kRewardedVideoCoins = 1000;
// The id that forwards to the rewarded-video store's offer 0.
constexpr int32_t kStoreOfferId = 0;
// Days of the reward calendar that pay.
constexpr int32_t kFirstRewardDay = 0;
constexpr int32_t kLastRewardDay = 6;

}  // namespace

void Data_Container::Reflect(TypeBuilder<Data_Container>& t) {
  Singleton::Reflect(t);
  t.Field("watchVideoStore", &Data_Container::watchVideoStore)
      .Method("RewardedAdWatched", &Data_Container::RewardedAdWatched);
}

int32_t Data_Container::Coins() const { return engine().prefs().GetInt(PrefsKeys::kCoins, 0); }

void Data_Container::SetCoins(int32_t value) {
  engine().prefs().SetInt(PrefsKeys::kCoins, value);
  onCoinsUpdate.Invoke();
}

int32_t Data_Container::Cash() { return Engine::Current().prefs().GetInt(PrefsKeys::kCash, 0); }

void Data_Container::SetCash(int32_t value) { Engine::Current().prefs().SetInt(PrefsKeys::kCash, value); }

void Data_Container::CoinsAddition(int32_t coins) {
  Data_Container* self = Instance();
  if (!self) {
    Log::Error("Data_Container: no instance to add " + std::to_string(coins) + " coins to; ignored");
    return;
  }
  self->AddCoins(coins);
}

void Data_Container::AddCoins(int32_t coins) { SetCoins(Mathf::SaturatingAdd(Coins(), coins)); }

void Data_Container::RewardedAdWatched() {
  switch (currentRewardedAdId) {
    case kCoinRewardIdA:
    case kCoinRewardIdB:
      SetCoins(Mathf::SaturatingAdd(Coins(), kRewardedVideoCoins));
      break;
    default: {
      // Any other id is a store slot: only a store that is still there, switched on and has that
      // slot gets the video; otherwise the reward is lost rather than paid elsewhere. Slot 0 is
      // credited even by a store that defines no slots (its count is kept all the same).
      WatchVideoStore* store = watchVideoStore.Get();
      if (!store || !store->isActiveAndEnabled()) break;
      if (currentRewardedAdId == kStoreOfferId || store->HasOffer(currentRewardedAdId)) {
        store->WatchVideoSuccess(currentRewardedAdId);
      }
      break;
    }
  }
}

void Data_Container::RegisterWatchVideoStore(WatchVideoStore& store) {
  if (!watchVideoStore) watchVideoStore = Ref<WatchVideoStore>(&store);
}

void Data_Container::DailyRewardCallBack(int32_t day, int32_t reward) {
  TarnisDebugExtensions::LogError("Dialy reward call back day : " + std::to_string(day), false);
  if (day >= kFirstRewardDay && day <= kLastRewardDay) CoinsAddition(reward);
}

void Data_Container::TimeRewardCallBack(int32_t index) {
  TarnisDebugExtensions::LogError("Claimed Time Reward With Index : " + std::to_string(index), false);
}

void Data_Container::OnAchievementCallBack(int32_t achievementId) { (void)achievementId; }

void Data_Container::AchievementAddProgress(int32_t id, int32_t countProgress) {
  (void)id;
  (void)countProgress;
}

}  // namespace tw
