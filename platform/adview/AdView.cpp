#include "platform/adview/AdView.h"

#include <algorithm>
#include <cstdio>
#include <type_traits>

#include "platform/log/Log.h"
#include "platform/sdk/AdSdks.h"
#include "platform/sdk/ConsentInformation.h"
#include "platform/sdk/SdkScreens.h"
#include "platform/sdk/admob/SimulatedAdmob.h"
#include "platform/sdk/max/SimulatedMax.h"
#include "platform/ui/ScreenMetrics.h"

namespace tw {

namespace {

constexpr int kFullScreenOrder = 31000;  // above the banners, below the consent form
constexpr int kFullScreenOrders = 500;   // room to stack ads on top of each other

// Starts the ad view on every engine that makes an ad or consent SDK. Only the service is made
// here: the SDK that asked is still being built.
const bool kStarts [[maybe_unused]] = SdkScreens::Register([](Engine& engine) { AdView::Of(engine); });

// The engine's simulated SDK of type T if it has been made, else nullptr; looked up at each use,
// so that a button never reaches an SDK that was replaced meanwhile.
template <class T>
T* Simulated(Engine& engine) {
  AdSdks* sdks = engine.FindService<AdSdks>();
  if (!sdks) return nullptr;
  if constexpr (std::is_same_v<T, SimulatedAdmob>) {
    return sdks->hasAdmob() ? sdks->simulatedAdmob() : nullptr;
  } else {
    return sdks->hasMax() ? sdks->simulatedMax() : nullptr;
  }
}

// What an overlay's buttons do: the SDK that shows the ad closes or clicks it.
template <class T>
FullScreenAdOverlay::SdkActions ActionsOf(Engine& engine) {
  return {[&engine] {
            T* sdk = Simulated<T>(engine);
            return sdk && sdk->CloseShownAd();
          },
          [&engine] {
            T* sdk = Simulated<T>(engine);
            return sdk && sdk->ClickShownAd();
          }};
}

}  // namespace

AdView::AdView(Engine& engine)
    : engine_(engine), banners_(engine), consent_(engine), debugger_(engine), notice_(engine) {
  engine_.AddSystem(this);
}

AdView::~AdView() { engine_.RemoveSystem(this); }

std::vector<const FullScreenAdOverlay*> AdView::fullScreenAds() const {
  std::vector<const FullScreenAdOverlay*> out;
  for (const auto& [name, overlay] : overlays_) out.push_back(overlay.get());
  std::sort(out.begin(), out.end(), [](const FullScreenAdOverlay* a, const FullScreenAdOverlay* b) {
    return a->ad().shownAt < b->ad().shownAt;
  });
  return out;
}

const FullScreenAdOverlay* AdView::topFullScreenAd() const {
  const std::vector<const FullScreenAdOverlay*> ads = fullScreenAds();
  return ads.empty() ? nullptr : ads.back();
}

// ---------------------------------------------------------------------------------------------
// The frame

void AdView::PollInput() {
  const double now = engine_.time().realtimeSinceStartup;
  SimulatedAdmob* admob = Simulated<SimulatedAdmob>(engine_);
  SimulatedMax* max = Simulated<SimulatedMax>(engine_);

  if (admob) {
    MeasureScreen(*admob);
    FollowFullScreen(*admob, SimulatedAdmob::kName, ActionsOf<SimulatedAdmob>(engine_));
  }
  if (max) FollowFullScreen(*max, SimulatedMax::kName, ActionsOf<SimulatedMax>(engine_));

  std::vector<ShownBanner> banners;
  if (admob) banners = admob->banners();
  if (max) {
    std::vector<ShownBanner> more = max->banners();
    banners.insert(banners.end(), more.begin(), more.end());
  }
  banners_.Update(banners, ScreenMetrics::Of(engine_).dpi() / 160.0f, textures_);

  consent_.Update(engine_.FindService<ConsentInformation>());
  debugger_.Update(
      max && max->mediationDebuggerShowing(), [max] { return max->MediationDebugger(); },
      [this] {
        if (SimulatedMax* sdk = Simulated<SimulatedMax>(engine_)) sdk->HideMediationDebugger();
      },
      now);
  notice_.Update(now);
  UpdateCover();
}

void AdView::EndFrame() { textures_.EndFrame(); }

void AdView::MeasureScreen(SimulatedAdmob& admob) {
  const ScreenMetrics& screen = ScreenMetrics::Of(engine_);
  if (measured_ == &admob && screen.width() == measuredWidth_ && screen.dpi() == measuredDpi_) return;
  // A new SDK is told of the screen unless it was given one already (a test's); after that it
  // hears of every change of the screen.
  if (measured_ == &admob || !admob.screenSet()) admob.SetScreen(screen.width(), screen.dpi());
  measured_ = &admob;
  measuredWidth_ = screen.width();
  measuredDpi_ = screen.dpi();
}

void AdView::FollowFullScreen(SimulatedAdSdk& sdk, const std::string& name, FullScreenAdOverlay::SdkActions actions) {
  const double now = sdk.Now();
  const std::optional<ShownFullScreenAd> shown = sdk.shownAd();
  auto it = overlays_.find(name);
  if (it != overlays_.end() && (!shown || shown->showId != it->second->ad().showId)) {
    // The ad we drew has left the screen: how it left decides what the player is told.
    const uint64_t showId = it->second->ad().showId;
    ShownFullScreenAd gone = it->second->ad();
    if (std::optional<ShownFullScreenAd> last = sdk.lastClosedAd(); last && last->showId == showId) gone = *last;
    if (gone.closedAt < 0) gone.closedAt = now;
    overlays_.erase(it);
    it = overlays_.end();
    if (gone.ClosedEarly()) notice_.Show(kClosedEarlyNotice, engine_.time().realtimeSinceStartup);
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.1f", gone.closedAt - gone.shownAt);
    Log::Info("Ad view: " + name + " " + gone.format + " left the screen after " + seconds + " s" +
              (gone.ClosedEarly() ? ", closed early" : ""));
    adClosed.Invoke(gone);
  }
  if (!shown) return;
  if (it == overlays_.end()) {
    const double closeAfter =
        std::max(0.0, engine_.settings().GetNumber("adview.closeButtonSeconds", kDefaultCloseButtonSeconds));
    const int order = kFullScreenOrder + (nextOrder_++ % kFullScreenOrders);
    overlays_[name] = std::make_unique<FullScreenAdOverlay>(engine_, *shown, textures_.Get(shown->creative.picture),
                                                            std::move(actions), order, closeAfter);
    return;
  }
  textures_.Get(shown->creative.picture);  // still in use
  it->second->Update(*shown, now);
}

void AdView::UpdateCover() {
  Engine::Cover cover = Engine::Cover::None;
  if (consent_.shown()) cover = Engine::Cover::Dialog;
  if (!overlays_.empty() || debugger_.shown()) cover = Engine::Cover::Activity;
  if (cover == cover_) return;
  cover_ = cover;
  engine_.SetCover(cover);
}

}  // namespace tw
