#pragma once
// The autopilot's hands on the ad SDKs' own screens: it closes a full-screen ad as a player would
// (waits for the close button, on a rewarded ad for the reward as well, and taps the button
// through the UI), answers a consent form "yes", closes the mediation debugger, and says one line
// per ad that left the screen. The demo calls it after every frame. Main thread only.

#include <cstdint>
#include <functional>
#include <string>

#include "platform/runtime/Engine.h"
#include "platform/runtime/Event.h"

namespace tw {

struct ShownFullScreenAd;

class AdPilot {
 public:
  // `say` prints one event line.
  AdPilot(Engine& engine, std::function<void(const std::string&)> say);

  // After a frame: taps whatever of the SDKs' screens is ready for it.
  void Step();
  // One of the SDKs' screens covers the game: the game's own controls wait until it has gone.
  bool Covered() const;
  // Full-screen ads seen leaving the screen so far.
  int adsClosed() const { return adsClosed_; }
  // Rewarded ads seen leaving the screen after their reward.
  int rewardsEarned() const { return rewardsEarned_; }

 private:
  // A tap at `point` (screen pixels), pointer down then up.
  void Tap(float x, float y);
  void OnAdClosed(const ShownFullScreenAd& ad);

  Engine& engine_;
  std::function<void(const std::string&)> say_;
  ScopedConnection closed_;
  bool listening_ = false;
  uint64_t tappedShow_ = 0;  // the show whose close button was tapped last
  std::string tappedSdk_;
  int adsClosed_ = 0;
  int rewardsEarned_ = 0;
};

}  // namespace tw
