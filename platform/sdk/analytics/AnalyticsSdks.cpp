/*
 * Fills both SDK slots with simulated versions at construction, and replacing one swaps only that
 * slot.
 */
#include "platform/sdk/analytics/AnalyticsSdks.h"

#include "platform/sdk/analytics/SimulatedByteBrew.h"
#include "platform/sdk/analytics/SimulatedGameAnalytics.h"

namespace tw {

AnalyticsSdks::AnalyticsSdks(Engine& engine)
    : gameAnalytics_(std::make_unique<SimulatedGameAnalytics>(engine)),
      byteBrew_(std::make_unique<SimulatedByteBrew>(engine)) {}

void AnalyticsSdks::SetGameAnalytics(std::unique_ptr<GameAnalyticsSdk> sdk) {
  // Destroys the previous SDK, so references taken earlier from gameAnalytics() no longer hold.
  if (sdk) gameAnalytics_ = std::move(sdk);
}

void AnalyticsSdks::SetByteBrew(std::unique_ptr<ByteBrewSdk> sdk) {
  if (sdk) byteBrew_ = std::move(sdk);
}

}  // namespace tw
