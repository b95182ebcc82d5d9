#pragma once
// The screen a simulated ad SDK shows its full-screen ads on: one at a time, each show known by an
// id so that its timed events (reward, close) can tell whether it is still up. Thread-safe.

#include <cstdint>
#include <mutex>
#include <optional>

#include "platform/sdk/ShownFullScreenAd.h"

namespace tw {

class SimulatedAdScreen {
 public:
  // Puts `ad` on the screen; answers its show id, or 0 while another ad is up.
  uint64_t Begin(ShownFullScreenAd ad);
  // Takes show `id` off the screen at `now` (SDK clock); false when it is not up (already closed).
  bool End(uint64_t id, double now);
  bool IsShowing(uint64_t id) const;
  // Marks show `id`'s reward paid; false when it is not up or was paid already.
  bool PayReward(uint64_t id);
  // Marks the ad on screen clicked; answers its show id, 0 when none is up or it was clicked already.
  uint64_t Click();
  // The show on screen, 0 when none.
  uint64_t currentId() const;
  std::optional<ShownFullScreenAd> current() const;
  // The show taken off the screen last, as it was when it left (closedAt set), if any.
  std::optional<ShownFullScreenAd> lastEnded() const;

 private:
  mutable std::mutex mutex_;  // guards everything below
  std::optional<ShownFullScreenAd> shown_;
  std::optional<ShownFullScreenAd> lastEnded_;
  uint64_t shownId_ = 0;
  uint64_t lastId_ = 0;
};

}  // namespace tw
