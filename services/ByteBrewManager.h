#pragma once
// Starts the ByteBrew SDK and sends its custom events. A single-instance service (Singleton).
// Main thread only.

#include <map>
#include <string>

#include "util/Singleton.h"

namespace tw {

class ByteBrewManager : public Singleton<ByteBrewManager> {
 public:
  static void Reflect(TypeBuilder<ByteBrewManager>& t);

  // Starts the SDK with its own settings, once per creation of this component.
  void Start() override;

  // A custom event with text parameters.
  void SendCustomEvent(const std::string& eventName, const std::map<std::string, std::string>& eventParameters);
  // A custom event without parameters.
  void SendCustomEvent(const std::string& eventName);
};

}  // namespace tw
