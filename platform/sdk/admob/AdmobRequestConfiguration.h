#pragma once
// The request configuration the AdMob SDK applies to every request: test devices and audience tags.

#include <optional>
#include <string>
#include <vector>

namespace tw {

struct AdmobRequestConfiguration {
  // The test-device identifier of emulators (and of this desktop build).
  static constexpr const char* kTestDeviceSimulator = "SIMULATOR";

  std::vector<std::string> testDeviceIds;  // devices that get test ads
  std::optional<bool> tagForChildDirectedTreatment;
  std::optional<bool> tagForUnderAgeOfConsent;
  std::string maxAdContentRating;  // "G", "PG", "T", "MA" or empty
};

}  // namespace tw
