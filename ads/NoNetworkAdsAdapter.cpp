/*
 * Answers the ad interfaces with fixed values, its only state being the started flag and the
 * app-state listener.
 */
#include "ads/NoNetworkAdsAdapter.h"

#include "ads/ShowAdsController.h"

namespace tw {

TW_REGISTER_COMPONENT(NoNetworkAdsAdapter);

void NoNetworkAdsAdapter::Reflect(TypeBuilder<NoNetworkAdsAdapter>& t) { (void)t; }

void NoNetworkAdsAdapter::Start() {
  // Set before the facade is called, so that a query made during that call already finds both
  // networks initialised.
  started_ = true;
  if (ShowAdsController* facade = ShowAdsController::Instance()) facade->InitialAdsCallForAllNetworks();
}

void NoNetworkAdsAdapter::OnApplicationPause(bool paused) {
  if (listener_) listener_(paused ? AppState::Background : AppState::Foreground);
}

std::optional<bool> NoNetworkAdsAdapter::IsAdmobInitialized() const {
  if (!started_) return std::nullopt;
  return true;
}

std::optional<float> NoNetworkAdsAdapter::BannerViewHeightPixels(int index) const {
  (void)index;
  return std::nullopt;
}

}  // namespace tw
