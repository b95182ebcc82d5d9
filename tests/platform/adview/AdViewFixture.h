#pragma once
// An engine with the simulated AdMob and MAX SDKs fetching from the development ad server on
// 127.0.0.1, set up so that full-screen ads wait for a close, with helpers to get ads on screen
// and to tap the screen as a finger would (pointer down and up through the UI).

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/adview/AdView.h"
#include "platform/sdk/AdSdks.h"
#include "platform/sdk/admob/SimulatedAdmob.h"
#include "platform/sdk/max/SimulatedMax.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "tests/platform/sdk/AdSdkTestEngine.h"

namespace tw::test {

constexpr const char* kAdmobInterstitial = "ca-app-pub-0000000000000000/1111111111";
constexpr const char* kAdmobRewardedInterstitial = "ca-app-pub-0000000000000000/2222222222";
constexpr const char* kAdmobBanner = "ca-app-pub-0000000000000000/3333333333";
constexpr const char* kMaxKey = "tidewater-test-max-key-0123456789abcdefghijklmnopqrstuvwxyz-0123456789abcdefghijkl";
constexpr const char* kMaxInterstitial = "max-interstitial-0123456789";
constexpr const char* kMaxRewarded = "max-rewarded-0123456789";
constexpr const char* kMaxBanner1 = "max-banner-one-0123456789";
constexpr const char* kMaxBanner2 = "max-banner-two-0123456789";

// Seconds from a show to its close button in these tests.
constexpr double kCloseAfter = 1.5;
// Seconds a rewarded ad is on screen before it pays.
constexpr double kRewardAfter = 2.0;

class AdViewFixture : public AdSdkTestEngine {
 public:
  AdViewFixture() {
    engine.settings().Set("adview.closeButtonSeconds", kCloseAfter);
    SimulatedAdmob::Config a = Admob().config();
    a.initLatency = a.loadLatency = 0.05;
    a.displaySeconds = 0;  // up until closed
    a.rewardSeconds = kRewardAfter;
    Admob().SetConfig(a);
    SimulatedMax::Config m = Max().config();
    m.initLatency = m.loadLatency = 0.05;
    m.displaySeconds = 0;
    m.rewardSeconds = kRewardAfter;
    Max().SetConfig(m);
  }

  AdmobSdk& AdmobApi() { return AdSdks::Of(engine).admob(); }
  MaxSdk& MaxApi() { return AdSdks::Of(engine).max(); }
  SimulatedAdmob& Admob() { return *AdSdks::Of(engine).simulatedAdmob(); }
  SimulatedMax& Max() { return *AdSdks::Of(engine).simulatedMax(); }
  AdView& View() { return AdView::Of(engine); }

  void InitAdmob() {
    AdmobApi().SetRaiseAdEventsOnMainThread(true);
    bool done = false;
    AdmobApi().Initialize([&](const AdmobInitializationStatus*) { done = true; });
    ASSERT_TRUE(RunUntil([&] { return done; }));
  }
  void InitMax() {
    MaxApi().SetSdkKey(kMaxKey);
    MaxApi().InitializeSdk();
    ASSERT_TRUE(RunUntil([&] { return MaxApi().IsInitialized(); }));
  }

  // Loads one AdMob full-screen ad through `load(unit, request, callback)`.
  template <class Ad, class Load>
  std::shared_ptr<Ad> LoadAdmob(const char* unit, Load load) {
    auto loaded = std::make_shared<std::shared_ptr<Ad>>();
    auto done = std::make_shared<bool>(false);
    load(unit, AdmobAdRequest{}, [loaded, done](std::shared_ptr<Ad> ad, const AdmobAdError*) {
      *loaded = std::move(ad);
      *done = true;
    });
    EXPECT_TRUE(RunUntil([&] { return *done; }));
    return *loaded;
  }
  std::shared_ptr<AdmobInterstitialAd> LoadAdmobInterstitial() {
    return LoadAdmob<AdmobInterstitialAd>(kAdmobInterstitial,
                                          [&](auto&&... a) { AdmobApi().LoadInterstitialAd(a...); });
  }

  // Runs frames until an overlay is drawn for an ad; the top one, or nullptr.
  const FullScreenAdOverlay* WaitForOverlay() {
    RunUntil([&] { return View().topFullScreenAd() != nullptr; });
    return View().topFullScreenAd();
  }

  // A finger's tap at `point` (screen pixels).
  void Tap(Vector2 point) {
    EventSystem& ui = EventSystem::Of(engine);
    ui.PointerDown(point);
    ui.PointerUp(point);
  }
  void Tap(const Rect& rect) { Tap(rect.center()); }
  static Rect RectOf(const GameObject* object) {
    const auto* rect = object ? object->GetComponent<RectTransform>() : nullptr;
    return rect ? rect->ScreenRect() : Rect{};
  }
};

}  // namespace tw::test
