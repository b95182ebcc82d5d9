#pragma once
// What a consent information update asks the consent SDK for.

#include <string>
#include <vector>

namespace tw {

// A region to pretend the device is in (honoured on test devices by the real SDK, always here).
enum class ConsentDebugGeography { Disabled, Eea, NotEea };

struct ConsentRequestParameters {
  bool tagForUnderAgeOfConsent = false;
  ConsentDebugGeography debugGeography = ConsentDebugGeography::Disabled;
  std::vector<std::string> testDeviceHashedIds;
};

}  // namespace tw
