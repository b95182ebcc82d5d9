#pragma once
// The AdMob SDK's response information of one loaded ad: which mediation adapter served it.

#include <optional>
#include <string>

namespace tw {

// One mediation adapter's part of a response.
struct AdmobAdapterResponseInfo {
  std::string adapterClassName;
  std::string adSourceId;
  std::string adSourceName;
  std::string adSourceInstanceId;
  std::string adSourceInstanceName;
};

struct AdmobResponseInfo {
  std::string responseId;
  // The adapter that loaded the ad; none when the response names no loaded adapter.
  std::optional<AdmobAdapterResponseInfo> loadedAdapterResponseInfo;

  const AdmobAdapterResponseInfo* GetLoadedAdapterResponseInfo() const {
    return loadedAdapterResponseInfo ? &*loadedAdapterResponseInfo : nullptr;
  }
};

}  // namespace tw
