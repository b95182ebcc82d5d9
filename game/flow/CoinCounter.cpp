/*
 * Compares the stored balance with the current target every frame, restarts the count when they
 * differ, and rewrites the text only while a count runs.
 */
#include "game/flow/CoinCounter.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/flow/PlayerPrefsHandler.h"
#include "platform/ui/Text.h"

namespace tw {

TW_REGISTER_COMPONENT(CoinCounter);

void CoinCounter::Reflect(TypeBuilder<CoinCounter>& t) {
  t.Field("coinsText", &CoinCounter::coinsText).Field("countSeconds", &CoinCounter::countSeconds);
}

void CoinCounter::OnEnable() {
  // The balance the player arrives with is shown as it is, not counted up from 0.
  shown_ = target_ = from_ = PlayerPrefsHandler::Coins();
  Write();
}

void CoinCounter::Update() {
  const double now = Time::UnscaledTime();
  const int32_t balance = PlayerPrefsHandler::Coins();
  if (balance != target_) {
    // Starts from the figure on show, so a change in mid-count causes no jump.
    from_ = shown_;
    target_ = balance;
    countStart_ = now;
  }
  if (shown_ == target_) return;
  // A duration of 0 or less skips the division and lands on the target at once.
  const double t = countSeconds > 0 ? std::clamp((now - countStart_) / countSeconds, 0.0, 1.0) : 1.0;
  // From 100 to 200, 0.4 s into 0.8: t = 0.5, shown 150.
  shown_ = from_ + static_cast<int32_t>(std::lround((target_ - from_) * t));
  Write();
}

void CoinCounter::Write() {
  if (Text* text = coinsText.Get()) text->text = std::to_string(shown_);
}

}  // namespace tw
