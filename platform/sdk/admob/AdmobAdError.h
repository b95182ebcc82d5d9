#pragma once
// An AdMob failure: a load that failed (load error codes) or a full-screen ad that could not show
// (full-screen content codes), with the response of the failed request when there was one.

#include <optional>
#include <string>

#include "platform/sdk/admob/AdmobResponseInfo.h"

namespace tw {

// Codes of a failed load.
enum class AdmobLoadErrorCode { InternalError = 0, InvalidRequest = 1, NetworkError = 2, NoFill = 3 };
// Codes of a full-screen ad that failed to show.
enum class AdmobFullScreenErrorCode {
  InternalError = 0,
  AdReused = 1,
  AdNotReady = 2,
  AppNotForeground = 3,
  MediationShowError = 4
};

struct AdmobAdError {
  static constexpr const char* kDomain = "com.google.android.gms.ads";

  int code = 0;
  std::string message;
  std::string domain = kDomain;
  std::optional<AdmobResponseInfo> responseInfo;

  int GetCode() const { return code; }
  const std::string& GetMessage() const { return message; }
  std::string GetDomain() const { return domain; }
  // "Code: 3, Message: No fill., Domain: com.google.android.gms.ads", as the SDK prints it.
  std::string ToString() const {
    return "Code: " + std::to_string(code) + ", Message: " + message + ", Domain: " + domain;
  }
};

}  // namespace tw
