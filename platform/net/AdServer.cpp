/*
 * Answers ad requests with JSON derived from hashes and picture requests with PNGs drawn on
 * demand. Serve checks the query, copies the settings that apply, counts the request, waits out
 * the configured latency and then settles on a failure, no fill or an ad. The ad's creativeUrl
 * leads back to ServeCreative, which draws the picture or reuses a stored one. No random generator
 * is involved: seed, network, format, unit and request number fix the draw. One mutex guards
 * settings, counters and stored pictures, and it is released before any sleeping or drawing.
 */
#include "platform/net/AdServer.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <thread>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "platform/net/AdCreativeArt.h"
#include "platform/net/PngEncoder.h"

namespace tw {

namespace {

constexpr int kMaxLatencyMs = 30000;
constexpr size_t kMaxCachedPictures = 64;

// A format added here also needs a branch in DefaultRevenueMicros, or its impressions earn 0 by
// default.
constexpr std::array<std::string_view, 5> kFormats = {"banner", "interstitial", "rewarded", "rewarded_interstitial",
                                                      "app_open"};

// Paired by index with kHeadlines: Serve picks one index from this array's size and uses it for
// both, so the two must stay the same length and order.
constexpr std::array<const char*, 8> kAdvertisers = {
    "Harbour Supply Co.",   "Gull Point Bait & Tackle", "Saltmarsh Boatworks", "Lighthouse Lemonade",
    "Anchor Bay Insurance", "Kelp & Co. Seafood",       "Riverbend Outboards", "Tidewater Games"};
constexpr std::array<const char*, 8> kHeadlines = {
    "Everything for the next trip out", "Live bait, every morning",     "Hulls built to last",
    "Cold and fresh by the quay",       "Cover for every mooring",      "Straight from the nets",
    "Quiet power for every hull",       "Play our other games for free"};
// Networks a MAX waterfall fills from, with the name of the adapter that serves each.
constexpr std::array<std::array<const char*, 2>, 5> kMaxNetworks = {{{"AppLovin", "AppLovinMediationAdapter"},
                                                                     {"Google AdMob", "GoogleAdapter"},
                                                                     {"Unity Ads", "UnityAdsMediationAdapter"},
                                                                     {"Liftoff Monetize", "VungleMediationAdapter"},
                                                                     {"Mintegral", "MintegralMediationAdapter"}}};

// Passing an earlier result as `hash` continues it, so Fnv1a("b", Fnv1a("a")) equals Fnv1a("ab").
// Empty text returns `hash` unchanged.
uint64_t Fnv1a(std::string_view text, uint64_t hash = 0xcbf29ce484222325ull) {
  // Unsigned, because a signed char of 0x80 or more would sign-extend and flip the upper bits of
  // the hash too.
  for (unsigned char c : text) {
    hash ^= c;
    hash *= 0x100000001b3ull;
  }
  return hash;
}

// Scrambles all 64 bits so that neighbouring inputs give unrelated results. Each step is
// reversible modulo 2^64, so two different inputs never share an output.
uint64_t Mix(uint64_t x) {
  // Without this offset an input of 0 would come out as 0.
  x += 0x9e3779b97f4a7c15ull;
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
  return x ^ (x >> 31);
}

// A parameter as a whole number in [lo, hi], or `fallback` when absent or not a number.
int64_t IntParam(const httplib::Request& request, const char* name, int64_t fallback, int64_t lo, int64_t hi) {
  if (!request.has_param(name)) return fallback;
  const std::string text = request.get_param_value(name);
  int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be digits with an optional minus: "12px", an empty value and a number too
  // big for int64_t all give the fallback. A valid number outside the range is clamped instead, so
  // w=5000 becomes 2048.
  if (error != std::errc() || end != text.data() + text.size()) return fallback;
  return std::clamp(value, lo, hi);
}

void Refuse(httplib::Response& response, int status, const std::string& why) {
  response.status = status;
  response.set_content(nlohmann::json{{"error", why}}.dump(), "application/json");
}

std::string Hex(uint64_t value) {
  // Sixteen digits and the terminating zero; the zero padding keeps every id the same length.
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
  return text;
}

}  // namespace

AdServer::AdServer(DevServer& server, uint64_t seed) : server_(server), seed_(seed) {
  // On a running server this handler can be called before the constructor returns, which works
  // because the members are initialised before the body starts.
  server_.Handle(kServePath, [this](const httplib::Request& q, httplib::Response& r) { Serve(q, r); });
  server_.Handle(kCreativePath, [this](const httplib::Request& q, httplib::Response& r) { ServeCreative(q, r); });
}

void AdServer::SetSettings(const AdServerSettings& settings) {
  std::lock_guard lock(mutex_);
  common_ = settings;
}

AdServerSettings AdServer::settings() const {
  std::lock_guard lock(mutex_);
  return common_;
}

void AdServer::SetFormatSettings(const std::string& format, const AdServerSettings& settings) {
  std::lock_guard lock(mutex_);
  perFormat_[format] = settings;
}

void AdServer::ClearFormatSettings(const std::string& format) {
  std::lock_guard lock(mutex_);
  if (format.empty()) {
    perFormat_.clear();
  } else {
    perFormat_.erase(format);
  }
}

// Tries "max/banner", then "banner", then the common settings. The first entry found is used
// whole; its fields are not merged with the others. Takes mutex_, which is not recursive, so it
// must not be called with the lock held.
AdServerSettings AdServer::SettingsFor(const std::string& format, const std::string& network) const {
  std::lock_guard lock(mutex_);
  if (!network.empty()) {
    if (auto it = perFormat_.find(network + "/" + format); it != perFormat_.end()) return it->second;
  }
  auto it = perFormat_.find(format);
  return it != perFormat_.end() ? it->second : common_;
}

// Looks up the exact key only: an entry for "max/banner" does not count as one for "banner".
bool AdServer::HasFormatSettings(const std::string& format) const {
  std::lock_guard lock(mutex_);
  return perFormat_.find(format) != perFormat_.end();
}

int64_t AdServer::RequestCount(const std::string& format) const {
  std::lock_guard lock(mutex_);
  if (!format.empty()) {
    auto it = requests_.find(format);
    return it == requests_.end() ? 0 : it->second;
  }
  int64_t total = 0;
  for (const auto& [f, n] : requests_) total += n;
  return total;
}

int64_t AdServer::creativeCount() const {
  std::lock_guard lock(mutex_);
  return creatives_;
}

std::string AdServer::UnitDigest(std::string_view unitId) { return Hex(Fnv1a(unitId)); }

bool AdServer::IsKnownFormat(std::string_view format) {
  return std::find(kFormats.begin(), kFormats.end(), format) != kFormats.end();
}

// Micro-units are per impression: 300 is 0.0003 $, which makes 0.30 $ per thousand.
int64_t AdServer::DefaultRevenueMicros(std::string_view format) {
  // Rough eCPMs of a casual game: 0.30 $ banners up to 12 $ rewarded videos, per thousand.
  if (format == "banner") return 300;
  if (format == "interstitial") return 5000;
  if (format == "rewarded") return 12000;
  if (format == "rewarded_interstitial") return 9000;
  if (format == "app_open") return 4000;
  return 0;
}

void AdServer::Serve(const httplib::Request& request, httplib::Response& response) {
  const std::string network = request.get_param_value("network");
  const std::string format = request.get_param_value("format");
  const std::string unit = request.get_param_value("unit");
  if ((network != "admob" && network != "max") || !IsKnownFormat(format) || unit.empty()) {
    Refuse(response, 400, "request needs network=admob|max, a known format and a unit");
    return;
  }
  const AdServerSettings settings = SettingsFor(format, network);
  int64_t number = 0;
  {
    std::lock_guard lock(mutex_);
    // Counted after validation, so refused requests are left out and the map holds known formats
    // only.
    number = ++requests_[format];
  }
  // The SDK's own request number keeps the draw independent of how requests interleave here.
  number = IntParam(request, "n", number, 0, INT64_MAX);
  const bool test = request.get_param_value("test") == "1";
  const int width = static_cast<int>(IntParam(request, "w", 320, 1, AdCreativeArt::kMaxSide));
  const int height = static_cast<int>(IntParam(request, "h", 50, 1, AdCreativeArt::kMaxSide));

  if (settings.latencyMs > 0)
    std::this_thread::sleep_for(std::chrono::milliseconds(std::min(settings.latencyMs, kMaxLatencyMs)));

  // Comes after the wait, so failures are delayed as well, and before the draw, so it overrides
  // any fill rate. Other statuses, such as 0 or 302, are ignored.
  if (settings.failureStatus == 204 || (settings.failureStatus >= 400 && settings.failureStatus <= 599)) {
    if (settings.failureStatus == 204) {
      response.status = 204;
    } else {
      Refuse(response, settings.failureStatus, "configured failure");
    }
    return;
  }
  // The number is mixed by itself first. With a plain XOR, seed 1 with request 2 and seed 3 with
  // request 0 would give the same draw, since both make 3.
  const uint64_t draw = Mix(seed_ ^ Fnv1a(unit, Fnv1a(format, Fnv1a(network))) ^ Mix(static_cast<uint64_t>(number)));
  // The top 53 bits fit a double exactly, giving a roll from 0 up to but not including 1. A fill
  // rate of 1 therefore always fills and 0 never does.
  const double roll = static_cast<double>(draw >> 11) / static_cast<double>(1ull << 53);
  // Written as a negation so that a NaN fill rate also means no fill.
  if (!(roll < settings.fillRate)) {
    response.status = 204;
    return;
  }

  // Mixed again because the draws that fill at a low rate all have small upper bits, which would
  // otherwise skew the choice of network and advertiser.
  const uint64_t pick = Mix(draw);
  const uint32_t style = static_cast<uint32_t>(pick % 4);
  const std::string adId = Hex(pick);
  nlohmann::json source;
  std::string networkName;
  if (network == "max") {
    const auto& n = kMaxNetworks[(pick >> 8) % kMaxNetworks.size()];
    networkName = n[0];
    // The id hashes the network name and the unit together, so it stays the same across requests
    // for that unit.
    source = {{"id", Hex(Fnv1a(n[0]))},
              {"name", n[0]},
              {"instanceId", Hex(Fnv1a(unit, Fnv1a(n[0])))},
              {"instanceName", std::string(n[0]) + " (" + format + ")"},
              {"adapterClassName", n[1]}};
  } else {
    networkName = "AdMob Network";
    source = {{"id", Hex(Fnv1a("AdMob Network"))},
              {"name", "AdMob Network"},
              {"instanceId", Hex(Fnv1a(unit, Fnv1a("AdMob")))},
              {"instanceName", "AdMob (default)"},
              {"adapterClassName", "com.google.ads.mediation.admob.AdMobAdapter"}};
  }
  const size_t who = (pick >> 16) % kAdvertisers.size();
  const std::string creativeUrl =
      server_.Url(std::string(kCreativePath) + "?w=" + std::to_string(width) + "&h=" + std::to_string(height) +
                  "&style=" + std::to_string(style) + (test ? "&test=1" : ""));
  // A configured revenue of 0 is kept; only a negative one falls back to the format's default.
  const nlohmann::json ad = {
      {"adId", adId},
      {"advertiser", test ? std::string("Test Ad") : std::string(kAdvertisers[who])},
      {"headline", kHeadlines[who]},
      {"creativeUrl", creativeUrl},
      {"clickUrl", "https://tidewater.example/ads/click/" + adId},
      {"revenueMicros", settings.revenueMicros >= 0 ? settings.revenueMicros : DefaultRevenueMicros(format)},
      {"currency", settings.currency},
      {"precision", "estimated"},
      {"network", networkName},
      {"source", source},
      {"reward", {{"type", "Reward"}, {"amount", 1}}},
      {"test", test},
      {"width", width},
      {"height", height},
  };
  response.status = 200;
  response.set_content(ad.dump(), "application/json");
}

void AdServer::ServeCreative(const httplib::Request& request, httplib::Response& response) {
  const int width = static_cast<int>(IntParam(request, "w", 320, 1, AdCreativeArt::kMaxSide));
  const int height = static_cast<int>(IntParam(request, "h", 50, 1, AdCreativeArt::kMaxSide));
  const auto style = static_cast<uint32_t>(IntParam(request, "style", 0, 0, 1 << 30));
  const bool test = request.get_param_value("test") == "1";
  // Paint also reduces the style modulo its four schemes, so styles 2 and 6 share a picture: 320 x
  // 50, style 6, test gives "320/50/2/t". A change in the number of schemes must be made here and
  // in Serve too.
  const std::string key =
      std::to_string(width) + "/" + std::to_string(height) + "/" + std::to_string(style % 4) + (test ? "/t" : "");
  std::shared_ptr<const std::string> png;
  {
    std::lock_guard lock(mutex_);
    // Counts requests for pictures, including those met from the store.
    ++creatives_;
    if (auto it = pictures_.find(key); it != pictures_.end()) png = it->second;
  }
  if (!png) {
    // Drawn outside the lock: a big picture takes a few milliseconds.
    png = std::make_shared<const std::string>(PngEncoder::Encode(AdCreativeArt::Paint(width, height, style, test)));
    std::lock_guard lock(mutex_);
    // A full store is emptied at once. Handlers still sending a picture keep it alive through
    // their own shared_ptr.
    if (pictures_.size() >= kMaxCachedPictures) pictures_.clear();
    // Two threads may have drawn the same picture meanwhile; emplace keeps the first, and each
    // thread answers with its own copy.
    pictures_.emplace(key, png);
  }
  response.status = 200;
  response.set_content(*png, "image/png");
}

}  // namespace tw
