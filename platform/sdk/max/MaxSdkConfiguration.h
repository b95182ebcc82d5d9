#pragma once
// What the MAX SDK reports once it has initialised.

#include <string>

namespace tw {

struct MaxSdkConfiguration {
  bool isSuccessfullyInitialized = false;
  std::string countryCode;  // two letters
  bool isTestModeEnabled = false;
};

}  // namespace tw
