#pragma once
// The consent SDK's view of the player's ad-consent state, as the ad adapters and the timed
// helpers read it. One per engine; the simulated SDK that gathers consent writes it. Main thread.

#include "platform/runtime/Engine.h"

namespace tw {

enum class ConsentStatus { Unknown, Required, NotRequired, Obtained };

class ConsentInformation final : public EngineService {
 public:
  explicit ConsentInformation(Engine&) {}
  ConsentStatus status() const { return status_; }
  void SetStatus(ConsentStatus status) { status_ = status; }
  // Obtained or not required: ads may be requested.
  bool IsSettled() const { return status_ == ConsentStatus::Obtained || status_ == ConsentStatus::NotRequired; }

  static ConsentInformation& Of(Engine& engine) { return engine.GetService<ConsentInformation>(); }

 private:
  ConsentStatus status_ = ConsentStatus::Unknown;
};

}  // namespace tw
