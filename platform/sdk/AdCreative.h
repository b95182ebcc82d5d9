#pragma once
// One ad as the development ad server served it to a simulated SDK: who advertises, what the
// player sees and where a click leads, what the impression earns and which network filled it.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/net/ImageRgba.h"

namespace tw {

struct AdCreative {
  std::string adId;        // the server's id of this ad
  std::string advertiser;  // "Test Ad" on test ads
  std::string headline;
  std::string clickUrl;                      // where a click leads
  std::shared_ptr<const ImageRgba> picture;  // the creative, decoded
  int64_t revenueMicros = 0;                 // one impression's revenue; 1,000,000 = one currency unit
  std::string currency = "USD";              // ISO 4217
  std::string precision = "estimated";       // "estimated", "precise", "publisher_provided"
  std::string networkName;                   // the network that filled it ("AdMob Network", "Unity Ads"...)
  std::string sourceId;                      // the ad source as mediation reports it
  std::string sourceInstanceId;
  std::string sourceInstanceName;
  std::string adapterClassName;
  std::string rewardType = "Reward";  // what a rewarded ad pays
  int rewardAmount = 1;
  bool test = false;  // served to a test device
};

}  // namespace tw
