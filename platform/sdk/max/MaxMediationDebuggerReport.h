#pragma once
// What the MAX mediation debugger shows: the SDK's state, the mediated networks with their
// adapters, and every ad unit used so far with its state and its last error. Ad units and the SDK
// key appear masked, so a report can be logged or drawn as it is.

#include <optional>
#include <string>
#include <vector>

#include "platform/sdk/max/MaxErrorInfo.h"

namespace tw {

struct MaxMediatedNetworkInfo {
  std::string name;              // "AppLovin", "Google AdMob"...
  std::string adapterClassName;  // the adapter that serves it
  std::string adapterVersion;
  std::string sdkVersion;
  std::string status;  // "Initialized" or "Not initialized"
  int fills = 0;       // ads it has filled this run
};

struct MaxAdUnitInfo {
  std::string adUnit;  // masked
  std::string format;  // "INTER", "REWARDED", "APPOPEN", "BANNER"
  std::string state;   // "Idle", "Loading", "Ready", "Showing", "Failed", "Expired"
  int loads = 0;       // loads asked for (banner refreshes included)
  int fills = 0;
  int failures = 0;
  int shows = 0;
  std::string lastNetwork;  // the network of the last fill
  std::optional<MaxErrorInfo> lastError;
};

struct MaxMediationDebuggerReport {
  std::string sdkVersion;
  std::string sdkKey;  // masked
  bool initialized = false;
  bool showing = false;  // ShowMediationDebugger was called and the screen not closed since
  std::vector<MaxMediatedNetworkInfo> networks;
  std::vector<MaxAdUnitInfo> adUnits;
};

}  // namespace tw
