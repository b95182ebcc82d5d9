#pragma once
// The consent SDK's published sample flow: update the consent information, then show the consent
// form if one is required; one completion with the error text, if any. Main thread only.

#include <functional>
#include <optional>
#include <string>

#include "platform/runtime/Engine.h"
#include "platform/sdk/ConsentRequestParameters.h"

namespace tw {

class ConsentController {
 public:
  using Callback = std::function<void(const std::optional<std::string>& error)>;

  // Gathers consent; `onComplete` runs once, after the update (on its error) or after the form.
  static void GatherConsent(Engine& engine, Callback onComplete, ConsentRequestParameters parameters = {});
};

}  // namespace tw
