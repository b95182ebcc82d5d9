#include "ads/ShowAdsFlag_ServerDownload.h"

#include <algorithm>
#include <cctype>
#include <future>
#include <limits>
#include <memory>

#include "ads/ShowAdsController.h"
#include "platform/json/JsonRecord.h"
#include "platform/log/Log.h"
#include "platform/net/WebService.h"
#include "platform/sdk/notifications/WallClock.h"
#include "util/TarnisDebugExtensions.h"
#include "util/TarnisMainThreadDispatcher.h"

namespace tw {

TW_REGISTER_COMPONENT(ShowAdsFlag_ServerDownload);

void ShowAdsFlag_ServerDownload::Reflect(TypeBuilder<ShowAdsFlag_ServerDownload>& t) {
  Singleton::Reflect(t);
  t.Field("serverUrlForLinks", &ShowAdsFlag_ServerDownload::serverUrlForLinks)
      .Field("dataDownloadedFromServerFlag", &ShowAdsFlag_ServerDownload::dataDownloadedFromServerFlag)
      .Field("isStartCalled", &ShowAdsFlag_ServerDownload::isStartCalled)
      .Field("updateCounter", &ShowAdsFlag_ServerDownload::updateCounter)
      .Field("attemptCounter", &ShowAdsFlag_ServerDownload::attemptCounter);
}

bool ShowAdsFlag_ServerDownload::IsInternetAvailable() { return ShowAdsController::IsInternetAvailable(); }

std::string ShowAdsFlag_ServerDownload::UtcSecondsText(std::chrono::system_clock::time_point moment) {
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(moment.time_since_epoch()).count();
  return std::to_string(std::max<long long>(0, seconds));
}

std::string ShowAdsFlag_ServerDownload::getUTCTime() { return UtcSecondsText(WallClock::Of(Engine::Current()).Now()); }

std::optional<int32_t> ShowAdsFlag_ServerDownload::ParseDelay(const std::string& text) {
  size_t i = 0;
  const size_t n = text.size();
  auto blank = [&](size_t k) { return std::isspace(static_cast<unsigned char>(text[k])) != 0; };
  while (i < n && blank(i)) ++i;
  bool negative = false;
  if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  const size_t digitsStart = i;
  long long value = 0;
  while (i < n && std::isdigit(static_cast<unsigned char>(text[i]))) {
    value = value * 10 + (text[i] - '0');
    // Past the 32-bit range already: the text cannot be a valid delay.
    if (value > static_cast<long long>(std::numeric_limits<int32_t>::max()) + 1) return std::nullopt;
    ++i;
  }
  if (i == digitsStart) return std::nullopt;
  while (i < n && blank(i)) ++i;
  if (i != n) return std::nullopt;
  if (negative) value = -value;
  if (value > std::numeric_limits<int32_t>::max() || value < std::numeric_limits<int32_t>::min()) return std::nullopt;
  return static_cast<int32_t>(value);
}

void ShowAdsFlag_ServerDownload::Start() {
  if (serverUrlForLinks.empty()) serverUrlForLinks = engine().settings().GetString("server.adConfigUrl");
  StartCoroutine(ReadJsonDataForAdIds(), "ReadJsonDataForAdIds");
  isStartCalled = true;
}

void ShowAdsFlag_ServerDownload::Update() {
  if (dataDownloadedFromServerFlag || !isStartCalled || !IsInternetAvailable()) return;
  updateCounter = std::max(0.0f, updateCounter - Time::DeltaTime());
  // One request at a time: a retry that falls due while a download is still under way (a stalling
  // server) waits for it to end or time out.
  if (updateCounter == 0.0f && *downloadsRunning_ == 0) {
    ++attemptCounter;
    StartCoroutine(ReadJsonDataForAdIds(), "ReadJsonDataForAdIds");
    updateCounter = static_cast<float>(attemptCounter) * kRetryStepSeconds;
  }
}

Routine ShowAdsFlag_ServerDownload::ReadJsonDataForAdIds() {
  // Counts this download as running until the routine ends, however it ends.
  struct Running {
    std::shared_ptr<int> count;
    explicit Running(std::shared_ptr<int> c) : count(std::move(c)) { ++*count; }
    ~Running() { --*count; }
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;
  };
  const Running running(downloadsRunning_);
  if (!IsInternetAvailable()) {
    // Update starts no retry while offline, so this is said once per attempt, not every frame.
    Log::Info("ShowAdsFlag_ServerDownload: network not reachable; the configuration download waits for it");
    co_await NextFrame();
    co_return;
  }
  // The callback fills a slot shared with this routine only: when the component goes, the routine
  // and its request handle go with it and the request is cancelled without reaching the component.
  auto result = std::make_shared<std::optional<WebResult>>();
  WebOptions options;
  options.expect100Continue = false;
  WebRequestHandle request = engine().GetService<WebService>().GetText(
      serverUrlForLinks + getUTCTime(), [result](const WebResult& r) { *result = r; }, options);
  while (!result->has_value()) co_await NextFrame();
  request = WebRequestHandle();

  const WebResult& answer = **result;
  if (!answer.Ok()) {
    TarnisDebugExtensions::Log(
        "ShowAdsFlag_ServerDownload: " + std::string(WebResultKindName(answer.kind)) + ": " + answer.error, false);
    co_return;
  }
  // A large document takes tens of milliseconds to read: it is parsed on a worker thread and the
  // result comes back through the main-thread dispatcher, as every worker's result does, under a
  // ticket taken here so that a replay hands it over in the frame its recording did. Without a
  // dispatcher in the scenes it is parsed here.
  auto reading = std::make_shared<std::optional<ParsedConfiguration>>();
  std::future<void> worker;
  if (const Ref<TarnisMainThreadDispatcher> dispatcher = TarnisMainThreadDispatcher::Instance()) {
    const TarnisMainThreadDispatcher::Ticket ticket = TarnisMainThreadDispatcher::Reserve();
    worker = std::async(std::launch::async, [text = answer.text, reading, ticket] {
      ParsedConfiguration done = ParseConfiguration(text);
      TarnisMainThreadDispatcher::Enqueue(ticket,
                                          [reading, done = std::move(done)]() mutable { *reading = std::move(done); });
    });
    // Asked every frame rather than whether the worker has ended: when the result reaches the
    // main thread is the dispatcher's to say, and a replay holds it back to its recorded frame.
    while (!reading->has_value()) {
      if (!dispatcher) {
        Log::Error(
            "ShowAdsFlag_ServerDownload: the dispatcher went before the configuration read reached the main thread");
        co_return;
      }
      co_await NextFrame();
    }
  } else {
    *reading = ParseConfiguration(answer.text);
  }
  AdsToShowFlagStructList parsed = std::move((*reading)->list);
  const JsonParseResult outcome = (*reading)->outcome;
  if (!outcome) {
    Log::Error("ShowAdsFlag_ServerDownload: configuration from " + serverUrlForLinks + " unusable: " + outcome.error);
    co_return;
  }
  parsed.hasAdIds = true;
  Log::Info("ShowAdsFlag_ServerDownload: configuration downloaded from " +
            engine().GetService<WebService>().Resolve(serverUrlForLinks) + " (" + std::to_string(parsed.AdIds.size()) +
            " entries)");
  adsToShowFlagStructList = std::move(parsed);
  StartCoroutine(SettingGameAdIdsToDataBaseCoroutine(), "SettingGameAdIdsToDataBaseCoroutine");
}

ShowAdsFlag_ServerDownload::ParsedConfiguration ShowAdsFlag_ServerDownload::ParseConfiguration(
    const std::string& text) {
  ParsedConfiguration result;
  nlohmann::json document;
  result.outcome = ParseJsonText(text, document);
  if (result.outcome && !(document.is_object() && document.contains("AdIds")))
    result.outcome = JsonParseResult::Fail("document has no AdIds");
  if (result.outcome) result.outcome = FillFromJson(result.list, document);
  return result;
}

bool ShowAdsFlag_ServerDownload::ApplyEntry(const AdsToShowFlagStruct& entry, ShowAdsController& facade) const {
  facade.showInterstitialAdsFlag = entry.ShowAdsFlag;
  facade.showAppOpenAdsFlag = entry.ShowAppOpenAdsFlag;
  facade.doShowMediatedBanner = entry.DoShowMediatedBanner;
  facade.doShowMediatedAppOpen = entry.DoShowMediatedAppOpen;
  facade.doShowAppOpenAfterAd = entry.DoShowAppOpenAfterAd;
  facade.showCustomNativeAdsFlag = entry.ShowCustomNativeAdsFlag;
  facade.showBannerAdsFlag = entry.ShowBannerAdsFlag;
  facade.showRewardedAdsFlag = entry.ShowRewardedAdsFlag;
  facade.doShowInGameAds = entry.ShowInGameAds;
  // Copying stops at the first delay that does not parse; what was copied before it stays.
  auto parse = [&](const char* key, const std::string& text, float& into) {
    const std::optional<int32_t> value = ParseDelay(text);
    if (!value) {
      Log::Error("ShowAdsFlag_ServerDownload: entry for " + entry.BundleId + ": " + key + " \"" + text +
                 "\" is not an integer; configuration not applied");
      return false;
    }
    // A negative delay would let every ad through at once, a huge one reads as never: both are held
    // within a day.
    const int32_t held = std::clamp(*value, 0, kMaxDelaySeconds);
    if (held != *value) {
      Log::Warning("ShowAdsFlag_ServerDownload: entry for " + entry.BundleId + ": " + key + " " +
                   std::to_string(*value) + " s is out of range; " + std::to_string(held) + " s used");
    }
    into = static_cast<float>(held);
    return true;
  };
  if (!parse("InGameAdsDelayTime", entry.InGameAdsDelayTime, facade.inGameAdsDelayTime)) return false;
  facade.isAdmobLimited = entry.IsAdmobLimited;
  facade.doShowAdsOnVehiclePickup = entry.DoShowAdsOnVehiclePickup;
  if (!parse("InterstitialAdDelayTime", entry.InterstitialAdDelayTime, facade.interstitialAdDelayTime)) return false;
  if (!parse("RewardedAdDelayTime", entry.RewardedAdDelayTime, facade.rewardedAdDelayTime)) return false;
  return true;
}

Routine ShowAdsFlag_ServerDownload::SettingGameAdIdsToDataBaseCoroutine() {
  const std::string storeId = engine().settings().GetString("app.storeId");
  const std::string version = engine().settings().GetString("app.version");
  // A copy: a later download may replace the stored document while this one is being applied.
  const std::vector<AdsToShowFlagStruct> entries = adsToShowFlagStructList.AdIds;
  bool matched = false;
  for (size_t i = 0; i < entries.size(); ++i) {
    if (i % kEntriesPerSlice == 0) co_await WaitForEndOfFrame();
    const AdsToShowFlagStruct& entry = entries[i];
    if (entry.BundleId != storeId) continue;
    ShowAdsController* facade = ShowAdsController::Instance();
    if (!facade) {
      Log::Error("ShowAdsFlag_ServerDownload: no ShowAdsController in the loaded scenes; configuration not applied");
      co_return;
    }
    if (!ApplyEntry(entry, *facade)) co_return;
    matched = true;
    // An entry without a version switches nothing off, even when the running version is unset.
    const bool switchedOff = !entry.BundleVersionCode.empty() && version == entry.BundleVersionCode;
    Log::Info("ShowAdsFlag_ServerDownload: applied the entry for " + storeId +
              (switchedOff ? "; ads switched off for version " + version : std::string()));
    if (switchedOff) {
      facade->showInterstitialAdsFlag = false;
      facade->showAppOpenAdsFlag = false;
      facade->showCustomNativeAdsFlag = false;
      facade->showRewardedAdsFlag = false;
      facade->showBannerAdsFlag = false;
      facade->doShowInGameAds = false;
      facade->doShowAdsOnVehiclePickup = false;
    }
    dataDownloadedFromServerFlag = true;
    facade->InitialAdsCallForAllNetworks();
  }
  // Nothing for this app is a server-side mistake worth one line per download; the schedule retries.
  if (!matched) Log::Warning("ShowAdsFlag_ServerDownload: no entry for " + storeId + " in the configuration");
  adsToShowFlagStructList.AdIds.clear();
  adsToShowFlagStructList.hasAdIds = false;
}

}  // namespace tw
