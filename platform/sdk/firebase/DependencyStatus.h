#pragma once
// The outcome of the Firebase SDK's dependency check on the device.

#include <optional>
#include <string>

namespace tw {

enum class DependencyStatus {
  Available,
  UnavailableDisabled,
  UnavailableInvalid,
  UnavailableMissing,
  UnavailablePermission,
  UnavailableUpdaterequired,
  UnavailableUpdating,
  UnavailableOther,
};

// The value's name ("Available", "UnavailableMissing", ...).
const char* DependencyStatusName(DependencyStatus status);
// A setting's text: "available", "unavailable" (= UnavailableMissing) or a value's name; none otherwise.
std::optional<DependencyStatus> ParseDependencyStatus(const std::string& text);

}  // namespace tw
