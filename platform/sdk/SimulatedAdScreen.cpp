/*
 * Keeps at most one full-screen show up at a time, with all state behind one mutex. Begin claims
 * the screen and gives out an id counting up from 1; a timed event later passes that id to End or
 * PayReward, which refuse it once its show has gone. A late close for show 1 therefore cannot end
 * show 2.
 */
#include "platform/sdk/SimulatedAdScreen.h"

namespace tw {

uint64_t SimulatedAdScreen::Begin(ShownFullScreenAd ad) {
  std::lock_guard lock(mutex_);
  if (shown_) return 0;
  shownId_ = ++lastId_;
  shown_ = std::move(ad);
  shown_->showId = shownId_;
  shown_->closedAt = -1.0;
  return shownId_;
}

bool SimulatedAdScreen::End(uint64_t id, double now) {
  std::lock_guard lock(mutex_);
  if (!shown_ || shownId_ != id) return false;
  lastEnded_ = std::move(shown_);
  lastEnded_->closedAt = now;
  // A moved-from optional still holds a value, so without this reset the next Begin would be
  // refused.
  shown_.reset();
  shownId_ = 0;
  return true;
}

bool SimulatedAdScreen::IsShowing(uint64_t id) const {
  std::lock_guard lock(mutex_);
  return shown_ && shownId_ == id;
}

bool SimulatedAdScreen::PayReward(uint64_t id) {
  std::lock_guard lock(mutex_);
  if (!shown_ || shownId_ != id || shown_->rewardPaid || shown_->rewardAt < 0) return false;
  shown_->rewardPaid = true;
  return true;
}

uint64_t SimulatedAdScreen::Click() {
  std::lock_guard lock(mutex_);
  if (!shown_ || shown_->clicked) return 0;
  shown_->clicked = true;
  return shownId_;
}

uint64_t SimulatedAdScreen::currentId() const {
  std::lock_guard lock(mutex_);
  return shownId_;
}

std::optional<ShownFullScreenAd> SimulatedAdScreen::current() const {
  std::lock_guard lock(mutex_);
  return shown_;
}

std::optional<ShownFullScreenAd> SimulatedAdScreen::lastEnded() const {
  std::lock_guard lock(mutex_);
  return lastEnded_;
}

}  // namespace tw
