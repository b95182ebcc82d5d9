#pragma once
// The ad layer as "Menu" holds it, reduced to what the ad tests need: the dispatcher and timed
// helpers, the facade (switches given by the test), a configuration downloader that does not run
// (the test sets its flag), both network adapters on the simulated SDKs, the data holder and the
// ad analytics with GameAnalytics and ByteBrew behind it. The ads come over real HTTP from the
// development ad server on 127.0.0.1; the simulations start fast (latencies of a few frames) and
// full-screen ads stay up until closed, unless a test says otherwise.

#include <string>
#include <vector>

#include "ads/AdmobAdsController.h"
#include "ads/ApplovinAdsController.h"
#include "ads/ShowAdsController.h"
#include "ads/ShowAdsFlag_ServerDownload.h"
#include "game/flow/Data_Container.h"
#include "platform/sdk/AdSdks.h"
#include "platform/sdk/ConsentInformation.h"
#include "platform/sdk/admob/SimulatedAdmob.h"
#include "platform/sdk/analytics/AnalyticsRecord.h"
#include "platform/sdk/max/SimulatedMax.h"
#include "tests/platform/sdk/AdSdkTestEngine.h"
#include "tests/support/SceneJson.h"

namespace tw::test {

class AdNetworkScene : public AdSdkTestEngine {
 public:
  // Every switch on, dual banners; a test overrides what it needs.
  static Json AllAdsOn() {
    return Json{{"showInterstitialAdsFlag", true},
                {"showAppOpenAdsFlag", true},
                {"showRewardedAdsFlag", true},
                {"showBannerAdsFlag", true},
                {"canvasBlackBarPrefab", "BannerBlackBarCanvas"},
                {"canvasBlackAppOpenPrefab", "BlackAppOpenCanvas"},
                {"adNotAvailableCanvasPrefab", "AdNotAvailablePanel"}};
  }

  AdNetworkScene() {
    ShowAdsController::isFirstAppOpenAdShown = false;
    AdmobAdsController::isAdmobInitialized.reset();
    Data_Container::currentRewardedAdId = 999;
    Settings& s = engine.settings();
    s.Set("consent.status", "not_required");
    s.Set("ads.admob.bannerId", "admob-banner-first");
    s.Set("ads.admob.bannerId2", "admob-banner-second");
    s.Set("ads.admob.interstitialId", "admob-interstitial");
    s.Set("ads.admob.rewardedInterstitialId", "admob-rewarded-interstitial");
    s.Set("ads.admob.appOpenId", "admob-app-open");
    s.Set("ads.max.sdkKey", "test-max-sdk-key-0123456789abcdefghijklmnopqrstuvwxyz-0123456789abcdefghijklmnopq");
    s.Set("ads.max.bannerId", "max-banner-first");
    s.Set("ads.max.bannerId2", "max-banner-second");
    s.Set("ads.max.interstitialId", "max-interstitial");
    s.Set("ads.max.rewardedId", "max-rewarded");
    s.Set("ads.max.appOpenId", "max-app-open");
    Configure([](SimulatedAdmob::Config& c, SimulatedMax::Config& m) {
      c.initLatency = m.initLatency = 0.05;
      c.loadLatency = m.loadLatency = 0.0;
      c.displaySeconds = m.displaySeconds = 0.0;
      c.rewardSeconds = m.rewardSeconds = 0.5;
    });
  }

  // Loads the scene; its adapters start (consent, then the SDKs) in the first frame.
  void Load(Json facadeFields = AllAdsOn(), bool withDataHolder = true) {
    Json components =
        Json::array({Comp("TarnisMainThreadDispatcher"), Comp("CoroutineExtensions"),
                     Comp("TarnisDebugExtensions", {{"onlyDebugInEditorMode", false}}),
                     Comp("ShowAdsController", std::move(facadeFields)),
                     Json{{"type", "ShowAdsFlag_ServerDownload"}, {"enabled", false}}, Comp("AdmobAdsController"),
                     Comp("ApplovinAdsController"), Comp("AdsAnalyticsController"), Comp("GameAnalyticsController"),
                     Comp("ByteBrewManager")});
    if (withDataHolder) components.push_back(Comp("Data_Container"));
    engine.scenes().LoadSceneFromJson("Menu", SceneOf(Json::array({Obj("Services", components)})));
    f = ShowAdsController::Instance();
    admob = AdmobAdsController::Instance();
    max = ApplovinAdsController::Instance();
  }

  // Changes both simulations' settings.
  template <class F>
  void Configure(F change) {
    SimulatedAdmob::Config c = Admob().config();
    SimulatedMax::Config m = Max().config();
    change(c, m);
    Admob().SetConfig(c);
    Max().SetConfig(m);
  }
  // The server's answers to one network's format ("max", "interstitial").
  void Serve(const std::string& network, const std::string& format, AdServerSettings settings) {
    Server().SetFormatSettings(network + "/" + format, settings);
  }
  static AdServerSettings Failing(int status = 503) {
    AdServerSettings s;
    s.failureStatus = status;
    return s;
  }

  // Runs until both SDKs are up; then the configuration arrives and opens the gate.
  bool StartNetworks() {
    return RunUntil([&] { return AdmobAdsController::isAdmobInitialized == true && max->IsInitialized(); });
  }
  void OpenGate() {
    ShowAdsFlag_ServerDownload::Instance()->dataDownloadedFromServerFlag = true;
    f->InitialAdsCallForAllNetworks();
  }

  SimulatedAdmob& Admob() { return *AdSdks::Of(engine).simulatedAdmob(); }
  SimulatedMax& Max() { return *AdSdks::Of(engine).simulatedMax(); }
  ConsentInformation& Consent() { return ConsentInformation::Of(engine); }
  // The format of the full-screen ad one SDK shows ("" none).
  std::string Showing(SimulatedAdSdk& sdk) const {
    auto shown = sdk.shownAd();
    return shown ? shown->format : "";
  }

  void RunFrames(int frames) {
    for (int i = 0; i < frames; ++i) Frame();
  }

  // Analytics events one service received since the mark.
  void Mark() { mark = AnalyticsRecord::Of(engine).lastSeq(); }
  std::vector<AnalyticsEvent> Events(const std::string& service = "ByteBrew") {
    return AnalyticsRecord::Of(engine).Query(service, mark);
  }
  std::vector<std::string> Names(const std::string& service = "ByteBrew") {
    std::vector<std::string> names;
    for (const AnalyticsEvent& e : Events(service)) names.push_back(e.name);
    return names;
  }
  int Count(const std::string& name, const std::string& service = "ByteBrew") {
    int n = 0;
    for (const std::string& got : Names(service)) n += got == name;
    return n;
  }
  int32_t Coins() { return engine.prefs().GetInt("Coins", 0); }
  float GameTime() const { return static_cast<float>(engine.time().time); }

  ShowAdsController* f = nullptr;
  AdmobAdsController* admob = nullptr;
  ApplovinAdsController* max = nullptr;
  int64_t mark = 0;
};

}  // namespace tw::test
