#pragma once
// The ByteBrew-like SDK the game sends custom events to. Reached through AnalyticsSdks.
// Main thread only.

#include <map>
#include <string>

namespace tw {

class ByteBrewSdk {
 public:
  virtual ~ByteBrewSdk() = default;

  // Starts the SDK with its own settings; a second call starts it again (logged by the SDK).
  virtual void Initialize() = 0;
  virtual bool IsInitialized() const = 0;
  // A custom event without parameters.
  virtual void NewCustomEvent(const std::string& eventName) = 0;
  // A custom event with text parameters.
  virtual void NewCustomEvent(const std::string& eventName, const std::map<std::string, std::string>& parameters) = 0;
};

}  // namespace tw
