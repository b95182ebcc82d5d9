#pragma once
// The AppLovin MAX SDK's information about one ad, as its callbacks hand it over.

#include <string>

namespace tw {

struct MaxSdkAdInfo {
  std::string adUnitIdentifier;  // the MAX ad unit
  std::string adFormat;          // "INTER", "REWARDED", "BANNER", "APPOPEN"...
  std::string networkName;       // the network that filled the ad ("AppLovin", "Google AdMob"...)
  std::string placement;
  double revenue = 0.0;  // this impression's revenue, US dollars

  // "[AdInfo adFormat: ..., networkName: ..., placement: ..., revenue: ...]", as the SDK prints it
  // but without the ad unit, so that a logged info never carries it.
  std::string ToString() const {
    return "[AdInfo adFormat: " + adFormat + ", networkName: " + networkName + ", placement: " + placement +
           ", revenue: " + std::to_string(revenue) + "]";
  }
};

}  // namespace tw
