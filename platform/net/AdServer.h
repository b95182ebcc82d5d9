#pragma once
// The development ad server: on a DevServer it answers the ad requests of the simulated ad SDKs
// and serves the creatives' pictures, drawn in code.
//
//   GET /ads/serve?network=admob|max&format=F&unit=U&n=N&w=W&h=H[&test=1]
//       F: banner, interstitial, rewarded, rewarded_interstitial or app_open; U: a digest of the
//       ad unit (UnitDigest, so no identifier travels or is logged in full); N: the SDK's request
//       number; W x H: the creative's size in pixels.
//     200 {"adId", "advertiser", "headline", "creativeUrl", "clickUrl", "revenueMicros",
//          "currency", "precision", "network", "source": {"id", "name", "instanceId",
//          "instanceName", "adapterClassName"}, "reward": {"type", "amount"}, "test",
//          "width", "height"}
//     204 no fill;  400 a malformed request;  the configured failure status otherwise
//   GET /ads/creative.png?w=W&h=H&style=S[&test=1]   the picture (PNG, AdCreativeArt)
//
// Settings hold for every format, for one format that has its own, or for one network's format
// ("max/interstitial"), looked up in the opposite order; they change at run time from any thread
// and apply to requests that arrive afterwards. Whether a request fills is drawn
// from the seed, the format, the unit and the request number, so a run that makes the same
// requests gets the same answers. Handlers run on the DevServer's threads; the server must stop
// before this object goes.

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "platform/net/AdServerSettings.h"
#include "platform/net/DevServer.h"

namespace tw {

class AdServer {
 public:
  static constexpr const char* kServePath = "/ads/serve";
  static constexpr const char* kCreativePath = "/ads/creative.png";

  // Registers the two paths on `server` (which may already be running).
  explicit AdServer(DevServer& server, uint64_t seed = 1);
  AdServer(const AdServer&) = delete;
  AdServer& operator=(const AdServer&) = delete;

  // The settings of every format without settings of its own.
  void SetSettings(const AdServerSettings& settings);
  AdServerSettings settings() const;
  // Settings for `format` alone, or for one network's with "network/format"; Clear goes back to
  // the settings next in line ("" clears every format's and every network's).
  void SetFormatSettings(const std::string& format, const AdServerSettings& settings);
  void ClearFormatSettings(const std::string& format = "");
  // The settings a request for `format` from `network` ("admob", "max"; "" none) is answered with.
  AdServerSettings SettingsFor(const std::string& format, const std::string& network = "") const;
  // Whether `format` (or "network/format") has settings of its own.
  bool HasFormatSettings(const std::string& format) const;

  // Ad requests answered so far (fills, no fills and failures), of `format` or of all ("").
  int64_t RequestCount(const std::string& format = "") const;
  // Pictures served so far.
  int64_t creativeCount() const;

  // The digest an SDK sends for `unitId`: FNV-1a 64, as 16 lower-case hex digits.
  static std::string UnitDigest(std::string_view unitId);
  // Whether `format` is one the server serves.
  static bool IsKnownFormat(std::string_view format);
  // Micro-units of revenue a `format` impression earns by default.
  static int64_t DefaultRevenueMicros(std::string_view format);

 private:
  // Server thread: one ad request.
  void Serve(const httplib::Request& request, httplib::Response& response);
  // Server thread: one picture.
  void ServeCreative(const httplib::Request& request, httplib::Response& response);

  DevServer& server_;
  const uint64_t seed_;

  mutable std::mutex mutex_;  // guards everything below
  AdServerSettings common_;
  std::map<std::string, AdServerSettings, std::less<>> perFormat_;
  std::map<std::string, int64_t, std::less<>> requests_;                // format -> answered requests
  std::map<std::string, std::shared_ptr<const std::string>> pictures_;  // "w/h/style/test" -> PNG
  int64_t creatives_ = 0;
};

}  // namespace tw
