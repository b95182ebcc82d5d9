#pragma once
// The AppLovin MAX SDK's information about one ad, as its callbacks hand it over.

#include <string>

namespace tw {

struct MaxSdkAdInfo {
  std::string adUnitIdentifier;  // the MAX ad unit
  std::string adFormat;          // "INTER", "REWARDED", "BANNER", "APPOPEN"...
  std::string networkName;       // the network that filled the ad ("AppLovin", "AdMob"...)
  std::string placement;
  double revenue = 0.0;  // this impression's revenue, US dollars
};

}  // namespace tw
