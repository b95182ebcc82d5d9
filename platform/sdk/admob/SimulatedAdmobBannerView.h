#pragma once
// The simulated AdMob SDK's banner view. Its state lives with the SDK, which guards it, loads and
// refreshes it and raises its events; once the SDK is gone the view does nothing. Made by
// SimulatedAdmob only.

#include <atomic>
#include <memory>
#include <string>

#include "platform/sdk/AdCreative.h"
#include "platform/sdk/admob/AdmobBannerView.h"
#include "platform/sdk/admob/SimulatedAdmob.h"

namespace tw {

// One banner view as the SDK keeps it; guarded by the SDK's lock.
struct SimulatedAdmobBannerState {
  std::string adUnitId;
  AdmobAdSize size;
  AdmobAdPosition position = AdmobAdPosition::Top;
  bool visible = true;  // a view shows once loaded until hidden
  bool destroyed = false;
  bool loaded = false;
  AdCreative creative;     // the creative in place
  bool impressed = false;  // the creative in place has recorded its impression
  int loads = 0;
  bool fetching = false;      // a request is out
  uint64_t fetchId = 0;       // that request, once sent
  double nextRefreshAt = -1;  // SDK clock; -1 none planned
};

class SimulatedAdmobBannerView final : public AdmobBannerView {
 public:
  using Owner = std::shared_ptr<std::atomic<SimulatedAdmob*>>;

  SimulatedAdmobBannerView(Owner owner, std::shared_ptr<SimulatedAdmobBannerState> state)
      : owner_(std::move(owner)), state_(std::move(state)) {}

  void LoadAd(const AdmobAdRequest& request) override;
  void Show() override;
  void Hide() override;
  void Destroy() override;
  void SetPosition(AdmobAdPosition position) override;
  AdmobAdPosition GetPosition() const override;
  AdmobAdSize GetAdSize() const override;
  float GetHeightInPixels() const override;
  float GetWidthInPixels() const override;
  bool IsHidden() const override;
  std::optional<AdmobResponseInfo> GetResponseInfo() const override;
  const std::string& GetAdUnitID() const override { return state_->adUnitId; }

  // Set by the SDK right after making the view: its events are raised through this.
  std::weak_ptr<AdmobBannerView> self;

 private:
  Owner owner_;
  std::shared_ptr<SimulatedAdmobBannerState> state_;
};

}  // namespace tw
