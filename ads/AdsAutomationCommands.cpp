// Automation commands of the ad layer: `network` (reachability), `ads.state` (the facade and both
// network adapters) and `ads.networks` (how the development ad server and the simulated SDKs
// answer, per network and format).

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "ads/AdmobAdsController.h"
#include "ads/ApplovinAdsController.h"
#include "ads/ShowAdsController.h"
#include "ads/ShowAdsFlag_ServerDownload.h"
#include "platform/automation/AutomationServer.h"
#include "platform/net/WebService.h"
#include "platform/sdk/AdSdks.h"
#include "platform/sdk/admob/SimulatedAdmob.h"
#include "platform/sdk/max/SimulatedMax.h"
#include "platform/sdk/notifications/WallClock.h"

namespace tw {
namespace {

// The override is reported as true or false while one is forced and as "auto" when there is none,
// so a client can tell a forced answer from a measured one.
Json NetworkState(WebService& web) {
  const std::optional<bool> forced = web.reachability().Override();
  return Json{{"reachable", web.IsReachable()}, {"override", forced ? Json(*forced) : Json("auto")}};
}

// {reachable: true | false | "auto"} forces or releases the answer; without it, reads the state.
Json NetworkCommand(Engine& engine, const Json& request) {
  WebService& web = engine.GetService<WebService>();
  if (request.contains("reachable")) {
    // Only a JSON boolean forces an answer. The string "auto" or null releases it, and anything
    // else, such as 1 or "true", is refused with the override left as it was.
    const Json& value = request.at("reachable");
    if (value.is_boolean()) web.reachability().SetOverride(value.get<bool>());
    else if ((value.is_string() && value.get<std::string>() == "auto") || value.is_null())
      web.reachability().SetOverride(std::nullopt);
    else throw AutomationError("reachable must be true, false or \"auto\"");
  }
  // Read after the change, so the reply already shows the new override and the answer that results
  // from it.
  return NetworkState(web);
}

// The AdMob adapter's flags and counters; null when it is missing or stands aside.
Json AdmobState(Engine& engine) {
  // Read straight from the adapter's public fields, because reading the state must not change it:
  // the adapter's availability checks start a load when they answer false.
  const AdmobAdsController* a = AdmobAdsController::Instance();
  if (!a || a->standsAside()) return nullptr;
  // The null test comes first, so an empty slot answers false without being asked. An ad that is
  // held but can no longer be shown also counts as not loaded.
  const auto held = [](const auto& ad) { return ad != nullptr && ad->CanShowAd(); };
  Json expiresIn = nullptr;
  // Seconds left until the held app-open ad expires, or null when none is held. An expiry 90 s
  // ahead gives 90; one that passed 30 s ago gives -30, so a stale ad still in its slot shows up
  // as a negative number while appOpenLoaded is false.
  if (a->_appOpenAd) {
    expiresIn = std::chrono::duration<double>(a->_expireTime - WallClock::Of(engine).Now()).count();
  }
  const AdmobAdsController::Counters& c = a->counters();
  // isAdmobInitialized has three answers: null before the start, false while initialising and true
  // once ready.
  return Json{
      {"isAdmobInitialized",
       AdmobAdsController::isAdmobInitialized ? Json(*AdmobAdsController::isAdmobInitialized) : Json(nullptr)},
      {"interstitialLoaded", held(a->interstitialAd)},
      {"rewardedInterstitialLoaded", held(a->rewardedInterstitialAd)},
      {"appOpenLoaded", a->AppOpenAdUsable()},
      {"appOpenExpiresInSeconds", expiresIn},
      {"bannerViews", (a->bannerView ? 1 : 0) + (a->bannerView_2 ? 1 : 0)},
      {"screenPercentage", a->screenPercentage},
      {"counters",
       {{"interstitialLoads", c.interstitialLoads},
        {"rewardedInterstitialLoads", c.rewardedInterstitialLoads},
        {"appOpenLoads", c.appOpenLoads},
        {"bannerRequests", c.bannerRequests},
        {"loadFailures", c.loadFailures},
        {"shows", c.shows},
        {"rewards", c.rewards}}},
  };
}

// The MAX adapter's flags and counters; null when it is missing or stands aside.
Json MaxState(Engine& engine) {
  // As with AdMob, an adapter that stands aside reads the same as a missing one, so a client needs
  // only one null test.
  const ApplovinAdsController* m = ApplovinAdsController::Instance();
  if (!m || m->standsAside()) return nullptr;
  // Readiness is asked of the SDK itself and not through the adapter's IsInterstitialAdAvailable
  // or IsRewardedAdAvailable, which would begin a load whenever the answer is no.
  const MaxSdk& sdk = AdSdks::Of(engine).max();
  const ApplovinAdsController::Counters& c = m->counters();
  return Json{
      {"initialized", m->IsInitialized()},
      {"isInterstitialInProgress", m->isInterstitialInProgress},
      {"isRewardedInProgress", m->isRewardedInProgress},
      {"isLocallyInitializedFlag", m->isLocallyInitializedFlag},
      {"interstitialRetryAttempt", m->interstitialRetryAttempt},
      {"interstitialInitializedLocally", m->interstitialInitializedLocally},
      {"rewardedRetryAttempt", m->rewardedRetryAttempt},
      {"rewardedInitializedLocally", m->rewardedInitializedLocally},
      {"isBannerHiddenByGame", m->isBannerHiddenByGame},
      {"interstitialReady", sdk.IsInterstitialReady(m->InterstitialAdUnitId)},
      {"rewardedReady", sdk.IsRewardedAdReady(m->RewardedAdUnitId)},
      {"appOpenReady", sdk.IsAppOpenAdReady(m->AppOpenAdUnitId)},
      {"counters",
       {{"interstitialLoads", c.interstitialLoads},
        {"rewardedLoads", c.rewardedLoads},
        {"appOpenLoads", c.appOpenLoads},
        {"bannerLoads", c.bannerLoads},
        {"loadFailures", c.loadFailures},
        {"shows", c.shows},
        {"rewards", c.rewards}}},
  };
}

// The facade is required, and its absence is an error. The configuration download and the two
// adapters are optional, so a scene with only some of them can still be read.
Json AdsStateCommand(Engine& engine, const Json& request) {
  (void)request;
  ShowAdsController* f = ShowAdsController::Instance();
  if (!f) throw AutomationError("no ShowAdsController in the loaded scenes");
  const ShowAdsFlag_ServerDownload* download = ShowAdsFlag_ServerDownload::Instance();
  // The flags are copied as they stand now, delays and last-shown times included, so a client can
  // work out for itself why an ad was held back. bannerCountType goes out as the enum's integer
  // value.
  Json state{
      {"showInterstitialAdsFlag", f->showInterstitialAdsFlag},
      {"showAppOpenAdsFlag", f->showAppOpenAdsFlag},
      {"showRewardedAdsFlag", f->showRewardedAdsFlag},
      {"showBannerAdsFlag", f->showBannerAdsFlag},
      {"showCustomNativeAdsFlag", f->showCustomNativeAdsFlag},
      {"doShowMediatedBanner", f->doShowMediatedBanner},
      {"doShowMediatedAppOpen", f->doShowMediatedAppOpen},
      {"doShowAppOpenAfterAd", f->doShowAppOpenAfterAd},
      {"doShowInGameAds", f->doShowInGameAds},
      {"inGameAdsDelayTime", f->inGameAdsDelayTime},
      {"isAdmobLimited", f->isAdmobLimited},
      {"doShowAdsOnVehiclePickup", f->doShowAdsOnVehiclePickup},
      {"interstitialAdDelayTime", f->interstitialAdDelayTime},
      {"rewardedAdDelayTime", f->rewardedAdDelayTime},
      {"lastTimeInterstitialAdCalled", f->lastTimeInterstitialAdCalled},
      {"lastTimeRewardedInterstitialAdCalled", f->lastTimeRewardedInterstitialAdCalled},
      {"lastTimeAppOpenAdCalled", f->lastTimeAppOpenAdCalled},
      {"bannerCountType", static_cast<int>(f->bannerCountType)},
      {"isCurrentCallIsRewardedCall", f->isCurrentCallIsRewardedCall},
      {"isApplicationPaused", f->isApplicationPaused},
      {"bannerLoadCount", f->bannerLoadCount},
      {"isFirstAppOpenAdShown", ShowAdsController::isFirstAppOpenAdShown},
      {"gatePassed", f->isInitialAdsCallForAllNetworksAlreadyCalled},
      {"internet", ShowAdsController::IsInternetAvailable()},
      {"notAvailablePanelShown",
       f->adNotAvailableCanvasInstance && f->adNotAvailableCanvasInstance->activeInHierarchy()},
  };
  // Without a download component the "configuration" key is left out altogether; it is not set to
  // null as the adapters below are.
  if (download) {
    state["configuration"] = Json{{"dataDownloadedFromServerFlag", download->dataDownloadedFromServerFlag},
                                  {"attemptCounter", download->attemptCounter},
                                  {"updateCounter", download->updateCounter}};
  }
  // Both adapter keys are present in every reply, with null for an adapter that does not serve.
  state["admob"] = AdmobState(engine);
  state["max"] = MaxState(engine);
  return state;
}

// ---------------------------------------------------------------------------------------------
// ads.networks

// The formats each network asks the ad server for.
const std::vector<std::string>& FormatsOf(const std::string& network) {
  // Function-local statics, so the reference returned stays valid after the call. Any name other
  // than "admob" gets the MAX list, which is why AdsNetworksCommand checks the network name before
  // it asks here.
  static const std::vector<std::string> kAdmob{"banner", "interstitial", "rewarded", "rewarded_interstitial",
                                               "app_open"};
  static const std::vector<std::string> kMax{"banner", "interstitial", "rewarded", "app_open"};
  return network == "admob" ? kAdmob : kMax;
}

// The settings do not say where they came from, so the caller passes `own`: whether the server
// holds settings under this very network and format.
Json ServerSettingsJson(const AdServerSettings& s, bool own) {
  return Json{{"fillRate", s.fillRate},           {"failureStatus", s.failureStatus}, {"latencyMs", s.latencyMs},
              {"revenueMicros", s.revenueMicros}, {"currency", s.currency},           {"own", own}};
}

// A number argument within [lo, hi], or `current` when absent.
double NumberIn(const Json& request, const char* name, double current, double lo, double hi) {
  // The current value goes through the same range test when the argument is absent. The finite
  // test is needed because NaN compares false with both bounds and would slip through. For
  // fillRate in 0 ... 1, the value 1.5 is refused and 1 is accepted.
  const double value = AutomationServer::ArgOr<double>(request, name, current);
  if (!std::isfinite(value) || value < lo || value > hi)
    throw AutomationError(std::string("\"") + name + "\" must lie in " + std::to_string(lo) + " ... " +
                          std::to_string(hi));
  return value;
}

// The simulated SDK's settings that shape a network's answers, as read and set here.
template <class Config>
Json SdkJson(const Config& c) {
  // One template serves both simulated SDKs because their Config types share these six field
  // names. A setting added here needs the same name in both, and a line in SetSdk to be settable.
  return Json{{"initLatency", c.initLatency},         {"loadLatency", c.loadLatency},
              {"displaySeconds", c.displaySeconds},   {"rewardSeconds", c.rewardSeconds},
              {"appOpenLifetime", c.appOpenLifetime}, {"bannerRefreshSeconds", c.bannerRefreshSeconds}};
}

// Works on the caller's copy of the configuration. If a later argument is out of range, the
// exception leaves before SetConfig, and the simulation keeps all its old values.
template <class Config>
void SetSdk(Config& c, const Json& request) {
  // One day is 86400 s. An app-open ad's lifetime may be up to seven of them, 604800 s, which
  // leaves room for values well beyond the adapter's own 4 hours.
  constexpr double kDay = 24 * 3600.0;
  c.initLatency = NumberIn(request, "initLatency", c.initLatency, 0, 600);
  c.loadLatency = NumberIn(request, "loadLatency", c.loadLatency, 0, 600);
  c.displaySeconds = NumberIn(request, "displaySeconds", c.displaySeconds, 0, kDay);
  c.rewardSeconds = NumberIn(request, "rewardSeconds", c.rewardSeconds, 0, kDay);
  c.appOpenLifetime = NumberIn(request, "appOpenLifetime", c.appOpenLifetime, 0, 7 * kDay);
  c.bannerRefreshSeconds = NumberIn(request, "bannerRefreshSeconds", c.bannerRefreshSeconds, 0, kDay);
}

// Reading tolerates what is absent: no ad server gives "server" false and null formats, and no
// simulated SDK gives a null "sdk". The setting branches of AdsNetworksCommand raise an error in
// the same cases.
Json NetworksState(Engine& engine) {
  AdServer* server = engine.GetService<WebService>().adServer();
  AdSdks* sdks = engine.FindService<AdSdks>();
  Json result{{"server", server != nullptr}};
  // The list holds C strings. Making each a std::string lets it be compared by content and joined
  // into the network/format key below.
  for (const std::string network : {"admob", "max"}) {
    Json formats = Json::object();
    if (server) {
      for (const std::string& format : FormatsOf(network)) {
        formats[format] =
            ServerSettingsJson(server->SettingsFor(format, network), server->HasFormatSettings(network + "/" + format));
      }
    }
    Json sdk = nullptr;
    // The SDK is read only through the simulation, since a real one has no such configuration to
    // report.
    if (sdks && network == "admob" && sdks->simulatedAdmob()) sdk = SdkJson(sdks->simulatedAdmob()->config());
    if (sdks && network == "max" && sdks->simulatedMax()) sdk = SdkJson(sdks->simulatedMax()->config());
    result[network] = Json{{"sdk", sdk}, {"formats", server ? formats : Json(nullptr)}};
  }
  return result;
}

// {network, format, fillRate, failureStatus, latencyMs, revenueMicros, currency, clear} sets how
// the ad server answers that network's format; {network, initLatency, loadLatency, ...} sets the
// network's simulated SDK; without `network`, reads both.
Json AdsNetworksCommand(Engine& engine, const Json& request) {
  // Without a network the command only reads, so any other arguments in such a request have no
  // effect.
  if (!request.contains("network")) return NetworksState(engine);
  const std::string network = AutomationServer::Arg<std::string>(request, "network");
  if (network != "admob" && network != "max") throw AutomationError("network must be \"admob\" or \"max\"");
  // The presence of `format` picks the target: with it the ad server's answers for that format are
  // set, without it the network's simulated SDK. One request never changes both.
  if (request.contains("format")) {
    const std::string format = AutomationServer::Arg<std::string>(request, "format");
    const std::vector<std::string>& formats = FormatsOf(network);
    // The same format can be valid for one network and refused for the other:
    // "rewarded_interstitial" is accepted for admob and rejected for max.
    if (std::find(formats.begin(), formats.end(), format) == formats.end())
      throw AutomationError("format \"" + format + "\" is not one " + network + " asks for");
    AdServer* server = engine.GetService<WebService>().adServer();
    if (!server) throw AutomationError("no development ad server (the setting server.selfHost is off)");
    // Must be built the same way as the key in NetworksState, or the `own` flag there would not
    // find what is stored here.
    const std::string key = network + "/" + format;
    // `clear` wins over everything else: the remaining arguments of the request are not read.
    if (AutomationServer::ArgOr<bool>(request, "clear", false)) {
      server->ClearFormatSettings(key);
    } else {
      // Starts from the settings in force, so arguments left out keep their present value, and the
      // whole set is then stored as this format's own.
      AdServerSettings s = server->SettingsFor(format, network);
      s.fillRate = NumberIn(request, "fillRate", s.fillRate, 0, 1);
      // The range alone lets through codes that are no failure, so the second test narrows it: 0,
      // 204, 404 and 599 pass, 200 and 302 are refused. A fraction is cut off first, so 404.9
      // becomes 404.
      const int status = static_cast<int>(NumberIn(request, "failureStatus", s.failureStatus, 0, 599));
      if (status != 0 && status != 204 && status < 400)
        throw AutomationError("failureStatus must be 0 (none), 204 (no fill) or 400 ... 599");
      s.failureStatus = status;
      s.latencyMs = static_cast<int>(NumberIn(request, "latencyMs", s.latencyMs, 0, 30000));
      // The amount travels as a double, which holds every whole number up to the 1e12 limit
      // exactly, so the casts there and back lose nothing.
      s.revenueMicros =
          static_cast<int64_t>(NumberIn(request, "revenueMicros", static_cast<double>(s.revenueMicros), -1, 1e12));
      s.currency = AutomationServer::ArgOr<std::string>(request, "currency", s.currency);
      // Reached only when every argument has passed its check, so a refused request stores
      // nothing.
      server->SetFormatSettings(key, s);
    }
  } else {
    AdSdks& sdks = AdSdks::Of(engine);
    if (network == "admob") {
      SimulatedAdmob* sim = sdks.simulatedAdmob();
      if (!sim) throw AutomationError("the AdMob SDK is not the simulated one");
      // A copy, changed apart from the simulation and handed back whole by SetConfig once all its
      // values have been accepted.
      SimulatedAdmob::Config c = sim->config();
      SetSdk(c, request);
      sim->SetConfig(c);
    } else {
      SimulatedMax* sim = sdks.simulatedMax();
      if (!sim) throw AutomationError("the MAX SDK is not the simulated one");
      SimulatedMax::Config c = sim->config();
      SetSdk(c, request);
      sim->SetConfig(c);
    }
  }
  // The state is built afresh, so the reply shows what is now in force. Only the network named in
  // the request is returned, with its "sdk" and "formats".
  return NetworksState(engine)[network];
}

}  // namespace

// The handlers live in the unnamed namespace, so they have to be registered in this same source
// file.
TW_AUTOMATION_COMMAND("network", NetworkCommand);
TW_AUTOMATION_COMMAND("ads.state", AdsStateCommand);
TW_AUTOMATION_COMMAND("ads.networks", AdsNetworksCommand);

}  // namespace tw
