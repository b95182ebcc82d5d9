#pragma once
// How a simulated ad SDK gets its ads: one request to the development ad server (the setting
// "server.adServeUrl", default the self-hosted "http://127.0.0.1:0/ads/serve"), then the
// creative's picture, both through the engine's WebService, so that being offline, a stopped
// server or a failing answer all fail through the real network path. The server's answer maps to
// the kinds of failure the SDKs know: 204 no fill, 4xx invalid request, 5xx or a malformed
// answer internal error, no connection network error (offline when reachability reads offline).
// Main thread only; callbacks run on the main thread, at the WebService's frame start.

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "platform/net/WebRequestHandle.h"
#include "platform/net/WebResult.h"
#include "platform/runtime/Engine.h"
#include "platform/sdk/AdCreative.h"

namespace tw {

enum class AdFetchError { None, NoFill, NetworkError, Offline, InvalidRequest, InternalError };

// "None", "NoFill", "NetworkError", "Offline", "InvalidRequest", "InternalError".
const char* AdFetchErrorName(AdFetchError error);

struct AdFetchRequest {
  std::string network;  // "admob" or "max"
  std::string format;   // "banner", "interstitial", "rewarded", "rewarded_interstitial", "app_open"
  std::string unitId;   // the ad unit; only its digest leaves the SDK
  int width = 320;      // the creative's size, pixels
  int height = 50;
  bool test = false;  // the device is a test device
};

struct AdFetchResult {
  AdFetchError error = AdFetchError::None;
  std::string message;  // what went wrong, empty on success
  AdCreative creative;  // on success
  bool Ok() const { return error == AdFetchError::None; }
};

class AdFetcher {
 public:
  using Callback = std::function<void(const AdFetchResult&)>;
  static constexpr const char* kDefaultServeUrl = "http://127.0.0.1:0/ads/serve";

  explicit AdFetcher(Engine& engine);
  // Drops every fetch in flight without its callback.
  ~AdFetcher() = default;
  AdFetcher(const AdFetcher&) = delete;
  AdFetcher& operator=(const AdFetcher&) = delete;

  // Starts fetching an ad; `onDone` runs once, never inside this call, unless cancelled first.
  // Answers the fetch's id (never 0).
  uint64_t Fetch(const AdFetchRequest& request, Callback onDone);
  void Cancel(uint64_t id);
  void CancelAll();
  size_t inFlight() const { return jobs_.size(); }
  // Fetches started so far.
  uint64_t started() const { return nextId_ - 1; }

 private:
  struct Job {
    AdFetchRequest request;
    Callback onDone;
    WebRequestHandle web;  // the request in flight: the answer, then the picture
    AdCreative creative;   // filled from the answer while the picture loads
  };

  void OnAnswer(uint64_t id, const WebResult& result);
  void OnPicture(uint64_t id, const WebResult& result);
  // Ends fetch `id` with `result`.
  void Finish(uint64_t id, AdFetchResult result);

  Engine& engine_;
  std::map<uint64_t, Job> jobs_;
  uint64_t nextId_ = 1;
};

}  // namespace tw
