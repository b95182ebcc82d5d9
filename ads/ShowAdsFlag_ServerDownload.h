#pragma once
// Downloads the server ad configuration at start, retries on a growing schedule (that stands still
// while offline) until an entry for this app has been applied, and copies that entry's switches and
// delays into the ad facade, then offers the facade's readiness gate a pass. Single instance
// (Singleton) on a surviving service object of "Menu". Main thread only.

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "ads/AdsToShowFlagStructList.h"
#include "platform/json/JsonParseResult.h"
#include "util/Singleton.h"

namespace tw {

class ShowAdsController;

class ShowAdsFlag_ServerDownload : public Singleton<ShowAdsFlag_ServerDownload> {
 public:
  // Entries applied between two end-of-frame waits.
  static constexpr int kEntriesPerSlice = 6;
  // Seconds added to the retry gap after each retry.
  static constexpr float kRetryStepSeconds = 5.0f;
  // Longest ad delay taken from the server (seconds); a negative one is taken as 0.
  static constexpr int32_t kMaxDelaySeconds = 86400;

  // Address of the configuration document, followed directly by the cache breaker; when empty at
  // start, the setting "server.adConfigUrl".
  std::string serverUrlForLinks;
  // An entry for this app has been applied (never cleared).
  bool dataDownloadedFromServerFlag = false;
  // The first download has been started.
  bool isStartCalled = false;
  // Seconds of connected game time until the next retry.
  float updateCounter = 5.0f;
  // Retries started so far.
  int attemptCounter = 0;
  // The last document parsed.
  AdsToShowFlagStructList adsToShowFlagStructList;

  static void Reflect(TypeBuilder<ShowAdsFlag_ServerDownload>& t);

  void Start() override;
  void Update() override;

  // True unless the platform reports the network as not reachable.
  static bool IsInternetAvailable();
  // Whole seconds since 1970-01-01 00:00 UTC, as decimal text (the cache breaker).
  static std::string getUTCTime();
  // The same for a given moment; moments before 1970 read as 0.
  static std::string UtcSecondsText(std::chrono::system_clock::time_point moment);
  // A delay as the document carries it: optional blanks and sign around decimal digits, in 32-bit range.
  static std::optional<int32_t> ParseDelay(const std::string& text);

  // One download: request, wait, parse, then apply.
  Routine ReadJsonDataForAdIds();
  // Applies every entry for this app in slices of six, one end-of-frame wait before each slice.
  Routine SettingGameAdIdsToDataBaseCoroutine();

 private:
  // What the worker thread reads out of a downloaded document.
  struct ParsedConfiguration {
    AdsToShowFlagStructList list;
    JsonParseResult outcome;
  };
  // Parses and fills the document's entries; touches nothing else, so any thread may call it.
  static ParsedConfiguration ParseConfiguration(const std::string& text);
  // Copies `entry` into `facade`; false (logged) when a delay does not parse, the fields before it kept.
  bool ApplyEntry(const AdsToShowFlagStruct& entry, ShowAdsController& facade) const;

  // Downloads under way (shared with their routines, which may outlive a frame of this component).
  std::shared_ptr<int> downloadsRunning_ = std::make_shared<int>(0);
};

}  // namespace tw
