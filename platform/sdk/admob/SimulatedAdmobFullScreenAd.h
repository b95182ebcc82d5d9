#pragma once
// The simulated AdMob SDK's full-screen ads: one class template for what the four formats share,
// and the four formats' show calls. Their state lives with the SDK, which guards it; once the SDK
// is gone an ad can no longer show. Made by SimulatedAdmob only.

#include <atomic>
#include <memory>
#include <string>

#include "platform/sdk/AdCreative.h"
#include "platform/sdk/admob/AdmobAppOpenAd.h"
#include "platform/sdk/admob/AdmobInterstitialAd.h"
#include "platform/sdk/admob/AdmobRewardedAd.h"
#include "platform/sdk/admob/AdmobRewardedInterstitialAd.h"
#include "platform/sdk/admob/SimulatedAdmob.h"

namespace tw {

// One loaded full-screen ad as the SDK keeps it; guarded by the SDK's lock once handed out.
struct SimulatedAdmobAdState {
  std::string format;  // the ad server's format name
  std::string adUnitId;
  AdCreative creative;
  bool rewarded = false;   // pays a reward when watched
  double loadedAt = 0.0;   // SDK clock
  double expiresAt = -1;   // SDK clock; -1 never
  bool shown = false;      // shown once: it cannot show again
  bool destroyed = false;  // released: no more events
  uint64_t showId = 0;     // its show on the SDK's screen, 0 before
};

// The response information the SDK reports for a served creative.
inline AdmobResponseInfo ResponseInfoOf(const AdCreative& creative) {
  AdmobResponseInfo info;
  info.responseId = creative.adId;
  info.mediationAdapterClassName = creative.adapterClassName;
  info.loadedAdapterResponseInfo =
      AdmobAdapterResponseInfo{creative.adapterClassName, creative.sourceId, creative.networkName,
                               creative.sourceInstanceId, creative.sourceInstanceName};
  return info;
}

template <class Base>
class SimulatedAdmobFullScreenAd : public Base {
 public:
  using Owner = std::shared_ptr<std::atomic<SimulatedAdmob*>>;

  SimulatedAdmobFullScreenAd(Owner owner, std::shared_ptr<SimulatedAdmobAdState> state)
      : owner_(std::move(owner)), state_(std::move(state)), responseInfo_(ResponseInfoOf(state_->creative)) {}

  bool CanShowAd() const override {
    SimulatedAdmob* sdk = owner_->load();
    return sdk != nullptr && sdk->CanShow(*state_);
  }
  void Destroy() override {
    if (SimulatedAdmob* sdk = owner_->load()) sdk->Destroy(*state_);
  }
  std::optional<AdmobResponseInfo> GetResponseInfo() const override { return responseInfo_; }
  const std::string& GetAdUnitID() const override { return state_->adUnitId; }

  // Set by the SDK right after making the ad: its events are raised through this.
  std::weak_ptr<AdmobFullScreenAd> self;

 protected:
  void ShowWithReward(std::function<void(const AdmobReward&)> onReward) {
    if (SimulatedAdmob* sdk = owner_->load()) sdk->Show(state_, self, std::move(onReward));
  }
  AdmobReward Reward() const {
    return AdmobReward{state_->creative.rewardType, static_cast<double>(state_->creative.rewardAmount)};
  }

 private:
  Owner owner_;
  std::shared_ptr<SimulatedAdmobAdState> state_;
  const AdmobResponseInfo responseInfo_;
};

class SimulatedAdmobInterstitialAd final : public SimulatedAdmobFullScreenAd<AdmobInterstitialAd> {
 public:
  using SimulatedAdmobFullScreenAd::SimulatedAdmobFullScreenAd;
  void Show() override { ShowWithReward(nullptr); }
};

class SimulatedAdmobAppOpenAd final : public SimulatedAdmobFullScreenAd<AdmobAppOpenAd> {
 public:
  using SimulatedAdmobFullScreenAd::SimulatedAdmobFullScreenAd;
  void Show() override { ShowWithReward(nullptr); }
};

class SimulatedAdmobRewardedAd final : public SimulatedAdmobFullScreenAd<AdmobRewardedAd> {
 public:
  using SimulatedAdmobFullScreenAd::SimulatedAdmobFullScreenAd;
  void Show(RewardCallback onUserEarnedReward) override { ShowWithReward(std::move(onUserEarnedReward)); }
  AdmobReward GetRewardItem() const override { return Reward(); }
};

class SimulatedAdmobRewardedInterstitialAd final : public SimulatedAdmobFullScreenAd<AdmobRewardedInterstitialAd> {
 public:
  using SimulatedAdmobFullScreenAd::SimulatedAdmobFullScreenAd;
  void Show(RewardCallback onUserEarnedReward) override { ShowWithReward(std::move(onUserEarnedReward)); }
  AdmobReward GetRewardItem() const override { return Reward(); }
};

}  // namespace tw
