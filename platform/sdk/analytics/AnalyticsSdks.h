#pragma once
// The engine's analytics SDK instances: simulated ones unless a test or platform build puts
// others in. One per engine; main thread only.

#include <memory>

#include "platform/runtime/Engine.h"
#include "platform/sdk/analytics/ByteBrewSdk.h"
#include "platform/sdk/analytics/GameAnalyticsSdk.h"

namespace tw {

class AnalyticsSdks final : public EngineService {
 public:
  explicit AnalyticsSdks(Engine& engine);

  static AnalyticsSdks& Of(Engine& engine) { return engine.GetService<AnalyticsSdks>(); }

  GameAnalyticsSdk& gameAnalytics() { return *gameAnalytics_; }
  ByteBrewSdk& byteBrew() { return *byteBrew_; }
  // Replace an SDK (null is ignored).
  void SetGameAnalytics(std::unique_ptr<GameAnalyticsSdk> sdk);
  void SetByteBrew(std::unique_ptr<ByteBrewSdk> sdk);

 private:
  std::unique_ptr<GameAnalyticsSdk> gameAnalytics_;
  std::unique_ptr<ByteBrewSdk> byteBrew_;
};

}  // namespace tw
