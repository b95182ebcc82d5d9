/*
 * Carries the reason an ad failed from the code that detects the failure to the failed-load and
 * failed-display events, as a code with texts beside it, and turns that code into a name for logs.
 */
#pragma once
// Why a MAX ad failed to load or to display.

#include <string>

namespace tw {

enum class MaxErrorCode {
  Unspecified = -1,
  NoFill = 204,
  AdLoadFailed = -5001,
  AdDisplayFailed = -4205,
  NetworkError = -1000,
  NetworkTimeout = -1001,
  NoNetwork = -1009,
  FullscreenAdAlreadyShowing = -23,
  FullscreenAdNotReady = -24,
  FullscreenAdAlreadyLoading = -26,
  InvalidAdUnitId = -5603,
};

// The code's name ("NoFill", "NetworkError"...).
inline const char* MaxErrorCodeName(MaxErrorCode code) {
  // There is no default case, so a compiler that checks enum switches can point out a new code
  // that lacks a name here.
  switch (code) {
    case MaxErrorCode::Unspecified:
      return "Unspecified";
    case MaxErrorCode::NoFill:
      return "NoFill";
    case MaxErrorCode::AdLoadFailed:
      return "AdLoadFailed";
    case MaxErrorCode::AdDisplayFailed:
      return "AdDisplayFailed";
    case MaxErrorCode::NetworkError:
      return "NetworkError";
    case MaxErrorCode::NetworkTimeout:
      return "NetworkTimeout";
    case MaxErrorCode::NoNetwork:
      return "NoNetwork";
    case MaxErrorCode::FullscreenAdAlreadyShowing:
      return "FullscreenAdAlreadyShowing";
    case MaxErrorCode::FullscreenAdNotReady:
      return "FullscreenAdNotReady";
    case MaxErrorCode::FullscreenAdAlreadyLoading:
      return "FullscreenAdAlreadyLoading";
    case MaxErrorCode::InvalidAdUnitId:
      return "InvalidAdUnitId";
  }
  // Reached only by a value outside the enumerators, such as a number cast to the enum.
  return "Unspecified";
}

struct MaxErrorInfo {
  // A default-built error already reads as Unspecified, so a producer has to set the code itself.
  MaxErrorCode code = MaxErrorCode::Unspecified;
  std::string message;
  int mediatedNetworkErrorCode = 0;
  std::string mediatedNetworkErrorMessage;
  std::string adLoadFailureInfo;  // the waterfall's story, for the mediation debugger
};

}  // namespace tw
