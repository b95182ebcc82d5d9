/*
 * Forwards a banner view's calls to the SDK that made it and answers queries from the state both
 * share. Each call first reads the owner pointer, which is null once the SDK is gone; loading and
 * showing then do nothing, while queries fall back to the state left behind or to zero pixels.
 */
#include "platform/sdk/admob/SimulatedAdmobBannerView.h"

#include "platform/sdk/admob/SimulatedAdmobFullScreenAd.h"

namespace tw {

// Reads and writes go through the SDK's lock while it lives; afterwards only this thread is left.

void SimulatedAdmobBannerView::LoadAd(const AdmobAdRequest&) {
  if (SimulatedAdmob* sdk = owner_->load()) sdk->LoadBanner(state_, self);
}

void SimulatedAdmobBannerView::Show() {
  if (SimulatedAdmob* sdk = owner_->load()) sdk->ShowBanner(state_, self, true);
}

void SimulatedAdmobBannerView::Hide() {
  if (SimulatedAdmob* sdk = owner_->load()) sdk->ShowBanner(state_, self, false);
}

void SimulatedAdmobBannerView::Destroy() {
  if (SimulatedAdmob* sdk = owner_->load()) {
    sdk->DestroyBanner(state_);
  } else {
    state_->destroyed = true;
  }
}

void SimulatedAdmobBannerView::SetPosition(AdmobAdPosition position) {
  SimulatedAdmob* sdk = owner_->load();
  if (!sdk) return;
  std::lock_guard lock(sdk->mutex_);
  state_->position = position;
}

AdmobAdPosition SimulatedAdmobBannerView::GetPosition() const {
  SimulatedAdmob* sdk = owner_->load();
  if (!sdk) return state_->position;
  std::lock_guard lock(sdk->mutex_);
  return state_->position;
}

AdmobAdSize SimulatedAdmobBannerView::GetAdSize() const {
  SimulatedAdmob* sdk = owner_->load();
  if (!sdk) return state_->size;
  std::lock_guard lock(sdk->mutex_);
  // Works on a copy, so the stored size stays as requested. Width is replaced first, so the height
  // is computed from the resolved width. Both helpers run under this lock and must not take it
  // again, as std::mutex is not recursive.
  AdmobAdSize size = state_->size;
  size.width = sdk->BannerWidthDp(size);
  size.height = sdk->BannerHeightDp(size);
  return size;
}

float SimulatedAdmobBannerView::GetHeightInPixels() const {
  SimulatedAdmob* sdk = owner_->load();
  return sdk ? sdk->BannerPixels(*state_, true) : 0.0f;
}

float SimulatedAdmobBannerView::GetWidthInPixels() const {
  SimulatedAdmob* sdk = owner_->load();
  return sdk ? sdk->BannerPixels(*state_, false) : 0.0f;
}

bool SimulatedAdmobBannerView::IsHidden() const {
  SimulatedAdmob* sdk = owner_->load();
  if (!sdk) return !state_->visible;
  std::lock_guard lock(sdk->mutex_);
  // Reflects only the show/hide flag: a view that has not loaded yet still reports false.
  return !state_->visible;
}

std::optional<AdmobResponseInfo> SimulatedAdmobBannerView::GetResponseInfo() const {
  SimulatedAdmob* sdk = owner_->load();
  // Owns no mutex until assigned; declared out here so the lock lasts until the result is built.
  std::unique_lock<std::mutex> lock;
  if (sdk) lock = std::unique_lock(sdk->mutex_);
  if (!state_->loaded) return std::nullopt;
  return ResponseInfoOf(state_->creative);
}

}  // namespace tw
