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
  std::string mediationAdapterClassName = {};

  const AdmobAdapterResponseInfo* GetLoadedAdapterResponseInfo() const {
    return loadedAdapterResponseInfo ? &*loadedAdapterResponseInfo : nullptr;
  }
  const std::string& GetResponseId() const { return responseId; }
  const std::string& GetMediationAdapterClassName() const { return mediationAdapterClassName; }
  // A one-line summary for logs: {"Response ID": ..., "Mediation Adapter Class Name": ..., ...}.
  std::string ToString() const {
    std::string text = "{\"Response ID\": \"" + responseId + "\", \"Mediation Adapter Class Name\": \"" +
                       mediationAdapterClassName + "\"";
    if (loadedAdapterResponseInfo) {
      text += ", \"Loaded Adapter\": {\"Ad Source Name\": \"" + loadedAdapterResponseInfo->adSourceName +
              "\", \"Ad Source Instance Name\": \"" + loadedAdapterResponseInfo->adSourceInstanceName + "\"}";
    }
    return text + "}";
  }
};

}  // namespace tw
